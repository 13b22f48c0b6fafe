// Great-circle distance and azimuths between two decoded locators.
#pragma once

#include "locator.h"

namespace velmora {

/// The three numbers the main window shows. Each is a whole number held in a double.
/// Qrb:      great-circle distance in kilometres, 0 to 20016.
/// LocalAzi: azimuth at home towards DX, degrees clockwise from north, 0 to 360.
/// DXAzi:    azimuth at DX towards home, degrees clockwise from north, 0 to 360.
/// A bearing that rounds up from 359.5 or more is 360, not 0; one below 0.5 is 0.
struct QrbResult {
    double Qrb;
    double LocalAzi;
    double DXAzi;
};

/// Distance and both azimuths on a sphere of radius 6371.33 km, with the spherical law
/// of cosines for the arc and the sine and cosine rules for the bearings, arc cosine and
/// arc sine built from atan, pi taken as 3.1415926 and every result rounded as
/// floor(x + 0.5).
///
/// @param home  the home station (GeoPoint signs: north and WEST positive).
/// @param dx    the distant station.
///
/// Swapping home and dx swaps the two azimuths and leaves Qrb unchanged, bit for bit.
/// Where the plain formulas have no value, their continuous limit is taken:
/// - cosine of the arc >= 1 (the points coincide, also when rounding pushes it above 1)
///   or the arc comes out exactly 0: 0, 0, 0;
/// - cosine of the arc <= -1 (antipodes): the arc is atan(+inf) + pi/2;
/// - |sine of the azimuth| at or above sqrt(1.0001): its arc sine is +-pi/2 (true value),
///   so bearings of exactly 90 and 270 appear.
/// For finite input every result is finite. Non-finite coordinates give 0, 0, 0.
QrbResult ComputeQrb(const GeoPoint& home, const GeoPoint& dx);

}  // namespace velmora
