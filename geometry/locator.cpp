#include "locator.h"

namespace velmora {
namespace {

// The old program added 1/48 as a single-precision constant; the last bits of every
// latitude depend on it.
constexpr double kHalfSubsquareLat = static_cast<double>(1.0f / 48.0f);

unsigned char folded(std::string_view text, std::size_t pos) {
    auto code = static_cast<unsigned char>(text[pos]);
    return code > 96 ? static_cast<unsigned char>(code - 32) : code;
}

double letterValue(std::string_view text, std::size_t pos) {
    if (pos >= text.size())
        return 0;
    const unsigned char c = folded(text, pos);
    return c >= 'A' && c <= 'Z' ? c - 'A' : -1;
}

double digitValue(std::string_view text, std::size_t pos) {
    if (pos >= text.size())
        return 0;
    const unsigned char c = folded(text, pos);
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace

GeoPoint DecodeLocator(std::string_view text) {
    const double l1 = letterValue(text, 0);
    const double l2 = letterValue(text, 1);
    const double d3 = digitValue(text, 2);
    const double d4 = digitValue(text, 3);
    const double l5 = letterValue(text, 4);
    const double l6 = letterValue(text, 5);

    GeoPoint p;
    p.lon = 180 - (20 * l1 + 2 * d3 + l5 / 12);
    p.lat = 10 * l2 - 90 + d4 + l6 / 24 + kHalfSubsquareLat;
    return p;
}

}  // namespace velmora
