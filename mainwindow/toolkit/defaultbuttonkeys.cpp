#include "defaultbuttonkeys.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace velmora {

DefaultButtonKeys::DefaultButtonKeys(QWidget* window, QPushButton* defaultButton)
    : QObject(window), window_(window), defaultButton_(defaultButton) {
    defaultButton_->setDefault(true);
    // a focused command button takes Enter itself, as in the old toolkit; only the buttons
    // that exist now are found, so the window makes this after its last button
    for (QPushButton* b : window_->findChildren<QPushButton*>())
        b->setAutoDefault(true);
    window_->installEventFilter(this);
}

bool DefaultButtonKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
        return true;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(key->modifiers() & ~Qt::KeypadModifier)) {
        if (defaultButton_->isEnabled() && defaultButton_->isVisible())
            defaultButton_->click();
        return true;
    }
    return false;
}

}  // namespace velmora
