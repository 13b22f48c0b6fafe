// The QSOs of a log that a map draws: which count, where, and from which home.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "logformats/worked.h"

namespace {

using namespace velmora::logformats;

adif::Read from(std::string_view bytes) {
    return [bytes](char* to, std::size_t room) mutable {
        const std::size_t n = std::min(room, bytes.size());
        std::copy_n(bytes.data(), n, to);
        bytes.remove_prefix(n);
        return static_cast<long>(n);
    };
}

std::vector<Unworked> whys(const WorkedLog& log) {
    std::vector<Unworked> out;
    for (const UnworkedQso& u : log.unworked)
        out.push_back(u.why);
    return out;
}

TEST(WorkedEdi, TheQsosThatScore) {
    const std::string log =
        "[REG1TEST;1]\r\nPWWLo=JN63GN\r\n[QSORecords;6]\r\n"
        "260502;1402;I4XCC;1;59;001;59;101;;jn54mk;0;;N;N;\r\n"     // points that differ still count
        "260502;1405;I4XCC;1;59;002;59;102;;JN54MK;0;;N;N;D\r\n"    // marked D
        "260502;1409;i4xcc;1;59;003;59;103;;JN54MK;0;;N;N;\r\n"     // the call again, unmarked
        "260502;1413;OE3XUA;1;59;004;59;104;;JN88;0;;N;N;\r\n"      // four characters
        "260502;1420;IZ3QFG;1;59;005;59;105;;;0;;N;N;\r\n"
        "260502;1431;HG1Z;1;59;006;59;106\r\n";
    const WorkedLog w = WorkedEdi(log, "");
    ASSERT_TRUE(w.problem.empty()) << w.problem;
    EXPECT_EQ(w.home, "JN63GN");
    EXPECT_TRUE(w.homeFromLog);
    ASSERT_EQ(w.qsos.size(), 1u);
    EXPECT_EQ(w.qsos[0].call, "I4XCC");
    EXPECT_EQ(w.qsos[0].locator, "JN54MK");
    EXPECT_EQ(w.qsos[0].time, "2026-05-02 14:02");
    EXPECT_NEAR(w.qsos[0].at.lat, 44 + 10.5 / 24, 1e-12);  // the subsquare's middle
    EXPECT_NEAR(w.qsos[0].at.lon, 10 + 12.5 / 12, 1e-12);
    EXPECT_TRUE(w.bands.empty());
    EXPECT_EQ(whys(w), (std::vector<Unworked>{Unworked::Duplicate, Unworked::Repeated, Unworked::BadLocator,
                                              Unworked::NoLocator, Unworked::Unreadable}));
    EXPECT_EQ(w.unworked[2].text, "riga 7: OE3XUA: JN88 non \xC3\xA8 un locator di 6 caratteri");
    EXPECT_EQ(UnworkedSummary(w),
              "1 doppio, 1 ripetuto senza D, 1 senza locator, 1 con un locator non valido, 1 illeggibile");
}

TEST(WorkedEdi, Refused) {
    struct Case {
        const char* name;
        std::string bytes, home, problem;
        bool notThisFormat;
    };
    const Case cases[] = {
        {"adif", "<CALL:3>K1A<EOR>\n", "", "non \xC3\xA8 un log REG1TEST (la prima riga non \xC3\xA8 [REG1TEST;1])", true},
        {"no home", "[REG1TEST;1]\r\n[QSORecords;0]\r\n", "", "manca PWWLo, il locator di casa", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkedLog w = WorkedEdi(c.bytes, c.home);
        EXPECT_EQ(w.problem, c.problem);
        EXPECT_EQ(w.notThisFormat, c.notThisFormat);
        EXPECT_TRUE(w.qsos.empty());
    }
    // the home given stands in for PWWLo, and says so
    const WorkedLog given = WorkedEdi("[REG1TEST;1]\r\n[QSORecords;0]\r\n", "JN61FV");
    EXPECT_EQ(given.home, "JN61FV");
    EXPECT_FALSE(given.homeFromLog);
    EXPECT_EQ(given.homeNote, "il log non ha PWWLo");
}

TEST(WorkedAdif, RecordsBandsAndHome) {
    struct Case {
        const char* name;
        std::string bytes, home;
        std::string expectedHome, problem;
        bool fromLog;
        std::size_t qsos;
    };
    const std::string two = "<CALL:3>K1A<BAND:2>2M<GRIDSQUARE:4>FN31<MY_GRIDSQUARE:6>JN61fv<EOR>\n"
                            "<CALL:3>K2B<BAND:4>70cm<GRIDSQUARE:6>fn42aa<MY_GRIDSQUARE:6>JN61FV<EOR>\n";
    const Case cases[] = {
        {"agreeing, any case", two, "", "JN61FV", "", true, 2},
        {"agreeing, a home given aside", two, "IO91", "JN61FV", "", true, 2},
        {"one without MY_GRIDSQUARE", two + "<CALL:3>K3C<GRIDSQUARE:4>FN20<EOR>\n", "", "JN61FV", "", true, 3},
        {"disagreeing", two + "<CALL:3>K3C<GRIDSQUARE:4>FN20<MY_GRIDSQUARE:4>JN62<EOR>\n", "IO91", "IO91", "", false, 3},
        {"disagreeing, no home", two + "<CALL:3>K3C<GRIDSQUARE:4>FN20<MY_GRIDSQUARE:4>JN62<EOR>\n", "", "",
         "manca il locator di casa: i record hanno MY_GRIDSQUARE diversi", false, 0},
        {"none, no home", "<CALL:3>K1A<GRIDSQUARE:4>FN31<EOR>\n", "", "",
         "manca il locator di casa: i record non hanno MY_GRIDSQUARE", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkedLog w = WorkedAdif(from(c.bytes), c.home);
        EXPECT_EQ(w.problem, c.problem);
        EXPECT_EQ(w.home, c.expectedHome);
        EXPECT_EQ(w.qsos.size(), c.qsos);
        if (c.problem.empty()) {
            EXPECT_EQ(w.homeFromLog, c.fromLog);
        }
    }
    const WorkedLog w = WorkedAdif(from("<QSO_DATE:8>20260607<TIME_ON:6>081230" + two + "<CALL:2>K4<EOR>\n"
                                        "<CALL:2>K5<GRIDSQUARE:3>FN3<EOR>\n"), "");
    EXPECT_EQ(w.bands, (std::vector<std::string>{"2m", "70cm"}));
    ASSERT_EQ(w.qsos.size(), 2u);
    EXPECT_EQ(w.qsos[0].time, "2026-06-07 08:12");
    EXPECT_EQ(w.qsos[1].locator, "FN42AA");
    EXPECT_EQ(w.qsos[1].time, "");
    EXPECT_EQ(whys(w), (std::vector<Unworked>{Unworked::NoLocator, Unworked::BadLocator}));
    EXPECT_EQ(w.unworked[1].text, "record 4, riga 4: GRIDSQUARE FN3: servono 4, 6 o 8 caratteri");
}

TEST(WorkedAdif, NotAdifOrCutShort) {
    WorkedLog w = WorkedAdif(from("[REG1TEST;1]\r\nPWWLo=JN63GN\r\n"), "JN61FV");
    EXPECT_TRUE(w.notThisFormat);
    EXPECT_NE(w.problem.find("REG1TEST"), std::string::npos);
    w = WorkedAdif(from("<CALL:3>K1A<GRIDSQUARE:4>FN31<EOR>\n<CALL:9>K2"), "JN61FV");
    EXPECT_FALSE(w.notThisFormat);
    EXPECT_FALSE(w.problem.empty());
    EXPECT_TRUE(w.qsos.empty());
}

}  // namespace
