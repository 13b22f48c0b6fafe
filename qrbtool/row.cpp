#include "qrbtool/row.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#include "geometry/codepage.h"
#include "geometry/maidenhead.h"

namespace velmora::qrbtool {
namespace {

// Each writer puts one value at p, in at most kMaxValue bytes, and returns its end: a row's
// numbers are gathered in one buffer and appended at once, which costs far less than a
// string append for each of them.
constexpr std::size_t kMaxValue = 48;

char* putWhole(char* p, double wholeNumber) {
    return std::to_chars(p, p + kMaxValue, static_cast<long long>(wholeNumber)).ptr;
}

char* putShortest(char* p, double v) {
    return std::to_chars(p, p + kMaxValue, v + 0.0).ptr;  // never "-0"
}

// Rounded to 1 or 3 decimals as to_chars rounds (the exact binary value, to nearest), which
// costs it more than all the rest of a row. Below 1e9, v times the scale is off the exact
// product by less than 1e-4, so where it is within 0.4999 of a whole number that number is
// the exact product's nearest too; ties, near-ties, negative and large values are left to
// to_chars.
char* putFixed(char* p, double v, int decimals) {
    const double scale = decimals == 1 ? 10.0 : decimals == 3 ? 1000.0 : 0.0;
    if (scale != 0.0 && v >= 0.0 && v < 1e9) {
        const double scaled = v * scale;
        const double whole = std::nearbyint(scaled);
        if (std::fabs(scaled - whole) < 0.4999) {
            const auto n = static_cast<unsigned long long>(whole);
            const auto unit = static_cast<unsigned long long>(scale);
            p = std::to_chars(p, p + kMaxValue, n / unit).ptr;
            *p++ = '.';
            unsigned long long fraction = n % unit;
            for (int i = decimals - 1; i >= 0; --i, fraction /= 10)
                p[i] = static_cast<char>('0' + fraction % 10);
            return p + decimals;
        }
    }
    return std::to_chars(p, p + kMaxValue, v + 0.0, std::chars_format::fixed, decimals).ptr;
}

char* putText(char* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

void appendWhole(std::string& out, double wholeNumber) {
    char buf[kMaxValue];
    out.append(buf, putWhole(buf, wholeNumber));
}

// The readable line is Italian: a decimal comma, and no thousands separator, as the
// window's numbers have none.
void appendWithComma(std::string& out, double v, int decimals) {
    const std::size_t at = out.size();
    AppendFixed(out, v, decimals);
    const std::size_t dot = out.find('.', at);
    if (dot != std::string::npos)
        out[dot] = ',';
}

// Whether the WGS84 azimuths mean anything: not for junk points, nor for one point twice.
bool wgs84Bearings(const Wgs84Result& w) { return std::isfinite(w.km) && w.km > 0; }

// The columns of --tsv and the keys of --json, in order: the two texts, then the values.
constexpr std::string_view kColumns[] = {
    "home",  "dx",      "home_lat",      "home_lon",   "dx_lat", "dx_lon",   "qrb_km",         "local_az",
    "dx_az", "long_km", "long_local_az", "long_dx_az", "qrb_mi", "wgs84_km", "wgs84_local_az", "wgs84_dx_az"};
constexpr int kValueColumns = static_cast<int>(std::size(kColumns)) - 2;

// Room for all values of a row with their separators or keys.
constexpr std::size_t kRowValues = kValueColumns * (kMaxValue + 24);

// Puts the values of one row at p in column order, each after what `before` puts for its
// column (a tab, a key), an empty one as `empty`; returns the end.
template <typename Before>
char* putValues(const Row& row, char* p, Before before, std::string_view empty) {
    int column = 2;
    auto field = [&](auto put) { p = put(before(p, column++)); };
    auto none = [&] { p = putText(before(p, column++), empty); };
    const LatLon home = ToLatLon(row.home), dx = ToLatLon(row.dx);
    field([&](char* at) { return putShortest(at, home.lat); });
    field([&](char* at) { return putShortest(at, home.lon); });
    field([&](char* at) { return putShortest(at, dx.lat); });
    field([&](char* at) { return putShortest(at, dx.lon); });
    field([&](char* at) { return putWhole(at, row.qrb.Qrb); });
    field([&](char* at) { return putWhole(at, row.qrb.LocalAzi); });
    field([&](char* at) { return putWhole(at, row.qrb.DXAzi); });
    field([&](char* at) { return putWhole(at, row.longPath.Qrb); });
    if (row.longPath.HasDirection) {
        field([&](char* at) { return putWhole(at, row.longPath.LocalAzi); });
        field([&](char* at) { return putWhole(at, row.longPath.DXAzi); });
    } else {
        none();
        none();
    }
    field([&](char* at) { return putWhole(at, row.miles); });
    if (std::isfinite(row.wgs84.km))
        field([&](char* at) { return putFixed(at, row.wgs84.km, 3); });
    else
        none();
    if (wgs84Bearings(row.wgs84)) {
        field([&](char* at) { return putFixed(at, Wgs84ShownBearing(row.wgs84.localAzi), 1); });
        field([&](char* at) { return putFixed(at, Wgs84ShownBearing(row.wgs84.dxAzi), 1); });
    } else {
        none();
        none();
    }
    return p;
}

}  // namespace

std::string TsvHeader() {
    std::string header;
    for (std::string_view column : kColumns)
        header.append(header.empty() ? "" : "\t").append(column);
    return header;
}

void AppendTsv(std::string& out, std::string_view homeText, std::string_view dxText, const Row& row) {
    AppendPlainText(out, homeText);
    out += '\t';
    AppendPlainText(out, dxText);
    char values[kRowValues];
    out.append(values, putValues(row, values, [](char* p, int) { return putText(p, "\t"); }, ""));
}

void AppendJson(std::string& out, std::string_view homeText, std::string_view dxText, const Row& row) {
    out += "{\"home\":";
    AppendJsonString(out, homeText);
    out += ",\"dx\":";
    AppendJsonString(out, dxText);
    char values[kRowValues];
    auto key = [](char* p, int column) { return putText(putText(putText(p, ",\""), kColumns[column]), "\":"); };
    char* p = putValues(row, values, key, "null");
    *p++ = '}';
    out.append(values, p);
}

void AppendText(std::string& out, std::string_view homeText, std::string_view dxText, const Row& row) {
    out += "QRB ";
    AppendPlainText(out, homeText);
    out += " - ";
    AppendPlainText(out, dxText);
    out += ": ";
    appendWhole(out, row.qrb.Qrb);
    out += " km (";
    appendWhole(out, row.miles);
    out += " mi), azimut locale ";
    appendWhole(out, row.qrb.LocalAzi);
    out += "\xC2\xB0, azimut DX ";
    appendWhole(out, row.qrb.DXAzi);
    out += "\xC2\xB0; percorso lungo ";
    appendWhole(out, row.longPath.Qrb);
    if (row.longPath.HasDirection) {
        out += " km, azimut locale ";
        appendWhole(out, row.longPath.LocalAzi);
        out += "\xC2\xB0, azimut DX ";
        appendWhole(out, row.longPath.DXAzi);
        out += "\xC2\xB0";
    } else {
        out += " km, in ogni direzione";
    }
    if (!std::isfinite(row.wgs84.km))
        return;
    out += "; ellissoide WGS84 ";
    appendWithComma(out, row.wgs84.km, 1);
    out += " km";
    if (wgs84Bearings(row.wgs84)) {
        out += ", azimut locale ";
        appendWithComma(out, Wgs84ShownBearing(row.wgs84.localAzi), 1);
        out += "\xC2\xB0, azimut DX ";
        appendWithComma(out, Wgs84ShownBearing(row.wgs84.dxAzi), 1);
        out += "\xC2\xB0";
    }
}

void AppendPlainText(std::string& out, std::string_view text) {
    const std::size_t at = out.size();
    out.append(text);
    for (std::size_t i = at; i < out.size(); ++i)
        if (out[i] == '\t' || out[i] == '\n' || out[i] == '\r')
            out[i] = ' ';
}

void AppendJsonString(std::string& out, std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    while (!text.empty()) {
        const Utf8Char u = FirstUtf8(text);
        if (u.length == 0) {
            out += "\xEF\xBF\xBD";
            text.remove_prefix(1);
            continue;
        }
        if (u.code == '"' || u.code == '\\') {
            out += '\\';
            out += static_cast<char>(u.code);
        } else if (u.code < 0x20) {
            out += "\\u00";
            out += hex[u.code >> 4];
            out += hex[u.code & 15];
        } else if (u.code == 0x2028 || u.code == 0x2029) {  // line ends to JavaScript
            out += u.code == 0x2028 ? "\\u2028" : "\\u2029";
        } else {
            out.append(text.substr(0, u.length));
        }
        text.remove_prefix(u.length);
    }
    out += '"';
}

void AppendFixed(std::string& out, double v, int decimals) {
    char buf[kMaxValue];
    out.append(buf, putFixed(buf, v, decimals));
}

bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t n = FirstUtf8(text).length;
        if (n == 0)
            return false;
        text.remove_prefix(n);
    }
    return true;
}

}  // namespace velmora::qrbtool
