// The text of the coordinate report box of the main window.
#pragma once

#include <string>
#include <string_view>

#include "locator.h"

namespace velmora {

/// The icon of a message box, by the numbers of the old message-box styles, which it
/// still compares equal to.
enum BoxIcon : int { kBoxCritical = 16, kBoxInformation = 64 };

/// What the coordinate report shows: a message box's text, title and icon.
/// text and title are UTF-8; lines are broken by a lone '\r' (no line feed), as the
/// message box expects.
struct ReportBox {
    std::string text;
    std::string title;
    BoxIcon icon;
};

/// Builds the coordinate report of the last computation.
///
/// @param coords    the values stored by the last computation (degrees; GeoPoint signs).
/// @param homeText  the current text of the home locator field; only its emptiness counts.
/// @return          the error box (kBoxCritical, "Errore !!!") when homeText is empty or
///                  coords.LxLat is empty; otherwise the report (kBoxInformation, "Coordinate..."),
///                  one line per value: whole degrees and whole minutes of |v|, both
///                  truncated, then "Nord"/"Sud" (v >= 0 / v < 0) for a latitude and
///                  "Ovest"/"Est" for a longitude (west positive, so 0 is "Ovest").
///
/// Only LxLat and the home text are tested: the DX field is not looked at, and once a
/// computation has run its values are reported even if the fields changed since. Any
/// other value that is empty is reported as 0. Values are expected finite, as every
/// decoded locator is.
ReportBox CoordinateReport(const StationCoords& coords, std::string_view homeText);

}  // namespace velmora
