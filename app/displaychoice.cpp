#include "app/displaychoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/qtoptions.h"

namespace velmora {
namespace {

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

QtArguments qtArguments(std::span<char* const> args, std::vector<std::string_view>& words) {
    words.assign(args.begin(), args.end());
    return SplitQtArguments(words);
}

#if !defined(_WIN32) && !defined(__APPLE__)
QtMessageHandler qtHandler = nullptr;
std::string askedPlatforms, askedBy, x11Shown, waylandShown;

std::string shown(const char* name, const char* value) {
    return std::string(name) + '=' + (isSet(value) ? value : "-");
}

// The keys of the platform plugins Qt can find, read from their metadata without loading them.
std::vector<std::string> availablePlatforms() {
    QStringList folders;
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty())
        folders << own;
    for (const QString& path : QCoreApplication::libraryPaths())
        folders << path + QStringLiteral("/platforms");
    std::vector<std::string> keys;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            const QJsonObject meta =
                QPluginLoader(dir.filePath(file)).metaData().value(QStringLiteral("MetaData")).toObject();
            for (const QJsonValue key : meta.value(QStringLiteral("Keys")).toArray())
                keys.push_back(key.toString().toStdString());
        }
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// A platform that does not start makes Qt end with a fatal message and a core dump while the
// application object is being made; that one becomes a plain failing exit. Later fatal
// messages keep Qt's handling.
void startupHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && QCoreApplication::startingUp()) {
        const std::string line =
            DisplayFailure(askedPlatforms, askedBy, x11Shown, waylandShown, availablePlatforms());
        std::fprintf(stderr, "%s\n", line.c_str());
        std::_Exit(1);
    }
    qtHandler(type, context, message);
}
#endif

}  // namespace

DisplayChoice ChooseDisplay(std::span<char* const> args, const char* qpaPlatform, const char* x11Display,
                            const char* waylandDisplay) {
    std::vector<std::string_view> words;
    const QtArguments qt = qtArguments(args, words);
    if (!qt.platform.empty() || isSet(qpaPlatform))
        return {};
    if (!qt.display.empty())
        return {"xcb", true};
    if (isSet(x11Display))
        return {isSet(waylandDisplay) ? "xcb;wayland" : "xcb", true};
    if (isSet(waylandDisplay))
        return {"wayland", true};
    return {"", false};
}

std::string DisplayFailure(std::string_view platforms, std::string_view askedBy, std::string_view x11,
                           std::string_view wayland, std::span<const std::string> available) {
    bool known = available.empty(), xcb = false, waylandAsked = false;
    for (std::size_t start = 0; start <= platforms.size();) {
        const std::size_t end = std::min(platforms.find(';', start), platforms.size());
        const std::string_view entry = platforms.substr(start, end - start);
        const std::string_view name = entry.substr(0, entry.find(':'));
        known = known || std::find(available.begin(), available.end(), name) != available.end();
        xcb = xcb || name == "xcb";
        waylandAsked = waylandAsked || name.substr(0, 7) == "wayland";
        start = end + 1;
    }
    const std::string quoted = "«" + std::string(platforms) + "»";
    const std::string by = askedBy.empty() ? std::string() : " (" + std::string(askedBy) + ")";
    if (!known) {
        std::string list;
        for (const std::string& key : available)
            list += (list.empty() ? "" : ", ") + key;
        return "Velmora: la piattaforma grafica " + quoted + by + " non esiste; quelle disponibili sono: " + list;
    }
    if (!xcb && !waylandAsked)
        return "Velmora: impossibile avviare la piattaforma grafica " + quoted + by;
    std::string where(askedBy);
    for (const std::string_view display : {xcb ? x11 : std::string_view(), waylandAsked ? wayland : std::string_view()})
        if (!display.empty())
            where += (where.empty() ? "" : ", ") + std::string(display);
    return "Velmora: impossibile aprire lo schermo (" + where + "): avviare Velmora nella sessione grafica oppure " +
           "impostare " + (xcb ? "DISPLAY" : "WAYLAND_DISPLAY") + " su uno schermo attivo";
}

#if defined(_WIN32) || defined(__APPLE__)
bool PrepareDisplay(int, char*[]) { return true; }
#else
bool PrepareDisplay(int argc, char* argv[]) {
    const std::span<char* const> args(argv, std::size_t(argc));
    const char* qpaPlatform = std::getenv("QT_QPA_PLATFORM");
    const char* x11Display = std::getenv("DISPLAY");
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    const DisplayChoice choice = ChooseDisplay(args, qpaPlatform, x11Display, waylandDisplay);
    if (!choice.found) {
        std::fputs("Velmora: nessuno schermo disponibile (DISPLAY e WAYLAND_DISPLAY non sono impostati): "
                   "avviare Velmora in una sessione grafica oppure impostare DISPLAY, ad esempio DISPLAY=:0\n",
                   stderr);
        return false;
    }

    std::vector<std::string_view> words;
    const QtArguments qt = qtArguments(args, words);
    if (!qt.platform.empty()) {
        askedPlatforms = qt.platform;
        askedBy = "-platform " + askedPlatforms;
    } else if (isSet(qpaPlatform)) {
        askedPlatforms = qpaPlatform;
        askedBy = shown("QT_QPA_PLATFORM", qpaPlatform);
    } else {
        askedPlatforms = choice.platform;
    }
    x11Shown = qt.display.empty() ? shown("DISPLAY", x11Display) : "-display " + std::string(qt.display);
    waylandShown = shown("WAYLAND_DISPLAY", waylandDisplay);

    if (!choice.platform.empty())
        setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
    qtHandler = qInstallMessageHandler(startupHandler);
    return true;
}
#endif

}  // namespace velmora
