// More from the two points of ComputeQrb: the long path round the sphere and the miles.
#pragma once

#include "locator.h"

namespace velmora {

/// The way round the other side of the sphere. Whole numbers held in doubles.
/// Qrb:          distance in kilometres, 20016 to 40032.
/// Miles:        the same distance in statute miles, rounded from the arc as ComputeQrbMiles
///               rounds the short one, 12437 to 24875: not always Qrb converted.
/// LocalAzi:     azimuth at home, degrees clockwise from north, 0 to 359.
/// DXAzi:        azimuth at DX, 0 to 359.
/// HasDirection: false when the points coincide (the same latitude and longitude, or an
///               arc ComputeQrb takes as zero): the long path is then the whole
///               circumference, in no particular direction, and both azimuths are 0.
struct LongPathResult {
    double Qrb;
    double LocalAzi;
    double DXAzi;
    bool HasDirection;
    double Miles;
};

/// The long path on the sphere of ComputeQrb, with its constants (radius 6371.33 km, pi
/// taken as 3.1415926).
///
/// @param home  the home station (GeoPoint signs: north and WEST positive).
/// @param dx    the distant station.
/// @return      Qrb = floor(6371.33 * (2 pi - d) + 0.5) for the very arc d whose rounded
///              kilometres ComputeQrb shows, so that the two distances add up to the
///              circumference, 40032.25 km, within 1 km; each azimuth is ComputeQrb's
///              plus 180, modulo 360 (a short bearing of 360 gives 180, one of 180 gives 0).
///
/// Points that ComputeQrb takes as coincident (its results 0, 0, 0 from a zero arc) and
/// equal points whatever ComputeQrb makes of them (rounding may leave a tiny arc and
/// bearings of 0 or 360) give 40032 km without direction. Distinct points a hair apart
/// whose short distance rounds to 0 still have the direction their short bearings give.
/// Non-finite coordinates give 0, 0, 0 without direction and 0 miles.
LongPathResult ComputeLongPath(GeoPoint home, GeoPoint dx);

/// Kilometres in a statute mile, for every distance Velmora gives in miles.
inline constexpr double kKmPerMile = 1.609344;

/// The distance of ComputeQrb in statute miles (1 mile = kKmPerMile km), rounded as the
/// kilometres are: floor(6371.33 * d / 1.609344 + 0.5) for the same arc d, 0 to 12437,
/// and not always the shown kilometres converted. Coincident points and non-finite
/// coordinates give 0.
double ComputeQrbMiles(GeoPoint home, GeoPoint dx);

}  // namespace velmora
