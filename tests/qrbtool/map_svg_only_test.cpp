// --map as a build without Qt has it: SVG written, PNG refused with a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "azmap/drawing.h"
#include "geometry/maidenhead.h"
#include "geometry/window_field.h"
#include "qrbtool/map_mode.h"

namespace {

using velmora::qrbtool::MapOptions;
using namespace velmora;

std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// in the test's own folder, by a name of plain letters: the build's path may hold any
std::string file(const char* name) { return name; }

TEST(MapWithoutQt, WritesSvgOnly) {
    EXPECT_FALSE(velmora::qrbtool::MapWritesPng());
    MapOptions svg;
    svg.file = file("svg-only.svg");
    EXPECT_EQ(velmora::qrbtool::RunMap(svg, {"JN61FV", "FN31PR"}), 0);
    std::ifstream in(svg.file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("FN31PR</text>"), std::string::npos);

    MapOptions png;
    png.file = file("svg-only.png");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(velmora::qrbtool::RunMap(png, {"JN61FV"}), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("senza Qt e scrive solo SVG"), std::string::npos);
    EXPECT_FALSE(std::ifstream(png.file).good());
}

// A 4-character locator is its square's centre with --strict, as --strict computes
// elsewhere, and the window's point without: the DX marker stands there.
TEST(MapWithoutQt, StrictDrawsTheSquaresAtTheirCentres) {
    azmap::Px window{}, centre{};
    for (const bool strict : {false, true}) {
        MapOptions o;
        o.file = file("strict.svg");
        o.size = o.radius = "600";
        o.strict = strict;
        ASSERT_EQ(qrbtool::RunMap(o, {"JN61", "JN45"}), 0);
        const std::string svg = contents(o.file);
        const auto point = [&](const char* text) {
            return strict ? ToGeoPoint(ParseLocator(text).square->centre) : DecodeAsTheWindow(text);
        };
        azmap::MapRequest r;
        r.home = point("JN61");
        r.width = r.height = 600;
        r.radiusKm = 600;
        const azmap::Px at = azmap::MapFrame(r).toPx(azmap::Projection(r.home).forward(point("JN45")));
        const std::size_t marker = svg.rfind("<circle cx=\"", svg.find("fill=\"#0046c8\""));
        ASSERT_NE(marker, std::string::npos);
        EXPECT_NEAR(std::stod(svg.substr(marker + 12)), at.x, 0.06) << strict;
        EXPECT_NEAR(std::stod(svg.substr(svg.find("cy=\"", marker) + 4)), at.y, 0.06) << strict;
        (strict ? centre : window) = at;
    }
    EXPECT_GT(std::hypot(centre.x - window.x, centre.y - window.y), 1);  // apart, well beyond the tolerance
}

}  // namespace
