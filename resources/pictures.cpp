#include "resources/pictures.h"

#include <QDir>
#include <QGuiApplication>

namespace velmora {

QPixmap LoadPicture(QStringView name) {
    const bool sharp = qApp->devicePixelRatio() > 1;
    // the "@2x" in the file name gives the pixmap its device pixel ratio of 2
    return QPixmap(QStringLiteral(":/velmora/%1%2.png").arg(name, sharp ? QStringLiteral("@2x") : QString()));
}

QIcon ProgramIcon() {
    QIcon icon;
    const QDir pictures(QStringLiteral(":/velmora"));
    for (const QString& name : pictures.entryList({QStringLiteral("velmora-*.png")}))
        icon.addFile(pictures.filePath(name));
    return icon;
}

}  // namespace velmora
