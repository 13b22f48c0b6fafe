#include <QApplication>

#include "mainwindow/form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.Velmora"));
    velmora::Form1 form;
    form.show();
    return QApplication::exec();
}
