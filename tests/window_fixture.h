// What every window test needs: the platform calls recorded instead of made, the program's
// end counted instead of carried out, and a check that no window was left open.
#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "mainwindow/qrbmdl/qrbmdl.h"
#include "recording_platform.h"

namespace velmora::testing {

/// The control of window with this object name; without one the test cannot go on.
template <typename T>
T* Control(const QWidget* window, const char* name) {
    auto* w = window->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

class WindowFixture {
public:
    WindowFixture() {
        QRBmdl::SetProgramEnd([this] { ++programEnds; });
    }
    ~WindowFixture() { QRBmdl::SetProgramEnd({}); }
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    void reset() {
        platform.clear();
        programEnds = 0;
    }

    /// The object names of the top-level windows still shown; empty when all are closed.
    static QStringList openWindows() {
        QStringList open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                open << w->objectName();
        return open;
    }

    RecordingPlatformCalls platform;
    int programEnds = 0;
};

}  // namespace velmora::testing

/// After a window test: no top-level window is still shown, else the failure names them.
/// A macro, so that the failure is the calling test's own.
#define VERIFY_NO_WINDOW_LEFT_OPEN() \
    do { \
        const QStringList open_ = ::velmora::testing::WindowFixture::openWindows(); \
        QVERIFY2(open_.isEmpty(), qPrintable(open_.join(", ") + " left open")); \
    } while (false)
