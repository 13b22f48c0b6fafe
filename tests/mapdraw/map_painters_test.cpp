// The walk of the scene against what its two real painters make of it: the shapes the
// walk hands out, the elements of the SVG and the calls QPainter makes on a paint engine
// come in the same order, of the same kind, colour and width.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <climits>
#include <cmath>
#include <numbers>
#include <cstdio>
#include <algorithm>
#include <string>
#include <vector>

#include "azmap/drawing.h"
#include "azmap/painter.h"
#include "azmap/svg.h"
#include "geometry/locator.h"
#include "geometry/window_field.h"
#include "mapdraw/mapdraw.h"

namespace {

using namespace velmora;
using namespace velmora::azmap;

// One shape as any of the three tells it: "circle fill=#aacde8", "line stroke=#5a6e8c
// 0.8", "line stroke=#7800a0 2.0 dashed", "area fill=#ffa000@90", "text fill=#1e1e1e bold".
using Shapes = std::vector<std::string>;

std::string hex(int r, int g, int b, int alpha = 255) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", r, g, b);
    return alpha == 255 ? text : std::string(text) + "@" + std::to_string(alpha);
}
std::string hex(Rgb c, int alpha = 255) { return hex(c.r, c.g, c.b, alpha); }

std::string width(double w) {
    char text[16];
    std::snprintf(text, sizeof text, " %.1f", w);
    return text;
}

std::string stroked(const Stroke& s) { return " stroke=" + hex(s.colour) + width(s.width) + (s.dashPx > 0 ? " dashed" : ""); }

// The walk itself: one entry a shape, a polyline or a segment each, the layers apart.
class Recorder final : public MapPainter {
public:
    Shapes shapes;
    std::vector<Layer> layers;

    void begin(int, int, Px, double) override {}
    void layer(Layer l) override { layers.push_back(l); }
    void fillPicture(Rgb c) override { shapes.push_back("area fill=" + hex(c)); }
    void fillCircle(Px, double, Rgb c) override { shapes.push_back("circle fill=" + hex(c)); }
    void fillRings(const std::vector<std::vector<Px>>&, Rgb c) override { shapes.push_back("area fill=" + hex(c)); }
    void shade(const std::vector<std::vector<Px>>&, Rgb c, std::uint8_t alpha, Shade) override {
        shapes.push_back("area fill=" + hex(c, alpha));
    }
    void fillPolygon(const std::vector<Px>&, Rgb c, std::uint8_t alpha) override {
        shapes.push_back("area fill=" + hex(c, alpha));
    }
    void strokeLines(const std::vector<std::vector<Px>>& lines, const Stroke& s) override {
        shapes.insert(shapes.end(), lines.size(), "line" + stroked(s));
    }
    void strokeSegments(const std::vector<std::pair<Px, Px>>& segments, const Stroke& s) override {
        shapes.insert(shapes.end(), segments.size(), "line" + stroked(s));
    }
    void strokeCircle(Px, double, const Stroke& s) override { shapes.push_back("circle" + stroked(s)); }
    void marker(Px, double, Rgb c, const Stroke& rim) override {
        shapes.push_back("circle fill=" + hex(c) + stroked(rim));
    }
    void sun(Px, double, const std::vector<std::pair<Px, Px>>& rays, Rgb c, const Stroke& rim) override {
        shapes.insert(shapes.end(), rays.size(), "line" + stroked(rim));
        shapes.push_back("circle fill=" + hex(c) + stroked(rim));
    }
    void label(const MapLabel&, const LabelLook& look, Px) override {
        shapes.push_back("text fill=" + hex(look.colour) + (look.bold ? " bold" : ""));
    }
};

// What QPainter asks of a paint engine, as the window's and the PNG's pixels come of it.
class RecordingEngine final : public QPaintEngine {
public:
    Shapes shapes;

    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyPen)
            pen_ = state.pen();
        if (state.state() & DirtyBrush)
            brush_ = state.brush();
    }
    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;
    void drawRects(const QRectF*, int count) override { shapes.insert(shapes.end(), count, "area" + filled() + pen()); }
    void drawEllipse(const QRectF&) override { shapes.push_back("circle" + filled() + pen()); }
    void drawPath(const QPainterPath&) override { shapes.push_back("area" + filled() + pen()); }
    void drawPolygon(const QPointF*, int, PolygonDrawMode mode) override {
        shapes.push_back(mode == PolylineMode ? "line" + pen() : "area" + filled() + pen());
    }
    void drawLines(const QLineF*, int count) override { shapes.insert(shapes.end(), count, "line" + pen()); }
    void drawTextItem(const QPointF&, const QTextItem& item) override {
        const QColor c = pen_.color();
        shapes.push_back("text fill=" + hex(c.red(), c.green(), c.blue()) + (item.font().bold() ? " bold" : ""));
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { shapes.push_back("pixmap"); }

private:
    std::string filled() const {
        if (brush_.style() == Qt::NoBrush)
            return "";
        const QColor c = brush_.color();
        return " fill=" + hex(c.red(), c.green(), c.blue(), c.alpha());
    }
    std::string pen() const {
        if (pen_.style() == Qt::NoPen)
            return "";
        const QColor c = pen_.color();
        return " stroke=" + hex(c.red(), c.green(), c.blue()) + width(pen_.widthF()) +
               (pen_.style() == Qt::SolidLine ? "" : " dashed");
    }

    QPen pen_;
    QBrush brush_;
};

class RecordingDevice final : public QPaintDevice {
public:
    RecordingDevice(int width, int height) : width_(width), height_(height) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return width_;
        case PdmHeight: return height_;
        case PdmWidthMM: return width_ * 254 / 960;
        case PdmHeightMM: return height_ * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int width_, height_;
};

// The SVG's elements after its definitions, one a line as WriteSvg writes them.
Shapes svgShapes(const std::string& svg) {
    const auto attribute = [](const std::string& line, const char* name) {
        const std::string key = std::string(" ") + name + "=\"";
        const std::size_t from = line.find(key);
        if (from == std::string::npos)
            return std::string();
        const std::size_t value = from + key.size();
        return line.substr(value, line.find('"', value) - value);
    };
    Shapes shapes;
    std::size_t at = svg.find("</defs>\n");
    for (std::size_t end; at != std::string::npos && (end = svg.find('\n', at + 1)) != std::string::npos;
         at = end) {
        // the element's attributes, without its points
        const std::string line = svg.substr(at + 1, std::min(end, svg.find(" d=\"", at + 1)) - at - 1);
        const std::string element = line.substr(1, line.find(' ') - 1);
        const std::string fill = attribute(line, "fill"), stroke = attribute(line, "stroke");
        const std::string opacity = attribute(line, "fill-opacity");
        const int alpha = opacity.empty() ? 255 : static_cast<int>(std::lround(std::stod(opacity) * 255));
        std::string shape = element == "rect" || element == "path" ? (fill == "none" ? "line" : "area")
                            : element == "circle"                  ? "circle"
                            : element == "text"                    ? "text"
                                                                   : "";
        if (shape.empty())
            continue;  // the labels' group, the document's end
        if (fill != "none")
            shape += " fill=" + fill + (alpha == 255 ? "" : "@" + std::to_string(alpha));
        if (!stroke.empty())
            shape += " stroke=" + stroke + width(std::stod(attribute(line, "stroke-width")));
        if (!attribute(line, "stroke-dasharray").empty())
            shape += " dashed";
        if (attribute(line, "font-weight") == "bold")
            shape += " bold";
        shapes.push_back(shape);
    }
    return shapes;
}

// Runs of one shape as one: the SVG writes a layer's lines, and the land's groups of one
// colour, in one path; QPainter may draw a label in more than one piece.
Shapes runs(Shapes shapes) {
    shapes.erase(std::unique(shapes.begin(), shapes.end()), shapes.end());
    return shapes;
}

Shapes withoutText(Shapes shapes) {
    std::erase_if(shapes, [](const std::string& s) { return s.starts_with("text"); });
    return shapes;
}

struct SceneCase {
    const char* name;
    const char* home;
    const char* dx;  // "" for home alone
    double radiusKm;
    double beamDeg;  // < 0: no beam
    double nightHour = -1;  // the night at this hour of UTC of 4 January 2027; < 0: none
};
const SceneCase kScenes[] = {
    {"WholeEarthWithBeam", "JN61FV", "FN31PR", kRimKm, 300},
    {"AntipodeOnLand", "IN80DO", "RE78IR", kRimKm, -1},     // a disc of land, the sea a group
    {"CloseUpDxBeyond", "JN61FV", "FN31PR", 800, 45},        // squares and their names
    {"HomeAlone", "QF56OD", "", 2500, -1},
    {"NightAndTheSun", "JN61FV", "FN31PR", kRimKm, 300, 18.5},
    {"NightHoldingTheAntipode", "IN80DO", "RE78IR", kRimKm, -1, 12},  // the rim a ring of the night
};

class Painters : public ::testing::TestWithParam<SceneCase> {};

TEST_P(Painters, SameShapesInTheSameOrder) {
    const SceneCase& c = GetParam();
    MapRequest r;
    r.home = DecodeLocator(c.home);
    r.homeText = c.home;
    if (*c.dx) {
        r.dx = DecodeLocator(c.dx);
        r.dxText = c.dx;
    }
    r.width = 700;
    r.height = 640;
    r.radiusKm = c.radiusKm;
    if (c.beamDeg >= 0)
        r.beamHeadingDeg = c.beamDeg;
    if (c.nightHour >= 0)
        r.nightAt = sun::UtcMoment{{2027, 1, 4}, c.nightHour * 3600};
    const MapScene scene = BuildScene(r);
    EXPECT_EQ(!scene.night.empty() && !scene.twilight.empty() && scene.sun, c.nightHour >= 0);

    Recorder walk;
    WalkScene(scene, walk);
    const std::vector<Layer> layers{Layer::Background, Layer::Land,    Layer::Borders, Layer::Night,
                                    Layer::Squares,    Layer::Fields,  Layer::Rings,   Layer::Beam,
                                    Layer::Paths,      Layer::Ticks,   Layer::Markers, Layer::Labels};
    EXPECT_EQ(walk.layers, layers);
    ASSERT_GT(walk.shapes.size(), 50u);

    RecordingDevice device(r.width, r.height);
    {
        QPainter painter(&device);
        mapdraw::Paint(painter, scene);
    }
    const Shapes& qt = device.engine.shapes;
    // every shape a draw of its own, labels apart
    EXPECT_EQ(withoutText(qt), withoutText(walk.shapes));
    EXPECT_EQ(runs(qt), runs(walk.shapes));
    EXPECT_EQ(runs(svgShapes(WriteSvg(scene))), runs(walk.shapes));
}

INSTANTIATE_TEST_SUITE_P(Map, Painters, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

// The antenna's wedge over the sea and over the land: both lighter inside it than without
// it, never the muddy mix a warm colour over the blue gives, and its edge a line of its own.
TEST(Beam, LightOnSeaAndLandAlike) {
    MapRequest r;
    r.home = DecodeLocator("JN61FV");
    r.width = r.height = 600;
    const QImage without = mapdraw::Render(BuildScene(r));
    r.beamHeadingDeg = 300;  // the Atlantic, then North America
    r.beamWidthDeg = 30;
    const QImage with = mapdraw::Render(BuildScene(r));
    const MapStyle style;
    const auto near = [](QRgb p, Rgb c) { return std::hypot(qRed(p) - c.r, qGreen(p) - c.g, qBlue(p) - c.b) < 4; };
    int sea = 0, land = 0;
    for (int k = 20; k < 90; ++k)
        for (const double off : {-10.0, 0.0, 10.0}) {
            const double a = (300 + off) * std::numbers::pi / 180, d = 270 * k / 100.0;
            const int x = static_cast<int>(300 + d * std::sin(a)), y = static_cast<int>(300 - d * std::cos(a));
            const QRgb was = without.pixel(x, y), is = with.pixel(x, y);
            if (!near(was, style.sea) && !near(was, style.land))
                continue;  // a line or a label
            (near(was, style.sea) ? sea : land)++;
            EXPECT_GT(qGray(is), qGray(was) + 5) << x << ", " << y;
        }
    EXPECT_GT(sea, 20);
    EXPECT_GT(land, 20);
    // the wedge's edge, halfway out
    const double a = 285 * std::numbers::pi / 180;
    const QRgb edge = with.pixel(static_cast<int>(std::lround(300 + 135 * std::sin(a))),
                                 static_cast<int>(std::lround(300 - 135 * std::cos(a))));
    EXPECT_TRUE(near(edge, style.beam) || qRed(edge) > qBlue(edge) + 100) << std::hex << edge;
}

// --- the labels as a reader sees them ---------------------------------------------------

// One <text> of the SVG, its box the ink of its text in DejaVu Sans at its size (rounded
// up to whole pixels, as a painter may), placed as the SVG places it.
struct SvgText {
    std::string text;
    QRectF box;
};

std::vector<SvgText> svgTexts(const std::string& svg) {
    const auto attribute = [](const std::string& element, const char* name) {
        const std::string key = std::string(" ") + name + "=\"";
        const std::size_t from = element.find(key);
        if (from == std::string::npos)
            return std::string();
        const std::size_t value = from + key.size();
        return element.substr(value, element.find('"', value) - value);
    };
    std::vector<SvgText> texts;
    for (std::size_t at = svg.find("<text "); at != std::string::npos; at = svg.find("<text ", at + 1)) {
        const std::size_t open = svg.find('>', at), close = svg.find("</text>", open);
        const std::string element = svg.substr(at, open - at);
        std::string text = svg.substr(open + 1, close - open - 1);
        for (const auto& [entity, c] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
            for (std::size_t e; (e = text.find(entity)) != std::string::npos;)
                text.replace(e, std::string(entity).size(), c);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(static_cast<int>(std::ceil(std::stod(attribute(element, "font-size")))));
        font.setBold(attribute(element, "font-weight") == "bold");
        const QFontMetricsF metrics(font);
        const QString shown = QString::fromStdString(text);
        double x = std::stod(attribute(element, "x"));
        if (attribute(element, "text-anchor") == "middle")
            x -= metrics.horizontalAdvance(shown) / 2;
        texts.push_back({text, metrics.tightBoundingRect(shown).translated(x, std::stod(attribute(element, "y")))});
    }
    return texts;
}

struct LabelHome {
    const char* name;
    const char* home;
    const char* dx;
    const char* title;  // as velmora-qrb writes it by default
};
const LabelHome kLabelHomes[] = {
    {"Europe", "JN61FV", "FN31PR", "JN61FV \u2192 FN31PR: 6736 km, 301\u00b0"},
    {"NorthAmerica", "FN31PR", "JN61FV", "FN31PR \u2192 JN61FV: 6736 km, 58\u00b0"},
    {"Japan", "PM95VQ", "FN31PR", "PM95VQ \u2192 FN31PR: 10793 km, 24\u00b0"},
    {"SouthPacific", "BH52HK", "QF56OD", "BH52HK \u2192 QF56OD: 6137 km, 241\u00b0"},
};

class Labels : public ::testing::TestWithParam<std::tuple<LabelHome, int, double>> {};

TEST_P(Labels, NoneCoversAnotherNorLeavesThePicture) {
    const auto& [c, size, radiusKm] = GetParam();
    MapRequest r;
    r.home = DecodeAsTheWindow(c.home);
    r.homeText = c.home;
    r.dx = DecodeAsTheWindow(c.dx);
    r.dxText = c.dx;
    r.title = c.title;
    r.width = r.height = size;
    r.radiusKm = radiusKm;
    const std::vector<SvgText> texts = svgTexts(WriteSvg(BuildScene(r)));
    const QRectF picture(0, 0, size, size);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(picture.contains(texts[i].box)) << texts[i].text << " leaves the picture";
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(texts[i].box.intersects(texts[j].box)) << texts[i].text << " covers " << texts[j].text;
    }
    // what matters most is never the label left out, but on the smallest picture
    const auto shown = [&](const std::string& text) {
        return std::any_of(texts.begin(), texts.end(), [&](const SvgText& t) { return t.text == text; });
    };
    EXPECT_TRUE(shown(c.home));
    if (size < 1000)
        return;
    EXPECT_TRUE(shown(c.title));
    for (int deg = 0; deg < 360; deg += 30)
        EXPECT_TRUE(shown(std::to_string(deg) + "\u00b0")) << deg;
    EXPECT_GT(texts.size(), 40u);
}

INSTANTIATE_TEST_SUITE_P(Map, Labels,
                         ::testing::Combine(::testing::ValuesIn(kLabelHomes), ::testing::Values(300, 1000, 8000),
                                            ::testing::Values(kRimKm, 2000.0)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "At" +
                                    std::to_string(std::get<1>(info.param)) +
                                    (std::get<2>(info.param) < kRimKm ? "CloseUp" : "");
                         });

}  // namespace

int main(int argc, char** argv) {
    // fonts for the labels, without a display
    int qtArgc = 3;
    char name[] = "map_painters_test", platform[] = "-platform", offscreen[] = "offscreen";
    char* qtArgv[] = {name, platform, offscreen, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
