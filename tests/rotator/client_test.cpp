// rotator::Client against servers that misbehave: every outcome a message, no wait longer
// than its timeout, nothing sent that the rotator cannot reach, no reply byte in a message.
#include <gtest/gtest.h>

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
    EXPECT_EQ(client.limits().minAz, -180);
    EXPECT_EQ(client.limits().maxAz, 450);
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
    EXPECT_EQ(server.received().back(), "P -58.6 0");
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
        EXPECT_NE(line.rfind("P ", 0), 0u) << line;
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
        return {hostile + "\n" + hostile + "\n"};
    });
    Client client(kQuick);
    ASSERT_TRUE(client.connect(at(server)).ok());
    Position p;
    const Outcome o = client.position(p);
    EXPECT_EQ(o.kind, Outcome::Kind::BadReply);
    EXPECT_EQ(o.text.find('\x1b'), std::string::npos) << o.text;
    EXPECT_EQ(o.text.find("owned"), std::string::npos) << o.text;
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
