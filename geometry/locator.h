// Decoding of Maidenhead grid locators into the point Velmora computes with.
#pragma once

#include <optional>
#include <string_view>

namespace velmora {

/// A point on the sphere, in degrees.
/// lat: north positive, south negative.
/// lon: WEST positive, east negative (8 degrees east is -8). The distance, the azimuths
///      and the hemisphere words of the coordinate report are all written for this sign.
struct GeoPoint {
    double lat;
    double lon;
};

/// The coordinates of the last computation of the main window, in degrees, with the
/// signs of GeoPoint. Each value is empty until the first computation; all four are
/// written together and never cleared afterwards.
struct StationCoords {
    std::optional<double> LxLat, LxLon, DxLat, DxLon;
};

/// Decodes the text of a locator field into the point that stands for it: the western
/// edge of the subsquare in longitude and its middle in latitude.
///
/// @param text  the field's characters as 8-bit code-page-1252 codes; only the first
///              six count, later ones are ignored.
/// @return      lon = 180 - (20*L1 + 2*D3 + L5/12) (degrees, west positive) and
///              lat = 10*L2 - 90 + D4 + L6/24 + 1/48 (degrees, north positive), where
///              L1, L2, L5, L6 are the letter values of positions 1, 2, 5, 6 and D3, D4
///              the digit values of positions 3, 4. The 1/48 is the single-precision
///              quotient (0.020833334) widened to double.
///
/// Never fails. Every code above 96 is first folded by subtracting 32 (so a-z read as
/// A-Z, and also '{' as '[' and code 224 as 192). A letter A-Z counts 0-25, any other
/// character in a letter position counts -1; a digit counts its value, any other
/// character in a digit position counts 0; a position past the end of the text counts 0.
/// No Maidenhead range is enforced: "JN45" decodes as "JN45AA", "" as lon 180 and
/// lat -90 + 1/48, "4N45AA" as lon 192. The result is always finite, with lat in
/// about [-100, 170] and lon in about [-342, 202] for the most unusual texts.
GeoPoint DecodeLocator(std::string_view text);

}  // namespace velmora
