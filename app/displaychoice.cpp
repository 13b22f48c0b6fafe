#include "app/displaychoice.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace velmora {
namespace {

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

// Qt takes its own options with one dash or two, the value as the next argument.
bool platformOnCommandLine(std::span<char* const> args) {
    for (std::size_t i = 1; i + 1 < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "-platform" || arg == "--platform")
            return true;
    }
    return false;
}

#if !defined(_WIN32) && !defined(__APPLE__)
QtMessageHandler qtHandler = nullptr;

const char* shown(const char* value) { return isSet(value) ? value : "-"; }

// A display that is named but does not open (no X server there, no authorization) makes Qt
// end with a fatal message and a core dump while the application object is being made;
// that one becomes a plain failing exit. Later fatal messages keep Qt's handling.
void startupHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && QCoreApplication::startingUp()) {
        std::fprintf(stderr,
                     "Velmora: impossibile aprire lo schermo (QT_QPA_PLATFORM=%s, DISPLAY=%s): avviare Velmora "
                     "nella sessione grafica oppure impostare DISPLAY su uno schermo attivo\n",
                     shown(std::getenv("QT_QPA_PLATFORM")), shown(std::getenv("DISPLAY")));
        std::_Exit(1);
    }
    qtHandler(type, context, message);
}
#endif

}  // namespace

DisplayChoice ChooseDisplay(std::span<char* const> args, const char* qpaPlatform, const char* x11Display,
                            const char* waylandDisplay) {
    if (platformOnCommandLine(args) || isSet(qpaPlatform))
        return {};
    if (isSet(x11Display))
        return {isSet(waylandDisplay) ? "xcb;wayland" : "xcb", true};
    if (isSet(waylandDisplay))
        return {"wayland", true};
    return {"", false};
}

#if defined(_WIN32) || defined(__APPLE__)
bool PrepareDisplay(int, char*[]) { return true; }
#else
bool PrepareDisplay(int argc, char* argv[]) {
    const DisplayChoice choice = ChooseDisplay(std::span<char* const>(argv, std::size_t(argc)),
                                               std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                               std::getenv("WAYLAND_DISPLAY"));
    if (!choice.found) {
        std::fputs("Velmora: nessuno schermo disponibile (DISPLAY e WAYLAND_DISPLAY non sono impostati): "
                   "avviare Velmora in una sessione grafica oppure impostare DISPLAY, ad esempio DISPLAY=:0\n",
                   stderr);
        return false;
    }
    if (!choice.platform.empty())
        setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
    qtHandler = qInstallMessageHandler(startupHandler);
    return true;
}
#endif

}  // namespace velmora
