// How a test brings a window forward and opens a tool window from the main window's
// "Strumenti" menu, by keys as the user does.
#pragma once

#include <QApplication>
#include <QMenu>
#include <QTest>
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

}  // namespace velmora::testing
