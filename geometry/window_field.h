// What a locator field of the main window holds once a text has been typed into it and
// left, and the point the window computes from it: one model for velmora-qrb, which reads
// texts as the window would, and for the tests that hold the window to it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "locator.h"
#include "maidenhead.h"

namespace velmora {

/// The fields' length limit, in UTF-16 units (a character beyond U+FFFF takes two).
inline constexpr int kFieldUnits = 6;

/// Code points from UTF-8, one U+FFFD for each byte that is not part of a well-formed
/// sequence (overlong forms, surrogates and values above U+10FFFF included), as
/// QString::fromUtf8 reads it. Never fails.
std::u32string FromUtf8(std::string_view bytes);

/// The field's text once `text` has been typed into the empty field one code point a key
/// press. A key the field refuses (a control character, a surrogate or an unassigned code
/// point of the BMP, by the Unicode tables of the Qt the tables were made from) is
/// skipped; a character that does not fit in what is left of the limit is dropped whole,
/// and a later, narrower one may still fit.
std::u32string TypeIntoField(std::u32string_view text);

/// The upper-casing of leaving a field, as far as DecodeLocator can tell: a-z become A-Z,
/// and a character whose full upper-case mapping is several characters or an ASCII
/// capital is replaced by it ("ß" by "SS", "ı" by "I", "ΐ" by three characters). Every
/// other character stays as it is, since the decoder reads all non-ASCII characters alike
/// (the window shows its capital instead).
std::u32string UpperCased(std::u32string_view text);

/// The field's text once the focus leaves it: UpperCased, then cut after the limit; a
/// character beyond U+FFFF that would be cut in half is dropped.
std::u32string LeaveField(std::u32string_view field);

/// What a locator field tells about a text, as UTF-8, that is not a locator it takes: the
/// field takes one of 4 or 6 characters in either case. Only the first kFieldUnits bytes
/// are parsed; for a locator of 2 characters it asks for the square's digit at position
/// 3, and for a valid 6-character start with more after it, for the end at position 7.
/// The empty text is refused at position 1. Nothing for a locator of 4 or 6 characters.
/// Only a hint: the point is still decoded from the text as DecodeField does.
std::optional<LocatorError> FieldLocatorHint(std::string_view text);

/// The point the window computes with for what a field holds: DecodeLocator of its
/// code-page-1252 codes. Never fails.
GeoPoint DecodeField(std::u32string_view field);

/// The point the window computes with for a text typed into a field (as UTF-8) and left:
/// DecodeField(LeaveField(TypeIntoField(FromUtf8(text)))). Never fails.
GeoPoint DecodeAsTheWindow(std::string_view text);

}  // namespace velmora
