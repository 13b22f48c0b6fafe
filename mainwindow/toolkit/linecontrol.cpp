#include "linecontrol.h"

#include <QPainter>

namespace velmora {

LineControl::LineControl(QPoint from, QPoint to, int widthPixels, QWidget* parent)
    : QWidget(parent), width_(widthPixels) {
    const QRect bounds = QRect(from, to).normalized().adjusted(-widthPixels, -widthPixels, widthPixels, widthPixels);
    setGeometry(bounds);
    from_ = from - bounds.topLeft();
    to_ = to - bounds.topLeft();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

QRect LineControl::band() const {
    // half the pen each side of the points, rounded up: the pixels the line may touch once
    // a scaled screen or antialiasing spreads it
    const int reach = (width_ + 1) / 2;
    return QRect(from_, to_).normalized().adjusted(-reach, -reach, reach, reach).translated(pos());
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::WindowText), width_, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from_, to_);
}

}  // namespace velmora
