#include "qrbtool/edi.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "geometry/region1.h"
#include "qrbtool/output.h"
#include "qrbtool/row.h"

namespace velmora::qrbtool::edi {
namespace {

constexpr std::size_t kQsoFields = 15;

// One line of the file: its text without the line end, where it starts, and how it ends.
struct Line {
    std::string_view text;
    std::size_t offset;
    long number;
    bool loneCr;  // ended by a CR that no LF follows
};

std::vector<Line> splitLines(std::string_view bytes, std::size_t start) {
    std::vector<Line> lines;
    long number = 0;
    std::size_t i = start;
    while (i < bytes.size()) {
        std::size_t end = i;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        Line line{bytes.substr(i, end - i), i, ++number, false};
        if (end < bytes.size() && bytes[end] == '\r') {
            ++end;
            if (end < bytes.size() && bytes[end] == '\n')
                ++end;
            else
                line.loneCr = true;
        } else if (end < bytes.size()) {
            ++end;
        }
        lines.push_back(line);
        i = end;
    }
    return lines;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && sameText(s.substr(0, prefix.size()), prefix);
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    return u;
}

// A whole number of decimal digits only, as the format writes its counts and points.
std::optional<long long> number(std::string_view s) {
    s = trimmed(s);
    long long v = 0;
    if (s.empty() || s.size() > 15 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

std::vector<std::string_view> split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = s.find(separator);
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        s.remove_prefix(at + 1);
    }
}

std::string lineText(long line, std::string_view text) {
    return line > 0 ? "riga " + std::to_string(line) + ": " + std::string(text) : std::string(text);
}

void error(Log& log, long line, std::string text) { log.problems.push_back({line, std::move(text), true}); }

// The first field of a claim such as CQSOs or CWWLs, as a number.
std::optional<long long> firstNumber(const Claim& c) { return c.present ? number(split(c.value, ';')[0]) : std::nullopt; }

// Reads and scores one line of the QSO section.
Qso readQso(const Line& line, std::string_view home, long multiplier, Log& log) {
    Qso q;
    q.line = line.number;
    const std::vector<std::string_view> f = split(line.text, ';');
    if (f.size() > 2)
        q.call = std::string(f[2]);
    if (f.size() > 9)
        q.wwl = std::string(trimmed(f[9]));
    if (f.size() != kQsoFields) {
        error(log, line.number,
              "servono " + std::to_string(kQsoFields) + " campi separati da ';' (trovati " + std::to_string(f.size()) + ")");
        return q;
    }
    const std::string_view claimed = trimmed(f[10]);
    q.claimed = std::string(claimed);
    q.pointsOffset = line.offset + static_cast<std::size_t>(claimed.data() - line.text.data());
    q.pointsLength = claimed.size();
    const bool duplicate = sameText(trimmed(f[14]), "D");
    const Region1Score score = Region1QsoPoints(home, q.wwl, multiplier, duplicate);
    q.km = score.km;
    q.points = score.points;
    const std::optional<long long> claim = number(claimed);
    q.claimMatches = claim && *claim == q.points;
    q.status = duplicate        ? QsoStatus::Duplicate
               : !score.km      ? QsoStatus::InvalidWwl
               : q.claimMatches ? QsoStatus::Ok
                                : QsoStatus::Differs;
    return q;
}

struct Key {
    Claim* claim;
    std::string_view key;
};

// The claims against what the QSOs give, and whether the total can be rechecked.
void checkClaims(Log& log, const Claim bonuses[3]) {
    if (const auto n = firstNumber(log.cqsos); log.cqsos.present)
        log.cqsos.ok = n && *n == log.valid;
    if (const auto n = number(log.cqsop.value); log.cqsop.present)
        log.cqsop.ok = n && *n == log.totalPoints;
    if (const auto n = firstNumber(log.cwwls); log.cwwls.present)
        log.cwwls.ok = n && *n == log.squares;
    if (log.codxc.present) {
        const std::vector<std::string_view> f = split(log.codxc.value, ';');
        if (!log.best) {
            log.codxc.ok = trimmed(log.codxc.value).empty();
        } else {
            const Qso& b = log.qsos[*log.best];
            const auto km = f.size() == 3 ? number(f[2]) : std::nullopt;
            const auto whole = static_cast<long long>(std::floor(*b.km));
            // the whole kilometres, or the km-points some programs write there
            log.codxc.ok = km && sameText(trimmed(f[0]), trimmed(b.call)) && sameText(trimmed(f[1]), b.wwl) &&
                           (*km == whole || *km == Region1KmPoints(*b.km));
        }
    }
    if (!log.ctosc.present)
        return;
    const auto claimedTotal = number(log.ctosc.value), claimedPoints = number(log.cqsop.value);
    long long bonus = 0;
    bool bonusKnown = true;
    for (int i = 0; i < 3; ++i) {
        if (!bonuses[i].present)
            continue;
        const auto b = number(bonuses[i].value);
        bonusKnown &= b.has_value();
        bonus += b.value_or(0);
    }
    if (claimedTotal && claimedPoints && bonusKnown && *claimedTotal == *claimedPoints + bonus) {
        log.bonus = bonus;
        log.total = log.totalPoints + bonus;
        log.ctosc.ok = *claimedTotal == *log.total;
        return;
    }
    std::string why = "CToSc non ricalcolato: ";
    if (!claimedTotal)
        why += "il totale dichiarato non \xC3\xA8 un numero";
    else if (!claimedPoints)
        why += "manca CQSOP, o non \xC3\xA8 un numero";
    else if (!bonusKnown)
        why += "un bonus dichiarato (CWWLB, CExcB, CDXCB) non \xC3\xA8 un numero";
    else
        why += "il totale dichiarato (" + std::to_string(*claimedTotal) + ") non \xC3\xA8 CQSOP pi\xC3\xB9 i bonus dichiarati (" +
               std::to_string(*claimedPoints + bonus) + "): segue un'altra regola, per esempio un moltiplicatore";
    log.problems.push_back({log.ctosc.line, why, false});
}

// "What: computed; KEY dichiara claimed", and whether they differ.
void appendClaimLine(std::string& out, const char* what, long long computed, const Claim& claim, const char* key) {
    out += std::string(what) + ": " + std::to_string(computed);
    if (!claim.present) {
        out += "; " + std::string(key) + " assente\n";
        return;
    }
    out += "; " + std::string(key) + " dichiara " + std::string(trimmed(split(claim.value, ';')[0]));
    out += claim.ok ? "\n" : ": DIVERSO\n";
}

}  // namespace

const char* StatusName(QsoStatus status) {
    switch (status) {
    case QsoStatus::Ok: return "ok";
    case QsoStatus::Differs: return "differs";
    case QsoStatus::Duplicate: return "duplicate";
    case QsoStatus::InvalidWwl: return "invalid_wwl";
    case QsoStatus::Malformed: return "malformed";
    }
    return "";
}

bool Log::readWhole() const {
    return std::none_of(problems.begin(), problems.end(), [](const Problem& p) { return p.error; });
}

bool Log::scoresAsClaimed() const {
    return readWhole() && cqsos.ok && cqsop.ok && cwwls.ok && codxc.ok && ctosc.ok &&
           std::all_of(qsos.begin(), qsos.end(), [](const Qso& q) { return q.claimMatches; });
}

Log ReadLog(std::string_view bytes, std::string_view home) {
    Log log;
    const std::size_t start = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    const std::vector<Line> lines = splitLines(bytes, start);
    std::size_t i = 0;
    while (i < lines.size() && trimmed(lines[i].text).empty())
        ++i;
    if (i == lines.size() || !sameText(trimmed(lines[i].text), "[REG1TEST;1]"))
        return log;
    log.reg1test = true;

    Claim pwwlo, bonuses[3];
    const Key keys[] = {{&pwwlo, "PWWLo"},       {&log.cqsos, "CQSOs"},     {&log.cqsop, "CQSOP"},
                           {&log.cwwls, "CWWLs"},   {&log.codxc, "CODXC"},     {&log.ctosc, "CToSc"},
                           {&bonuses[0], "CWWLB"}, {&bonuses[1], "CExcB"}, {&bonuses[2], "CDXCB"}};
    enum class Section { Header, Remarks, Qsos, After } section = Section::Header;
    std::vector<const Line*> qsoLines;
    const Line* recordsLine = nullptr;
    long declared = 0;
    long firstNotUtf8 = 0, notUtf8 = 0;
    for (const Line& line : lines) {
        if (line.loneCr)
            error(log, line.number, "la riga finisce con un CR da solo (servono CR LF o LF)");
        if (!IsUtf8(line.text) && notUtf8++ == 0)
            firstNotUtf8 = line.number;
        if (&line <= &lines[i])
            continue;
        const std::string_view t = trimmed(line.text);
        if (section == Section::Qsos && !t.empty() && t.front() == '[')
            section = Section::After;
        if (section != Section::Qsos && section != Section::After && startsWith(t, "[QSORecords;")) {
            const std::string_view n = t.substr(12);
            const auto count = !n.empty() && n.back() == ']' ? number(n.substr(0, n.size() - 1)) : std::nullopt;
            if (!count)
                error(log, line.number, "[QSORecords;N] senza un numero di QSO");
            declared = static_cast<long>(count.value_or(0));
            recordsLine = &line;
            section = Section::Qsos;
        } else if (section == Section::Header && sameText(t, "[Remarks]")) {
            section = Section::Remarks;
        } else if (section == Section::Header && !t.empty() && t.front() != '[') {
            const std::size_t eq = line.text.find('=');
            if (eq == std::string_view::npos) {
                error(log, line.number, "una riga dell'intestazione senza '=' (servono righe Chiave=valore)");
                continue;
            }
            const std::string_view key = trimmed(line.text.substr(0, eq));
            for (const Key& h : keys) {
                if (!sameText(key, h.key) || h.claim->present)
                    continue;
                const std::string_view value = line.text.substr(eq + 1);
                *h.claim = {true, line.number, line.offset + eq + 1, value.size(), std::string(value)};
            }
        } else if (section == Section::Qsos && !t.empty()) {
            qsoLines.push_back(&line);
        }
    }
    if (notUtf8 > 0)
        log.problems.push_back({firstNotUtf8,
                                std::to_string(notUtf8) + (notUtf8 == 1 ? " riga ha" : " righe hanno") +
                                    " byte che non sono UTF-8 (Windows-1252?): restano come sono",
                                false});
    if (!recordsLine)
        error(log, 0, "manca la sezione [QSORecords;N]");
    else if (declared != static_cast<long>(qsoLines.size()))
        error(log, recordsLine->number,
              "[QSORecords;" + std::to_string(declared) + "] annuncia " + std::to_string(declared) + " QSO, ma ne seguono " +
                  std::to_string(qsoLines.size()));

    const std::string_view ownWwl = pwwlo.present ? trimmed(pwwlo.value) : std::string_view();
    if (!ownWwl.empty()) {
        if (Region1Centre(ownWwl))
            log.home = std::string(ownWwl);
        else
            error(log, pwwlo.line, "PWWLo=" + std::string(ownWwl) + ": non \xC3\xA8 un locator di 6 caratteri (da AA00AA a RR99XX)");
    } else if (!home.empty()) {
        log.home = std::string(home);
        log.homeFromOption = true;
    } else {
        error(log, pwwlo.line, "manca PWWLo, il locator di casa: indicalo con --home");
    }
    if (log.cqsos.present) {
        const std::vector<std::string_view> f = split(log.cqsos.value, ';');
        const auto m = f.size() > 1 && !trimmed(f[1]).empty() ? number(f[1]) : std::optional<long long>(1);
        if (m && *m >= 1 && *m <= 1000000)
            log.multiplier = static_cast<long>(*m);
        else
            error(log, log.cqsos.line, "CQSOs: il moltiplicatore di banda non \xC3\xA8 un numero da 1 in su");
    }
    if (log.home.empty())
        return log;

    std::set<std::string> squares;
    for (const Line* line : qsoLines) {
        log.qsos.push_back(readQso(*line, log.home, log.multiplier, log));
        const Qso& q = log.qsos.back();
        switch (q.status) {
        case QsoStatus::Duplicate: ++log.duplicates; break;
        case QsoStatus::InvalidWwl: ++log.invalidWwl; break;
        case QsoStatus::Malformed: ++log.malformed; break;
        case QsoStatus::Ok:
        case QsoStatus::Differs:
            ++log.valid;
            squares.insert(upper(std::string_view(q.wwl).substr(0, 4)));
            if (!log.best || *q.km > *log.qsos[*log.best].km)
                log.best = log.qsos.size() - 1;
            break;
        }
        log.totalPoints += q.points;
    }
    log.squares = static_cast<long>(squares.size());
    checkClaims(log, bonuses);
    return log;
}

std::string BestDxClaim(const Log& log) {
    if (!log.best)
        return {};
    const Qso& b = log.qsos[*log.best];
    return std::string(trimmed(b.call)) + ";" + b.wwl + ";" + std::to_string(static_cast<long long>(std::floor(*b.km)));
}

std::string Report(const Log& log) {
    std::string out = "Log REG1TEST: " + std::to_string(log.qsos.size()) + " QSO letti, " + std::to_string(log.valid) +
                      " validi, " + std::to_string(log.duplicates) + " doppi, " + std::to_string(log.invalidWwl) +
                      " con locator non valido";
    if (log.malformed > 0)
        out += ", " + std::to_string(log.malformed) + " righe malformate";
    out += "\nLocator di casa: " + log.home + (log.homeFromOption ? " (--home)" : " (PWWLo)") +
           ", moltiplicatore di banda " + std::to_string(log.multiplier) + "\n";
    appendClaimLine(out, "QSO validi", log.valid, log.cqsos, "CQSOs");
    appendClaimLine(out, "Punti QSO", log.totalPoints, log.cqsop, "CQSOP");
    appendClaimLine(out, "Quadrati lavorati", log.squares, log.cwwls, "CWWLs");
    std::string best = "nessuno";
    if (log.best) {
        const Qso& b = log.qsos[*log.best];
        best = std::string(trimmed(b.call)) + " " + b.wwl + " ";
        AppendFixed(best, *b.km, 2);
        best += " km";
    }
    out += "Miglior DX: " + best + (log.codxc.present ? "; CODXC dichiara " + log.codxc.value : "; CODXC assente") +
           (log.codxc.ok ? "\n" : ": DIVERSO\n");
    if (log.total)
        appendClaimLine(out, "Punteggio totale", *log.total, log.ctosc, "CToSc");
    else if (log.ctosc.present)
        out += "Punteggio totale: non ricalcolato; CToSc dichiara " + log.ctosc.value + "\n";

    const auto listed = [&](const char* title, auto pick, auto describe) {
        std::string lines;
        long n = 0;
        for (const Qso& q : log.qsos) {
            if (!pick(q))
                continue;
            ++n;
            lines += "  riga " + std::to_string(q.line) + "  " + std::string(trimmed(q.call)) + "  " + q.wwl + "  ";
            describe(lines, q);
            lines += '\n';
        }
        if (n > 0)
            out += std::string(title) + " (" + std::to_string(n) + "):\n" + lines;
    };
    listed(
        "QSO con punti diversi dal dichiarato",
        [](const Qso& q) { return q.status != QsoStatus::Malformed && !q.claimMatches; },
        [](std::string& s, const Qso& q) {
            s += "dichiarati " + (q.claimed.empty() ? std::string("(vuoto)") : q.claimed) + ", calcolati " +
                 std::to_string(q.points);
        });
    listed(
        "QSO con locator non valido", [](const Qso& q) { return q.status == QsoStatus::InvalidWwl; },
        [](std::string& s, const Qso&) { s += "non \xC3\xA8 un locator di 6 caratteri, 0 punti"; });
    for (const Problem& p : log.problems)
        if (!p.error)
            out += "Nota: " + lineText(p.line, p.text) + "\n";
    out += log.scoresAsClaimed() ? "Esito: il log ha il punteggio dichiarato\n" : "Esito: il log NON ha il punteggio dichiarato\n";
    return out;
}

const char* const kTsvHeader = "line\tcall\twwl\tkm\tpoints\tclaimed\tstatus";

namespace {

void appendRow(std::string& out, const Qso& q, bool json) {
    const bool scored = q.status != QsoStatus::Malformed;
    const std::optional<long long> claimed = number(q.claimed);
    AppendRow(out,
              {{"line", std::to_string(q.line)},
               {"call", q.call, true},
               {"wwl", q.wwl, true},
               {"km", FixedText(q.km, 2)},
               {"points", scored ? std::optional(std::to_string(q.points)) : std::nullopt},
               // TSV shows the field as written, JSON the number it says
               {"claimed", json ? (claimed ? std::optional(std::to_string(*claimed)) : std::nullopt) : q.claimed},
               {"status", StatusName(q.status), true}},
              json);
}

}  // namespace

void AppendTsvRow(std::string& out, const Qso& q) { appendRow(out, q, false); }
void AppendJsonRow(std::string& out, const Qso& q) { appendRow(out, q, true); }

std::string Fixed(std::string_view bytes, const Log& log) {
    struct Edit {
        std::size_t offset, length;
        std::string text;
    };
    std::vector<Edit> edits;
    for (const Qso& q : log.qsos)
        if (q.status != QsoStatus::Malformed && !q.claimMatches)
            edits.push_back({q.pointsOffset, q.pointsLength, std::to_string(q.points)});
    if (log.cqsop.present && !log.cqsop.ok)
        edits.push_back({log.cqsop.offset, log.cqsop.length, std::to_string(log.totalPoints)});
    if (log.codxc.present && !log.codxc.ok)
        edits.push_back({log.codxc.offset, log.codxc.length, BestDxClaim(log)});
    if (log.ctosc.present && log.total && !log.ctosc.ok)
        edits.push_back({log.ctosc.offset, log.ctosc.length, std::to_string(*log.total)});
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.offset < b.offset; });
    std::string out;
    out.reserve(bytes.size() + 64);
    std::size_t at = 0;
    for (const Edit& e : edits) {
        out.append(bytes.substr(at, e.offset - at));
        out += e.text;
        at = e.offset + e.length;
    }
    out.append(bytes.substr(at));
    return out;
}

int RunEdi(const LogOptions& options, const Sink& out, const Sink& err) {
    UseBinaryStandardStreams(options.fix && options.output.empty());
    constexpr int kRefused = 1, kUsage = 2;
    if (!options.home.empty() && !Region1Centre(options.home)) {
        Tell(err, "--home " + options.home + ": per un log REG1TEST serve un locator di 6 caratteri (da AA00AA a RR99XX)");
        return kUsage;
    }
    std::string bytes, problem;
    // a contest log of 100,000 QSOs takes some 7 MiB
    if (!ReadWhole(options.input, std::size_t{256} << 20, bytes, problem)) {
        Tell(err, problem);
        return kUsage;
    }
    const Log log = ReadLog(bytes, options.home);
    if (!log.reg1test) {
        Tell(err, options.input + ": non \xC3\xA8 un log REG1TEST (la prima riga non \xC3\xA8 [REG1TEST;1])");
        return kUsage;
    }
    const bool report = options.format == LogOptions::Format::Default;
    for (const Problem& p : log.problems)
        if (p.error || (!report && !options.fix))
            Tell(err, lineText(p.line, p.text));
    if (log.home.empty())
        return kRefused;
    if (options.fix && !log.readWhole()) {
        Tell(err, "--fix: il log non si legge per intero, nessun file scritto");
        return kRefused;
    }
    Destination to(options.output, out);
    if (!to.open(problem)) {
        Tell(err, problem);
        return kRefused;
    }
    bool written = true;
    if (options.fix) {
        written = to.sink()(Fixed(bytes, log));
        // the fixed log may be on standard output: the report goes beside it
        const std::string text = Report(log);
        std::string shown;
        for (std::string_view rest = text; !rest.empty();) {
            const std::size_t end = rest.find('\n');
            shown += Printable(rest.substr(0, end)) + "\n";
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        written &= to.toFile() ? out(text) : err(shown);
    } else if (report) {
        written = to.sink()(Report(log));
    } else {
        const bool json = options.format == LogOptions::Format::Json;
        std::string rows = json ? "" : std::string(kTsvHeader) + "\n";
        for (const Qso& q : log.qsos) {
            json ? AppendJsonRow(rows, q) : AppendTsvRow(rows, q);
            rows += '\n';
        }
        written = to.sink()(rows);
    }
    if (!written || !to.finish(problem)) {
        Tell(err, written ? problem : "errore di scrittura");
        return kRefused;
    }
    return log.scoresAsClaimed() ? 0 : kRefused;
}

}  // namespace velmora::qrbtool::edi
