#include "maidenhead.h"

#include <cmath>
#include <cstdint>

namespace velmora {
namespace {

// Each pair of characters splits the cell of the pair before it: longitude first, then
// latitude, by the same count.
constexpr int kMaxPairs = 5;
constexpr int kSplits[kMaxPairs] = {18, 10, 24, 10, 24};

LocatorExpected expectedAt(int position) {
    switch ((position - 1) / 2) {
    case 0: return LocatorExpected::FieldLetter;
    case 1: return LocatorExpected::SquareDigit;
    case 2: return LocatorExpected::SubsquareLetter;
    case 3: return LocatorExpected::ExtendedDigit;
    case 4: return LocatorExpected::ExtendedLetter;
    default: return LocatorExpected::End;
    }
}

// The value of a character at a position, or -1 when it does not belong there.
int valueAt(int position, char c) {
    const int split = kSplits[(position - 1) / 2];
    int v = -1;
    if (split == 10)
        v = c >= '0' && c <= '9' ? c - '0' : -1;
    else if (c >= 'A' && c <= 'Z')
        v = c - 'A';
    else if (c >= 'a' && c <= 'z')
        v = c - 'a';
    return v < split ? v : -1;
}

std::int64_t cellsAlong(int pairs) {
    std::int64_t n = 1;
    for (int k = 0; k < pairs; ++k)
        n *= kSplits[k];
    return n;
}

// The cell holding `offset` degrees from the western (southern) edge of a span; the far
// edge belongs to the last cell.
std::int64_t cellOf(double offset, double span, std::int64_t cells) {
    const double x = std::floor(offset * static_cast<double>(cells) / span);
    if (x < 0)
        return 0;
    return x >= static_cast<double>(cells) ? cells - 1 : static_cast<std::int64_t>(x);
}

}  // namespace

LatLon ToLatLon(GeoPoint classic) { return {classic.lat, 0.0 - classic.lon}; }

GeoPoint ToGeoPoint(LatLon point) { return {point.lat, 0.0 - point.lon}; }

std::string LocatorErrorText(const LocatorError& error) {
    const char* what = "";
    switch (error.expected) {
    case LocatorExpected::FieldLetter: what = "ci vuole una lettera da A a R"; break;
    case LocatorExpected::SquareDigit:
    case LocatorExpected::ExtendedDigit: what = "ci vuole una cifra da 0 a 9"; break;
    case LocatorExpected::SubsquareLetter:
    case LocatorExpected::ExtendedLetter: what = "ci vuole una lettera da A a X"; break;
    case LocatorExpected::End: what = "il locator finisce qui"; break;
    }
    return "Posizione " + std::to_string(error.position) + ": " + what;
}

LocatorParse ParseLocator(std::string_view text) {
    const int maxLength = 2 * kMaxPairs;
    std::int64_t lonCell = 0, latCell = 0;
    int read = 0;
    for (; read < static_cast<int>(text.size()) && read < maxLength; ++read) {
        const int position = read + 1;
        const int v = valueAt(position, text[read]);
        if (v < 0)
            return {std::nullopt, {position, expectedAt(position)}};
        std::int64_t& cell = read % 2 == 0 ? lonCell : latCell;
        cell = cell * kSplits[read / 2] + v;
    }
    if (read % 2 != 0 || read == 0)
        return {std::nullopt, {read + 1, expectedAt(read + 1)}};
    if (text.size() > static_cast<std::size_t>(maxLength))
        return {std::nullopt, {maxLength + 1, LocatorExpected::End}};

    const auto cells = static_cast<double>(cellsAlong(read / 2));
    LocatorSquare sq;
    // from whole cell counts, two roundings: within an ulp or two of the true centre and
    // far from the edges the encoder looks at
    sq.centre.lon = -180 + static_cast<double>(2 * lonCell + 1) * 180 / cells;
    sq.centre.lat = -90 + static_cast<double>(2 * latCell + 1) * 90 / cells;
    sq.lonSize = 360 / cells;
    sq.latSize = 180 / cells;
    sq.length = read;
    return {sq, {}};
}

LocatorEncode EncodeLocator(LatLon point, int length) {
    if (length < 2 || length > 2 * kMaxPairs || length % 2 != 0)
        return {std::nullopt, EncodeError::BadLength};
    if (!std::isfinite(point.lat) || !std::isfinite(point.lon))
        return {std::nullopt, EncodeError::NotFinite};
    if (point.lat < -90 || point.lat > 90)
        return {std::nullopt, EncodeError::LatitudeOutOfRange};
    if (point.lon < -180 || point.lon > 180)
        return {std::nullopt, EncodeError::LongitudeOutOfRange};

    const int pairs = length / 2;
    const std::int64_t cells = cellsAlong(pairs);
    std::int64_t lonCell = cellOf(point.lon + 180, 360, cells);
    std::int64_t latCell = cellOf(point.lat + 90, 180, cells);

    std::string text(static_cast<std::size_t>(length), ' ');
    for (int k = pairs - 1; k >= 0; --k) {
        const char first = kSplits[k] == 10 ? '0' : 'A';
        text[2 * k] = static_cast<char>(first + lonCell % kSplits[k]);
        text[2 * k + 1] = static_cast<char>(first + latCell % kSplits[k]);
        lonCell /= kSplits[k];
        latCell /= kSplits[k];
    }
    return {text, {}};
}

}  // namespace velmora
