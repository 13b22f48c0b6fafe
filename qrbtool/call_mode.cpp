#include "qrbtool/call_mode.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>

#include "cty/call_text.h"
#include "cty/country_file.h"
#include "cty/resolve.h"
#include "geodesic/pair.h"
#include "geometry/maidenhead.h"
#include "qrbtool/input.h"
#include "qrbtool/windows_text.h"
#include "text/bearing.h"
#include "text/decimal_text.h"
#include "text/strings.h"

namespace velmora::qrbtool {
namespace {

constexpr std::string_view kKeys[] = {"call", "entity", "prefix", "continent", "cq",
                                      "itu", "lat", "lon", "utc_offset", "locator",
                                      "qrb_km", "local_az", "long_local_az", "wgs84_km", "wgs84_local_az"};

// as the pairs' rows write a point: the shortest text that reads back the same
std::string shortest(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value + 0.0).ptr);
}

std::string whole(double wholeNumber) { return std::to_string(static_cast<long long>(wholeNumber)); }

// What a row shows beside the call: nothing for a call of no entity.
struct Values {
    std::optional<std::string> entity, prefix, continent, cq, itu, lat, lon, offset, locator;
    std::optional<std::string> qrb, az, longAz, wgs84Km, wgs84Az;
};

Values valuesOf(const cty::Resolution& r, const PairResults& p) {
    Values v;
    v.entity = r.entity->name;
    v.prefix = r.entity->prefix;
    v.continent = std::string(r.continent);
    v.cq = std::to_string(r.cqZone);
    v.itu = std::to_string(r.ituZone);
    v.lat = shortest(r.centre.lat);
    v.lon = shortest(r.centre.lon);
    v.offset = shortest(r.utcOffset);
    v.locator = cty::PointLocator(r);
    v.qrb = whole(p.qrb.Qrb);
    v.az = whole(p.qrb.LocalAzi);
    if (p.longPath.HasDirection)
        v.longAz = whole(p.longPath.LocalAzi);
    if (std::isfinite(p.wgs84.Qrb))
        v.wgs84Km = DecimalText(p.wgs84.Qrb, 3, DecimalMark::Point);
    if (HasWgs84Bearings(p.wgs84))
        v.wgs84Az = DecimalText(ShownBearing(p.wgs84.LocalAzi), 1, DecimalMark::Point);
    return v;
}

void appendRow(std::string& out, const std::string& call, const Values& v, bool json) {
    AppendRow(out,
              {{"call", call, true},
               {"entity", v.entity, true},
               {"prefix", v.prefix, true},
               {"continent", v.continent, true},
               {"cq", v.cq},
               {"itu", v.itu},
               {"lat", v.lat},
               {"lon", v.lon},
               {"utc_offset", v.offset},
               {"locator", v.locator, true},
               {"qrb_km", v.qrb},
               {"local_az", v.az},
               {"long_local_az", v.longAz},
               {"wgs84_km", v.wgs84Km},
               {"wgs84_local_az", v.wgs84Az}},
              json);
}

// "EA8/DL1ABC: Canary Islands, prefisso EA8, continente AF, zona CQ 33, zona ITU 36, ora
// locale 13:05 (UTC+0); da JN61FV a IL28GH (centro dell'entità): 2946 km, ..."
void appendText(std::string& out, const cty::Resolution& r, std::string_view home, const PairResults& p,
                std::int64_t now) {
    AppendPlainText(out, r.call);
    out += ": ";
    AppendPlainText(out, r.entity->name);
    out += ", prefisso ";
    AppendPlainText(out, r.entity->prefix);
    out += ", continente " + std::string(r.continent) + ", zona CQ " + std::to_string(r.cqZone) + ", zona ITU " +
           std::to_string(r.ituZone) + ", ora locale " + cty::LocalTimeAndOffsetText(r.utcOffset, now) + "; da ";
    AppendPlainText(out, home);
    out += " a " + cty::PointText(r) + ": " + cty::WayText(p.qrb.Qrb, p.qrb.LocalAzi) + "; percorso lungo " +
           cty::WayText(p.longPath.Qrb, p.longPath.HasDirection ? std::optional(p.longPath.LocalAzi) : std::nullopt);
    if (!std::isfinite(p.wgs84.Qrb))
        return;
    out += "; ellissoide WGS84 " + DecimalText(p.wgs84.Qrb, 1, DecimalMark::Comma) + " km";
    if (HasWgs84Bearings(p.wgs84))
        out += ", azimut " + BearingText(p.wgs84.LocalAzi, DecimalMark::Comma) + "\xC2\xB0";
}

// The calls of one run, against one file and one home.
class Calls {
public:
    Calls(const CallOptions& options, const cty::CallResolver& resolver, std::string_view homeText, GeoPoint home,
          Output& out)
        : options_(options), resolver_(resolver), homeText_(homeText), home_(home), out_(out),
          now_(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                   .count()) {}

    // One call (line: its line of the input, 0 for the command line); false when it has
    // no entity.
    bool one(std::string_view text, long line) {
        const cty::Resolution r = resolver_.Resolve(text);
        const bool json = options_.format == OutputFormat::Json;
        if (!r) {
            if (options_.format != OutputFormat::Text) {
                appendRow(out_.buffer(), r.call, {}, json);
                out_.endLine();
            }
            const std::string where = LineText(line, "");
            const std::string shown =
                r.call.empty() ? "nominativo vuoto" : Printable(r.call) + ": " + cty::NoEntityText(r);
            out_.complain("%s%s", where.c_str(), shown.c_str());
            return false;
        }
        const PairResults p = ComputePair(home_, ToGeoPoint(r.centre));
        if (options_.format == OutputFormat::Text)
            appendText(out_.buffer(), r, homeText_, p, now_);
        else
            appendRow(out_.buffer(), r.call, valuesOf(r, p), json);
        out_.endLine();
        return true;
    }

    // Every line of standard input, until the output is gone; false when a call had no
    // entity, a line was too long or the input could not be read.
    bool read() {
        InputFile input("-");
        LineReader reader(input.fd(), [this] { out_.flush(); });
        InputLine l;
        bool allGood = true;
        while (!out_.failed() && reader.next(l)) {
            const std::string_view text = Trimmed(l.text);
            if (l.tooLong) {
                out_.complain("%s", LineText(l.number, "riga troppo lunga").c_str());
                allGood = false;
            } else if (!text.empty() && text.front() != '#') {
                allGood &= one(text, l.number);
            }
        }
        if (reader.error() != 0) {
            out_.complain("errore di lettura dallo standard input: %s", SystemErrorText(reader.error()).c_str());
            allGood = false;
        }
        return allGood;
    }

private:
    const CallOptions& options_;
    const cty::CallResolver& resolver_;
    std::string_view homeText_;
    GeoPoint home_;
    Output& out_;
    std::int64_t now_;  // UTC, seconds since 1970: one moment for every line of the run
};

// The country file of --cty or the packaged one, and how it is named; nothing after the
// message, with its exit status in status.
std::optional<cty::CallResolver> load(const CallOptions& o, std::string& shown, int& status) {
    const std::filesystem::path path =
        o.countryFile ? FilePath(*o.countryFile) : cty::InstalledCountryFile(ProgramFolder());
    shown = ShownAsTyped(o.countryFile ? *o.countryFile : PathText(path));
    cty::CountryFileProblem problem;
    std::optional<cty::CountryFile> file = cty::ReadCountryFile(path, problem);
    if (!file) {
        const bool unreadable = problem.kind == cty::CountryFileProblem::Kind::Unreadable;
        status = Fail(unreadable ? kExitRefused : kExitUsage,
                      shown + ": " + LineText(problem.line, problem.text) +
                          (o.countryFile ? "" : "; con --cty FILE se ne legge un altro"));
        return std::nullopt;
    }
    return cty::CallResolver(std::move(*file));
}

}  // namespace

std::string CallTsvHeader() {
    std::string header;
    for (std::string_view key : kKeys)
        header.append(header.empty() ? "" : "\t").append(key);
    return header;
}

int RunCall(const CallOptions& o, const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return Usage("--call vuole il locator HOME (e i nominativi)");
    const LocatorParse home = ParseLocator(arguments[0]);
    if (!home)
        return Fail(kExitRefused, Printable(arguments[0]) + ": " + LocatorErrorText(home.error));
    std::string shown;
    int status = kExitOk;
    const std::optional<cty::CallResolver> resolver = load(o, shown, status);
    if (!resolver)
        return status;
    Output out;
    if (o.format == OutputFormat::Tsv) {
        out.buffer() += CallTsvHeader();
        out.endLine();
    } else if (o.format == OutputFormat::Text) {
        const std::string version = cty::CountryFileVersion(resolver->file());
        out.buffer() += "Entit\xC3\xA0 da " + shown + (version.empty() ? ", senza versione" : ", versione " + version);
        out.endLine();
    }
    Calls calls(o, *resolver, arguments[0], ToGeoPoint(home.square->centre), out);
    bool allGood = true;
    if (arguments.size() == 1)
        allGood = calls.read();
    for (std::size_t i = 1; i < arguments.size() && !out.failed(); ++i)
        allGood &= calls.one(arguments[i], 0);
    return out.finish() && allGood ? kExitOk : kExitRefused;
}

}  // namespace velmora::qrbtool
