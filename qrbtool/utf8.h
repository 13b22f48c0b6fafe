// The one UTF-8 reading of the tool: its decoding of texts, its JSON and its messages.
#pragma once

#include <cstddef>
#include <string_view>

namespace velmora::qrbtool {

/// One code point and the number of bytes it takes.
struct Utf8Char {
    char32_t code;
    std::size_t length;
};

/// The code point of well-formed UTF-8 at the front of s, and its length in bytes; length 0
/// when s does not start with one (overlong forms, encoded surrogates and values beyond
/// U+10FFFF included). s must not be empty.
Utf8Char firstUtf8(std::string_view s);

}  // namespace velmora::qrbtool
