#include "map_mode.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "azmap/drawing.h"
#include "azmap/log_layer.h"
#include "azmap/map_file.h"
#include "azmap/svg.h"
#include "geometry/maidenhead.h"
#include "geometry/region1.h"
#include "logformats/edi.h"
#include "logformats/worked.h"
#include "qrbtool/input.h"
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

// A command line problem of a map of a log, or empty.
std::string logOptionsProblem(const MapOptions& o, const std::vector<std::string>& arguments) {
    if (!o.log)
        return o.band ? "--band va con --edi o --adif" : o.home ? "con --map, --home va con --edi o --adif" : "";
    if (!arguments.empty())
        return "con un log la mappa \xC3\xA8 centrata sulla casa del log: " + Printable(arguments[0]) + " \xC3\xA8 di troppo";
    if (o.band && o.logIsEdi)
        return "--band va con --adif: un log REG1TEST \xC3\xA8 di una banda sola";
    if (o.strict)
        return "--strict non va con un log: i suoi QSO sono gi\xC3\xA0 al centro dei loro quadrati";
    return "";
}

// What is wrong with --home for the log, as the log modes say it; empty when nothing.
std::string homeProblem(const MapOptions& o) {
    if (!o.home)
        return "";
    const LocatorParse parse = ParseLocator(*o.home);
    if (o.logIsEdi ? Region1Centre(*o.home).has_value() : parse && parse.square->length >= 4)
        return "";
    return "--home " + *o.home + ": " +
           (o.logIsEdi ? std::string("per un log REG1TEST serve un locator di 6 caratteri (da AA00AA a RR99XX)")
            : parse    ? std::string("servono da 4 a 10 caratteri")
                       : LocatorErrorText(parse.error));
}

// The log, read by the log formats' room; nothing after the message that says why not,
// with the exit status in refused.
std::optional<azmap::LogLayer> readLog(const MapOptions& o, int& refused) {
    refused = kExitRefused;
    const auto tell = [](const std::string& text) { WriteText(stderr, MessageText(ShownAsTyped(text))); };
    const std::string home = o.home.value_or("");
    LogInput input;
    std::string problem;
    if (!input.open(*o.log, false, false, problem)) {
        tell(problem);
        return std::nullopt;
    }
    logformats::WorkedLog log;
    if (o.logIsEdi) {
        std::string bytes;
        if (!input.readAll(bytes, logformats::edi::kMaxLogBytes, problem)) {
            tell(problem);
            return std::nullopt;
        }
        log = logformats::WorkedEdi(bytes, home);
    } else {
        bool failed = false;
        log = logformats::WorkedAdif([&](char* to, std::size_t room) {
            const long n = input.read(to, room);
            failed = failed || n < 0;
            return n;
        }, home);
        if (failed)
            log.problem = input.readProblem();
    }
    if (!log.problem.empty()) {
        std::string text = input.name() + ": " + log.problem;
        if (log.problem.rfind("manca", 0) == 0 || log.problem.find("manca PWWLo") != std::string::npos)
            text += ": indicalo con --home";
        tell(text);
        if (log.notThisFormat)
            refused = kExitUsage;
        return std::nullopt;
    }
    // the QSOs left off, as the log modes name them: each fault by its line, the rest counted
    for (const logformats::UnworkedQso& u : log.unworked)
        if (u.why == logformats::Unworked::BadLocator || u.why == logformats::Unworked::Unreadable)
            tell(input.name() + ": " + u.text);
    if (const std::string left = logformats::UnworkedSummary(log); !left.empty())
        tell(input.name() + ": non disegnati " + left);
    return azmap::LogLayer(std::move(log));
}

// --band as the log writes its bands: any case
std::string bandOf(const MapOptions& o) {
    std::string band = o.band.value_or("");
    for (char& c : band)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return band;
}

// A log's name for its map's title: the file's own name, without its folders.
std::string logName(const std::string& path) {
    if (path == "-")
        return "standard input";
#ifdef _WIN32
    const std::size_t slash = path.find_last_of("/\\");
#else
    const std::size_t slash = path.rfind('/');
#endif
    return ShownAsTyped(slash == std::string::npos ? path : path.substr(slash + 1));
}

// A log's map's title: "NAME (BANDA): HOME, ODX CALL 1234 km", the ODX as its label
// names it; the band only when one is chosen, the ODX only when there is one.
std::string DefaultLogMapTitle(const std::string& name, const azmap::LogLayer& layer, const std::string& band) {
    std::string title = name + (band.empty() ? "" : " (" + band + ")") + ": " + layer.log().home;
    if (const std::optional<std::size_t> odx = layer.odx(band))
        title += ", ODX " + azmap::OdxText(layer, *odx);
    return title;
}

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
    if (const std::string problem = logOptionsProblem(o, arguments); !problem.empty())
        return Usage(problem);
    if (arguments.empty() && !o.log)
        return Usage("--map vuole il locator HOME (e quelli DX)");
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
    if (o.log) {
        if (const std::string problem = homeProblem(o); !problem.empty())
            return Fail(kExitUsage, ShownAsTyped(problem));
        int refused = kExitRefused;
        const std::optional<azmap::LogLayer> layer = readLog(o, refused);
        if (!layer)
            return refused;
        const std::string band = bandOf(o);
        if (!band.empty() && layer->count(band) == 0) {
            std::string present;
            for (const std::string& b : layer->log().bands)
                present += (present.empty() ? "" : ", ") + b;
            return Fail(kExitRefused, "--band " + Printable(*o.band) + ": nessun QSO su quella banda (" +
                                          (present.empty() ? std::string("il log non ne dice nessuna") : "ci sono: " + present) + ")");
        }
        request.home = layer->home();
        request.homeText = layer->log().home;
        request.title = o.title ? *o.title : DefaultLogMapTitle(logName(*o.log), *layer, band);
        azmap::MapScene scene = azmap::BuildScene(request);
        azmap::AddLog(scene, *layer, request, band);
        return writeMap(scene, o.file, format) ? kExitOk : kExitRefused;
    }
    for (const std::string& text : arguments)
        if (const LocatorParse parse = ParseLocator(text); !parse)
            return Fail(kExitRefused, Printable(text) + ": " + LocatorErrorText(parse.error));
    const std::string& home = arguments[0];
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
