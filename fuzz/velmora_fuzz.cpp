// libFuzzer target: any bytes, split into a home and a DX text, through the whole core.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "geometry/coordinate_report.h"
#include "geometry/locator.h"
#include "geometry/longpath.h"
#include "geometry/maidenhead.h"
#include "geometry/qrb.h"

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

bool whole(double v) { return std::isfinite(v) && v == std::floor(v); }

bool wellFormedUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

// Consumes `prefix` at the front of s.
bool take(std::string_view& s, std::string_view prefix) {
    if (s.substr(0, prefix.size()) != prefix)
        return false;
    s.remove_prefix(prefix.size());
    return true;
}

bool takeNumber(std::string_view& s) {
    std::size_t n = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9')
        ++n;
    if (n == 0 || (n > 1 && s[0] == '0'))
        return false;
    s.remove_prefix(n);
    return true;
}

bool takeLine(std::string_view& s, std::string_view label, std::string_view pos, std::string_view neg) {
    return take(s, label) && takeNumber(s) && take(s, " Gradi e ") && takeNumber(s) && take(s, " primi ") &&
           (take(s, pos) || take(s, neg)) && take(s, "\r");
}

bool isReport(std::string_view s) {
    return take(s, "Coordinate  dei Locators dati: \r\r") &&
           takeLine(s, "Latitudine QTH Locale ", "Nord", "Sud") &&
           takeLine(s, "Longitudine QTH Locale ", "Ovest", "Est") && take(s, "\r") &&
           takeLine(s, "Latitudine QTH DX ", "Nord", "Sud") && takeLine(s, "Longitudine QTH DX ", "Ovest", "Est") &&
           s.empty();
}

// A parsed locator encodes back to itself; a refusal points at a position the text has,
// or the first one it lacks.
void checkPrecise(std::string_view text) {
    const velmora::LocatorParse p = velmora::ParseLocator(text);
    if (p) {
        check(p.square->length == static_cast<int>(text.size()));
        std::string upper(text);
        for (char& c : upper)
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        const velmora::LocatorEncode e = velmora::EncodeLocator(p.square->centre, p.square->length);
        check(e && *e.text == upper);
    } else {
        check(p.error.position >= 1 && p.error.position <= 11 &&
              p.error.position <= static_cast<int>(text.size()) + 1);
        check(!velmora::LocatorErrorText(p.error).empty());
    }
}

// Any point on the globe lies in the square of its locator.
void checkEncoded(velmora::LatLon point) {
    const velmora::LocatorEncode e = velmora::EncodeLocator(point, 10);
    const bool onGlobe = std::fabs(point.lat) <= 90 && std::fabs(point.lon) <= 180;
    check(static_cast<bool>(e) == onGlobe);
    if (!e)
        return;
    const velmora::LocatorParse p = velmora::ParseLocator(*e.text);
    check(static_cast<bool>(p));
    check(std::fabs(point.lat - p.square->centre.lat) <= p.square->latSize / 2 + 1e-9);
    check(std::fabs(point.lon - p.square->centre.lon) <= p.square->lonSize / 2 + 1e-9);
}

constexpr std::string_view kError =
    "ATTENZIONE !!!\r\rNon sono stati introdotti dati\rVALIDI o non \xC3\xA8 stato effettuato\rNESSUN Calcolo...\r";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = data[0] % (all.size() + 1);
    const std::string_view home = all.substr(0, split), dx = all.substr(split);

    const velmora::GeoPoint h = velmora::DecodeLocator(home), d = velmora::DecodeLocator(dx);
    check(std::isfinite(h.lat) && std::isfinite(h.lon) && std::isfinite(d.lat) && std::isfinite(d.lon));

    const velmora::QrbResult r = velmora::ComputeQrb(h, d);
    const velmora::QrbResult back = velmora::ComputeQrb(d, h);
    check(whole(r.Qrb) && whole(r.LocalAzi) && whole(r.DXAzi));
    check(r.Qrb >= 0 && r.LocalAzi >= 0 && r.LocalAzi <= 360 && r.DXAzi >= 0 && r.DXAzi <= 360);
    check(back.Qrb == r.Qrb && back.LocalAzi == r.DXAzi && back.DXAzi == r.LocalAzi);

    const velmora::LongPathResult longPath = velmora::ComputeLongPath(h, d);
    check(whole(longPath.Qrb) && std::fabs(longPath.Qrb + r.Qrb - 40032.25) <= 1);
    if (longPath.HasDirection)
        check(longPath.LocalAzi == std::fmod(r.LocalAzi + 180, 360) && longPath.DXAzi == std::fmod(r.DXAzi + 180, 360));
    const double miles = velmora::ComputeQrbMiles(h, d);
    check(whole(miles) && miles >= 0 && miles <= 12438);

    checkPrecise(home);
    checkPrecise(dx);
    checkEncoded(velmora::ToLatLon(h));

    const velmora::StationCoords coords{h.lat, h.lon, d.lat, d.lon};
    const velmora::ReportBox box = velmora::CoordinateReport(coords, home);
    check(wellFormedUtf8(box.text) && wellFormedUtf8(box.title));
    if (home.empty())
        check(box.icon == 16 && box.title == "Errore !!!" && box.text == kError);
    else
        check(box.icon == 64 && box.title == "Coordinate..." && isReport(box.text));
    const velmora::ReportBox none = velmora::CoordinateReport({}, home);
    check(none.icon == 16 && none.text == kError);
    return 0;
}
