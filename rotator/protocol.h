// rotctld's line protocol (Hamlib's network rotator daemon) as plain text in and out, so
// that the window, the tool and the tests share one reading of it and need no socket.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::rotator {

/// rotctld's port when none is given.
inline constexpr int kDefaultPort = 4533;

/// Where rotctld listens.
struct Address {
    std::string host;
    int port = kDefaultPort;
};

/// An address, or what is wrong with the text (Italian, for people).
struct AddressParse {
    std::optional<Address> address;
    std::string problem;
};

/// Reads "HOST", "HOST:PORT", "[IPV6]" or "[IPV6]:PORT" (blanks around it ignored). A bare
/// IPv6 address without brackets is taken whole, with the default port. The port must be
/// 1..65535; the host must not be empty and holds no blanks or control characters. The
/// host is not looked up here.
AddressParse ParseAddress(std::string_view text);

/// The address as the user reads it back: "host:port", an IPv6 host in brackets.
std::string AddressText(const Address& address);

/// The rotator's range of azimuth, in degrees as the rotator counts them (not folded into
/// [0, 360): a 0..450 or a -180..180 rotator says so here), and of elevation (degrees above
/// the horizon; 0..90 when the rotator does not tell).
struct Limits {
    double minAz = 0;
    double maxAz = 360;
    double minEl = 0;
    double maxEl = 90;
};

/// Degrees beyond which no rotator counts: a position or a limit past +-kMaxDegrees is a
/// malformed reply, not a place to show or to turn to.
inline constexpr double kMaxDegrees = 1000;

/// A position the rotator reports: degrees as it counts them, azimuth possibly below 0 or
/// above 360 (see Limits).
struct Position {
    double azimuth = 0;
    double elevation = 0;
};

/// The commands, each a line ending in LF. SetPositionCommand writes the azimuth with one
/// decimal (rounded, a dot as decimal mark whatever the locale) and the elevation rounded to
/// a tenth, without decimals when whole: "P -58.6 0\n", "P 301.4 12.5\n". A non-finite
/// number is written 0 (callers never send one).
std::string SetPositionCommand(double azimuth, double elevation = 0);
inline constexpr std::string_view kGetPosition = "p\n";
inline constexpr std::string_view kStop = "S\n";
inline constexpr std::string_view kPark = "K\n";
inline constexpr std::string_view kDumpState = "\\dump_state\n";

/// What a command answers: P, S and K a report, p a position, \dump_state the limits.
enum class ReplyKind { Report, Position, DumpState };

/// A command in rotctld's extended form ("+P -58.6 0\n"), whose reply starts by naming the
/// command it answers, so that a stray line cannot pass for it.
std::string ExtendedCommand(std::string_view command);

/// The name rotctld's extended reply to command starts with: "set_pos" for P, "get_pos" for
/// p, "stop" for S, "park" for K; empty for any other command.
std::string_view ExtendedName(std::string_view command);

/// Where the extended reply named name lies in received: begin at its first line ("name:"
/// and what rotctld echoes after it), end after its "RPRT n" line; end is 0 while it is not
/// complete. Lines before the named one answer no command of ours (a stray line, a reply
/// that came late) and are passed over.
struct ReplySpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};
ReplySpan FindExtendedReply(std::string_view received, std::string_view name);

/// Whether received, the start of the reply to \dump_state, can be rotctld's: its first
/// line is a number (the protocol version), "dump_state:" or "RPRT n". True while no line
/// is complete.
bool LooksLikeRotctld(std::string_view received);

/// The length of the first complete reply of this kind at the start of received, 0 while
/// it is not complete. A reply ends with a line (LF; a CR before it is ignored):
/// - Report: at the first "RPRT n" line (an extended reply's echo lines come before it);
/// - Position: after two lines, or at a first line "RPRT n" (refused); an extended reply
///   (first line "get_pos:") at its "RPRT n" line;
/// - DumpState: at a line "done" or "RPRT n", or, in the old form without keys, after six
///   lines (protocol version, model, min_az, max_az, min_el, max_el); an extended reply
///   (first line "dump_state:") at its "RPRT n" line.
std::size_t ReplyLength(std::string_view received, ReplyKind kind);

/// A reply's "RPRT n" code: 0 done, negative (rotctld writes -n) or positive a Hamlib
/// error. Nothing when no line of reply is "RPRT" and an integer.
std::optional<int> ParseReport(std::string_view reply);

/// A reply read as a value: the value, or the rotator's refusal (report != 0), or neither
/// (the reply is not what the command answers).
template <typename T>
struct Parsed {
    std::optional<T> value;
    int report = 0;
    bool garbled() const { return !value && report == 0; }
};

/// The reply to p: "AZ\nEL\n", or extended "get_pos:\nAzimuth: AZ\nElevation: EL\nRPRT 0\n",
/// numbers with a dot; "RPRT n" (n != 0) is a refusal. A number that is not finite or is
/// beyond +-kMaxDegrees is garbled.
Parsed<Position> ParsePosition(std::string_view reply);

/// The reply to \dump_state, in any of its forms:
/// - new: lines "key=value", of which min_az and max_az count;
/// - old: bare numbers, protocol version, model, min_az, max_az, min_el, max_el;
/// - extended: "Minimum Azimuth: N" and "Maximum Azimuth: N" lines (and the same of
///   Elevation).
/// Azimuth limits with min_az >= max_az, not finite or beyond +-kMaxDegrees are garbled.
/// Elevation limits that fail the same tests, or are missing, are left at 0..90, since an
/// azimuth-only rotator's say nothing that matters.
Parsed<Limits> ParseDumpState(std::string_view reply);

/// What an RPRT code means, in Italian ("valore non valido" for -1); the sign does not
/// matter; an unknown code gives "errore sconosciuto".
std::string ReportText(int code);

/// Degrees as an Italian reads them, one decimal and a comma: "301,4°" (UTF-8). -0.0 is
/// written 0,0°.
std::string DegreesText(double degrees);

}  // namespace velmora::rotator
