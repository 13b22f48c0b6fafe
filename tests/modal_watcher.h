// Watches for the next modal window, lets a test look at it, then closes it with Enter as
// a user would, so that a click which opens a box does not block the test.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace velmora::testing {

struct SeenBox {
    QString objectName, title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QString> buttons;
};

class ModalWatcher : public QObject {
public:
    /// inspect runs while the modal window is open; afterwards Enter closes it (unless
    /// inspect already did).
    explicit ModalWatcher(std::function<void(QWidget*)> inspect = {}) : inspect_(std::move(inspect)) {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, &ModalWatcher::poll);
        timer_.start();
    }
    bool seen() const { return seen_; }
    const SeenBox& box() const { return box_; }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // wait until it has the keyboard, as a user would before pressing Enter
        if (!modal || !modal->isVisible() || QApplication::activeWindow() != modal)
            return;
        timer_.stop();
        seen_ = true;
        box_.objectName = modal->objectName();
        box_.title = modal->windowTitle();
        if (auto* mb = qobject_cast<QMessageBox*>(modal)) {
            box_.text = mb->text();
            box_.icon = mb->icon();
            for (QAbstractButton* b : mb->buttons())
                box_.buttons << b->text();
        }
        QPointer<QWidget> alive(modal);
        if (inspect_)
            inspect_(modal);
        if (alive && alive->isVisible()) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && focus->window() == alive ? focus : alive.data(), Qt::Key_Return);
        }
    }

    std::function<void(QWidget*)> inspect_;
    QTimer timer_;
    bool seen_ = false;
    SeenBox box_;
};

}  // namespace velmora::testing
