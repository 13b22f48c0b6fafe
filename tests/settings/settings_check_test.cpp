// The build settings' checks against the table of values they accept and refuse.
#include <gtest/gtest.h>

#include <string>

#include "settings_check.h"

namespace {

enum : unsigned { kUrl = 1, kName = 2, kCall = 4, kEmail = 8, kText = kName | kCall, kAll = kText | kEmail };

// For each setting of the row: "ok" for a value taken and written as it is, "= text" for
// one written as text, anything else for the words that must start the refusal.
struct Row { unsigned settings; const char* value; const char* expect; };

const Row kRows[] = {
    {kUrl, "https://example.org/velmora/", "ok"},
    {kUrl, "http://example.org", "ok"},
    {kUrl, "HTTPS://Example.ORG:8443/a/b?c=d#e", "= https://example.org:8443/a/b?c=d#e"},
    {kUrl, "HTTPS://Example.ORG:8443/A/B?C=D#E", "= https://example.org:8443/A/B?C=D#E"},
    {kUrl, "Http://User:PW@WWW.Example.org/Path", "= http://User:PW@www.example.org/Path"},
    {kUrl, "HTTP://[2001:DB8::A]:80/X", "= http://[2001:db8::a]:80/X"},
    {kUrl, "https://example.org/?a=1&b=2", "ok"},  // XML-escaped in the metainfo
    {kUrl, "https://example.org/a;b=c,d!e'f(g)*+$h~", "ok"},  // every sub-delimiter
    {kUrl, "https://example.org/%C3%A0%7e", "ok"},
    {kUrl, "https://user:pw@example.org/", "ok"},
    {kUrl, "http://[2001:db8::1]:80/", "ok"},
    {kUrl, "https://example.org:65535/", "ok"},
    {kUrl, "https://example.org:/", "ok"},
    {kUrl, "https://example.org:65536/", "has the port 65536, above 65535"},
    {kUrl, "https://example.org:99999999999999999999/", "has the port 99999999999999999999"},
    {kUrl, "http://[::1]/", "ok"},
    {kUrl, "http://[::ffff:192.0.2.1]:8080/", "ok"},
    {kUrl, "http://[1:2:3:4:5:6:7:8]/", "ok"},
    {kUrl, "http://[1:2:3]/", "has '[1:2:3]', which is no IPv6 address"},
    {kUrl, "http://[1:2:3:4:5:6:7:8:9]/", "has '[1:2:3:4:5:6:7:8:9]', which is no IPv6 address"},
    {kUrl, "http://[1::2::3]/", "has '[1::2::3]', which is no IPv6 address"},
    {kUrl, "http://[12345::]/", "has '[12345::]', which is no IPv6 address"},
    {kUrl, "http://[:1:2:3:4:5:6:7]/", "has '[:1:2:3:4:5:6:7]', which is no IPv6 address"},
    {kUrl, "http://[1::2:3:4:5:6:7:8]/", "has '[1::2:3:4:5:6:7:8]', which is no IPv6 address"},
    {kUrl, "http://[::1.2.3.256]/", "has '[::1.2.3.256]', which is no IPv6 address"},
    {kUrl, "https://192.0.2.1/", "ok"},
    {kUrl, "https://1.example.org/", "ok"},
    {kUrl, "https://1/", "has the host '1', a number"},
    {kUrl, "https://1.2.3/", "has the host '1.2.3', a number"},
    {kUrl, "https://256.1.1.1/", "has the host '256.1.1.1', a number"},
    {kUrl, "https://01.2.3.4/", "has the host '01.2.3.4', a number"},
    {kUrl, "https://example.123/", "has the host 'example.123', a number"},
    {kUrl, "", "may not be empty"},
    {kUrl, "ftp://example.org/", "must be an absolute URL starting with http:// or https://"},
    {kUrl, "file:///etc/passwd", "must be an absolute URL"},
    {kUrl, "javascript:alert(1)", "must be an absolute URL"},
    {kUrl, "//example.org/", "must be an absolute URL"},
    {kUrl, "https:///velmora", "needs a host name"},
    {kUrl, "https://", "needs a host name"},
    {kUrl, "https://-example.org/", "needs a host name"},
    {kUrl, "https://exa_mple.org/", "needs a host name"},
    {kUrl, "https://example.org:80a/", "needs a host name"},
    {kUrl, "https://example.org/a b", "may not hold the character ' ' (U+0020)"},
    {kUrl, "https://example.org/$(touch${IFS}/x)", "may not hold the character '{' (U+007B)"},
    {kUrl, "https://example.org/`touch /x`", "may not hold the character '`' (U+0060)"},
    {kUrl, "https://example.org/\"", "may not hold the character '\"' (U+0022)"},
    {kUrl, "https://example.org/<b>", "may not hold the character '<' (U+003C)"},
    {kUrl, "https://example.org/a>", "may not hold the character '>' (U+003E)"},
    {kUrl, "https://example.org/a\\b", "may not hold the character '\\' (U+005C)"},
    {kUrl, "https://example.org/a}", "may not hold the character '}' (U+007D)"},
    {kUrl, "https://example.org/a|b", "may not hold the character '|' (U+007C)"},
    {kUrl, "https://example.org/a^b", "may not hold the character '^' (U+005E)"},
    {kUrl, "https://example.org/\nx", "may not hold the control character U+000A"},
    {kUrl, "https://example.org/\n x", "may not hold the control character U+000A"},
    {kUrl, "https://example.org/\r", "may not hold the control character U+000D"},
    {kUrl, "https://example.org/\t", "may not hold the control character U+0009"},
    {kUrl, "https://example.org/\x7F", "may not hold the control character U+007F"},
    {kUrl, "https://example.org/città", "may not hold the character 'à' (U+00E0)"},
    {kUrl, "https://example.org/[x]", "may hold '[' only around an IPv6 host"},
    {kUrl, "https://a[b]@example.org/", "may hold '[' and ']' only around an IPv6 host"},
    {kUrl, "https://example.org/#a#b", "may hold only one '#'"},
    {kUrl, "https://example.org/100%", "has a '%' that is not followed by two hexadecimal digits"},
    {kUrl, "https://example.org/%zz", "has a '%' that is not"},

    // name and call sign: printable Unicode, which each writer escapes
    {kText, "Paolo", "ok"},
    {kText, "Niccolò Dell'Acqua", "ok"},
    {kText, "Paolo;Rossi", "ok"},
    {kText, "Paolo;x`touch /tmp/PWNED`", "ok"},
    {kText, "Paolo & <Co> \"quoted\" \\ $(id) ${x} @x@ %s", "ok"},
    {kText, " Ἀθηνᾶ 東京 🙂 ", "ok"},  // four-byte UTF-8, blanks at both ends
    {kText, "Paolo ", "ok"},
    {kText, "Rossi, Paolo", "ok"},  // quoted wherever a phrase is needed
    {kText, "<b>Paolo</b> <p@example.org>", "ok"},
    {kText, " \u00A0x", "ok"},
    {kText, "", "may not be empty"},
    {kText, "Paolo\nRossi", "may not hold the control character U+000A"},
    {kText, "Paolo\rRossi", "may not hold the control character U+000D"},
    {kText, "Paolo\tRossi", "may not hold the control character U+0009"},
    {kText, "Paolo\x1B[31m", "may not hold the control character U+001B"},
    {kText, "a\u0085b", "may not hold the control character U+0085"},
    {kText, "a\u2028b", "may not hold the control character U+2028"},
    {kText, " ", "has no visible character"},
    {kText, "   ", "has no visible character"},
    {kText, "\u00A0\u3000\u3164 ", "has no visible character"},
    {kText, " \u200B", "may not hold the invisible or direction-changing character U+200B"},
    {kName, "Andr\xE9", "may not hold the byte 0x"},  // Latin-1, not UTF-8

    // what a reader sees otherwise than it is, in every text
    {kAll, "a\uFFFEb@example.org", "may not hold the noncharacter U+FFFE"},
    {kAll, "a\uFFFFb@example.org", "may not hold the noncharacter U+FFFF"},
    {kAll, "a\uFDD0b@example.org", "may not hold the noncharacter U+FDD0"},
    {kAll, "a\uFDEFb@example.org", "may not hold the noncharacter U+FDEF"},
    {kAll, "a\U0001FFFEb@example.org", "may not hold the noncharacter U+1FFFE"},
    {kAll, "a\U0010FFFFb@example.org", "may not hold the noncharacter U+10FFFF"},
    {kAll, "a\u202Ab@example.org", "may not hold the invisible or direction-changing character U+202A"},
    {kAll, "a\u202Eb@example.org", "may not hold the invisible or direction-changing character U+202E"},
    {kAll, "a\u2066b@example.org", "may not hold the invisible or direction-changing character U+2066"},
    {kAll, "a\u2069b@example.org", "may not hold the invisible or direction-changing character U+2069"},
    {kAll, "a\u200Bb@example.org", "may not hold the invisible or direction-changing character U+200B"},
    {kAll, "a\u200Cb@example.org", "may not hold the invisible or direction-changing character U+200C"},
    {kAll, "a\u200Db@example.org", "may not hold the invisible or direction-changing character U+200D"},
    {kAll, "a\u200Eb@example.org", "may not hold the invisible or direction-changing character U+200E"},
    {kAll, "a\u200Fb@example.org", "may not hold the invisible or direction-changing character U+200F"},
    {kAll, "a\u2060b@example.org", "may not hold the invisible or direction-changing character U+2060"},
    {kAll, "a\uFEFFb@example.org", "may not hold the invisible or direction-changing character U+FEFF"},
    {kAll, "a\u00ADb@example.org", "may not hold the invisible or direction-changing character U+00AD"},
    {kAll, "a\u061Cb@example.org", "may not hold the invisible or direction-changing character U+061C"},
    {kAll, "a\U000E0001b@example.org", "may not hold the invisible or direction-changing character U+E0001"},
    {kAll, "a\U000E0041b@example.org", "may not hold the invisible or direction-changing character U+E0041"},
    {kAll, "a\U000E007Fb@example.org", "may not hold the invisible or direction-changing character U+E007F"},
    {kAll, "a\uFDCFb@example.org", "ok"},  // just outside the noncharacters
    {kAll, "a\uFDF0b@example.org", "ok"},
    {kAll, "a\uFFFDb@example.org", "ok"},
    {kAll, "a\u2028b@example.org", "may not hold the control character U+2028"},

    // e-mail address: only a quoted local part could hold blanks and specials
    {kEmail, "iz0vel@example.org", "ok"},
    {kEmail, "paolo.rossi+qrb@posta.example.it", "ok"},
    {kEmail, "niccolò@xn--citt-5qa.example", "ok"},
    {kEmail, "a{b}|~^=?/!#%*+-`@x-y.example", "ok"},
    {kEmail, "o'hara&co@example.org", "ok"},
    {kEmail, "niccolò@città.example", "has the host 'città.example', not a name of letters, digits and '-'"},
    {kEmail, "a@b_c.example", "has the host 'b_c.example'"},
    {kEmail, "a@-b.example", "has the host '-b.example'"},
    {kEmail, "a..b@example.org", "may not start or end its name part with '.', nor hold '..'"},
    {kEmail, ".a@example.org", "may not start or end its name part"},
    {kEmail, "a.@example.org", "may not start or end its name part"},
    {kEmail, "iz0vel", "does not look like an e-mail address"},
    {kEmail, "iz0vel@example", "does not look like an e-mail address"},
    {kEmail, "a@b@example.org", "does not look like an e-mail address"},
    {kEmail, "@example.org", "does not look like an e-mail address"},
    {kEmail, "iz0vel@example.", "does not look like an e-mail address"},
    {kEmail, "iz0 vel@example.org", "may not hold the character ' ' (U+0020)"},
    {kEmail, "Paolo <iz0vel@example.org>", "may not hold the character ' '"},
    {kEmail, "<iz0vel@example.org>", "may not hold the character '<' (U+003C)"},
    {kEmail, "a;b@example.org", "may not hold the character ';' (U+003B)"},
    {kEmail, "a\"b@example.org", "may not hold the character '\"' (U+0022)"},
    {kEmail, "a\\b@example.org", "may not hold the character '\\' (U+005C)"},
    {kEmail, "iz0vel@example.org\n", "may not hold the control character U+000A"},
};

TEST(SettingsCheck, TakesAndRefusesTheTablesValues) {
    const char* const settings[] = {"VELMORA_HOME_URL", "VELMORA_AUTHOR_NAME", "VELMORA_AUTHOR_CALL",
                                    "VELMORA_AUTHOR_EMAIL"};
    for (const Row& row : kRows)
        for (unsigned i = 0; i < std::size(settings); ++i) {
            const std::string setting = settings[i], value = row.value, expect = row.expect;
            if (!(row.settings & 1u << i))
                continue;
            SCOPED_TRACE(setting + "='" + value + "'");
            const std::string problem = velmora::settings::problem(setting, value);
            if (expect == "ok" || expect.starts_with("= ")) {
                EXPECT_EQ(problem, "");
                EXPECT_EQ(velmora::settings::written(setting, value), expect == "ok" ? value : expect.substr(2));
            } else {
                EXPECT_TRUE(problem.starts_with(expect)) << "refused with '" << problem << "'";
            }
        }
}

}  // namespace
