/*
 * Turns raw log text and numbers into output that is fit for a terminal, a TSV row or a JSON row.
 * Text is walked one UTF-8 character at a time through FirstUtf8, whose zero length marks a byte
 * that does not decode; such a byte is consumed alone, so every loop moves on. Numbers go through
 * PutFixed, and AppendRow joins finished cells into one row. The Append functions add to the
 * caller's string and leave what it already holds.
 */
#include "logformats/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "geometry/codepage.h"

namespace velmora::logformats {
namespace {

// Characters a terminal does not show as themselves: the C1 controls, and the format
// characters that hide or reorder what follows.
bool hidden(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x61C || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF || (c >= 0xE0000 && c <= 0xE007F);
}

// digits is a minimum width, padded with zeros: value 7 with 2 digits gives 07. The longest use, a
// two-character prefix with 8 digits, fits buf with its terminator.
void appendHex(std::string& out, const char* prefix, unsigned long value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%0*lx", prefix, digits, value);
    out += buf;
}

}  // namespace

// Empty text counts as valid.
bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t n = FirstUtf8(text).length;
        if (n == 0)
            return false;
        text.remove_prefix(n);
    }
    return true;
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Char u = FirstUtf8(text);
        if (u.length == 0) {
            // The cast keeps a byte such as 0xE8 from being sign-extended where char is signed,
            // which would print more than two digits.
            appendHex(out, "\\x", static_cast<unsigned char>(text[0]), 2);
            text.remove_prefix(1);
            continue;
        }
        // Backslashes are doubled so that a literal \x41 in the log cannot be mistaken for an
        // escape made here.
        if (u.code == 0)
            out += "\\0";
        else if (u.code == '\\')
            out += "\\\\";
        else if (u.code < 0x20 || u.code == 0x7F)
            appendHex(out, "\\x", u.code, 2);
        else if (hidden(u.code))
            appendHex(out, u.code > 0xFFFF ? "\\U" : "\\u", u.code, u.code > 0xFFFF ? 8 : 4);
        else
            out.append(text.substr(0, u.length));
        text.remove_prefix(u.length);
    }
    return out;
}

void AppendPlainText(std::string& out, std::string_view text) {
    const std::size_t at = out.size();
    out.append(text);
    // Starts at the old end, so tabs and line ends already in out survive.
    for (std::size_t i = at; i < out.size(); ++i)
        if (out[i] == '\t' || out[i] == '\n' || out[i] == '\r')
            out[i] = ' ';
}

void AppendJsonString(std::string& out, std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    while (!text.empty()) {
        const Utf8Char u = FirstUtf8(text);
        if (u.length == 0) {
            // U+FFFD in UTF-8, one for each undecodable byte, keeps the JSON valid UTF-8.
            out += "\xEF\xBF\xBD";
            text.remove_prefix(1);
            continue;
        }
        if (u.code == '"' || u.code == '\\') {
            out += '\\';
            out += static_cast<char>(u.code);
        } else if (u.code < 0x20) {
            out += "\\u00";
            out += hex[u.code >> 4];
            out += hex[u.code & 15];
        } else if (u.code == 0x2028 || u.code == 0x2029) {  // line ends to JavaScript
            out += u.code == 0x2028 ? "\\u2028" : "\\u2029";
        } else {
            out.append(text.substr(0, u.length));
        }
        text.remove_prefix(u.length);
    }
    out += '"';
}

// Rounded to 1 or 3 decimals as to_chars rounds (the exact binary value, to nearest), which
// costs it more than all the rest of a row. Below 1e9, v times the scale is off the exact
// product by less than 1e-4, so where it is within 0.4999 of a whole number that number is
// the exact product's nearest too; ties, near-ties, negative and large values are left to
// to_chars.
char* PutFixed(char* p, double v, int decimals) {
    // A scale of 0 sends other decimal counts to to_chars.
    const double scale = decimals == 1 ? 10.0 : decimals == 3 ? 1000.0 : 0.0;
    if (scale != 0.0 && v >= 0.0 && v < 1e9) {
        const double scaled = v * scale;
        const double whole = std::nearbyint(scaled);
        // 12.34 to 1 decimal scales to 123.4, 0.4 from 123, and gives 12.3; 0.25 scales to 2.5, a
        // tie, and falls through.
        if (std::fabs(scaled - whole) < 0.4999) {
            const auto n = static_cast<unsigned long long>(whole);
            const auto unit = static_cast<unsigned long long>(scale);
            p = std::to_chars(p, p + kMaxFixed, n / unit).ptr;
            *p++ = '.';
            unsigned long long fraction = n % unit;
            // Filled from the right so leading zeros stay: 2.05 to 3 decimals has n = 2050,
            // fraction 50, written 050.
            for (int i = decimals - 1; i >= 0; --i, fraction /= 10)
                p[i] = static_cast<char>('0' + fraction % 10);
            return p + decimals;
        }
    }
    // Adding 0.0 turns negative zero into plain zero, so no minus sign is printed for it.
    return std::to_chars(p, p + kMaxFixed, v + 0.0, std::chars_format::fixed, decimals).ptr;
}

// PutFixed writes no terminator; the returned end bounds the append.
void AppendFixed(std::string& out, double v, int decimals) {
    char buf[kMaxFixed];
    out.append(buf, PutFixed(buf, v, decimals));
}

void AppendFixedComma(std::string& out, double v, int decimals) {
    const std::size_t at = out.size();
    AppendFixed(out, v, decimals);
    // Searching from the old end spares dots written earlier.
    const std::size_t dot = out.find('.', at);
    if (dot != std::string::npos)
        out[dot] = ',';
}

std::optional<std::string> FixedText(const std::optional<double>& value, int decimals) {
    if (!value)
        return std::nullopt;
    std::string s;
    AppendFixed(s, *value, decimals);
    return s;
}

// Keys and non-text values are copied unescaped, so in JSON they must already be valid there. No
// line end is added.
void AppendRow(std::string& out, std::initializer_list<Cell> cells, bool json) {
    bool first = true;
    for (const Cell& c : cells) {
        if (json) {
            out += first ? "{\"" : ",\"";
            out += c.key;
            out += "\":";
            if (!c.value)
                out += "null";
            else if (c.text)
                AppendJsonString(out, *c.value);
            else
                out += *c.value;
        } else {
            if (!first)
                out += '\t';
            if (c.value && c.text) {
                std::string plain;
                // Blanks replace tabs and line ends first; Printable alone would show a tab as
                // \x09. A cell without a value stays empty, but its tab keeps the columns aligned.
                AppendPlainText(plain, *c.value);
                out += Printable(plain);
            } else if (c.value) {
                out += *c.value;
            }
        }
        first = false;
    }
    if (json)
        out += '}';
}

}  // namespace velmora::logformats
