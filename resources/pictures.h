#pragma once

#include <QIcon>
#include <QPixmap>
#include <QStringView>

namespace velmora {

/// One of the pictures ("house", "portrait") as drawn for the application's scale: where a
/// screen's device pixel ratio is above 1, the image drawn at twice the size, whose pixmap
/// carries the ratio 2 and so keeps its logical size in the window (at a ratio between 1
/// and 2 it is shrunk, which stays sharper than enlarging the small one).
QPixmap LoadPicture(QStringView name);

/// The sizes the program's icon is drawn in, in pixels, smallest first: the build's list
/// (resources/CMakeLists.txt), which also names the files and installs them.
inline constexpr int kIconSizes[] = {VELMORA_ICON_SIZES};

/// The program's icon with every size it is drawn in, from 16 to 256 pixels: the window
/// manager, the taskbar and a screen at twice the scale each take a drawn image instead of
/// an enlarged one. The 32-pixel image is the one of the Windows program file.
QIcon ProgramIcon();

}  // namespace velmora
