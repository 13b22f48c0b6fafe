#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velmora {

/// Which of Qt's platforms to run on, decided before the application object exists: Qt
/// reads QT_QPA_PLATFORM when it starts and aborts when no platform will open.
struct DisplayChoice {
    std::string platform;  ///< the value to give QT_QPA_PLATFORM; empty leaves it as it is
    bool found = true;     ///< false when there is no display to open a window on
};

/// Decides from the command line and three environment variables (each null or empty when
/// unset). A platform the user chose, with `-platform NAME` or QT_QPA_PLATFORM, is kept.
/// An X display named with `-display` is opened with X11. Otherwise an X display wins even
/// in a Wayland session, since only X11 (also through XWayland) can keep a window above all
/// the others; Wayland is the fallback should that X display not answer. With neither
/// display there is nothing to show the window on.
DisplayChoice ChooseDisplay(std::span<char* const> args, const char* qpaPlatform, const char* x11Display,
                            const char* waylandDisplay);

/// The line that says why no window could be shown once Qt failed to start its platform,
/// naming the platform that was actually asked for and by whom.
/// @param platforms   as QT_QPA_PLATFORM writes them: "xcb", "xcb;wayland", "xcb:option"
/// @param askedBy     "-platform xcb", "QT_QPA_PLATFORM=bogus"; empty when the program chose
/// @param x11, wayland  the display each would open, as the user gave it: "DISPLAY=:0",
///                    "-display :5", "WAYLAND_DISPLAY=-" (- for unset)
/// @param available   the platforms this Qt has; empty when they are not known
std::string DisplayFailure(std::string_view platforms, std::string_view askedBy, std::string_view x11,
                           std::string_view wayland, std::span<const std::string> available);

/// Applies ChooseDisplay to this process: sets QT_QPA_PLATFORM, or writes one line to the
/// standard error saying what is missing and returns false. Should the platform then fail
/// to start while the application object is being made, the program writes the line of
/// DisplayFailure and exits with status 1 instead of Qt's abort. Always true on Windows and
/// macOS, which have a display of their own.
bool PrepareDisplay(int argc, char* argv[]);

}  // namespace velmora
