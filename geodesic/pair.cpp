#include "pair.h"

#include "geometry/maidenhead.h"

namespace velmora {

PairResults ComputePair(GeoPoint home, GeoPoint dx) {
    const ClassicResults classic = ComputeClassic(home, dx);
    return {home, dx, classic.qrb, classic.longPath, classic.miles, ComputeWgs84(ToLatLon(home), ToLatLon(dx))};
}

}  // namespace velmora
