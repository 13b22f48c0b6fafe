// What every window test needs: the platform calls recorded instead of made, the program's
// end counted instead of carried out, and a check that no window was left open.
#pragma once

#include <QApplication>
#include <QWidget>

#include "mainwindow/qrbmdl/qrbmdl.h"
#include "recording_platform.h"

namespace velmora::testing {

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
