// ADIF 3.1 logs (.adi): distances for records that lack them, streamed.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geometry/maidenhead.h"
#include "text/rows.h"

namespace velmora::logformats::adif {

/// One data specifier, <NAME:LENGTH[:TYPE]>value, as offsets into its record's text.
struct Field {
    std::size_t tag;          ///< the '<'
    std::size_t lengthAt;     ///< the length's digits
    std::size_t lengthSize;
    std::size_t value;        ///< the first byte of the value
    std::size_t valueSize;    ///< the length, in bytes
    std::string name;         ///< upper case
};

/// A header or a record: every byte from the end of the one before through its <EOH> or
/// <EOR>, and its fields. The text stays valid until the next call of Reader::next.
struct Record {
    long number = 0;      ///< 1-based; 0 for the header
    long line = 0;        ///< the line of its first tag
    std::string_view text;
    std::vector<Field> fields;
    std::size_t end = 0;  ///< where its <EOR> (<EOH>) tag starts in text

    /// The value of the first field of that name (upper case), or nothing.
    std::optional<std::string_view> value(std::string_view name) const;
};

/// Where a reader takes its bytes from: up to `room` bytes into `to`, and how many; 0 at
/// the end of the input, a negative number after a read error.
using Read = std::function<long(char* to, std::size_t room)>;

/// A std::istream as a Read: a stream that goes bad has had a read error.
Read FromStream(std::istream& in);

/// Reads an .adi file in pieces with memory bounded by its largest record: the header
/// (when there is one), each record, and the bytes after the last record. Field names are
/// case-insensitive, lengths count bytes, data types are ignored; any byte may stand in a
/// value, and any byte but '<' between the fields (searched once, however long the
/// stretch: more than 16 MiB of it is an Error). A read error is an Error where it fell,
/// never the end of the file.
class Reader {
public:
    enum class Piece {
        Header,  ///< record() is the header: the free text and fields before <EOH>
        Record,  ///< record() is the next record
        Tail,    ///< record().text holds what follows the last <EOR> (no fields)
        End,     ///< nothing more
        Error,   ///< the file stops being ADIF, or could not be read, here: problem() says how, with line and record
        NotAdif, ///< no ADIF at the start at all: problem() says what it looks like
    };

    explicit Reader(Read read) : read_(std::move(read)) {}
    Piece next();
    const Record& record() const { return record_; }
    const std::string& problem() const { return problem_; }
    /// After an Error piece: whether it was the input that could not be read.
    bool readError() const { return readError_; }
    /// After a NotAdif piece: whether the file is a REG1TEST log instead.
    bool isReg1test() const { return reg1test_; }

private:
    // Where next() is in the piece it reads: the cursor, from start_, and whether the
    // piece is the file's first and that starts with free text.
    struct Scan {
        std::size_t rel = 0;
        bool first = false, textHeader = false;
    };
    // the bytes of the current piece read so far
    std::size_t avail() const { return buf_.size() - start_; }
    const char* base() const { return buf_.data() + start_; }
    bool fill();
    void count(std::size_t from, std::size_t to);
    Piece fail(long line, std::string text);
    Piece notAdif(const char* why);
    std::optional<Piece> readStart(Scan& s);
    std::optional<Piece> noTag(Scan& s);
    std::size_t tagEnd(std::size_t tag);
    Piece readFields(Scan& s);
    Piece endTag(const Scan& s, std::size_t tag, std::size_t close, bool eoh);
    Read read_;
    std::string buf_;
    std::size_t start_ = 0;  // where the current piece starts in buf_
    bool eof_ = false, begun_ = false, done_ = false;
    long line_ = 1, records_ = 0;
    bool lastCr_ = false;
    bool header_ = false;  // inside the free text of a header
    bool readError_ = false, reg1test_ = false;
    Record record_;
    std::string problem_;
};

/// A locator field of a record (GRIDSQUARE, MY_GRIDSQUARE), as Compute reads it: 4, 6 or 8
/// characters, blanks around them aside, and after 8 the first two of its _EXT field.
/// text:   the locator as used; empty when the record has no such field (nor a reason).
/// centre: the square's middle (degrees, conventional signs), or nothing with the reason
///         why not (Italian, naming the field).
struct Grid {
    std::string text;
    std::optional<LatLon> centre;
    std::string reason;
};
Grid GridOf(const Record& record, const char* name);

/// Why a record got no distance.
enum class Missing {
    None,      ///< it has one
    Grid,      ///< no GRIDSQUARE: not a fault of the log (HF logs often have none)
    Home,      ///< no MY_GRIDSQUARE and no home locator given
    Malformed, ///< a locator that is not one; reason says which and why
};

/// A record's distance and bearing, or why there is none.
struct Computed {
    std::string call, grid, myGrid;  ///< as used (GRIDSQUARE with GRIDSQUARE_EXT appended)
    std::optional<std::string_view> existing;  ///< the record's own DISTANCE
    std::optional<double> km;        ///< WGS84 between the squares' centres, by the record's path
    std::optional<double> azimuth;   ///< at home towards DX, along that path; none for one point twice
    bool longPath = false;           ///< ANT_PATH is L: km and azimuth are the long way round
    Missing missing = Missing::None;
    std::string reason;              ///< Italian, when km is empty
};

/// Computes one record from GRIDSQUARE (4, 6 or 8 characters; GRIDSQUARE_EXT adds the
/// 9th and 10th) and MY_GRIDSQUARE (the same, with MY_GRIDSQUARE_EXT), or `home` (already
/// checked by the caller) when the record has no MY_GRIDSQUARE. ADIF's DISTANCE is "via
/// the specified signal path": with ANT_PATH L (either case) the distance is the long way
/// round the ellipsoid, the short one's complement along the same geodesic (about 40,008
/// km, the meridian's length, for one point twice); every other ANT_PATH, or none, is the
/// short path.
Computed Compute(const Record& record, std::string_view home);

/// A message for standard error, without the program's name or line end.
using Complain = std::function<void(const std::string&)>;

struct Summary {
    long records = 0;
    long failed = 0;          ///< records that needed a distance and got none: noHome and malformed ones
    long noGrid = 0;          ///< records without GRIDSQUARE (one note says how many; not failed)
    long noHome = 0;          ///< records without MY_GRIDSQUARE when no home was given (the caller says how to give one)
    bool readWhole = true;    ///< false after an Error or NotAdif piece
    bool readError = false;   ///< the input could not be read
    /// Why the reading stopped short, not told to complain (the caller tells it once, with
    /// what it means for its work): Italian, with record and line; for a read error only
    /// "record N, riga L", where it fell.
    std::string problem;
    bool notAdif = false;
    bool reg1test = false;    ///< not ADIF but a REG1TEST log
    bool writeFailed = false;
};

/// Reads the whole file without writing anything: whether it is ADIF that can be read to
/// its end (the notes are left to the writer that follows).
Summary Check(const Read& in, const Complain& complain);

/// One row per record, "record call gridsquare my_gridsquare distance_km azimuth
/// distance", TSV with a header line or JSON lines. Malformed locators are named to
/// complain, each with its record and line; records without GRIDSQUARE get one note for
/// them all, those that need the home locator none (Summary::noHome counts them).
Summary WriteRows(const Read& in, std::string_view home, bool json, const Sink& out, const Complain& complain);

/// The file with DISTANCE (km, one decimal) added before the <EOR> of each record without
/// one, filled in where it is empty, and with `overwrite` replaced where it has a value
/// (a long-path distance by a long-path one); every other byte as read.
/// Records that cannot be computed stay as they were and are told as WriteRows tells
/// them. Run Check first: a file that stops being ADIF halfway has been written up to there.
Summary WriteFixed(const Read& in, std::string_view home, bool overwrite, const Sink& out, const Complain& complain);

}  // namespace velmora::logformats::adif
