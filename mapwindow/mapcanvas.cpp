#include "mapcanvas.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

#include "mapdraw/mapdraw.h"

namespace velmora {

namespace {
// A press and release this close together is a click, not a slip of the hand.
constexpr double kClickSlopPx = 4;
// Room for the bearing scale's labels round the disc in a window of any size.
constexpr double kMarginPx = 40;
}  // namespace

MapCanvas::MapCanvas(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the map covers every pixel
    setMinimumSize(200, 200);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);  // the zoom keys reach the window through it
}

void MapCanvas::setRequest(const std::optional<azmap::MapRequest>& request) {
    request_ = request;
    scene_.reset();
    update();
}

void MapCanvas::setRadiusKm(double radiusKm) {
    radiusKm_ = azmap::ClampRadius(radiusKm);
    update();
}

void MapCanvas::setLog(std::shared_ptr<const azmap::LogLayer> log, const std::string& band) {
    log_ = std::move(log);
    band_ = band;
    scene_.reset();
    update();
}

void MapCanvas::setMark(std::optional<azmap::MapPoint> place) {
    mark_ = place;
    update();
}

void MapCanvas::setBeam(std::optional<double> headingDeg, double widthDeg) {
    beamHeading_ = headingDeg;
    beamWidth_ = widthDeg;
    update();
}

void MapCanvas::setNight(std::optional<sun::UtcMoment> moment) {
    const auto same = [](const sun::UtcMoment& a, const sun::UtcMoment& b) {
        return a.date == b.date && a.seconds == b.seconds;
    };
    if (moment.has_value() == night_.has_value() && (!moment || same(*moment, *night_)))
        return;
    night_ = moment;
    scene_.reset();
    update();
}

azmap::MapRequest MapCanvas::sized(int width, int height) const {
    azmap::MapRequest r = request_.value_or(azmap::MapRequest{});
    r.width = width;
    r.height = height;
    r.marginPx = kMarginPx;
    r.radiusKm = radiusKm_;
    r.beamHeadingDeg = beamHeading_;
    r.beamWidthDeg = beamWidth_;
    r.nightAt = night_;
    return r;
}

azmap::MapScene MapCanvas::scene(int width, int height) {
    const azmap::MapRequest r = sized(width, height);
    // the land is projected once per home and zoom, the log once per home; a repaint only
    // draws them
    azmap::MapScene s = azmap::BuildScene(r, land_.get(r.home, r.radiusKm));
    if (log_)
        azmap::AddLog(s, *log_, r, band_);
    return s;
}

std::optional<azmap::MapPoint> MapCanvas::placeAt(QPointF position) const {
    if (!request_)
        return std::nullopt;
    const azmap::MapFrame frame = this->frame();
    const azmap::MapPoint km = frame.toKm({position.x(), position.y()});
    if (std::hypot(km.x, km.y) > frame.radiusKm())
        return std::nullopt;
    return km;
}

void MapCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!request_) {
        painter.fillRect(rect(), palette().window());
        painter.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Nessun calcolo ancora: inserisci i due locator nella finestra principale "
                                        "e premi \u00abEsegue Calcoli.\u00bb"));
        return;
    }
    const qreal ratio = devicePixelRatioF();
    if (!scene_ || sceneSize_ != size() || sceneRadius_ != radiusKm_ || below_.devicePixelRatio() != ratio) {
        scene_ = scene(width(), height());
        sceneSize_ = size();
        sceneRadius_ = radiusKm_;
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        below_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        above_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        above_.fill(Qt::transparent);
        for (QImage* image : {&below_, &above_})
            image->setDevicePixelRatio(ratio);
        QPainter below(&below_);
        mapdraw::Paint(below, *scene_, azmap::Layer::Background, azmap::Layer::Rings);
        QPainter above(&above_);
        mapdraw::Paint(above, *scene_, azmap::Layer::Paths, azmap::Layer::Labels);
    } else {
        scene_->beam = azmap::BeamWedge(sized(width(), height()));
    }
    painter.drawImage(QPointF(0, 0), below_);
    mapdraw::Paint(painter, *scene_, azmap::Layer::Beam, azmap::Layer::Beam);
    painter.drawImage(QPointF(0, 0), above_);
    if (mark_) {
        const azmap::Px at = frame().toPx(*mark_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 2));
        const QPointF c(at.x, at.y);
        painter.drawLine(c - QPointF(6, 6), c + QPointF(6, 6));
        painter.drawLine(c - QPointF(6, -6), c + QPointF(6, -6));
    }
}

void MapCanvas::mousePressEvent(QMouseEvent* event) {
    // a press that brings the window forward is not meant for the map: the pointer was
    // already there (the system may move it there first, as it activates the window)
    const bool stayed = !activatedAt_ || std::hypot(event->position().x() - activatedAt_->x(),
                                                    event->position().y() - activatedAt_->y()) <= kClickSlopPx;
    const bool activating = !isActiveWindow() || (justActivated_ && stayed);
    justActivated_ = false;
    if (event->button() == Qt::LeftButton && !activating)
        pressedAt_ = event->position();
}

void MapCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto place = placeAt(event->position()))
        emit DoubleClick(*place);
}

void MapCanvas::contextMenuEvent(QContextMenuEvent* event) {
    if (const auto place = placeAt(event->pos()))
        emit Menu(*place, event->globalPos());
}

bool MapCanvas::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        justActivated_ = event->type() == QEvent::WindowActivate;
        activatedAt_.reset();
    }
    return QWidget::event(event);
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressedAt_)
        return;
    const QPointF moved = event->position() - *pressedAt_;
    pressedAt_.reset();
    if (std::hypot(moved.x(), moved.y()) > kClickSlopPx)
        return;
    if (const auto place = placeAt(event->position()))
        emit Click(*place);
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) {
    // the first place after the window became active is where the pointer was; moving on
    // from it means the next press is meant for the map
    if (justActivated_ && !activatedAt_)
        activatedAt_ = event->position();
    else if (justActivated_ && std::hypot(event->position().x() - activatedAt_->x(),
                                          event->position().y() - activatedAt_->y()) > kClickSlopPx)
        justActivated_ = false;
    emit Hover(placeAt(event->position()));
}

void MapCanvas::leaveEvent(QEvent*) { emit Hover(std::nullopt); }

void MapCanvas::wheelEvent(QWheelEvent* event) {
    // 120 eighths of a degree a notch; a touchpad sends them a few at a time
    wheelEighths_ += event->angleDelta().y();
    const int steps = wheelEighths_ / 120;
    wheelEighths_ -= steps * 120;
    if (steps != 0)
        emit Wheel(steps);
    event->accept();
}

}  // namespace velmora
