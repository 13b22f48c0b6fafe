// ADIF logs: records read in pieces, distances computed, DISTANCE written back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "logformats/adif.h"
#include "qrbtool/logmodes.h"

namespace {

using namespace velmora::qrbtool;
using namespace velmora::logformats::adif;
using velmora::Sink;

struct Outcome {
    std::string out;
    std::vector<std::string> messages;
    Summary summary;
};

// What a writer gives for a text: its output, its messages, its summary.
template <typename Write>
Outcome capture(const std::string& text, Write write) {
    Outcome r;
    std::istringstream in(text);
    r.summary = write(
        FromStream(in), [&](std::string_view t) { return r.out.append(t), true; },
        [&](const std::string& m) { r.messages.push_back(m); });
    return r;
}

Outcome rows(const std::string& text, const char* home = "", bool json = false) {
    return capture(text, [&](const Read& in, const Sink& out, const Complain& complain) {
        return WriteRows(in, home, json, out, complain);
    });
}

Outcome fixed(const std::string& text, const char* home = "", bool overwrite = false) {
    return capture(text, [&](const Read& in, const Sink& out, const Complain& complain) {
        return WriteFixed(in, home, overwrite, out, complain);
    });
}

// A header of free text and fields, records in both cases, a type indicator, a '<' and a
// line break inside values, a UTF-8 name counted in bytes, a comment after the last record.
const std::string kLog =
    "Esportato a mano\r\n<ADIF_VER:5>3.1.0\r\n<PROGRAMID:5>prova\r\n<EOH>\r\n"
    "<CALL:6>IK0ABC <GRIDSQUARE:6>JN61FV <MY_GRIDSQUARE:6>FN31PR <EOR>\r\n"
    "<call:4>K1AB<gridsquare:4>fn42<name:7>M\xC3\xBCller<comment:3>a<b<eor>\r\n"
    "<CALL:5>DL1XX<GRIDSQUARE:8:S>JO62QM12<GRIDSQUARE_EXT:2>AB<NOTES:3>1\n2<DISTANCE:3:N>999<EOR>\r\n"
    "fine del log\r\n";

TEST(AdifReader, HandsOverHeaderRecordsAndTail) {
    std::istringstream in(kLog);
    Reader reader(FromStream(in));
    ASSERT_EQ(reader.next(), Reader::Piece::Header);
    EXPECT_EQ(reader.record().value("PROGRAMID"), "prova");
    std::string all(reader.record().text);
    std::vector<std::string> names;
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(reader.next(), Reader::Piece::Record) << reader.problem();
        EXPECT_EQ(reader.record().number, i);
        all += reader.record().text;
        names.push_back(std::string(reader.record().value("NAME").value_or("")));
    }
    EXPECT_EQ(names[1], "M\xC3\xBCller");
    ASSERT_EQ(reader.next(), Reader::Piece::Tail);
    all += reader.record().text;
    EXPECT_EQ(reader.next(), Reader::Piece::End);
    EXPECT_EQ(all, kLog);
}

TEST(AdifRows, OnePerRecordWithTheComputedDistance) {
    const Outcome r = rows(kLog, "JN61FV");
    EXPECT_EQ(r.out,
              "record\tcall\tgridsquare\tmy_gridsquare\tdistance_km\tazimuth\tdistance\n"
              "1\tIK0ABC\tJN61FV\tFN31PR\t6753.1\t58.4\t\n"
              "2\tK1AB\tfn42\tJN61FV\t6587.9\t301.4\t\n"
              "3\tDL1XX\tJO62QM12AB\tJN61FV\t1181.7\t2.9\t999\n");
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.summary.records, 3);
    const Outcome json = rows(kLog, "JN61FV", true);
    EXPECT_EQ(json.out.substr(0, json.out.find('\n')),
              R"({"record":1,"call":"IK0ABC","gridsquare":"JN61FV","my_gridsquare":"FN31PR","distance_km":6753.1,"azimuth":58.4,"distance":null})");
}

// Records that get no distance, and why.
struct ComputeCase {
    const char* name;
    const char* record;
    const char* home;
    const char* says;  // part of the reason; empty when computed
};

const ComputeCase kCompute[] = {
    {"no_gridsquare", "<CALL:3>K1A<MY_GRIDSQUARE:4>FN31<EOR>", "", "manca GRIDSQUARE"},
    {"no_home", "<GRIDSQUARE:4>FN31<EOR>", "", "manca MY_GRIDSQUARE"},
    {"home_from_option", "<GRIDSQUARE:4>FN31<EOR>", "JN61", ""},
    {"own_beats_option", "<GRIDSQUARE:4>FN31<MY_GRIDSQUARE:2>FN<EOR>", "JN61", "MY_GRIDSQUARE FN: servono 4, 6 o 8"},
    {"two_characters", "<GRIDSQUARE:2>FN<MY_GRIDSQUARE:4>JN61<EOR>", "", "servono 4, 6 o 8"},
    {"ten_characters_alone", "<GRIDSQUARE:10>JN61FV45AB<MY_GRIDSQUARE:4>JN61<EOR>", "", "servono 4, 6 o 8"},
    {"bad_letter", "<GRIDSQUARE:6>JN6IFV<MY_GRIDSQUARE:4>JN61<EOR>", "", "Posizione 4"},
    {"bad_extension", "<GRIDSQUARE:8>JN61FV45<GRIDSQUARE_EXT:1>A<MY_GRIDSQUARE:4>JN61<EOR>", "", "servono 2 o 4"},
    {"extension_of_four", "<GRIDSQUARE:8>JN61FV45<GRIDSQUARE_EXT:4>AB12<MY_GRIDSQUARE:4>JN61<EOR>", "", ""},
    {"blanks_around", "<GRIDSQUARE:8> JN61FV <MY_GRIDSQUARE:4>JN61<EOR>", "", ""},
};

class AdifCompute : public testing::TestWithParam<ComputeCase> {};

TEST_P(AdifCompute, SaysWhy) {
    const ComputeCase& c = GetParam();
    std::istringstream in(c.record);
    Reader reader(FromStream(in));
    ASSERT_EQ(reader.next(), Reader::Piece::Record) << reader.problem();
    const Computed computed = Compute(reader.record(), c.home);
    EXPECT_EQ(computed.km.has_value(), *c.says == '\0') << computed.reason;
    EXPECT_NE(computed.reason.find(c.says), std::string::npos) << computed.reason;
}

INSTANTIATE_TEST_SUITE_P(Table, AdifCompute, testing::ValuesIn(kCompute),
                         [](const auto& info) { return std::string(info.param.name); });

// DISTANCE is "via the specified signal path": the long way round for ANT_PATH L.
struct PathCase {
    const char* name;
    const char* antPath;  // the field, or empty for none
    bool longPath;
};

const PathCase kPaths[] = {
    {"no_ant_path", "", false},
    {"long", "<ANT_PATH:1>L", true},
    {"long_lower_case", "<ant_path:1>l", true},
    {"short", "<ANT_PATH:1>S", false},
    {"grayline", "<ANT_PATH:1>G", false},
};

class AdifPath : public testing::TestWithParam<PathCase> {};

TEST_P(AdifPath, GivesTheDistanceOfThatPath) {
    const PathCase& c = GetParam();
    const double shortKm = 6848.6;  // FN31 to JN61, the short way
    const Outcome r = fixed(std::string("<GRIDSQUARE:4>FN31<MY_GRIDSQUARE:4>JN61") + c.antPath + "<EOR>");
    const std::size_t at = r.out.find("<DISTANCE:");
    ASSERT_NE(at, std::string::npos) << r.out;
    const double km = std::stod(r.out.substr(r.out.find('>', at) + 1));
    if (c.longPath) {
        // the two ways make up one geodesic round the ellipsoid: between a meridian
        // (40,008 km) and the equator (40,075 km)
        EXPECT_GT(km + shortKm, 40007.0) << km;
        EXPECT_LT(km + shortKm, 40076.0) << km;
    } else {
        EXPECT_DOUBLE_EQ(km, shortKm);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AdifPath, testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

// Antipodes (JN61's centre, 41.5 N 13 E, and AE68's, 41.5 S 167 W): every way round is a
// geodesic as long as the short one, and the long way leaves home the other way.
TEST(AdifPath, TheLongWayToTheAntipodeIsTheShortOneReversed) {
    const auto compute = [](const std::string& text) {
        std::istringstream in(text);
        Reader reader(FromStream(in));
        EXPECT_EQ(reader.next(), Reader::Piece::Record) << reader.problem();
        return Compute(reader.record(), "");
    };
    const Computed shortWay = compute("<GRIDSQUARE:4>AE68<MY_GRIDSQUARE:4>JN61<EOR>");
    const Computed longWay = compute("<GRIDSQUARE:4>AE68<MY_GRIDSQUARE:4>JN61<ANT_PATH:1>L<EOR>");
    ASSERT_TRUE(shortWay.km && shortWay.azimuth && longWay.km && longWay.azimuth);
    EXPECT_NEAR(*shortWay.km, 20003.9, 0.1);  // half a meridian
    EXPECT_DOUBLE_EQ(*longWay.km, *shortWay.km);
    EXPECT_NEAR(std::fmod(*shortWay.azimuth + 180, 360), *longWay.azimuth, 1e-9);
}

TEST(AdifPath, OverwriteKeepsALongPathLong) {
    const std::string text = "<GRIDSQUARE:4>FN31<MY_GRIDSQUARE:4>JN61<ANT_PATH:1>L<DISTANCE:7>33000.0<EOR>";
    const Outcome r = fixed(text, "", true);
    EXPECT_EQ(r.out.find("6848.6"), std::string::npos) << r.out;
    EXPECT_EQ(fixed(r.out, "", true).out, r.out);
}

// A read error is no end of the file: wherever it falls, the reading stops with it.
TEST(AdifReader, AReadErrorIsNoEnd) {
    std::string text;
    for (int i = 0; i < 4000; ++i)
        text += "<CALL:3>K1A<GRIDSQUARE:4>FN31<EOR>\n";  // 35 bytes: records straddle 64 KiB
    for (const std::size_t failAt : {std::size_t{0}, std::size_t{1} << 16, std::size_t{35} * 2048}) {
        std::size_t at = 0;
        const Read failing = [&](char* to, std::size_t room) -> long {
            if (at >= failAt)
                return -1;
            const std::size_t n = std::min({room, failAt - at, text.size() - at});
            std::memcpy(to, text.data() + at, n);
            at += n;
            return static_cast<long>(n);
        };
        std::vector<std::string> messages;
        const Summary s = Check(failing, [&](const std::string& m) { messages.push_back(m); });
        EXPECT_FALSE(s.readWhole) << failAt;
        EXPECT_TRUE(s.readError) << failAt;
        EXPECT_TRUE(messages.empty()) << messages[0];  // the caller tells it, with its cause
        EXPECT_EQ(s.problem, "record " + std::to_string(failAt / 35 + 1) + ", riga " + std::to_string(failAt / 35 + 1)) << failAt;
    }
}

TEST(AdifFix, AddsDistanceBeforeEorAndKeepsEveryOtherByte) {
    const Outcome r = fixed(kLog, "JN61FV");
    std::string expected = kLog;
    expected.replace(expected.find("FN31PR <EOR>"), 12, "FN31PR <DISTANCE:6>6753.1<EOR>");
    expected.replace(expected.find("a<b<eor>"), 8, "a<b<distance:6>6587.9<eor>");
    EXPECT_EQ(r.out, expected);
    EXPECT_TRUE(r.summary.readWhole);
    EXPECT_EQ(r.summary.failed, 0);
}

TEST(AdifFix, OverwriteReplacesOnlyTheLengthAndTheValue) {
    const Outcome r = fixed(kLog, "JN61FV", true);
    EXPECT_NE(r.out.find("<DISTANCE:6:N>1181.7<EOR>"), std::string::npos) << r.out;
    const Outcome again = fixed(r.out, "JN61FV", true);
    EXPECT_EQ(again.out, r.out);
}

TEST(AdifFix, AnEmptyDistanceIsFilledIn) {
    const Outcome r = fixed("<GRIDSQUARE:4>FN31<MY_GRIDSQUARE:4>JN61<DISTANCE:0><EOR>");
    EXPECT_EQ(r.out, "<GRIDSQUARE:4>FN31<MY_GRIDSQUARE:4>JN61<DISTANCE:6>6848.6<EOR>");
}

// A record without GRIDSQUARE is no fault of the log (HF logs have none): one note for them
// all. Without a home locator the caller is told how many lack one; a malformed locator
// is named with its record.
TEST(AdifFix, RecordsThatCannotBeComputedStayAndAreCounted) {
    const std::string text = "<CALL:3>K1A<EOR>\n<CALL:3>K2B<GRIDSQUARE:4>FN31<EOR>\n<CALL:3>K3C<EOR>\n"
                             "<GRIDSQUARE:4>FN3I<MY_GRIDSQUARE:4>JN61<EOR>\n";
    const Outcome r = fixed(text);
    EXPECT_EQ(r.out, text);
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_NE(r.messages[0].find("record 4, riga 4: GRIDSQUARE FN3I"), std::string::npos) << r.messages[0];
    EXPECT_EQ(r.messages[1], "2 record non hanno GRIDSQUARE: nessuna distanza per loro");
    EXPECT_EQ(r.summary.noGrid, 2);
    EXPECT_EQ(r.summary.noHome, 1);
    EXPECT_EQ(r.summary.failed, 2);
}

// Files that stop being ADIF, or never were: the message names the record and the line.
struct HostileCase {
    const char* name;
    std::string text;
    bool notAdif;
    const char* says;
};

const HostileCase kHostile[] = {
    {"tag_without_end", "<CALL:3>K1A<EOR>\n<CALL:3", false, "record 2, riga 2: un'etichetta '<' senza '>'"},
    {"tag_cut_by_another", "<CALL:3>K1A<EOR>\n<CALL:3<EOR>", false, "record 2, riga 2: un'etichetta '<' senza '>'"},
    {"length_past_the_end", "<CALL:3>K1A<EOR>\n\n<NAME:40>Mario", false,
     "record 2, riga 3: il valore di NAME annuncia 40 byte, ma il file finisce dopo 5"},
    {"no_eor_at_the_end", "<CALL:3>K1A<EOR><CALL:3>K2B", false, "il file finisce senza <EOR>"},
    {"length_not_a_number", "<CALL:3>K1A<EOR><CALL:x>K2B<EOR>", false, "la lunghezza non \xC3\xA8 un numero"},
    {"tag_without_length", "<CALL:3>K1A<EOR><CALL>K2B<EOR>", false, "manca la lunghezza"},
    {"eor_before_eoh", "Intestazione\n<ADIF_VER:5>3.1.0\n<EOR>", false, "intestazione, riga 3: <EOR> prima di <EOH>"},
    {"eoh_after_a_record", "<CALL:3>K1A<EOR><EOH>", false, "<EOH> fuori posto"},
    {"cr_alone_counts_a_line", "<CALL:3>K1A<EOR>\r\r<CALL:3", false, "record 2, riga 3:"},
    {"empty_file", "", true, "il file \xC3\xA8 vuoto"},
    {"plain_text", "Questo non \xC3\xA8 un log\n", true, "nessun campo"},
    {"reg1test", "[REG1TEST;1]\r\nPWWLo=JO55WW\r\n", true, "un log REG1TEST"},
    {"html", "<html><body>", true, "la prima etichetta"},
};

// Failures name the case, not its bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class AdifHostile : public testing::TestWithParam<HostileCase> {};

TEST_P(AdifHostile, IsReportedAndFixWritesNothing) {
    const HostileCase& c = GetParam();
    const Outcome r = rows(c.text, "JN61FV");
    EXPECT_FALSE(r.summary.readWhole);
    EXPECT_EQ(r.summary.notAdif, c.notAdif);
    EXPECT_NE(r.summary.problem.find(c.says), std::string::npos) << r.summary.problem;
    std::istringstream in(c.text);
    EXPECT_FALSE(Check(FromStream(in), [](const std::string&) {}).readWhole);
}

INSTANTIATE_TEST_SUITE_P(Table, AdifHostile, testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdifHostile, BytesThatAreNotUtf8AreKeptWithANote) {
    const std::string text = "<CALL:3>K1A<NAME:5>Nicol\xF2<GRIDSQUARE:4>FN31<EOR>";
    const Outcome r = fixed(text, "JN61");
    EXPECT_EQ(r.out.substr(0, 32), text.substr(0, 32));
    EXPECT_TRUE(r.summary.readWhole);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find("non sono UTF-8"), std::string::npos) << r.messages[0];
}

// The whole --fix of a file that breaks off halfway: a refusal and no file at all.
TEST(AdifRun, FixOfAFileThatBreaksOffWritesNothing) {
    const auto dir = std::filesystem::temp_directory_path() / ("adif_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const std::string input = (dir / "log.adi").string(), output = (dir / "fixed.adi").string();
    std::ofstream(input, std::ios::binary) << "<CALL:3>K1A<GRIDSQUARE:4>FN31<EOR>\n<CALL:9>K2";
    LogOptions o;
    o.input = input;
    o.home = "JN61";
    o.fix = true;
    o.output = output;
    std::string out, err;
    const int status = RunAdif(
        o, [&](std::string_view t) { return out.append(t), true; }, [&](std::string_view t) { return err.append(t), true; });
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_NE(err.find("--fix non scrive nulla"), std::string::npos) << err;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
