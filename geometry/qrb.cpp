#include "qrb.h"

#include <cmath>
#include <limits>

namespace velmora {
namespace {

// The 8-digit value the results were always computed with; the full-precision pi
// would move some shown numbers by one.
constexpr double kPi = 3.1415926;
constexpr double kEarthRadiusKm = 6371.33;
// Stands in for 1 under the arc sine's square root, so that |s| = 1 yields atan(100).
constexpr double kArcSineGuard = 1.0001;

double rounded(double x) { return std::floor(x + 0.5); }

struct Trig {
    double sinLat, cosLat, lon;
};

Trig trigOf(const GeoPoint& p) {
    const double lat = kPi * p.lat / 180;
    return {std::sin(lat), std::cos(lat), kPi * p.lon / 180};
}

// Azimuth at a towards b, for the arc d between them (sinD, cosD its sine and cosine).
double azimuth(const Trig& a, const Trig& b, double sinD, double cosD) {
    const double s = b.cosLat * std::sin(a.lon - b.lon) / sinD;
    const double k = (b.sinLat - a.sinLat * cosD) / (sinD * a.cosLat);

    int quadrant;
    if (s >= 0)
        quadrant = k >= 0 ? 1 : 2;
    else
        quadrant = k < 0 ? 3 : 4;

    const double radicand = kArcSineGuard - s * s;
    const double asinS = radicand > 0 ? std::atan(s / std::sqrt(radicand))
                                      : std::atan(std::copysign(std::numeric_limits<double>::infinity(), s));
    const double absA = std::fabs(asinS);

    double angle = 0;
    switch (quadrant) {
    case 1: angle = absA; break;
    case 2: angle = kPi - absA; break;
    case 3: angle = kPi + absA; break;
    default: angle = 2 * kPi - absA; break;
    }
    return rounded(180 * angle / kPi);
}

}  // namespace

QrbResult ComputeQrb(const GeoPoint& home, const GeoPoint& dx) {
    const Trig p1 = trigOf(home);
    const Trig p2 = trigOf(dx);

    const double c = p1.sinLat * p2.sinLat + p1.cosLat * p2.cosLat * std::cos(p1.lon - p2.lon);
    if (!(c < 1))  // also NaN from non-finite input
        return {0, 0, 0};

    const double ratio = c > -1 ? -c / std::sqrt(1 - c * c) : std::numeric_limits<double>::infinity();
    const double d = std::atan(ratio) + kPi / 2;
    const double sinD = std::sin(d);
    if (sinD == 0)  // c a hair below 1 whose arc cancels out: the points coincide
        return {0, 0, 0};
    const double cosD = std::cos(d);

    QrbResult r;
    r.Qrb = rounded(kEarthRadiusKm * d);
    r.LocalAzi = azimuth(p1, p2, sinD, cosD);
    r.DXAzi = azimuth(p2, p1, sinD, cosD);
    return r;
}

}  // namespace velmora
