// Checks one build setting for cmake/SettingsCheck.cmake: prints what is wrong with the
// value and ends with status 1, or prints nothing and ends with 0. The table of accepted and
// refused values is tests/settings/settings_table.cmake.
// Usage: velmora_settings_check SETTING VALUE
#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <string_view>

namespace {

struct Range {
    char32_t first, last;
};

bool inRanges(char32_t c, std::initializer_list<Range> ranges) {
    for (const Range& r : ranges)
        if (c >= r.first && c <= r.last)
            return true;
    return false;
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
    const unsigned char lead = b(0);
    const std::size_t n = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                      : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
    if (n == 0 || s.size() < n)
        return {0, 0};
    char32_t c = n == 1 ? lead : lead & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80)
            return {0, 0};
        c = c << 6 | (b(i) & 0x3F);
    }
    const bool shortest = n < 3 || c >= (n == 3 ? 0x800u : 0x10000u);
    if (!shortest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {0, 0};
    return {c, n};
}

std::string codeName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(c));
    return name;
}

// The first character the setting cannot take, described; "" when there is none. A value
// with no visible character gives "NONE".
std::string firstRefused(std::string_view setting, std::string_view value) {
    bool visible = false;
    for (std::size_t at = 0; at < value.size();) {
        const auto [c, n] = firstCharacter(value.substr(at));
        if (n == 0) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02x", unsigned(static_cast<unsigned char>(value[at])));
            return "the byte " + std::string(byte) + ", which does not start a UTF-8 character";
        }
        const std::string text(value.substr(at, n));
        at += n;
        // C0 and C1 controls, DEL, and the Unicode line and paragraph separators
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029)
            return "the control character " + codeName(c);
        // never to be interchanged, and not XML characters at all
        if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFF) >= 0xFFFE)
            return "the noncharacter " + codeName(c);
        if (invisible(c))
            return "the invisible or direction-changing character " + codeName(c);
        visible = visible || !blank(c);
        // RFC 3986: unreserved, reserved and '%'; '[' and ']' only around an IPv6 host
        static const std::string kUrl = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#[]@!$&'()*+,;=%";
        // blanks and the specials of RFC 5322, which only a quoted local part may hold
        static const std::string kMailSpecials = " <>()[]\\,;:\"";
        if ((setting == "VELMORA_HOME_URL" && (n > 1 || kUrl.find(text[0]) == std::string::npos)) ||
            (setting == "VELMORA_AUTHOR_EMAIL" && n == 1 && kMailSpecials.find(text[0]) != std::string::npos))
            return "the character '" + text + "' (" + codeName(c) + ")";
    }
    return visible ? "" : "NONE";
}

const std::string kOctet = "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])";

bool match(const std::string& s, const std::string& pattern) { return std::regex_search(s, std::regex(pattern)); }

// RFC 4291: eight groups of one to four hexadecimal digits, one "::" for a run of zero
// groups, the last two groups perhaps as an IPv4 address.
bool ipv6(std::string address) {
    const std::regex ipv4Tail("(^|:)" + kOctet + "\\." + kOctet + "\\." + kOctet + "\\." + kOctet + "$");
    if (std::smatch m; std::regex_search(address, m, ipv4Tail))
        address = address.substr(0, std::size_t(m.position(0))) + m[1].str() + "0:0";
    if (match(address, "::.*::|:::|^:[^:]|[^:]:$") || address == ":")
        return false;
    int groups = 0;
    const std::regex group("[^:]+"), hex("[0-9A-Fa-f]{1,4}");
    for (std::sregex_iterator g(address.begin(), address.end(), group), end; g != end; ++g, ++groups)
        if (!std::regex_match(g->str(), hex))
            return false;
    return address.find("::") != std::string::npos ? groups <= 7 : groups == 8;
}

std::string urlProblem(const std::string& url) {
    if (!match(url, "^[Hh][Tt][Tt][Pp][Ss]?://"))
        return "must be an absolute URL starting with http:// or https://";
    const std::string rest = url.substr(url.find("://") + 3);
    const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    const std::string tail = rest.substr(authority.size());
    const std::size_t at = authority.find('@');
    const std::string hostPort = at == std::string::npos ? authority : authority.substr(at + 1);
    const std::string name = "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?";
    if (!std::regex_match(hostPort, std::regex("(" + name + "(\\." + name + ")*\\.?|\\[[0-9A-Fa-f:.]+\\])(:[0-9]*)?")))
        return "needs a host name (letters, digits, '-' and '.') after '//', not '" + hostPort + "'";
    std::smatch port;
    std::regex_search(hostPort, port, std::regex(":([0-9]*)$"));
    const std::string host = hostPort.substr(0, hostPort.size() - std::size_t(port.length(0)));
    std::string digits = port[1].str();
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.empty() ? 0 : digits.size() - 1));
    if (digits.size() > 5 || (!digits.empty() && std::stol(digits) > 65535))
        return "has the port " + port[1].str() + ", above 65535";
    if (host.front() == '[') {
        if (!ipv6(host.substr(1, host.size() - 2)))
            return "has '" + host + "', which is no IPv6 address";
    } else if (match(host, "(^|\\.)[0-9]+\\.?$") &&
               !std::regex_match(host, std::regex(kOctet + "\\." + kOctet + "\\." + kOctet + "\\." + kOctet))) {
        // a last label of digits makes the whole host an IPv4 address to browsers
        return "has the host '" + host + "', a number that is neither a name nor an IPv4 address a.b.c.d";
    }
    if (at != std::string::npos && authority.substr(0, at).find_first_of("[]") != std::string::npos)
        return "may hold '[' and ']' only around an IPv6 host";
    if (const std::size_t bracket = tail.find_first_of("[]"); bracket != std::string::npos)
        return "may hold '" + tail.substr(bracket, 1) + "' only around an IPv6 host";
    if (match(tail, "#.*#"))
        return "may hold only one '#'";
    if (match(std::regex_replace(url, std::regex("%[0-9A-Fa-f]{2}"), ""), "%"))
        return "has a '%' that is not followed by two hexadecimal digits";
    return "";
}

std::string emailProblem(const std::string& email) {
    const std::string label = "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?";
    if (!std::regex_match(email, std::regex("[^@]+@[^@.]+(\\.[^@.]+)+")))
        return "does not look like an e-mail address (name@host.domain)";
    if (match(email, "^\\.|\\.@|\\.\\."))
        return "may not start or end its name part with '.', nor hold '..'";
    if (!match(email, "@" + label + "(\\." + label + ")+$"))
        return "has the host '" + email.substr(email.find('@') + 1) +
               "', not a name of letters, digits and '-' (an international one goes in its xn-- form)";
    return "";
}

std::string problem(const std::string& setting, const std::string& value) {
    if (value.empty())
        return "may not be empty";
    const std::string refused = firstRefused(setting, value);
    if (refused == "NONE")
        return "has no visible character";
    if (!refused.empty())
        return "may not hold " + refused;
    if (setting == "VELMORA_HOME_URL")
        return urlProblem(value);
    if (setting == "VELMORA_AUTHOR_EMAIL")
        return emailProblem(value);
    return "";
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SETTING VALUE\n", argv[0]);
        return 2;
    }
    const std::string found = problem(argv[1], argv[2]);
    if (found.empty())
        return 0;
    std::printf("%s %s", argv[1], found.c_str());
    return 1;
}
