#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geodesic/wgs84.h"
#include "text/bearing.h"
#include "geometry/locator.h"
#include "geometry/longpath.h"
#include "geometry/maidenhead.h"
#include "geometry/qrb.h"
#include "geometry/window_field.h"
#include "qrbtool/input.h"
#include "qrbtool/output.h"
#include "qrbtool/row.h"

extern char** environ;

using namespace velmora;

namespace {

struct ToolRun {
    int status;
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Where the tool's standard output goes.
enum class Sink {
    File,        // a file, read back
    Full,        // /dev/full: every write fails with ENOSPC
    ClosedPipe,  // a pipe nobody reads, with SIGPIPE ignored: EPIPE
    Closed,      // no standard output at all: EBADF
};

// Opens standard output for the tool as `sink` asks; the descriptor to close afterwards, or -1.
int openSink(posix_spawn_file_actions_t& files, Sink sink, const std::string& file) {
    switch (sink) {
    case Sink::File: posix_spawn_file_actions_addopen(&files, 1, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600); break;
    case Sink::Full: posix_spawn_file_actions_addopen(&files, 1, "/dev/full", O_WRONLY, 0); break;
    case Sink::Closed: posix_spawn_file_actions_addclose(&files, 1); break;
    case Sink::ClosedPipe: {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return -1;
        close(fds[0]);
        posix_spawn_file_actions_adddup2(&files, fds[1], 1);
        return fds[1];
    }
    }
    return -1;
}

// Starts the tool with standard input from `inFd`; its pid, or -1. SIGPIPE is ignored, in
// the tool too, as under systemd: a closed pipe is then an error to see, not a signal.
pid_t spawnTool(std::vector<std::string> args, int inFd, Sink sink, const std::string& outFile, const std::string& errFile) {
    std::signal(SIGPIPE, SIG_IGN);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, inFd, 0);
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int sinkFd = openSink(files, sink, outFile);
    args.insert(args.begin(), VELMORA_QRB);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, VELMORA_QRB, &files, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&files);
    if (sinkFd >= 0)
        close(sinkFd);
    return pid;
}

int waitForTool(pid_t pid) {
    int status = -1;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return -1;
}

// A folder of its own for one run, removed with everything in it.
struct RunFolder {
    RunFolder() {
        char name[] = "/tmp/velmora-qrb-test-XXXXXX";
        if (mkdtemp(name))
            dir = name;
    }
    ~RunFolder() {
        for (const char* f : {"/in", "/out", "/err"})
            std::remove((dir + f).c_str());
        rmdir(dir.c_str());
    }
    std::string in() const { return dir + "/in"; }
    std::string out() const { return dir + "/out"; }
    std::string err() const { return dir + "/err"; }
    std::string dir;
};

// Runs the tool with files for its streams: no pipe to fill up, whatever the sizes. An
// "@in" in an argument stands for the input file's name.
ToolRun runTool(std::vector<std::string> args, const std::string& input = "", Sink sink = Sink::File) {
    RunFolder run;
    if (run.dir.empty())
        return {-1, "", "mkdtemp failed"};
    std::ofstream(run.in(), std::ios::binary) << input;
    for (auto& a : args)
        if (const auto at = a.find("@in"); at != std::string::npos)
            a.replace(at, 3, run.in());
    const int in = open(run.in().c_str(), O_RDONLY);
    const int status = waitForTool(spawnTool(args, in, sink, run.out(), run.err()));
    close(in);
    return {status, slurp(run.out()), slurp(run.err())};
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    if (!s.empty() && s.back() == sep)
        parts.emplace_back();
    return parts;
}

const char kHeader[] =
    "home\tdx\thome_lat\thome_lon\tdx_lat\tdx_lon\tqrb_km\tlocal_az\tdx_az\tlong_km\tlong_local_az\tlong_dx_az\t"
    "qrb_mi\twgs84_km\twgs84_local_az\twgs84_dx_az\n";

struct ToolCase {
    const char* name;
    std::vector<std::string> args;  // "@in": the name of a file holding `input`
    std::string input;
    int status;
    std::string out;  // the whole standard output; "~text": it contains text
    std::string err;  // a part of standard error ("" for none at all)
    Sink sink = Sink::File;
};

const char kFullDisk[] = "velmora-qrb: errore di scrittura sullo standard output: spazio esaurito sul dispositivo\n";

const ToolCase kToolCases[] = {
    {"ReadableLine", {"JN61FV", "FN31PR"}, "", 0,
     "QRB JN61FV - FN31PR: 6736 km (4186 mi), azimut locale 301\xC2\xB0, azimut DX 58\xC2\xB0; percorso lungo "
     "33296 km, azimut locale 121\xC2\xB0, azimut DX 238\xC2\xB0; ellissoide WGS84 6753,1 km, azimut locale "
     "301,4\xC2\xB0, azimut DX 58,4\xC2\xB0\n",
     ""},
    {"ReadableCoincident", {"JN61FV", "jn61fv"}, "", 0,
     "QRB JN61FV - jn61fv: 0 km (0 mi), azimut locale 0\xC2\xB0, azimut DX 0\xC2\xB0; percorso lungo 40032 km, "
     "in ogni direzione; ellissoide WGS84 0,0 km\n",
     ""},
    // a bearing just below 360 rounds to north, 0,0; the classic one keeps its 360
    {"ReadableNorthIsZero", {"JA69FH", "JQ69EH"}, "", 0,
     "~azimut locale 360\xC2\xB0, azimut DX 180\xC2\xB0; percorso lungo 22240 km, azimut locale 180\xC2\xB0, "
     "azimut DX 0\xC2\xB0; ellissoide WGS84 17770,3 km, azimut locale 0,0\xC2\xB0, azimut DX 180,0\xC2\xB0\n",
     ""},
    {"ReadableJunkHasNoWgs84", {"--quiet", "ZZ", "JN61"}, "", 0, "~azimut locale 323\xC2\xB0, azimut DX 229\xC2\xB0\n", ""},
    {"TsvRow", {"--tsv", "JN61FV", "FN31PR"}, "", 0,
     std::string(kHeader) +
         "JN61FV\tFN31PR\t41.895833333954215\t12.416666666666657\t41.72916666728755\t-72.75\t6736\t301\t58\t33296\t"
         "121\t238\t4186\t6753.078\t301.4\t58.4\n",
     ""},
    // coincident points: no long-path or WGS84 bearing; a junk latitude: no WGS84 at all
    {"JsonNulls", {"--json", "JN61FV", "JN61FV"}, "", 0,
     "{\"home\":\"JN61FV\",\"dx\":\"JN61FV\",\"home_lat\":41.895833333954215,\"home_lon\":12.416666666666657,"
     "\"dx_lat\":41.895833333954215,\"dx_lon\":12.416666666666657,\"qrb_km\":0,\"local_az\":0,\"dx_az\":0,"
     "\"long_km\":40032,\"long_local_az\":null,\"long_dx_az\":null,\"qrb_mi\":0,\"wgs84_km\":0.000,"
     "\"wgs84_local_az\":null,\"wgs84_dx_az\":null}\n",
     ""},
    {"JsonEscapesAndJunk", {"--quiet", "--json", "Z\"\\", "JN61FV"}, "", 0,
     "~{\"home\":\"Z\\\"\\\\\",\"dx\":\"JN61FV\",\"home_lat\":-99.97916666604578,\"home_lon\":320,", ""},
    {"JsonControlsAndBadBytes", {"--quiet", "--json", "a\xE2\x80\xA8\x01\xFF", "b"}, "", 0,
     "~{\"home\":\"a\\u2028\\u0001\xEF\xBF\xBD\",\"dx\":\"b\",", ""},
    // the same point twice has no long-path direction, whatever rounding leaves of the arc
    {"JsonSamePointTwice", {"--json", "AA00AA", "aa00aa"}, "", 0,
     "~\"qrb_km\":0,\"local_az\":0,\"dx_az\":0,\"long_km\":40032,\"long_local_az\":null,\"long_dx_az\":null,", ""},
    {"TsvJunkLatitude", {"--quiet", "--tsv", "ZZ", "JN61"}, "", 0, "~\t\t\t\n", ""},
    {"StrictFromTheCentres", {"--strict", "--tsv", "JN61", "jn61fv45ab"}, "", 0,
     "~JN61\tjn61fv45ab\t41.5\t13\t41.8960937", ""},
    {"StrictRefusesADigit", {"--strict", "JN6IFV", "FN31PR"}, "", 1, "",
     "velmora-qrb: JN6IFV: Posizione 4: ci vuole una cifra da 0 a 9\n"},
    {"StrictRefusesAShortSubsquare", {"--strict", "JN61FV", "JN61F"}, "", 1, "",
     "JN61F: Posizione 6: ci vuole una lettera da A a X"},
    {"StrictRefusesAField", {"--strict", "SS00AA", "JN61FV"}, "", 1, "",
     "SS00AA: Posizione 1: ci vuole una lettera da A a R"},
    {"StrictRefusesSevenCharacters", {"--strict", "JN61FV1", "JN61FV"}, "", 1, "",
     "JN61FV1: Posizione 8: ci vuole una cifra da 0 a 9"},
    {"StrictAcceptsEveryLength", {"--strict", "-"}, "jn61fv JN61\nJN61FV45 JN61FV45AB\n", 0, "~JN61FV45 - JN61FV45AB", ""},
    // what the input holds reaches the terminal only as text: no escape sequence, no cut at a NUL
    {"StrictEscapesControls", {"--strict", "JN\x1b[2J", "FN31PR"}, "", 1, "",
     "velmora-qrb: JN\\x1b[2J: Posizione 3: ci vuole una cifra da 0 a 9\n"},
    {"StrictEscapesANul", {"--strict"}, std::string("JN6\0X\\ FN31PR\n", 14), 1, "",
     "velmora-qrb: riga 1: JN6\\0X\\\\: Posizione 4: ci vuole una cifra da 0 a 9\n"},
    {"StrictEscapesHiddenCharacters", {"--strict", "JN\xE2\x80\xAE" "16\xC2\x9B", "FN31PR"}, "", 1, "",
     "velmora-qrb: JN\\u202e16\\u009b: Posizione 3"},
    // the lenient mode computes what the window computes, and says where the text is no locator
    {"LenientWarnsAndComputes", {"JN6IFV", "FN31PR"}, "", 0, "~: 6794 km",
     "velmora-qrb: avviso: JN6IFV: Posizione 4: ci vuole una cifra da 0 a 9\n"},
    {"LenientWarnsOnAField", {"JN", "FN31PR"}, "", 0, "~QRB JN - FN31PR: ",
     "velmora-qrb: avviso: JN: Posizione 3: ci vuole una cifra da 0 a 9\n"},
    {"LenientWarnsBeyondSix", {"JN61FV", "FN31PR45"}, "", 0, "~QRB JN61FV - FN31PR45: 6736 km",
     "velmora-qrb: avviso: FN31PR45: Posizione 7: il locator finisce qui\n"},
    {"LenientWarningNamesTheLine", {}, "JN61FV FN31PR\nJN61FV JN6\x1b\n", 0, "~QRB JN61FV - JN6\x1b: ",
     "velmora-qrb: avviso: riga 2: JN6\\x1b: Posizione 4: ci vuole una cifra da 0 a 9\n"},
    {"QuietSilencesWarnings", {"--quiet", "JN6IFV", "FN31PR"}, "", 0, "~: 6794 km", ""},
    {"QuietKeepsErrors", {"--quiet", "--strict", "JN6IFV", "FN31PR"}, "", 1, "", "JN6IFV: Posizione 4"},
    // --home: a line or an argument of one locator is the DX
    {"HomeForOneArgument", {"--home", "JN61FV", "FN31PR"}, "", 0, "~QRB JN61FV - FN31PR: 6736 km", ""},
    {"HomeForLinesOfOne", {"--home=JN61FV", "--tsv"}, "FN31PR\nIO91WM PM95VQ\n", 0,
     "~\nJN61FV\tFN31PR\t41.895833333954215\t12.416666666666657\t41.72916666728755\t-72.75\t6736\t301\t58\t33296\t"
     "121\t238\t4186\t6753.078\t301.4\t58.4\nIO91WM\tPM95VQ\t",
     ""},
    {"HomeWarnedOnce", {"--home", "JN6", "-"}, "FN31PR\nIO91WM\n", 0, "~QRB JN6 - IO91WM: ",
     "velmora-qrb: avviso: --home JN6: Posizione 4: ci vuole una cifra da 0 a 9\n"},
    {"StrictRefusesTheHome", {"--strict", "--home", "JN6", "FN31PR"}, "", 2, "",
     "velmora-qrb: --home JN6: Posizione 4: ci vuole una cifra da 0 a 9\n"},
    {"StrictHomeFromTheCentre", {"--strict", "--tsv", "--home", "JN61"}, "FN31\n", 0, "~JN61\tFN31\t41.5\t13\t41.5\t-73\t", ""},
    {"HomeNeedsAValue", {"--home"}, "", 2, "", "manca il valore di --home\nUso:"},
    // a value given twice is refused, as a mode is, whichever form it takes; -f repeats
    {"HomeTwice", {"--home", "JN61FV", "--home=IO91WM", "FN31PR"}, "", 2, "",
     "velmora-qrb: --home dato due volte: IO91WM \xC3\xA8 il secondo\nUso:"},
    {"OutputTwice", {"--adif", "@in", "-o", "a.tsv", "-o", "b.tsv"}, "", 2, "",
     "velmora-qrb: -o dato due volte: b.tsv \xC3\xA8 il secondo\nUso:"},
    {"LinesOfThreeWithAHome", {"--home", "JN61FV"}, "JN61FV FN31PR IO91WM\n", 1, "",
     "velmora-qrb: riga 1: servono uno o due locator separati da spazi (campi trovati: 3)\n"},
    // -f: the batch from files
    {"FileShort", {"-f", "@in"}, "JN61FV FN31PR\n", 0, "~QRB JN61FV - FN31PR: 6736 km", ""},
    {"FileLongAndJoined", {"--tsv", "--file=@in", "-f@in"}, "JN61FV FN31PR\n", 0, "~\t58.4\nJN61FV\tFN31PR\t", ""},
    {"FileDashIsStandardInput", {"--file", "-"}, "JN61FV FN31PR\n", 0, "~QRB JN61FV - FN31PR: 6736 km", ""},
    {"FileMissing", {"-f", "/nonexistent/coppie.txt", "-f", "@in"}, "JN61FV FN31PR\n", 1, "~QRB JN61FV - FN31PR: ",
     "velmora-qrb: /nonexistent/coppie.txt: file inesistente\n"},
    {"FileMessagesNameTheFile", {"-f", "/dev/null", "-f", "@in"}, "JN61FV\n", 1, "", ": riga 1: servono due locator"},
    {"FileNeedsAName", {"-f"}, "", 2, "", "manca il valore di -f\nUso:"},
    {"FileAndLocatorsExclude", {"-f", "@in", "JN61FV", "FN31PR"}, "", 2, "", "si escludono: JN61FV\n"},
    {"LoneFileGetsAHint", {"@in"}, "JN61FV FN31PR\n", 2, "", "\xC3\xA8 un file, non un locator: per leggerne le coppie, velmora-qrb -f /tmp/"},
    {"LoneFileWithAHomeGetsAHint", {"--home", "JN61FV", "@in"}, "", 2, "", "\xC3\xA8 un file, non un locator"},
    {"ClassicNeverRefuses", {"--quiet", "JN6IFV", "FN31PR"}, "", 0, "~: 6794 km", ""},
    {"OptionsAfterTheLocators", {"JN61FV", "FN31PR", "--tsv"}, "", 0, "~home\tdx\t", ""},
    {"LocatorAfterDoubleDash", {"--quiet", "--", "-N61FV", "FN31PR"}, "", 0, "~QRB -N61FV - FN31PR: ", ""},
    {"Help", {"--help"}, "", 0, "~Uso: velmora-qrb", ""},
    {"HelpShort", {"-h"}, "", 0, "~Uso: velmora-qrb", ""},
    // as Windows' own commands are asked; after "--" it is only a word
    {"HelpTheWindowsWay", {"JN61FV", "/?"}, "", 0, "~Uso: velmora-qrb", ""},
    {"SlashQuestionAfterDoubleDash", {"--quiet", "--", "JN61FV", "/?"}, "", 0, "~QRB JN61FV - /?: ", ""},
    {"Version", {"--version"}, "", 0, std::string("velmora-qrb ") + VELMORA_VERSION + "\n", ""},
    {"UnknownOption", {"--miles", "JN61FV", "FN31PR"}, "", 2, "", "opzione sconosciuta: --miles\nUso:"},
    {"UnknownOptionEscaped", {"--\x1b[31m"}, "", 2, "", "opzione sconosciuta: --\\x1b[31m\n"},
    {"OneLocator", {"JN61FV"}, "", 2, "", "Uso:"},
    {"ThreeLocators", {"JN61FV", "FN31PR", "IO91WM"}, "", 2, "", "troppi argomenti: IO91WM"},
    {"TwoFormats", {"--tsv", "--json", "JN61FV", "FN31PR"}, "", 2, "", "Uso:"},
    {"EmptyInput", {"--tsv"}, "", 0, kHeader, ""},
    // each mode checks its own words: a wrong shape shows the synopsis, a wrong value only
    // points to the help
    {"LogIsTheOnlyFile", {"--edi", "@in", "JN61FV"}, "", 2, "",
     "velmora-qrb: con --edi e --adif il log \xC3\xA8 il solo file: JN61FV\nUso:"},
    {"FixWritesNoRows", {"--adif", "@in", "--fix", "--json"}, "", 2, "", "--fix riscrive il log: non va con --tsv o --json\nUso:"},
    {"OverwriteNeedsFix", {"--adif", "@in", "--overwrite"}, "", 2, "", "--overwrite va solo con --adif e --fix\nUso:"},
    {"RotctldStopOrPark", {"--rotctld", "localhost", "--stop", "--park"}, "", 2, "", "--stop e --park si escludono\nUso:"},
    {"RotctldPairWithoutDirection", {"--rotctld", "localhost", "JN61FV", "jn61fv"}, "", 2, "",
     "velmora-qrb: nessuna direzione: i punti coincidono o un locator \xC3\xA8 fuori dalla griglia\nProva 'velmora-qrb --help'.\n"},
    // a write that fails is an error at once, for the help as for the rows; a closed pipe
    // is no error to tell of
    {"HelpToAFullDisk", {"--help"}, "", 1, "", kFullDisk, Sink::Full},
    {"VersionToAFullDisk", {"--version"}, "", 1, "", kFullDisk, Sink::Full},
    {"HelpToAClosedPipe", {"-h"}, "", 1, "", "", Sink::ClosedPipe},
    {"VersionToNoOutput", {"--version"}, "", 1, "",
     "velmora-qrb: errore di scrittura sullo standard output: flusso chiuso\n", Sink::Closed},
    {"PairToAFullDisk", {"--json", "JN61FV", "FN31PR"}, "", 1, "", kFullDisk, Sink::Full},
};

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class Tool : public testing::TestWithParam<ToolCase> {};

TEST_P(Tool, PrintsAndExits) {
    const auto& c = GetParam();
    const ToolRun r = runTool(c.args, c.input, c.sink);
    EXPECT_EQ(r.status, c.status);
    if (!c.out.empty() && c.out[0] == '~')
        EXPECT_NE(r.out.find(c.out.substr(1)), std::string::npos) << r.out;
    else
        EXPECT_EQ(r.out, c.out);
    if (c.err.empty())
        EXPECT_EQ(r.err, "");
    else
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Table, Tool, testing::ValuesIn(kToolCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A console of 80 columns shows each line of the help, and of the usage a wrong command line
// gets, as one; a code point is a column.
void expectEightyColumns(const std::string& text, int atLeast) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        const auto columns = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
        EXPECT_LE(columns, 80) << line;
    }
    EXPECT_GT(count, atLeast);  // the whole text, not a message alone
}

TEST(Help, EveryLineFitsInEightyColumns) {
    const ToolRun help = runTool({"--help"}, "", Sink::File);
    ASSERT_EQ(help.status, 0);
    expectEightyColumns(help.out, 60);
    const ToolRun wrong = runTool({"--bogus"}, "", Sink::File);
    ASSERT_EQ(wrong.status, 2);
    expectEightyColumns(wrong.err, 12);
}

TEST(ToolBatch, ReportsBadLinesAndComputesTheRest) {
    const std::string input = "JN61FV FN31PR\n"
                              "# a comment\n"
                              "\n"
                              "JN61FV\n"  // one field
                              "  QF56OD\tBL11BH  \n"
                              "JN61FV FN31PR IO91WM\n"  // three fields
                              "JN61 IO91\r\n"
                              "JN61FV " + std::string(70000, 'X') + "\n"  // longer than the tool holds
                              "IO91WM PM95VQ";                            // no line end
    const ToolRun r = runTool({"--tsv"}, input);
    EXPECT_EQ(r.status, 1);
    const auto lines = split(r.out, '\n');
    ASSERT_EQ(lines.size(), 6u) << r.out;  // header, four rows, the empty string after the last line end
    const char* expected[] = {"JN61FV\tFN31PR\t", "QF56OD\tBL11BH\t", "JN61\tIO91\t", "IO91WM\tPM95VQ\t"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines[i + 1].rfind(expected[i], 0), 0u) << lines[i + 1];
    EXPECT_NE(lines[3].find("\t1546\t321\t131\t"), std::string::npos) << "CR left in the DX field: " << lines[3];
    const auto err = split(r.err, '\n');
    ASSERT_EQ(err.size(), 4u) << r.err;
    EXPECT_NE(err[0].find("riga 4: servono due locator"), std::string::npos);
    EXPECT_NE(err[1].find("riga 6: servono due locator"), std::string::npos);
    EXPECT_NE(err[2].find("riga 8: riga troppo lunga"), std::string::npos);
}

TEST(ToolBatch, StrictRefusalInTheMiddleNamesTheLine) {
    const ToolRun r = runTool({"--strict", "--json"}, "JN61FV FN31PR\nJN61FV JN6IFV\nIO91WM PM95VQ\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "velmora-qrb: riga 2: JN6IFV: Posizione 4: ci vuole una cifra da 0 a 9\n");
    const auto lines = split(r.out, '\n');
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0].rfind("{\"home\":\"JN61FV\",\"dx\":\"FN31PR\"", 0), 0u);
    EXPECT_EQ(lines[1].rfind("{\"home\":\"IO91WM\",\"dx\":\"PM95VQ\"", 0), 0u);
}

// The tool stops reading once its output is gone: counted in lines fed, not in time. It
// holds 64 KiB of input and the pipe as much, a few thousand lines; without the check it
// would read every line offered.
struct StopCase {
    const char* name;
    std::vector<std::string> args;
    Sink sink;
    std::string err;
};

const StopCase kStopCases[] = {
    {"FullDisk", {}, Sink::Full, kFullDisk},
    {"ClosedPipe", {"--tsv"}, Sink::ClosedPipe, ""},
    {"NoOutput", {"--json"}, Sink::Closed, "velmora-qrb: errore di scrittura sullo standard output: flusso chiuso\n"},
    {"NoOutputFromAFile", {"--home", "JN61FV", "-f", "-"}, Sink::Closed,
     "velmora-qrb: errore di scrittura sullo standard output: flusso chiuso\n"},
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopsWhenTheOutputIsGone : public testing::TestWithParam<StopCase> {};

TEST_P(StopsWhenTheOutputIsGone, ReadsNoFurther) {
    const auto& c = GetParam();
    RunFolder run;
    int feed[2];
    ASSERT_EQ(pipe2(feed, O_CLOEXEC), 0);  // the tool must not hold its own input open
    const pid_t pid = spawnTool(c.args, feed[0], c.sink, run.out(), run.err());
    close(feed[0]);
    std::string chunk;
    for (int i = 0; i < 1000; ++i)
        chunk += "JN61FV FN31PR\n";
    constexpr long kOffered = 2'000'000;
    long fed = 0;
    for (bool open = true; open && fed < kOffered; fed += 1000)
        for (std::size_t done = 0; open && done < chunk.size();) {
            const ssize_t n = write(feed[1], chunk.data() + done, chunk.size() - done);
            open = n > 0;
            done += n > 0 ? static_cast<std::size_t>(n) : 0;
        }
    close(feed[1]);
    EXPECT_EQ(waitForTool(pid), 1);
    EXPECT_LT(fed, 50'000);
    EXPECT_EQ(slurp(run.err()), c.err);
}

INSTANTIATE_TEST_SUITE_P(Table, StopsWhenTheOutputIsGone, testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A stream fed slowly is answered line by line, not when the tool's buffer is full or the
// input ends: the row of the first line arrives while the input is still open.
TEST(ToolBatch, AnswersBeforeTheInputEnds) {
    int feed[2], rows[2];
    ASSERT_EQ(pipe2(feed, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(rows, O_CLOEXEC), 0);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, feed[0], 0);
    posix_spawn_file_actions_adddup2(&files, rows[1], 1);
    char* argv[] = {const_cast<char*>(VELMORA_QRB), const_cast<char*>("--tsv"), nullptr};
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, VELMORA_QRB, &files, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&files);
    close(feed[0]);
    close(rows[1]);
    const char line[] = "JN61FV FN31PR\n";
    ASSERT_EQ(write(feed[1], line, sizeof line - 1), static_cast<ssize_t>(sizeof line - 1));
    std::string got;
    pollfd wait{rows[0], POLLIN, 0};
    // a guard against a hang only: the row comes at once, or never
    while (got.find("\nJN61FV\tFN31PR\t") == std::string::npos && poll(&wait, 1, 30000) == 1) {
        char buf[4096];
        const ssize_t n = read(rows[0], buf, sizeof buf);
        if (n <= 0)
            break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    close(feed[1]);
    close(rows[0]);
    EXPECT_EQ(waitForTool(pid), 0);
    EXPECT_NE(got.find("\nJN61FV\tFN31PR\t"), std::string::npos) << got;
}

// UTF-16 with its byte-order mark, as Windows PowerShell 5 writes a file.
std::string utf16(std::u16string_view text, bool little) {
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t u : text) {
        const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        bytes += little ? lo : hi;
        bytes += little ? hi : lo;
    }
    return bytes;
}

// Every encoding and line end gives what the plain UTF-8 batch gives: rows, messages and
// their line numbers, status.
const std::string kPlainBatch =
    "# casa dx\nJN61FV FN31PR\n\nIO91WM\tPM95VQ\nJN61FV \xC3\xA9\xF0\x9F\x93\xA1\nJN61 IO91 FN31\nQF56OD BL11BH\n";
const std::pair<const char*, std::string> kEncodings[] = {
    {"Utf8Bom", "\xEF\xBB\xBF" + kPlainBatch},
    {"CrLf", "# casa dx\r\nJN61FV FN31PR\r\n\r\nIO91WM\tPM95VQ\r\nJN61FV \xC3\xA9\xF0\x9F\x93\xA1\r\nJN61 IO91 FN31\r\n"
             "QF56OD BL11BH"},
    {"CrAlone", "# casa dx\rJN61FV FN31PR\r\rIO91WM\tPM95VQ\rJN61FV \xC3\xA9\xF0\x9F\x93\xA1\rJN61 IO91 FN31\r"
                "QF56OD BL11BH\r"},
    {"Utf16Le", utf16(u"# casa dx\r\nJN61FV FN31PR\r\n\r\nIO91WM\tPM95VQ\r\nJN61FV \u00E9\U0001F4E1\r\nJN61 IO91 FN31\r\n"
                      u"QF56OD BL11BH\r\n", true)},
    {"Utf16Be", utf16(u"# casa dx\nJN61FV FN31PR\n\nIO91WM\tPM95VQ\nJN61FV \u00E9\U0001F4E1\nJN61 IO91 FN31\rQF56OD BL11BH",
                      false)},
};

TEST(ToolBatch, ReadsEveryEncodingAsUtf8) {
    const ToolRun plain = runTool({"--json"}, kPlainBatch);
    ASSERT_EQ(plain.status, 1);  // the line of three
    ASSERT_NE(plain.err.find("riga 5: \xC3\xA9\xF0\x9F\x93\xA1: Posizione 1"), std::string::npos) << plain.err;
    ASSERT_NE(plain.err.find("riga 6: servono due locator"), std::string::npos) << plain.err;
    for (const auto& [name, bytes] : kEncodings) {
        SCOPED_TRACE(name);
        const ToolRun r = runTool({"--json"}, bytes);
        EXPECT_EQ(r.status, plain.status);
        EXPECT_EQ(r.out, plain.out);
        EXPECT_EQ(r.err, plain.err);
    }
}

// The line reader alone, where the tool's output cannot show it: line ends, the byte-order
// mark's bytes, broken UTF-16, a CR LF split between two reads.
struct ReaderCase {
    const char* name;
    std::string bytes;
    qrbtool::InputEncoding encoding;
    std::vector<std::pair<std::string, std::string>> lines;  // text, line end
};

std::string crLfAcrossTheBuffer() {
    // the first read fills the buffer up to the CR; its LF comes with the next read
    return std::string(40000, 'A') + "\n" + std::string((1 << 16) - 40001 - 1, 'B') + "\r\nC";
}

const ReaderCase kReaderCases[] = {
    {"LineEnds", "a\r\nb\rc\n\nd", qrbtool::InputEncoding::Utf8,
     {{"a", "\r\n"}, {"b", "\r"}, {"c", "\n"}, {"", "\n"}, {"d", ""}}},
    {"CrLast", "a\r", qrbtool::InputEncoding::Utf8, {{"a", "\r"}}},
    {"Empty", "", qrbtool::InputEncoding::Utf8, {}},
    {"BomOnly", "\xEF\xBB\xBF", qrbtool::InputEncoding::Utf8WithBom, {}},
    {"HalfABom", "\xEF\xBB", qrbtool::InputEncoding::Utf8, {{"\xEF\xBB", ""}}},
    {"BomIsNotKeptInside", "a\xEF\xBB\xBF\n", qrbtool::InputEncoding::Utf8, {{"a\xEF\xBB\xBF", "\n"}}},
    {"Utf16BeBomOnly", "\xFE\xFF", qrbtool::InputEncoding::Utf16Be, {}},
    {"Utf16Pair", utf16(u"\U0001F4E1\r\n", true), qrbtool::InputEncoding::Utf16Le, {{"\xF0\x9F\x93\xA1", "\r\n"}}},
    {"Utf16LoneHigh", utf16(u"\xD83D" u"A", true), qrbtool::InputEncoding::Utf16Le, {{"\xEF\xBF\xBD" "A", ""}}},
    {"Utf16LoneLow", utf16(u"\xDCA1" u"A", false), qrbtool::InputEncoding::Utf16Be, {{"\xEF\xBF\xBD" "A", ""}}},
    {"Utf16HighAtTheEnd", utf16(u"A\xD83D", true), qrbtool::InputEncoding::Utf16Le, {{"A\xEF\xBF\xBD", ""}}},
    {"Utf16OddLastByte", utf16(u"A", true) + "B", qrbtool::InputEncoding::Utf16Le, {{"A\xEF\xBF\xBD", ""}}},
    {"CrLfAcrossTheBuffer", crLfAcrossTheBuffer(), qrbtool::InputEncoding::Utf8,
     {{std::string(40000, 'A'), "\n"}, {std::string((1 << 16) - 40002, 'B'), "\r\n"}, {"C", ""}}},
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class LineReader : public testing::TestWithParam<ReaderCase> {};

TEST_P(LineReader, SplitsAndDecodes) {
    const auto& c = GetParam();
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
    std::fflush(f);
    lseek(fileno(f), 0, SEEK_SET);
    qrbtool::LineReader reader(fileno(f));
    std::vector<std::pair<std::string, std::string>> lines;
    qrbtool::InputLine line;
    while (reader.next(line)) {
        EXPECT_FALSE(line.tooLong);
        EXPECT_EQ(line.number, static_cast<long>(lines.size()) + 1);
        lines.emplace_back(line.text, line.ending);
    }
    std::fclose(f);
    EXPECT_EQ(reader.error(), 0);
    EXPECT_EQ(reader.encoding(), c.encoding);
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Table, LineReader, testing::ValuesIn(kReaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A fixed copy of a UTF-16 log reads it exactly and writes it back byte for byte, also
// what is no UTF-16 text; the pieces are as small as a read and a sink may make them.
TEST(Utf16RoundTrip, GivesBackEveryByte) {
    const std::pair<const char*, std::string> cases[] = {
        {"text", utf16(u"K1A \U0001F4E1\r\n", true)},
        {"lone high", utf16(u"\xD83D" u"A", true)},
        {"lone low", utf16(u"\xDCA1" u"A", false)},
        {"high at the end", utf16(u"A\xD83D", true)},
        {"odd last byte", utf16(u"A", false) + "B"},
        {"high, then an odd last byte", utf16(u"A\xD83D", true) + "\xC3"},
    };
    for (const auto& [name, bytes] : cases) {
        std::FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fflush(f);
        lseek(fileno(f), 0, SEEK_SET);
        qrbtool::DecodedInput in(fileno(f), {}, true, true);
        std::string back;
        qrbtool::Utf16Writer writer(bytes[0] == '\xFE', [&](std::string_view t) { return back.append(t), true; });
        char piece[4];
        for (std::size_t got; (got = in.read(piece, sizeof piece)) > 0;)
            for (std::size_t i = 0; i < got; ++i)
                writer(std::string_view(piece + i, 1));
        writer.finish();
        std::fclose(f);
        EXPECT_EQ(back, bytes) << name;
    }
}

TEST(Messages, ShowEveryCharacterAsText) {
    const std::pair<std::string, std::string> cases[] = {
        {"JN61FV \xC3\xA9", "JN61FV \xC3\xA9"},
        {"\x1b[2J", "\\x1b[2J"},
        {std::string("a\0b", 3), "a\\0b"},
        {"\x7F\t", "\\x7f\\x09"},
        {"a\\b", "a\\\\b"},
        {"\xC2\x9B", "\\u009b"},                   // C1 CSI
        {"\xE2\x80\xAE" "ab", "\\u202eab"},        // right-to-left override
        {"\xE2\x80\x8B\xEF\xBB\xBF", "\\u200b\\ufeff"},
        {"\xF3\xA0\x80\x81", "\\U000e0001"},       // a tag character
        {"\xFF\xC3", "\\xff\\xc3"},                // not UTF-8
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(velmora::Printable(text), shown);
}

// A text as typed into the window's field, and the code-page-1252 bytes it decodes as.
TEST(WindowDecoding, ReadsTheFieldAsTheWindowHoldsIt) {
    const std::pair<const char*, std::string> cases[] = {
        {"JN45\xC3\xA9", "JN45\xE9"},
        {"\xE2\x82\xAC\xE2\x82\xAC", "\x80\x80"},
        {"JN45\xD0\x96", "JN45?"},                // not on the code page
        {"JN45\xF0\x9F\x93\xA1", "JN45?"},        // beyond U+FFFF: two units, still fits
        {"JN45A\xF0\x9F\x93\xA1", "JN45A"},       // does not fit in the sixth unit
        {"JN\xFF" "45", "JN\xFF" "45"},           // not UTF-8: the byte stands for itself
        {"JN\xC3" "45", "JN\xC3" "45"},           // a lead byte without its follower
        {"JN\xED\xA0\x80", "JN\xED\xA0\x80"},     // an encoded surrogate is no character
        {"JN45ABCDEF", "JN45AB"},
        // leaving the field upper-cases it, and the capitals may be longer
        {"JN4\xC3\x9F", "JN4SS"},
        {"JN45A\xC3\x9F", "JN45AS"},
        {"\xC4\xB1o91", "IO91"},
        {"\xEF\xAC\x81" "91", "FI91"},
    };
    for (const auto& [text, codes] : cases) {
        SCOPED_TRACE(text);
        const GeoPoint a = qrbtool::DecodeAsTheWindow(text), b = DecodeLocator(codes);
        EXPECT_EQ(a.lat, b.lat);
        EXPECT_EQ(a.lon, b.lon);
    }
}

std::string oddText(std::mt19937& rng) {
    // Mostly plausible, often not: any printable ASCII but the blank, and a few letters
    // from beyond ASCII (as UTF-8).
    static const char* const extra[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xC3\x9F", "\xD0\x96"};
    static const char* const plausible[] = {"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQR", "0123456789",
                                            "0123456789", "abcdefghijklmnopqrstuvwx", "ABCDEFGHIJKLMNOPQRSTUVWX"};
    std::uniform_int_distribution<int> len(1, 8), coin(0, 9), printable(33, 126), which(0, 3);
    std::string t;
    const int n = len(rng);
    for (int i = 0; i < n; ++i) {
        const int k = coin(rng);
        if (i < 6 && k < 6) {
            const std::string set = plausible[i];
            t += set[std::uniform_int_distribution<std::size_t>(0, set.size() - 1)(rng)];
        } else if (k < 9) {
            t += static_cast<char>(printable(rng));
        } else {
            t += extra[which(rng)];
        }
    }
    if (t[0] == '#')  // would make a comment of the line
        t[0] = 'J';
    return t;
}

double number(const std::string& field) { return std::strtod(field.c_str(), nullptr); }

TEST(ToolBatch, LargeSeededSetGivesTheWindowsNumbers) {
    std::mt19937 rng(20261222);
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string input;
    for (int i = 0; i < 20000; ++i) {
        const std::string a = oddText(rng), b = i % 40 == 0 ? a : oddText(rng);
        pairs.emplace_back(a, b);
        input += a + (i % 2 ? "\t" : " ") + b + "\n";
    }
    const ToolRun r = runTool({"--tsv"}, input);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = split(r.out, '\n');
    ASSERT_EQ(lines.size(), pairs.size() + 2);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto& [a, b] = pairs[i];
        const auto f = split(lines[i + 1], '\t');
        ASSERT_EQ(f.size(), 16u) << lines[i + 1];
        // the window's reading is held to the model by window_reading_test
        const GeoPoint h = DecodeAsTheWindow(a), d = DecodeAsTheWindow(b);
        const QrbResult q = ComputeQrb(h, d);
        const std::string where = a + " / " + b;
        ASSERT_EQ(f[0], a);
        ASSERT_EQ(f[1], b);
        ASSERT_EQ(number(f[2]), h.lat) << where;
        ASSERT_EQ(number(f[3]), -h.lon) << where;
        ASSERT_EQ(number(f[4]), d.lat) << where;
        ASSERT_EQ(number(f[5]), -d.lon) << where;
        ASSERT_EQ(f[6], std::to_string(static_cast<long>(q.Qrb))) << where;
        ASSERT_EQ(f[7], std::to_string(static_cast<long>(q.LocalAzi))) << where;
        ASSERT_EQ(f[8], std::to_string(static_cast<long>(q.DXAzi))) << where;
        ASSERT_LE(std::fabs(number(f[9]) + q.Qrb - 40032.25), 1) << where;
        if (!f[10].empty()) {
            ASSERT_EQ(number(f[10]), std::fmod(q.LocalAzi + 180, 360)) << where;
            ASSERT_EQ(number(f[11]), std::fmod(q.DXAzi + 180, 360)) << where;
        }
        const Wgs84Result w = ComputeWgs84(ToLatLon(h), ToLatLon(d));
        if (std::isnan(w.Qrb)) {
            ASSERT_TRUE(f[13].empty() && f[14].empty() && f[15].empty()) << where;
            continue;
        }
        // to the printed precision, with room for the last bit of the decimal rounding
        ASSERT_LE(std::fabs(number(f[13]) - w.Qrb), 0.0005 + 1e-9) << where;
        if (HasWgs84Bearings(w)) {
            ASSERT_LE(std::fabs(number(f[14]) - ShownBearing(w.LocalAzi)), 0.05 + 1e-9) << where;
            ASSERT_LE(std::fabs(number(f[15]) - ShownBearing(w.DXAzi)), 0.05 + 1e-9) << where;
        }
    }
}

}  // namespace
