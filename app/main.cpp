#include <QApplication>

#include "app/displaychoice.h"
#include "commandline.h"
#include "mainwindow/form1.h"
#include "settings/build_settings.h"

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    if (const std::optional<int> answered = velmora::AnswerWithoutWindow(argc, argv))
        return *answered;
    if (!velmora::PrepareDisplay(argc, argv))
        return 1;

    QApplication app(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
    const velmora::StartRequest start = velmora::ReadStartRequest(QApplication::arguments());
    if (start.exitStatus)
        return *start.exitStatus;
    velmora::Form1 form;
    if (start.locators)
        form.typeAndCompute(start.locators->first, start.locators->second);
    form.show();
    return QApplication::exec();
}
