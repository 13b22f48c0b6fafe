#include "logformats/adif.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "geodesic/wgs84.h"
#include "text/decimal_text.h"
#include "geometry/maidenhead.h"
#include "text/printable.h"
#include "text/strings.h"

namespace velmora::logformats::adif {
namespace {

constexpr std::size_t kReadSize = 1 << 16;
constexpr std::size_t kMaxTag = 256;
// Bounds the memory a record may take; no logger writes a record near this.
constexpr std::size_t kMaxRecord = std::size_t{16} << 20;

// A tag as the messages show it. (Built by appending: "<" + std::string(...) trips a false
// -Wrestrict of GCC 12 at -O2.)
std::string tagText(std::string_view inside) {
    std::string s(1, '<');
    s += inside;
    s += '>';
    return s;
}

bool isNameChar(char c) { return c > ' ' && c < 127 && c != ',' && c != ':' && c != '<' && c != '>' && c != '{' && c != '}'; }

// A field's name: printable ASCII, at least one character, none of , : < > { }.
bool isFieldName(std::string_view name) {
    bool ok = !name.empty();
    for (char c : name)
        ok &= isNameChar(c);
    return ok;
}

// The LENGTH of <NAME:LENGTH[:TYPE]>, from the text after the first colon: digits alone.
struct Length {
    std::string_view digits;
    std::size_t bytes = 0;
    bool ok = false;
};

Length lengthOf(std::string_view afterColon) {
    Length l;
    l.digits = afterColon.substr(0, afterColon.find(':'));
    const auto parsed = std::from_chars(l.digits.data(), l.digits.data() + l.digits.size(), l.bytes);
    l.ok = !l.digits.empty() && parsed.ptr == l.digits.data() + l.digits.size() && parsed.ec == std::errc();
    return l;
}

Grid readGrid(const char* name, std::string_view grid, std::optional<std::string_view> ext) {
    Grid g{std::string(grid), std::nullopt, {}};
    const std::string label = std::string(name) + " " + g.text + ": ";
    if (grid.size() != 4 && grid.size() != 6 && grid.size() != 8) {
        g.reason = label + "servono 4, 6 o 8 caratteri";
        return g;
    }
    if (ext && grid.size() == 8) {
        const std::string_view e = Trimmed(*ext);
        if (e.size() != 2 && e.size() != 4) {
            g.reason = label + std::string(name) + "_EXT " + std::string(e) + ": servono 2 o 4 caratteri";
            return g;
        }
        g.text += e.substr(0, 2);
    }
    const LocatorParse parse = ParseLocator(g.text);
    if (!parse)
        g.reason = std::string(name) + " " + g.text + ": " + LocatorErrorText(parse.error);
    else
        g.centre = parse.square->centre;
    return g;
}

}  // namespace

Grid GridOf(const Record& record, const char* name) {
    const std::string_view grid = Trimmed(record.value(name).value_or(""));
    if (grid.empty())
        return {};
    return readGrid(name, grid, record.value(std::string(name) + "_EXT"));
}

namespace {

std::string where(const Record& r) {
    return (r.number > 0 ? "record " + std::to_string(r.number) : std::string("intestazione")) + ", riga " +
           std::to_string(r.line) + ": ";
}

// Collects the output and hands it on in large pieces.
class Buffered {
public:
    explicit Buffered(const Sink& sink) : sink_(sink) { buf_.reserve(kReadSize * 2); }
    std::string& text() { return buf_; }
    bool maybeFlush() { return buf_.size() < kReadSize || flush(); }
    bool flush() {
        const bool ok = buf_.empty() || sink_(buf_);
        buf_.clear();
        return ok;
    }

private:
    const Sink& sink_;
    std::string buf_;
};

// Runs the reader to the end, handing each piece to `piece` (false stops), and fills the
// summary's reading side; notes once how many records hold bytes that are not UTF-8 and
// how many have no GRIDSQUARE.
template <typename Piece>
Summary eachPiece(const Read& in, const Complain& complain, Piece piece, bool withNotes = true) {
    Summary s;
    Reader reader(in);
    long notUtf8 = 0, firstNotUtf8 = 0;
    // what is told once for the whole file, before the problem that may end it
    const auto notes = [&] {
        if (!withNotes)
            return;
        if (s.noGrid > 0)
            complain(std::to_string(s.noGrid) + (s.noGrid == 1 ? " record non ha" : " record non hanno") +
                     " GRIDSQUARE: nessuna distanza" + (s.noGrid == 1 ? "" : " per loro"));
        if (notUtf8 > 0)
            complain(std::to_string(notUtf8) + (notUtf8 == 1 ? " record ha" : " record hanno") +
                     " byte che non sono UTF-8 (Windows-1252?), il primo \xC3\xA8 il record " + std::to_string(firstNotUtf8) +
                     ": restano come sono");
    };
    for (;;) {
        const Reader::Piece p = reader.next();
        if (p == Reader::Piece::End)
            break;
        if (p == Reader::Piece::Error || p == Reader::Piece::NotAdif) {
            notes();
            s.readWhole = false;
            s.readError = reader.readError();
            // the caller tells it, once, with what it means for the caller's work (and a read
            // error with its cause): only "record N, riga L" for that one
            s.problem = s.readError ? reader.problem().substr(0, reader.problem().rfind(": ")) : reader.problem();
            s.notAdif = p == Reader::Piece::NotAdif;
            s.reg1test = reader.isReg1test();
            return s;
        }
        const Record& r = reader.record();
        if (p == Reader::Piece::Record) {
            ++s.records;
            if (!IsUtf8(r.text) && notUtf8++ == 0)
                firstNotUtf8 = r.number;
        }
        if (!piece(p, r, s)) {
            s.writeFailed = true;
            return s;
        }
    }
    notes();
    return s;
}

// Counts a record without a distance; true when it is to be named on its own.
bool tally(const Computed& c, Summary& s) {
    if (c.missing == Missing::Grid) {
        ++s.noGrid;
        return false;
    }
    ++s.failed;
    if (c.missing == Missing::Home) {
        ++s.noHome;
        return false;
    }
    return true;
}

bool isLongPath(const Record& r) {
    const std::string_view path = Trimmed(r.value("ANT_PATH").value_or(""));
    return path == "L" || path == "l";
}

// The long way from home to dx along the geodesic of the short one: through the antipode
// of the short path's middle, where both halves are well short of antipodal and so well
// defined. The middle is the sphere's (the chord's), whose nearness to the geodesic's own
// costs the sum only a second-order error (a path is stationary in its length).
Wgs84Result longWay(LatLon home, LatLon dx) {
    constexpr double toRad = 3.14159265358979323846 / 180;
    const auto unit = [&](LatLon p) {
        const double la = p.lat * toRad, lo = p.lon * toRad;
        return std::array<double, 3>{std::cos(la) * std::cos(lo), std::cos(la) * std::sin(lo), std::sin(la)};
    };
    const std::array<double, 3> a = unit(home), b = unit(dx);
    const std::array<double, 3> m{a[0] + b[0], a[1] + b[1], a[2] + b[2]};
    const double n = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    if (n < 1e-9) {
        // antipodal: every way round is a geodesic as long as the short one, and the long
        // way is the short one's geodesic walked the other way from home
        const Wgs84Result shortWay = ComputeWgs84(home, dx);
        const auto reverse = [](double azimuth) { return std::fmod(azimuth + 180, 360); };
        return {shortWay.Qrb, reverse(shortWay.LocalAzi), reverse(shortWay.DXAzi)};
    }
    const LatLon far{-std::asin(m[2] / n) / toRad, std::atan2(-m[1], -m[0]) / toRad};
    const Wgs84Result first = ComputeWgs84(home, far), second = ComputeWgs84(far, dx);
    return {first.Qrb + second.Qrb, first.LocalAzi, second.DXAzi};
}

}  // namespace

Read FromStream(std::istream& in) {
    return [&in](char* to, std::size_t room) -> long {
        if (in.bad())
            return -1;
        in.read(to, static_cast<std::streamsize>(room));
        const auto got = static_cast<long>(in.gcount());
        return got == 0 && in.bad() ? -1 : got;
    };
}

std::optional<std::string_view> Record::value(std::string_view name) const {
    for (const Field& f : fields)
        if (f.name == name)
            return text.substr(f.value, f.valueSize);
    return std::nullopt;
}

bool Reader::fill() {
    if (eof_)
        return false;
    buf_.erase(0, start_);
    start_ = 0;
    const std::size_t had = buf_.size();
    buf_.resize(had + kReadSize);
    const long got = read_(buf_.data() + had, kReadSize);
    buf_.resize(had + (got > 0 ? static_cast<std::size_t>(got) : 0));
    eof_ = got <= 0;
    // what a failed read leaves is no end of the file: the next piece stops there
    readError_ = got < 0;
    return got > 0;
}

// Counts the line ends in a stretch of the current piece: LF, CR LF and a CR alone.
void Reader::count(std::size_t from, std::size_t to) {
    const char* p = buf_.data() + start_;
    for (std::size_t i = from; i < to; ++i) {
        if (p[i] == '\r' || (p[i] == '\n' && !lastCr_))
            ++line_;
        lastCr_ = p[i] == '\r';
    }
}

Reader::Piece Reader::fail(long line, std::string text) {
    if (readError_)
        text = "errore di lettura";
    problem_ = (header_ ? std::string("intestazione") : "record " + std::to_string(record_.number)) +
               ", riga " + std::to_string(line) + ": " + text;
    done_ = true;
    return Piece::Error;
}

// The file is no ADIF at all, as `why` says; unless what stopped it was a read error.
Reader::Piece Reader::notAdif(const char* why) {
    if (readError_)
        return fail(line_, "");
    problem_ = std::string("non \xC3\xA8 un file ADIF (.adi): ") + why;
    done_ = true;
    return Piece::NotAdif;
}

// The first bytes of the file: empty, a REG1TEST log, or ADIF with or without free text
// before its first tag.
std::optional<Reader::Piece> Reader::readStart(Scan& s) {
    while (avail() < 4 && fill()) {
    }
    const std::string_view head(base(), avail());
    const std::size_t b = head.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    if (readError_)
        return fail(1, "");
    if (head.size() == b) {
        problem_ = "il file \xC3\xA8 vuoto";
        done_ = true;
        return Piece::NotAdif;
    }
    s.textHeader = head[b] != '<';
    header_ = s.textHeader;
    if (head.substr(b, 9) == "[REG1TEST") {
        problem_ = "\xC3\xA8 un log REG1TEST (EDI), non ADIF";
        reg1test_ = true;
        done_ = true;
        return Piece::NotAdif;
    }
    return std::nullopt;
}

// No '<' from the cursor on in what has been read: reads on, or ends the file there.
std::optional<Reader::Piece> Reader::noTag(Scan& s) {
    if (s.first && s.textHeader && avail() > kMaxRecord)
        return notAdif("nessun <EOH> dopo l'intestazione");
    // what has been searched is not searched again, only kept, up to the limit
    count(s.rel, avail());
    s.rel = avail();
    if (fill())
        return std::nullopt;
    if (readError_)
        return fail(line_, "");
    if (s.first && record_.fields.empty())
        return notAdif("nessun campo <NOME:lunghezza>valore");
    if (!record_.fields.empty())
        return fail(line_, "il file finisce senza <EOR> dopo l'ultimo campo");
    done_ = true;
    record_.text = std::string_view(base(), avail());
    return record_.text.empty() ? Piece::End : Piece::Tail;
}

// Where the tag that opens at `tag` stops: its '>', or another '<', the end of the input
// or more than kMaxTag bytes; reads on as far as that needs.
std::size_t Reader::tagEnd(std::size_t tag) {
    std::size_t close = tag + 1;
    for (;;) {
        while (close < avail() && close - tag <= kMaxTag && base()[close] != '>' && base()[close] != '<')
            ++close;
        if (close < avail() || close - tag > kMaxTag || !fill())
            return close;
    }
}

// The <EOR> or <EOH> tag from `tag` to `close`: the end of a record or of the header.
Reader::Piece Reader::endTag(const Scan& s, std::size_t tag, std::size_t close, bool eoh) {
    if (eoh && !s.first)
        return fail(line_, "<EOH> fuori posto, dopo il primo record");
    if (!eoh && s.first && s.textHeader)
        return fail(line_, "<EOR> prima di <EOH>: l'intestazione non \xC3\xA8 chiusa");
    record_.end = tag;
    count(tag, close + 1);
    record_.text = std::string_view(base(), close + 1);
    header_ = false;
    if (eoh) {
        record_.number = 0;
        return Piece::Header;
    }
    records_ = record_.number;
    return Piece::Record;
}

Reader::Piece Reader::next() {
    if (done_)
        return Piece::End;
    start_ += record_.text.size();
    record_.text = {};
    record_.fields.clear();
    record_.line = 0;
    record_.end = 0;
    Scan s;
    s.first = !begun_;
    begun_ = true;
    record_.number = s.first ? 1 : records_ + 1;
    if (s.first)
        if (const std::optional<Piece> p = readStart(s))
            return *p;
    return readFields(s);
}

// The fields of the piece, tag by tag, up to the <EOR> or <EOH> that ends it; or where
// the file stops being ADIF.
Reader::Piece Reader::readFields(Scan& s) {
    for (;;) {
        if (s.rel > kMaxRecord)
            return s.first && s.textHeader ? notAdif("nessun <EOH> dopo l'intestazione")
                                           : fail(line_, "un record di oltre 16 MiB");
        const void* lt = s.rel < avail() ? std::memchr(base() + s.rel, '<', avail() - s.rel) : nullptr;
        if (lt == nullptr) {
            if (const std::optional<Piece> p = noTag(s))
                return *p;
            continue;
        }
        const std::size_t tag = static_cast<std::size_t>(static_cast<const char*>(lt) - base());
        count(s.rel, tag);
        if (record_.line == 0)
            record_.line = line_;
        const std::size_t close = tagEnd(tag);
        const bool firstTag = s.first && record_.fields.empty();
        if (close >= avail() || base()[close] != '>' || close - tag > kMaxTag) {
            if (firstTag && s.textHeader)
                return notAdif("nessuna etichetta <...> chiusa");
            return fail(line_, close - tag > kMaxTag ? "un'etichetta <...> troppo lunga" : "un'etichetta '<' senza '>'");
        }
        const std::string_view inside(base() + tag + 1, close - tag - 1);
        const std::size_t colon = inside.find(':');
        const std::string_view name = inside.substr(0, colon);
        const std::string upperName = UpperAscii(name);
        if (!isFieldName(name)) {
            if (firstTag)
                return notAdif("la prima etichetta non \xC3\xA8 <NOME:lunghezza>");
            return fail(line_, tagText(inside) + ": non \xC3\xA8 un nome di campo");
        }
        if (colon == std::string_view::npos) {
            if (upperName == "EOR" || upperName == "EOH")
                return endTag(s, tag, close, upperName == "EOH");
            if (firstTag)
                return notAdif("la prima etichetta non \xC3\xA8 <NOME:lunghezza>");
            return fail(line_, tagText(inside) + ": manca la lunghezza (<NOME:lunghezza>valore)");
        }
        const Length length = lengthOf(inside.substr(colon + 1));
        if (!length.ok) {
            if (firstTag)
                return notAdif("la prima etichetta non \xC3\xA8 <NOME:lunghezza>");
            return fail(line_, tagText(inside) + ": la lunghezza non \xC3\xA8 un numero");
        }
        if (length.bytes > kMaxRecord)
            return fail(line_, tagText(inside) + ": un valore di oltre 16 MiB");
        const std::size_t value = close + 1;
        const std::string shownName(name);  // the buffer may move while the value arrives
        while (avail() < value + length.bytes && fill()) {
        }
        if (avail() < value + length.bytes)
            return fail(line_, "il valore di " + shownName + " annuncia " + std::to_string(length.bytes) +
                                   " byte, ma il file finisce dopo " + std::to_string(avail() - value));
        record_.fields.push_back({tag, tag + 1 + colon + 1, length.digits.size(), value, length.bytes, upperName});
        count(tag, value + length.bytes);
        s.rel = value + length.bytes;
    }
}

Computed Compute(const Record& record, std::string_view home) {
    Computed c;
    c.call = std::string(Trimmed(record.value("CALL").value_or("")));
    c.existing = record.value("DISTANCE");
    const std::string_view grid = Trimmed(record.value("GRIDSQUARE").value_or(""));
    const std::string_view myGrid = Trimmed(record.value("MY_GRIDSQUARE").value_or(""));
    c.grid = std::string(grid);
    c.myGrid = std::string(myGrid.empty() ? home : myGrid);
    if (grid.empty()) {
        c.reason = "manca GRIDSQUARE";
        c.missing = Missing::Grid;
        return c;
    }
    const Grid dx = readGrid("GRIDSQUARE", grid, record.value("GRIDSQUARE_EXT"));
    c.grid = dx.text;
    if (!dx.centre) {
        c.reason = dx.reason;
        c.missing = Missing::Malformed;
        return c;
    }
    if (myGrid.empty() && home.empty()) {
        c.reason = "manca MY_GRIDSQUARE, e non c'\xC3\xA8 un locator di casa";
        c.missing = Missing::Home;
        return c;
    }
    Grid own;
    if (myGrid.empty()) {
        const LocatorParse parse = ParseLocator(home);
        own.text = std::string(home);
        if (parse)
            own.centre = parse.square->centre;
        else
            own.reason = "il locator di casa " + own.text + ": " + LocatorErrorText(parse.error);
    } else {
        own = readGrid("MY_GRIDSQUARE", myGrid, record.value("MY_GRIDSQUARE_EXT"));
    }
    c.myGrid = own.text;
    if (!own.centre) {
        c.reason = own.reason;
        c.missing = Missing::Malformed;
        return c;
    }
    c.longPath = isLongPath(record);
    const Wgs84Result w = c.longPath ? longWay(*own.centre, *dx.centre) : ComputeWgs84(*own.centre, *dx.centre);
    c.km = w.Qrb;
    if (HasWgs84Bearings(w) && (!c.longPath || HasWgs84Bearings(ComputeWgs84(*own.centre, *dx.centre))))
        c.azimuth = w.LocalAzi;
    return c;
}

Summary Check(const Read& in, const Complain& complain) {
    // the notes are the writers' to tell, once
    return eachPiece(in, complain, [](Reader::Piece, const Record&, Summary&) { return true; }, false);
}

Summary WriteRows(const Read& in, std::string_view home, bool json, const Sink& out, const Complain& complain) {
    Buffered buf(out);
    std::string& o = buf.text();
    bool header = !json;
    Summary s = eachPiece(in, complain, [&](Reader::Piece p, const Record& r, Summary& sum) {
        if (header)  // not before the file has shown to be ADIF
            o += "record\tcall\tgridsquare\tmy_gridsquare\tdistance_km\tazimuth\tdistance\n";
        header = false;
        if (p != Reader::Piece::Record)
            return true;
        const Computed c = Compute(r, home);
        if (!c.km && tally(c, sum)) {
            if (!buf.flush())
                return false;
            complain(where(r) + c.reason);
        }
        AppendRow(o,
                  {{"record", std::to_string(r.number)},
                   {"call", c.call, true},
                   {"gridsquare", c.grid, true},
                   {"my_gridsquare", c.myGrid, true},
                   {"distance_km", FixedText(c.km, 1)},
                   {"azimuth", FixedText(c.azimuth, 1)},
                   {"distance", c.existing ? std::optional<std::string>(*c.existing) : std::nullopt, true}},
                  json);
        o += '\n';
        return buf.maybeFlush();
    });
    s.writeFailed |= !buf.flush();
    return s;
}

Summary WriteFixed(const Read& in, std::string_view home, bool overwrite, const Sink& out, const Complain& complain) {
    Buffered buf(out);
    std::string& o = buf.text();
    Summary s = eachPiece(in, complain, [&](Reader::Piece p, const Record& r, Summary& sum) {
        const Field* distance = nullptr;
        for (const Field& f : r.fields)
            if (distance == nullptr && f.name == "DISTANCE")
                distance = &f;
        // an empty DISTANCE says no more than a missing one
        if (p != Reader::Piece::Record || (distance && distance->valueSize > 0 && !overwrite)) {
            o += r.text;
            return buf.maybeFlush();
        }
        const Computed c = Compute(r, home);
        if (!c.km) {
            o += r.text;
            if (!tally(c, sum))
                return buf.maybeFlush();
            if (!buf.flush())
                return false;
            complain(where(r) + c.reason);
            return true;
        }
        const std::string value = DecimalText(*c.km, 1, DecimalMark::Point);
        const std::string_view t = r.text;
        if (distance) {
            o += t.substr(0, distance->lengthAt);
            o += std::to_string(value.size());
            o += t.substr(distance->lengthAt + distance->lengthSize, distance->value - distance->lengthAt - distance->lengthSize);
            o += value;
            o += t.substr(distance->value + distance->valueSize);
        } else {
            // in the case the file writes its tags in
            const bool lower = t.size() > r.end + 1 && t[r.end + 1] == 'e';
            o += t.substr(0, r.end);
            o += lower ? "<distance:" : "<DISTANCE:";
            o += std::to_string(value.size());
            o += '>';
            o += value;
            o += t.substr(r.end);
        }
        return buf.maybeFlush();
    });
    s.writeFailed |= !buf.flush();
    return s;
}

}  // namespace velmora::logformats::adif
