#include <QApplication>

#include "mainwindow/form1.h"
#include "settings/build_settings.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
    velmora::Form1 form;
    form.show();
    return QApplication::exec();
}
