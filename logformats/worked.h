// The QSOs of a log that count, with where they were worked: what a map of the log shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "geometry/maidenhead.h"
#include "logformats/adif.h"

namespace velmora::logformats {

/// A QSO that counts: EDI's that score (not marked D, not an unmarked repeat, a valid
/// 6-character locator), ADIF's with a valid GRIDSQUARE.
/// call:    as written, blanks around it aside.
/// locator: upper case, as valid (ADIF: GRIDSQUARE with GRIDSQUARE_EXT after 8 characters).
/// at:      the locator's square's middle, degrees, conventional signs (east positive).
/// band:    ADIF's BAND in lower case ("2m", "70cm"), empty without one; always empty for
///          EDI, whose log is of one band.
/// time:    "AAAA-MM-GG HH:MM" in UTC when the log gives date and time as it should
///          (EDI: YYMMDD and HHMM, the years 2000..2099; ADIF: QSO_DATE and TIME_ON), what
///          it gives otherwise, blank-separated; empty when it gives nothing.
struct WorkedQso {
    std::string call, locator;
    LatLon at{0, 0};
    std::string band, time;
};

/// Why a QSO is not on the map.
/// Duplicate: EDI's D mark. Repeated: EDI's call worked again without the mark.
/// NoLocator: none given (not a fault of the log). BadLocator: one that is no locator.
/// Unreadable: an EDI line that is not 15 fields.
enum class Unworked { Duplicate, Repeated, NoLocator, BadLocator, Unreadable };

/// A QSO that counts for nothing: why, and the message that names it (Italian, UTF-8,
/// with its line, or its record and line for ADIF).
struct UnworkedQso {
    Unworked why;
    std::string text;
};

/// What a map needs of a log.
/// problem:      why the log is refused, empty when it was read: not of the format asked
///               (notThisFormat), not readable to its end (ADIF), no home (neither in the
///               log nor given); then nothing else is filled.
/// home:         the locator the map is centred on: EDI's PWWLo, ADIF's MY_GRIDSQUARE
///               when every record that has one has the same (any case), else the one given.
/// homeFromLog:  false when home is the one given; homeNote then says why (Italian).
/// bands:        the distinct bands of qsos, in the order they first appear; none for EDI.
struct WorkedLog {
    std::string problem;
    bool notThisFormat = false;
    std::string home;
    bool homeFromLog = true;
    std::string homeNote;
    std::vector<WorkedQso> qsos;
    std::vector<UnworkedQso> unworked;
    std::vector<std::string> bands;
};

/// A REG1TEST log's QSOs, scored by edi::ReadLog. home: the 6-character locator for a log
/// without PWWLo, or empty. Never fails: a refusal is in problem.
WorkedLog WorkedEdi(std::string_view bytes, std::string_view home);

/// An ADIF log's records, read to the end. home: a locator (4 to 10 characters, already
/// checked by the caller) for a log whose records do not agree on MY_GRIDSQUARE, or
/// empty. Never fails: a refusal is in problem.
WorkedLog WorkedAdif(const adif::Read& in, std::string_view home);

/// The QSOs that are not drawn, counted by why, for a legend: "3 doppi, 1 senza locator";
/// empty when every one is.
std::string UnworkedSummary(const WorkedLog& log);

}  // namespace velmora::logformats
