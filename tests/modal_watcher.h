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
    QString className, objectName, title, text;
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
        box_.className = QString::fromLatin1(modal->metaObject()->className());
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

/// Types any text, one character (code point) a key press, as a keyboard with an input
/// method would deliver it; QTest::keyClicks only takes Latin-1.
inline void typeText(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, n);
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, one, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, one, Qt::NoModifier);
        i += n - 1;
    }
}

}  // namespace velmora::testing
