// Qt's own command-line options, which Qt takes off the command line while the application
// object is made: the program must know them beforehand to answer --help, refuse a wrong
// command line and choose a display before any window system is touched.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace velmora {

/// One documented option of QGuiApplication, QApplication or the X11 platform.
struct QtOption {
    const char* name;         ///< without its dash: Qt takes "-name" and "--name" alike
    const char* valueName;    ///< the value's name in the help; null for an option without one
    const char* description;  ///< Italian, for --help-all
    bool inlineValue;         ///< Qt also takes the value as "-name=value"
};

/// Every option Qt takes, in the order --help-all lists them.
std::span<const QtOption> QtOptions();

/// What a command line holds once Qt's options are set apart.
struct QtArguments {
    std::vector<std::size_t> own;  ///< indexes of the program's own arguments, the program's name first
    std::string_view platform;     ///< the value of the last -platform; empty when not given
    std::string_view display;      ///< the value of the last -display; empty when not given
    const QtOption* missingValue = nullptr;  ///< an option given last, without its value
};

/// Sets Qt's options and their values apart from the program's arguments the way Qt
/// reads them: one dash or two, the value as the next argument whatever it looks like
/// ("-qwindowtitle -x" is a title), "=value" only where Qt takes it. A Qt option at any
/// place counts, also after "--", since Qt takes it from there as well.
/// @param args  the whole command line, the program's name first.
QtArguments SplitQtArguments(std::span<const std::string_view> args);

}  // namespace velmora
