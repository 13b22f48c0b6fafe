// The checks of the four build settings that configuring runs (velmora_settings_check).
#pragma once

#include <string>
#include <string_view>

namespace velmora::settings {

/// What keeps a value out of the build, as the words that follow the setting's name ("may
/// not hold the control character U+000A"); empty when the value reaches every generated
/// file as it is, each writer escaping it for its own format.
/// @param setting  VELMORA_HOME_URL: an absolute http or https URL of ASCII characters;
///                 VELMORA_AUTHOR_EMAIL: name@host.domain, the host in its xn-- form; any
///                 other name (VELMORA_AUTHOR_NAME, VELMORA_AUTHOR_CALL): printable text.
/// @param value    UTF-8. None takes a malformed byte, a control character, a noncharacter,
///                 a character that draws nothing yet hides or reorders the text around it,
///                 or blanks alone.
std::string problem(std::string_view setting, std::string_view value);

/// A value with no problem as every generated file carries it: the home page with its scheme
/// and host in lower case, which is how they compare and the one form that every reader of
/// those files takes; any other setting as it is.
std::string written(std::string_view setting, std::string_view value);

}  // namespace velmora::settings
