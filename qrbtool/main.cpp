// velmora-qrb: the window's numbers, and more, for one pair of locators or a stream of them.
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "geometry/maidenhead.h"
#include "qrbtool/adif.h"
#include "qrbtool/edi.h"
#include "qrbtool/row.h"
#include "settings/build_settings.h"

namespace {

using namespace velmora;
using namespace velmora::qrbtool;

constexpr const char* kName = "velmora-qrb";
constexpr int kExitRefused = 1, kExitUsage = 2;

#if defined(__GNUC__)
#define VELMORA_PRINTF_LIKE(f, a) __attribute__((format(printf, f, a)))
#else
#define VELMORA_PRINTF_LIKE(f, a)
#endif

bool isTerminal(std::FILE* f) {
#ifdef _WIN32
    return _isatty(_fileno(f)) != 0;
#else
    return isatty(fileno(f)) != 0;
#endif
}

const char kUsage[] =
    "Uso: velmora-qrb [--tsv | --json] [--strict] HOME DX\n"
    "     velmora-qrb [--tsv | --json] [--strict] [-] < coppie\n";

const char kHelp[] =
    "Calcola QRB (distanza) e azimut tra due locator, come Velmora, e in pi\xC3\xB9 il percorso\n"
    "lungo, le miglia e la distanza sull'ellissoide WGS84.\n"
    "\n"
    "Senza HOME DX (o con -) legge dallo standard input una coppia per riga: due locator\n"
    "separati da spazi o tab; le righe vuote e quelle che iniziano con # sono saltate.\n"
    "\n"
    "  --tsv       una riga d'intestazione, poi una riga di valori separati da tab per coppia\n"
    "  --json      un oggetto JSON per riga, con le stesse chiavi delle colonne di --tsv\n"
    "  --strict    solo locator validi di 2, 4, 6, 8 o 10 caratteri, calcolati dal centro\n"
    "              del quadrato; senza, i locator sono letti come li legge la finestra\n"
    "  --help      mostra questo aiuto ed esce\n"
    "  --version   mostra la versione ed esce\n"
    "\n"
    "Stato d'uscita: 0 tutto calcolato, 1 qualche riga o locator rifiutato, 2 uso errato.\n";

enum class Format { Text, Tsv, Json };

struct Options {
    Format format = Format::Text;
    bool strict = false;
};

// Writes through one buffer: a row is a handful of bytes and stdio per field would cost
// more than the maths. On a terminal every line goes out at once.
class Output {
public:
    Output() : interactive_(isTerminal(stdout)) { buf_.reserve(kFlushAt + 4096); }
    std::string& buffer() { return buf_; }
    void endLine() {
        buf_ += '\n';
        if (interactive_ || buf_.size() >= kFlushAt)
            flush();
    }
    // A message on standard error, after the rows before it, so that both keep their
    // order when they go to the same place.
    void complain(const char* format, ...) VELMORA_PRINTF_LIKE(2, 3) {
        flush();
        std::fflush(stdout);
        std::fprintf(stderr, "%s: ", kName);
        va_list args;
        va_start(args, format);
        std::vfprintf(stderr, format, args);
        va_end(args);
        std::fputc('\n', stderr);
    }
    bool finish() {
        flush();
        return std::fflush(stdout) == 0 && !std::ferror(stdout);
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 16;
    void flush() {
        std::fwrite(buf_.data(), 1, buf_.size(), stdout);
        buf_.clear();
    }
    const bool interactive_;
    std::string buf_;
};

// The point a text stands for, or nothing after a message on standard error.
std::optional<GeoPoint> decode(std::string_view text, const Options& options, long lineNumber, Output& out) {
    if (!options.strict)
        return DecodeAsTheWindow(text);
    const LocatorParse parse = ParseLocator(text);
    if (parse)
        return ToGeoPoint(parse.square->centre);
    const std::string message = LocatorErrorText(parse.error);
    const int size = static_cast<int>(text.size());
    if (lineNumber > 0)
        out.complain("riga %ld: %.*s: %s", lineNumber, size, text.data(), message.c_str());
    else
        out.complain("%.*s: %s", size, text.data(), message.c_str());
    return std::nullopt;
}

// Computes and prints one pair; false when a locator was refused.
bool pair(std::string_view home, std::string_view dx, const Options& options, long lineNumber, Output& out) {
    const std::optional<GeoPoint> h = decode(home, options, lineNumber, out);
    const std::optional<GeoPoint> d = decode(dx, options, lineNumber, out);
    if (!h || !d)
        return false;
    const Row row = ComputeRow(*h, *d);
    switch (options.format) {
    case Format::Text: AppendText(out.buffer(), home, dx, row); break;
    case Format::Tsv: AppendTsv(out.buffer(), home, dx, row); break;
    case Format::Json: AppendJson(out.buffer(), home, dx, row); break;
    }
    out.endLine();
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// One line of the stream, without its line end; false when it could not be computed.
bool line(std::string_view text, long number, const Options& options, Output& out) {
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    std::string_view fields[3];
    int count = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !isBlank(text[end]))
            ++end;
        if (count < 3)
            fields[count] = text.substr(i, end - i);
        ++count;
        i = end;
    }
    if (count == 0 || fields[0].front() == '#')
        return true;
    if (count != 2) {
        out.complain("riga %ld: servono due locator separati da spazi (campi trovati: %d)", number, count);
        return false;
    }
    return pair(fields[0], fields[1], options, number, out);
}

// Streams standard input through a fixed buffer, so memory stays the same for any length;
// a line longer than the buffer is refused rather than held.
bool stream(const Options& options, Output& out) {
    static char buf[1 << 16];
    std::size_t have = 0;
    long number = 0;
    bool allGood = true;
    bool skipping = false;  // inside a line already refused as too long
    bool eof = false;
    while (!eof) {
        const std::size_t got = std::fread(buf + have, 1, sizeof buf - have, stdin);
        eof = got == 0;
        have += got;
        std::size_t start = 0;
        for (;;) {
            const void* nl = std::memchr(buf + start, '\n', have - start);
            if (nl == nullptr)
                break;
            const auto end = static_cast<std::size_t>(static_cast<const char*>(nl) - buf);
            ++number;
            if (!skipping)
                allGood &= line(std::string_view(buf + start, end - start), number, options, out);
            skipping = false;
            start = end + 1;
        }
        if (eof && start < have) {  // a last line without line end
            ++number;
            if (!skipping)
                allGood &= line(std::string_view(buf + start, have - start), number, options, out);
            start = have;
        }
        have -= start;
        std::memmove(buf, buf + start, have);
        if (have == sizeof buf) {
            if (!skipping) {
                out.complain("riga %ld: riga troppo lunga", number + 1);
                allGood = false;
            }
            skipping = true;
            have = 0;
        }
    }
    if (std::ferror(stdin)) {
        out.complain("errore di lettura dallo standard input: %s", std::strerror(errno));
        allGood = false;
    }
    return allGood;
}

int usage(const char* problem, std::string_view what) {
    std::fprintf(stderr, "%s: %s%.*s\n%sProva '%s --help'.\n", kName, problem, static_cast<int>(what.size()),
                 what.data(), kUsage, kName);
    return kExitUsage;
}

// velmora-qrb --edi FILE / --adif FILE [--tsv | --json] [--fix [--overwrite]] [-o FILE] [--home LOC];
// nothing when the command line names neither.
std::optional<int> logMode(int argc, char** argv) {
    LogOptions o;
    enum { None, Edi, Adif } mode = None;
    bool formatChosen = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if ((arg == "--edi" || arg == "--adif") && hasValue) {
            if (mode != None)
                return usage("--edi e --adif si escludono", "");
            mode = arg == "--edi" ? Edi : Adif;
            o.input = argv[++i];
        } else if (arg == "--home" && hasValue) {
            o.home = argv[++i];
        } else if (arg == "-o" && hasValue) {
            o.output = argv[++i];
        } else if (arg == "--fix") {
            o.fix = true;
        } else if (arg == "--overwrite") {
            o.overwrite = true;
        } else if (arg == "--tsv" || arg == "--json") {
            const auto f = arg == "--tsv" ? LogOptions::Format::Tsv : LogOptions::Format::Json;
            if (formatChosen && f != o.format)
                return usage("--tsv e --json si escludono", "");
            o.format = f;
            formatChosen = true;
        } else if (arg == "--edi" || arg == "--adif" || arg == "--home" || arg == "-o") {
            return usage("manca il valore di ", arg);
        } else if (arg != "--strict") {
            if (mode == None)
                continue;  // not a log command line: the pairs' parser answers
            return usage("con --edi o --adif non serve: ", arg);
        }
    }
    if (mode == None)
        return std::nullopt;
    if (o.fix && formatChosen)
        return usage("--fix scrive il log: non va con --tsv o --json", "");
    if (o.overwrite && (!o.fix || mode != Adif))
        return usage("--overwrite va solo con --adif e --fix", "");
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);  // the log's own line ends, byte for byte
#endif
    const Sink out = [](std::string_view text) {
        return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    };
    const Sink err = [](std::string_view text) {
        std::fflush(stdout);
        std::fwrite(text.data(), 1, text.size(), stderr);
        return true;
    };
    const int status = mode == Edi ? edi::RunEdi(o, out, err) : adif::RunAdif(o, out, err);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: errore di scrittura: %s\n", kName, std::strerror(errno));
        return kExitRefused;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = logMode(argc, argv))
        return *status;
    Options options;
    bool formatChosen = false;
    std::string_view positional[2];
    int count = 0;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--") {
                optionsEnd = true;
            } else if (arg == "--help") {
                std::fputs(kUsage, stdout);
                std::fputs(kHelp, stdout);
                return std::fflush(stdout) == 0 ? 0 : kExitRefused;
            } else if (arg == "--version") {
                std::printf("%s %s\n", kName, VELMORA_VERSION);
                return std::fflush(stdout) == 0 ? 0 : kExitRefused;
            } else if (arg == "--strict") {
                options.strict = true;
            } else if (arg == "--tsv" || arg == "--json") {
                const Format f = arg == "--tsv" ? Format::Tsv : Format::Json;
                if (formatChosen && f != options.format)
                    return usage("--tsv e --json si escludono", "");
                options.format = f;
                formatChosen = true;
            } else {
                return usage("opzione sconosciuta: ", arg);
            }
            continue;
        }
        if (count == 2)
            return usage("troppi argomenti: ", arg);
        positional[count++] = arg;
    }
    if (count == 1 && positional[0] != "-")
        return usage("manca il locator DX dopo ", positional[0]);

    Output out;
    if (options.format == Format::Tsv) {
        out.buffer() += kTsvHeader;
        out.endLine();
    }
#ifdef _WIN32
    // In text mode the C runtime ends the input at the first Ctrl-Z byte, dropping the rest
    // of a batch; a CR before LF is dropped by line() either way. The output keeps text
    // mode: CR LF, as Windows programs write.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    const bool allGood = count == 2 ? pair(positional[0], positional[1], options, 0, out) : stream(options, out);
    if (!out.finish()) {
        std::fprintf(stderr, "%s: errore di scrittura: %s\n", kName, std::strerror(errno));
        return kExitRefused;
    }
    return allGood ? 0 : kExitRefused;
}
