// The 8-bit text the locator decoder reads.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

/// Encodes text in Windows code page 1252, the single-byte set the locator fields were
/// always read in.
/// @param text  Unicode code points.
/// @return      one byte per code point: its code-page-1252 code, or '?' (63) for a code
///              point the page has no code for (including surrogates and values above
///              U+10FFFF). Never fails; the result has as many bytes as text has elements.
std::string ToCodePage1252(std::u32string_view text);

}  // namespace velmora
