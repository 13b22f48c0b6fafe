// Numbers as the Italian texts of the map, the rotator and the tooltips write them.
#pragma once

#include <string>

namespace velmora {

/// value with exactly decimals digits after a decimal comma, no thousands separator:
/// "6753,1", "20015". Rounded to nearest from the double's exact value; a value that
/// rounds to zero is written without a sign ("0,0", never "-0,0"). Independent of the
/// program's locale. Not finite: an empty text.
std::string ItalianNumber(double value, int decimals);

}  // namespace velmora
