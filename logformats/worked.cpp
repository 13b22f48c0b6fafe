/*
 * Turns an EDI or ADIF log into one WorkedLog: the QSOs to draw, those left out with a message,
 * and the home locator. WorkedEdi translates the statuses edi::ReadLog has already given, while
 * WorkedAdif pulls pieces from an adif::Reader and judges each record by its grid. Both put a
 * refusal in problem and hand back no QSOs with it. UnworkedSummary works on the finished log.
 */
#include "logformats/worked.h"

#include <algorithm>
#include <set>

#include "logformats/edi.h"
#include "text/strings.h"

namespace velmora::logformats {
namespace {

// The length must match exactly: "0930" passes for 4, "930" does not.
bool digits(std::string_view s, std::size_t n) {
    return s.size() == n && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// date YYYYMMDD and time HHMM or HHMMSS as one text; what is given, as it is, otherwise
std::string timeText(std::string_view date, std::string_view time) {
    // Both parts must be well formed before either is cut. "20240615" with "143259" gives
    // "2024-06-15 14:32": the seconds are dropped.
    if (digits(date, 8) && (digits(time, 4) || digits(time, 6)))
        return std::string(date.substr(0, 4)) + "-" + std::string(date.substr(4, 2)) + "-" +
               std::string(date.substr(6, 2)) + " " + std::string(time.substr(0, 2)) + ":" +
               std::string(time.substr(2, 2));
    // The blank goes in just when both parts hold something, so a date alone gets no trailing
    // blank.
    std::string text(date);
    if (!date.empty() && !time.empty())
        text += ' ';
    return text += time;
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The set tells whether a band is new; the vector keeps the order of first appearance, which the
// sorted set would lose.
void addBand(WorkedLog& log, std::set<std::string>& seen, const std::string& band) {
    if (!band.empty() && seen.insert(band).second)
        log.bands.push_back(band);
}

}  // namespace

WorkedLog WorkedEdi(std::string_view bytes, std::string_view home) {
    WorkedLog out;
    const edi::Log log = edi::ReadLog(bytes, home);
    if (!log.reg1test) {
        out.notThisFormat = true;
        out.problem = "non \xC3\xA8 un log REG1TEST (la prima riga non \xC3\xA8 [REG1TEST;1])";
        return out;
    }
    // The message is the first problem marked as an error, with its line when that is above 0, or
    // the missing PWWLo when there is no such problem.
    if (log.home.empty()) {
        const auto error = std::find_if(log.problems.begin(), log.problems.end(), [](const auto& p) { return p.error; });
        out.problem = error == log.problems.end() ? "manca PWWLo, il locator di casa"
                                                  : (error->line > 0 ? "riga " + std::to_string(error->line) + ": " : "") +
                                                        error->text;
        return out;
    }
    out.home = log.home;
    out.homeFromLog = !log.homeFromOption;
    if (log.homeFromOption)
        out.homeNote = "il log non ha PWWLo";
    out.qsos.reserve(log.qsos.size());
    for (const edi::Qso& q : log.qsos) {
        const std::string where = "riga " + std::to_string(q.line) + ": ";
        const std::string who = std::string(Trimmed(q.call));
        switch (q.status) {
        case edi::QsoStatus::Ok:
        case edi::QsoStatus::Differs: {
            // The square is taken straight from the parse, which rests on edi::ReadLog giving
            // these two statuses just to QSOs with a valid locator.
            const LocatorParse parse = ParseLocator(q.wwl);
            // timeText wants 8 digits, so the century is added here: "240615" becomes "20240615".
            const std::string date = digits(q.date, 6) ? "20" + q.date : q.date;
            out.qsos.push_back({who, UpperAscii(q.wwl), parse.square->centre, {}, timeText(date, q.time)});
            break;
        }
        case edi::QsoStatus::Duplicate: out.unworked.push_back({Unworked::Duplicate, where + who + ": doppio (D)"}); break;
        case edi::QsoStatus::Repeated:
            out.unworked.push_back({Unworked::Repeated, where + who + ": ripetuto senza D"});
            break;
        case edi::QsoStatus::NoWwl: out.unworked.push_back({Unworked::NoLocator, where + who + ": senza locator"}); break;
        case edi::QsoStatus::InvalidWwl:
            out.unworked.push_back({Unworked::BadLocator, where + who + ": " + q.wwl +
                                                              " non \xC3\xA8 un locator di 6 caratteri"});
            break;
        case edi::QsoStatus::Malformed:
            out.unworked.push_back({Unworked::Unreadable, where + "servono 15 campi separati da ';'"});
            break;
        }
    }
    return out;
}

WorkedLog WorkedAdif(const adif::Read& in, std::string_view home) {
    WorkedLog out;
    adif::Reader reader(in);
    std::set<std::string> bands, homes;
    for (;;) {
        const adif::Reader::Piece p = reader.next();
        if (p == adif::Reader::Piece::End)
            break;
        if (p == adif::Reader::Piece::NotAdif || p == adif::Reader::Piece::Error) {
            // Records read before the error are dropped, so a log broken halfway gives no partial
            // map. The reset must come before problem is set, or it would wipe it.
            out = WorkedLog{};
            out.problem = reader.problem();
            out.notThisFormat = p == adif::Reader::Piece::NotAdif;
            return out;
        }
        if (p != adif::Reader::Piece::Record)
            continue;
        const adif::Record& r = reader.record();
        const std::string call(Trimmed(r.value("CALL").value_or("")));
        // Noted before the record's own grid is judged, so a record that ends up unworked still
        // has its say on the home. Upper case makes "jn45" and "JN45" one entry.
        if (const adif::Grid own = adif::GridOf(r, "MY_GRIDSQUARE"); !own.text.empty())
            homes.insert(UpperAscii(own.text));
        const adif::Grid grid = adif::GridOf(r, "GRIDSQUARE");
        const std::string where = "record " + std::to_string(r.number) + ", riga " + std::to_string(r.line) + ": ";
        if (grid.text.empty()) {
            out.unworked.push_back({Unworked::NoLocator, where + call + ": manca GRIDSQUARE"});
        } else if (!grid.centre) {
            out.unworked.push_back({Unworked::BadLocator, where + grid.reason});
        } else {
            std::string band = lowerAscii(Trimmed(r.value("BAND").value_or("")));
            // Must come before the push_back below, which moves band away.
            addBand(out, bands, band);
            out.qsos.push_back({call, UpperAscii(grid.text), *grid.centre, std::move(band),
                                timeText(Trimmed(r.value("QSO_DATE").value_or("")),
                                         Trimmed(r.value("TIME_ON").value_or("")))});
        }
    }
    // homeFromLog is true by default, so it needs no setting here.
    if (homes.size() == 1 && ParseLocator(*homes.begin())) {
        out.home = *homes.begin();
        return out;
    }
    out.homeNote = homes.empty() ? "i record non hanno MY_GRIDSQUARE" : "i record hanno MY_GRIDSQUARE diversi";
    if (home.empty()) {
        // Copied first, because the reset that follows clears homeNote.
        const std::string why = out.homeNote;
        out = WorkedLog{};
        out.problem = "manca il locator di casa: " + why;
        return out;
    }
    out.home = UpperAscii(home);
    out.homeFromLog = false;
    return out;
}

// Goes through kKinds rather than the log, so the order of the parts is fixed: one Duplicate and
// two Unreadable, in either order, give "1 doppio, 2 illeggibili".
std::string UnworkedSummary(const WorkedLog& log) {
    struct Kind {
        Unworked why;
        const char *one, *many;
    };
    // A new value of Unworked needs a row here, or its QSOs go missing from the summary.
    static const Kind kKinds[] = {
        {Unworked::Duplicate, "doppio", "doppi"},
        {Unworked::Repeated, "ripetuto senza D", "ripetuti senza D"},
        {Unworked::NoLocator, "senza locator", "senza locator"},
        {Unworked::BadLocator, "con un locator non valido", "con un locator non valido"},
        {Unworked::Unreadable, "illeggibile", "illeggibili"},
    };
    std::string text;
    for (const Kind& k : kKinds) {
        const auto n = std::count_if(log.unworked.begin(), log.unworked.end(), [&](const auto& u) { return u.why == k.why; });
        if (n > 0)
            text += (text.empty() ? "" : ", ") + std::to_string(n) + " " + (n == 1 ? k.one : k.many);
    }
    return text;
}

}  // namespace velmora::logformats
