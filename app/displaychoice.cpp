#include "app/displaychoice.h"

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

bool PrepareDisplay(int argc, char* argv[]) {
#if defined(_WIN32) || defined(__APPLE__)
    (void)argc;
    (void)argv;
    return true;
#else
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
    return true;
#endif
}

}  // namespace velmora
