#include "settings_check.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <regex>

namespace velmora::settings {
namespace {

using Ranges = std::initializer_list<std::pair<char32_t, char32_t>>;

bool inRanges(char32_t c, Ranges ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [c](auto r) { return c >= r.first && c <= r.second; });
}

// Characters that draw nothing yet change what the text around them shows or how it is
// ordered: in a name they hide or reorder what a reader sees.
bool invisible(char32_t c) {
    return inRanges(c, {{0xAD, 0xAD}, {0x61C, 0x61C}, {0x180E, 0x180E}, {0x200B, 0x200F}, {0x202A, 0x202E},
                        {0x2060, 0x2064}, {0x2066, 0x206F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0xE0000, 0xE007F}});
}

// Blanks: a name of these alone shows nothing.
bool blank(char32_t c) {
    return inRanges(c, {{0x20, 0x20}, {0xA0, 0xA0}, {0x115F, 0x1160}, {0x1680, 0x1680}, {0x2000, 0x200A},
                        {0x202F, 0x202F}, {0x205F, 0x205F}, {0x2800, 0x2800}, {0x3000, 0x3000}, {0x3164, 0x3164},
                        {0xFFA0, 0xFFA0}});
}

// The well-formed UTF-8 character at the front of s (no overlong form, no surrogate) and
// its length; length 0 where s starts with none.
std::pair<char32_t, std::size_t> firstCharacter(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const std::size_t n = b(0) < 0x80 ? 1 : b(0) < 0xC2 ? 0 : b(0) < 0xE0 ? 2 : b(0) < 0xF0 ? 3 : b(0) < 0xF5 ? 4 : 0;
    if (n == 0 || s.size() < n)
        return {0, 0};
    char32_t c = n == 1 ? b(0) : b(0) & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80)
            return {0, 0};
        c = c << 6 | (b(i) & 0x3F);
    }
    const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < shortest[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {0, 0};
    return {c, n};
}

std::string hex(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool contains(const std::string& s, const std::string& pattern) { return std::regex_search(s, std::regex(pattern)); }

// RFC 4291 for IPv6, a.b.c.d with no leading zeros for IPv4, as the C library reads them
bool address(int family, const std::string& text) {
    unsigned char bytes[16];
    return inet_pton(family, text.c_str(), bytes) == 1;
}

const std::string kLabel = "[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?";
// scheme, user information, host and port, and the rest
const std::regex kUrlParts(R"(([Hh][Tt][Tt][Pp][Ss]?://)(?:([^@/?#]*)@)?([^/?#]*)(.*))");
const std::regex kHostPort("(" + kLabel + "(?:\\." + kLabel + ")*\\.?|\\[[0-9A-Fa-f:.]+\\])(?::([0-9]*))?");

std::string urlProblem(const std::string& url) {
    std::smatch parts, m;
    if (!std::regex_match(url, parts, kUrlParts))
        return "must be an absolute URL starting with http:// or https://";
    const std::string userInfo = parts[2], hostPort = parts[3], tail = parts[4];
    if (!std::regex_match(hostPort, m, kHostPort))
        return "needs a host name (letters, digits, '-' and '.') after '//', not '" + hostPort + "'";
    const std::string host = m[1], port = m[2];
    const std::size_t digit = port.find_first_not_of('0');
    if (digit != std::string::npos && (port.size() - digit > 5 || std::stol(port.substr(digit)) > 65535))
        return "has the port " + port + ", above 65535";
    if (host.front() == '[') {
        if (!address(AF_INET6, host.substr(1, host.size() - 2)))
            return "has '" + host + "', which is no IPv6 address";
    } else if (contains(host, "(^|\\.)[0-9]+\\.?$") && !address(AF_INET, host)) {
        // a last label of digits makes the whole host an IPv4 address to browsers
        return "has the host '" + host + "', a number that is neither a name nor an IPv4 address a.b.c.d";
    }
    if (userInfo.find_first_of("[]") != std::string::npos)
        return "may hold '[' and ']' only around an IPv6 host";
    if (const std::size_t bracket = tail.find_first_of("[]"); bracket != std::string::npos)
        return "may hold '" + tail.substr(bracket, 1) + "' only around an IPv6 host";
    if (contains(tail, "#.*#"))
        return "may hold only one '#'";
    if (contains(std::regex_replace(url, std::regex("%[0-9A-Fa-f]{2}"), ""), "%"))
        return "has a '%' that is not followed by two hexadecimal digits";
    return "";
}

std::string emailProblem(const std::string& email) {
    if (!std::regex_match(email, std::regex("[^@]+@[^@.]+(\\.[^@.]+)+")))
        return "does not look like an e-mail address (name@host.domain)";
    if (contains(email, "^\\.|\\.@|\\.\\."))
        return "may not start or end its name part with '.', nor hold '..'";
    if (!contains(email, "@" + kLabel + "(\\." + kLabel + ")+$"))
        return "has the host '" + email.substr(email.find('@') + 1) +
               "', not a name of letters, digits and '-' (an international one goes in its xn-- form)";
    return "";
}

}  // namespace

std::string problem(std::string_view setting, std::string_view value) {
    const bool url = setting == "VELMORA_HOME_URL", email = setting == "VELMORA_AUTHOR_EMAIL";
    if (value.empty())
        return "may not be empty";
    bool visible = false;
    for (std::size_t at = 0; at < value.size();) {
        const auto [c, n] = firstCharacter(value.substr(at));
        if (n == 0)
            return "may not hold the byte " + hex("0x%02x", static_cast<unsigned char>(value[at])) +
                   ", which does not start a UTF-8 character";
        const std::string text(value.substr(at, n)), code = hex("U+%04X", c);
        at += n;
        // C0 and C1 controls, DEL, and the Unicode line and paragraph separators
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029)
            return "may not hold the control character " + code;
        // never to be interchanged, and not XML characters at all
        if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFF) >= 0xFFFE)
            return "may not hold the noncharacter " + code;
        if (invisible(c))
            return "may not hold the invisible or direction-changing character " + code;
        visible = visible || !blank(c);
        // RFC 3986: unreserved, reserved and '%'; '[' and ']' only around an IPv6 host
        static const std::string kUrl = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#[]@!$&'()*+,;=%";
        // blanks and the specials of RFC 5322, which only a quoted local part may hold
        static const std::string kMailSpecials = " <>()[]\\,;:\"";
        if ((url && (n > 1 || kUrl.find(text[0]) == std::string::npos)) ||
            (email && n == 1 && kMailSpecials.find(text[0]) != std::string::npos))
            return "may not hold the character '" + text + "' (" + code + ")";
    }
    if (!visible)
        return "has no visible character";
    return url ? urlProblem(std::string(value)) : email ? emailProblem(std::string(value)) : "";
}

std::string written(std::string_view setting, std::string_view value) {
    const std::string text(value);
    std::smatch m;
    if (setting != "VELMORA_HOME_URL" || !std::regex_match(text, m, kUrlParts))
        return text;
    return lower(m[1]) + (m[2].matched ? m[2].str() + "@" : "") + lower(m[3]) + m[4].str();
}

}  // namespace velmora::settings
