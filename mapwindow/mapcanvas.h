// The map itself: draws the model for the window's size and turns the pointer into places.
#pragma once

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "azmap/drawing.h"
#include "azmap/log_layer.h"

namespace velmora {

class MapCanvas : public QWidget {
    Q_OBJECT
public:
    explicit MapCanvas(QWidget* parent = nullptr);

    /// What to draw, without size (the widget's own) and without beam (setBeam).
    void setRequest(const std::optional<azmap::MapRequest>& request);
    const std::optional<azmap::MapRequest>& request() const { return request_; }

    /// The distance at the rim, brought into kMinRadiusKm..kRimKm.
    void setRadiusKm(double radiusKm);
    double radiusKm() const { return radiusKm_; }

    /// The antenna's wedge: heading and width in degrees; no heading, no wedge.
    void setBeam(std::optional<double> headingDeg, double widthDeg);

    /// The moment whose night is drawn (azmap::MapRequest::nightAt); none for no night.
    void setNight(std::optional<sun::UtcMoment> moment);
    const std::optional<sun::UtcMoment>& night() const { return night_; }

    /// The log drawn over the map, its QSOs of that band alone (empty or "tutte": every
    /// one); none for no log. Its home is the request's to set.
    void setLog(std::shared_ptr<const azmap::LogLayer> log, const std::string& band);
    const std::shared_ptr<const azmap::LogLayer>& log() const { return log_; }
    const std::string& band() const { return band_; }

    /// The point a click marked, drawn as a small cross; none to take it away.
    void setMark(std::optional<azmap::MapPoint> place);
    const std::optional<azmap::MapPoint>& mark() const { return mark_; }

    /// The map as drawn now, at the given size (the widget's own by default).
    azmap::MapScene scene(int width, int height);

    /// Where the map is drawn in the widget at its present size and zoom.
    azmap::MapFrame frame() const { return azmap::MapFrame(sized(width(), height())); }

    /// The map place under a widget position; nothing outside the disc or without a map.
    std::optional<azmap::MapPoint> placeAt(QPointF position) const;

signals:
    /// The pointer rests over a place of the map, or over none (nothing).
    void Hover(std::optional<azmap::MapPoint> place);
    /// A click (press and release without moving) on a place of the map, unless the press
    /// only brought the window forward: pressed while another window was active, or the
    /// first press after it became active with the pointer no more than a few pixels
    /// from where it was first seen since.
    void Click(azmap::MapPoint place);
    /// A double-click on a place of the map.
    void DoubleClick(azmap::MapPoint place);
    /// The right button (or the menu key) on a place of the map, at a global position.
    void Menu(azmap::MapPoint place, QPoint global);
    /// The wheel turned by steps notches (positive: away from the user, closer in).
    void Wheel(int steps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // the request at this widget's size and zoom, with the beam
    azmap::MapRequest sized(int width, int height) const;

    std::optional<azmap::MapRequest> request_;
    double radiusKm_ = azmap::kRimKm;
    std::optional<double> beamHeading_;
    double beamWidth_ = 30;
    std::optional<sun::UtcMoment> night_;
    azmap::LandCache land_;
    // the last scene drawn and what it was drawn for (a new night drops it): a new beam
    // heading only redraws
    std::optional<azmap::MapScene> scene_;
    // the scene painted once, below the beam and above it (transparent): a new heading only
    // draws the wedge between the two
    QImage below_, above_;
    QSize sceneSize_;
    double sceneRadius_ = 0;
    std::shared_ptr<const azmap::LogLayer> log_;
    std::string band_;
    std::optional<azmap::MapPoint> mark_;
    std::optional<QPointF> pressedAt_;
    bool justActivated_ = false;  // active again, and the pointer has not moved on since
    std::optional<QPointF> activatedAt_;  // where the pointer was first seen after that
    int wheelEighths_ = 0;  // what the wheel turned short of a whole notch
};

}  // namespace velmora
