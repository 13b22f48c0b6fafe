#pragma once

#include <QIcon>
#include <QPixmap>
#include <QStringView>

namespace velmora {

/// One of the pictures ("house", "portrait") as drawn for the application's scale: the
/// image drawn at twice the size where a screen has a device pixel ratio above 1, whose
/// pixmap then carries that ratio 2, so that a window shows it at the same logical size
/// (the only sharp choice at 2, and one that shrinks cleanly on a screen in between).
QPixmap LoadPicture(QStringView name);

/// The program's icon with every size it is drawn in, from 16 to 256 pixels: the window
/// manager, the taskbar and a screen at twice the scale each take a drawn image instead of
/// an enlarged one. The 32-pixel image is the one of the Windows program file.
QIcon ProgramIcon();

}  // namespace velmora
