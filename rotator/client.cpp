#include "client.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "bearing.h"
#include "text/printable.h"

namespace velmora::rotator {
namespace {

using Clock = std::chrono::steady_clock;

Outcome failure(Outcome::Kind kind, std::string text) { return {kind, std::move(text), 0}; }

}  // namespace

std::string LimitsText(const std::optional<Limits>& limits) {
    return limits ? DegreesText(limits->minAz) + ".." + DegreesText(limits->maxAz) : "sconosciuti";
}

Client::Client(Timeouts timeouts, const std::atomic<bool>* cancel) : timeouts_(timeouts), socket_(cancel) {}

void Client::disconnect() {
    socket_.close();
    pending_.clear();
}

Outcome Client::connect(const Address& address) {
    disconnect();
    address_ = address;
    limits_.reset();
    // a host name is the user's text, or a saved one: shown, it must not drive the terminal
    const std::string where = Printable(AddressText(address));
    switch (socket_.connect(address.host, address.port, timeouts_.connectMs)) {
    case Socket::Status::Ok: break;
    case Socket::Status::UnknownHost:
        return failure(Outcome::Kind::Unreachable, "Indirizzo sconosciuto: " + Printable(address.host));
    case Socket::Status::NoResolver:
        return failure(Outcome::Kind::Unreachable, "Il nome " + Printable(address.host) +
                                                       " non si pu\xC3\xB2 cercare ora: il servizio dei nomi non risponde");
    case Socket::Status::SlowResolver:
        return failure(Outcome::Kind::Unreachable, "Il servizio dei nomi non ha trovato " + Printable(address.host) +
                                                       " entro " + std::to_string(timeouts_.connectMs / 1000) + " s");
    case Socket::Status::Refused:
        return failure(Outcome::Kind::Unreachable,
                       "Connessione rifiutata da " + where + ": rotctld non \xC3\xA8 in ascolto su quella porta");
    case Socket::Status::Timeout:
        return failure(Outcome::Kind::Unreachable, "Nessuna risposta da " + where + " entro " +
                                                       std::to_string(timeouts_.connectMs / 1000) + " s");
    case Socket::Status::Cancelled: return failure(Outcome::Kind::Cancelled, "Annullato");
    default: return failure(Outcome::Kind::Unreachable, "Impossibile collegarsi a " + where);
    }
    std::string reply;
    Outcome o = exchange(kDumpState, ReplyKind::DumpState, reply);
    if (!o.ok())
        return o;
    limits_ = ParseDumpState(reply).value;
    return {Outcome::Kind::Done, "Collegato a " + where + ", limiti " + LimitsText(limits_), 0};
}

Outcome Client::exchange(std::string_view command, ReplyKind kind, std::string& reply) {
    if (!socket_.isOpen())
        return failure(Outcome::Kind::Lost, "Non collegato");
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeouts_.replyMs);
    auto left = [&] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return ms > 0 ? static_cast<int>(ms) : 0;
    };
    auto broken = [&](Socket::Status s) {
        disconnect();
        switch (s) {
        case Socket::Status::Timeout:
            return failure(Outcome::Kind::NoAnswer, "Nessuna risposta dal rotore entro " +
                                                        std::to_string(timeouts_.replyMs / 1000) + " s");
        case Socket::Status::Cancelled: return failure(Outcome::Kind::Cancelled, "Annullato");
        default: return failure(Outcome::Kind::Lost, "Connessione persa con " + Printable(AddressText(address_)));
        }
    };
    const bool plain = kind == ReplyKind::DumpState;
    const std::string_view name = ExtendedName(command);
    discardUnread();
    if (const Socket::Status s = socket_.send(plain ? std::string(command) : ExtendedCommand(command), left());
        s != Socket::Status::Ok)
        return broken(s);
    for (;;) {
        if (plain && !LooksLikeRotctld(pending_)) {
            disconnect();
            return failure(Outcome::Kind::BadReply, "Risposta non valida: non sembra rotctld");
        }
        const ReplySpan span = plain ? ReplySpan{0, ReplyLength(pending_, kind)} : FindExtendedReply(pending_, name);
        if (span.end != 0) {
            reply = pending_.substr(span.begin, span.end - span.begin);
            pending_.erase(0, span.end);
            return {};
        }
        if (pending_.size() >= kMaxReplyBytes) {
            disconnect();
            return failure(Outcome::Kind::BadReply, "Risposta del rotore troppo lunga: collegamento chiuso");
        }
        if (const Socket::Status s = socket_.receive(pending_, kMaxReplyBytes, left()); s != Socket::Status::Ok)
            return broken(s);
    }
}

void Client::discardUnread() {
    pending_.clear();  // what arrived after the previous reply
    std::string unread;
    while (socket_.isOpen() && socket_.receive(unread, kMaxReplyBytes, 0) == Socket::Status::Ok && !unread.empty())
        unread.clear();
}

Outcome Client::position(Position& position) {
    std::string reply;
    if (Outcome o = exchange(kGetPosition, ReplyKind::Position, reply); !o.ok())
        return o;
    const Parsed<Position> parsed = ParsePosition(reply);
    if (parsed.value) {
        position = *parsed.value;
        return {};
    }
    if (parsed.report != 0)
        return {Outcome::Kind::Refused,
                "Il rotore non d\xC3\xA0 la posizione: " + ReportText(parsed.report) + " (RPRT " +
                    std::to_string(parsed.report) + ")",
                parsed.report};
    disconnect();
    return failure(Outcome::Kind::BadReply, "Risposta del rotore non valida alla richiesta della posizione");
}

Outcome Client::report(std::string_view command, const std::string& what) {
    std::string reply;
    if (Outcome o = exchange(command, ReplyKind::Report, reply); !o.ok())
        return o;
    const std::optional<int> code = ParseReport(reply);
    if (!code) {
        disconnect();
        return failure(Outcome::Kind::BadReply, "Risposta del rotore non valida");
    }
    if (*code != 0)
        return {Outcome::Kind::Refused,
                "Il rotore rifiuta " + what + ": " + ReportText(*code) + " (RPRT " + std::to_string(*code) + ")",
                *code};
    return {};
}

Outcome Client::turn(double bearing, double& sent) {
    Position now;
    if (Outcome o = position(now); !o.ok())
        return o;
    const Limits held = limits_.value_or(Limits{});
    const double elevation = std::clamp(now.elevation, held.minEl, held.maxEl);
    // unknown limits: every rotator counts some of 0..360 or -180..180, so one of them goes
    std::optional<double> chosen = limits_ ? ChooseBearing(bearing, *limits_, now.azimuth) : bearing;
    if (!chosen)
        return failure(Outcome::Kind::OutOfLimits, "Il rotore non arriva a " + DegreesText(bearing) +
                                                       ": i suoi limiti sono " + LimitsText(limits_));
    std::string command = SetPositionCommand(*chosen, elevation);
    Outcome o = report(command, DegreesText(bearing));
    std::string scale;
    if (!limits_) {
        scale = "0..360";
        if (o.kind == Outcome::Kind::Refused && bearing > 180) {
            chosen = bearing - 360;
            command = SetPositionCommand(*chosen, elevation);
            o = report(command, DegreesText(bearing));
            scale = "-180..180";
        }
    }
    if (o.kind == Outcome::Kind::Refused)
        o.text += ", limiti " + LimitsText(limits_);
    if (!o.ok())
        return o;
    sent = TenthOfDegree(*chosen);
    command.pop_back();  // its LF
    sentCommand_ = command;
    std::string text = "In rotazione verso " + DegreesText(bearing);
    if (!limits_)
        text += " (limiti sconosciuti: preso come " + scale + (sent != bearing ? ", inviato " + DegreesText(sent) : "") + ")";
    else if (sent != bearing)
        text += " (inviato " + DegreesText(sent) + ")";
    return {Outcome::Kind::Done, text, 0};
}

Outcome Client::stop() {
    Outcome o = report(kStop, "l'arresto");
    if (o.ok())
        o.text = "Rotore fermato";
    return o;
}

Outcome Client::park() {
    Outcome o = report(kPark, "il parcheggio");
    if (o.ok())
        o.text = "In parcheggio";
    return o;
}

}  // namespace velmora::rotator
