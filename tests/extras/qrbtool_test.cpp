#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geodesic/wgs84.h"
#include "geometry/locator.h"
#include "geometry/longpath.h"
#include "geometry/maidenhead.h"
#include "geometry/qrb.h"
#include "geometry/window_field.h"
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

// Runs the tool with files for its three streams: no pipe to fill up, whatever the sizes.
ToolRun runTool(std::vector<std::string> args, const std::string& input = "") {
    char dir[] = "/tmp/velmora-qrb-test-XXXXXX";
    if (!mkdtemp(dir))
        return {-1, "", "mkdtemp failed"};
    const std::string in = std::string(dir) + "/in", out = std::string(dir) + "/out", err = std::string(dir) + "/err";
    std::ofstream(in, std::ios::binary) << input;

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    args.insert(args.begin(), VELMORA_QRB);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    int status = -1;
    if (posix_spawn(&pid, VELMORA_QRB, &files, nullptr, argv.data(), environ) == 0 && waitpid(pid, &status, 0) == pid)
        status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&files);

    ToolRun r{status, slurp(out), slurp(err)};
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::remove(err.c_str());
    rmdir(dir);
    return r;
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
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out;  // the whole standard output; "~text": it contains text
    std::string err;  // a part of standard error ("" for none at all)
};

const ToolCase kToolCases[] = {
    {"ReadableLine", {"JN61FV", "FN31PR"}, "", 0,
     "QRB JN61FV - FN31PR: 6736 km (4186 mi), azimut locale 301\xC2\xB0, azimut DX 58\xC2\xB0; percorso lungo "
     "33296 km, azimut locale 121\xC2\xB0, azimut DX 238\xC2\xB0\n",
     ""},
    {"ReadableCoincident", {"JN61FV", "jn61fv"}, "", 0,
     "QRB JN61FV - jn61fv: 0 km (0 mi), azimut locale 0\xC2\xB0, azimut DX 0\xC2\xB0; percorso lungo 40032 km, "
     "in ogni direzione\n",
     ""},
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
    {"JsonEscapesAndJunk", {"--json", "Z\"\\", "JN61FV"}, "", 0,
     "~{\"home\":\"Z\\\"\\\\\",\"dx\":\"JN61FV\",\"home_lat\":-99.97916666604578,\"home_lon\":320,", ""},
    {"JsonControlsAndBadBytes", {"--json", "a\xE2\x80\xA8\x01\xFF", "b"}, "", 0,
     "~{\"home\":\"a\\u2028\\u0001\xEF\xBF\xBD\",\"dx\":\"b\",", ""},
    // the same point twice has no long-path direction, whatever rounding leaves of the arc
    {"JsonSamePointTwice", {"--json", "AA00AA", "aa00aa"}, "", 0,
     "~\"qrb_km\":0,\"local_az\":0,\"dx_az\":0,\"long_km\":40032,\"long_local_az\":null,\"long_dx_az\":null,", ""},
    {"TsvJunkLatitude", {"--tsv", "ZZ", "JN61"}, "", 0, "~\t\t\t\n", ""},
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
    {"ClassicNeverRefuses", {"JN6IFV", "FN31PR"}, "", 0, "~: 6794 km", ""},
    {"OptionsAfterTheLocators", {"JN61FV", "FN31PR", "--tsv"}, "", 0, "~home\tdx\t", ""},
    {"LocatorAfterDoubleDash", {"--", "-N61FV", "FN31PR"}, "", 0, "~QRB -N61FV - FN31PR: ", ""},
    {"Help", {"--help"}, "", 0, "~Uso: velmora-qrb", ""},
    {"Version", {"--version"}, "", 0, std::string("velmora-qrb ") + VELMORA_VERSION + "\n", ""},
    {"UnknownOption", {"--miles", "JN61FV", "FN31PR"}, "", 2, "", "opzione sconosciuta: --miles\nUso:"},
    {"OneLocator", {"JN61FV"}, "", 2, "", "Uso:"},
    {"ThreeLocators", {"JN61FV", "FN31PR", "IO91WM"}, "", 2, "", "troppi argomenti: IO91WM"},
    {"TwoFormats", {"--tsv", "--json", "JN61FV", "FN31PR"}, "", 2, "", "Uso:"},
    {"EmptyInput", {"--tsv"}, "", 0, kHeader, ""},
};

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class Tool : public testing::TestWithParam<ToolCase> {};

TEST_P(Tool, PrintsAndExits) {
    const auto& c = GetParam();
    const ToolRun r = runTool(c.args, c.input);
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
        if (std::isnan(w.km)) {
            ASSERT_TRUE(f[13].empty() && f[14].empty() && f[15].empty()) << where;
            continue;
        }
        // to the printed precision, with room for the last bit of the decimal rounding
        ASSERT_LE(std::fabs(number(f[13]) - w.km), 0.0005 + 1e-9) << where;
        if (w.km > 0) {
            ASSERT_LE(std::fabs(number(f[14]) - w.localAzi), 0.05 + 1e-9) << where;
            ASSERT_LE(std::fabs(number(f[15]) - w.dxAzi), 0.05 + 1e-9) << where;
        }
    }
}

}  // namespace
