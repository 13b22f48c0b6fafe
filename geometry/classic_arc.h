// The sphere the classic numbers are computed on, shared by the functions beside
// ComputeQrb so that their distances come from the very same arc.
#pragma once

#include "locator.h"

namespace velmora::classic {

/// The 8-digit value the results were always computed with; the full-precision pi would
/// move some shown numbers by one.
inline constexpr double kPi = 3.1415926;
/// Kilometres per radian of arc.
inline constexpr double kEarthRadiusKm = 6371.33;

/// floor(x + 0.5), the rounding of every classic result.
double Rounded(double x);

/// The arc between two points, in radians, exactly as ComputeQrb measures it (its Qrb is
/// Rounded(kEarthRadiusKm * arc)).
/// @return  0 where ComputeQrb takes the points as coincident; NaN for non-finite input;
///          otherwise a value above 0 and at most pi/2 + kPi/2 (the true
///          pi/2 of atan plus the 8-digit one), about 3.14159263.
double Arc(const GeoPoint& home, const GeoPoint& dx);

}  // namespace velmora::classic
