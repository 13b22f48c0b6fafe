// Every classic result for a pair of points, from one solution of the triangle: the
// functions of qrb.h and longpath.h each take their part of it.
#pragma once

#include "locator.h"
#include "longpath.h"
#include "qrb.h"

namespace velmora {

/// What the sphere of ComputeQrb gives for a pair: its short and long paths and the miles.
/// arc:      the great-circle arc in radians whose kilometres qrb.Qrb shows: 0 where the
///           points are taken as coincident, NaN for non-finite input, otherwise above 0
///           and at most pi/2 + 3.1415926/2 (the true pi/2 of atan plus the 8-digit one).
/// qrb:      as ComputeQrb documents it.
/// longPath: as ComputeLongPath documents it.
/// miles:    as ComputeQrbMiles documents it.
struct ClassicResults {
    double arc;
    QrbResult qrb;
    LongPathResult longPath;
    double miles;
};

/// Solves the spherical triangle once (the arc and both bearings) and derives every
/// classic result from it, bit for bit as the three functions have always given them.
ClassicResults ComputeClassic(const GeoPoint& home, const GeoPoint& dx);

}  // namespace velmora
