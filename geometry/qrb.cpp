#include "qrb.h"

#include <cmath>
#include <limits>

#include "classic.h"

namespace velmora {
namespace {

// The 8-digit value the results were always computed with; the full-precision pi would
// move some shown numbers by one.
constexpr double kPi = 3.1415926;
constexpr double kEarthRadiusKm = 6371.33;

// floor(x + 0.5), the rounding of every classic result.
double Rounded(double x) { return std::floor(x + 0.5); }

// Stands in for 1 under the arc sine's square root, so that |s| = 1 yields atan(100).
constexpr double kArcSineGuard = 1.0001;

struct Trig {
    double sinLat, cosLat, lon;
};

Trig trigOf(const GeoPoint& p) {
    const double lat = kPi * p.lat / 180;
    return {std::sin(lat), std::cos(lat), kPi * p.lon / 180};
}

// Everything both bearings share with the distance.
struct Geometry {
    Trig p1, p2;
    double sinDLon;  // of the eastward difference from home to DX (longitudes are west positive)
    double d;        // the arc: 0 for coincident points, NaN for non-finite input
    double sinD;
};

Geometry geometryOf(const GeoPoint& home, const GeoPoint& dx) {
    Geometry g{trigOf(home), trigOf(dx), 0, 0, 0};
    const double dLon = g.p1.lon - g.p2.lon;
    // taken beside the cosine, where the library gives both for the price of one
    g.sinDLon = std::sin(dLon);
    const double c = g.p1.sinLat * g.p2.sinLat + g.p1.cosLat * g.p2.cosLat * std::cos(dLon);
    if (!(c < 1)) {  // also NaN from non-finite input
        g.d = c >= 1 ? 0 : c;
        return g;
    }
    const double ratio = c > -1 ? -c / std::sqrt(1 - c * c) : std::numeric_limits<double>::infinity();
    g.d = std::atan(ratio) + kPi / 2;
    g.sinD = std::sin(g.d);
    if (g.sinD == 0)  // c a hair below 1 whose arc cancels out: the points coincide
        g.d = 0;
    return g;
}

// Azimuth at a towards b, given sin(a.lon - b.lon): the two passes share one sine with
// its sign turned, since sine is odd and the difference changes sign exactly.
double azimuth(const Trig& a, const Trig& b, double sinDLon, double sinD, double cosD) {
    const double s = b.cosLat * sinDLon / sinD;
    const double k = (b.sinLat - a.sinLat * cosD) / (sinD * a.cosLat);

    const double radicand = kArcSineGuard - s * s;
    const double asinS = radicand > 0 ? std::atan(s / std::sqrt(radicand))
                                      : std::atan(std::copysign(std::numeric_limits<double>::infinity(), s));
    const double absA = std::fabs(asinS);

    // The quadrant by the signs of s and k (a zero counts as non-negative), as selects
    // rather than jumps: the signs follow no pattern a branch predictor could learn.
    //   1: |a|   2: pi - |a|   3: pi + |a|   4: 2 pi - |a|
    const bool east = s >= 0;
    // Not one test written twice: the east side asks "k >= 0", the west side "k < 0", as
    // the formulas always have; the two part for a NaN k, which then counts as south in
    // the east and as north in the west. Writing both as k >= 0 would move such a bearing.
    const bool north = east ? k >= 0 : !(k < 0);
    const double base = east ? (north ? 0 : kPi) : (north ? 2 * kPi : kPi);
    const double angle = east == north ? base + absA : base - absA;
    return Rounded(180 * angle / kPi);
}

// The long path's bearing from a short one, a whole number in 0..360: what
// fmod(bearing + 180, 360) gives, without the division.
double opposite(double bearing) {
    const double turned = bearing + 180;
    return turned >= 360 ? turned - 360 : turned;
}

}  // namespace

ClassicResults ComputeClassic(const GeoPoint& home, const GeoPoint& dx) {
    const Geometry g = geometryOf(home, dx);
    ClassicResults r{g.d, {0, 0, 0}, {0, 0, 0, false, 0}, 0};
    if (std::isnan(g.d))
        return r;
    r.longPath.Qrb = Rounded(kEarthRadiusKm * (2 * kPi - g.d));
    r.longPath.Miles = Rounded(kEarthRadiusKm * (2 * kPi - g.d) / kKmPerMile);
    r.miles = Rounded(kEarthRadiusKm * g.d / kKmPerMile);
    if (g.d == 0)
        return r;

    const double cosD = std::cos(g.d);
    r.qrb.Qrb = Rounded(kEarthRadiusKm * g.d);
    r.qrb.LocalAzi = azimuth(g.p1, g.p2, g.sinDLon, g.sinD, cosD);
    r.qrb.DXAzi = azimuth(g.p2, g.p1, -g.sinDLon, g.sinD, cosD);
    // one point twice may leave an arc of rounding noise, but no way to set out along it
    if (home.lat != dx.lat || home.lon != dx.lon)
        r.longPath = {r.longPath.Qrb, opposite(r.qrb.LocalAzi), opposite(r.qrb.DXAzi), true, r.longPath.Miles};
    return r;
}

QrbResult ComputeQrb(const GeoPoint& home, const GeoPoint& dx) { return ComputeClassic(home, dx).qrb; }

}  // namespace velmora
