#pragma once

#include <QWidget>

namespace velmora {

/// A line control between two points of its parent, in the window text colour.
class LineControl : public QWidget {
public:
    LineControl(QPoint from, QPoint to, int widthPixels, QWidget* parent);

    /// The pixels the line may cover, in its parent's coordinates.
    QRect band() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPoint from_, to_;
    int width_;
};

}  // namespace velmora
