// How a test brings a window forward, opens a tool window from the main window's
// "Strumenti" menu and chooses from a right-button menu, by keys as the user does.
#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "window_fixture.h"

namespace velmora::testing {

/// The window brought to the front, as a click on it would; an owned window's owner counts
/// as active with it (isActiveWindow), which is not where the keys go.
inline bool Activate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 5000);
}

/// Alt+S on the main window, then the entry's accelerator key: the tool window of type T once
/// it is the active window, else nullptr.
template <typename T>
T* OpenFromTools(QWidget* mainWindow, Qt::Key entry) {
    if (!Activate(mainWindow))
        return nullptr;
    QTest::keyClick(mainWindow, Qt::Key_S, Qt::AltModifier);
    auto* tools = Control<QMenu>(mainWindow, "mnuStrumenti");
    if (!QTest::qWaitFor([&] { return tools->isVisible(); }, 5000))
        return nullptr;
    QTest::keyClick(tools, entry);
    auto* w = mainWindow->findChild<T*>();
    return w && QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }, 5000) ? w : nullptr;
}

/// The entries of the widget's right-button menu opened at `at` (the widget's own pixels),
/// after choosing the entry of text `choose` by Return; an empty `choose` closes it by Esc.
/// The menu runs its own loop, so it is answered from the event loop once it is up.
inline QStringList ContextMenuAt(QWidget* widget, QPoint at, const QString& choose) {
    QStringList entries;
    QTimer::singleShot(0, widget->window(), [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions()) {
            entries << a->text();
            if (a->text() == choose)
                menu->setActiveAction(a);
        }
        QTest::keyClick(menu, choose.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    return entries;
}

}  // namespace velmora::testing
