// --map as a build without Qt has it: SVG written, PNG refused with a reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "qrbtool/map_mode.h"

namespace {

using velmora::qrbtool::MapOptions;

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

}  // namespace
