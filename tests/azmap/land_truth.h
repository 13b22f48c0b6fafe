// The answer the map is held to: whether a point is on land, by a test of its own on
// longitude and latitude, apart from the one the map uses.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "azmap/land.h"

namespace velmora::testing {

class LandTruth {
public:
    explicit LandTruth(const azmap::LandData& land) {
        for (const azmap::LandRing& ring : land.rings) {
            Ring r;
            for (const azmap::Vec3& v : ring.points) {
                const LatLon p = azmap::PointOf(v);
                if (!r.points.empty() && std::fabs(p.lon - r.points.back().lon) > 180)
                    r.wraps = true;
                r.lonMin = std::min(r.lonMin, p.lon);
                r.lonMax = std::max(r.lonMax, p.lon);
                r.latMax = std::max(r.latMax, p.lat);
                r.points.push_back(p);
            }
            rings_.push_back(std::move(r));
        }
    }

    /// Counts the edges crossed going due north from the point to the pole, each edge a
    /// straight line in longitude and latitude, taken the short way round.
    bool onLand(LatLon p) const {
        bool odd = false;
        for (const Ring& r : rings_) {
            // a ring wholly south of the point, or beside it, cannot be crossed
            if (r.latMax < p.lat || (!r.wraps && (p.lon < r.lonMin || p.lon > r.lonMax)))
                continue;
            const auto& ring = r.points;
            for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                const double la = wrap(ring[j].lon - p.lon), lb = wrap(ring[i].lon - p.lon);
                if (std::fabs(la - lb) > 180 || (la >= 0) == (lb >= 0))
                    continue;  // the far side of the Earth, or not across the meridian
                const double lat = ring[j].lat + (ring[i].lat - ring[j].lat) * (0 - la) / (lb - la);
                if (lat > p.lat)
                    odd = !odd;
            }
        }
        return odd;
    }

private:
    static double wrap(double deg) {
        while (deg >= 180)
            deg -= 360;
        while (deg < -180)
            deg += 360;
        return deg;
    }

    struct Ring {
        std::vector<LatLon> points;
        double lonMin = 180, lonMax = -180, latMax = -90;
        bool wraps = false;  // across the 180th meridian, or round a pole
    };
    std::vector<Ring> rings_;
};

}  // namespace velmora::testing
