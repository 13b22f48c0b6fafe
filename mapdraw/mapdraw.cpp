#include "mapdraw.h"

#include <QPainterPath>

#include <optional>
#include <vector>

namespace velmora::mapdraw {
namespace {

using azmap::Px;

QColor colourOf(azmap::Rgb c, int alpha = 255) { return QColor(c.r, c.g, c.b, alpha); }

QPointF point(Px p) { return {p.x, p.y}; }

void polylines(QPainter& p, const std::vector<std::vector<Px>>& lines, const QPen& pen) {
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QVector<QPointF> points;
    for (const auto& line : lines) {
        points.clear();
        for (const Px& q : line)
            points.push_back(point(q));
        p.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
}

QFont labelFont(const azmap::LabelLook& look) {
    QFont font;
    // the faces the SVG names, in its order
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qRound(look.fontPx));
    font.setBold(look.bold);
    return font;
}

}  // namespace

void Paint(QPainter& p, const azmap::MapScene& s) {
    const azmap::MapStyle& st = s.style;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, 0, s.width, s.height), colourOf(st.background));
    const QPointF centre = point(s.centre);
    p.setPen(Qt::NoPen);
    p.setBrush(colourOf(s.discIsLand ? st.land : st.sea));
    p.drawEllipse(centre, s.radiusPx, s.radiusPx);

    // Group by group: the rasteriser takes many times longer over one path of everything.
    // The land stays inside the disc by itself, its outlines clamped to the rim.
    QPolygonF polygon;
    for (const auto& group : s.land) {
        p.setBrush(colourOf(group.sea ? st.sea : st.land));
        if (group.rings.size() == 1) {
            polygon.clear();
            for (const Px& q : group.rings[0])
                polygon << point(q);
            p.drawPolygon(polygon, Qt::OddEvenFill);
            continue;
        }
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        for (const auto& ring : group.rings) {
            path.moveTo(point(ring[0]));
            for (std::size_t i = 1; i < ring.size(); ++i)
                path.lineTo(point(ring[i]));
            path.closeSubpath();
        }
        p.drawPath(path);
    }

    polylines(p, s.squareLines, QPen(colourOf(st.squareLine), st.squareWidth));
    polylines(p, s.fieldLines, QPen(colourOf(st.fieldLine), st.fieldWidth));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colourOf(st.ring), st.ringWidth));
    for (double r : s.ringRadii)
        p.drawEllipse(centre, r, r);
    p.setPen(QPen(colourOf(st.text), st.rimWidth));
    p.drawEllipse(centre, s.radiusPx, s.radiusPx);

    if (!s.beam.empty()) {
        QPolygonF wedge;
        for (const Px& q : s.beam)
            wedge << point(q);
        p.setPen(Qt::NoPen);
        p.setBrush(colourOf(st.beam, st.beamAlpha));
        p.drawPolygon(wedge);
    }
    QPen dashed(colourOf(st.longPath), st.pathWidth, Qt::CustomDashLine, Qt::FlatCap);
    dashed.setDashPattern({st.dashPx / st.pathWidth, st.dashPx / st.pathWidth});
    polylines(p, s.longPath, dashed);
    polylines(p, s.shortPath, QPen(colourOf(st.shortPath), st.pathWidth, Qt::SolidLine, Qt::FlatCap));
    p.setPen(QPen(colourOf(st.text), 1));
    for (const auto& [a, b] : s.ticks)
        p.drawLine(point(a), point(b));
    p.setPen(QPen(Qt::white, 1));
    for (const auto& [marker, colour] : {std::pair(s.home, st.home), std::pair(s.dx, st.dx)})
        if (marker) {
            p.setBrush(colourOf(colour));
            p.drawEllipse(point(*marker), st.markerPx, st.markerPx);
        }

    // one font a kind of label, made once: a map has hundreds of labels
    struct Face {
        azmap::LabelLook look;
        QFont font;
        QFontMetricsF metrics;
    };
    std::vector<std::optional<Face>> faces(static_cast<std::size_t>(azmap::LabelKind::Dx) + 1);
    for (const azmap::MapLabel& l : s.labels) {
        auto& face = faces[static_cast<std::size_t>(l.kind)];
        if (!face) {
            const azmap::LabelLook look = azmap::LookOf(st, l.kind);
            const QFont font = labelFont(look);
            face.emplace(Face{look, font, QFontMetricsF(font)});
        }
        const QString text = QString::fromStdString(l.text);
        p.setFont(face->font);
        p.setPen(colourOf(face->look.colour));
        double x = l.at.x;
        if (face->look.centred)
            x -= face->metrics.horizontalAdvance(text) / 2;
        p.drawText(QPointF(x, l.at.y + 0.35 * face->look.fontPx), text);
    }
    p.restore();
}

QImage Render(const azmap::MapScene& scene) {
    QImage image(scene.width, scene.height, QImage::Format_RGB32);
    QPainter painter(&image);
    Paint(painter, scene);
    painter.end();
    return image;
}

}  // namespace velmora::mapdraw
