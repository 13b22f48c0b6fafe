// The land outlines the map fills and the countries' borders it draws: Natural Earth's,
// as scripts/land_data.py packs them.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "projection.h"

namespace velmora::azmap {

/// The two scales of the outlines: 1:110m for the whole Earth, 1:50m for closer views.
enum class LandDetail { World110m, Close50m };

/// One closed outline: its last point joins the first (which is not repeated). Edges are
/// great-circle arcs. The land is where an odd number of rings encloses a point, counted
/// from the north pole, which is sea and in no lake.
/// hole: a lake of the polygon whose outline came last in LandData::rings.
struct LandRing {
    std::vector<Vec3> points;
    bool hole;
    Vec3 capCentre;      ///< a small circle holding the whole ring: its centre,
    double capRadius;    ///< and its angular radius in radians
};

struct LandData {
    std::vector<LandRing> rings;
    std::size_t pointCount = 0;
};

/// The outlines the program carries, decoded once on first use. Never fails: the data are
/// part of the program.
const LandData& Land(LandDetail detail);

/// Reads the packed format of scripts/land_data.py. Bytes that are not such a file, or end
/// early, give the rings read up to there (none for a wrong header).
LandData DecodeLand(std::span<const unsigned char> bytes);

/// The borders between countries: open lines, each edge a great-circle arc, each line
/// within a small circle (capCentre, capRadius as LandRing's).
struct BorderLine {
    std::vector<Vec3> points;
    Vec3 capCentre;
    double capRadius;
};

struct BorderData {
    std::vector<BorderLine> lines;
    std::size_t pointCount = 0;
};

/// The borders the program carries, at the scale of the land of the same detail, decoded
/// once on first use. Never fails.
const BorderData& Borders(LandDetail detail);

/// Reads the borders' packed format of scripts/land_data.py. Bytes that are not such a
/// file, or end early, give the lines read up to there (none for a wrong header).
BorderData DecodeBorders(std::span<const unsigned char> bytes);

/// Whether a point lies on land: the number of ring edges crossed on the way from it due
/// north to the pole is odd. A point on an outline may count as either.
bool OnLand(const LandData& land, const Vec3& point);

/// Whether one ring encloses a point, as OnLand counts it (from the north pole).
bool Encloses(const LandRing& ring, const Vec3& point);

}  // namespace velmora::azmap
