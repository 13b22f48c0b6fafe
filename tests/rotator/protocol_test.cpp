// rotctld's protocol and the choice of the bearing sent, on strings: no socket, no server.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "rotator/bearing.h"
#include "rotator/protocol.h"
#include "rotator/turning.h"

using namespace velmora::rotator;
using velmora::ShownBearing;

namespace {

std::string named(std::string name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// --- the commands -------------------------------------------------------------------------

TEST(Commands, SetPositionWritesOneDecimalWithADotAndElevationZero) {
    const struct {
        double az;
        const char* line;
    } cases[] = {
        {301.4, "P 301.4 0\n"},
        {-58.6, "P -58.6 0\n"},
        {301.4 - 360, "P -58.6 0\n"},  // the subtraction's last bits do not show
        {121.44, "P 121.4 0\n"},
        {0.04, "P 0.0 0\n"},
        {-0.04, "P 0.0 0\n"},  // no "-0.0"
        {449.96, "P 450.0 0\n"},
        {NAN, "P 0.0 0\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetPositionCommand(c.az), c.line) << c.az;
    EXPECT_EQ(kGetPosition, "p\n");
    EXPECT_EQ(kStop, "S\n");
    EXPECT_EQ(kPark, "K\n");
    EXPECT_EQ(kDumpState, "\\dump_state\n");
}

TEST(Commands, SetPositionSendsTheElevationGiven) {
    EXPECT_EQ(SetPositionCommand(-58.6, 10), "P -58.6 10\n");
    EXPECT_EQ(SetPositionCommand(301.4, 12.46), "P 301.4 12.5\n");
    EXPECT_EQ(SetPositionCommand(301.4, -0.01), "P 301.4 0\n");
    EXPECT_EQ(SetPositionCommand(301.4, NAN), "P 301.4 0\n");
    EXPECT_EQ(ExtendedCommand(kGetPosition), "+p\n");
    EXPECT_EQ(ExtendedName("P -58.6 0\n"), "set_pos");
    EXPECT_EQ(ExtendedName(kGetPosition), "get_pos");
    EXPECT_EQ(ExtendedName(kStop), "stop");
    EXPECT_EQ(ExtendedName(kPark), "park");
    EXPECT_EQ(ExtendedName(kDumpState), "");
}

// --- where a reply ends --------------------------------------------------------------------

struct LengthCase {
    const char* name;
    ReplyKind kind;
    const char* received;
    std::size_t length;  // 0: not complete yet
};

// Replies as Debian's rotctld 4.5 writes them, and the old form of \dump_state.
const char kNewDump[] =
    "1\n1\nmin_az=-180.000000\nmax_az=450.000000\nmin_el=0.000000\nmax_el=90.000000\nsouth_zero=0\n"
    "rot_type=AzEl\ndone\n";
const char kOldDump[] = "0\n1\n-180.000000\n450.000000\n0.000000\n90.000000\n";
const char kExtendedDump[] =
    "dump_state:\nrotctld Protocol Ver: 1\nRotor Model: 1\nMinimum Azimuth: -180.000000\nMaximum Azimuth: "
    "450.000000\nMinimum Elevation: 0.000000\nMaximum Elevation: 90.000000\nSouth Zero: 0\nrot_type=AzEl\ndone\n"
    "RPRT 0\n";

const LengthCase kLengths[] = {
    {"report", ReplyKind::Report, "RPRT 0\n", 7},
    {"report_refused", ReplyKind::Report, "RPRT -1\n", 8},
    {"report_half", ReplyKind::Report, "RPRT -", 0},
    {"report_crlf", ReplyKind::Report, "RPRT 0\r\n", 8},
    {"report_extended", ReplyKind::Report, "set_pos: 10 0\nRPRT 0\n", 21},
    {"report_extended_half", ReplyKind::Report, "set_pos: 10 0\n", 0},
    {"report_then_more", ReplyKind::Report, "RPRT 0\nRPRT 0\n", 7},
    {"position", ReplyKind::Position, "3.60\n0.00\n", 10},
    {"position_one_line", ReplyKind::Position, "3.60\n", 0},
    {"position_half_line", ReplyKind::Position, "3.60\n0.0", 0},
    {"position_refused", ReplyKind::Position, "RPRT -8\n", 8},
    {"position_extended", ReplyKind::Position, "get_pos:\nAzimuth: 0.00\nElevation: 0.00\nRPRT 0\n", 46},
    {"position_extended_half", ReplyKind::Position, "get_pos:\nAzimuth: 0.00\nElevation: 0.00\n", 0},
    {"dump_new", ReplyKind::DumpState, kNewDump, sizeof kNewDump - 1},
    {"dump_new_before_done", ReplyKind::DumpState, "1\n1\nmin_az=-180.000000\nmax_az=450.000000\nmin_el=0.0\n"
                                                   "max_el=90.0\nsouth_zero=0\n", 0},
    {"dump_old", ReplyKind::DumpState, kOldDump, sizeof kOldDump - 1},
    {"dump_old_five_lines", ReplyKind::DumpState, "0\n1\n-180.000000\n450.000000\n0.000000\n", 0},
    {"dump_extended", ReplyKind::DumpState, kExtendedDump, sizeof kExtendedDump - 1},
    {"dump_refused", ReplyKind::DumpState, "RPRT -11\n", 9},
    {"nothing", ReplyKind::DumpState, "", 0},
};

class ReplyLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ReplyLengthTest, EndsWhereTheReplyEnds) {
    EXPECT_EQ(ReplyLength(GetParam().received, GetParam().kind), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyLengthTest, ::testing::ValuesIn(kLengths),
                         [](const auto& info) { return named(info.param.name); });

struct SpanCase {
    const char* name;
    const char* received;
    const char* command;  // its extended name
    std::size_t begin, end;  // end 0: not complete yet
};

const SpanCase kSpans[] = {
    {"report", "set_pos: 10 0\nRPRT -1\n", "set_pos", 0, 22},
    {"stray_report_first", "RPRT 0\nset_pos: 10 0\nRPRT -1\n", "set_pos", 7, 29},
    {"late_position_first", "0.00\n0.00\nget_pos:\nAzimuth: 1.00\nElevation: 0.00\nRPRT 0\n", "get_pos", 10, 56},
    {"another_commands_reply", "stop:\nRPRT 0\n", "park", 0, 0},
    {"only_a_stray", "RPRT 0\n", "set_pos", 0, 0},
    {"echo_without_report", "set_pos: 10 0\n", "set_pos", 0, 0},
    {"crlf", "park:\r\nRPRT 0\r\n", "park", 0, 15},
};

class ExtendedReplyTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(ExtendedReplyTest, TheEchoTellsTheReplyFromStrays) {
    const ReplySpan span = FindExtendedReply(GetParam().received, GetParam().command);
    EXPECT_EQ(span.end, GetParam().end);
    if (GetParam().end != 0) {
        EXPECT_EQ(span.begin, GetParam().begin);
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, ExtendedReplyTest, ::testing::ValuesIn(kSpans),
                         [](const auto& info) { return named(info.param.name); });

TEST(Replies, WhatIsNotRotctld) {
    const struct {
        const char* received;
        bool rotctld;
    } cases[] = {
        {"SSH-2.0-OpenSSH_9.2p1 Debian-2\r\n", false},
        {"HTTP/1.1 400 Bad Request\r\n\r\n", false},
        {"220 smtp ESMTP\r\n", false},
        {"SSH-2.0", true},  // no line yet: nothing to tell by
        {"", true},
        {"1\n1\nmin_az=", true},
        {"dump_state:\n", true},
        {"RPRT -11\n", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LooksLikeRotctld(c.received), c.rotctld) << c.received;
}

// --- reading the replies -------------------------------------------------------------------

TEST(Replies, Report) {
    EXPECT_EQ(ParseReport("RPRT 0\n"), 0);
    EXPECT_EQ(ParseReport("RPRT -1\n"), -1);
    EXPECT_EQ(ParseReport("park:\nRPRT 0\n"), 0);
    EXPECT_EQ(ParseReport("RPRT 9\n"), 9);
    EXPECT_EQ(ParseReport("RPRT\n"), std::nullopt);
    EXPECT_EQ(ParseReport("RPRT 0x\n"), std::nullopt);
    EXPECT_EQ(ParseReport("0.00\n0.00\n"), std::nullopt);
    EXPECT_EQ(ParseReport("RPRT 0"), std::nullopt);  // no line yet
}

TEST(Replies, Position) {
    const struct {
        const char* name;
        const char* reply;
        std::optional<double> az, el;
        int report;
    } cases[] = {
        {"plain", "3.60\n0.00\n", 3.6, 0.0, 0},
        {"negative", "-58.60\n0.00\n", -58.6, 0.0, 0},
        {"beyond_360", "449.99\n12.50\n", 449.99, 12.5, 0},
        {"crlf", "1.5\r\n0\r\n", 1.5, 0.0, 0},
        {"extended", "get_pos:\nAzimuth: 121.40\nElevation: 0.00\nRPRT 0\n", 121.4, 0.0, 0},
        {"refused", "RPRT -8\n", {}, {}, -8},
        {"not_a_number", "abc\n0.00\n", {}, {}, 0},
        {"comma", "3,60\n0,00\n", {}, {}, 0},
        {"infinite", "inf\n0\n", {}, {}, 0},
        {"beyond_any_rotator", "1e308\n0\n", {}, {}, 0},
        {"just_beyond", "1000.1\n0\n", {}, {}, 0},
        {"the_last_possible", "-1000\n0\n", -1000.0, 0.0, 0},
        {"elevation_beyond", "10\n1e308\n", {}, {}, 0},
        {"extended_beyond", "get_pos:\nAzimuth: 1e308\nElevation: 0.00\nRPRT 0\n", {}, {}, 0},
        {"one_line", "3.60\n", {}, {}, 0},
    };
    for (const auto& c : cases) {
        const Parsed<Position> p = ParsePosition(c.reply);
        ASSERT_EQ(p.value.has_value(), c.az.has_value()) << c.name;
        EXPECT_EQ(p.report, c.report) << c.name;
        if (c.az) {
            EXPECT_DOUBLE_EQ(p.value->azimuth, *c.az) << c.name;
            EXPECT_DOUBLE_EQ(p.value->elevation, *c.el) << c.name;
        } else {
            EXPECT_EQ(p.garbled(), c.report == 0) << c.name;
        }
    }
}

TEST(Replies, DumpStateInEveryForm) {
    const struct {
        const char* name;
        const char* reply;
        std::optional<double> min, max;
        int report;
    } cases[] = {
        {"new", kNewDump, -180, 450, 0},
        {"new_0_360", "1\n1\nmin_az=0.000000\nmax_az=360.000000\nmin_el=0.000000\ndone\n", 0, 360, 0},
        {"old", kOldDump, -180, 450, 0},
        {"old_0_360", "0\n603\n0.000000\n360.000000\n0.000000\n90.000000\n", 0, 360, 0},
        {"extended", kExtendedDump, -180, 450, 0},
        {"keys_in_any_order", "1\n1\nmax_az=180\nmin_az=-180\ndone\n", -180, 180, 0},
        {"refused", "RPRT -11\n", {}, {}, -11},
        {"no_max", "1\n1\nmin_az=0\ndone\n", {}, {}, 0},
        {"min_above_max", "1\n1\nmin_az=360\nmax_az=0\ndone\n", {}, {}, 0},
        {"old_too_short", "0\n1\n-180\n450\n", {}, {}, 0},
        {"junk", "hello\nworld\ndone\n", {}, {}, 0},
        {"zero_width", "1\n1\nmin_az=90\nmax_az=90\ndone\n", {}, {}, 0},
        {"not_a_number", "1\n1\nmin_az=nan\nmax_az=360\ndone\n", {}, {}, 0},
        {"beyond_any_rotator", "1\n1\nmin_az=-1e308\nmax_az=1e308\ndone\n", {}, {}, 0},
        {"old_beyond", "0\n1\n0\n1e308\n0\n90\n", {}, {}, 0},
    };
    for (const auto& c : cases) {
        const Parsed<Limits> p = ParseDumpState(c.reply);
        ASSERT_EQ(p.value.has_value(), c.min.has_value()) << c.name;
        EXPECT_EQ(p.report, c.report) << c.name;
        if (c.min) {
            EXPECT_DOUBLE_EQ(p.value->minAz, *c.min) << c.name;
            EXPECT_DOUBLE_EQ(p.value->maxAz, *c.max) << c.name;
        }
    }
}

TEST(Replies, ElevationLimits) {
    const struct {
        const char* name;
        const char* reply;
        double minEl, maxEl;
    } cases[] = {
        {"new", "1\n1\nmin_az=-180\nmax_az=450\nmin_el=10.000000\nmax_el=90.000000\ndone\n", 10, 90},
        {"old", "0\n1\n0\n360\n5\n80\n", 5, 80},
        {"extended", kExtendedDump, 0, 90},
        {"none_given", "1\n1\nmin_az=0\nmax_az=360\ndone\n", 0, 90},
        {"upside_down", "1\n1\nmin_az=0\nmax_az=360\nmin_el=90\nmax_el=10\ndone\n", 0, 90},
        {"beyond", "1\n1\nmin_az=0\nmax_az=360\nmin_el=-1e308\nmax_el=90\ndone\n", 0, 90},
    };
    for (const auto& c : cases) {
        const Parsed<Limits> p = ParseDumpState(c.reply);
        ASSERT_TRUE(p.value) << c.name;
        EXPECT_EQ(p.value->minEl, c.minEl) << c.name;
        EXPECT_EQ(p.value->maxEl, c.maxEl) << c.name;
    }
}

TEST(Replies, EveryReportHasAnItalianMeaning) {
    EXPECT_EQ(ReportText(0), "eseguito");
    EXPECT_EQ(ReportText(-1), "valore non valido");  // what a rotator answers out of its limits
    EXPECT_EQ(ReportText(1), ReportText(-1));
    EXPECT_EQ(ReportText(-9), "comando rifiutato dal rotore");
    EXPECT_EQ(ReportText(-11), "funzione non disponibile");
    EXPECT_EQ(ReportText(-22), "accesso negato");
    EXPECT_EQ(ReportText(-23), "errore sconosciuto");
    EXPECT_EQ(ReportText(-2147483647 - 1), "errore sconosciuto");
}

TEST(Texts, DegreesTheItalianWay) {
    EXPECT_EQ(DegreesText(301.4), "301,4\xC2\xB0");
    EXPECT_EQ(DegreesText(-58.6), "-58,6\xC2\xB0");
    EXPECT_EQ(DegreesText(-0.01), "0,0\xC2\xB0");
    EXPECT_EQ(DegreesText(450), "450,0\xC2\xB0");
}

// --- the address ---------------------------------------------------------------------------

TEST(Address, HostAndPort) {
    const struct {
        const char* text;
        const char* host;  // null: refused
        int port;
    } cases[] = {
        {"localhost:4533", "localhost", 4533},
        {"localhost", "localhost", 4533},
        {"  192.168.1.20:4534 ", "192.168.1.20", 4534},
        {"[::1]:4600", "::1", 4600},
        {"[::1]", "::1", 4533},
        {"::1", "::1", 4533},  // a bare IPv6 address: the default port
        {"rotore.lan:65535", "rotore.lan", 65535},
        {"", nullptr, 0},
        {":4533", nullptr, 0},
        {"localhost:", nullptr, 0},
        {"localhost:0", nullptr, 0},
        {"localhost:65536", nullptr, 0},
        {"localhost:45x", nullptr, 0},
        {"[::1", nullptr, 0},
        {"[::1]4533", nullptr, 0},
        {"my host:4533", nullptr, 0},
        {"host\x1b[2J:4533", nullptr, 0},
    };
    for (const auto& c : cases) {
        const AddressParse a = ParseAddress(c.text);
        ASSERT_EQ(a.address.has_value(), c.host != nullptr) << c.text;
        if (!c.host) {
            EXPECT_FALSE(a.problem.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(a.address->host, c.host) << c.text;
        EXPECT_EQ(a.address->port, c.port) << c.text;
    }
    EXPECT_EQ(AddressText({"::1", 4533}), "[::1]:4533");
    EXPECT_EQ(AddressText({"localhost", 4533}), "localhost:4533");
}

// --- the bearing sent ----------------------------------------------------------------------

TEST(Bearing, Aimed) {
    EXPECT_DOUBLE_EQ(AimBearing(301.4, false, 0), 301.4);
    EXPECT_DOUBLE_EQ(AimBearing(301.4, true, 0), 121.4);
    EXPECT_DOUBLE_EQ(AimBearing(121.4, true, 0), 301.4);
    EXPECT_DOUBLE_EQ(AimBearing(350, false, 15), 5.0);    // the offset past north
    EXPECT_DOUBLE_EQ(AimBearing(10, false, -15.5), 354.5);
    EXPECT_DOUBLE_EQ(AimBearing(301.4, true, 10), 131.4);
}

TEST(Bearing, ATieIsShownAndSentAsEverywhere) {
    // 12.25 and 12.75 are exact doubles: the even tenth, as the windows and the tool show them
    EXPECT_EQ(SetPositionCommand(12.25), "P 12.2 0\n");
    EXPECT_EQ(SetPositionCommand(12.75), "P 12.8 0\n");
    EXPECT_EQ(SetPositionCommand(-12.25), "P -12.2 0\n");  // a rotator's own range, not folded
    EXPECT_EQ(DegreesText(12.25), "12,2\xC2\xB0");
    EXPECT_DOUBLE_EQ(AimBearing(12.25, false, 0), 12.2);
}

TEST(Bearing, ArrivedWhateverNameTheReadingHas) {
    const struct {
        double position, target;
        bool arrived;
    } cases[] = {
        {359.6, 0, true},  // a 0..360 rotator sent to north reads back just west of it
        {0.4, 359.9, true},
        {-58.6, 301.4, true},
        {370.5, 10, true},
        {301.4, 301.4, true},
        {302.5, 301.4, false},
        {179, 181.5, false},
        {NAN, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasArrived(c.position, c.target), c.arrived) << c.position << " at " << c.target;
}

struct ChoiceCase {
    const char* name;
    double bearing;
    Limits limits;
    double current;
    std::optional<double> sent;
};

const ChoiceCase kChoices[] = {
    // the dummy's -180..450: from 0 the short turn is west, not 301 degrees east
    {"wide_from_0", 301.4, {-180, 450}, 0, -58.6},
    {"wide_long_path", 121.4, {-180, 450}, 0, 121.4},
    {"wide_from_200", 301.4, {-180, 450}, 200, 301.4},
    {"wide_from_440_past_north", 10, {-180, 450}, 440, 370},
    // a 0..360 rotator is never asked for a negative bearing
    {"plain_0_360", 301.4, {0, 360}, 0, 301.4},
    {"plain_0_360_from_355", 1, {0, 360}, 355, 1},
    {"plain_north_from_350", 0, {0, 360}, 350, 360},  // 360 is inside: the shorter way
    {"plain_north_from_10", 0, {0, 360}, 10, 0},
    // 0..450: the overlap is used where it is nearer
    {"overlap_from_400", 30, {0, 450}, 400, 390},
    {"overlap_from_100", 30, {0, 450}, 100, 30},
    // a south-centred -180..180 rotator
    {"south_centred_west", 301.4, {-180, 180}, 0, -58.6},
    {"south_centred_east", 121.4, {-180, 180}, 0, 121.4},
    {"south_centred_south", 180, {-180, 180}, -170, -180},
    {"south_centred_south_from_east", 180, {-180, 180}, 170, 180},
    // nothing the rotator can reach
    {"half_rotator", 270, {0, 180}, 0, std::nullopt},
    {"limits_from_the_wire_are_reachable", 450 - 360, {-180.000000, 450.000000}, 440, 450},
    {"equally_near_the_lower", 180, {-180, 450}, 0, -180},
    {"not_finite", NAN, {0, 360}, 0, std::nullopt},
};

class ChooseBearingTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseBearingTest, InsideTheLimitsNearestThePosition) {
    const ChoiceCase& c = GetParam();
    const std::optional<double> sent = ChooseBearing(c.bearing, c.limits, c.current);
    ASSERT_EQ(sent.has_value(), c.sent.has_value());
    if (c.sent) {
        EXPECT_NEAR(*sent, *c.sent, 1e-9);
        EXPECT_DOUBLE_EQ(ShownBearing(*sent), ShownBearing(c.bearing));  // the same direction
    }
}

INSTANTIATE_TEST_SUITE_P(Choices, ChooseBearingTest, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return named(info.param.name); });

}  // namespace
