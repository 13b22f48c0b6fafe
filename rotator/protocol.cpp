#include "protocol.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "text/bearing.h"
#include "text/decimal_text.h"
#include "text/strings.h"

namespace velmora::rotator {
namespace {

// The complete lines of text, without their LF (and CR); a last line without LF is not one.
std::vector<std::string_view> completeLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos)
            return lines;
        lines.push_back(Trimmed(text.substr(start, lf - start)));
        start = lf + 1;
    }
}

// The end of the line'th complete line (after its LF).
std::size_t endOfLine(std::string_view text, std::size_t line) {
    std::size_t end = 0;
    for (std::size_t i = 0; i <= line; ++i)
        end = text.find('\n', end) + 1;
    return end;
}

std::optional<double> number(std::string_view s) {
    s = Trimmed(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int> reportCode(std::string_view line) {
    constexpr std::string_view kRprt = "RPRT";
    if (line.substr(0, kRprt.size()) != kRprt)
        return std::nullopt;
    std::string_view digits = Trimmed(line.substr(kRprt.size()));
    int code = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return code;
}

bool isReport(std::string_view line) { return reportCode(line).has_value(); }

// A number of degrees a rotator can count.
std::optional<double> angle(std::string_view s) {
    const std::optional<double> v = number(s);
    if (v && std::fabs(*v) > kMaxDegrees)
        return std::nullopt;
    return v;
}

// "Label:" or "Label: ..."; rotctld's extended replies label their lines and echo their
// command so.
bool hasLabel(std::string_view line, std::string_view label) {
    return line.size() > label.size() && line.substr(0, label.size()) == label && line[label.size()] == ':';
}

// "Label: value" -> value, when the line has that label.
std::optional<double> labelled(std::string_view line, std::string_view label) {
    if (!hasLabel(line, label))
        return std::nullopt;
    return angle(line.substr(label.size() + 1));
}

}  // namespace

AddressParse ParseAddress(std::string_view text) {
    text = Trimmed(text);
    std::string_view host = text, port;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos)
            return {std::nullopt, "manca la ] dopo l'indirizzo IPv6"};
        host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return {std::nullopt, "dopo la ] va :PORTA"};
            port = rest.substr(1);
            if (port.empty())
                return {std::nullopt, "manca la porta dopo i due punti"};
        }
    } else if (const std::size_t colon = text.find(':'); colon != std::string_view::npos &&
                                                         text.find(':', colon + 1) == std::string_view::npos) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (port.empty())
            return {std::nullopt, "manca la porta dopo i due punti"};
    }
    if (host.empty())
        return {std::nullopt, "manca l'indirizzo del rotore (HOST o HOST:PORTA)"};
    for (const char c : host)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f || c == '[' || c == ']')
            return {std::nullopt, "l'indirizzo contiene un carattere non ammesso"};
    Address a{std::string(host), kDefaultPort};
    if (!port.empty()) {
        int p = 0;
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
        if (ec != std::errc() || end != port.data() + port.size() || p < 1 || p > 65535)
            return {std::nullopt, "la porta va da 1 a 65535"};
        a.port = p;
    }
    return {a, {}};
}

std::string AddressText(const Address& address) {
    const bool ipv6 = address.host.find(':') != std::string::npos;
    return (ipv6 ? "[" + address.host + "]" : address.host) + ":" + std::to_string(address.port);
}

std::string SetPositionCommand(double azimuth, double elevation) {
    if (!std::isfinite(azimuth))
        azimuth = 0;
    if (!std::isfinite(elevation))
        elevation = 0;
    std::string command = "P ";
    AppendDecimal(command, TenthOfDegree(azimuth), 1, DecimalMark::Point);
    command += ' ';
    const double el = TenthOfDegree(elevation);
    AppendDecimal(command, el == 0 ? 0.0 : el, el == std::floor(el) ? 0 : 1, DecimalMark::Point);
    command += '\n';
    return command;
}

std::string ExtendedCommand(std::string_view command) {
    std::string extended(1, '+');
    extended += command;
    return extended;
}

std::string_view ExtendedName(std::string_view command) {
    const std::string_view verb = command.substr(0, command.find_first_of(" \n"));
    if (verb == "P")
        return "set_pos";
    if (verb == "p")
        return "get_pos";
    if (verb == "S")
        return "stop";
    if (verb == "K")
        return "park";
    return {};
}

ReplySpan FindExtendedReply(std::string_view received, std::string_view name) {
    const std::vector<std::string_view> lines = completeLines(received);
    std::optional<std::size_t> echo;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!echo && hasLabel(lines[i], name))
            echo = i;
        else if (echo && isReport(lines[i]))
            return {*echo == 0 ? 0 : endOfLine(received, *echo - 1), endOfLine(received, i)};
    }
    return {};
}

bool LooksLikeRotctld(std::string_view received) {
    const std::vector<std::string_view> lines = completeLines(received);
    return lines.empty() || number(lines[0]) || lines[0] == "dump_state:" || isReport(lines[0]);
}

std::size_t ReplyLength(std::string_view received, ReplyKind kind) {
    const std::vector<std::string_view> lines = completeLines(received);
    if (lines.empty())
        return 0;
    const bool extended = lines[0].size() > 1 && lines[0].back() == ':';
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (isReport(lines[i]))
            return endOfLine(received, i);
        if (extended || kind == ReplyKind::Report)
            continue;
        if (kind == ReplyKind::Position && i == 1)
            return endOfLine(received, i);
        if (kind == ReplyKind::DumpState) {
            if (lines[i] == "done")
                return endOfLine(received, i);
            if (i == 5) {
                bool bare = true;
                for (std::size_t j = 0; j <= i; ++j)
                    bare &= number(lines[j]).has_value();
                if (bare)
                    return endOfLine(received, i);
            }
        }
    }
    return 0;
}

std::optional<int> ParseReport(std::string_view reply) {
    for (std::string_view line : completeLines(reply))
        if (const auto code = reportCode(line))
            return code;
    return std::nullopt;
}

Parsed<Position> ParsePosition(std::string_view reply) {
    const std::vector<std::string_view> lines = completeLines(reply);
    const std::optional<int> report = ParseReport(reply);
    if (report && *report != 0)
        return {std::nullopt, *report};
    std::optional<double> az, el;
    if (!lines.empty() && lines[0] == "get_pos:") {
        for (std::string_view line : lines) {
            if (auto v = labelled(line, "Azimuth"))
                az = v;
            if (auto v = labelled(line, "Elevation"))
                el = v;
        }
    } else if (lines.size() >= 2) {
        az = angle(lines[0]);
        el = angle(lines[1]);
    }
    if (!az || !el)
        return {};
    return {Position{*az, *el}, 0};
}

Parsed<Limits> ParseDumpState(std::string_view reply) {
    const std::vector<std::string_view> lines = completeLines(reply);
    const std::optional<int> report = ParseReport(reply);
    if (report && *report != 0)
        return {std::nullopt, *report};
    std::optional<double> minAz, maxAz, minEl, maxEl;
    std::vector<std::string_view> bare;
    bool keyed = false;
    struct Key {
        const char* key;
        const char* label;
        std::optional<double>* to;
    };
    const Key keys[] = {{"min_az", "Minimum Azimuth", &minAz},
                        {"max_az", "Maximum Azimuth", &maxAz},
                        {"min_el", "Minimum Elevation", &minEl},
                        {"max_el", "Maximum Elevation", &maxEl}};
    for (std::string_view line : lines) {
        const std::size_t eq = line.find('=');
        bool known = false;
        for (const Key& k : keys) {
            if (eq != std::string_view::npos && Trimmed(line.substr(0, eq)) == k.key) {
                *k.to = angle(line.substr(eq + 1));
                known = true;
            } else if (hasLabel(line, k.label)) {
                *k.to = labelled(line, k.label);
                known = true;
            }
        }
        if (known || eq != std::string_view::npos)
            keyed = true;
        else if (number(line))
            bare.push_back(line);
    }
    if (!keyed && bare.size() >= 6) {
        minAz = angle(bare[2]);
        maxAz = angle(bare[3]);
        minEl = angle(bare[4]);
        maxEl = angle(bare[5]);
    }
    if (!minAz || !maxAz || !(*minAz < *maxAz))
        return {};
    Limits limits{*minAz, *maxAz};
    if (minEl && maxEl && *minEl <= *maxEl) {
        limits.minEl = *minEl;
        limits.maxEl = *maxEl;
    }
    return {limits, 0};
}

std::string ReportText(int code) {
    // Indexed by Hamlib's rig_errcode_e (RIG_OK 0, RIG_EINVAL 1, ... RIG_EACCESS 22), whose
    // negatives rotctld sends after RPRT; a newer Hamlib's further codes read as unknown.
    static const char* const kTexts[] = {
        "eseguito",                                      // 0
        "valore non valido",                             // 1
        "configurazione non valida",                     // 2
        "memoria esaurita",                              // 3
        "funzione non implementata",                     // 4
        "il rotore non ha risposto in tempo a rotctld",  // 5
        "errore di comunicazione con il rotore",         // 6
        "errore interno di Hamlib",                      // 7
        "errore di protocollo",                          // 8
        "comando rifiutato dal rotore",                  // 9
        "testo troncato",                                // 10
        "funzione non disponibile",                      // 11
        "destinazione non valida",                       // 12
        "errore sul bus di comunicazione",               // 13
        "bus di comunicazione occupato",                 // 14
        "argomento non valido",                          // 15
        "VFO non valido",                                // 16
        "argomento fuori dall'intervallo ammesso",       // 17
        "funzione non pi\xC3\xB9 supportata",            // 18
        "errore di sicurezza",                           // 19
        "apparato spento",                               // 20
        "limite superato",                               // 21
        "accesso negato",                                // 22
    };
    const long long n = code < 0 ? -static_cast<long long>(code) : code;  // long is 32 bits on Windows
    if (n < static_cast<long long>(std::size(kTexts)))
        return kTexts[n];
    return "errore sconosciuto";
}

std::string DegreesText(double degrees) {
    return ItalianNumber(TenthOfDegree(degrees), 1) + "\xC2\xB0";
}

}  // namespace velmora::rotator
