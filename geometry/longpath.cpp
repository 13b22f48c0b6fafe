#include "longpath.h"

#include "classic.h"

namespace velmora {

LongPathResult ComputeLongPath(GeoPoint home, GeoPoint dx) { return ComputeClassic(home, dx).longPath; }

double ComputeQrbMiles(GeoPoint home, GeoPoint dx) { return ComputeClassic(home, dx).miles; }

}  // namespace velmora
