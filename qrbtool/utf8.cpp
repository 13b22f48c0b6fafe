#include "qrbtool/utf8.h"

namespace velmora::qrbtool {

Utf8Char firstUtf8(std::string_view s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80)
        return {b0, 1};
    std::size_t n;
    char32_t code, least;
    if ((b0 & 0xE0) == 0xC0)
        n = 2, code = b0 & 0x1F, least = 0x80;
    else if ((b0 & 0xF0) == 0xE0)
        n = 3, code = b0 & 0x0F, least = 0x800;
    else if ((b0 & 0xF8) == 0xF0)
        n = 4, code = b0 & 0x07, least = 0x10000;
    else
        return {0, 0};
    if (s.size() < n)
        return {0, 0};
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80)
            return {0, 0};
        code = code << 6 | (b & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {0, 0};
    return {code, n};
}

}  // namespace velmora::qrbtool
