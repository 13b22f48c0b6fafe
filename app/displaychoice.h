#pragma once

#include <span>
#include <string>

namespace velmora {

/// Which of Qt's platforms to run on, decided before the application object exists: Qt
/// reads QT_QPA_PLATFORM when it starts and aborts when no platform will open.
struct DisplayChoice {
    std::string platform;  ///< the value to give QT_QPA_PLATFORM; empty leaves it as it is
    bool found = true;     ///< false when there is no display to open a window on
};

/// Decides from the command line and three environment variables (each null or empty when
/// unset). A platform the user chose, with `-platform NAME` or QT_QPA_PLATFORM, is kept.
/// Otherwise an X display wins even in a Wayland session, since only X11 (also through
/// XWayland) can keep a window above all the others; Wayland is the fallback should that X
/// display not answer. With neither display there is nothing to show the window on.
DisplayChoice ChooseDisplay(std::span<char* const> args, const char* qpaPlatform, const char* x11Display,
                            const char* waylandDisplay);

/// Applies ChooseDisplay to this process: sets QT_QPA_PLATFORM, or writes one line to the
/// standard error saying what is missing and returns false. Should the display then fail to
/// open while the application object is being made, the program writes one line and exits
/// with status 1 instead of Qt's abort. Always true on Windows and macOS, which have a
/// display of their own.
bool PrepareDisplay(int argc, char* argv[]);

}  // namespace velmora
