#include "compass.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace velmora {
namespace {

const QColor kNeedle(192, 0, 0);
const QColor kTarget(0, 0, 255);

}  // namespace

Compass::Compass(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Bussola"));
}

void Compass::setAzimuth(std::optional<double> degrees) {
    if (degrees == azimuth_)
        return;
    azimuth_ = degrees;
    update();
}

void Compass::setTarget(std::optional<double> degrees) {
    if (degrees == target_)
        return;
    target_ = degrees;
    update();
}

void Compass::setStale(bool stale) {
    if (stale == stale_)
        return;
    stale_ = stale;
    update();
}

void Compass::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const double r = side / 2 - 2;
    p.translate(width() / 2.0, height() / 2.0);

    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    p.setBrush(palette().color(QPalette::Base));
    p.drawEllipse(QPointF(0, 0), r, r);
    for (int deg = 0; deg < 360; deg += 30) {
        p.save();
        p.rotate(deg);
        p.drawLine(QPointF(0, -r), QPointF(0, -r + (deg % 90 == 0 ? r * 0.16 : r * 0.08)));
        p.restore();
    }
    QFont f = font();
    f.setPixelSize(std::max(8, static_cast<int>(r * 0.2)));
    f.setBold(true);
    p.setFont(f);
    const double letters = r * 0.7;
    const QSizeF box(r * 0.4, r * 0.3);
    const struct {
        const char* text;
        QPointF at;
    } cardinal[] = {{"N", {0, -letters}}, {"E", {letters, 0}}, {"S", {0, letters}}, {"O", {-letters, 0}}};
    for (const auto& c : cardinal)
        p.drawText(QRectF(c.at - QPointF(box.width() / 2, box.height() / 2), box), Qt::AlignCenter,
                   QLatin1String(c.text));

    if (target_) {
        p.save();
        p.rotate(*target_);
        p.setPen(Qt::NoPen);
        p.setBrush(kTarget);
        QPainterPath mark;
        mark.moveTo(0, -r);
        mark.lineTo(-r * 0.08, -r * 0.84);
        mark.lineTo(r * 0.08, -r * 0.84);
        mark.closeSubpath();
        p.drawPath(mark);
        p.restore();
    }
    if (azimuth_) {
        p.save();
        p.rotate(*azimuth_);
        p.setPen(Qt::NoPen);
        p.setBrush(stale_ ? palette().color(QPalette::Disabled, QPalette::WindowText) : kNeedle);
        QPainterPath needle;
        needle.moveTo(0, -r * 0.92);
        needle.lineTo(-r * 0.07, 0);
        needle.lineTo(r * 0.07, 0);
        needle.closeSubpath();
        p.drawPath(needle);
        p.setBrush(palette().color(QPalette::Mid));
        QPainterPath tail;
        tail.moveTo(0, r * 0.35);
        tail.lineTo(-r * 0.07, 0);
        tail.lineTo(r * 0.07, 0);
        tail.closeSubpath();
        p.drawPath(tail);
        p.restore();
    }
    p.setBrush(palette().color(QPalette::WindowText));
    p.drawEllipse(QPointF(0, 0), r * 0.05, r * 0.05);
}

}  // namespace velmora
