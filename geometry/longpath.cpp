#include "longpath.h"

#include <cmath>

#include "classic_arc.h"
#include "qrb.h"

namespace velmora {
namespace {

constexpr double kKmPerMile = 1.609344;

double opposite(double bearing) { return std::fmod(bearing + 180, 360); }

}  // namespace

LongPathResult ComputeLongPath(GeoPoint home, GeoPoint dx) {
    using namespace classic;
    const double d = Arc(home, dx);
    if (std::isnan(d))
        return {0, 0, 0, false};
    const double km = Rounded(kEarthRadiusKm * (2 * kPi - d));
    if (d == 0)
        return {km, 0, 0, false};
    const QrbResult shortPath = ComputeQrb(home, dx);
    return {km, opposite(shortPath.LocalAzi), opposite(shortPath.DXAzi), true};
}

double ComputeQrbMiles(GeoPoint home, GeoPoint dx) {
    using namespace classic;
    const double d = Arc(home, dx);
    return std::isnan(d) ? 0 : Rounded(kEarthRadiusKm * d / kKmPerMile);
}

}  // namespace velmora
