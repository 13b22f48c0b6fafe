#pragma once

#include <QLabel>

namespace velmora {

/// A picture box: the image at its natural size from the top left, a Click on the mouse
/// button's release inside it, and a place in the focus order, shown by the style's focus
/// rectangle while it has the focus.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool pressed_ = false;
};

}  // namespace velmora
