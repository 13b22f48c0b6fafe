#include "qrb.h"

#include <cmath>
#include <limits>

#include "classic_arc.h"

namespace velmora {
namespace classic {
namespace {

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
    const bool north = east ? k >= 0 : !(k < 0);
    const double base = east ? (north ? 0 : kPi) : (north ? 2 * kPi : kPi);
    const double angle = east == north ? base + absA : base - absA;
    return Rounded(180 * angle / kPi);
}

}  // namespace

double Rounded(double x) { return std::floor(x + 0.5); }

double Arc(const GeoPoint& home, const GeoPoint& dx) { return geometryOf(home, dx).d; }

}  // namespace classic

QrbResult ComputeQrb(const GeoPoint& home, const GeoPoint& dx) {
    using namespace classic;
    const Geometry g = geometryOf(home, dx);
    if (g.d == 0 || std::isnan(g.d))
        return {0, 0, 0};

    const double cosD = std::cos(g.d);
    QrbResult r;
    r.Qrb = Rounded(kEarthRadiusKm * g.d);
    r.LocalAzi = azimuth(g.p1, g.p2, g.sinDLon, g.sinD, cosD);
    r.DXAzi = azimuth(g.p2, g.p1, -g.sinDLon, g.sinD, cosD);
    return r;
}

}  // namespace velmora
