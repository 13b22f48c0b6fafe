#include <QApplication>

#include "app/displaychoice.h"
#include "app/translations.h"
#include "commandline.h"
#include "mainwindow/form1.h"
#include "settings/build_settings.h"

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    const velmora::StartRequest start = velmora::ReadCommandLine(argc, argv);
    if (start.exitStatus)
        return *start.exitStatus;
    if (!velmora::PrepareDisplay(argc, argv))
        return 1;

    QApplication app(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
    velmora::InstallItalianTranslations();
    velmora::Form1 form;
    if (start.locators)
        form.typeAndCompute(start.locators->first, start.locators->second);
    form.show();
    return QApplication::exec();
}
