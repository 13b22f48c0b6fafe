#pragma once

#include <QLineEdit>

namespace velmora {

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

}  // namespace velmora
