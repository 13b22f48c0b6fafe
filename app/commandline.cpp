#include "commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "settings/build_settings.h"

namespace velmora {
namespace {

void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(VELMORA_DESCRIPTION));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("HOME DX"),
                                 QStringLiteral("I locator della stazione di casa e della stazione DX, per esempio "
                                                "JN61FV FN31PR: la finestra si apre con il calcolo fatto."),
                                 QStringLiteral("[HOME DX]"));
}

void print(FILE* to, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

}  // namespace

std::optional<int> AnswerWithoutWindow(int argc, char** argv) {
    // helpText() names the program from the application's arguments; a core application
    // has them without connecting to any display
    int count = argc;
    QCoreApplication core(count, argv);
    QCommandLineParser parser;
    describe(parser);
    parser.parse(QCoreApplication::arguments());  // options of the window system are not known yet
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
                          QLatin1Char('\n'));
        return 0;
    }
    return std::nullopt;
}

StartRequest ReadStartRequest(const QStringList& arguments) {
    QCommandLineParser parser;
    describe(parser);
    QString error;
    if (!parser.parse(arguments))
        error = parser.errorText();
    else if (const QStringList pair = parser.positionalArguments(); pair.size() == 2)
        return {std::nullopt, std::pair(pair[0], pair[1])};
    else if (!pair.isEmpty())
        error = QStringLiteral("servono due locator, HOME e DX, oppure nessuno");
    else
        return {};
    print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + error + QLatin1Char('\n') +
                      QStringLiteral("Uso: ") + QCoreApplication::applicationName() +
                      QStringLiteral(" [HOME DX]  (--help per l'aiuto)\n"));
    return {2, std::nullopt};
}

}  // namespace velmora
