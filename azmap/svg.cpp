#include "svg.h"

#include <optional>
#include <string_view>

#include "painter.h"
#include "text/codepage.h"
#include "text/decimal_text.h"

namespace velmora::azmap {
namespace {

// Coordinates to a tenth of a pixel, always with a point, whatever the locale.
void number(std::string& out, double v) { AppendDecimal(out, v, 1, DecimalMark::Point); }

std::string num(double v, int decimals = 1) { return DecimalText(v, decimals, DecimalMark::Point); }

std::string colour(Rgb c) {
    static const char hex[] = "0123456789abcdef";
    std::string s = "#";
    for (std::uint8_t v : {c.r, c.g, c.b}) {
        s += hex[v >> 4];
        s += hex[v & 15];
    }
    return s;
}

// A text as XML may hold it, whatever a title typed on the command line has in it: the
// control characters XML refuses become blanks, bytes that are not UTF-8 U+FFFD.
void escaped(std::string& out, std::string_view text) {
    while (!text.empty()) {
        const Utf8Char c = FirstUtf8(text);
        if (c.length == 0) {
            out += "\xEF\xBF\xBD";
            text.remove_prefix(1);
            continue;
        }
        switch (c.code) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (c.code < 0x20 || c.code == 0x7F)
                out += ' ';
            else
                out.append(text.substr(0, c.length));
        }
        text.remove_prefix(c.length);
    }
}

void pathData(std::string& out, const std::vector<Px>& points, bool closed) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        out += i == 0 ? 'M' : 'L';
        number(out, points[i].x);
        out += ' ';
        number(out, points[i].y);
    }
    if (closed)
        out += 'Z';
}

// Every end is left flat, SVG's default, as the map's SVG has always been written: where
// the raster pen's ends are square, the two differ by half a line's width at the ends.
class SvgPainter final : public MapPainter {
public:
    std::string take() { return std::move(out_); }

    void begin(int width, int height, Px centre, double radiusPx) override {
        out_.reserve(64 * 1024);
        const std::string w = std::to_string(width), h = std::to_string(height);
        out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "\" height=\"" + h +
                "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
        out_ += "<defs><clipPath id=\"disc\">\n";
        circle(centre, radiusPx, "");
        out_ += "</clipPath></defs>\n";
    }

    void layer(Layer layer) override {
        landDone();
        if (layer != Layer::Labels)
            return;
        out_ += "<g font-family=\"";
        for (const char* face : kLabelFaces)
            out_ += std::string(face) + ", ";
        out_ += "sans-serif\">\n";
        labels_ = true;
    }

    void fillPicture(Rgb c) override {
        landDone();
        out_ += "<rect width=\"100%\" height=\"100%\" fill=\"" + colour(c) + "\"/>\n";
    }

    void fillCircle(Px centre, double radius, Rgb c) override {
        landDone();
        circle(centre, radius, "fill=\"" + colour(c) + "\"");
    }

    // the groups of one colour in one path: each group's even-odd fill stays as it is,
    // the groups lying apart from one another
    void fillRings(const std::vector<std::vector<Px>>& rings, Rgb c) override {
        if (land_ && (c.r != land_->r || c.g != land_->g || c.b != land_->b))
            landDone();
        if (!land_)
            out_ += "<path clip-path=\"url(#disc)\" fill=\"" + colour(c) + "\" fill-rule=\"evenodd\" d=\"";
        land_ = c;
        for (const auto& ring : rings)
            pathData(out_, ring, true);
    }

    // classed, so that other programs can find the night and the twilight
    void shade(const std::vector<std::vector<Px>>& rings, Rgb c, std::uint8_t alpha, Shade kind) override {
        landDone();
        out_ += std::string("<path class=\"") + (kind == Shade::Night ? "night" : "twilight") +
                "\" clip-path=\"url(#disc)\" fill=\"" + colour(c) + "\" fill-opacity=\"" + num(alpha / 255.0, 3) +
                "\" fill-rule=\"evenodd\" d=\"";
        for (const auto& ring : rings)
            pathData(out_, ring, true);
        out_ += "\"/>\n";
    }

    void fillPolygon(const std::vector<Px>& points, Rgb c, std::uint8_t alpha) override {
        landDone();
        out_ += "<path fill=\"" + colour(c) + "\" fill-opacity=\"" + num(alpha / 255.0, 3) + "\" d=\"";
        pathData(out_, points, true);
        out_ += "\"/>\n";
    }

    void strokeLines(const std::vector<std::vector<Px>>& lines, const Stroke& stroke) override {
        landDone();
        out_ += "<path fill=\"none\" stroke=\"" + colour(stroke.colour) + "\" stroke-width=\"";
        number(out_, stroke.width);
        out_ += "\"";
        if (stroke.dashPx > 0)
            out_ += " stroke-dasharray=\"" + num(stroke.dashPx) + " " + num(stroke.dashPx) + "\"";
        out_ += " d=\"";
        for (const auto& line : lines)
            pathData(out_, line, false);
        out_ += "\"/>\n";
    }

    void strokeSegments(const std::vector<std::pair<Px, Px>>& segments, const Stroke& stroke) override {
        std::vector<std::vector<Px>> lines;
        lines.reserve(segments.size());
        for (const auto& [a, b] : segments)
            lines.push_back({a, b});
        strokeLines(lines, stroke);
    }

    void strokeCircle(Px centre, double radius, const Stroke& stroke) override {
        landDone();
        circle(centre, radius,
               "fill=\"none\" stroke=\"" + colour(stroke.colour) + "\" stroke-width=\"" + num(stroke.width) + "\"");
    }

    void marker(Px centre, double radius, Rgb c, const Stroke& rim) override {
        landDone();
        circle(centre, radius, "fill=\"" + colour(c) + "\" stroke=\"" + colour(rim.colour) + "\" stroke-width=\"" +
                                   num(rim.width, 0) + "\"");
    }

    // a group of class "sun", its circle's centre the subsolar point
    void sun(Px centre, double radius, const std::vector<std::pair<Px, Px>>& rays, Rgb c, const Stroke& rim) override {
        landDone();
        out_ += "<g class=\"sun\">\n";
        strokeSegments(rays, rim);
        circle(centre, radius, "fill=\"" + colour(c) + "\" stroke=\"" + colour(rim.colour) + "\" stroke-width=\"" +
                                   num(rim.width) + "\"");
        out_ += "</g>\n";
    }

    // classed and titled, so that a browser names them on hover and other programs find them
    void qso(Px centre, double radius, Rgb c, const Stroke& rim, const std::string& title, bool odx) override {
        landDone();
        out_ += odx ? "<circle class=\"qso odx\" cx=\"" : "<circle class=\"qso\" cx=\"";
        number(out_, centre.x);
        out_ += "\" cy=\"";
        number(out_, centre.y);
        out_ += "\" r=\"";
        number(out_, radius);
        out_ += "\" fill=\"" + colour(c) + "\" stroke=\"" + colour(rim.colour) + "\" stroke-width=\"" +
                num(rim.width) + "\"><title>";
        escaped(out_, title);
        out_ += "</title></circle>\n";
    }

    void square(const std::vector<Px>& outline, Rgb c, std::uint8_t alpha, const std::string& name) override {
        landDone();
        out_ += "<path class=\"square\" clip-path=\"url(#disc)\" fill=\"" + colour(c) + "\" fill-opacity=\"" +
                num(alpha / 255.0, 3) + "\" d=\"";
        pathData(out_, outline, true);
        out_ += "\"><title>";
        escaped(out_, name);
        out_ += "</title></path>\n";
    }

    void label(const MapLabel& l, const LabelLook& look, Px baseline) override {
        landDone();
        out_ += "<text x=\"";
        number(out_, baseline.x);
        out_ += "\" y=\"";
        number(out_, baseline.y);
        out_ += "\" font-size=\"";
        number(out_, look.fontPx);
        out_ += "\" fill=\"" + colour(look.colour) + "\"";
        if (look.bold)
            out_ += " font-weight=\"bold\"";
        if (look.centred)
            out_ += " text-anchor=\"middle\"";
        out_ += ">";
        escaped(out_, l.text);
        out_ += "</text>\n";
    }

    void end() override {
        landDone();
        if (labels_)
            out_ += "</g>\n";
        out_ += "</svg>\n";
    }

private:
    void circle(Px c, double r, const std::string& attributes) {
        out_ += "<circle cx=\"";
        number(out_, c.x);
        out_ += "\" cy=\"";
        number(out_, c.y);
        out_ += "\" r=\"";
        number(out_, r);
        out_ += "\" " + attributes + "/>\n";
    }

    // ends the land's path being written, if any
    void landDone() {
        if (!land_)
            return;
        out_ += "\"/>\n";
        land_.reset();
    }

    std::string out_;
    std::optional<Rgb> land_;  // the colour of the land's path being written
    bool labels_ = false;
};

}  // namespace

std::string WriteSvg(const MapScene& scene) {
    SvgPainter painter;
    WalkScene(scene, painter);
    return painter.take();
}

}  // namespace velmora::azmap
