#include "mapdraw.h"

#include <QPainterPath>

#include <optional>
#include <vector>

#include "azmap/painter.h"

namespace velmora::mapdraw {
namespace {

using azmap::Px;
using azmap::Rgb;
using azmap::Stroke;

QColor colourOf(Rgb c, int alpha = 255) { return QColor(c.r, c.g, c.b, alpha); }

QPointF point(Px p) { return {p.x, p.y}; }

QPen penOf(const Stroke& s) {
    const Qt::PenCapStyle ends = s.flatEnds ? Qt::FlatCap : Qt::SquareCap;
    if (s.dashPx <= 0)
        return QPen(colourOf(s.colour), s.width, Qt::SolidLine, ends);
    QPen pen(colourOf(s.colour), s.width, Qt::CustomDashLine, ends);
    pen.setDashPattern({s.dashPx / s.width, s.dashPx / s.width});  // in widths of the pen
    return pen;
}

QFont labelFont(const azmap::LabelLook& look) {
    QFont font;
    QStringList faces;
    for (const char* face : azmap::kLabelFaces)
        faces << QString::fromUtf8(face);
    font.setFamilies(faces);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qRound(look.fontPx));
    font.setBold(look.bold);
    return font;
}

QPainterPath evenOdd(const std::vector<std::vector<Px>>& rings) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const auto& ring : rings) {
        path.moveTo(point(ring[0]));
        for (std::size_t i = 1; i < ring.size(); ++i)
            path.lineTo(point(ring[i]));
        path.closeSubpath();
    }
    return path;
}

class QtMapPainter final : public azmap::MapPainter {
public:
    explicit QtMapPainter(QPainter& p) : p_(p) {}

    void begin(int width, int height, Px, double) override {
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing);
        size_ = QSizeF(width, height);
    }

    void fillPicture(Rgb c) override { p_.fillRect(QRectF(QPointF(0, 0), size_), colourOf(c)); }

    void fillCircle(Px centre, double radius, Rgb c) override {
        p_.setPen(Qt::NoPen);
        p_.setBrush(colourOf(c));
        p_.drawEllipse(point(centre), radius, radius);
    }

    // Group by group: the rasteriser takes many times longer over one path of everything.
    // The land stays inside the disc by itself, its outlines clamped to the rim.
    void fillRings(const std::vector<std::vector<Px>>& rings, Rgb c) override {
        p_.setPen(Qt::NoPen);
        p_.setBrush(colourOf(c));
        if (rings.size() == 1) {
            polygon_.clear();
            for (const Px& q : rings[0])
                polygon_ << point(q);
            p_.drawPolygon(polygon_, Qt::OddEvenFill);
            return;
        }
        p_.drawPath(evenOdd(rings));
    }

    // Like the land, inside the disc by itself.
    void shade(const std::vector<std::vector<Px>>& rings, Rgb c, std::uint8_t alpha, azmap::Shade) override {
        p_.setPen(Qt::NoPen);
        p_.setBrush(colourOf(c, alpha));
        p_.drawPath(evenOdd(rings));
    }

    void fillPolygon(const std::vector<Px>& points, Rgb c, std::uint8_t alpha) override {
        QPolygonF polygon;
        for (const Px& q : points)
            polygon << point(q);
        p_.setPen(Qt::NoPen);
        p_.setBrush(colourOf(c, alpha));
        p_.drawPolygon(polygon);
    }

    void strokeLines(const std::vector<std::vector<Px>>& lines, const Stroke& stroke) override {
        p_.setPen(penOf(stroke));
        p_.setBrush(Qt::NoBrush);
        QVector<QPointF> points;
        for (const auto& line : lines) {
            points.clear();
            for (const Px& q : line)
                points.push_back(point(q));
            p_.drawPolyline(points.data(), static_cast<int>(points.size()));
        }
    }

    void strokeSegments(const std::vector<std::pair<Px, Px>>& segments, const Stroke& stroke) override {
        p_.setPen(penOf(stroke));
        for (const auto& [a, b] : segments)
            p_.drawLine(point(a), point(b));
    }

    void strokeCircle(Px centre, double radius, const Stroke& stroke) override {
        p_.setPen(penOf(stroke));
        p_.setBrush(Qt::NoBrush);
        p_.drawEllipse(point(centre), radius, radius);
    }

    void marker(Px centre, double radius, Rgb c, const Stroke& rim) override {
        p_.setPen(penOf(rim));
        p_.setBrush(colourOf(c));
        p_.drawEllipse(point(centre), radius, radius);
    }

    void sun(Px centre, double radius, const std::vector<std::pair<Px, Px>>& rays, Rgb c, const Stroke& rim) override {
        QVector<QLineF> lines;
        for (const auto& [a, b] : rays)
            lines.push_back({point(a), point(b)});
        p_.setPen(penOf(rim));
        p_.drawLines(lines);
        p_.setBrush(colourOf(c));
        p_.drawEllipse(point(centre), radius, radius);
    }

    void label(const azmap::MapLabel& l, const azmap::LabelLook& look, Px baseline) override {
        // one font a kind of label, made again only for a label of its own size (a title
        // set smaller): a map has hundreds of labels
        auto& face = faces_[static_cast<std::size_t>(l.kind)];
        if (!face || face->font.pixelSize() != qRound(look.fontPx)) {
            const QFont font = labelFont(look);
            face.emplace(Face{font, QFontMetricsF(font)});
        }
        const QString text = QString::fromStdString(l.text);
        p_.setFont(face->font);
        p_.setPen(colourOf(look.colour));
        double x = baseline.x;
        if (look.centred)
            x -= face->metrics.horizontalAdvance(text) / 2;
        p_.drawText(QPointF(x, baseline.y), text);
    }

    void end() override { p_.restore(); }

private:
    struct Face {
        QFont font;
        QFontMetricsF metrics;
    };
    QPainter& p_;
    QSizeF size_;
    QPolygonF polygon_;  // kept between the land's groups, for its storage
    std::optional<Face> faces_[azmap::kLabelKinds];
};

}  // namespace

void Paint(QPainter& painter, const azmap::MapScene& scene) {
    QtMapPainter qt(painter);
    azmap::WalkScene(scene, qt);
}

QImage Render(const azmap::MapScene& scene) {
    QImage image(scene.width, scene.height, QImage::Format_RGB32);
    QPainter painter(&image);
    Paint(painter, scene);
    painter.end();
    return image;
}

}  // namespace velmora::mapdraw
