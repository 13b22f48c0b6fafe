#include "qrbtool/logmodes.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "geometry/maidenhead.h"
#include "geometry/region1.h"
#include "logformats/adif.h"
#include "logformats/edi.h"
#include "qrbtool/input.h"
#include "qrbtool/output.h"
#include "qrbtool/windows_text.h"
#include "text/strings.h"

namespace velmora::qrbtool {
namespace {

namespace adif = logformats::adif;
namespace edi = logformats::edi;

// the messages name the log and -o's file: shown as typed
void tell(const Sink& err, const std::string& text) { err(MessageText(ShownAsTyped(text))); }

bool toStandardOutput(const LogOptions& o) { return o.output.empty() || o.output == "-"; }

// Whether -o names the very file that is read, by another path or a link too; for
// standard input, the regular file it reads (-o /dev/stdin, /proc/self/fd/0 or its own
// name): a device such as /dev/null or the terminal loses nothing when written.
bool outputIsInput(const LogOptions& o) {
    if (toStandardOutput(o))
        return false;
    if (o.input == "-") {
        const FileState in = StandardInputState();
        return in.regular && SameFile(in, StateOf(o.output));
    }
    std::error_code ec;
    return std::filesystem::equivalent(FilePath(o.input), FilePath(o.output), ec) && !ec;
}

// Where a log mode writes: standard output (out) or -o FILE, re-encoded in UTF-16 when the
// fixed log came in it. One place decides how every failure is told.
class Destination {
public:
    Destination(const LogOptions& o, const Sink& out, const Sink& err) : options_(o), out_(out), err_(err) {}

    bool open(InputEncoding encoding, bool fixedLog) {
        if (!toStandardOutput(options_)) {
            std::string problem;
            if (!file_.open(options_.output, problem)) {
                tell(err_, problem);
                return false;
            }
        }
        if (fixedLog && (encoding == InputEncoding::Utf16Le || encoding == InputEncoding::Utf16Be))
            utf16_ = std::make_unique<Utf16Writer>(encoding == InputEncoding::Utf16Be, raw());
        return true;
    }
    Sink sink() {
        if (utf16_)
            return [this](std::string_view t) { return (*utf16_)(t); };
        return raw();
    }
    bool toFile() const { return !toStandardOutput(options_); }
    // The output in place; false after its message (none for a closed pipe, which the
    // caller's output tells or keeps quiet about, as every mode does).
    bool finish() {
        if (utf16_ && !utf16_->finish() && !toFile())
            return false;
        if (!toFile())
            return true;
        std::string problem;
        if (!file_.commit(problem)) {
            tell(err_, problem);
            return false;
        }
        return true;
    }
    void abandon() { file_.abandon(); }
    // A write that failed: told for FILE here; standard output's failure is told (or, for
    // a closed pipe, not) by the caller's Output, as in every mode.
    void failedWriting() {
        abandon();
        if (toFile())
            tell(err_, options_.output + ": errore di scrittura (" + SystemErrorText(file_.error()) + ")");
    }

private:
    Sink raw() {
        if (toFile())
            return [this](std::string_view t) { return file_.write(t); };
        return out_;
    }
    const LogOptions& options_;
    const Sink& out_;
    const Sink& err_;
    OutputTarget file_;
    std::unique_ptr<Utf16Writer> utf16_;
};

// The checks every log mode makes before it reads a byte; a status when one fails.
std::optional<int> refuseOutput(const LogOptions& o, const Sink& err) {
    if (!o.fix && outputIsInput(o)) {
        tell(err, "-o " + o.output + " \xC3\xA8 il log stesso: senza --fix sarebbe sostituito dalle righe o dal resoconto");
        return kExitUsage;
    }
    return std::nullopt;
}

// Before the fixed log replaces anything: it is still the file that was read, as read.
bool stillTheLogRead(const LogInput& input, const Sink& err) {
    std::string why;
    if (input.unchanged(why))
        return true;
    tell(err, input.name() + ": " + why + ": --fix non scrive nulla, riprova quando nessuno lo scrive");
    return false;
}

// The fixed log in place of the one read, only while that is still as it was read. The
// log is closed first: Windows renames nothing over an open file.
bool replaceLog(LogInput& input, Destination& to, const Sink& err) {
    input.close();
    if (!stillTheLogRead(input, err)) {
        to.abandon();
        return false;
    }
    return to.finish();
}

// Windows' text mode would write a log's CR LF as CR CR LF.
void fixedLogAsIs(const LogOptions& o) {
    if (o.fix && toStandardOutput(o))
        UseBinaryStandardOutput();
}

// What is wrong with the command line, or empty.
std::string argumentsProblem(const LogOptions& o, const std::vector<std::string>& arguments) {
    if (!arguments.empty())
        return "con --edi e --adif il log \xC3\xA8 il solo file: " + Printable(arguments[0]);
    if (o.fix && o.format != OutputFormat::Text)  // Text is what neither --tsv nor --json chose
        return "--fix riscrive il log: non va con --tsv o --json";
    if (o.overwrite && !o.fix)
        return "--overwrite va solo con --adif e --fix";
    return "";
}

}  // namespace

int RunLog(LogKind kind, const LogOptions& options, const std::vector<std::string>& arguments) {
    if (const std::string problem = argumentsProblem(options, arguments); !problem.empty())
        return Usage(problem);
    Output out;
    const Sink rows = [&](std::string_view text) {
        out.write(text);
        return !out.failed();
    };
    const Sink messages = [&](std::string_view text) {
        out.flush();
        WriteText(stderr, text);
        return true;
    };
    const int status = (kind == LogKind::Edi ? RunEdi : RunAdif)(options, rows, messages);
    return out.finish() ? status : kExitRefused;
}

int RunEdi(const LogOptions& options, const Sink& out, const Sink& err) {
    fixedLogAsIs(options);
    if (!options.home.empty() && !Region1Centre(options.home)) {
        tell(err, "--home " + options.home + ": per un log REG1TEST serve un locator di 6 caratteri (da AA00AA a RR99XX)");
        return kExitUsage;
    }
    if (const auto refused = refuseOutput(options, err))
        return *refused;
    LogInput input;
    std::string bytes, problem;
    if (!input.open(options.input, false, options.fix, problem) ||
        !input.readAll(bytes, edi::kMaxLogBytes, problem)) {
        tell(err, problem);
        return kExitRefused;
    }
    const bool report = options.format == OutputFormat::Text && !options.fix;
    const bool json = options.format == OutputFormat::Json;
    Destination to(options, out, err);
    if (!to.open(input.encoding(), options.fix))
        return kExitRefused;
    // the rows go out as the QSOs are scored, so that no list of them is kept
    std::string rows = report || options.fix || json ? "" : std::string(edi::kTsvHeader) + "\n";
    bool written = true;
    const auto onQso = [&](const edi::Qso& q) {
        if (report || options.fix || !written)
            return;
        json ? edi::AppendJsonRow(rows, q) : edi::AppendTsvRow(rows, q);
        rows += '\n';
        if (rows.size() >= 1 << 16) {
            written = to.sink()(rows);
            rows.clear();
        }
    };
    const edi::Log log = edi::ReadLog(bytes, options.home, onQso);
    if (!log.reg1test) {
        to.abandon();
        tell(err, input.name() + ": non \xC3\xA8 un log REG1TEST (la prima riga non \xC3\xA8 [REG1TEST;1])");
        return kExitUsage;
    }
    // each problem once; what an error means for --fix goes on the last one
    const edi::Problem* lastError = nullptr;
    for (const edi::Problem& p : log.problems)
        if (p.error)
            lastError = &p;
    for (const edi::Problem& p : log.problems) {
        if (!p.error && (report || options.fix))
            continue;  // the report holds the notes
        // told with the log's name, as the batch tells its files' lines
        std::string text = (options.input == "-" ? "" : options.input + ": ") + LineText(p.line, p.text);
        if (log.needsHome && p.error && p.text.rfind("manca PWWLo", 0) == 0)
            text += ": indicalo con --home";
        if (options.fix && &p == lastError)
            text += ": --fix non scrive nulla";
        tell(err, text);
    }
    if (log.needsHome || (options.fix && !log.readWhole())) {
        to.abandon();
        return kExitRefused;
    }
    if (options.fix)
        written = edi::WriteFixed(bytes, log, to.sink());
    else if (report)
        written = edi::WriteReport(log, to.sink());
    else
        written = written && (rows.empty() || to.sink()(rows));
    if (!written) {
        to.failedWriting();
        return kExitRefused;
    }
    if (!(options.fix ? replaceLog(input, to, err) : to.finish()))
        return kExitRefused;
    if (options.fix) {
        // the report beside the fixed log: on standard error when the log is on standard output
        edi::WriteReport(log, to.toFile() ? out : err);
        return log.claimsLeftAfterFix() ? kExitLeft : kExitOk;
    }
    return log.scoresAsClaimed() ? kExitOk : kExitRefused;
}

int RunAdif(const LogOptions& options, const Sink& out, const Sink& err) {
    fixedLogAsIs(options);
    const adif::Complain complain = [&](const std::string& text) { tell(err, text); };
    // what the log holds is told with its name, as the batch tells its files' lines
    const adif::Complain complainOfLog = [&](const std::string& text) {
        tell(err, options.input == "-" ? text : options.input + ": " + text);
    };
    if (!options.home.empty()) {
        const LocatorParse home = ParseLocator(options.home);
        if (!home || home.square->length < 4) {
            complain("--home " + options.home + ": " +
                     (home ? std::string("servono da 4 a 10 caratteri") : LocatorErrorText(home.error)));
            return kExitUsage;
        }
    }
    if (const auto refused = refuseOutput(options, err))
        return *refused;
    LogInput input;
    std::string problem;
    if (!input.open(options.input, options.fix, options.fix, problem)) {
        complain(problem);
        return kExitRefused;
    }
    const adif::Read read = [&](char* to, std::size_t room) { return input.read(to, room); };
    // one message for a file that is not ADIF, or stops being it, or cannot be read
    const auto refusal = [&](const adif::Summary& s) {
        std::string text = s.readError ? input.readProblem() + " (" + s.problem + ")" : s.problem;
        if (s.reg1test)
            text += ": usa --edi";
        else if (options.fix)
            text += ": --fix non scrive nulla";
        (s.readError ? complain : complainOfLog)(text);  // a read error names the file itself
        return s.notAdif ? kExitUsage : kExitRefused;
    };
    if (options.fix) {
        const adif::Summary check = adif::Check(read, complainOfLog);
        if (!check.readWhole)
            return refusal(check);
        if (!input.rewind(problem)) {
            complain(problem);
            return kExitRefused;
        }
    }
    Destination to(options, out, err);
    if (!to.open(input.encoding(), options.fix))
        return kExitRefused;
    const adif::Summary s =
        options.fix ? adif::WriteFixed(read, options.home, options.overwrite, to.sink(), complainOfLog)
                    : adif::WriteRows(read, options.home, options.format == OutputFormat::Json, to.sink(), complainOfLog);
    if (s.noHome > 0)
        complainOfLog(std::to_string(s.noHome) + (s.noHome == 1 ? " record non ha" : " record non hanno") +
                 " MY_GRIDSQUARE: indica il locator di casa con --home");
    if (s.writeFailed) {
        to.failedWriting();
        return kExitRefused;
    }
    if (!s.readWhole) {  // the second reading of --fix failed, or the rows stop here
        if (options.fix || s.notAdif) {
            to.abandon();
            return refusal(s);
        }
        refusal(s);
        to.finish();
        return kExitRefused;
    }
    if (!(options.fix ? replaceLog(input, to, err) : to.finish()))
        return kExitRefused;
    if (s.failed == 0)
        return kExitOk;
    return options.fix ? kExitLeft : kExitRefused;
}

}  // namespace velmora::qrbtool
