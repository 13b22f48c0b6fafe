#include "app/qtoptions.h"

namespace velmora {
namespace {

// QCoreApplication's, QGuiApplication's, QApplication's and the X11 platform's, as Qt's
// documentation lists them; tests/start/qt_options_test.cpp holds them against the list Qt
// gives. The last three are X11's old names, which Qt takes only on X11 and another
// platform ignores.
const QtOption kQtOptions[] = {
    {"qmljsdebugger", "porta:1234[,block]", "Attiva il debugger di QML e JavaScript sulla porta indicata.", true},
    {"platform", "nome[:opzioni]", "La piattaforma grafica (xcb, wayland, offscreen ...), al posto di QT_QPA_PLATFORM.",
     false},
    {"platformpluginpath", "cartella", "La cartella dei plugin delle piattaforme.", false},
    {"platformtheme", "tema", "Il tema della piattaforma.", false},
    {"plugin", "plugin", "Un plugin in più da caricare; si può ripetere.", false},
    {"qwindowgeometry", "geometria",
     "Dimensioni e posizione della finestra principale nella sintassi di X11, per esempio 100x100+50+50.", false},
    {"qwindowicon", "icona", "L'icona predefinita delle finestre.", false},
    {"qwindowtitle", "titolo", "Il titolo della prima finestra.", false},
    {"reverse", nullptr, "Dispone le finestre da destra a sinistra (per le prove).", false},
    {"session", "sessione", "Riprende la sessione indicata dal gestore delle sessioni.", false},
    {"style", "stile", "Lo stile dei controlli, per esempio Fusion.", true},
    {"stylesheet", "file", "Il foglio di stile dei controlli.", true},
    {"widgetcount", nullptr, "Alla fine scrive quanti controlli restano e quanti ne sono esistiti al massimo.", false},
    {"display", "schermo", "Lo schermo di X11, al posto di DISPLAY.", false},
    {"name", "nome", "Il nome dell'istanza secondo ICCCM 4.1.2.5 (X11).", false},
    {"nograb", nullptr, "Non cattura mai mouse e tastiera, utile nei debugger (X11).", false},
    {"dograb", nullptr, "Cattura mouse e tastiera anche sotto un debugger (X11).", false},
    {"sync", nullptr, "Parla con il server X in modo sincrono, per il debug (X11).", false},
    {"visual", "id", "L'ID del visual di X11 da usare.", false},
    {"geometry", "geometria", "Come --qwindowgeometry (X11).", false},
    {"icon", "icona", "Come --qwindowicon (X11).", false},
    {"title", "titolo", "Come --qwindowtitle (X11).", false},
};

struct Match {
    const QtOption* option = nullptr;
    bool valueIncluded = false;  // "-style=Fusion"
};

Match match(std::string_view arg) {
    if (arg.size() < 2 || arg[0] != '-')
        return {};
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    for (const QtOption& option : kQtOptions) {
        const std::string_view name = option.name;
        if (arg == name)
            return {&option, false};
        if (option.inlineValue && arg.size() > name.size() && arg.substr(0, name.size()) == name &&
            arg[name.size()] == '=')
            return {&option, true};
    }
    return {};
}

}  // namespace

std::span<const QtOption> QtOptions() { return kQtOptions; }

QtArguments SplitQtArguments(std::span<const std::string_view> args) {
    QtArguments split;
    if (!args.empty())
        split.own.push_back(0);
    for (std::size_t i = 1; i < args.size(); ++i) {
        const Match m = match(args[i]);
        if (!m.option) {
            split.own.push_back(i);
            continue;
        }
        if (!m.option->valueName || m.valueIncluded)
            continue;
        if (i + 1 == args.size()) {
            split.missingValue = m.option;
            break;
        }
        const std::string_view value = args[++i];
        if (m.option->name == std::string_view("platform"))
            split.platform = value;
        else if (m.option->name == std::string_view("display"))
            split.display = value;
    }
    return split;
}

}  // namespace velmora
