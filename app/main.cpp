#include <QApplication>

#include "app/displaychoice.h"
#include "mainwindow/form1.h"

int main(int argc, char* argv[]) {
    if (!velmora::PrepareDisplay(argc, argv))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
    velmora::Form1 form;
    form.show();
    return QApplication::exec();
}
