// The country file's room: small files that show each rule of the format and of the
// resolution, then the packaged cty.dat whole: every call of it, every prefix, and the
// portable forms a contest logger meets.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>
#include <utility>

#include "cty/call_text.h"
#include "cty/country_file.h"
#include "cty/local_time.h"
#include "cty/resolve.h"

using namespace velmora;
using namespace velmora::cty;

namespace {

// A failed parse is reported here with its line and text but does not end the calling test: the
// caller gets an empty CountryFile and goes on. A test that indexes into the result therefore
// asserts the sizes first, as the next one does.
CountryFile parsed(std::string_view text) {
    CountryFileProblem problem;
    std::optional<CountryFile> file = ParseCountryFile(text, problem);
    EXPECT_TRUE(file) << "line " << problem.line << ": " << problem.text;
    return file ? std::move(*file) : CountryFile{};
}

// Two entities with every override of an alias, its ends of line mixed: CR LF, CR, LF.
const char kSmall[] =
    "Alpha Land:               14:  28:  EU:   40.50:   -12.25:    -1.0:  AL:\r\n"
    "    AL,AM(15)[29],AN<45.5/-10.5>{AF}~-2.5~,=AL1X,\r"
    "    =AM9Q/P(16);\n"
    "\n"
    "Beta Island:              05:  08:  NA:  -17.78:   177.92:     5.0:  *BI:\n"
    "    bi,=VER20240131;\n";

// The aliases of both entities land in one flat list, in file order, and each points back to its
// entity by index: AL, AM, AN, AL1X, AM9Q/P, BI, VER20240131 are 0 to 6, the last two with entity
// 1. The text mixes CR LF, CR and LF, so a reader that missed the lone CR after AL1X would not get
// the same list.
TEST(CountryFile, ReadsEntitiesEastPositiveAndAliasesWithTheirOverrides) {
    const CountryFile file = parsed(kSmall);
    ASSERT_EQ(file.entities.size(), 2u);
    const Entity& alpha = file.entities[0];
    EXPECT_EQ(alpha.name, "Alpha Land");
    EXPECT_EQ(alpha.prefix, "AL");
    EXPECT_EQ(alpha.cqZone, 14);
    EXPECT_EQ(alpha.ituZone, 28);
    EXPECT_EQ(alpha.continent, "EU");
    EXPECT_EQ(alpha.centre.lat, 40.5);
    EXPECT_EQ(alpha.centre.lon, 12.25);  // the file's -12.25 is east
    // The offset is turned like the longitude: the file's -1.0 becomes +1, the hours to add to
    // UTC.
    EXPECT_EQ(alpha.utcOffset, 1.0);
    const Entity& beta = file.entities[1];
    EXPECT_EQ(beta.prefix, "*BI");
    EXPECT_EQ(beta.centre.lon, -177.92);
    EXPECT_EQ(beta.utcOffset, -5.0);

    // Fatal on purpose: the fixed indices below would read past the end of a shorter list.
    ASSERT_EQ(file.aliases.size(), 7u);
    const Alias& an = file.aliases[2];
    EXPECT_EQ(an.text, "AN");
    EXPECT_FALSE(an.exact);
    EXPECT_EQ(an.entity, 0u);
    // AN has no (zone) in the file, and the override stays unset rather than taking the entity's
    // 14. Falling back to the entity is left to the resolution.
    EXPECT_FALSE(an.overrides.cqZone);
    ASSERT_TRUE(an.overrides.centre);
    EXPECT_EQ(an.overrides.centre->lat, 45.5);
    EXPECT_EQ(an.overrides.centre->lon, 10.5);
    EXPECT_EQ(an.overrides.continent, "AF");
    // Between the tildes stands -2.5, turned just as the header's offset is.
    EXPECT_EQ(an.overrides.utcOffset, 2.5);
    const Alias& am9q = file.aliases[4];
    // The leading = becomes the exact flag and (16) becomes an override; neither stays in the
    // text, while the slash does, being part of the call.
    EXPECT_EQ(am9q.text, "AM9Q/P");
    EXPECT_TRUE(am9q.exact);
    EXPECT_EQ(am9q.overrides.cqZone, 16);
    EXPECT_EQ(file.aliases[5].text, "BI");  // letters in either case
    EXPECT_EQ(file.aliases[5].entity, 1u);
    // The version is read from an ordinary alias, =VER20240131, here under the second entity.
    EXPECT_EQ(CountryFileVersion(file), "20240131");
}

// VERSION and VER2024 both begin with VER but neither has eight digits after it, so the answer is
// the empty string and not a piece of them.
TEST(CountryFile, NoVersionEntryIsNoVersion) {
    EXPECT_EQ(CountryFileVersion(parsed("A:1:1:EU:0:0:0:A:\n A,=VERSION,=VER2024;\n")), "");
}

// A zero turned is +0, never -0, whatever the file wrote.
TEST(CountryFile, ZeroLongitudeAndOffsetStayPositive) {
    // The entry's <0/0> and ~0~ are the hard cases: a bare negation of 0 gives -0, whereas the
    // header's -0.0 and -0 would come out positive by themselves. The checks use signbit because
    // -0.0 == 0.0 holds and an equality test would not see the difference.
    const CountryFile file = parsed("Zero:1:1:EU:51.5:-0.0:-0:G:\n G<0/0>~0~;\n");
    EXPECT_FALSE(std::signbit(file.entities[0].centre.lon));
    EXPECT_FALSE(std::signbit(file.entities[0].utcOffset));
    EXPECT_FALSE(std::signbit(file.aliases[0].overrides.centre->lon));
    EXPECT_FALSE(std::signbit(*file.aliases[0].overrides.utcOffset));
}

struct Malformed {
    const char* name;
    const char* text;
    // Counted from 1, blank lines included; 0 when the problem belongs to no line, as in a file
    // with no entity at all.
    long line;
    const char* message;  // a part of the problem's text
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure, instead of the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& o, const Malformed& m) { return o << m.name; }

const char kHead[] = "Alpha:14:28:EU:40.5:-12.25:-1.0:AL:\n";

const Malformed kMalformed[] = {
    {"empty", "", 0, "nessuna entit\xC3\xA0"},
    {"blank lines only", "\n \r\n\t\n", 0, "nessuna entit\xC3\xA0"},
    {"no header", "    AL,AM;\n", 1, "intestazione di un'entit\xC3\xA0"},
    {"seven fields", "\nAlpha:14:28:EU:40.5:-12.25:-1.0\n AL;\n", 2, "l'intestazione ha solo 6 campi finiti da ':'"},
    {"text after the header", "Alpha:14:28:EU:40.5:-12.25:-1.0:AL: x\n AL;\n", 1, "dopo l'ottavo campo"},
    {"no name", " :14:28:EU:40.5:-12.25:-1.0:AL:\n AL;\n", 1, "manca il nome"},
    {"cq zone 41", "Alpha:41:28:EU:40.5:-12.25:-1.0:AL:\n AL;\n", 1, "zona CQ: 41 (ci vuole un numero intero da 1 a 40)"},
    {"itu zone empty", "Alpha:14::EU:40.5:-12.25:-1.0:AL:\n AL;\n", 1, "zona ITU:  (ci vuole"},
    {"continent", "Alpha:14:28:EURO:40.5:-12.25:-1.0:AL:\n AL;\n", 1, "continente: EURO"},
    {"latitude", "Alpha:14:28:EU:90.5:-12.25:-1.0:AL:\n AL;\n", 1, "latitudine: 90.5"},
    {"longitude text", "Alpha:14:28:EU:40.5:12E:-1.0:AL:\n AL;\n", 1, "longitudine: 12E"},
    {"longitude nan", "Alpha:14:28:EU:40.5:nan:-1.0:AL:\n AL;\n", 1, "longitudine: nan"},
    {"offset", "Alpha:14:28:EU:40.5:-12.25:-25:AL:\n AL;\n", 1, "differenza da UTC: -25"},
    {"prefix with a blank", "Alpha:14:28:EU:40.5:-12.25:-1.0:A L:\n AL;\n", 1, "prefisso principale: A L"},
    {"a blank inside an alias", "Alpha:14:28:EU:40.5:-12.25:-1.0:AL:\n AL,A M;\n", 2, "voce non valida: A M"},
    {"an override not closed", "Alpha:14:28:EU:40.5:-12.25:-1.0:AL:\n\n AL(14;\n", 3, "voce non valida: AL(14"},
    {"an override twice", "Alpha:14:28:EU:40.5:-12.25:-1.0:AL:\n AL(14)(15);\n", 2, "due volte"},
    {"an override's zone", "Alpha:14:28:EU:40.5:-12.25:-1.0:AL:\n AL[0];\n", 2, "zona ITU: 0 (ci vuole un numero intero da 1 a 90) in AL[0]"},
    {"an override's point", "Alpha:14:28:EU:40.5:-12.25:-1.0:AL:\n AL<45>;\n", 2, "punto: 45"},
    {"an override's continent", "Alpha:14:28:EU:40.5:-12.25:-1.0:AL:\n AL{XX};\n", 2, "continente: XX"},
    {"an override's offset", "Alpha:14:28:EU:40.5:-12.25:-1.0:AL:\n AL~x~;\n", 2, "differenza da UTC: x"},
    {"an alias of overrides only", "Alpha:14:28:EU:40.5:-12.25:-1.0:AL:\n =(14);\n", 2, "voce senza nominativo"},
    {"text after the semicolon", "Alpha:14:28:EU:40.5:-12.25:-1.0:AL:\n AL; AM\n", 2, "dopo il ';'"},
    {"no semicolon before the next entity", "Alpha:14:28:EU:40.5:-12.25:-1.0:AL:\n AL,\nBeta:5:8:NA:0:0:5:B:\n B;\n", 3,
     "manca il ';' che chiude le voci di Alpha (riga 1)"},
    {"no semicolon at the end", "Alpha:14:28:EU:40.5:-12.25:-1.0:AL:\n AL,\n AM\n", 1, "il file finisce prima del ';'"},
};

class MalformedFile : public testing::TestWithParam<Malformed> {};

// One bad line refuses the whole file: no partial result comes back, even when the entity before
// it was complete, as with Alpha before Beta. The message is looked for as a substring, so the
// rows need not repeat the full wording.
TEST_P(MalformedFile, IsRefusedAtItsLine) {
    CountryFileProblem problem;
    EXPECT_FALSE(ParseCountryFile(GetParam().text, problem));
    EXPECT_EQ(problem.kind, CountryFileProblem::Kind::Malformed);
    EXPECT_EQ(problem.line, GetParam().line);
    EXPECT_NE(problem.text.find(GetParam().message), std::string::npos) << problem.text;
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedFile, testing::ValuesIn(kMalformed),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, and the names must differ once converted: "an
                             // override's zone" becomes an_override_s_zone. Two rows whose names
                             // differ just in punctuation would clash.
                             std::string n = info.param.name;
                             // The cast is needed because isalnum is undefined for a negative
                             // char.
                             for (char& c : n)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });

TEST(CountryFile, ReadsAFileAndSaysWhyOneCannotBeRead) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "cty_test_read";
    // Accepts a directory left by an earlier run, and opening the streams below truncates the
    // files in it.
    std::filesystem::create_directories(dir);
    // Binary mode keeps the mixed ends of line as written, where text mode on Windows would change
    // them. The temporary stream closes at the end of the statement, so the content is on disk
    // before it is read.
    std::ofstream(dir / "good.dat", std::ios::binary) << kSmall;
    std::ofstream(dir / "bad.dat", std::ios::binary) << kHead << " AL,\n AM(41);\n";
    // The same object serves the later reads too, so a failure has to overwrite what the previous
    // one left: the line goes from 3 for bad.dat to 0 for a file that cannot be read.
    CountryFileProblem problem;
    const std::optional<CountryFile> good = ReadCountryFile(dir / "good.dat", problem);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->aliases.size(), 7u);

    EXPECT_FALSE(ReadCountryFile(dir / "bad.dat", problem));
    EXPECT_EQ(problem.kind, CountryFileProblem::Kind::Malformed);
    EXPECT_EQ(problem.line, 3);
    // The second name is the directory itself, which on Linux a stream may open without error and
    // fail on at the first read. A check of the opening alone would take it for an empty file and
    // call it Malformed.
    for (const char* unreadable : {"missing.dat", "."}) {
        EXPECT_FALSE(ReadCountryFile(dir / unreadable, problem)) << unreadable;
        EXPECT_EQ(problem.kind, CountryFileProblem::Kind::Unreadable) << unreadable;
        EXPECT_EQ(problem.line, 0) << unreadable;
        EXPECT_FALSE(problem.text.empty()) << unreadable;
    }
    std::filesystem::remove_all(dir);
}

#ifndef _WIN32
// The program's directory passed in has no effect here: the expected path is fixed when the test
// is built.
TEST(CountryFile, InstalledOneIsTheBuildsPathOnLinux) {
    EXPECT_EQ(InstalledCountryFile("/opt/elsewhere"), std::filesystem::path(VELMORA_TEST_CTY));
}
#else
TEST(CountryFile, InstalledOneIsBesideTheProgramOnWindows) {
    EXPECT_EQ(InstalledCountryFile("C:/Programmi/Velmora"), std::filesystem::path("C:/Programmi/Velmora/cty.dat"));
}
#endif

// ---------------------------------------------------------------------------------------
// The rules, on files small enough to show each one.

const char kRules[] =
    "Parent:         14:  27:  EU:   55.0:     4.0:     0.0:  GM:\n"
    "    GM,MM,OT9Q,=GB2XX,=GB3YY,=OT1A/P;\n"
    "Island:         14:  27:  EU:   60.5:     1.5:     0.0:  *GM/s:\n"
    "    =GB2XX,=GB3YY,=GB4ZZ<60.1/1.2>{AF}~-3~(9)[10];\n"
    "Other:          15:  28:  EU:   50.0:    -8.0:    -1.0:  OT:\n"
    "    =GB4ZZ,OT,K;\n"
    "Far:            15:  28:  EU:   51.0:    -9.0:    -1.0:  OT9:\n"
    "    OT9;\n";

// GB4ZZ stands under both Island and Other; Island's main prefix begins with *, so its alias wins
// and brings its overrides. The point and the offset are turned as in a header: 1.2 gives
// longitude -1.2 and ~-3~ gives 3.
TEST(CallResolver, AppliesTheOverridesOfTheAliasThatMatched) {
    const CallResolver resolver(parsed(kRules));
    const Resolution r = resolver.Resolve("GB4ZZ");
    ASSERT_TRUE(r);
    EXPECT_EQ(r.entity->name, "Island");
    EXPECT_EQ(r.cqZone, 9);
    EXPECT_EQ(r.ituZone, 10);
    EXPECT_EQ(r.continent, "AF");
    EXPECT_EQ(r.centre.lat, 60.1);
    EXPECT_EQ(r.centre.lon, -1.2);
    EXPECT_EQ(r.utcOffset, 3);
    EXPECT_TRUE(r.ownCentre());
    // GM has no overrides, so these values are Parent's own, and ownCentre() is false because the
    // point is the entity's centre.
    const Resolution plain = resolver.Resolve("GM4ABC");
    EXPECT_EQ(plain.cqZone, 14);
    EXPECT_EQ(plain.continent, "EU");
    EXPECT_EQ(plain.centre.lon, -4.0);
    EXPECT_FALSE(plain.ownCentre());
}

// One call and what it must resolve to; the last field goes into the failure message, so it should
// state the rule that decides the row.
struct Rule {
    const char* call;
    CallKind kind;
    const char* entity;  // nullptr: none
    const char* why;
};

// The rows depend on the aliases in kRules, so a change there can move several. OT1QAB/9 becomes
// OT9QAB, where OT9Q (Parent) is longer than OT9 (Far) and OT (Other). GB2XX/7 has to be tried as
// the whole call GB2XX before its digit is replaced, since GB7XX would match no prefix. In
// GM1ABC/OT the shorter part is the prefix on whichever side it stands; GM1A and OT1B are equally
// long, so the first one counts.
const Rule kRuleCases[] = {
    {"GB2XX", CallKind::Entity, "Island", "in both, the WAE entity's counts (listed after its parent)"},
    {"GB4ZZ", CallKind::Entity, "Island", "in both, the WAE entity's counts (listed before the other)"},
    {"OT1A/P", CallKind::Entity, "Parent", "a whole call of the file, slashes and all"},
    {"OT1A/P/M", CallKind::Entity, "Parent", "a whole call once a suffix is dropped"},
    {"OT1A", CallKind::Entity, "Other", "the prefix"},
    {"GB2XX/QRP", CallKind::Entity, "Island", "a whole call once the suffix is dropped"},
    {"GB2XX/7", CallKind::Entity, "Island", "the same with a call area"},
    {"OT9QAB", CallKind::Entity, "Parent", "the longest prefix"},
    {"OT9AB", CallKind::Entity, "Far", "the longest prefix"},
    {"OT9AB/LGT", CallKind::Entity, "Far", "a suffix that says nothing of the place"},
    {"MM/OT9AB", CallKind::Entity, "Parent", "MM as a prefix is a place"},
    {"OT9AB/MM", CallKind::MaritimeMobile, nullptr, "as a suffix, the sea"},
    {"OT9AB/AM/P", CallKind::AeronauticalMobile, nullptr, "read from the last part"},
    {"GM1ABC/OT", CallKind::Entity, "Other", "CALL/PREFIX"},
    {"OT/GM1ABC", CallKind::Entity, "Other", "PREFIX/CALL"},
    {"OT/GM1ABC/P", CallKind::Entity, "Other", "PREFIX/CALL and a suffix"},
    {"GM1A/OT1B", CallKind::Entity, "Parent", "parts of one length: the first is the prefix"},
    {"XX/OT1ABC", CallKind::Entity, "Other", "a prefix part that names nothing: the call"},
    {"XX/OT1ABC/9", CallKind::Entity, "Far", "the same, in its call area"},
    {"OT1AB/9", CallKind::Entity, "Far", "the call area: OT9AB"},
    {"OT1QAB/9", CallKind::Entity, "Parent", "the call area's digit replaced: OT9QAB"},
    {"OT1QAB/9/P", CallKind::Entity, "Parent", "the same, with a suffix after it"},
    {"OTQ/9", CallKind::Entity, "Other", "no digit to replace: OTQ"},
    {"  gm4abc\t", CallKind::Entity, "Parent", "case and blanks"},
    {"XX1ABC", CallKind::Unknown, nullptr, "no prefix matches"},
    {"XX1ABC/P", CallKind::Unknown, nullptr, "nor after the suffix"},
    {"", CallKind::Unknown, nullptr, "empty"},
    {"GM4-ABC", CallKind::Unknown, nullptr, "not a call's character"},
    {"GM4 ABC", CallKind::Unknown, nullptr, "a blank inside"},
    {"GM4ABC/", CallKind::Unknown, nullptr, "a slash at the end"},
    {"/GM4ABC", CallKind::Unknown, nullptr, "a slash at the start"},
    {"OT//GM4ABC", CallKind::Unknown, nullptr, "two slashes"},
    {"\xC3\x96T1ABC", CallKind::Unknown, nullptr, "a letter outside ASCII"},
};

TEST(CallResolver, FollowsTheRulesInTurn) {
    const CallResolver resolver(parsed(kRules));
    for (const Rule& c : kRuleCases) {
        const Resolution r = resolver.Resolve(c.call);
        // The kind is checked apart from the name because Unknown and the two mobile kinds all
        // come without an entity.
        EXPECT_EQ(r.kind, c.kind) << c.call << ": " << c.why;
        // No entity is written as an empty name on both sides, which avoids a null pointer and
        // prints the wrong entity's name when one turns up.
        EXPECT_EQ(r.entity ? r.entity->name : "", c.entity ? c.entity : "") << c.call << ": " << c.why;
    }
}

// The call comes back trimmed and in capitals, even when it is not a valid one: the blank inside
// "gm4 abc" is kept, so the user can be shown what was refused.
TEST(CallResolver, GivesTheCallAsResolved) {
    const CallResolver resolver(parsed(kRules));
    EXPECT_EQ(resolver.Resolve(" ot9ab/mm\r\n").call, "OT9AB/MM");
    EXPECT_EQ(resolver.Resolve("gm4 abc").call, "GM4 ABC");
}

// Moved, a resolver's results still point into what it holds.
TEST(CallResolver, MovesWithItsResults) {
    CallResolver first(parsed(kRules));
    const Resolution before = first.Resolve("GB4ZZ");
    const CallResolver moved(std::move(first));
    const Resolution after = moved.Resolve("GB4ZZ");
    // This compares addresses, not names: a move that copied the entities would leave the earlier
    // result pointing at other objects.
    EXPECT_EQ(before.entity, after.entity);
    EXPECT_EQ(after.continent, "AF");
}

// ---------------------------------------------------------------------------------------
// The clock.

TEST(LocalTime, IsUtcPlusTheOffsetToTheMinute) {
    // The local time wraps round the day in both directions: 00:05 less 3:30 is 20:35, and 11:59
    // plus 14 hours is 25:59, shown as 01:59. The instant -1 needs a division that rounds down: -1
    // / 60 truncated is 0, which would give 00:00 instead of 23:59.
    struct Case {
        double offset;
        // Seconds since 1970-01-01 00:00 UTC, possibly negative.
        long long utc;
        const char* text;
    };
    const Case cases[] = {
        {1, 1767225900, "01:05"},       // 2026-01-01 00:05 UTC
        {-5, 1767225900, "19:05"},      // the day before
        {5.5, 1767225900, "05:35"},
        {5.75, 1767225900, "05:50"},
        {-3.5, 1767225900, "20:35"},
        {0, 1767225959, "00:05"},       // the seconds are dropped
        {0, -1, "23:59"},               // before 1970
        {14, 1767268740, "01:59"},      // 11:59 UTC, into the next day
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalTimeText(c.offset, c.utc), c.text) << c.offset << " " << c.utc;
}

// Minutes are written when there are some. The sign belongs to the whole offset: -3.5 is -3:30,
// while rounding the hours down would start from -4.
TEST(LocalTime, OffsetIsWrittenInHoursAndMinutes) {
    EXPECT_EQ(UtcOffsetText(1), "UTC+1");
    EXPECT_EQ(UtcOffsetText(-5), "UTC-5");
    EXPECT_EQ(UtcOffsetText(5.5), "UTC+5:30");
    EXPECT_EQ(UtcOffsetText(5.75), "UTC+5:45");
    EXPECT_EQ(UtcOffsetText(-3.5), "UTC-3:30");
    EXPECT_EQ(UtcOffsetText(0), "UTC+0");
    // A negative zero must not show as UTC-0.
    EXPECT_EQ(UtcOffsetText(-0.0), "UTC+0");
}

// ---------------------------------------------------------------------------------------
// The words a resolved call is shown with, by the tool and the window alike.

TEST(CallText, NamesThePointTheWayLeadsTo) {
    // The wording tells where the point comes from: the entity's centre, the override of a prefix,
    // or that of a whole call. The squares follow from the points once turned east positive. For
    // AL, 12.25 + 180 = 192.25 gives J, 6 and D, and 40.5 + 90 = 130.5 gives N, 0 and M: JN60DM.
    const CallResolver resolver(parsed("Alpha Land: 14: 28: EU: 40.50: -12.25: -1.0: AL:\n"
                                       "    AL,AN<45.5/-10.5>,=AL1X<41/-13>;\n"));
    const std::pair<const char*, const char*> cases[] = {
        {"AL1A", "JN60DM (centro dell'entit\u00e0)"},
        {"AN1A", "JN55GM (il punto del file per il prefisso AN)"},
        {"AL1X", "JN61MA (il punto del file per questo nominativo)"},
    };
    for (auto [call, text] : cases)
        EXPECT_EQ(PointText(resolver.Resolve(call)), text) << call;
    EXPECT_EQ(PointLocator(resolver.Resolve("AL1X")), "JN61MA");

    // AL1X is a whole call of the file, yet with /MM it is at sea, because AL1X/MM itself is not
    // listed. These texts leave the call out; the window's line has it in front, followed by a
    // colon.
    EXPECT_EQ(NoEntityText(resolver.Resolve("AL1X/MM")), "mobile marittimo, di nessuna entit\u00e0");
    EXPECT_EQ(NoEntityText(resolver.Resolve("AL1A/AM")), "mobile aeronautico, di nessuna entit\u00e0");
    EXPECT_EQ(NoEntityText(resolver.Resolve("ZZ1A")), "nessuna entit\u00e0 del file per questo nominativo");
}

// The azimuth is optional because 0 is a true direction, north: a way with no single direction
// needs a value of its own.
TEST(CallText, WritesTheWayAndTheClockAsTheClassicResults) {
    EXPECT_EQ(WayText(2964.97, 248.99), "2964 km, azimut 248\u00b0");  // truncated, not rounded
    EXPECT_EQ(WayText(0, 0), "0 km, azimut 0\u00b0");
    EXPECT_EQ(WayText(40030.2, std::nullopt), "40030 km, in ogni direzione");  // the long way round one point
    EXPECT_EQ(LocalTimeAndOffsetText(5.5, 1767225900), "05:35 (UTC+5:30)");
    EXPECT_EQ(LocalTimeAndOffsetText(-0.0, 1767225959), "00:05 (UTC+0)");
}

// ---------------------------------------------------------------------------------------
// The packaged file.

class PackagedFile : public testing::Test {
protected:
    // Runs once for the suite: the packaged file is large, and the tests share one resolver
    // through const access, so none can disturb another.
    static void SetUpTestSuite() {
        CountryFileProblem problem;
        std::optional<CountryFile> file = ReadCountryFile(VELMORA_TEST_CTY, problem);
        ASSERT_TRUE(file) << VELMORA_TEST_CTY << ": line " << problem.line << ": " << problem.text;
        // The resolver takes the file over. From here on it is read back through file(), never
        // from the local variable, which has been moved from.
        resolver_ = new CallResolver(std::move(*file));
    }
    static void TearDownTestSuite() {
        delete resolver_;
        // Reset so that a repeated run of the suite starts from a null pointer and not from a
        // deleted object.
        resolver_ = nullptr;
    }
    static const CallResolver& resolver() { return *resolver_; }
    // The very entities and aliases that results point into, which is what lets the tests below
    // compare addresses.
    static const CountryFile& file() { return resolver_->file(); }
    // An alias holds its entity's position in the list; valid for aliases of this file only.
    static const Entity& entityOf(const Alias& a) { return file().entities[a.entity]; }

    static CallResolver* resolver_;
};

CallResolver* PackagedFile::resolver_ = nullptr;

// Values of the file that have stood for years, east positive.
TEST_F(PackagedFile, ReadsTheEntitiesEastPositive) {
    struct Case {
        const char* prefix;
        const char* name;
        int cq, itu;
        const char* continent;
        // Compared exactly below: turning a sign loses nothing, so the value read and the literal
        // are the same double.
        double lat, lon, offset;
    };
    const Case cases[] = {
        {"EA8", "Canary Islands", 33, 36, "AF", 28.32, -15.85, 0},
        {"4S", "Sri Lanka", 22, 41, "AS", 7.6, 80.7, 5.5},
        {"3D2", "Fiji", 32, 56, "OC", -17.78, 177.92, 12},
        {"K", "United States of America", 5, 8, "NA", 37.6, -91.87, -5},
        {"*IT9", "Sicily", 15, 28, "EU", 37.5, 14, 1},
    };
    for (const Case& c : cases) {
        // Looked up by main prefix, star included, as in *IT9. The assertion after the loop is
        // fatal because the checks that follow dereference the pointer.
        const Entity* e = nullptr;
        for (const Entity& x : file().entities)
            e = x.prefix == c.prefix ? &x : e;
        ASSERT_NE(e, nullptr) << c.prefix;
        EXPECT_EQ(e->name, c.name);
        EXPECT_EQ(e->cqZone, c.cq) << c.prefix;
        EXPECT_EQ(e->ituZone, c.itu) << c.prefix;
        EXPECT_EQ(e->continent, c.continent) << c.prefix;
        EXPECT_EQ(e->centre.lat, c.lat) << c.prefix;
        EXPECT_EQ(e->centre.lon, c.lon) << c.prefix;
        EXPECT_EQ(e->utcOffset, c.offset) << c.prefix;
    }
    // A floor rather than the exact count, so that a later file with more entities still passes.
    EXPECT_GT(file().entities.size(), 340u);
}

TEST_F(PackagedFile, HasItsVersion) {
    const std::string version = CountryFileVersion(file());
    // With eight digits on both sides, comparing the strings orders them as dates; with other
    // lengths it would not, hence the fatal check first.
    ASSERT_EQ(version.size(), 8u);
    EXPECT_GE(version, "20230502");  // Debian 12's, or a later one
    // The version entry is also an alias like the others and resolves as a call does.
    EXPECT_EQ(resolver().Resolve("VER" + version).entity->name, "Canada");
}

// A whole call names its own entity, with its overrides; of the same call in a WAE
// entity and in its parent (Shetland and Scotland, Vienna and Austria) the WAE's.
TEST_F(PackagedFile, ResolvesEveryWholeCallOfTheFile) {
    // Collected in a pass of its own because the starred entity may be listed before or after its
    // parent: whether a parent's copy is to be skipped can't be known until the whole list has
    // been seen.
    std::unordered_set<std::string> inWae;
    for (const Alias& a : file().aliases)
        if (a.exact && entityOf(a).prefix.starts_with('*'))
            inWae.insert(a.text);
    int calls = 0;
    for (const Alias& a : file().aliases) {
        if (!a.exact || (inWae.count(a.text) && !entityOf(a).prefix.starts_with('*')))
            continue;
        const Resolution r = resolver().Resolve(a.text);
        ASSERT_TRUE(r) << a.text;
        // Compares addresses, so an entity with the same name elsewhere in the list would not do.
        EXPECT_EQ(r.entity, &entityOf(a)) << a.text << ": " << r.entity->name;
        // The expected zone is worked out here from the alias, with the entity's as fallback,
        // independently of the resolver.
        EXPECT_EQ(r.cqZone, a.overrides.cqZone.value_or(entityOf(a).cqZone)) << a.text;
        EXPECT_EQ(r.ituZone, a.overrides.ituZone.value_or(entityOf(a).ituZone)) << a.text;
        ++calls;
    }
    // Without a floor, a file read with no whole calls would pass, the loop having checked
    // nothing.
    EXPECT_GT(calls, 10000);
}

// A prefix as a call names its own entity, with its overrides, in either case and with
// blanks around it; unless it is a whole call of the file too.
TEST_F(PackagedFile, ResolvesACallForEveryPrefixOfTheFile) {
    // A whole call wins over a prefix with the same text, so such a prefix could not come back as
    // the alias that matched and is left out.
    std::unordered_set<std::string> whole;
    for (const Alias& a : file().aliases)
        if (a.exact)
            whole.insert(a.text);
    int prefixes = 0;
    for (const Alias& a : file().aliases) {
        if (a.exact || whole.count(a.text))
            continue;
        std::string typed = " " + a.text + "\t";
        for (char& c : typed)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const Resolution r = resolver().Resolve(typed);
        ASSERT_TRUE(r) << a.text;
        // Stricter than comparing entities, since one entity has many prefixes: it must be this
        // very alias that matched. The same prefix listed twice would fail here, because the
        // result can point to just one of them.
        EXPECT_EQ(r.alias, &a) << a.text << ": " << r.entity->name;
        EXPECT_EQ(r.cqZone, a.overrides.cqZone.value_or(entityOf(a).cqZone)) << a.text;
        EXPECT_EQ(r.ituZone, a.overrides.ituZone.value_or(entityOf(a).ituZone)) << a.text;
        ++prefixes;
    }
    EXPECT_GT(prefixes, 7000);
}

// The prefix is the entity's main one, not the alias that matched: IK0ABC/QRP gives I. The zones
// are those after overrides, so II0PN/MM has CQ zone 40 where the other Italian row has 15. Rows
// without an entity carry zeros that are not compared.
struct Portable {
    const char* call;
    CallKind kind;
    const char* entity;
    const char* prefix;
    int cq, itu;
};

// What a contest logger gives for them.
const Portable kPortable[] = {
    {"EA8/DL1ABC", CallKind::Entity, "Canary Islands", "EA8", 33, 36},
    {"DL1ABC/EA8", CallKind::Entity, "Canary Islands", "EA8", 33, 36},
    {"DL1ABC/P", CallKind::Entity, "Fed. Rep. of Germany", "DL", 14, 28},
    {"W1AW/MM", CallKind::MaritimeMobile, nullptr, nullptr, 0, 0},
    {"W1AW/AM", CallKind::AeronauticalMobile, nullptr, nullptr, 0, 0},
    {"K1ABC/4", CallKind::Entity, "United States of America", "K", 5, 8},
    {"KH6/K1ABC", CallKind::Entity, "Hawaii", "KH6", 31, 61},
    {"K1ABC/KH6", CallKind::Entity, "Hawaii", "KH6", 31, 61},
    {"UA9ABC", CallKind::Entity, "Asiatic Russia", "UA9", 17, 30},
    {"UA9ABC/1", CallKind::Entity, "European Russia", "UA", 16, 29},
    {"UA2FBC", CallKind::Entity, "Kaliningrad", "UA2", 15, 29},
    {"IT9ABC", CallKind::Entity, "Sicily", "*IT9", 15, 28},
    {"IS0ABC", CallKind::Entity, "Sardinia", "IS", 15, 28},
    {"4U1ITU", CallKind::Entity, "ITU HQ", "4U1I", 14, 28},
    {"4U1UN", CallKind::Entity, "United Nations HQ", "4U1U", 5, 8},
    {"OH0ABC", CallKind::Entity, "Aland Islands", "OH0", 15, 18},
    {"JW5ABC", CallKind::Entity, "Svalbard", "JW", 40, 18},
    {"9A/IK0ABC", CallKind::Entity, "Croatia", "9A", 15, 28},
    {"IK0ABC/QRP", CallKind::Entity, "Italy", "I", 15, 28},
    {"GM/DL1ABC/LH", CallKind::Entity, "Scotland", "GM", 14, 27},
    {"3D2AG/P", CallKind::Entity, "Rotuma Island", "3D2/r", 32, 56},
    {"II0PN/MM", CallKind::Entity, "Italy", "I", 40, 28},  // a whole call of the file: not at sea
};

TEST_F(PackagedFile, ResolvesThePortableFormsAsAContestLogger) {
    for (const Portable& c : kPortable) {
        const Resolution r = resolver().Resolve(c.call);
        EXPECT_EQ(r.kind, c.kind) << c.call;
        // These rows stop here: their name and prefix are null pointers, which must not be
        // compared with a std::string.
        if (!c.entity) {
            EXPECT_EQ(r.entity, nullptr) << c.call;
            continue;
        }
        ASSERT_TRUE(r) << c.call;
        EXPECT_EQ(r.entity->name, c.entity) << c.call;
        EXPECT_EQ(r.entity->prefix, c.prefix) << c.call;
        EXPECT_EQ(r.cqZone, c.cq) << c.call;
        EXPECT_EQ(r.ituZone, c.itu) << c.call;
    }
}

}  // namespace
