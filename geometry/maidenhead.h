// Precise Maidenhead locators: the square a locator names, and the locator of a point.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "locator.h"

namespace velmora {

/// A point in degrees with the conventional signs, so that it cannot be mixed up with the
/// classic GeoPoint by accident.
/// lat: north positive, -90 to 90 for any point on the Earth.
/// lon: EAST positive (8 degrees east is +8), normally -180 to 180.
struct LatLon {
    double lat;
    double lon;
};

/// The classic point in conventional signs: the latitude as it is, the longitude negated.
/// No range is folded: a classic longitude of 192 (from a junk text) becomes -192. A zero
/// longitude comes out as +0, never -0.
LatLon ToLatLon(GeoPoint classic);

/// The other way: the conventional point in the classic signs (west positive), for
/// ComputeQrb and its neighbours. A zero longitude comes out as +0.
GeoPoint ToGeoPoint(LatLon point);

/// What belongs at a position of a locator: the field letters A-R (positions 1, 2), the
/// square digits (3, 4), the subsquare letters A-X (5, 6), the extended square digits
/// (7, 8), the extended subsquare letters A-X (9, 10), and after a complete locator of
/// 10 characters nothing more (11).
enum class LocatorExpected { FieldLetter, SquareDigit, SubsquareLetter, ExtendedDigit, ExtendedLetter, End };

/// Why a text is no locator: the first position (1-based) that is wrong or missing, and
/// what belongs there.
struct LocatorError {
    int position;
    LocatorExpected expected;
};

/// The message for a refused locator, in Italian and UTF-8, for example
/// "Posizione 4: ci vuole una cifra da 0 a 9". Never fails.
std::string LocatorErrorText(const LocatorError& error);

/// The square a valid locator names.
/// centre:  its middle, in degrees (conventional signs).
/// latSize: its height in degrees (10, 1, 1/24, 1/240, 1/5760 for 2 to 10 characters).
/// lonSize: its width in degrees, twice the height.
/// length:  the number of characters read, 2, 4, 6, 8 or 10.
struct LocatorSquare {
    LatLon centre;
    double latSize;
    double lonSize;
    int length;
};

/// Either a square or the reason there is none.
struct LocatorParse {
    std::optional<LocatorSquare> square;  ///< empty when the text was refused
    LocatorError error{};                 ///< meaningful only when square is empty
    explicit operator bool() const { return square.has_value(); }
};

/// Reads a Maidenhead locator of 2, 4, 6, 8 or 10 characters, in either case.
///
/// @param text  the locator, ASCII; nothing is trimmed, a blank is a wrong character.
/// @return      the square, or the first position that is wrong: a character outside the
///              range of its position, a text that stops at 1, 3, 5, 7 or 9 characters
///              (the first missing position, with what belongs there: "JN6" is refused
///              at position 4 for a digit), or an 11th character (LocatorExpected::End).
///              The empty text is refused at position 1.
/// The centre of every square lies strictly inside -90..90 and -180..180.
LocatorParse ParseLocator(std::string_view text);

/// Why a point has no locator.
enum class EncodeError {
    BadLength,            ///< the length is not 2, 4, 6, 8 or 10
    NotFinite,            ///< latitude or longitude is NaN or infinite
    LatitudeOutOfRange,   ///< outside -90..90
    LongitudeOutOfRange,  ///< outside -180..180
};

/// Either a locator or the reason there is none.
struct LocatorEncode {
    std::optional<std::string> text;  ///< upper case; empty when refused
    EncodeError error{};              ///< meaningful only when text is empty
    explicit operator bool() const { return text.has_value(); }
};

/// The locator of the square of the given length that holds a point.
///
/// @param point   degrees, conventional signs; the latitude within -90..90 and the
///                longitude within -180..180, both ends included.
/// @param length  2, 4, 6, 8 or 10.
/// @return        the upper-case locator. A point on an edge between squares belongs to
///                the square north or east of it, except that latitude 90 and longitude
///                180 belong to the last square (row R / column R, 9, X, 9, X). The edge
///                is judged on lat + 90 and lon + 180 in double precision, so a point
///                within an ulp of an edge may land on either side.
/// Encoding the centre of any parsed locator at its length gives the same locator back
/// (in upper case).
LocatorEncode EncodeLocator(LatLon point, int length);

}  // namespace velmora
