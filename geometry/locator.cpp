#include "locator.h"

#include <array>

namespace velmora {
namespace {

// The old program added 1/48 as a single-precision constant; the last bits of every
// latitude depend on it.
constexpr double kHalfSubsquareLat = static_cast<double>(1.0f / 48.0f);

constexpr unsigned char folded(unsigned char code) { return code > 96 ? static_cast<unsigned char>(code - 32) : code; }

// Values by character code, worked out once: the decoder runs twice per computation and
// a look-up is cheaper than the tests. The quotients are the very doubles the divisions
// would give at run time.
struct Tables {
    std::array<double, 256> letter{}, digit{}, letterTwelfths{}, letterTwentyFourths{};
};

constexpr Tables makeTables() {
    Tables t;
    for (int code = 0; code < 256; ++code) {
        const unsigned char c = folded(static_cast<unsigned char>(code));
        const double letter = c >= 'A' && c <= 'Z' ? c - 'A' : -1;
        t.letter[code] = letter;
        t.digit[code] = c >= '0' && c <= '9' ? c - '0' : 0;
        t.letterTwelfths[code] = letter / 12;
        t.letterTwentyFourths[code] = letter / 24;
    }
    return t;
}

constexpr Tables kTables = makeTables();

// A position past the end of the text counts 0, letter or digit.
double valueAt(const std::array<double, 256>& table, std::string_view text, std::size_t pos) {
    return pos < text.size() ? table[static_cast<unsigned char>(text[pos])] : 0;
}

}  // namespace

GeoPoint DecodeLocator(std::string_view text) {
    const double l1 = valueAt(kTables.letter, text, 0);
    const double l2 = valueAt(kTables.letter, text, 1);
    const double d3 = valueAt(kTables.digit, text, 2);
    const double d4 = valueAt(kTables.digit, text, 3);
    const double l5Twelfths = valueAt(kTables.letterTwelfths, text, 4);
    const double l6TwentyFourths = valueAt(kTables.letterTwentyFourths, text, 5);

    GeoPoint p;
    p.lon = 180 - (20 * l1 + 2 * d3 + l5Twelfths);
    p.lat = 10 * l2 - 90 + d4 + l6TwentyFourths + kHalfSubsquareLat;
    return p;
}

}  // namespace velmora
