#include "readout.h"

#include <algorithm>
#include <cmath>

#include "projection.h"

namespace velmora::azmap {

Resolution ResolutionAt(double kmPerPx) {
    if (!(kmPerPx > 0) || !std::isfinite(kmPerPx))
        return {1, 0, 2};
    // 1, 2 or 5 times a power of ten, as the rings are spaced
    int exponent = std::max(-3, static_cast<int>(std::floor(std::log10(kmPerPx))));
    double step = std::pow(10.0, exponent);
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * std::pow(10.0, exponent) >= kmPerPx * (1 - 1e-9)) {
            step = m * std::pow(10.0, exponent);
            break;
        }
    if (step >= std::pow(10.0, exponent + 1) * (1 - 1e-9))
        ++exponent;
    Resolution r{step, std::max(0, -exponent), 2};
    // the squares' heights in degrees of latitude, by length 2, 4, 6, 8, 10
    constexpr double kHeights[] = {10, 1, 1.0 / 24, 1.0 / 240, 1.0 / 5760};
    const double kmPerDegree = kEarthRadiusKm * kRadPerDeg;
    for (int i = 0; i < 5; ++i)
        if (kHeights[i] * kmPerDegree >= kmPerPx)
            r.locatorLength = 2 + 2 * i;
    return r;
}

double RoundedKm(double km, const Resolution& r) { return std::round(km / r.stepKm) * r.stepKm; }

}  // namespace velmora::azmap
