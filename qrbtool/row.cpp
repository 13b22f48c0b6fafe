#include "qrbtool/row.h"

#include <charconv>
#include <cmath>

#include "geometry/codepage.h"
#include "geometry/maidenhead.h"

namespace velmora::qrbtool {
namespace {

void appendWhole(std::string& out, double wholeNumber) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(wholeNumber));
    out.append(buf, r.ptr);
}

void appendShortest(std::string& out, double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v + 0.0);  // never "-0"
    out.append(buf, r.ptr);
}

void appendFixed(std::string& out, double v, int decimals) {
    char buf[48];
    const auto r = std::to_chars(buf, buf + sizeof buf, v + 0.0, std::chars_format::fixed, decimals);
    out.append(buf, r.ptr);
}

// The readable line is Italian: a decimal comma, and no thousands separator, as the
// window's numbers have none.
void appendWithComma(std::string& out, double v, int decimals) {
    const std::size_t at = out.size();
    appendFixed(out, v, decimals);
    const std::size_t dot = out.find('.', at);
    if (dot != std::string::npos)
        out[dot] = ',';
}

// A bearing just below 360 would round up to 360,0, which is north, written 0,0.
void appendBearingWithComma(std::string& out, double azi) {
    const std::size_t at = out.size();
    appendWithComma(out, azi, 1);
    if (out.compare(at, std::string::npos, "360,0") == 0)
        out.replace(at, std::string::npos, "0,0");
}

// Whether the WGS84 azimuths mean anything: not for junk points, nor for one point twice.
bool wgs84Bearings(const Wgs84Result& w) { return std::isfinite(w.km) && w.km > 0; }

void appendPlainText(std::string& out, std::string_view text) {
    for (char c : text)
        out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
}

void appendJsonString(std::string& out, std::string_view text) {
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

// The values of one row in column order, each written by `field` or left empty.
template <typename Field, typename Empty>
void eachValue(const Row& row, Field field, Empty empty) {
    const LatLon home = ToLatLon(row.home), dx = ToLatLon(row.dx);
    field([&](std::string& o) { appendShortest(o, home.lat); });
    field([&](std::string& o) { appendShortest(o, home.lon); });
    field([&](std::string& o) { appendShortest(o, dx.lat); });
    field([&](std::string& o) { appendShortest(o, dx.lon); });
    field([&](std::string& o) { appendWhole(o, row.qrb.Qrb); });
    field([&](std::string& o) { appendWhole(o, row.qrb.LocalAzi); });
    field([&](std::string& o) { appendWhole(o, row.qrb.DXAzi); });
    field([&](std::string& o) { appendWhole(o, row.longPath.Qrb); });
    if (row.longPath.HasDirection) {
        field([&](std::string& o) { appendWhole(o, row.longPath.LocalAzi); });
        field([&](std::string& o) { appendWhole(o, row.longPath.DXAzi); });
    } else {
        empty();
        empty();
    }
    field([&](std::string& o) { appendWhole(o, row.miles); });
    if (std::isfinite(row.wgs84.km))
        field([&](std::string& o) { appendFixed(o, row.wgs84.km, 3); });
    else
        empty();
    if (wgs84Bearings(row.wgs84)) {
        field([&](std::string& o) { appendFixed(o, row.wgs84.localAzi, 1); });
        field([&](std::string& o) { appendFixed(o, row.wgs84.dxAzi, 1); });
    } else {
        empty();
        empty();
    }
}

constexpr const char* kKeys[] = {"home_lat",      "home_lon", "dx_lat", "dx_lon",   "qrb_km",
                                 "local_az",      "dx_az",    "long_km", "long_local_az", "long_dx_az",
                                 "qrb_mi",        "wgs84_km", "wgs84_local_az", "wgs84_dx_az"};

}  // namespace

const char* const kTsvHeader =
    "home\tdx\thome_lat\thome_lon\tdx_lat\tdx_lon\tqrb_km\tlocal_az\tdx_az\tlong_km\tlong_local_az\tlong_dx_az\t"
    "qrb_mi\twgs84_km\twgs84_local_az\twgs84_dx_az";

void AppendTsv(std::string& out, std::string_view homeText, std::string_view dxText, const Row& row) {
    appendPlainText(out, homeText);
    out += '\t';
    appendPlainText(out, dxText);
    eachValue(
        row,
        [&](auto write) {
            out += '\t';
            write(out);
        },
        [&] { out += '\t'; });
}

void AppendJson(std::string& out, std::string_view homeText, std::string_view dxText, const Row& row) {
    out += "{\"home\":";
    appendJsonString(out, homeText);
    out += ",\"dx\":";
    appendJsonString(out, dxText);
    int key = 0;
    auto name = [&] {
        out += ",\"";
        out += kKeys[key++];
        out += "\":";
    };
    eachValue(
        row,
        [&](auto write) {
            name();
            write(out);
        },
        [&] {
            name();
            out += "null";
        });
    out += '}';
}

void AppendText(std::string& out, std::string_view homeText, std::string_view dxText, const Row& row) {
    out += "QRB ";
    appendPlainText(out, homeText);
    out += " - ";
    appendPlainText(out, dxText);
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
        appendBearingWithComma(out, row.wgs84.localAzi);
        out += "\xC2\xB0, azimut DX ";
        appendBearingWithComma(out, row.wgs84.dxAzi);
        out += "\xC2\xB0";
    }
}

void AppendPlainText(std::string& out, std::string_view text) { appendPlainText(out, text); }
void AppendJsonString(std::string& out, std::string_view text) { appendJsonString(out, text); }
void AppendFixed(std::string& out, double value, int decimals) { appendFixed(out, value, decimals); }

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
