// The rotator's position as a compass needle: north up, clockwise, drawn here so that it
// looks the same on every platform and style.
#pragma once

#include <QWidget>
#include <optional>

namespace velmora {

class Compass : public QWidget {
    Q_OBJECT
public:
    explicit Compass(QWidget* parent = nullptr);

    /// The needle's direction, degrees clockwise from north (any value; folded into
    /// [0, 360)); nothing hides the needle (no position known).
    void setAzimuth(std::optional<double> degrees);
    std::optional<double> azimuth() const { return azimuth_; }

    /// Where the antenna is being turned to: a small mark on the rim; nothing hides it.
    void setTarget(std::optional<double> degrees);

    /// A needle that shows the last position known, no longer read: drawn grey.
    void setStale(bool stale);
    bool stale() const { return stale_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> azimuth_, target_;
    bool stale_ = false;
};

}  // namespace velmora
