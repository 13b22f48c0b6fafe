#include "region1.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

constexpr double kKmPerDegree = 111.2;
constexpr double kPi = 3.14159265358979323846;
constexpr double kRadians = kPi / 180;

}  // namespace

std::optional<LatLon> Region1Centre(std::string_view locator) {
    if (locator.size() != 6)
        return std::nullopt;
    const LocatorParse parse = ParseLocator(locator);
    if (!parse)
        return std::nullopt;
    return parse.square->centre;
}

double Region1Km(LatLon home, LatLon dx) {
    const double b1 = home.lat * kRadians, b2 = dx.lat * kRadians;
    const double c = std::sin(b1) * std::sin(b2) + std::cos(b1) * std::cos(b2) * std::cos((home.lon - dx.lon) * kRadians);
    return kKmPerDegree * std::acos(std::clamp(c, -1.0, 1.0)) / kRadians;
}

long long Region1KmPoints(double km) {
    return static_cast<long long>(std::floor(std::round(km * 1e6) / 1e6)) + 1;
}

Region1Score Region1QsoPoints(std::string_view home, std::string_view dx, long multiplier, bool duplicate) {
    const std::optional<LatLon> h = Region1Centre(home), d = Region1Centre(dx);
    if (!h || !d)
        return {std::nullopt, 0};
    const double km = Region1Km(*h, *d);
    return {km, duplicate ? 0 : Region1KmPoints(km) * multiplier};
}

}  // namespace velmora
