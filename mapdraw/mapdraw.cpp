#include "mapdraw.h"

#include <QPainterPath>

#include <cmath>
#include <optional>
#include <string>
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
        drawLog();
        p_.setPen(Qt::NoPen);
        p_.setBrush(colourOf(c));
        p_.drawEllipse(point(centre), radius, radius);
    }

    // Group by group: the rasteriser takes many times longer over one path of everything.
    // The land stays inside the disc by itself, its outlines clamped to the rim.
    void fillRings(const std::vector<std::vector<Px>>& rings, Rgb c) override {
        drawLog();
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
        drawLog();
        p_.setPen(Qt::NoPen);
        p_.setBrush(colourOf(c, alpha));
        p_.drawPath(evenOdd(rings));
    }

    void fillPolygon(const std::vector<Px>& points, Rgb c, std::uint8_t alpha) override {
        drawLog();
        QPolygonF polygon;
        for (const Px& q : points)
            polygon << point(q);
        p_.setPen(Qt::NoPen);
        p_.setBrush(colourOf(c, alpha));
        p_.drawPolygon(polygon);
    }

    void strokeLines(const std::vector<std::vector<Px>>& lines, const Stroke& stroke) override {
        drawLog();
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
        drawLog();
        p_.setPen(penOf(stroke));
        for (const auto& [a, b] : segments)
            p_.drawLine(point(a), point(b));
    }

    void strokeCircle(Px centre, double radius, const Stroke& stroke) override {
        drawLog();
        p_.setPen(penOf(stroke));
        p_.setBrush(Qt::NoBrush);
        p_.drawEllipse(point(centre), radius, radius);
    }

    void marker(Px centre, double radius, Rgb c, const Stroke& rim) override {
        drawLog();
        p_.setPen(penOf(rim));
        p_.setBrush(colourOf(c));
        p_.drawEllipse(point(centre), radius, radius);
    }

    // A log's QSOs come by the hundred thousand: each is a copy of one marker drawn once,
    // at the nearest device pixel, not an ellipse rasterised afresh.
    void qso(Px centre, double radius, Rgb c, const Stroke& rim, const std::string&, bool) override {
        const double ratio = p_.device() ? p_.device()->devicePixelRatioF() : 1.0;
        Sprite* sprite = nullptr;
        for (Sprite& s : sprites_)
            if (s.radius == radius && s.fill == colourOf(c) && s.rim == colourOf(rim.colour) && s.width == rim.width)
                sprite = &s;
        if (!sprite) {
            const double half = radius + rim.width / 2 + 1;
            const int side = static_cast<int>(std::ceil(2 * half * ratio));
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            image.setDevicePixelRatio(ratio);
            QPainter draw(&image);
            draw.setRenderHint(QPainter::Antialiasing);
            draw.setPen(penOf(rim));
            draw.setBrush(colourOf(c));
            draw.drawEllipse(QPointF(side / ratio / 2, side / ratio / 2), radius, radius);
            draw.end();
            sprites_.push_back({radius, colourOf(c), colourOf(rim.colour), rim.width, std::move(image), side / ratio / 2});
            sprite = &sprites_.back();
        }
        const int x = static_cast<int>(std::lround(centre.x * ratio)) - sprite->image.width() / 2;
        const int y = static_cast<int>(std::lround(centre.y * ratio)) - sprite->image.height() / 2;
        pending_.push_back({x, y, static_cast<std::size_t>(sprite - sprites_.data())});
    }

    // The walk hands the QSOs over together: a few are drawn one by one, many blended into
    // one picture of them first, which is drawn once.
    void layer(azmap::Layer) override { drawLog(); }

    // A log's worked squares come by the ten thousand, most of them a few pixels wide on a
    // map of the Earth: those are filled without antialiasing, many times faster and alike
    // to the eye at that size.
    void square(const std::vector<Px>& outline, Rgb c, std::uint8_t alpha, const std::string&) override {
        polygon_.clear();
        double x0 = outline[0].x, x1 = x0, y0 = outline[0].y, y1 = y0;
        for (const Px& q : outline) {
            polygon_ << point(q);
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        constexpr double kSmallPx = 6;
        const bool small = x1 - x0 < kSmallPx && y1 - y0 < kSmallPx;
        if (small)
            p_.setRenderHint(QPainter::Antialiasing, false);
        p_.setPen(Qt::NoPen);
        p_.setBrush(colourOf(c, alpha));
        p_.drawPolygon(polygon_);
        if (small)
            p_.setRenderHint(QPainter::Antialiasing, true);
    }

    void sun(Px centre, double radius, const std::vector<std::pair<Px, Px>>& rays, Rgb c, const Stroke& rim) override {
        drawLog();
        QVector<QLineF> lines;
        for (const auto& [a, b] : rays)
            lines.push_back({point(a), point(b)});
        p_.setPen(penOf(rim));
        p_.drawLines(lines);
        p_.setBrush(colourOf(c));
        p_.drawEllipse(point(centre), radius, radius);
    }

    void label(const azmap::MapLabel& l, const azmap::LabelLook& look, Px baseline) override {
        drawLog();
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

    void end() override {
        drawLog();
        p_.restore();
    }

private:
    struct Face {
        QFont font;
        QFontMetricsF metrics;
    };
    struct Sprite {
        double radius;
        QColor fill, rim;
        double width;
        QImage image;
        double half;  // from its corner to the marker's centre
    };
    std::vector<Sprite> sprites_;
    struct Pending {
        int x, y;  // the sprite's corner, in device pixels
        std::size_t sprite;
    };
    std::vector<Pending> pending_;

    // the QSOs gathered so far, drawn before anything else is (the picture's own fill comes
    // first of all, before any of them)
    void drawLog() {
        if (pending_.empty())
            return;
        const double ratio = p_.device() ? p_.device()->devicePixelRatioF() : 1.0;
        constexpr std::size_t kOneByOne = 2000;
        if (pending_.size() <= kOneByOne) {
            for (const Pending& q : pending_)
                p_.drawImage(QPointF(q.x / ratio, q.y / ratio), sprites_[q.sprite].image);
            pending_.clear();
            return;
        }
        const int w = static_cast<int>(std::ceil(size_.width() * ratio)), h = static_cast<int>(std::ceil(size_.height() * ratio));
        QImage all(w, h, QImage::Format_ARGB32_Premultiplied);
        all.fill(Qt::transparent);
        auto* bits = reinterpret_cast<quint32*>(all.bits());
        const qsizetype stride = all.bytesPerLine() / 4;
        for (const Pending& q : pending_) {
            const QImage& sprite = sprites_[q.sprite].image;
            const int sw = sprite.width(), sh = sprite.height();
            const auto* spriteBits = reinterpret_cast<const quint32*>(sprite.constBits());
            const qsizetype spriteStride = sprite.bytesPerLine() / 4;
            const int x0 = std::max(0, -q.x), x1 = std::min(sw, w - q.x);
            for (int sy = std::max(0, -q.y); sy < sh && q.y + sy < h; ++sy) {
                const quint32* src = spriteBits + sy * spriteStride;
                quint32* dst = bits + (q.y + sy) * stride + q.x;
                for (int sx = x0; sx < x1; ++sx) {
                    const quint32 s = src[sx];
                    const quint32 a = s >> 24;
                    if (a == 0)
                        continue;
                    quint32& d = dst[sx];
                    if (a == 255) {
                        d = s;
                        continue;
                    }
                    // source over, premultiplied: two channels at a time
                    const quint32 keep = 255 - a;
                    quint32 rb = (d & 0xff00ff) * keep, ag = ((d >> 8) & 0xff00ff) * keep;
                    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
                    ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
                    d = s + (rb | ag);
                }
            }
        }
        pending_.clear();
        all.setDevicePixelRatio(ratio);
        p_.drawImage(QPointF(0, 0), all);
    }
    QPainter& p_;
    QSizeF size_;
    QPolygonF polygon_;  // kept between the land's groups, for its storage
    std::optional<Face> faces_[azmap::kLabelKinds];
};

// Hands on the shapes of some layers only.
class LayerRange final : public azmap::MapPainter {
public:
    LayerRange(azmap::MapPainter& to, azmap::Layer first, azmap::Layer last) : to_(to), first_(first), last_(last) {}
    void begin(int width, int height, Px centre, double radiusPx) override { to_.begin(width, height, centre, radiusPx); }
    void layer(azmap::Layer l) override {
        on_ = l >= first_ && l <= last_;
        if (on_)
            to_.layer(l);
    }
    void fillPicture(Rgb c) override {
        if (on_)
            to_.fillPicture(c);
    }
    void fillCircle(Px centre, double radius, Rgb c) override {
        if (on_)
            to_.fillCircle(centre, radius, c);
    }
    void fillRings(const std::vector<std::vector<Px>>& rings, Rgb c) override {
        if (on_)
            to_.fillRings(rings, c);
    }
    void shade(const std::vector<std::vector<Px>>& rings, Rgb c, std::uint8_t alpha, azmap::Shade kind) override {
        if (on_)
            to_.shade(rings, c, alpha, kind);
    }
    void fillPolygon(const std::vector<Px>& points, Rgb c, std::uint8_t alpha) override {
        if (on_)
            to_.fillPolygon(points, c, alpha);
    }
    void strokeLines(const std::vector<std::vector<Px>>& lines, const Stroke& stroke) override {
        if (on_)
            to_.strokeLines(lines, stroke);
    }
    void strokeSegments(const std::vector<std::pair<Px, Px>>& segments, const Stroke& stroke) override {
        if (on_)
            to_.strokeSegments(segments, stroke);
    }
    void strokeCircle(Px centre, double radius, const Stroke& stroke) override {
        if (on_)
            to_.strokeCircle(centre, radius, stroke);
    }
    void marker(Px centre, double radius, Rgb c, const Stroke& rim) override {
        if (on_)
            to_.marker(centre, radius, c, rim);
    }
    void qso(Px centre, double radius, Rgb c, const Stroke& rim, const std::string& title, bool odx) override {
        if (on_)
            to_.qso(centre, radius, c, rim, title, odx);
    }
    void square(const std::vector<Px>& outline, Rgb c, std::uint8_t alpha, const std::string& name) override {
        if (on_)
            to_.square(outline, c, alpha, name);
    }
    void sun(Px centre, double radius, const std::vector<std::pair<Px, Px>>& rays, Rgb c, const Stroke& rim) override {
        if (on_)
            to_.sun(centre, radius, rays, c, rim);
    }
    void label(const azmap::MapLabel& l, const azmap::LabelLook& look, Px baseline) override {
        if (on_)
            to_.label(l, look, baseline);
    }
    void end() override { to_.end(); }

private:
    azmap::MapPainter& to_;
    azmap::Layer first_, last_;
    bool on_ = false;
};

}  // namespace

void Paint(QPainter& painter, const azmap::MapScene& scene) {
    QtMapPainter qt(painter);
    azmap::WalkScene(scene, qt);
}

void Paint(QPainter& painter, const azmap::MapScene& scene, azmap::Layer first, azmap::Layer last) {
    QtMapPainter qt(painter);
    LayerRange some(qt, first, last);
    azmap::WalkScene(scene, some);
}

QImage Render(const azmap::MapScene& scene) {
    QImage image(scene.width, scene.height, QImage::Format_RGB32);
    QPainter painter(&image);
    Paint(painter, scene);
    painter.end();
    return image;
}

}  // namespace velmora::mapdraw
