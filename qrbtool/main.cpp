// velmora-qrb: the window's numbers, and more, for one pair of locators or a stream of them,
// and the contest and logbook files; the rotator and the map too. Here the command line is
// read once, by one table of options, and handed to its mode, which checks its arguments.
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#if VELMORA_MAP_PNG
#include <QString>
#include <QtGlobal>
#endif

#include "azmap/drawing.h"
#include "qrbtool/command_line.h"
#include "qrbtool/help.h"
#include "qrbtool/output.h"
#include "qrbtool/windows_text.h"
#include "rotator/protocol.h"
#include "settings/build_settings.h"
#include "sun/calendar.h"
#include "text/decimal_text.h"

namespace {

using namespace velmora;
using namespace velmora::qrbtool;

// Text is what neither --tsv nor --json chooses: any other format was chosen before.
void chooseFormat(Options& o, OutputFormat f) {
    if (o.pairs.format != OutputFormat::Text && o.pairs.format != f)
        o.problem = "--tsv e --json si escludono";
    o.pairs.format = o.log.format = o.sun.format = o.call.format = f;
}

std::string modeNames(unsigned modes);  // of the table below

// A mode's own option: it is given once, and no other mode's with it. A log beside --map,
// in either order, is the log the map draws.
void chooseMode(Options& o, Mode m, const char* name, Value value) {
    const bool log = m == Mode::Edi || m == Mode::Adif;
    if (log && o.mode == Mode::Map && !o.map.log) {
        o.map.log = value;
        o.map.logIsEdi = m == Mode::Edi;
        return;
    }
    if (m == Mode::Map && (o.mode == Mode::Edi || o.mode == Mode::Adif)) {
        o.map.log = o.log.input;
        o.map.logIsEdi = o.mode == Mode::Edi;
        o.mode = Mode::Map;
        o.map.file = value;
        return;
    }
    const bool flag = m == Mode::Sun || m == Mode::Call;  // no value to keep
    if (o.mode == m && flag)
        o.problem = std::string(name) + " dato due volte";
    else if (o.mode == m)
        o.problem = std::string(name) + " dato due volte: " + Printable(value) + " \xC3\xA8 il secondo";
    else if (o.mode != Mode::Pairs)
        o.problem = std::string(name) + " non va con " + modeNames(~(bit(m) | kPairs));
    o.mode = m;
    if (!flag)
        (m == Mode::Rotctld ? o.rotctld.address : m == Mode::Map ? o.map.file : o.log.input) = value;
}


const OptionDef kOptions[] = {
    {{nullptr, "--tsv", nullptr}, kComputing | kSun | kCall,
     "una riga d'intestazione, poi una riga di valori separati da tab",
     [](Options& o, Value) { chooseFormat(o, OutputFormat::Tsv); }},
    {{nullptr, "--json", nullptr}, kComputing | kSun | kCall,
     "JSON Lines: un oggetto JSON per riga, con le chiavi di --tsv",
     [](Options& o, Value) { chooseFormat(o, OutputFormat::Json); }},
    {{nullptr, "--strict", nullptr}, kPairs | kMap,
     "solo locator validi di 2, 4, 6, 8 o 10 caratteri, calcolati dal\n"
     "centro del quadrato; senza, i locator sono letti come li legge la\n"
     "finestra, con un avviso per chi non \xC3\xA8 un locator di 4 o 6 caratteri",
     [](Options& o, Value) { o.pairs.strict = o.map.strict = true; }},
    {{nullptr, "--quiet", nullptr}, kPairs, "nessun avviso (gli errori restano)",
     [](Options& o, Value) { o.pairs.quiet = true; }},
    {{nullptr, "--home", "HOME"}, kComputing | kMap,
     "il locator di casa per le righe che danno solo quello DX, e per\ni log che non lo dicono",
     [](Options& o, Value v) { o.pairs.home = o.log.home = v;
                                   o.map.home = v; }},
    {{"-f", "--file", "FILE"}, kPairs, "legge le coppie da FILE (- per lo standard input); ripetibile",
     [](Options& o, Value v) { o.pairs.files.push_back(v); }, Mode::Pairs, true},
    {{nullptr, "--edi", "LOG"}, kLogs | kMap,
     "un log REG1TEST (EDI, - per lo standard input): lo ricalcola con la\n"
     "regola della Regione 1 IARU e dice dove il dichiarato \xC3\xA8 diverso;\n"
     "--tsv e --json danno una riga per QSO",
     [](Options& o, Value v) { chooseMode(o, Mode::Edi, "--edi", v); }, Mode::Edi},
    {{nullptr, "--adif", "LOG"}, kLogs | kMap, "un log ADIF (.adi): una riga per record con distanza e azimut WGS84",
     [](Options& o, Value v) { chooseMode(o, Mode::Adif, "--adif", v); }, Mode::Adif},
    {{nullptr, "--fix", nullptr}, kLogs,
     "riscrive il log con i valori ricalcolati (EDI: punti, CQSOP, CODXC,\n"
     "CToSc; ADIF: DISTANCE dove manca), ogni altro byte com'era",
     [](Options& o, Value) { o.log.fix = true; }},
    {{nullptr, "--overwrite", nullptr}, bit(Mode::Adif), "con --adif --fix, sostituisce anche i DISTANCE che ci sono",
     [](Options& o, Value) { o.log.overwrite = true; }},
    {{nullptr, "--map", "FILE"}, kMap,
     "la mappa azimutale centrata su HOME, con il percorso corto e quello\n"
     "lungo verso DX, in PNG o SVG secondo il nome: il mare azzurro, le\n"
     "terre verde salvia, i cerchi di distanza, i gradi sul bordo, i\n"
     "campi e i quadrati del locator; con --edi o --adif LOG, i\n"
     "QSO del log sulla mappa della sua casa, i quadrati\n"
     "lavorati e l'ODX (senza HOME, DX n\xC3\xA9 --strict: casa e QSO\n"
     "sono gi\xC3\xA0 al centro dei loro locator)",
     [](Options& o, Value v) { chooseMode(o, Mode::Map, "--map", v); }, Mode::Map},
    {{nullptr, "--size", "N"}, kMap,
     "con --map, il lato dell'immagine in pixel (" + std::to_string(azmap::MapRequest{}.width) + ")",
     [](Options& o, Value v) { o.map.size = v; }},
    {{nullptr, "--radius", "KM"}, kMap,
     "con --map, la distanza da casa al bordo in km, da " + ItalianNumber(azmap::kMinRadiusKm, 0) +
         " (senza, tutta\nla Terra)",
     [](Options& o, Value v) { o.map.radius = v; }},
    {{nullptr, "--time", "ISTANTE"}, kMap,
     "con --map, la notte pi\xC3\xB9 scura e il crepuscolo civile la met\xC3\xA0 a\n"
     "quell'istante, AAAA-MM-GGTHH:MMZ in UTC o now, e il Sole allo zenit",
     [](Options& o, Value v) { o.map.time = v; }},
    {{nullptr, "--band", "BANDA"}, kMap,
     "con --map e --adif, solo i QSO della banda BAND (2m, 70cm)",
     [](Options& o, Value v) { o.map.band = v; }},
    {{nullptr, "--title", "TESTO"}, kMap,
     "con --map, il titolo in alto; senza, casa e ogni DX con la\n"
     "distanza e l'azimut, o il nome del log, casa e l'ODX (--title \"\"\n"
     "per nessuno)",
     [](Options& o, Value v) { o.map.title = v; }},
    {{"-o", nullptr, "FILE"}, kLogs,
     "scrive in FILE (- per lo standard output); FILE \xC3\xA8 sostituito solo\n"
     "a lavoro finito, e con --fix pu\xC3\xB2 essere il log stesso",
     [](Options& o, Value v) { o.log.output = v; }},
    {{nullptr, "--rotctld", "HOST[:PORTA]"}, kRotctld,
     "gira l'antenna verso l'azimut WGS84 di HOME DX con rotctld di Hamlib\n"
     "(porta " + std::to_string(rotator::kDefaultPort) + " se non data), scegliendo tra az, az-360 e az+360 il\n"
     "valore nei limiti del rotore pi\xC3\xB9 vicino alla sua posizione",
     [](Options& o, Value v) { chooseMode(o, Mode::Rotctld, "--rotctld", v); }, Mode::Rotctld},
    {{nullptr, "--long-path", nullptr}, kRotctld, "con --rotctld, verso il percorso lungo (azimut + 180)",
     [](Options& o, Value) { o.rotctld.longPath = true; }},
    {{nullptr, "--wait", nullptr}, kRotctld,
     "con --rotctld, aspetta che il rotore arrivi entro " + ArrivalToleranceText() + " (al pi\xC3\xB9\n" +
         WaitLimitText() + "), mostrando la posizione",
     [](Options& o, Value) { o.rotctld.wait = true; }},
    {{nullptr, "--stop", nullptr}, kRotctld, "con --rotctld, ferma il rotore",
     [](Options& o, Value) { o.rotctld.stop = true; }},
    {{nullptr, "--park", nullptr}, kRotctld, "con --rotctld, parcheggia il rotore",
     [](Options& o, Value) { o.rotctld.park = true; }},
    {{nullptr, "--sun", nullptr}, kSun,
     "alba, tramonto, mezzogiorno e crepuscolo civile a HOME (e a DX), in\n"
     "ore UTC, per la data di --date, nel punto da cui si calcolano le\n"
     "distanze, a livello del mare",
     [](Options& o, Value v) { chooseMode(o, Mode::Sun, "--sun", v); }, Mode::Sun},
    {{nullptr, "--date", "AAAA-MM-GG"}, kSun,
     "con --sun, la data del calendario UTC, dal " + sun::IsoDateText(sun::kFirstDate) + " al\n" +
         sun::IsoDateText(sun::kLastDate) + "; senza, oggi",
     [](Options& o, Value v) { o.sun.date = v; }},
    {{nullptr, "--call", nullptr}, kCall,
     "l'entit\xC3\xA0 DXCC di ogni nominativo (dal cty.dat di AD1C), con\n"
     "prefisso, continente, zone CQ e ITU e ora locale, e distanza e\n"
     "azimut da HOME al suo centro; senza nominativi, uno per riga dallo\n"
     "standard input",
     [](Options& o, Value v) { chooseMode(o, Mode::Call, "--call", v); }, Mode::Call},
    {{nullptr, "--cty", "FILE"}, kCall, "con --call, legge FILE invece del cty.dat installato",
     [](Options& o, Value v) { o.call.countryFile = v; }},
    {{"-h", "--help", nullptr}, kEvery, "mostra questo aiuto ed esce", [](Options& o, Value) { o.mode = Mode::Help; }},
    {{nullptr, "--version", nullptr}, kEvery, "mostra la versione ed esce",
     [](Options& o, Value) { o.mode = Mode::Version; }},
};

std::string modeNames(unsigned modes) { return ModeNames(kOptions, modes); }

// The command line into o; what is wrong with it, or empty.
std::string parseCommandLine(int argc, char** argv, Options& o) {
    std::vector<const OptionDef*> given;
    std::string problem = ReadArguments(kOptions, argc, argv, o, given);
    if (problem.empty() && o.mode != Mode::Help && o.mode != Mode::Version)
        problem = MisplacedOption(kOptions, given, o.mode);
    return problem;
}

// One line a mode.
int run(const Options& o) {
    switch (o.mode) {
    case Mode::Help: return WriteStandardOutput(HelpText(kOptions));
    case Mode::Version: return WriteStandardOutput(std::string(kToolName) + " " + VELMORA_VERSION + "\n");
    case Mode::Pairs: return RunPairs(o.pairs, o.arguments);
    case Mode::Edi: return RunLog(LogKind::Edi, o.log, o.arguments);
    case Mode::Adif: return RunLog(LogKind::Adif, o.log, o.arguments);
    case Mode::Rotctld: return RunRotctld(o.rotctld, o.arguments);
    case Mode::Map: return RunMap(o.map, o.arguments);
    case Mode::Sun: return RunSun(o.sun, o.arguments);
    case Mode::Call: return RunCall(o.call, o.arguments);
    }
    return kExitUsage;
}

#if VELMORA_MAP_PNG
// Qt only paints the map: what it says of itself (that root has no XDG_RUNTIME_DIR, which
// font stands in for another, what the Windows platform could not set) is none of the
// tool's words. A fatal message still ends the run, and says why.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg)
        Fail(kExitRefused, text.toStdString());
}
#endif

// A standard stream the caller closed (>&-) keeps its number taken, by /dev/null opened
// the wrong way round: the next file or socket would get it, and the rows or messages
// would go there (into the log read, or to rotctld). Its reads and writes still fail as
// a closed stream's do.
void holdClosedStandardStreams() {
#ifndef _WIN32
    // in order: with the lower ones open, open() gives the lowest free number, this one
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            (void)!open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_NOCTTY | O_CLOEXEC);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    holdClosedStandardStreams();
#if VELMORA_MAP_PNG
    qInstallMessageHandler(quietQt);
#endif
#ifdef SIGPIPE
    // a reader that has gone is a failed write, told by its status alone: every mode
    // stops and ends with 1, as its output's checks decide, and not killed halfway
    std::signal(SIGPIPE, SIG_IGN);
#endif
    Arguments arguments(argc, argv);
    Options options;
    const std::string problem = parseCommandLine(arguments.count(), arguments.values(), options);
    return problem.empty() ? run(options) : Usage(problem);
}
