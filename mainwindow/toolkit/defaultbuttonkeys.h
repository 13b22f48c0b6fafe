#pragma once

#include <QObject>

class QPushButton;
class QWidget;

namespace velmora {

/// Qt leaves Enter to dialogs and closes dialogs on Esc; the old windows pressed their
/// default button on Enter (unless a command button had the focus, which takes Enter
/// itself) and ignored Esc. Installed on a window, this gives it that behaviour. Make it
/// after the window's last push button: the buttons made later do not take Enter.
class DefaultButtonKeys : public QObject {
public:
    DefaultButtonKeys(QWidget* window, QPushButton* defaultButton);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QPushButton* defaultButton_;
};

}  // namespace velmora
