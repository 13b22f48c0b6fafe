// Where a tool window of the main window (Mappa, Rotore, Sole, Nominativo) opens, and that it
// comes back where the user left it: one rule for all of them.
#pragma once

#include <QLatin1StringView>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace velmora {

/// The pixels left between the owner's frame and a window opened beside it.
inline constexpr int kPlacementGap = 8;

/// How far down the owner's frame its title bar and menu bar reach, in logical pixels, at
/// most: the strip a window that must cover the owner leaves free where it can.
inline constexpr int kOwnerHandleHeight = 60;

/// Where a window opens beside its owner. All rectangles are frames (the title bar and the
/// borders included) in one coordinate system, the logical pixels of the owner's screen.
/// @param owner   the owner's frame; the result never covers it while any side has room.
/// @param wanted  the frame size the window would have; minimum, the smallest it may be
///                shrunk to (equal to wanted for a window of fixed size).
/// @param area    the screen's available area (its taskbar left out); the result lies
///                wholly inside it whenever minimum fits in it.
/// @param others  the frames of the owner's other windows, covered only when no place
///                beside the owner avoids them.
/// @return        the frame: to the right of the owner, else its left, below, above, 8
///                pixels away, with its top (beside) or left edge (below, above) level with
///                the owner's, or just past one of the others on that side; the full size
///                wherever a side has room for it, else shrunk (never below minimum) into
///                the side with most room. Where no side has room even at minimum, the side
///                where it covers the least of the owner, pushed to the area's edge,
///                leaving free where it can the left half of the owner's top
///                kOwnerHandleHeight pixels (the title bar to drag, the menus).
QRect PlaceBeside(const QRect& owner, QSize wanted, QSize minimum, const QRect& area,
                  const std::vector<QRect>& others = {});

/// A frame brought wholly inside area by the least move, shrunk (never below minimum) to
/// area's size where it is larger; a frame already inside is returned as it is.
QRect KeptInside(const QRect& frame, QSize minimum, const QRect& area);

/// Gives a tool window of owner its place at once, before it is first shown: where the user
/// left it (kept as "posizione", the frame's top left corner, and for a window the user can
/// resize "dimensione", the size chosen, in the window's settings group), brought inside
/// the screen it was on; else beside owner on owner's screen (PlaceBeside, the owner's other
/// visible windows as others). A size the screen forced is never kept: the user's is,
/// until the user resizes the window. Keeps both each time the window is hidden and when
/// it is destroyed while shown. Call it once, right after making the window.
void PlaceToolWindow(QWidget* window, QWidget* owner, QLatin1StringView group);

}  // namespace velmora
