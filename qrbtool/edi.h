// REG1TEST ("EDI") contest logs: read, rescored by the Region 1 rule, written back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qrbtool/logio.h"

namespace velmora::qrbtool::edi {

/// What became of one QSO line.
/// Ok: scored as claimed. Differs: the claimed points are not the computed ones.
/// Duplicate: marked D, scores 0. InvalidWwl: the received locator is no 6-character
/// locator, scores 0. Malformed: not 15 fields separated by ';', not scored.
enum class QsoStatus { Ok, Differs, Duplicate, InvalidWwl, Malformed };

/// The name the rows give a status: ok, differs, duplicate, invalid_wwl, malformed.
const char* StatusName(QsoStatus status);

/// One line of the [QSORecords] section.
struct Qso {
    long line = 0;             ///< 1-based line number in the file
    std::string call, wwl;     ///< fields 3 and 10, as written
    std::optional<double> km;  ///< the Region 1 distance; empty for an invalid locator or a malformed line
    long long points = 0;      ///< computed points (0 for duplicates and invalid locators)
    std::string claimed;       ///< field 11 as written
    bool claimMatches = false; ///< field 11 is a number equal to points
    QsoStatus status = QsoStatus::Malformed;
    std::size_t pointsOffset = 0, pointsLength = 0;  ///< field 11's bytes in the file, blanks aside
};

/// A message about the file, with the line it is about (0 for the file as a whole).
/// An error means the file could not be read whole: --fix refuses it. A note does not
/// change the outcome (bytes that are not UTF-8, a total that cannot be rechecked).
struct Problem {
    long line;
    std::string text;  ///< Italian, UTF-8
    bool error;
};

/// A claim of the header: where its value is in the file, so that --fix can replace it.
struct Claim {
    bool present = false;
    long line = 0;
    std::size_t offset = 0, length = 0;  ///< the value's bytes in the file
    std::string value;
    bool ok = true;  ///< says what the rule gives; true when absent or not checked
};

/// The log as read and scored.
struct Log {
    bool reg1test = false;  ///< false: not a REG1TEST file at all (nothing else is filled)
    std::string home;       ///< the home locator scored from (PWWLo, or --home without it)
    bool homeFromOption = false;
    long multiplier = 1;    ///< the band multiplier of CQSOs
    Claim cqsos, cqsop, cwwls, codxc, ctosc;
    std::vector<Qso> qsos;
    std::vector<Problem> problems;

    long valid = 0, duplicates = 0, invalidWwl = 0, malformed = 0;
    long long totalPoints = 0;
    long squares = 0;                 ///< distinct 4-character squares of valid QSOs
    std::optional<std::size_t> best;  ///< index of the best DX among the valid QSOs

    std::optional<long long> bonus;   ///< CWWLB + CExcB + CDXCB when CToSc is their sum with CQSOP
    std::optional<long long> total;   ///< the recomputed CToSc, when it can be recomputed

    /// Whether the file was read whole: no error among the problems.
    bool readWhole() const;
    /// Whether every claim the file makes is what the rule gives.
    bool scoresAsClaimed() const;
};

/// Reads and scores a log.
/// @param bytes  the whole file, as read (a UTF-8 byte order mark is skipped).
/// @param home   the home locator for a log without PWWLo (--home), or empty.
/// Never fails: what could not be read is in Log::problems, with its line.
Log ReadLog(std::string_view bytes, std::string_view home);

/// The CODXC value the rule gives: call;WWL;km with the distance in whole kilometres
/// (truncated), or empty without a valid QSO.
std::string BestDxClaim(const Log& log);

/// The Italian report (UTF-8, with line ends): the counts, each claim against the computed
/// value, the QSOs whose points differ and those with an invalid locator.
std::string Report(const Log& log);

/// One row per QSO, "line call wwl km points claimed status", with a header line for TSV.
extern const char* const kTsvHeader;
void AppendTsvRow(std::string& out, const Qso& qso);
void AppendJsonRow(std::string& out, const Qso& qso);

/// The log with every QSO's points, CQSOP, CODXC and (when it can be) CToSc recomputed;
/// a value that already says the right number is left as written, and so is every other
/// byte. Only for a log that was read whole.
std::string Fixed(std::string_view bytes, const Log& log);

/// velmora-qrb --edi: reads options.input, writes the report, the rows or (--fix) the log
/// to out or -o FILE, messages to err. Exit status: 0 when the log scores as claimed, 1 when
/// a claim differs or the log could not be read whole (--fix then writes nothing), 2 for a
/// wrong --home or a file that is not REG1TEST.
int RunEdi(const LogOptions& options, const Sink& out, const Sink& err);

}  // namespace velmora::qrbtool::edi
