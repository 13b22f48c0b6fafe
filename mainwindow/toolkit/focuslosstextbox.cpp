#include "focuslosstextbox.h"

#include <QApplication>
#include <QFocusEvent>

namespace velmora {

FocusLossTextBox::FocusLossTextBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &FocusLossTextBox::keepWholeCharacters);
}

void FocusLossTextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    switch (event->reason()) {
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
    case Qt::ActiveWindowFocusReason:
        return;
    default:
        // the focus really left for another control of this window
        if (QWidget* next = QApplication::focusWidget(); next && next->window() == window())
            emit LostFocus();
    }
}

void FocusLossTextBox::keepWholeCharacters() {
    // the length limit counts UTF-16 units and may cut an emoji in half
    const QString t = text();
    if (t.size() == maxLength() && !t.isEmpty() && t.back().isHighSurrogate())
        setText(t.chopped(1));
}

}  // namespace velmora
