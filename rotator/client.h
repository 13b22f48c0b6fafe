// A session with rotctld: one command at a time, each answered or given up within its
// timeout, every outcome a text in Italian for the status line or the terminal. The
// window's worker thread and velmora-qrb use it alike.
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "protocol.h"
#include "socket.h"

namespace velmora::rotator {

/// How long to wait, in milliseconds.
struct Timeouts {
    int connectMs = 3000;
    int replyMs = 3000;  // from the command sent to the end of its reply
};

/// The longest reply read; rotctld's longest, \dump_state, is some 200 bytes.
inline constexpr std::size_t kMaxReplyBytes = 4096;

/// What became of a request.
struct Outcome {
    enum class Kind {
        Done,
        Refused,       // the rotator answered RPRT n (report holds n)
        OutOfLimits,   // no name of the bearing is inside the rotator's limits: nothing sent
        Unreachable,   // unknown host, connection refused, no connection within the timeout
        NoAnswer,      // connected, but no complete reply within the timeout
        Lost,          // the connection closed, or broke, before the reply was complete
        BadReply,      // a reply too long, or not what the command answers
        Cancelled,
    };
    Kind kind = Kind::Done;
    std::string text;  // for people, Italian, UTF-8; never holds bytes of a reply
    int report = 0;
    bool ok() const { return kind == Kind::Done; }
};

class Client {
public:
    /// cancel: raised by another thread to cut any wait short (Outcome Cancelled); may be
    /// null. Not owned.
    explicit Client(Timeouts timeouts = {}, const std::atomic<bool>* cancel = nullptr);

    /// Connects and reads the rotator's limits (\dump_state). Done: "Collegato a HOST:PORT,
    /// limiti -180,0°..450,0°", or "..., limiti sconosciuti" when the rotator refuses to tell
    /// them or tells limits that cannot be. BadReply ("Risposta non valida: non sembra
    /// rotctld") when what answers is not rotctld.
    Outcome connect(const Address& address);
    void disconnect();
    bool connected() const { return socket_.isOpen(); }
    /// Nothing when the rotator did not tell them (see connect).
    const std::optional<Limits>& limits() const { return limits_; }
    const Address& address() const { return address_; }

    /// Asks for the position (p); Done sets position.
    Outcome position(Position& position);

    /// Turns to bearing (as shown, in [0, 360)): asks for the position, chooses the name of
    /// the bearing to send (ChooseBearing) and sends it with the elevation the rotator has,
    /// held within its elevation limits. With the limits unknown, the bearing goes in
    /// 0..360 and, when the rotator refuses that, in -180..180; the text says which it
    /// took. Done sets sent to the azimuth sent, in the rotator's degrees, and
    /// sentCommand(). OutOfLimits sends nothing.
    Outcome turn(double bearing, double& sent);
    /// The last turn's command as the rotator took it: "P -58.6 0", without its LF.
    const std::string& sentCommand() const { return sentCommand_; }

    Outcome stop();  // S
    Outcome park();  // K

private:
    // Sends command and reads its reply, \dump_state as it is and the others in the
    // extended form, whose echo tells their reply from a stray line. After anything but an
    // answer the connection is closed, since what arrives next could belong to this command.
    Outcome exchange(std::string_view command, ReplyKind kind, std::string& reply);
    Outcome report(std::string_view command, const std::string& what);
    // What waits unread in the socket answers nothing we are about to ask.
    void discardUnread();

    Timeouts timeouts_;
    Socket socket_;
    Address address_;
    std::optional<Limits> limits_;
    std::string pending_;
    std::string sentCommand_;
};

/// The limits for people: "-180,0°..450,0°"; "sconosciuti" for none.
std::string LimitsText(const std::optional<Limits>& limits);

}  // namespace velmora::rotator
