// ADIF 3.1 logs (.adi): distances for records that lack them, streamed.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qrbtool/logio.h"

namespace velmora::qrbtool::adif {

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

/// Reads an .adi file in pieces with memory bounded by its largest record: the header
/// (when there is one), each record, and the bytes after the last record. Field names are
/// case-insensitive, lengths count bytes, data types are ignored; any byte may stand in a
/// value, and any byte but '<' between the fields.
class Reader {
public:
    enum class Piece {
        Header,  ///< record() is the header: the free text and fields before <EOH>
        Record,  ///< record() is the next record
        Tail,    ///< record().text holds what follows the last <EOR> (no fields)
        End,     ///< nothing more
        Error,   ///< the file stops being ADIF here: problem() says how, with line and record
        NotAdif, ///< no ADIF at the start at all: problem() says what it looks like
    };

    explicit Reader(std::istream& in) : in_(in) {}
    Piece next();
    const Record& record() const { return record_; }
    const std::string& problem() const { return problem_; }

private:
    bool fill();
    void count(std::size_t from, std::size_t to);
    Piece fail(long line, std::string text);
    std::istream& in_;
    std::string buf_;
    std::size_t start_ = 0;  // where the current piece starts in buf_
    bool eof_ = false, begun_ = false, done_ = false;
    long line_ = 1, records_ = 0;
    bool lastCr_ = false;
    bool header_ = false;  // inside the free text of a header
    Record record_;
    std::string problem_;
};

/// A record's distance and bearing, or why there is none.
struct Computed {
    std::string call, grid, myGrid;  ///< as used (GRIDSQUARE with GRIDSQUARE_EXT appended)
    std::optional<std::string_view> existing;  ///< the record's own DISTANCE
    std::optional<double> km;        ///< WGS84, short path, between the squares' centres
    std::optional<double> azimuth;   ///< at home towards DX; none for one point twice
    std::string reason;              ///< Italian, when km is empty
};

/// Computes one record from GRIDSQUARE (4, 6 or 8 characters; GRIDSQUARE_EXT adds the
/// 9th and 10th) and MY_GRIDSQUARE (the same, with MY_GRIDSQUARE_EXT), or `home` when
/// the record has no MY_GRIDSQUARE.
Computed Compute(const Record& record, std::string_view home);

/// A message for standard error, without the program's name or line end.
using Complain = std::function<void(const std::string&)>;

struct Summary {
    long records = 0;
    long failed = 0;          ///< records that needed a distance and got none
    bool readWhole = true;    ///< false after an Error or NotAdif piece
    bool notAdif = false;
    bool writeFailed = false;
};

/// Reads the whole file for --fix without writing anything: whether it is ADIF that can
/// be read to its end (the problem goes to complain).
Summary Check(std::istream& in, const Complain& complain);

/// One row per record, "record call gridsquare my_gridsquare distance_km azimuth
/// distance", TSV with a header line or JSON lines.
Summary WriteRows(std::istream& in, std::string_view home, bool json, const Sink& out, const Complain& complain);

/// The file with DISTANCE (km, one decimal) added before the <EOR> of each record without
/// one, filled in where it is empty, and with `overwrite` replaced where it has a value;
/// every other byte as read.
/// Records that cannot be computed stay as they were and are named to complain. Run Check
/// first: a file that stops being ADIF halfway has been written up to there.
Summary WriteFixed(std::istream& in, std::string_view home, bool overwrite, const Sink& out, const Complain& complain);

/// velmora-qrb --adif: the rows (TSV unless --json) or, with --fix, the file, to out or -o
/// FILE; messages to err. Exit status: 0 when every record was computed, 1 when one could
/// not be or the file stops being ADIF (--fix then writes nothing), 2 for a wrong --home or
/// a file that is no ADIF at all.
int RunAdif(const LogOptions& options, const Sink& out, const Sink& err);

}  // namespace velmora::qrbtool::adif
