// rotator::Client against servers that misbehave: every outcome a message, no wait longer
// than its timeout, nothing sent that the rotator cannot reach, no reply byte in a message.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fake_rotctld.h"
#include "rotator/client.h"

using namespace velmora::rotator;
using velmora::testing::FakeRotctld;

namespace {

// short, but only a bound: a reply that arrives is never waited for
constexpr Timeouts kQuick{2000, 700};

Address at(const FakeRotctld& server) { return {"127.0.0.1", server.port()}; }

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Client, ConnectsAndReadsTheLimits) {
    FakeRotctld server(FakeRotctld::Rotator("-180.000000", "450.000000"));
    Client client(kQuick);
    const Outcome o = client.connect(at(server));
    ASSERT_TRUE(o.ok()) << o.text;
    ASSERT_TRUE(client.limits());
    EXPECT_EQ(client.limits()->minAz, -180);
    EXPECT_EQ(client.limits()->maxAz, 450);
    EXPECT_TRUE(has(o.text, "Collegato a 127.0.0.1:")) << o.text;
    EXPECT_TRUE(has(o.text, "-180,0\xC2\xB0..450,0\xC2\xB0")) << o.text;
}

TEST(Client, TurnsTheShortWayAndSaysWhatItSent) {
    FakeRotctld server(FakeRotctld::Rotator("-180.000000", "450.000000"));
    Client client(kQuick);
    ASSERT_TRUE(client.connect(at(server)).ok());
    double sent = 0;
    const Outcome o = client.turn(301.4, sent);
    ASSERT_TRUE(o.ok()) << o.text;
    EXPECT_DOUBLE_EQ(sent, -58.6);
    EXPECT_EQ(server.received().back(), "+P -58.6 0");
    EXPECT_TRUE(has(o.text, "301,4")) << o.text;
}

TEST(Client, SendsNothingOutsideTheLimits) {
    FakeRotctld server(FakeRotctld::Rotator("0.000000", "180.000000"));
    Client client(kQuick);
    ASSERT_TRUE(client.connect(at(server)).ok());
    double sent = 0;
    const Outcome o = client.turn(301.4, sent);
    EXPECT_EQ(o.kind, Outcome::Kind::OutOfLimits);
    EXPECT_TRUE(has(o.text, "0,0\xC2\xB0..180,0\xC2\xB0")) << o.text;
    for (const std::string& line : server.received())
        EXPECT_EQ(line.find("P "), std::string::npos) << line;
    EXPECT_TRUE(client.connected());
}

TEST(Client, ARefusalNamesItsMeaningAndTheLimits) {
    FakeRotctld server(FakeRotctld::Rotator("0.000000", "360.000000", true));
    Client client(kQuick);
    ASSERT_TRUE(client.connect(at(server)).ok());
    double sent = 0;
    const Outcome o = client.turn(301.4, sent);
    EXPECT_EQ(o.kind, Outcome::Kind::Refused);
    EXPECT_EQ(o.report, -1);
    EXPECT_TRUE(has(o.text, "valore non valido (RPRT -1)")) << o.text;
    EXPECT_TRUE(has(o.text, "0,0\xC2\xB0..360,0\xC2\xB0")) << o.text;
    EXPECT_TRUE(client.connected());  // a refusal is an answer: the rotator is still there
}

struct Misbehaviour {
    const char* name;
    FakeRotctld::Script script;
    Outcome::Kind kind;
    const char* says;
};

const Misbehaviour kMisbehaviours[] = {
    {"silent", [](const std::string&) { return FakeRotctld::Answer{}; }, Outcome::Kind::NoAnswer,
     "Nessuna risposta"},
    {"half_a_line_then_closes", [](const std::string&) { return FakeRotctld::Answer{"1\n1\nmin_az=0", true}; },
     Outcome::Kind::Lost, "Connessione persa"},
    {"half_a_line_then_silent", [](const std::string&) { return FakeRotctld::Answer{"1\n1\nmin_az=0"}; },
     Outcome::Kind::NoAnswer, "Nessuna risposta"},
    {"closes_at_once", [](const std::string&) { return FakeRotctld::Answer{"", true}; }, Outcome::Kind::Lost,
     "Connessione persa"},
    {"endless_line", [](const std::string&) { return FakeRotctld::Answer{std::string(kMaxReplyBytes + 10, 'x')}; },
     Outcome::Kind::BadReply, "troppo lunga"},
    // another server on rotctld's port: told at its first line, not after the timeout
    {"ssh_server", [](const std::string&) { return FakeRotctld::Answer{"SSH-2.0-OpenSSH_9.2p1\r\n"}; },
     Outcome::Kind::BadReply, "Risposta non valida: non sembra rotctld"},
    {"web_server", [](const std::string&) { return FakeRotctld::Answer{"HTTP/1.1 400 Bad Request\r\n\r\n", true}; },
     Outcome::Kind::BadReply, "Risposta non valida: non sembra rotctld"},
};

class MisbehavingServer : public ::testing::TestWithParam<Misbehaviour> {};

TEST_P(MisbehavingServer, GivesUpWithAMessageAndCloses) {
    FakeRotctld server(GetParam().script);
    Client client(kQuick);
    const Outcome o = client.connect(at(server));
    EXPECT_EQ(o.kind, GetParam().kind) << o.text;
    EXPECT_TRUE(has(o.text, GetParam().says)) << o.text;
    EXPECT_FALSE(client.connected());
}

INSTANTIATE_TEST_SUITE_P(Servers, MisbehavingServer, ::testing::ValuesIn(kMisbehaviours),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Client, NoReplyByteReachesAMessage) {
    // a hostile server's escape sequences would drive the terminal the tool prints to
    const std::string hostile = "\x1b]0;owned\x07\x1b[2J";
    FakeRotctld server([&](const std::string& line) -> FakeRotctld::Answer {
        if (line == "\\dump_state")
            return {"1\n1\nmin_az=0\nmax_az=360\ndone\n"};
        return {"get_pos:\n" + hostile + "\n" + hostile + "\nRPRT 0\n"};
    });
    Client client(kQuick);
    ASSERT_TRUE(client.connect(at(server)).ok());
    Position p;
    const Outcome o = client.position(p);
    EXPECT_EQ(o.kind, Outcome::Kind::BadReply);
    EXPECT_EQ(o.text.find('\x1b'), std::string::npos) << o.text;
    EXPECT_EQ(o.text.find("owned"), std::string::npos) << o.text;
}

// The dummy's \dump_state with the elevation limits given.
std::string dumpState(const char* minAz, const char* maxAz, const char* minEl = "0.000000") {
    return std::string("1\n1\nmin_az=") + minAz + "\nmax_az=" + maxAz + "\nmin_el=" + minEl + "\nmax_el=90.000000\ndone\n";
}

std::string positionReply(const char* az, const char* el) {
    return std::string("get_pos:\nAzimuth: ") + az + "\nElevation: " + el + "\nRPRT 0\n";
}

struct Stray {
    const char* name;
    FakeRotctld::Script script;
};

// The rotator refuses every turn; the strays around its replies must not pass for a yes.
const Stray kStrays[] = {
    {"report_after_the_position",
     [](const std::string& line) -> FakeRotctld::Answer {
         if (line == "\\dump_state")
             return {dumpState("-180", "450")};
         if (line == "+p")
             return {positionReply("0.00", "0.00"), false, "RPRT 0\n"};
         return {FakeRotctld::Echo(line) + "RPRT -1\n"};
     }},
    {"late_reply_after_the_limits",
     [](const std::string& line) -> FakeRotctld::Answer {
         if (line == "\\dump_state")
             return {dumpState("-180", "450"), false, "RPRT 0\n200.00\n0.00\n"};
         if (line == "+p")
             return {positionReply("0.00", "0.00")};
         return {FakeRotctld::Echo(line) + "RPRT -1\n"};
     }},
    {"reply_to_another_command",
     [](const std::string& line) -> FakeRotctld::Answer {
         if (line == "\\dump_state")
             return {dumpState("-180", "450")};
         if (line == "+p")
             return {positionReply("0.00", "0.00"), false, "stop:\nRPRT 0\n"};
         return {FakeRotctld::Echo(line) + "RPRT -1\n"};
     }},
};

class StrayReplies : public ::testing::TestWithParam<Stray> {};

TEST_P(StrayReplies, AnswerNoCommandOfOurs) {
    FakeRotctld server(GetParam().script);
    Client client(kQuick);
    ASSERT_TRUE(client.connect(at(server)).ok());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the strays are there before we ask
    double sent = 0;
    const Outcome o = client.turn(301.4, sent);
    EXPECT_EQ(o.kind, Outcome::Kind::Refused) << o.text;
    EXPECT_EQ(o.report, -1) << o.text;
    EXPECT_TRUE(has(o.text, "Il rotore rifiuta 301,4")) << o.text;
    EXPECT_TRUE(client.connected());
}

INSTANTIATE_TEST_SUITE_P(Servers, StrayReplies, ::testing::ValuesIn(kStrays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Client, SendsTheElevationWithinTheRotatorsLimits) {
    const struct {
        const char* name;
        const char* minEl;
        const char* reading;
        const char* command;
    } cases[] = {
        {"above_a_raised_minimum", "10.000000", "0.00", "P -58.6 10"},  // rotctld -C min_el=10
        {"as_it_is", "0.000000", "12.50", "P -58.6 12.5"},
        {"level", "0.000000", "0.00", "P -58.6 0"},
    };
    for (const auto& c : cases) {
        FakeRotctld server([&](const std::string& line) -> FakeRotctld::Answer {
            if (line == "\\dump_state")
                return {dumpState("-180", "450", c.minEl)};
            if (line == "+p")
                return {positionReply("0.00", c.reading)};
            return {FakeRotctld::Echo(line) + (line == std::string("+") + c.command ? "RPRT 0\n" : "RPRT -1\n")};
        });
        Client client(kQuick);
        ASSERT_TRUE(client.connect(at(server)).ok()) << c.name;
        double sent = 0;
        const Outcome o = client.turn(301.4, sent);
        EXPECT_TRUE(o.ok()) << c.name << ": " << o.text;
        EXPECT_EQ(client.sentCommand(), c.command) << c.name;
    }
}

TEST(Client, LimitsThatCannotBeAreUnknown) {
    const struct {
        const char* name;
        std::string dump;
        const char* accepts;  // the rotator's real range: "0..360" or "-180..180"
        const char* says;
        const char* command;
    } cases[] = {
        {"min_above_max", dumpState("360", "0"), "0..360", "preso come 0..360)", "+P 301.4 0"},
        {"zero_width", dumpState("0", "0"), "-180..180", "preso come -180..180, inviato -58,6\xC2\xB0)",
         "+P -58.6 0"},
        {"not_a_number", dumpState("nan", "360"), "-180..180", "preso come -180..180", "+P -58.6 0"},
        {"refused", "RPRT -11\n", "0..360", "preso come 0..360)", "+P 301.4 0"},
        {"garbled", "1\n1\nwhat=ever\ndone\n", "-180..180", "preso come -180..180", "+P -58.6 0"},
    };
    for (const auto& c : cases) {
        const bool plain = std::string(c.accepts) == "0..360";
        FakeRotctld server([&](const std::string& line) -> FakeRotctld::Answer {
            if (line == "\\dump_state")
                return {c.dump};
            if (line == "+p")
                return {positionReply("0.00", "0.00")};
            const double az = std::atof(line.c_str() + 3);
            const bool inside = plain ? az >= 0 && az <= 360 : az >= -180 && az <= 180;
            return {FakeRotctld::Echo(line) + (inside ? "RPRT 0\n" : "RPRT -1\n")};
        });
        Client client(kQuick);
        const Outcome connected = client.connect(at(server));
        ASSERT_TRUE(connected.ok()) << c.name << ": " << connected.text;
        EXPECT_TRUE(has(connected.text, "limiti sconosciuti")) << c.name << ": " << connected.text;
        EXPECT_FALSE(client.limits()) << c.name;
        double sent = 0;
        const Outcome o = client.turn(301.4, sent);
        ASSERT_TRUE(o.ok()) << c.name << ": " << o.text;
        EXPECT_TRUE(has(o.text, c.says)) << c.name << ": " << o.text;
        EXPECT_EQ(server.received().back(), c.command) << c.name;
    }
}

TEST(Client, AHostNameIsShownAsTheUsageErrorsShowIt) {
    Client client(kQuick);
    const Outcome o = client.connect({"rotore\xE2\x80\xAE\xC2\x9B\xFF.invalid", kDefaultPort});
    EXPECT_EQ(o.kind, Outcome::Kind::Unreachable) << o.text;
    EXPECT_TRUE(has(o.text, "rotore\\u202e\\u009b\\xff.invalid")) << o.text;
    EXPECT_FALSE(has(o.text, "\xE2\x80\xAE")) << o.text;
}

TEST(Client, NobodyListening) {
    int port = 0;
    {
        FakeRotctld gone(FakeRotctld::Rotator("0", "360"));
        port = gone.port();
    }  // the port is free again, and nobody listens on it
    Client client(kQuick);
    const Outcome o = client.connect({"127.0.0.1", port});
    EXPECT_EQ(o.kind, Outcome::Kind::Unreachable);
    EXPECT_TRUE(has(o.text, "Connessione rifiutata")) << o.text;
}

TEST(Client, ACancelCutsTheWaitShort) {
    FakeRotctld server([](const std::string&) { return FakeRotctld::Answer{}; });
    std::atomic<bool> cancel{false};
    Client client({2000, 3600 * 1000}, &cancel);  // an hour: only the cancel can end it
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel = true;
    });
    const Outcome o = client.connect(at(server));
    canceller.join();
    EXPECT_EQ(o.kind, Outcome::Kind::Cancelled);
}

}  // namespace
