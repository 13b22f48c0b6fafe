// velmora-qrb --map with a log, read back from the SVG it writes: every QSO that counts
// where its locator lies, by a projection of the test's own, the worked squares and one ODX.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180;

struct Point {
    double lat, lon;  // radians, east positive
};

// the middle of a locator of 4 or 6 characters
Point centreOf(const std::string& l) {
    double lon = (l[0] - 'A') * 20 + (l[2] - '0') * 2 - 180, lat = (l[1] - 'A') * 10 + (l[3] - '0') - 90;
    if (l.size() >= 6) {
        lon += (std::toupper(l[4]) - 'A') / 12.0 + 1 / 24.0;
        lat += (std::toupper(l[5]) - 'A') / 24.0 + 1 / 48.0;
    } else {
        lon += 1;
        lat += 0.5;
    }
    return {lat * kDeg, lon * kDeg};
}

// the azimuthal equidistant projection of the whole Earth on a picture of side n: home at
// the middle, the antipode on the circle of radius 0.45 n; also the arc from home, radians
struct Placed {
    double x, y, arc;
};
Placed project(Point home, Point p, int n) {
    const double dl = p.lon - home.lon;
    const double c = std::acos(std::clamp(
        std::sin(home.lat) * std::sin(p.lat) + std::cos(home.lat) * std::cos(p.lat) * std::cos(dl), -1.0, 1.0));
    const double k = c < 1e-12 ? 1 : c / std::sin(c);
    const double e = k * std::cos(p.lat) * std::sin(dl);
    const double north = k * (std::cos(home.lat) * std::sin(p.lat) - std::sin(home.lat) * std::cos(p.lat) * std::cos(dl));
    const double scale = 0.45 * n / kPi;
    return {n / 2.0 + e * scale, n / 2.0 - north * scale, c};
}

struct Circle {
    double x, y;
    bool odx;
};

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Case {
    const char* name;
    const char* option;  // --edi or --adif
    const char* log;     // in tests/qrbtool/data
    const char* band;    // --band, or nullptr
    const char* home;
    std::vector<std::pair<std::string, std::string>> drawn;  // call, locator: those that count
};

const Case kCases[] = {
    {"ContestEdi", "--edi", "contest.edi", nullptr, "JN63GN",
     // the D mark, the unmarked repeat, "JN5" and the empty locator are left off
     {{"I4XCC", "JN54MK"},  {"IK2GZU", "JN45OL"}, {"9A2AE", "JN75ES"}, {"S51ZO", "JN76JB"},
      {"OE3XUA", "JN88EF"}, {"HG1Z", "JN87XP"},   {"IZ0FKE", "JN61FV"}, {"I0KHP", "JN61ER"},
      {"IK7EZN", "JN80RA"}, {"F6KBF", "JN33NQ"},  {"DL0GTH", "JO50IR"}, {"OK1KIR", "JO70BL"},
      {"HB9Q", "JN47JK"},   {"EA3XU", "JN11CK"},  {"SP9KAT", "JO90KA"}, {"YU1EV", "KN04FS"},
      {"G4CCH", "IO91VR"},  {"IT9BLB", "JM77NO"}, {"LZ1DX", "KN12PQ"}}},
    {"FieldDayAdifTwoMetres", "--adif", "field_day.adi", "2M", "JO31NF",
     // BAND in either case; W1XYZ has no GRIDSQUARE and HB9XX a short one
     {{"DL1ABC", "JO62QM"}, {"PA3CEG", "JO22OB"}, {"G4DEZ", "JO01NT"}, {"OZ1FF", "JO55SI"},
      {"SM7DTT", "JO76LU"}, {"EI3KD", "IO51VW"}}},
};

class MapLog : public ::testing::TestWithParam<Case> {};

TEST_P(MapLog, EveryQsoWhereItsLocatorIs) {
    const Case& c = GetParam();
    constexpr int kSize = 1000;
    const std::filesystem::path svg = std::filesystem::path(WORK_DIR) / (std::string(c.name) + ".svg");
    std::filesystem::create_directories(svg.parent_path());
    std::filesystem::remove(svg);
    std::string command = std::string("\"") + VELMORA_QRB + "\" --map \"" + svg.string() + "\" " + c.option + " \"" +
                          DATA_DIR + "/" + c.log + "\"" + (c.band ? std::string(" --band ") + c.band : "") +
                          " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string text = readAll(svg);

    std::map<std::string, Circle> circles;  // by title
    const std::regex circle(R"re(<circle class="qso( odx)?" cx="([0-9.]+)" cy="([0-9.]+)"[^>]*><title>([^<]*)</title>)re");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), circle); m != std::sregex_iterator(); ++m)
        EXPECT_TRUE(circles.emplace((*m)[4], Circle{std::stod((*m)[2]), std::stod((*m)[3]), (*m)[1].matched}).second)
            << "two circles titled " << (*m)[4];
    std::set<std::string> squares;
    const std::regex square(R"re(<path class="square"[^>]*><title>([^<]*)</title>)re");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), square); m != std::sregex_iterator(); ++m)
        squares.insert((*m)[1]);

    const Point home = centreOf(c.home);
    std::set<std::string> worked;
    std::string longest;
    double longestArc = -1;
    ASSERT_EQ(circles.size(), c.drawn.size());
    for (const auto& [call, locator] : c.drawn) {
        const std::string title = call + " " + locator;
        const auto it = circles.find(title);
        ASSERT_NE(it, circles.end()) << "no circle titled " << title;
        const Placed p = project(home, centreOf(locator), kSize);
        EXPECT_LE(std::hypot(it->second.x - p.x, it->second.y - p.y), 1.0) << title;
        worked.insert(locator.substr(0, 4));
        if (p.arc > longestArc) {
            longestArc = p.arc;
            longest = title;
        }
    }
    int odx = 0;
    for (const auto& [title, circle] : circles)
        odx += circle.odx;
    EXPECT_EQ(odx, 1);
    EXPECT_TRUE(circles[longest].odx) << longest << " is the longest";
    EXPECT_EQ(squares, worked);
}

INSTANTIATE_TEST_SUITE_P(Logs, MapLog, ::testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

}  // namespace
