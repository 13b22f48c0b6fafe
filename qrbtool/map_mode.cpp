#include "map_mode.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "azmap/drawing.h"
#include "azmap/map_file.h"
#include "azmap/svg.h"
#include "geometry/maidenhead.h"
#include "qrbtool/output.h"
#include "qrbtool/row.h"
#include "qrbtool/windows_text.h"
#include "sun/calendar.h"
#include "sun/sun.h"
#include "text/strings.h"

#if VELMORA_MAP_PNG
#include <QGuiApplication>

#include "mapdraw/map_file.h"
#endif

namespace velmora::qrbtool {
namespace {

enum class Format { Png, Svg, Unknown };

// the map's own rule, which the window's "Salva immagine..." follows as well
Format formatOf(std::string_view file) {
    const std::optional<azmap::MapFormat> format = azmap::MapFormatOf(file);
    return !format ? Format::Unknown : *format == azmap::MapFormat::Png ? Format::Png : Format::Svg;
}

template <typename T>
std::optional<T> numberOf(const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The moment of the system's clock: UTC on every system, as std::chrono counts it.
sun::UtcMoment now() {
    using namespace std::chrono;
    const auto clock = system_clock::now();
    const auto day = floor<days>(clock);
    const year_month_day date{day};
    return {{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
             static_cast<int>(static_cast<unsigned>(date.day()))},
            duration<double>(clock - day).count()};
}

// --time's text: "now", or a minute of UTC written AAAA-MM-GGTHH:MMZ, its date as written
// (checked apart); nothing for any other text.
std::optional<sun::UtcMoment> momentOf(std::string_view text) {
    if (text == "now")
        return now();
    if (text.size() != 17 || text[10] != 'T' || text[13] != ':' || text[16] != 'Z')
        return std::nullopt;
    const auto digits = [&](std::size_t at) -> int {
        const char a = text[at], b = text[at + 1];
        return a >= '0' && a <= '9' && b >= '0' && b <= '9' ? (a - '0') * 10 + (b - '0') : -1;
    };
    const std::optional<sun::Date> date = sun::ParseIsoDate(text.substr(0, 10));
    const int hours = digits(11), minutes = digits(14);
    if (!date || hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
        return std::nullopt;
    return sun::UtcMoment{*date, hours * 3600.0 + minutes * 60.0};
}

// The map's bytes through the atomic writer of -o: a failure leaves an old map as it
// was, and the name is the bytes typed, whatever their encoding.
bool writeFile(const std::string& path, std::string_view bytes) {
    OutputTarget target;
    std::string ignored;
    if (target.open(path, ignored)) {
        target.write(bytes);  // a failed write is commit's to tell
        if (target.commit(ignored))
            return true;
    }
    Fail(kExitRefused, ShownAsTyped(path) + ": " + SystemErrorText(target.cause()));
    return false;
}

#if VELMORA_MAP_PNG
// A PNG needs a QGuiApplication for the fonts of the labels: no display is opened,
// except on Windows, whose own platform is always there. The encoding is the one the
// window's "Salva immagine..." uses.
bool writeMap(const azmap::MapScene& scene, const std::string& path, Format format) {
#ifdef _WIN32
    static char name[] = "velmora-qrb";
    static char* argv[] = {name, nullptr};
#else
    static char name[] = "velmora-qrb", platform[] = "-platform", offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
#endif
    static int argc = static_cast<int>(std::size(argv)) - 1;
    std::optional<QGuiApplication> app;
    if (format == Format::Png)
        app.emplace(argc, argv);
    QByteArray bytes;
    const std::optional<mapdraw::MapFileProblem> problem =
        mapdraw::EncodeMap(scene, format == Format::Png ? azmap::MapFormat::Png : azmap::MapFormat::Svg, bytes);
    app.reset();
    if (problem) {
        Fail(kExitRefused, problem->message(ShownAsTyped(path)));
        return false;
    }
    return writeFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}
#else
// SVG alone
bool writeMap(const azmap::MapScene& scene, const std::string& path, Format) {
    return writeFile(path, azmap::WriteSvg(scene));
}
#endif

}  // namespace

bool MapWritesPng() { return VELMORA_MAP_PNG; }

std::string DefaultMapTitle(const std::string& homeText, GeoPoint home,
                            const std::vector<std::pair<std::string, GeoPoint>>& dx) {
    std::string title = homeText;
    for (std::size_t i = 0; i < dx.size(); ++i) {
        const Row row = ComputeRow(home, dx[i].second);
        title += (i == 0 ? " \xE2\x86\x92 " : "; ") + dx[i].first + ": " + ItalianNumber(row.qrb.Qrb, 0) + " km, " +
                 (azmap::AtTheAntipode(home, dx[i].second) ? "antipodo: ogni direzione"
                                                           : ItalianNumber(row.qrb.LocalAzi, 0) + "\xC2\xB0");
    }
    return title;
}

int RunMap(const MapOptions& o, const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return Usage("--map vuole il locator HOME (e quelli DX)");
    const std::string& home = arguments[0];
    azmap::MapRequest request;
    const Format format = formatOf(o.file);
    if (format == Format::Unknown)
        return Fail(kExitUsage, "--map " + ShownAsTyped(o.file) + ": " + azmap::kMapNameRefused);
    if (format == Format::Png && !MapWritesPng())
        return Fail(kExitUsage, "--map " + ShownAsTyped(o.file) +
                                    ": questa versione \xC3\xA8 costruita senza Qt e scrive solo SVG (FILE.svg)");
    if (o.size) {
        const auto size = numberOf<int>(*o.size);
        if (!size || *size < kMinMapSize || *size > kMaxMapSize)
            return Fail(kExitUsage, "--size " + Printable(*o.size) + ": ci vuole un numero intero di pixel da " +
                                        std::to_string(kMinMapSize) + " a " + std::to_string(kMaxMapSize));
        request.width = request.height = *size;
    }
    if (o.radius) {
        std::string text = *o.radius;
        std::replace(text.begin(), text.end(), ',', '.');  // 2500,5 as an Italian writes it
        const auto radius = numberOf<double>(text);
        if (!radius || !(*radius >= azmap::kMinRadiusKm) || *radius > azmap::kRimKm + 0.5)
            return Fail(kExitUsage, "--radius " + Printable(*o.radius) + ": ci vuole una distanza in km da " +
                                        ItalianNumber(azmap::kMinRadiusKm, 0) + " a " +
                                        ItalianNumber(azmap::kRimKm, 0));
        request.radiusKm = std::min(*radius, azmap::kRimKm);
    }
    if (o.time) {
        request.nightAt = momentOf(*o.time);
        const std::string shown = "--time " + Printable(*o.time) + ": ";
        if (!request.nightAt)
            return Fail(kExitUsage, shown + "ci vuole l'ora UTC come AAAA-MM-GGTHH:MMZ (2027-01-04T18:30Z), o now");
        if (!sun::IsSupportedDate(request.nightAt->date))
            return Fail(kExitUsage, shown + "ci vuole una data che esiste, dal " + sun::IsoDateText(sun::kFirstDate) +
                                        " al " + sun::IsoDateText(sun::kLastDate));
    }
    for (const std::string& text : arguments)
        if (const LocatorParse parse = ParseLocator(text); !parse)
            return Fail(kExitRefused, Printable(text) + ": " + LocatorErrorText(parse.error));
    const auto point = [&](const std::string& text) {
        return o.strict ? ToGeoPoint(ParseLocator(text).square->centre) : DecodeAsTheWindow(text);
    };
    request.home = point(home);
    request.homeText = UpperAscii(home);
    std::vector<std::pair<std::string, GeoPoint>> dx;
    for (std::size_t i = 1; i < arguments.size(); ++i)
        dx.emplace_back(UpperAscii(arguments[i]), point(arguments[i]));
    if (!dx.empty()) {
        request.dx = dx[0].second;
        request.dxText = dx[0].first;
    }
    for (std::size_t i = 1; i < dx.size(); ++i)
        request.moreDx.push_back({dx[i].second, dx[i].first});
    request.title = o.title ? *o.title : DefaultMapTitle(request.homeText, request.home, dx);
    return writeMap(azmap::BuildScene(request), o.file, format) ? kExitOk : kExitRefused;
}

}  // namespace velmora::qrbtool
