// The few places where Qt's defaults differ from what the windows rely on, each a small
// named piece; everything else is plain Qt.
#pragma once

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace velmora {

/// A check box whose Click also runs when code changes its value, as the old toolkit did;
/// writing the value it already has raises nothing.
class ClickOnChangeCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit ClickOnChangeCheckBox(const QString& text, QWidget* parent = nullptr);
signals:
    void Click();
};

/// A text box with a LostFocus that fires only when the focus moves to another control of
/// the window (Tab, Shift+Tab, a click), not when a menu opens or the window is deactivated.
/// Typing and pasting stay within the maximum length without splitting a character.
class FocusLossTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit FocusLossTextBox(QWidget* parent = nullptr);
signals:
    void LostFocus();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void keepWholeCharacters();
};

/// A picture box: the image at its natural size from the top left, a Click on the mouse
/// button's release inside it, and a place in the focus order.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

/// A line control between two points of its parent, in the window text colour.
class LineControl : public QWidget {
public:
    LineControl(QPoint from, QPoint to, int widthPixels, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPoint from_, to_;
    int width_;
};

/// Qt leaves Enter to dialogs and closes dialogs on Esc; the old windows pressed their
/// default button on Enter (unless a command button had the focus, which takes Enter
/// itself) and ignored Esc. Installed on a window, this gives it that behaviour.
class DefaultButtonKeys : public QObject {
public:
    DefaultButtonKeys(QWidget* window, QPushButton* defaultButton);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QPushButton* defaultButton_;
};

/// A font of the old designs at its point size (as at 96 dpi), with close substitutes where
/// MS Sans Serif or Arial are missing.
QFont DesignFont(const QString& family, double points, bool bold = false, bool italic = false);

/// The windows' default font, MS Sans Serif 8.25.
QFont DefaultDesignFont();

/// Gives a control its name from the window's table, which tests and checks find it by.
template <typename W>
W* Named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

/// Sets one colour of a control's palette, leaving the others as they are.
void SetColor(QWidget* w, QPalette::ColorRole role, const QColor& color);

/// A modal message box with one OK button. icon: 16 critical, 64 information. A lone
/// carriage return breaks the line.
void ShowMessageBox(QWidget* parent, const QString& text, const QString& title, int icon);

}  // namespace velmora
