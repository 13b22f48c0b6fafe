// QSO points as IARU Region 1 VHF and UHF contests count them.
#pragma once

#include <optional>
#include <string_view>

#include "maidenhead.h"

namespace velmora {

/// The rule, as the Region 1 contest rules and the VHF Managers Handbook state it:
///
/// 1. Each station's point is the centre of its 6-character locator (AA00AA to RR99XX,
///    either case): JO55WW is 55.9375 N, 11.875 E.
/// 2. The distance is 111.2 km per degree of the arc of the spherical law of cosines,
///    d = 111.2 * acos(sin B1 sin B2 + cos B1 cos B2 cos(L1 - L2)), in degrees.
///    JO55WW to JO65FR is 43.17 km.
/// 3. The km-points are the distance truncated to a whole number plus 1 ("per commenced
///    kilometre"): 0.00 km gives 1, 43.17 km gives 44, exactly 139 km gives 140.
/// 4. The QSO's points are the km-points times the band multiplier.
/// 5. A duplicate scores 0, and so does a QSO whose received locator is not a valid
///    6-character one (a 4-character square included).
///
/// This is neither the classic sphere of ComputeQrb (6371 km radius, rounded to the
/// nearest kilometre) nor the WGS84 ellipsoid: contest scores are only comparable when
/// everybody uses the same numbers, and these are the ones the contest managers use.

/// The centre of a valid 6-character locator, or nothing for any other text (a shorter
/// or longer locator, a character out of range, blanks around it).
std::optional<LatLon> Region1Centre(std::string_view locator);

/// The distance of step 2 in kilometres, not rounded: 0 to 20016. Points in degrees,
/// conventional signs; the cosine is clamped to [-1, 1] so the same point twice gives 0.
double Region1Km(LatLon home, LatLon dx);

/// The km-points of step 3 for a distance of at least 0 km. The distance is first rounded
/// to the millionth of a kilometre, so that a distance that is a whole number by hand
/// (139 km from JK60FA to JK61FG) is not pushed below it by the last bit of acos.
long long Region1KmPoints(double km);

/// One QSO scored by the whole rule.
/// km:     the distance, empty when either locator is not a valid 6-character one.
/// points: km-points times multiplier; 0 for a duplicate or an invalid locator.
struct Region1Score {
    std::optional<double> km;
    long long points;
};

/// Scores one QSO. A duplicate still gets its distance (for the report), but no points.
/// @param multiplier  the band multiplier, 1 or more.
Region1Score Region1QsoPoints(std::string_view home, std::string_view dx, long multiplier, bool duplicate);

}  // namespace velmora
