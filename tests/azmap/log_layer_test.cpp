// A log on the map, apart from any painter: where its QSOs go, which squares and which ODX
// each band shows, what a zoomed picture keeps; and what a pixel lets the readout say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "azmap/log_layer.h"
#include "azmap/readout.h"
#include "azmap/svg.h"
#include "geometry/maidenhead.h"

namespace {

using namespace velmora;
using namespace velmora::azmap;

logformats::WorkedQso qso(const char* call, const char* locator, const char* band) {
    return {call, locator, ParseLocator(locator).square->centre, band, "2026-06-07 08:12"};
}

// home JO31NF; two bands, a QSO in home's own square, and the farthest on 70cm
LogLayer sample() {
    logformats::WorkedLog log;
    log.home = "JO31NF";
    log.qsos = {qso("DL1ABC", "JO62QM", "2m"), qso("ON4AVJ", "JO20KX", "70cm"), qso("G4DEZ", "IO91", "2m"),
                qso("DK0NA", "JO31NF", "2m"), qso("EA3XU", "JN11CK", "70cm"), qso("PA3CEG", "JO22OB", "2m")};
    log.bands = {"2m", "70cm"};
    return LogLayer(std::move(log));
}

TEST(LogLayer, EachQsoAtItsLocatorsCentre) {
    const LogLayer layer = sample();
    const Projection projection(layer.home());
    ASSERT_EQ(layer.spots().size(), 6u);
    for (const LogSpot& s : layer.spots()) {
        const MapPoint expected = projection.forward(UnitVector(layer.log().qsos[s.qso].at));
        EXPECT_NEAR(s.place.x, expected.x, 1e-9);
        EXPECT_NEAR(s.place.y, expected.y, 1e-9);
        EXPECT_NEAR(s.km, std::hypot(expected.x, expected.y), 1e-9);
    }
    // the QSO in home's own subsquare is home itself: no distance, bearing 0
    EXPECT_EQ(layer.spots()[3].km, 0);
    EXPECT_EQ(layer.spots()[3].bearingDeg, 0);
    // G4DEZ is west of home, a little north
    EXPECT_GT(layer.spots()[2].bearingDeg, 270);
    EXPECT_LT(layer.spots()[2].bearingDeg, 290);
}

TEST(LogLayer, ABandsQsosSquaresAndOdx) {
    const LogLayer layer = sample();
    struct Case {
        const char* band;
        std::size_t count;
        std::vector<std::string> squares;
        const char* odx;
    };
    const Case cases[] = {
        {"", 6, {"JO62", "JO20", "IO91", "JO31", "JN11", "JO22"}, "EA3XU"},
        {kAllBands, 6, {"JO62", "JO20", "IO91", "JO31", "JN11", "JO22"}, "EA3XU"},
        {"2m", 4, {"JO62", "IO91", "JO31", "JO22"}, "G4DEZ"},
        {"70cm", 2, {"JO20", "JN11"}, "EA3XU"},
        {"23cm", 0, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        EXPECT_EQ(layer.count(c.band), c.count);
        std::vector<std::string> names;
        for (const LogSquare* sq : layer.squares(c.band))
            names.push_back(sq->name);
        EXPECT_EQ(names, c.squares);
        const auto odx = layer.odx(c.band);
        ASSERT_EQ(odx.has_value(), c.odx != nullptr);
        if (odx) {
            EXPECT_EQ(layer.log().qsos[layer.spots()[*odx].qso].call, c.odx);
        }
    }
}

TEST(LogLayer, TheNearestQsoWithinReach) {
    const LogLayer layer = sample();
    const MapPoint near{layer.spots()[0].place.x + 3, layer.spots()[0].place.y - 4};  // 5 km off DL1ABC
    EXPECT_EQ(layer.nearest(near, 6, ""), 0u);
    EXPECT_FALSE(layer.nearest(near, 4.9, ""));
    EXPECT_FALSE(layer.nearest(near, 6, "70cm"));  // not of that band
}

TEST(LogLayer, AClosePictureKeepsWhatIsInView) {
    const LogLayer layer = sample();
    MapRequest r;
    r.home = layer.home();
    r.homeText = "JO31NF";
    r.width = r.height = 600;
    r.radiusKm = 700;  // EA3XU, some 1100 km away, is out of view; the rest within 600 km
    const LogMarks marks = MarkLog(layer, r, "");
    EXPECT_EQ(marks.qsos.size(), 5u);
    for (const LogMarks::Qso& q : marks.qsos)
        EXPECT_FALSE(q.odx);
    // the ODX's path still leaves home towards it, cut at the rim
    ASSERT_EQ(marks.odxPath.size(), 1u);
    const MapFrame frame(r);
    const Px rimEnd = marks.odxPath[0].back();
    EXPECT_NEAR(std::hypot(rimEnd.x - frame.centre().x, rimEnd.y - frame.centre().y), frame.radiusPx(), 1e-6);
    EXPECT_FALSE(OdxLabel(layer, marks, MapStyle{}, ""));
    EXPECT_EQ(marks.squares.size(), 5u);  // JN11's middle is out of view too

    // the whole Earth: every QSO, the ODX last and labelled with its call and whole km
    r.radiusKm = kRimKm;
    MapScene scene = BuildScene(r);
    AddLog(scene, layer, r, "");
    ASSERT_TRUE(scene.log);
    ASSERT_EQ(scene.log->qsos.size(), 6u);
    EXPECT_TRUE(scene.log->qsos.back().odx);
    EXPECT_EQ((*scene.log->titles)[scene.log->qsos.back().qso], "EA3XU JN11CK");
    const Px expected = MapFrame(r).toPx(layer.spots()[4].place);
    EXPECT_NEAR(scene.log->qsos.back().at.x, expected.x, 1e-9);
    EXPECT_NEAR(scene.log->qsos.back().at.y, expected.y, 1e-9);
    // the ODX's label placed among the map's: clear of every other label, in the picture
    const std::string odxText = "EA3XU " + ItalianNumber(std::floor(layer.spots()[4].km), 0) + " km";
    const auto odxLabel = std::find_if(scene.labels.begin(), scene.labels.end(),
                                       [&](const MapLabel& l) { return l.text == odxText; });
    ASSERT_NE(odxLabel, scene.labels.end());
    const LabelBox box = BoxOf(*odxLabel, LookOf(scene.style, *odxLabel));
    EXPECT_TRUE(Inside(box, {0, 0, double(r.width), double(r.height)}));
    for (const MapLabel& l : scene.labels) {
        if (&l != &*odxLabel) {
            EXPECT_FALSE(Overlap(box, BoxOf(l, LookOf(scene.style, l)))) << l.text;
        }
    }
    // nor over the ODX's own mark
    const Px mark = scene.log->qsos.back().at;
    EXPECT_FALSE(Overlap(box, {mark.x - 5, mark.y - 5, mark.x + 5, mark.y + 5}));

    // the SVG names them for a reader of the file
    const std::string svg = WriteSvg(scene);
    EXPECT_NE(svg.find("<circle class=\"qso odx\""), std::string::npos);
    EXPECT_NE(svg.find("<title>EA3XU JN11CK</title></circle>"), std::string::npos);
    EXPECT_NE(svg.find("<title>JO31</title></path>"), std::string::npos);
}

TEST(Readout, NoFinerThanAPixel) {
    struct Case {
        double kmPerPx, stepKm;
        int decimals, locatorLength;
    };
    const Case cases[] = {
        {72, 100, 0, 4},    // the whole Earth in a small window: squares of 111 km show
        {115, 200, 0, 2},   // a square is less than a pixel
        {1.15, 2, 0, 6},
        {1, 1, 0, 6},       // exactly a power of ten
        {0.3, 0.5, 1, 8},   // 8 characters are 463 m tall
        {0.05, 0.05, 2, 8},
        {0.0001, 0.001, 3, 10},  // no finer than a metre
        {3000, 5000, 0, 2},
        {0, 1, 0, 2},       // no picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kmPerPx);
        const Resolution r = ResolutionAt(c.kmPerPx);
        EXPECT_DOUBLE_EQ(r.stepKm, c.stepKm);
        EXPECT_EQ(r.decimals, c.decimals);
        EXPECT_EQ(r.locatorLength, c.locatorLength);
    }
    EXPECT_DOUBLE_EQ(RoundedKm(8349.9, ResolutionAt(72)), 8300);
    EXPECT_DOUBLE_EQ(RoundedKm(512.74, ResolutionAt(0.3)), 512.5);
    EXPECT_EQ(ResolutionAt(std::nan("")).locatorLength, 2);
}

}  // namespace

// A print is the window's map grown: the log's marks with it, as the map's own markers.
TEST(LogLayer, MarksGrowWithThePicture) {
    const LogLayer layer = sample();
    MapRequest r;
    r.home = layer.home();
    r.homeText = "JO31NF";
    const auto lookAt = [&](int side) {
        r.width = r.height = side;
        return MarkLog(layer, r, "").look;
    };
    const LogLook window = lookAt(600), print = lookAt(8000);
    EXPECT_EQ(window.qsoPx, LogLook{}.qsoPx);  // a window's map is never drawn smaller
    EXPECT_DOUBLE_EQ(print.qsoPx, 8 * window.qsoPx);
    EXPECT_DOUBLE_EQ(print.odxPx, 8 * window.odxPx);
    EXPECT_DOUBLE_EQ(print.odxPathWidth, 8 * window.odxPathWidth);
    EXPECT_DOUBLE_EQ(print.rimWidth, 8 * window.rimWidth);
}
