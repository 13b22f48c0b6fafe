#include "italian_number.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace velmora {

std::string ItalianNumber(double value, int decimals) {
    char buffer[64];
    // to_chars, not printf: the program's locale must not change the texts
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return {};
    std::string text(buffer, end);
    std::replace(text.begin(), text.end(), '.', ',');
    if (text[0] == '-' && text.find_first_not_of("-0,") == std::string::npos)
        text.erase(0, 1);  // no "-0,0"
    return text;
}

}  // namespace velmora
