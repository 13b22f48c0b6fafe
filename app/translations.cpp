#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstring>

namespace velmora {
namespace {

struct Text {
    const char* context;
    const char* source;
    const char* italian;
};

// What qtbase_it.qm (Qt 6.4) leaves in English among the texts a user of this program meets.
const Text kMissing[] = {
    {"QCommandLineParser", "Displays help on commandline options.",
     "Mostra l'aiuto sulle opzioni della riga di comando."},
    {"QCommandLineParser", "Displays help including Qt specific options.",
     "Mostra l'aiuto con anche le opzioni di Qt."},
};

class MissingTexts final : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        for (const Text& t : kMissing)
            if (std::strcmp(context, t.context) == 0 && std::strcmp(source, t.source) == 0)
                return QString::fromUtf8(t.italian);
        return {};
    }
};

bool loadQtCatalogue(QTranslator& catalogue) {
    const QString folders[] = {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString& folder : folders)
        if (catalogue.load(QStringLiteral("qtbase_it"), folder))
            return true;
    return false;
}

}  // namespace

bool InstallItalianTranslations() {
    static MissingTexts ours;
    static QTranslator qt;
    static const bool found = loadQtCatalogue(qt);
    // the last one installed is asked first: Qt's catalogue wins wherever it has a text
    QCoreApplication::installTranslator(&ours);
    if (found)
        QCoreApplication::installTranslator(&qt);
    return found;
}

}  // namespace velmora
