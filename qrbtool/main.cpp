// velmora-qrb: the window's numbers, and more, for one pair of locators or a stream of them.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "geometry/maidenhead.h"
#include "qrbtool/adif.h"
#include "qrbtool/edi.h"
#include "qrbtool/input.h"
#include "qrbtool/output.h"
#include "qrbtool/row.h"
#include "qrbtool/rotctld_mode.h"
#include "settings/build_settings.h"

namespace {

using namespace velmora;
using namespace velmora::qrbtool;

constexpr int kExitRefused = 1, kExitUsage = 2;

const char kUsage[] =
    "Uso: velmora-qrb [--tsv | --json] [--strict] [--quiet] [--home HOME] HOME DX\n"
    "     velmora-qrb [--tsv | --json] [--strict] [--quiet] --home HOME DX\n"
    "     velmora-qrb [--tsv | --json] [--strict] [--quiet] [--home HOME] [-f FILE]... [-] < coppie\n"
    "     velmora-qrb --edi FILE [--tsv | --json | --fix] [--home HOME] [-o USCITA]\n"
    "     velmora-qrb --adif FILE [--json | --fix [--overwrite]] [--home HOME] [-o USCITA]\n"
    "     velmora-qrb --rotctld HOST[:PORTA] [--long-path] [--wait] HOME DX\n"
    "     velmora-qrb --rotctld HOST[:PORTA] --stop | --park\n";

const char kHelp[] =
    "Calcola QRB (distanza) e azimut tra due locator, come Velmora, e in pi\xC3\xB9 il percorso\n"
    "lungo, le miglia e la distanza sull'ellissoide WGS84.\n"
    "\n"
    "Senza HOME DX (o con -) legge dallo standard input, o dai file di -f, una coppia per\n"
    "riga: due locator separati da spazi o tab, o con --home anche il solo locator DX; le\n"
    "righe vuote e quelle che iniziano con # sono saltate. L'input pu\xC3\xB2 essere UTF-8 (con o\n"
    "senza BOM) o UTF-16 con BOM, con righe finite da LF, CR LF o CR.\n"
    "\n"
    "  --tsv            una riga d'intestazione, poi una riga di valori separati da tab\n"
    "  --json           JSON Lines: un oggetto JSON per riga, con le chiavi di --tsv\n"
    "  --strict         solo locator validi di 2, 4, 6, 8 o 10 caratteri, calcolati dal\n"
    "                   centro del quadrato; senza, i locator sono letti come li legge la\n"
    "                   finestra, con un avviso per chi non \xC3\xA8 un locator di 4 o 6 caratteri\n"
    "  --quiet          nessun avviso (gli errori restano)\n"
    "  --home HOME      il locator di casa per le righe che danno solo quello DX\n"
    "  -f, --file FILE  legge le coppie da FILE (- per lo standard input); ripetibile\n"
    "  --edi FILE       un log REG1TEST (EDI, - per lo standard input): lo ricalcola con la\n"
    "                   regola della Regione 1 IARU e dice dove il dichiarato \xC3\xA8 diverso;\n"
    "                   --tsv e --json danno una riga per QSO\n"
    "  --adif FILE      un log ADIF (.adi): una riga per record con distanza e azimut WGS84\n"
    "  --fix            riscrive il log con i valori ricalcolati (EDI: punti, CQSOP, CODXC,\n"
    "                   CToSc; ADIF: DISTANCE dove manca), ogni altro byte com'era\n"
    "  --overwrite      con --adif --fix, sostituisce anche i DISTANCE che ci sono\n"
    "  -o FILE          scrive in FILE (sostituito solo a lavoro finito) invece che sullo\n"
    "                   standard output\n"
    "  --rotctld HOST[:PORTA]\n"
    "                   gira l'antenna verso l'azimut WGS84 di HOME DX con rotctld di Hamlib\n"
    "                   (porta 4533 se non data), scegliendo tra az, az-360 e az+360 il\n"
    "                   valore nei limiti del rotore pi\xC3\xB9 vicino alla sua posizione\n"
    "  --long-path      con --rotctld, verso il percorso lungo (azimut + 180)\n"
    "  --wait           con --rotctld, aspetta che il rotore arrivi entro 1 grado (al pi\xC3\xB9\n"
    "                   120 s), mostrando la posizione\n"
    "  --stop, --park   con --rotctld, ferma o parcheggia il rotore\n"
    "  -h, --help       mostra questo aiuto ed esce\n"
    "  --version        mostra la versione ed esce\n"
    "\n"
    "Stato d'uscita: 0 tutto calcolato, 1 qualche riga o locator rifiutato o un errore di\n"
    "lettura o scrittura, 2 uso errato. Per --edi: 0 il log ha il punteggio dichiarato, 1 un\n"
    "valore dichiarato \xC3\xA8 diverso o il log non si legge per intero, 2 non \xC3\xA8 REG1TEST.\n"
    "Per --rotctld: 0 comando eseguito (con --wait: arrivato), 1 rifiutato, rotore non\n"
    "raggiungibile, nessuna risposta o non arrivato entro 120 s, 2 uso errato.\n";

enum class Action { Compute, Help, Version, Edi, Adif };
enum class Format { Text, Tsv, Json };

// The command line as read; a new mode is one more Action and its branch in main().
struct Options {
    Action action = Action::Compute;
    Format format = Format::Text;
    bool strict = false;
    bool quiet = false;
    std::optional<std::string> home;      // --home
    std::vector<std::string> files;       // -f, in order
    std::vector<std::string> positional;  // locators, or "-"
    LogOptions log;                       // --edi, --adif
};

// Options, or what is wrong with the command line.
struct Parsed {
    Options options;
    std::string problem;  // empty when the command line is fine
};

Parsed parseCommandLine(int argc, char** argv) {
    Parsed p;
    Options& o = p.options;
    bool formatChosen = false, optionsEnd = false;
    // the value of an option given as "--name VALUE" or "--name=VALUE"
    auto value = [&](int& i, std::string_view arg, std::string_view name) -> std::optional<std::string> {
        if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=')
            return std::string(arg.substr(name.size() + 1));
        if (arg != name)
            return std::nullopt;
        if (i + 1 == argc) {
            p.problem = "manca il valore di " + std::string(name);
            return std::nullopt;
        }
        return std::string(argv[++i]);
    };
    for (int i = 1; i < argc && p.problem.empty(); ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            o.positional.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "--help" || arg == "-h") {
            o.action = Action::Help;
            return p;
        } else if (arg == "--version") {
            o.action = Action::Version;
            return p;
        } else if (arg == "--strict") {
            o.strict = true;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--tsv" || arg == "--json") {
            const Format f = arg == "--tsv" ? Format::Tsv : Format::Json;
            if (formatChosen && f != o.format)
                p.problem = "--tsv e --json si escludono";
            o.format = f;
            formatChosen = true;
        } else if (auto home = value(i, arg, "--home")) {
            o.home = std::move(*home);
        } else if (auto edi = value(i, arg, "--edi")) {
            p.problem = o.action == Action::Compute ? "" : "--edi e --adif si escludono";
            o.action = Action::Edi;
            o.log.input = std::move(*edi);
        } else if (auto adif = value(i, arg, "--adif")) {
            p.problem = o.action == Action::Compute ? "" : "--edi e --adif si escludono";
            o.action = Action::Adif;
            o.log.input = std::move(*adif);
        } else if (auto output = value(i, arg, "-o")) {
            o.log.output = std::move(*output);
        } else if (arg == "--fix") {
            o.log.fix = true;
        } else if (arg == "--overwrite") {
            o.log.overwrite = true;
        } else if (auto file = value(i, arg, "--file")) {
            o.files.push_back(std::move(*file));
        } else if (arg.substr(0, 2) == "-f") {  // "-f FILE" or "-fFILE", as getopt reads it
            if (arg.size() > 2)
                o.files.emplace_back(arg.substr(2));
            else if (i + 1 < argc)
                o.files.emplace_back(argv[++i]);
            else
                p.problem = "manca il valore di -f";
        } else if (p.problem.empty()) {
            p.problem = "opzione sconosciuta: " + Printable(arg);
        }
    }
    if (!p.problem.empty())
        return p;
    if (o.action == Action::Edi || o.action == Action::Adif) {
        o.log.home = o.home.value_or("");
        if (formatChosen)
            o.log.format = o.format == Format::Tsv ? LogOptions::Format::Tsv : LogOptions::Format::Json;
        if (!o.positional.empty() || !o.files.empty())
            p.problem = "con --edi e --adif il log \xC3\xA8 il solo file: " +
                        Printable(o.positional.empty() ? o.files[0] : o.positional[0]);
        else if (o.log.fix && formatChosen)
            p.problem = "--fix riscrive il log: non va con --tsv o --json";
        else if (o.log.overwrite && (!o.log.fix || o.action != Action::Adif))
            p.problem = "--overwrite va solo con --adif e --fix";
        return p;
    }
    if (o.log.fix || o.log.overwrite || !o.log.output.empty())
        p.problem = "--fix, --overwrite e -o vanno con --edi o --adif";
    const auto& pos = o.positional;
    if (!o.files.empty() && !pos.empty())
        p.problem = "-f e i locator sulla riga di comando si escludono: " + Printable(pos[0]);
    else if (pos.size() > 2)
        p.problem = "troppi argomenti: " + Printable(pos[2]);
    else if (pos.size() == 2 && (pos[0] == "-" || pos[1] == "-"))
        p.problem = "- va da solo";
    return p;
}

int usage(const std::string& problem) {
    std::fprintf(stderr, "%s: %s\n%sProva '%s --help'.\n", kToolName, problem.c_str(), kUsage, kToolName);
    return kExitUsage;
}

// --rotctld is a mode with options of its own, read apart from the others: nothing when
// the command line does not ask for it.
struct RotctldCommandLine {
    RotctldRequest request;
    std::string problem;
};

std::optional<RotctldCommandLine> parseRotctld(int argc, char** argv) {
    RotctldCommandLine r;
    bool asked = false, stop = false, park = false;
    std::vector<std::string_view> pos;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "--version")
            return std::nullopt;
        if (arg == "--rotctld") {
            asked = true;
            if (i + 1 == argc)
                r.problem = "manca il valore di --rotctld";
            else
                r.request.address = argv[++i];
        } else if (arg.substr(0, 10) == "--rotctld=") {
            asked = true;
            r.request.address = arg.substr(10);
        } else if (arg == "--long-path") {
            r.request.longPath = true;
        } else if (arg == "--wait") {
            r.request.wait = true;
        } else if (arg == "--stop") {
            stop = true;
        } else if (arg == "--park") {
            park = true;
        } else if (arg.size() > 1 && arg[0] == '-' && r.problem.empty()) {
            r.problem = "con --rotctld non va " + Printable(arg);
        } else {
            pos.push_back(arg);
        }
    }
    if (!asked) {
        if (stop || park || r.request.longPath || r.request.wait)
            return RotctldCommandLine{{}, "--long-path, --wait, --stop e --park vanno con --rotctld"};
        return std::nullopt;
    }
    if (!r.problem.empty())
        return r;
    if (stop && park)
        r.problem = "--stop e --park si escludono";
    else if ((stop || park) && (r.request.longPath || r.request.wait || !pos.empty()))
        r.problem = std::string(stop ? "--stop" : "--park") + " va da solo con --rotctld";
    else if (!stop && !park && pos.size() != 2)
        r.problem = pos.size() < 2 ? "con --rotctld servono HOME e DX, o --stop o --park"
                                   : "troppi argomenti: " + Printable(pos[2]);
    r.request.action = stop ? RotctldRequest::Action::Stop
                       : park ? RotctldRequest::Action::Park
                              : RotctldRequest::Action::Turn;
    if (pos.size() == 2) {
        r.request.home = pos[0];
        r.request.dx = pos[1];
    }
    return r;
}

// A locator as the window reads it when it is left: a text is a locator of 4 or 6
// characters, or it gets the hint the window's tooltip gives (only the first six count;
// a square of two characters is not yet a locator). Nothing for a locator.
std::optional<LocatorError> classicHint(std::string_view text) {
    const LocatorParse parse = ParseLocator(text.substr(0, 6));
    if (!parse)
        return parse.error;
    if (parse.square->length == 2)
        return LocatorError{3, LocatorExpected::SquareDigit};
    if (text.size() > 6)
        return LocatorError{7, LocatorExpected::End};
    return std::nullopt;
}

// Where a message points ("FILE: riga 12: ", "--home "), put together only when a message
// needs it: most lines never do.
struct Where {
    std::string_view prefix;
    long line = 0;  // 0: not a line of the input

    std::string text() const {
        std::string t(prefix);
        if (line != 0)
            t += "riga " + std::to_string(line) + ": ";
        return t;
    }
};

class Batch {
public:
    Batch(const Options& options, Output& out) : options_(options), out_(out) {}

    // Checks --home once, so that its message is not repeated for every line; false when
    // --strict refuses it (after the message).
    bool setHome(const std::string& text) {
        homeText_ = text;
        home_ = decode(text, {"--home "});
        return home_.has_value();
    }

    // One pair from the command line; false when a locator was refused.
    bool pair(std::string_view home, std::string_view dx) { return compute(home, decode(home, {}), dx, {}); }
    bool dxOnly(std::string_view dx) { return compute(homeText_, home_, dx, {}); }

    // Every line of a file or standard input, until the output is gone; false when a line
    // or a locator was refused or the input could not be read.
    bool read(const std::string& path) {
        InputFile file(path);
        const std::string name = file.isStandardInput() ? "" : Printable(path) + ": ";
        if (file.fd() < 0) {
            out_.complain("%s%s", name.c_str(), ErrorText(file.error()).c_str());
            return false;
        }
        LineReader reader(file.fd(), [this] { out_.flush(); });
        InputLine l;
        bool allGood = true;
        while (!out_.failed() && reader.next(l))
            allGood &= line(l, name);
        if (reader.error() != 0) {
            out_.complain("%serrore di lettura%s: %s", name.c_str(), name.empty() ? " dallo standard input" : "",
                          ErrorText(reader.error()).c_str());
            allGood = false;
        }
        return allGood;
    }

private:
    // The point a text stands for; nothing after a message when --strict refuses it.
    std::optional<GeoPoint> decode(std::string_view text, const Where& where) {
        if (!options_.strict) {
            // asked only when it is shown: a second parse of every locator is no small part of a row
            const auto hint = options_.quiet ? std::nullopt : classicHint(text);
            if (hint)
                out_.complain("avviso: %s%s: %s", where.text().c_str(), Printable(text).c_str(),
                              LocatorErrorText(*hint).c_str());
            return DecodeAsTheWindow(text);
        }
        const LocatorParse parse = ParseLocator(text);
        if (parse)
            return ToGeoPoint(parse.square->centre);
        out_.complain("%s%s: %s", where.text().c_str(), Printable(text).c_str(),
                      LocatorErrorText(parse.error).c_str());
        return std::nullopt;
    }

    bool compute(std::string_view homeText, std::optional<GeoPoint> home, std::string_view dx, const Where& where) {
        const std::optional<GeoPoint> d = decode(dx, where);
        if (!home || !d)
            return false;
        const Row row = ComputeRow(*home, *d);
        switch (options_.format) {
        case Format::Text: AppendText(out_.buffer(), homeText, dx, row); break;
        case Format::Tsv: AppendTsv(out_.buffer(), homeText, dx, row); break;
        case Format::Json: AppendJson(out_.buffer(), homeText, dx, row); break;
        }
        out_.endLine();
        return true;
    }

    static bool isBlank(char c) { return c == ' ' || c == '\t'; }

    bool line(const InputLine& l, const std::string& name) {
        const Where where{name, l.number};
        if (l.tooLong) {
            out_.complain("%sriga troppo lunga", where.text().c_str());
            return false;
        }
        const std::string_view text = l.text;
        std::string_view fields[2];
        int count = 0;
        for (std::size_t i = 0; i < text.size();) {
            if (isBlank(text[i])) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < text.size() && !isBlank(text[end]))
                ++end;
            if (count < 2)
                fields[count] = text.substr(i, end - i);
            ++count;
            i = end;
        }
        if (count == 0 || fields[0].front() == '#')
            return true;
        if (count == 1 && home_)
            return compute(homeText_, home_, fields[0], where);
        if (count != 2) {
            out_.complain("%sservono %s separati da spazi (campi trovati: %d)", where.text().c_str(),
                          home_ ? "uno o due locator" : "due locator", count);
            return false;
        }
        return compute(fields[0], decode(fields[0], where), fields[1], where);
    }

    const Options& options_;
    Output& out_;
    std::string homeText_;
    std::optional<GeoPoint> home_;  // empty without --home
};

// A lone argument that names a file was meant as the batch, not as a locator.
bool looksLikeABatchFile(const std::string& arg) {
    std::error_code ignored;
    return !ParseLocator(arg) && std::filesystem::exists(std::filesystem::path(arg), ignored);
}

int computeAll(const Options& options) {
    const auto& pos = options.positional;
    if (pos.size() == 1 && pos[0] != "-") {
        if (looksLikeABatchFile(pos[0]))
            return usage(Printable(pos[0]) + " \xC3\xA8 un file, non un locator: per leggerne le coppie, " + kToolName +
                         " -f " + Printable(pos[0]));
        if (!options.home)
            return usage("manca il locator DX dopo " + Printable(pos[0]));
    }
    Output out;
    Batch batch(options, out);
    if (options.home && !batch.setHome(*options.home))
        return kExitUsage;
    if (options.format == Format::Tsv) {
        out.buffer() += TsvHeader();
        out.endLine();
    }
    bool allGood = true;
    if (pos.size() == 2) {
        allGood = batch.pair(pos[0], pos[1]);
    } else if (pos.size() == 1 && pos[0] != "-") {
        allGood = batch.dxOnly(pos[0]);
    } else if (options.files.empty()) {
        allGood = batch.read("-");
    } else {
        for (const std::string& f : options.files) {
            if (out.failed())
                break;
            allGood &= batch.read(f);
        }
    }
    return out.finish() && allGood ? 0 : kExitRefused;
}

// --edi and --adif: the rows and the log through the checked writer; messages after what
// went before them.
int logMode(const Options& options) {
    Output out;
    const Sink rows = [&](std::string_view text) {
        out.write(text);
        return !out.failed();
    };
    const Sink messages = [](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        return true;
    };
    const int status = options.action == Action::Edi ? edi::RunEdi(options.log, rows, messages)
                                                     : adif::RunAdif(options.log, rows, messages);
    return out.finish() ? status : kExitRefused;
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<RotctldCommandLine> rotctld = parseRotctld(argc, argv))
        return rotctld->problem.empty() ? RunRotctld(rotctld->request) : usage(rotctld->problem);
    const Parsed parsed = parseCommandLine(argc, argv);
    if (!parsed.problem.empty())
        return usage(parsed.problem);
    const Options& options = parsed.options;
    switch (options.action) {
    case Action::Help:
    case Action::Version: {
        Output out;
        if (options.action == Action::Help)
            out.write(std::string(kUsage) + kHelp);
        else
            out.write(std::string(kToolName) + " " + VELMORA_VERSION + "\n");
        return out.finish() ? 0 : kExitRefused;
    }
    case Action::Compute: return computeAll(options);
    case Action::Edi:
    case Action::Adif: return logMode(options);
    }
    return kExitUsage;
}
