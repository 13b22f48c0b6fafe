// Everything Velmora tells about a pair of points, for the window and velmora-qrb alike.
#pragma once

#include "geometry/classic.h"
#include "geometry/locator.h"
#include "wgs84.h"

namespace velmora {

/// The classic results and the WGS84 geodesic of one pair.
/// home, dx:  the points computed with (classic signs: north and WEST positive).
/// qrb, longPath, miles: as ComputeQrb, ComputeLongPath and ComputeQrbMiles give them.
/// wgs84:     as ComputeWgs84 gives it for the same points; NaN in every field where a
///            point is off the ellipsoid (the latitude of a junk text).
struct PairResults {
    GeoPoint home, dx;
    QrbResult qrb;
    LongPathResult longPath;
    double miles;
    Wgs84Result wgs84;
};

/// Solves the sphere once and the ellipsoid once. Never fails.
PairResults ComputePair(GeoPoint home, GeoPoint dx);

}  // namespace velmora
