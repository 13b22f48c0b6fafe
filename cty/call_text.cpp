#include "cty/call_text.h"

#include "cty/local_time.h"
#include "geometry/maidenhead.h"

namespace velmora::cty {
namespace {

std::string whole(double wholeNumber) { return std::to_string(static_cast<long long>(wholeNumber)); }

}  // namespace

std::string PointLocator(const Resolution& r) { return EncodeLocator(r.centre, 6).text.value_or(""); }

std::string PointText(const Resolution& r) {
    std::string text = PointLocator(r);
    if (!r.ownCentre())
        return text + " (centro dell'entit\xC3\xA0)";
    if (r.alias->exact)
        return text + " (il punto del file per questo nominativo)";
    return text + " (il punto del file per il prefisso " + r.alias->text + ")";
}

std::string NoEntityText(const Resolution& r) {
    switch (r.kind) {
    case CallKind::MaritimeMobile: return "mobile marittimo, di nessuna entit\xC3\xA0";
    case CallKind::AeronauticalMobile: return "mobile aeronautico, di nessuna entit\xC3\xA0";
    case CallKind::Entity:
    case CallKind::Unknown: break;
    }
    return "nessuna entit\xC3\xA0 del file per questo nominativo";
}

std::string LocalTimeAndOffsetText(double utcOffset, std::int64_t utcSeconds) {
    return LocalTimeText(utcOffset, utcSeconds) + " (" + UtcOffsetText(utcOffset) + ")";
}

std::string WayText(double km, std::optional<double> azimuth) {
    std::string text = whole(km) + " km";
    return azimuth ? text + ", azimut " + whole(*azimuth) + "\xC2\xB0" : text + ", in ogni direzione";
}

}  // namespace velmora::cty
