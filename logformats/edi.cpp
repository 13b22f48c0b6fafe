#include "logformats/edi.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>
#include <span>

#include "text/decimal_text.h"
#include "geometry/region1.h"
#include "text/printable.h"
#include "text/strings.h"

namespace velmora::logformats::edi {
namespace {

// Fifteen fields means fourteen separators. The code reads index 2 (call), 9 (locator), 10
// (claimed points) and 14 (the D mark), and the last two only after this count has been checked.
constexpr std::size_t kQsoFields = 15;

// One line of the file: its text without the line end, where it starts, and how it ends.
struct Line {
    std::string_view text;
    // Counted from the first byte of the whole text, even when reading starts further on, so it
    // can be used directly as a position for an edit.
    std::size_t offset;
    long number;
    bool loneCr;  // ended by a CR that no LF follows
};

// The lines of a text one at a time, so that none of them is kept: LF, CR LF, a CR alone.
class Lines {
public:
    Lines(std::string_view bytes, std::size_t start, long number = 0) : bytes_(bytes), at_(start), number_(number) {}
    bool next(Line& line) {
        // A line end at the very end of the text starts no further line: "a\n" gives one line,
        // while "a\n\nb" gives three, the second empty.
        if (at_ >= bytes_.size())
            return false;
        std::size_t end = at_;
        while (end < bytes_.size() && bytes_[end] != '\n' && bytes_[end] != '\r')
            ++end;
        line = {bytes_.substr(at_, end - at_), at_, ++number_, false};
        // CR LF is consumed as one line end. With "a\rb" the CR ends "a" and sets loneCr; a CR
        // that is the last byte of the text sets it too.
        if (end < bytes_.size() && bytes_[end] == '\r') {
            ++end;
            if (end < bytes_.size() && bytes_[end] == '\n')
                ++end;
            else
                line.loneCr = true;
        } else if (end < bytes_.size()) {
            ++end;
        }
        at_ = end;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t at_;
    long number_;
};

// ASCII letters only and independent of the locale, so bytes of multi-byte characters pass through
// unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && sameText(s.substr(0, prefix.size()), prefix);
}

// A whole number of decimal digits only, as the format writes its counts and points.
std::optional<long long> number(std::string_view s) {
    s = Trimmed(s);
    long long v = 0;
    if (s.empty() || s.size() > 15 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Gives one part more than there are separators, empty ones included: "a;;b" has three parts and
// "" has one. Index 0 therefore exists for every input. The parts are views and live no longer
// than the text behind s.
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

// The final true marks an error rather than a note: a single one makes readWhole() false.
void error(Log& log, long line, std::string text) { log.problems.push_back({line, std::move(text), true}); }

// The first field of a claim such as CQSOs or CWWLs, as a number.
std::optional<long long> firstNumber(const Claim& c) { return c.present ? number(split(c.value, ';')[0]) : std::nullopt; }

// A call as the duplicate check compares it: without blanks around, in upper case.
std::string callKey(std::string_view call) { return UpperAscii(Trimmed(call)); }

// Reads and scores one line of the QSO section.
Qso readQso(const Line& line, std::string_view home, long multiplier, bool repeated, Log& log) {
    Qso q;
    q.line = line.number;
    const std::vector<std::string_view> f = split(line.text, ';');
    if (f.size() > 2) {
        q.date = std::string(Trimmed(f[0]));
        q.time = std::string(Trimmed(f[1]));
        q.call = std::string(f[2]);
    }
    if (f.size() > 9)
        q.wwl = std::string(Trimmed(f[9]));
    if (f.size() != kQsoFields) {
        error(log, line.number,
              "servono " + std::to_string(kQsoFields) + " campi separati da ';' (trovati " + std::to_string(f.size()) + ")");
        return q;
    }
    const std::string_view claimed = Trimmed(f[10]);
    q.claimed = std::string(claimed);
    q.pointsOffset = line.offset + static_cast<std::size_t>(claimed.data() - line.text.data());
    q.pointsLength = claimed.size();
    const bool duplicate = sameText(Trimmed(f[14]), "D");
    const Region1Score score = Region1QsoPoints(home, q.wwl, multiplier, duplicate || repeated);
    q.km = score.km;
    q.points = score.points;
    const std::optional<long long> claim = number(claimed);
    q.claimMatches = claim && *claim == q.points;
    q.status = duplicate        ? QsoStatus::Duplicate
               : q.wwl.empty()  ? QsoStatus::NoWwl
               : !score.km      ? QsoStatus::InvalidWwl
               : repeated       ? QsoStatus::Repeated
               : q.claimMatches ? QsoStatus::Ok
                                : QsoStatus::Differs;
    return q;
}

// Whether a CODXC value names no QSO: what a log without a valid QSO writes (";;", "",
// ";;0").
bool namesNoQso(std::string_view value) {
    const std::vector<std::string_view> f = split(value, ';');
    for (std::size_t i = 0; i < f.size(); ++i) {
        const std::string_view t = Trimmed(f[i]);
        if (!t.empty() && !(i == 2 && t == "0"))
            return false;
    }
    return f.size() <= 3;
}

// The claims against what the QSOs give, and whether the total can be rechecked.
void checkClaims(Log& log, const Claim bonuses[3]) {
    // loggers count CQSOs with the duplicates or without them
    if (const auto n = firstNumber(log.cqsos); log.cqsos.present)
        log.cqsos.ok = n && (*n == log.valid || *n == log.valid + log.duplicates + log.repeated);
    if (const auto n = number(log.cqsop.value); log.cqsop.present)
        log.cqsop.ok = n && *n == log.totalPoints;
    if (const auto n = firstNumber(log.cwwls); log.cwwls.present)
        log.cwwls.ok = n && *n == log.squares;
    if (log.codxc.present) {
        const std::vector<std::string_view> f = split(log.codxc.value, ';');
        if (!log.best) {
            log.codxc.ok = namesNoQso(log.codxc.value);
        } else {
            // best is only ever set from a valid QSO, so its distance exists.
            const double bestKm = *log.best->km;
            const auto km = f.size() == 3 ? number(f[2]) : std::nullopt;
            // Rounded down, as BestDxClaim writes it: 612.7 km gives 612.
            const auto whole = static_cast<long long>(std::floor(bestKm));
            // any of the stations at the best distance, with the whole kilometres or the
            // km-points some programs write there
            log.codxc.ok = km && (*km == whole || *km == Region1KmPoints(bestKm)) && log.codxcNamesBest;
        }
    }
    if (!log.ctosc.present)
        return;
    const auto claimedTotal = number(log.ctosc.value), claimedPoints = number(log.cqsop.value);
    if (!claimedTotal) {  // no rule gives a total that is no number
        log.ctosc.ok = false;
        log.problems.push_back({log.ctosc.line, "CToSc non \xC3\xA8 un numero", false});
        return;
    }
    // A bonus that is no number adds 0 here but clears bonusKnown, which rules out any recheck of
    // the total below.
    long long bonus = 0;
    bool bonusKnown = true;
    for (int i = 0; i < 3; ++i) {
        if (!bonuses[i].present)
            continue;
        const auto b = number(bonuses[i].value);
        bonusKnown &= b.has_value();
        bonus += b.value_or(0);
    }
    // The log's own claims must first show that its total is points plus bonuses; only then is
    // that rule applied to the computed points. With CQSOP 10000, one bonus of 500 and CToSc 10500
    // the rule holds, and 9800 computed points give a total of 10300, so CToSc is wrong.
    if (claimedPoints && bonusKnown && *claimedTotal == *claimedPoints + bonus) {
        log.bonus = bonus;
        log.total = log.totalPoints + bonus;
        log.ctosc.ok = *claimedTotal == *log.total;
        return;
    }
    // log.total stays empty on this path, so WriteFixed leaves CToSc untouched and the report
    // calls it unverified instead of different.
    log.ctosc.ok = false;
    log.ctosc.checked = false;
    std::string why = "CToSc non ricalcolato: ";
    if (!claimedPoints)
        why += "manca CQSOP, o non \xC3\xA8 un numero";
    else if (!bonusKnown)
        why += "un bonus dichiarato (CWWLB, CExcB, CDXCB) non \xC3\xA8 un numero";
    else
        why += "il totale dichiarato (" + std::to_string(*claimedTotal) + ") non \xC3\xA8 CQSOP pi\xC3\xB9 i bonus dichiarati (" +
               std::to_string(*claimedPoints + bonus) + "): segue un'altra regola, per esempio un moltiplicatore";
    log.problems.push_back({log.ctosc.line, why, false});
}

// "What: computed; KEY dichiara claimed", and whether they differ: DIVERSO for points,
// "diverso (un conteggio, ...)" for a count.
void appendClaimLine(std::string& out, const char* what, long long computed, const Claim& claim, const char* key,
                     bool count = false) {
    out += std::string(what) + ": " + std::to_string(computed);
    if (!claim.present) {
        out += "; " + std::string(key) + " assente\n";
        return;
    }
    out += "; " + std::string(key) + " dichiara " + Printable(Trimmed(split(claim.value, ';')[0]));
    out += claim.ok ? "\n" : count ? ": diverso (un conteggio: non cambia i punti)\n" : ": DIVERSO\n";
}

// The 64-bit FNV-1a of a text: the duplicate check sorts these, not the calls.
std::uint64_t hashOf(std::string_view s) {
    std::uint64_t h = 14695981039346656037ull;
    // Without the cast a signed char of 0x80 or more would be sign-extended and change all the
    // upper bits. The multiplication wraps modulo 2^64, which is well defined for unsigned values.
    for (char c : s)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// Which QSO lines repeat the call of an earlier one that scores (valid locator, no D):
// one bit a line. Eight bytes a scoring QSO while it works, none after: a 38-bit hash of
// the call and the line's index, sorted; the calls themselves are fetched, in one more
// pass, only for the lines whose hash another line shares.
std::vector<bool> repeatedCalls(std::string_view bytes, std::size_t qsoStart, long firstLine, long count) {
    constexpr int kIndexBits = 26;  // 67 million lines: more than 256 MiB can hold
    constexpr std::uint64_t kIndexMask = (std::uint64_t{1} << kIndexBits) - 1;
    const auto scoringCall = [](std::string_view text) -> std::optional<std::string_view> {
        const std::vector<std::string_view> f = split(text, ';');
        if (f.size() == kQsoFields && !sameText(Trimmed(f[14]), "D") && Region1Centre(Trimmed(f[9])))
            return Trimmed(f[2]);
        return std::nullopt;
    };
    const auto eachLine = [&](auto each) {
        Lines lines(bytes, qsoStart, firstLine - 1);
        Line line;
        for (std::uint64_t index = 0; static_cast<long>(index) < count && lines.next(line);)
            if (!Trimmed(line.text).empty())
                each(index++, line.text);
    };
    std::vector<bool> repeated(static_cast<std::size_t>(count), false);
    if (static_cast<std::uint64_t>(count) > kIndexMask)
        return repeated;
    std::vector<std::uint64_t> keys;
    eachLine([&](std::uint64_t index, std::string_view text) {
        if (const auto call = scoringCall(text))
            keys.push_back(hashOf(callKey(*call)) << kIndexBits | index);
    });
    std::sort(keys.begin(), keys.end());  // by hash, then by line
    std::vector<std::uint64_t> shared;    // the lines whose hash is another's too, in order
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t end = i + 1;
        while (end < keys.size() && keys[end] >> kIndexBits == keys[i] >> kIndexBits)
            ++end;
        for (std::size_t j = i; end - i > 1 && j < end; ++j)
            shared.push_back(keys[j] & kIndexMask);
        i = end;
    }
    std::vector<std::uint64_t>().swap(keys);
    if (shared.empty())
        return repeated;
    std::sort(shared.begin(), shared.end());
    std::vector<std::pair<std::string, std::uint64_t>> calls;  // (call, line), for those lines alone
    eachLine([&](std::uint64_t index, std::string_view text) {
        if (std::binary_search(shared.begin(), shared.end(), index))
            calls.emplace_back(callKey(*scoringCall(text)), index);
    });
    std::sort(calls.begin(), calls.end());  // by call, then by line: the first of each call stays
    for (std::size_t i = 1; i < calls.size(); ++i)
        if (calls[i].first == calls[i - 1].first)
            repeated[calls[i].second] = true;
    return repeated;
}

// "CALL;WWL" as CODXC and a QSO are compared.
std::string dxKey(std::string_view call, std::string_view wwl) { return callKey(call) + ";" + UpperAscii(Trimmed(wwl)); }

// Every QSO line of the section, scored, in order; a malformed line's error goes to errors.
template <typename Each>
void eachQso(const Log& log, Log& errors, Each each) {
    Lines lines(log.section.text, log.section.start, log.section.firstLine - 1);
    Line line;
    for (long index = 0; index < log.section.lines && lines.next(line);) {
        if (Trimmed(line.text).empty())
            continue;
        const bool repeated = log.repeatedLines[static_cast<std::size_t>(index++)];
        each(readQso(line, log.home, log.multiplier, repeated, errors));
    }
}

// What each line is checked for as it is read: a CR alone is an error where it stands,
// bytes that are not UTF-8 one note for the whole file.
struct LineCheck {
    long firstNotUtf8 = 0, notUtf8 = 0;

    void operator()(Log& log, const Line& l) {
        if (l.loneCr)
            error(log, l.number, "la riga finisce con un CR da solo (servono CR LF o LF)");
        if (!IsUtf8(l.text) && notUtf8++ == 0)
            firstNotUtf8 = l.number;
    }
};

// Whether the first line that is not blank says REG1TEST.
bool readFirstLine(Lines& lines, Log& log, LineCheck& check) {
    Line line;
    bool any = lines.next(line);
    for (; any && Trimmed(line.text).empty(); any = lines.next(line))
        check(log, line);
    if (!any || !sameText(Trimmed(line.text), "[REG1TEST;1]"))
        return false;
    check(log, line);
    return true;
}

// What the walk over the lines gathers besides the Log's own claims: the claims that are
// not kept in it, and where the QSO lines are.
struct Sections {
    Claim pwwlo, bonuses[3];  // CWWLB, CExcB, CDXCB
    long recordsLine = 0, qsoLines = 0, firstQsoLine = 0;
    // a section after the QSO lines, and the lines in it (or in those after it) not read
    long afterLine = 0, afterLines = 0;
    std::string afterName;
    std::size_t qsoStart = 0;
    long long declared = 0;  // the N of [QSORecords;N]
};

// A key of the header whose value is checked, and the claim it fills.
struct Key {
    Claim* claim;
    std::string_view key;
};

// A Key=value line of the header: the value of a claim the program checks, the first time
// its key is seen.
void readClaim(Log& log, const Line& line, std::span<const Key> keys) {
    const std::size_t eq = line.text.find('=');
    if (eq == std::string_view::npos) {
        error(log, line.number, "una riga dell'intestazione senza '=' (servono righe Chiave=valore)");
        return;
    }
    const std::string_view key = Trimmed(line.text.substr(0, eq));
    for (const Key& h : keys) {
        if (!sameText(key, h.key) || h.claim->present)
            continue;
        const std::string_view value = line.text.substr(eq + 1);
        *h.claim = {true, line.number, line.offset + eq + 1, value.size(), std::string(value)};
    }
}

// The line [QSORecords;N] (t, trimmed): how many QSO lines it announces.
void readRecordsLine(Log& log, const Line& line, std::string_view t, Sections& s) {
    const std::string_view n = t.substr(12);
    const auto count = !n.empty() && n.back() == ']' ? number(n.substr(0, n.size() - 1)) : std::nullopt;
    if (!count)
        error(log, line.number, "[QSORecords;N] senza un numero di QSO");
    s.declared = count.value_or(0);
    s.recordsLine = line.number;
}

// The lines after the first: the header's claims up to [Remarks] or [QSORecords;N], the
// remarks, the QSO lines (counted here, read when they are scored), and whatever section
// follows them.
void readSections(Lines& lines, Log& log, LineCheck& check, Sections& s) {
    const Key keys[] = {{&s.pwwlo, "PWWLo"},       {&log.cqsos, "CQSOs"},     {&log.cqsop, "CQSOP"},
                        {&log.cwwls, "CWWLs"},     {&log.codxc, "CODXC"},     {&log.ctosc, "CToSc"},
                        {&s.bonuses[0], "CWWLB"}, {&s.bonuses[1], "CExcB"}, {&s.bonuses[2], "CDXCB"}};
    enum class Section { Header, Remarks, Qsos, After } section = Section::Header;
    Line line;
    while (lines.next(line)) {
        check(log, line);
        const std::string_view t = Trimmed(line.text);
        if (section == Section::Qsos && !t.empty() && t.front() == '[') {
            section = Section::After;
            s.afterLine = line.number;
            s.afterName = std::string(t);
            continue;
        }
        if (section != Section::Qsos && section != Section::After && startsWith(t, "[QSORecords;")) {
            readRecordsLine(log, line, t, s);
            section = Section::Qsos;
        } else if (section == Section::Header && sameText(t, "[Remarks]")) {
            section = Section::Remarks;
        } else if (section == Section::Header && !t.empty() && t.front() != '[') {
            readClaim(log, line, keys);
        } else if (section == Section::Qsos && !t.empty()) {
            if (s.qsoLines++ == 0) {
                s.qsoStart = line.offset;
                s.firstQsoLine = line.number;
            }
        } else if (section == Section::After && !t.empty()) {
            ++s.afterLines;
        }
    }
}

// What the walk tells of the file as a whole: the lines that are not UTF-8, and the
// [QSORecords;N] against the QSO lines that follow it.
void noteSections(Log& log, const LineCheck& check, const Sections& s) {
    if (check.notUtf8 > 0)
        log.problems.push_back({check.firstNotUtf8,
                                std::to_string(check.notUtf8) + (check.notUtf8 == 1 ? " riga ha" : " righe hanno") +
                                    " byte che non sono UTF-8 (Windows-1252?): restano come sono",
                                false});
    // what follows is no part of a REG1TEST log: QSOs there would be neither scored nor
    // counted, and the log cannot be said to score as claimed
    if (s.afterLines > 0)
        error(log, s.afterLine,
              s.afterName + " dopo i QSO: " + std::to_string(s.afterLines) +
                  (s.afterLines == 1 ? " riga che segue non \xC3\xA8 letta" : " righe che seguono non sono lette"));
    if (s.recordsLine == 0)
        error(log, 0, "manca la sezione [QSORecords;N]");
    else if (s.declared != s.qsoLines)
        error(log, s.recordsLine,
              "[QSORecords;" + std::to_string(s.declared) + "] annuncia " + std::to_string(s.declared) +
                  " QSO, ma ne seguono " + std::to_string(s.qsoLines));
}

// The home locator the QSOs are scored from: PWWLo, or the one given for a log without it.
void readHome(Log& log, const Claim& pwwlo, std::string_view home) {
    const std::string_view ownWwl = pwwlo.present ? Trimmed(pwwlo.value) : std::string_view();
    if (!ownWwl.empty()) {
        if (Region1Centre(ownWwl))
            log.home = std::string(ownWwl);
        else
            error(log, pwwlo.line,
                  "PWWLo=" + std::string(ownWwl) + ": non \xC3\xA8 un locator di 6 caratteri (da AA00AA a RR99XX)");
    } else if (!home.empty()) {
        log.home = std::string(home);
        log.homeFromOption = true;
    } else {
        log.needsHome = true;
        error(log, pwwlo.line, "manca PWWLo, il locator di casa");
    }
}

// The band multiplier, the second field of CQSOs (1 when it is empty or absent).
void readMultiplier(Log& log) {
    if (!log.cqsos.present)
        return;
    const std::vector<std::string_view> f = split(log.cqsos.value, ';');
    const auto m = f.size() > 1 && !Trimmed(f[1]).empty() ? number(f[1]) : std::optional<long long>(1);
    constexpr long long kMostMultiplier = 1000000;
    constexpr const char* kMostMultiplierText = "1.000.000";
    if (m && *m >= 1 && *m <= kMostMultiplier)
        log.multiplier = static_cast<long>(*m);
    else
        error(log, log.cqsos.line,
              "CQSOs: il moltiplicatore di banda non \xC3\xA8 un numero da 1 a " + std::string(kMostMultiplierText));
}

// Counts one scored QSO: by what became of it, its square and distance when it is valid
// (codxcKey: the QSO that CODXC names, if any), its points.
void countQso(Log& log, const Qso& q, const std::string& codxcKey, std::set<std::string>& squares) {
    ++log.read;
    switch (q.status) {
    case QsoStatus::Duplicate: ++log.duplicates; break;
    case QsoStatus::Repeated: ++log.repeated; break;
    case QsoStatus::InvalidWwl: ++log.invalidWwl; break;
    case QsoStatus::NoWwl: ++log.noWwl; break;
    case QsoStatus::Malformed: ++log.malformed; break;
    case QsoStatus::Ok:
    case QsoStatus::Differs: {
        ++log.valid;
        squares.insert(UpperAscii(std::string_view(q.wwl).substr(0, 4)));
        const bool named = !codxcKey.empty() && dxKey(q.call, q.wwl) == codxcKey;
        if (!log.best || *q.km > *log.best->km) {
            log.best = q;
            log.bestTies = 1;
            log.codxcNamesBest = named;
        } else if (*q.km == *log.best->km) {
            ++log.bestTies;
            log.codxcNamesBest |= named;
        }
        break;
    }
    }
    log.totalPoints += q.points;
    if (q.status != QsoStatus::Malformed && !q.claimMatches)
        ++log.differing;
}

// Scores the QSO lines of text in order, each then handed to onQso or kept, and counts them.
void scoreQsos(Log& log, std::string_view text, const Sections& s, const std::function<void(const Qso&)>& onQso) {
    log.section = {text, s.qsoStart, s.firstQsoLine, s.qsoLines};
    log.repeatedLines = repeatedCalls(text, s.qsoStart, s.firstQsoLine, s.qsoLines);
    log.streamed = static_cast<bool>(onQso);
    std::string codxcKey;
    if (const std::vector<std::string_view> f = split(log.codxc.value, ';'); log.codxc.present && f.size() == 3)
        codxcKey = dxKey(f[0], f[1]);
    std::set<std::string> squares;
    eachQso(log, log, [&](Qso&& q) {
        countQso(log, q, codxcKey, squares);
        if (onQso)
            onQso(q);
        else
            log.qsos.push_back(std::move(q));
    });
    log.squares = static_cast<long>(squares.size());
    if (log.noWwl > 0)
        log.problems.push_back({0,
                                std::to_string(log.noWwl) + (log.noWwl == 1 ? " QSO non ha" : " QSO non hanno") +
                                    " il locator ricevuto: 0 punti",
                                false});
}

// CQSOs and CWWLs against the QSOs: notes, as loggers count them in more than one way.
void noteCounts(Log& log) {
    if (!log.cqsos.ok)
        log.problems.push_back({log.cqsos.line, "CQSOs dichiara " + std::string(Trimmed(split(log.cqsos.value, ';')[0])) +
                                                    " QSO, ma i validi sono " + std::to_string(log.valid) +
                                                    " (con i doppi " + std::to_string(log.valid + log.duplicates + log.repeated) +
                                                    "): un conteggio, non cambia i punti",
                                false});
    if (!log.cwwls.ok)
        log.problems.push_back({log.cwwls.line, "CWWLs dichiara " + std::string(Trimmed(split(log.cwwls.value, ';')[0])) +
                                                    " quadrati, ma sono " + std::to_string(log.squares) +
                                                    ": un conteggio, non cambia i punti",
                                false});
}

}  // namespace

// For a streamed log each call reads and scores the whole section again, so the bytes given to
// ReadLog must outlive the Log, and the Qso passed to `each` lasts only for that call. A log
// without a home locator has no scored QSOs and calls nothing.
void ForEachQso(const Log& log, const std::function<void(const Qso&)>& each) {
    if (!log.streamed) {
        for (const Qso& q : log.qsos)
            each(q);
        return;
    }
    Log scratch;  // the errors were told the first time
    eachQso(log, scratch, each);
}

// These words are the values of the status column in both TSV and JSON rows.
const char* StatusName(QsoStatus status) {
    switch (status) {
    case QsoStatus::Ok: return "ok";
    case QsoStatus::Differs: return "differs";
    case QsoStatus::Duplicate: return "duplicate";
    case QsoStatus::Repeated: return "unmarked_duplicate";
    case QsoStatus::InvalidWwl: return "invalid_wwl";
    case QsoStatus::NoWwl: return "no_wwl";
    case QsoStatus::Malformed: return "malformed";
    }
    return "";
}

bool Log::readWhole() const {
    return std::none_of(problems.begin(), problems.end(), [](const Problem& p) { return p.error; });
}

// CQSOs and CWWLs are left out on purpose: they are counts and change no points. `differing` also
// covers QSOs worth nothing, such as a marked duplicate that still claims points.
bool Log::scoresAsClaimed() const {
    return readWhole() && !needsHome && cqsop.ok && codxc.ok && ctosc.ok && differing == 0;
}

Log ReadLog(std::string_view bytes, std::string_view home, const std::function<void(const Qso&)>& onQso) {
    Log log;
    const std::size_t start = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    // DOS ended a file with Ctrl-Z, and some loggers still do: it is no line of the log
    const std::string_view text = !bytes.empty() && bytes.back() == '\x1A' ? bytes.substr(0, bytes.size() - 1) : bytes;
    Lines lines(text, start);
    LineCheck check;
    if (!readFirstLine(lines, log, check))
        return Log{};
    log.reg1test = true;
    Sections sections;
    readSections(lines, log, check, sections);
    noteSections(log, check, sections);
    readHome(log, sections.pwwlo, home);
    readMultiplier(log);
    if (log.home.empty())
        return log;
    scoreQsos(log, text, sections, onQso);
    checkClaims(log, sections.bonuses);
    noteCounts(log);
    return log;
}

std::string BestDxClaim(const Log& log) {
    if (!log.best)
        return {};
    const Qso& b = *log.best;
    return std::string(Trimmed(b.call)) + ";" + b.wwl + ";" + std::to_string(static_cast<long long>(std::floor(*b.km)));
}

bool WriteReport(const Log& log, const Sink& sink) {
    std::string out = "Log REG1TEST: " + std::to_string(log.read) + " QSO letti, " + std::to_string(log.valid) +
                      " validi, " + std::to_string(log.duplicates + log.repeated) + " doppi, " +
                      std::to_string(log.invalidWwl) + " con locator non valido";
    if (log.noWwl > 0)
        out += ", " + std::to_string(log.noWwl) + " senza locator";
    if (log.malformed > 0)
        out += ", " + std::to_string(log.malformed) + " righe malformate";
    out += "\nLocator di casa: " + Printable(log.home) + (log.homeFromOption ? " (dato a parte: il log non ha PWWLo)" : " (PWWLo)") +
           ", moltiplicatore di banda " + std::to_string(log.multiplier) + "\n";
    appendClaimLine(out, "QSO validi", log.valid, log.cqsos, "CQSOs", true);
    appendClaimLine(out, "Punti QSO", log.totalPoints, log.cqsop, "CQSOP");
    appendClaimLine(out, "Quadrati lavorati", log.squares, log.cwwls, "CWWLs", true);
    std::string best = "nessuno";
    if (log.best) {
        const Qso& b = *log.best;
        best = Printable(Trimmed(b.call)) + " " + Printable(b.wwl) + " ";
        AppendDecimal(best, *b.km, 2, DecimalMark::Comma);
        best += " km";
        if (log.bestTies > 1)
            best += " (a pari distanza " + std::to_string(log.bestTies) + " stazioni)";
    }
    out += "Miglior DX: " + best + (log.codxc.present ? "; CODXC dichiara " + Printable(log.codxc.value) : "; CODXC assente") +
           (log.codxc.ok ? "\n" : ": DIVERSO\n");
    if (log.total)
        appendClaimLine(out, "Punteggio totale", *log.total, log.ctosc, "CToSc");
    else if (log.ctosc.present)
        out += "Punteggio totale: " + std::string(log.ctosc.checked ? "" : "non ricalcolato; ") + "CToSc dichiara " +
               Printable(log.ctosc.value) + (log.ctosc.checked ? ": DIVERSO\n" : ": NON VERIFICATO\n");

    // in pieces, so that a log whose every QSO is listed needs no copy of the list
    bool ok = true;
    const auto send = [&](bool always) {
        if (ok && (always || out.size() >= 1 << 16)) {
            ok = sink(out);
            out.clear();
        }
    };
    const auto listed = [&](const char* title, long n, auto pick, auto describe) {
        if (n == 0)
            return;
        out += std::string(title) + " (" + std::to_string(n) + "):\n";
        ForEachQso(log, [&](const Qso& q) {
            if (!ok || !pick(q))
                return;
            out += "  riga " + std::to_string(q.line) + "  " + Printable(Trimmed(q.call)) + "  " + Printable(q.wwl) + "  ";
            describe(out, q);
            out += '\n';
            send(false);
        });
    };
    listed(
        "QSO con punti diversi dal dichiarato", log.differing,
        [](const Qso& q) { return q.status != QsoStatus::Malformed && !q.claimMatches; },
        [](std::string& s, const Qso& q) {
            s += "dichiarati " + (q.claimed.empty() ? std::string("(vuoto)") : Printable(q.claimed)) + ", calcolati " +
                 std::to_string(q.points);
        });
    listed(
        "QSO con locator non valido", log.invalidWwl, [](const Qso& q) { return q.status == QsoStatus::InvalidWwl; },
        [](std::string& s, const Qso&) { s += "non \xC3\xA8 un locator di 6 caratteri, 0 punti"; });
    listed(
        "QSO doppi senza il segno D", log.repeated, [](const Qso& q) { return q.status == QsoStatus::Repeated; },
        [](std::string& s, const Qso&) { s += "stesso nominativo di un QSO precedente: 0 punti, come un doppio"; });
    for (const Problem& p : log.problems)
        if (!p.error)
            out += "Nota: " + Printable(LineText(p.line, p.text)) + "\n";
    if (log.scoresAsClaimed())
        out += "Esito: il log ha il punteggio dichiarato\n";
    else if (log.readWhole() && log.differing == 0 && log.cqsop.ok && log.codxc.ok && !log.ctosc.checked)
        out += "Esito: i punti dei QSO sono quelli dichiarati, ma il totale CToSc non si pu\xC3\xB2 verificare\n";
    else
        out += "Esito: il log NON ha il punteggio dichiarato\n";
    send(true);
    return ok;
}

std::string Report(const Log& log) {
    std::string out;
    // The comma expression appends and then yields true, so this sink never reports a failure and
    // the result can be ignored.
    WriteReport(log, [&](std::string_view t) { return out.append(t), true; });
    return out;
}

// The names and their order must match the columns that appendRow writes.
const char* const kTsvHeader = "line\tcall\twwl\tkm\tpoints\tclaimed\tstatus";

namespace {

// Points are left out for a malformed line, where none were computed. A claim of "007" appears as
// 007 in TSV and 7 in JSON; one that is no number has no value in JSON.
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
               {"claimed", json ? (claimed ? std::optional(std::to_string(*claimed)) : std::nullopt) : q.claimed, !json},
               {"status", StatusName(q.status), true}},
              json);
}

}  // namespace

void AppendTsvRow(std::string& out, const Qso& q) { appendRow(out, q, false); }
void AppendJsonRow(std::string& out, const Qso& q) { appendRow(out, q, true); }

// `bytes` must be the input that ReadLog was given, since every edit is a position in it. Two
// ordered series of edits, the header's and the QSOs', are merged while copying, so the file is
// never held a second time. Unedited bytes, line ends included, go out as they came.
bool WriteFixed(std::string_view bytes, const Log& log, const Sink& out) {
    // Replaces `length` bytes at `offset` of the input; a length of 0 inserts.
    struct Edit {
        std::size_t offset, length;
        std::string text;
    };
    // the header's few, in order; the QSOs' come in order as they are read again
    std::vector<Edit> header;
    // Only claims that bear on the score are corrected; CQSOs and CWWLs stay as written even when
    // they are wrong.
    if (log.cqsop.present && !log.cqsop.ok)
        header.push_back({log.cqsop.offset, log.cqsop.length, std::to_string(log.totalPoints)});
    if (log.codxc.present && !log.codxc.ok)
        header.push_back({log.codxc.offset, log.codxc.length, BestDxClaim(log)});
    if (log.ctosc.present && log.total && !log.ctosc.ok)
        header.push_back({log.ctosc.offset, log.ctosc.length, std::to_string(*log.total)});
    // The keys may stand in any order in the file, but copying only moves forward, so the edits
    // must ascend.
    std::sort(header.begin(), header.end(), [](const Edit& a, const Edit& b) { return a.offset < b.offset; });
    constexpr std::size_t kPiece = 1 << 16;
    std::string piece;
    piece.reserve(kPiece * 2);
    // The next input byte not yet copied or skipped. It counts input, not output, so replacements
    // of another length do not shift later offsets.
    std::size_t at = 0;
    bool ok = true;
    const auto copy = [&](std::size_t to) {
        while (ok && at < to) {
            const std::size_t n = std::min(to - at, kPiece);
            piece.append(bytes.substr(at, n));
            at += n;
            if (piece.size() >= kPiece) {
                ok = out(piece);
                piece.clear();
            }
        }
    };
    // Copies up to the edit, adds the new text and jumps over the old: replacing "1200" with "98"
    // moves `at` by 4 and adds 2 bytes.
    const auto replace = [&](const Edit& e) {
        copy(e.offset);
        piece += e.text;
        at = e.offset + e.length;
    };
    std::size_t nextHeader = 0;
    // Applies the pending header edits that lie before `offset`, so both series come out in file
    // order.
    const auto headerBefore = [&](std::size_t offset) {
        for (; nextHeader < header.size() && header[nextHeader].offset < offset; ++nextHeader)
            replace(header[nextHeader]);
    };
    ForEachQso(log, [&](const Qso& q) {
        if (!ok || q.status == QsoStatus::Malformed || q.claimMatches)
            return;
        headerBefore(q.pointsOffset);
        replace({q.pointsOffset, q.pointsLength, std::to_string(q.points)});
    });
    // The extra 1 lets the strict comparison include an edit exactly at the end, such as an empty
    // value on a last line without a line end.
    headerBefore(bytes.size() + 1);
    copy(bytes.size());
    // What is left below 64 KiB goes out here; the sink is not called for an empty remainder.
    return ok && (piece.empty() || out(piece));
}

std::string FixedLog(std::string_view bytes, const Log& log) {
    std::string out;
    // The 64 spare bytes only save a reallocation when numbers grow longer; the string can still
    // grow beyond them.
    out.reserve(bytes.size() + 64);
    WriteFixed(bytes, log, [&](std::string_view t) { return out.append(t), true; });
    return out;
}

}  // namespace velmora::logformats::edi
