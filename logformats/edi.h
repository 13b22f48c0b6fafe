// REG1TEST ("EDI") contest logs: read, rescored by the Region 1 rule, written back.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/rows.h"

namespace velmora::logformats::edi {

/// What became of one QSO line.
/// Ok: scored as claimed. Differs: the claimed points are not the computed ones.
/// Duplicate: marked D, scores 0. Repeated: the same call as an earlier scoring QSO (the
/// log's one band) without the D mark; the rule scores it 0 as a duplicate, and the
/// report names it. InvalidWwl: the received locator is no 6-character locator, scores 0.
/// NoWwl: no received locator at all, scores 0 (not a fault of the log). Malformed: not
/// 15 fields separated by ';', not scored.
enum class QsoStatus { Ok, Differs, Duplicate, Repeated, InvalidWwl, NoWwl, Malformed };

/// The name the rows give a status: ok, differs, duplicate, unmarked_duplicate,
/// invalid_wwl, no_wwl, malformed.
const char* StatusName(QsoStatus status);

/// One line of the [QSORecords] section.
struct Qso {
    long line = 0;             ///< 1-based line number in the file
    std::string call, wwl;     ///< fields 3 and 10, as written (wwl without blanks around)
    std::string date, time;    ///< fields 1 and 2 as written: YYMMDD and HHMM, UTC
    std::optional<double> km;  ///< the Region 1 distance; empty for an invalid locator or a malformed line
    long long points = 0;      ///< computed points (0 for duplicates and invalid locators)
    std::string claimed;       ///< field 11 as written
    bool claimMatches = false; ///< field 11 is a number equal to points
    QsoStatus status = QsoStatus::Malformed;
    std::size_t pointsOffset = 0, pointsLength = 0;  ///< field 11's bytes in the file, blanks aside
};

/// A message about the file, with the line it is about (0 for the file as a whole).
/// An error means the file could not be read whole: a fixed copy is refused. A note does
/// not change the outcome (bytes that are not UTF-8, a count that differs, QSOs without
/// a locator, a total that cannot be rechecked).
struct Problem {
    long line;
    std::string text;  ///< Italian, UTF-8; the log's own bytes in it as they are (show it through Printable)
    bool error;
};

/// A claim of the header: where its value is in the file, so that a fixed copy can
/// replace it.
struct Claim {
    bool present = false;
    long line = 0;
    std::size_t offset = 0, length = 0;  ///< the value's bytes in the file
    std::string value;
    bool ok = true;       ///< says what the rule gives; true when absent or not checked
    bool checked = true;  ///< false when it could not be recomputed (CToSc of another rule)
};

/// The log as read and scored.
struct Log {
    bool reg1test = false;  ///< false: not a REG1TEST file at all (nothing else is filled)
    std::string home;       ///< the home locator scored from (PWWLo, or the one given without it)
    bool homeFromOption = false;
    bool needsHome = false; ///< no PWWLo and none given: nothing was scored
    long multiplier = 1;    ///< the band multiplier of CQSOs
    Claim cqsos, cqsop, cwwls, codxc, ctosc;
    /// Every QSO line; empty for a streamed log (see ForEachQso).
    std::vector<Qso> qsos;
    std::vector<Problem> problems;

    long read = 0;          ///< QSO lines read
    long valid = 0, duplicates = 0, repeated = 0, invalidWwl = 0, noWwl = 0, malformed = 0;
    long long totalPoints = 0;
    long differing = 0;                 ///< scored QSOs whose points are not those claimed
    long squares = 0;                   ///< distinct 4-character squares of valid QSOs
    std::optional<Qso> best;            ///< the first valid QSO of the longest distance
    long bestTies = 0;                  ///< valid QSOs at that very distance, best included

    std::optional<long long> bonus;   ///< CWWLB + CExcB + CDXCB when CToSc is their sum with CQSOP
    std::optional<long long> total;   ///< the recomputed CToSc, when it can be recomputed

    /// Whether the file was read whole: no error among the problems.
    bool readWhole() const;
    /// Whether the points are what the rule gives: every QSO's, CQSOP, CODXC and CToSc
    /// (a CToSc that cannot be recomputed is not; see totalChecked). The counts CQSOs and
    /// CWWLs are notes of their own (loggers count them in more than one way).
    bool scoresAsClaimed() const;
    /// Whether CToSc, when present, could be recomputed.
    bool totalChecked() const { return ctosc.checked; }
    /// Whether CQSOs and CWWLs say what the QSOs give.
    bool countsAsClaimed() const { return cqsos.ok && cwwls.ok; }
    /// Whether a fixed copy would still hold a claim that is not what the rule gives.
    bool claimsLeftAfterFix() const { return ctosc.present && !ctosc.ok && !total; }

    /// Read with ReadLog's onQso: no QSO is kept, and ForEachQso reads them again from
    /// the bytes, which this Log then refers to: it must not outlive them.
    bool streamed = false;
    /// Where the QSO lines are, for reading them again.
    struct Section {
        std::string_view text;  ///< the file's bytes as parsed
        std::size_t start = 0;  ///< the first QSO line's offset
        long firstLine = 0, lines = 0;
    } section;
    std::vector<bool> repeatedLines;  ///< one bit a QSO line: its call was worked before (Repeated)
    bool codxcNamesBest = false; ///< CODXC names one of the QSOs at the best distance
};

/// The bytes of a log as ReadLog reads them at most: a larger file is refused unread.
inline constexpr std::size_t kMaxLogBytes = std::size_t{256} << 20;

/// Reads and scores a log.
/// @param bytes  the whole file, as read (a UTF-8 byte order mark is skipped, and so is a
///               DOS end-of-file byte, 0x1A, as its very last byte).
/// @param home   the home locator for a log without PWWLo, or empty.
/// @param onQso  when given, sees every QSO line in order, once scored, and none is kept
///               (Log::streamed): the memory is the bytes' own and a few bits a QSO.
/// Never fails: what could not be read is in Log::problems, with its line.
/// A call worked again (the same letters, any case, without the D mark) after a QSO of
/// it that scored is Repeated and scores 0, as the rule scores a duplicate.
Log ReadLog(std::string_view bytes, std::string_view home, const std::function<void(const Qso&)>& onQso = {});

/// Every QSO line in order, scored: Log::qsos, or for a streamed log the same read again.
void ForEachQso(const Log& log, const std::function<void(const Qso&)>& each);

/// The CODXC value the rule gives: call;WWL;km with the distance in whole kilometres
/// (truncated), or empty without a valid QSO.
std::string BestDxClaim(const Log& log);

/// The Italian report (UTF-8, with line ends; the log's own fields through Printable, the
/// distances with a decimal comma): the counts, each claim against the computed value,
/// the QSOs whose points differ, those with an invalid locator, the repeated calls, the
/// notes, and a last line "Esito: ..." on the points.
std::string Report(const Log& log);

/// The same report written to sink in pieces; false when sink refused one.
bool WriteReport(const Log& log, const Sink& sink);

/// One row per QSO, "line call wwl km points claimed status", with a header line for TSV.
extern const char* const kTsvHeader;
void AppendTsvRow(std::string& out, const Qso& qso);
void AppendJsonRow(std::string& out, const Qso& qso);

/// The log with every QSO's points, CQSOP, CODXC and (when it can be) CToSc recomputed;
/// a value that already says the right number is left as written, and so is every other
/// byte. Only for a log that was read whole. Written to out in pieces; false when out
/// refused one.
bool WriteFixed(std::string_view bytes, const Log& log, const Sink& out);

/// The log WriteFixed writes, as one string.
std::string FixedLog(std::string_view bytes, const Log& log);

}  // namespace velmora::logformats::edi
