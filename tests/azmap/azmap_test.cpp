// The map's projection, its land fill for homes that break naive fills, and its SVG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "azmap/drawing.h"
#include "azmap/labels.h"
#include "azmap/land.h"
#include "azmap/map_file.h"
#include "azmap/projection.h"
#include "azmap/svg.h"
#include "azmap/trace.h"
#include "geometry/locator.h"
#include "geometry/maidenhead.h"
#include "geometry/qrb.h"
#include "geometry/window_field.h"
#include "land_truth.h"

namespace {

using namespace velmora;
using namespace velmora::azmap;

constexpr double kDeg = std::numbers::pi / 180;
constexpr double kQuarterKm = kRimKm / 2;  // 90 degrees of arc

// --- the projection ---------------------------------------------------------------------

// Points at 90 degrees of arc from home in each direction (north, east, south, west), and
// home and its antipode, with the map place each must have.
struct KnownPoint {
    const char* name;
    LatLon home, point;
    MapPoint expected;
};

// The point d degrees of arc from home along a bearing (the spherical destination formula).
LatLon destination(LatLon home, double bearingDeg, double arcDeg) {
    const double f = home.lat * kDeg, b = bearingDeg * kDeg, d = arcDeg * kDeg;
    const double lat = std::asin(std::sin(f) * std::cos(d) + std::cos(f) * std::sin(d) * std::cos(b));
    const double lon = home.lon * kDeg + std::atan2(std::sin(b) * std::sin(d) * std::cos(f),
                                                    std::cos(d) - std::sin(f) * std::sin(lat));
    return {lat / kDeg, std::remainder(lon / kDeg, 360)};
}

std::vector<KnownPoint> knownPoints() {
    std::vector<KnownPoint> rows;
    const LatLon rome{41.9, 12.5}, equator{0, 0};
    rows.push_back({"HomeIsTheCentre", rome, rome, {0, 0}});
    rows.push_back({"NorthPoleFromTheEquator", equator, {90, 0}, {0, kQuarterKm}});
    rows.push_back({"EastFromTheEquator", equator, {0, 90}, {kQuarterKm, 0}});
    rows.push_back({"SouthPoleFromTheEquator", equator, {-90, 0}, {0, -kQuarterKm}});
    rows.push_back({"WestFromTheEquator", equator, {0, -90}, {-kQuarterKm, 0}});
    const char* names[] = {"NorthFromRome", "EastFromRome", "SouthFromRome", "WestFromRome"};
    for (int i = 0; i < 4; ++i) {
        const double b = 90.0 * i;
        rows.push_back({names[i], rome, destination(rome, b, 90),
                        {kQuarterKm * std::sin(b * kDeg), kQuarterKm * std::cos(b * kDeg)}});
    }
    return rows;
}

class KnownPoints : public ::testing::TestWithParam<KnownPoint> {};

TEST_P(KnownPoints, ForwardAndBack) {
    const KnownPoint& c = GetParam();
    const Projection p(ToGeoPoint(c.home));
    const MapPoint q = p.forward(ToGeoPoint(c.point));
    EXPECT_NEAR(q.x, c.expected.x, 1e-6);
    EXPECT_NEAR(q.y, c.expected.y, 1e-6);
    const std::optional<Vec3> back = p.inverseVector(c.expected);
    ASSERT_TRUE(back);
    const Vec3 want = UnitVector(c.point);
    EXPECT_NEAR(back->x, want.x, 1e-12);
    EXPECT_NEAR(back->y, want.y, 1e-12);
    EXPECT_NEAR(back->z, want.z, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Map, KnownPoints, ::testing::ValuesIn(knownPoints()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Projection, TheAntipodeIsTheRim) {
    const LatLon home{41.9, 12.5};
    const Projection p(ToGeoPoint(home));
    const MapPoint q = p.forward(ToGeoPoint({-home.lat, home.lon - 180}));
    EXPECT_NEAR(std::hypot(q.x, q.y), kRimKm, 1e-6);
    // every place of the rim is the antipode, and nothing lies beyond
    for (double a : {0.0, 1.0, 2.5, 4.0}) {
        const auto v = p.inverseVector({kRimKm * std::sin(a), kRimKm * std::cos(a)});
        ASSERT_TRUE(v);
        EXPECT_NEAR(DistanceKm(*v, UnitVector(home)), kRimKm, 1e-6);
    }
    EXPECT_FALSE(p.inverse({0, kRimKm + 1}));
}

// The DX of a pair lies at the bearing and distance the window shows (whole numbers).
struct PairCase {
    const char* name;
    const char* home;
    const char* dx;
};
const PairCase kPairs[] = {
    {"RomeToConnecticut", "JN61FV", "FN31PR"},
    {"AcrossThe180thMeridian", "QF56OD", "BL11BH"},
    {"HalfwayRound", "JN61FV", "QF56OD"},
    {"FromNearTheSouthPole", "JA00AA", "JN61FV"},
};

class PairDx : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairDx, AtItsBearingAndDistance) {
    const PairCase& c = GetParam();
    const GeoPoint home = DecodeLocator(c.home), dx = DecodeLocator(c.dx);
    const QrbResult qrb = ComputeQrb(home, dx);
    const Projection p(home);
    const MapPoint q = p.forward(dx);
    EXPECT_NEAR(std::hypot(q.x, q.y), qrb.Qrb, 0.5);
    double bearing = std::atan2(q.x, q.y) / kDeg;
    bearing += bearing < 0 ? 360 : 0;
    // whole degrees, and the classic arc sine's guard moves bearings near 90 and 270 by up
    // to 0.57 degrees
    EXPECT_NEAR(std::remainder(bearing - qrb.LocalAzi, 360), 0, 1.1);
    const std::optional<GeoPoint> back = p.inverse(q);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->lat, dx.lat, 1e-9);
    EXPECT_NEAR(std::remainder(back->lon - dx.lon, 360), 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Map, PairDx, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the land fill ----------------------------------------------------------------------

// Homes that break a fill that joins the projected outlines naively.
struct FillCase {
    const char* name;
    const char* home;
    double radiusKm;
    LandDetail detail;
};
const FillCase kFills[] = {
    {"RomeWholeEarth", "JN61FV", kRimKm, LandDetail::World110m},
    {"AntipodeOnLandInNewZealand", "IN80DO", kRimKm, LandDetail::World110m},
    {"NearTheSouthPole", "JA00AA", kRimKm, LandDetail::World110m},
    {"NearTheNorthPole", "JR09XX", kRimKm, LandDetail::World110m},
    // Fiji's antipode: the edges across the 180th meridian run along the rim
    {"FijiOnTheRim", "IK97AA", kRimKm, LandDetail::World110m},
    {"FijiCloseUp", "RH93AA", 3000, LandDetail::Close50m},
    {"ChukotkaCloseUp", "AP05AA", 2000, LandDetail::Close50m},
    {"SouthPoleCloseUp", "JA00AA", 1000, LandDetail::Close50m},
};

bool oddCrossings(const ProjectedLand& land, MapPoint p) {
    bool odd = false;
    const auto cross = [&](const std::vector<MapPoint>& ring) {
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
            if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
                p.x < ring[j].x + (p.y - ring[j].y) * (ring[i].x - ring[j].x) / (ring[i].y - ring[j].y))
                odd = !odd;
    };
    for (const auto& ring : land.rings)
        cross(ring);
    return land.withRim ? !odd : odd;  // the rim's circle as one more ring, round every sample
}

class Fill : public ::testing::TestWithParam<FillCase> {};

TEST_P(Fill, LandAndSeaOnTheirSides) {
    const FillCase& c = GetParam();
    const Projection p(DecodeLocator(c.home));
    const LandData& data = Land(c.detail);
    const velmora::testing::LandTruth truth(data);
    const double tolerance = c.radiusKm / 1500;
    const ProjectedLand land = ProjectLand(p, data, c.radiusKm, tolerance);

    // no chord jumps across the map: one that did would pass far closer to the centre than
    // its ends (near the rim the outlines are stretched round it, in long but close steps)
    for (const auto& ring : land.rings)
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const MapPoint a = ring[j], b = ring[i];
            const double ex = b.x - a.x, ey = b.y - a.y, ll = ex * ex + ey * ey;
            const double t = ll > 0 ? std::clamp(-(a.x * ex + a.y * ey) / ll, 0.0, 1.0) : 0;
            const double closest = std::hypot(a.x + t * ex, a.y + t * ey);
            const double ends = std::min(std::hypot(a.x, a.y), std::hypot(b.x, b.y));
            ASSERT_TRUE(std::sqrt(ll) < c.radiusKm / 20 || closest > 0.95 * ends)
                << "a chord of " << std::sqrt(ll) << " km passing " << closest << " km from home";
        }

    const int n = 90;
    const double step = 2 * c.radiusKm / n, near = step / 2;
    int agree = 0, total = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const MapPoint q{-c.radiusKm + step * (i + 0.5), -c.radiusKm + step * (j + 0.5)};
            if (std::hypot(q.x, q.y) > land.clampKm - near)
                continue;
            const auto at = [&](MapPoint m) { return truth.onLand(PointOf(*p.inverseVector(m))); };
            const bool here = at(q);
            // a coast within half a step: either answer may be right there
            if (at({q.x + near, q.y}) != here || at({q.x - near, q.y}) != here || at({q.x, q.y + near}) != here ||
                at({q.x, q.y - near}) != here)
                continue;
            ++total;
            agree += oddCrossings(land, q) == here;
        }
    ASSERT_GT(total, 2000);
    EXPECT_GE(agree, total - total / 1000) << agree << " of " << total << " agree";
}

INSTANTIATE_TEST_SUITE_P(Map, Fill, ::testing::ValuesIn(kFills),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the night's caps ------------------------------------------------------------------

// Caps as the night's and the twilight's are (84 and 89.17 degrees round the antisolar
// point), placed where a fill of their projected boundary alone goes wrong.
struct CapCase {
    const char* name;
    const char* home;
    double radiusKm;
    LatLon centre;
    double radiusDeg;
};

std::vector<CapCase> capCases() {
    const LatLon rome = ToLatLon(DecodeLocator("JN61FV"));
    const LatLon antipode{-rome.lat, std::remainder(rome.lon + 180, 360)};
    return {
        {"HoldsHome", "JN61FV", kRimKm, {0, 20}, 84},
        {"HoldsTheAntipode", "JN61FV", kRimKm, {-30, -150}, 84},
        {"EdgeThroughTheAntipode", "JN61FV", kRimKm, destination(antipode, 30, 84), 84},
        {"EdgeGrazingTheAntipode", "JN61FV", kRimKm, destination(antipode, 30, 83.999), 84},  // the antipode 100 m inside
        {"EdgeThroughHome", "JN61FV", kRimKm, destination(rome, 200, 89.1667), 89.1667},
        {"PolarNightNearThePole", "JR09XX", kRimKm, {23.4, 0}, 84},
        {"CloseUpAcrossTheView", "JN61FV", 1000, destination(rome, 90, 87), 84},
        {"CloseUpAllInTheNight", "JN61FV", 1000, rome, 84},
        {"CloseUpAllInTheDay", "JN61FV", 1000, antipode, 84},
    };
}

class Cap : public ::testing::TestWithParam<CapCase> {};

TEST_P(Cap, FillsTheCapAndNothingElse) {
    const CapCase& c = GetParam();
    const Projection p(DecodeLocator(c.home));
    const Vec3 centre = UnitVector(c.centre);
    const double cosRadius = std::cos(c.radiusDeg * kDeg);
    const ProjectedLand cap = ProjectCap(p, centre, c.radiusDeg * kDeg, c.radiusKm, c.radiusKm / 1500);
    const int n = 90;
    const double step = 2 * c.radiusKm / n, near = step / 2;
    int agree = 0, total = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const MapPoint q{-c.radiusKm + step * (i + 0.5), -c.radiusKm + step * (j + 0.5)};
            if (std::hypot(q.x, q.y) > cap.clampKm - near)
                continue;
            const auto at = [&](MapPoint m) { return Dot(*p.inverseVector(m), centre) > cosRadius; };
            const bool here = at(q);
            if (at({q.x + near, q.y}) != here || at({q.x - near, q.y}) != here || at({q.x, q.y + near}) != here ||
                at({q.x, q.y - near}) != here)
                continue;  // the cap's edge within half a step
            ++total;
            agree += oddCrossings(cap, q) == here;
        }
    ASSERT_GT(total, 5000);
    EXPECT_EQ(agree, total);
}

INSTANTIATE_TEST_SUITE_P(Map, Cap, ::testing::ValuesIn(capCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Land, BothScalesAreCarried) {
    EXPECT_EQ(Land(LandDetail::World110m).rings.size(), 126u);
    EXPECT_GT(Land(LandDetail::Close50m).pointCount, 10 * Land(LandDetail::World110m).pointCount);
    EXPECT_TRUE(OnLand(Land(LandDetail::World110m), UnitVector({-89.9, 0})));   // Antarctica
    EXPECT_FALSE(OnLand(Land(LandDetail::World110m), UnitVector({89.9, 0})));   // the Arctic Ocean
    EXPECT_TRUE(OnLand(Land(LandDetail::World110m), UnitVector({-41.1, 175})));  // New Zealand
    EXPECT_FALSE(OnLand(Land(LandDetail::World110m), UnitVector({43, 34})));    // the Black Sea
    EXPECT_FALSE(OnLand(Land(LandDetail::World110m), UnitVector({42, 50.5})));  // the Caspian, a hole
    EXPECT_TRUE(DecodeLand({}).rings.empty());
}

// Points on a border, at both scales: a border line passes within 2 pixels.
struct BorderCase {
    const char* name;
    LatLon on;
    double radiusKm;  // the whole Earth at 1:110m, close views at 1:50m
};
const BorderCase kBorders[] = {
    {"BrennerWorld", {47.00, 11.51}, kRimKm},
    {"BrennerClose", {47.00, 11.51}, 1500},
    {"FortyNinthParallel", {49.00, -100.0}, 2500},
    {"KenyaTanzania", {-3.0, 37.72}, kRimKm},
};

class Border : public ::testing::TestWithParam<BorderCase> {};

TEST_P(Border, ALineThroughIt) {
    const BorderCase& c = GetParam();
    MapRequest r;
    r.home = ToGeoPoint({c.on.lat + 3, c.on.lon + 4});
    r.radiusKm = c.radiusKm;
    const MapScene s = BuildScene(r);
    ASSERT_FALSE(s.borderLines.empty());
    const Px at = MapFrame(r).toPx(Projection(r.home).forward(UnitVector(c.on)));
    double nearest = 1e9;
    for (const auto& line : s.borderLines)
        for (std::size_t i = 1; i < line.size(); ++i) {
            const Px a = line[i - 1], b = line[i];
            const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
            const double t = len2 > 0 ? std::clamp(((at.x - a.x) * dx + (at.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
            nearest = std::min(nearest, std::hypot(a.x + t * dx - at.x, a.y + t * dy - at.y));
        }
    EXPECT_LT(nearest, 2);
}

INSTANTIATE_TEST_SUITE_P(Map, Border, ::testing::ValuesIn(kBorders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Border, NoneOverTheOpenSea) {
    MapRequest r;
    r.home = ToGeoPoint({-30, -130});  // the South Pacific, 1000 km from any island with a border
    r.radiusKm = 1000;
    EXPECT_TRUE(BuildScene(r).borderLines.empty());
    EXPECT_TRUE(DecodeBorders({}).lines.empty());
    EXPECT_GT(Borders(LandDetail::Close50m).pointCount, Borders(LandDetail::World110m).pointCount);
}

// --- the drawing and its SVG ------------------------------------------------------------

TEST(Scene, PathsScaleAndLabels) {
    MapRequest r;
    r.home = DecodeLocator("JN61FV");
    r.homeText = "JN61FV";
    r.dx = DecodeLocator("FN31PR");
    r.dxText = "FN31PR";
    r.width = r.height = 1000;
    const MapScene s = BuildScene(r);
    EXPECT_DOUBLE_EQ(s.radiusPx, 450);
    EXPECT_EQ(s.ticks.size(), 36u);
    ASSERT_EQ(s.shortPath.size(), 1u);
    ASSERT_TRUE(s.dx);
    // the long path: out to the rim the other way, then in from the rim at the DX's bearing
    ASSERT_EQ(s.longPath.size(), 2u);
    const auto rimDistance = [&](Px p) { return std::hypot(p.x - 500, p.y - 500); };
    EXPECT_NEAR(rimDistance(s.longPath[0].back()), 450, 1e-6);
    EXPECT_NEAR(rimDistance(s.longPath[1].front()), 450, 1e-6);
    EXPECT_NEAR(s.longPath[1].back().x, s.dx->x, 1e-6);
    const double out = std::atan2(s.longPath[0].back().x - 500, 500 - s.longPath[0].back().y);
    const double in = std::atan2(s.longPath[1].front().x - 500, 500 - s.longPath[1].front().y);
    EXPECT_NEAR(std::fabs(std::remainder(out - in, 2 * std::numbers::pi)), std::numbers::pi, 1e-9);
    const auto has = [&](const std::string& text, LabelKind kind) {
        for (const MapLabel& l : s.labels)
            if (l.text == text && l.kind == kind)
                return true;
        return false;
    };
    EXPECT_TRUE(has("JN", LabelKind::Field));
    EXPECT_TRUE(has("5000 km", LabelKind::Ring));
    EXPECT_TRUE(has("270\u00b0", LabelKind::Bearing));
    EXPECT_TRUE(has("FN31PR", LabelKind::Dx));
    EXPECT_TRUE(s.squareLines.empty());  // too small on the whole Earth

    r.radiusKm = 800;  // close enough for the squares and their names, rings every 100 km
    const MapScene close = BuildScene(r);
    EXPECT_FALSE(close.squareLines.empty());
    EXPECT_TRUE(std::any_of(close.labels.begin(), close.labels.end(), [](const MapLabel& l) { return l.text == "JN61"; }));
    EXPECT_EQ(close.ringRadii.size(), 7u);
    ASSERT_TRUE(close.dx);  // 6736 km away, beyond the rim: on it
    EXPECT_NEAR(std::hypot(close.dx->x - 500, close.dx->y - 500), 450, 1e-6);
    EXPECT_EQ(close.longPath.size(), 1u);
}

TEST(Svg, WritesTheSceneAsText) {
    MapRequest r;
    r.home = DecodeLocator("IN80DO");
    r.homeText = "IN80DO<&>";
    r.title = "a\tb\x01" "c\xff\u00e8";  // a title as typed: what XML refuses is changed
    r.width = r.height = 400;
    const std::string svg = WriteSvg(BuildScene(r));
    EXPECT_NE(svg.find(">a b c\uFFFD\u00e8</text>"), std::string::npos);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("width=\"400\" height=\"400\""), std::string::npos);
    EXPECT_NE(svg.find("fill-rule=\"evenodd\""), std::string::npos);
    EXPECT_NE(svg.find(">IN80DO&lt;&amp;&gt;</text>"), std::string::npos);
    const std::size_t land = svg.find("d=\"", svg.find("fill-rule=\"evenodd\""));
    const std::string path = svg.substr(land, svg.find('"', land + 3) - land);
    EXPECT_EQ(path.find(','), std::string::npos);  // the coordinates keep the dot, whatever the locale
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    EXPECT_EQ(svg.find("class="), std::string::npos);  // no night without a time
}

TEST(Svg, TheNightAndTheSunAreNamed) {
    MapRequest r;
    r.home = DecodeLocator("JN61FV");
    r.width = r.height = 400;
    r.nightAt = sun::UtcMoment{{2027, 1, 4}, 18.5 * 3600};
    const std::string svg = WriteSvg(BuildScene(r));
    // the twilight under the night, both under the grid; the Sun among the markers
    const std::size_t twilight = svg.find("<path class=\"twilight\""), night = svg.find("<path class=\"night\"");
    const std::size_t grid = svg.find("fill=\"none\" stroke=\"#5a6e8c\""), sun = svg.find("<g class=\"sun\">\n");
    ASSERT_NE(sun, std::string::npos);
    EXPECT_LT(twilight, night);
    EXPECT_LT(night, grid);
    EXPECT_NE(svg.find("fill-rule=\"evenodd\"", night), std::string::npos);
    // the subsolar point is the circle's centre
    const std::optional<LatLon> subsolar = sun::SubsolarPoint(*r.nightAt);
    const Px at = MapFrame(r).toPx(Projection(r.home).forward(UnitVector(*subsolar)));
    const std::size_t circle = svg.find("<circle cx=\"", sun);
    EXPECT_NEAR(std::stod(svg.substr(circle + 12)), at.x, 0.06);
    EXPECT_NEAR(std::stod(svg.substr(svg.find("cy=\"", circle) + 4)), at.y, 0.06);
}

// --- the labels ---------------------------------------------------------------------

TEST(LabelPlacer, HigherFirstEachInTheFirstFreePlace) {
    LabelPlacer placer({0, 0, 100, 100});
    placer.keepClear({40, 40, 60, 60});  // a marker
    const LabelBox left{10, 10, 50, 20}, right{50, 10, 90, 20}, low{10, 80, 50, 90};
    const std::size_t late = placer.offer({left, low}, 1);
    const std::size_t first = placer.offer({left}, 5);
    const std::size_t touching = placer.offer({right}, 5);  // shares an edge only
    const std::size_t onMarker = placer.offer({{45, 45, 55, 55}, {30, 30, 50, 50}}, 9);
    const std::size_t outside = placer.offer({{90, 90, 110, 95}}, 9);
    const std::size_t nowhere = placer.offer({}, 9);
    const auto chosen = placer.place();
    ASSERT_EQ(chosen.size(), 6u);
    EXPECT_EQ(chosen[first], 0u);
    EXPECT_EQ(chosen[touching], 0u);
    EXPECT_EQ(chosen[late], 1u);  // its first place was taken by a label that matters more
    EXPECT_FALSE(chosen[onMarker]);
    EXPECT_FALSE(chosen[outside]);
    EXPECT_FALSE(chosen[nowhere]);
}

// A print is a window's map grown: every text and line of a picture of 8000 pixels at
// least 8 times that of 1000 pixels.
TEST(Scene, TextAndLinesGrowWithThePicture) {
    const auto svgOf = [](int size) {
        MapRequest r;
        r.home = DecodeLocator("JN61FV");
        r.homeText = "JN61FV";
        r.dx = DecodeLocator("FN31PR");
        r.dxText = "FN31PR";
        r.title = "JN61FV - FN31PR";
        r.width = r.height = size;
        return WriteSvg(BuildScene(r));
    };
    const std::string small = svgOf(1000), large = svgOf(8000);
    // the first value of an attribute of the element that holds a text or an attribute
    const auto valueNear = [](const std::string& svg, const std::string& mark, const char* name) {
        const std::size_t at = svg.find(mark);
        const std::size_t start = svg.rfind('<', at);
        const std::string key = std::string(name) + "=\"";
        const std::size_t value = svg.find(key, start);
        EXPECT_LT(value, svg.find('>', start)) << mark;
        return std::stod(svg.substr(value + key.size()));
    };
    for (const char* text : {">0\u00b0</text>", ">FN31PR</text>", ">JN61FV</text>", ">JN61FV - FN31PR</text>", ">JN</text>"})
        EXPECT_GE(valueNear(large, text, "font-size"), 8 * valueNear(small, text, "font-size")) << text;
    for (const char* line : {"stroke=\"#c8463c\"", "stroke=\"#1e1e1e\""})  // rings, rim
        EXPECT_GE(valueNear(large, line, "stroke-width"), 8 * valueNear(small, line, "stroke-width")) << line;
}

// Where the DX stands when the view does not reach it, or every bearing leads to it.
struct RimCase {
    const char* name;
    const char* dx;
    double radiusKm;
    const char* label;  // its label
    bool onRim, paths;
};
const RimCase kRimCases[] = {
    {"InView", "FN31PR", kRimKm, "FN31PR", false, true},
    {"BeyondTheCloseView", "FN31PR", 800, "FN31PR 6736 km", true, true},
    {"TheAntipode", "AE68FC", kRimKm, "AE68FC, antipodo: ogni direzione", true, false},
    {"TheAntipodeCloseUp", "AE68FC", 2000, "AE68FC, antipodo: ogni direzione", true, false},
};

class Rim : public ::testing::TestWithParam<RimCase> {};

TEST_P(Rim, TheDxMarkedWithItsName) {
    const RimCase& c = GetParam();
    MapRequest r;
    r.home = DecodeAsTheWindow("JN61FV");
    r.homeText = "JN61FV";
    r.dx = DecodeAsTheWindow(c.dx);
    r.dxText = c.dx;
    r.radiusKm = c.radiusKm;
    const MapScene s = BuildScene(r);
    ASSERT_TRUE(s.dx);
    const double fromCentre = std::hypot(s.dx->x - s.centre.x, s.dx->y - s.centre.y);
    if (c.onRim)
        EXPECT_NEAR(fromCentre, s.radiusPx, 1e-6);
    else
        EXPECT_LT(fromCentre, s.radiusPx - 10);
    if (c.paths) {  // at its bearing, where the short path runs
        const Projection projection(r.home);
        const double bearing = BearingDeg(projection.centre(), UnitVector(ToLatLon(*r.dx)));
        const double drawn = std::atan2(s.dx->x - s.centre.x, s.centre.y - s.dx->y) / kDeg;
        EXPECT_NEAR(std::remainder(drawn - bearing, 360), 0, 1e-6);
    }
    EXPECT_EQ(s.shortPath.empty() && s.longPath.empty(), !c.paths);
    EXPECT_EQ(AtTheAntipode(r.home, *r.dx), !c.paths);
    EXPECT_TRUE(std::any_of(s.labels.begin(), s.labels.end(),
                            [&](const MapLabel& l) { return l.kind == LabelKind::Dx && l.text == c.label; }));
}

INSTANTIATE_TEST_SUITE_P(Map, Rim, ::testing::ValuesIn(kRimCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the file's name ----------------------------------------------------------------------

// The type chosen in the save dialog gives the format, whatever the name typed beside it.
TEST(MapFile, TheTypeChosenGivesTheEnding) {
    const struct {
        const char* typed;
        MapFormat chosen;
        const char* saved;
    } cases[] = {
        {"mappa", MapFormat::Png, "mappa.png"},
        {"mappa", MapFormat::Svg, "mappa.svg"},
        {"C:\\Mappe\\Grande.PNG", MapFormat::Png, "C:\\Mappe\\Grande.PNG"},  // the ending in any case
        {"mappa.Svg", MapFormat::Svg, "mappa.Svg"},
        {"mappa.jpg", MapFormat::Png, "mappa.jpg.png"},  // a format no map is written in
        {"mappa.png", MapFormat::Svg, "mappa.png.svg"},  // the other type's ending
        {"v1.2", MapFormat::Svg, "v1.2.svg"},
        {".png", MapFormat::Png, ".png"},
    };
    for (const auto& c : cases) {
        const std::string saved = NameForFormat(c.typed, c.chosen);
        EXPECT_EQ(saved, c.saved) << c.typed;
        EXPECT_EQ(MapFormatOf(saved), c.chosen) << c.typed;
    }
}

}  // namespace
