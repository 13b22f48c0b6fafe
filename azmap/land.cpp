#include "land.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace velmora::azmap {

// the packed files, embedded by data/embed.cmake
extern const unsigned char kLand110m[];
extern const std::size_t kLand110m_size;
extern const unsigned char kLand50m[];
extern const std::size_t kLand50m_size;
extern const unsigned char kBorders110m[];
extern const std::size_t kBorders110m_size;
extern const unsigned char kBorders50m[];
extern const std::size_t kBorders50m_size;

namespace {

class Reader {
public:
    explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    bool failed() const { return failed_; }

    // the file's first five bytes: its name and version
    bool magic(const unsigned char (&expected)[5]) {
        if (bytes_.size() < sizeof expected || std::memcmp(bytes_.data(), expected, sizeof expected) != 0)
            return false;
        at_ = sizeof expected;
        return true;
    }

    double float64() {
        if (bytes_.size() - at_ < 8) {
            failed_ = true;
            return 0;
        }
        std::uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = bits << 8 | bytes_[at_ + i];
        at_ += 8;
        return std::bit_cast<double>(bits);
    }

    std::uint64_t varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ == bytes_.size())
                break;
            const unsigned char byte = bytes_[at_++];
            value |= std::uint64_t{byte & 0x7Fu} << shift;
            if (!(byte & 0x80))
                return value;
        }
        failed_ = true;
        return 0;
    }

    std::int64_t zigzag() {
        const std::uint64_t v = varint();
        return (v & 1) ? -static_cast<std::int64_t>(v >> 1) - 1 : static_cast<std::int64_t>(v >> 1);
    }

private:
    std::span<const unsigned char> bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// A small circle holding every point: its centre and angular radius.
void bound(const std::vector<Vec3>& points, Vec3& centre, double& radius) {
    Vec3 sum{0, 0, 0};
    for (const Vec3& p : points)
        sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
    const double length = std::sqrt(Dot(sum, sum));
    centre = length > 0 ? Vec3{sum.x / length, sum.y / length, sum.z / length} : Vec3{0, 0, 1};
    double minCos = 1;
    for (const Vec3& p : points)
        minCos = std::min(minCos, Dot(p, centre));
    // the edges between the points may bow out a little beyond them
    radius = std::acos(std::clamp(minCos, -1.0, 1.0)) + 0.05;
}

// The grid of a file: where its positions are on the sphere.
struct Grid {
    double stepLon, stepLat, originLon, originLat;
    Vec3 at(std::int64_t x, std::int64_t y) const {
        return UnitVector({originLat + stepLat * static_cast<double>(y), originLon + stepLon * static_cast<double>(x)});
    }
};

Grid gridOf(Reader& in) {
    Grid g{};
    g.stepLon = in.float64();
    g.stepLat = in.float64();
    g.originLon = in.float64();
    g.originLat = in.float64();
    return g;
}

// count positions, each the difference from the one before
void readPositions(Reader& in, const Grid& grid, std::uint64_t count, std::vector<Vec3>& out) {
    std::int64_t x = 0, y = 0;
    for (std::uint64_t i = 0; i < count && !in.failed(); ++i) {
        x += in.zigzag();
        y += in.zigzag();
        out.push_back(grid.at(x, y));
    }
}

}  // namespace

LandData DecodeLand(std::span<const unsigned char> bytes) {
    static constexpr unsigned char kMagic[] = {'V', 'L', 'N', 'D', 2};
    LandData land;
    Reader in(bytes);
    if (!in.magic(kMagic))
        return land;
    const Grid grid = gridOf(in);
    const std::uint64_t rings = in.varint();
    for (std::uint64_t r = 0; r < rings && !in.failed(); ++r) {
        const std::uint64_t countAndHole = in.varint();
        LandRing ring;
        ring.hole = countAndHole & 1;
        readPositions(in, grid, countAndHole >> 1, ring.points);
        if (in.failed() || ring.points.size() < 3)
            break;
        bound(ring.points, ring.capCentre, ring.capRadius);
        land.pointCount += ring.points.size();
        land.rings.push_back(std::move(ring));
    }
    return land;
}

BorderData DecodeBorders(std::span<const unsigned char> bytes) {
    static constexpr unsigned char kMagic[] = {'V', 'B', 'R', 'D', 1};
    BorderData borders;
    Reader in(bytes);
    if (!in.magic(kMagic))
        return borders;
    const Grid grid = gridOf(in);
    const std::uint64_t lines = in.varint();
    for (std::uint64_t l = 0; l < lines && !in.failed(); ++l) {
        BorderLine line;
        readPositions(in, grid, in.varint(), line.points);
        if (in.failed() || line.points.size() < 2)
            break;
        bound(line.points, line.capCentre, line.capRadius);
        borders.pointCount += line.points.size();
        borders.lines.push_back(std::move(line));
    }
    return borders;
}

const BorderData& Borders(LandDetail detail) {
    if (detail == LandDetail::World110m) {
        static const BorderData world = DecodeBorders({kBorders110m, kBorders110m_size});
        return world;
    }
    static const BorderData close = DecodeBorders({kBorders50m, kBorders50m_size});
    return close;
}

const LandData& Land(LandDetail detail) {
    // decoded on first use and kept: the tool that never draws a map never pays for it
    if (detail == LandDetail::World110m) {
        static const LandData world = DecodeLand({kLand110m, kLand110m_size});
        return world;
    }
    static const LandData close = DecodeLand({kLand50m, kLand50m_size});
    return close;
}

bool Encloses(const LandRing& ring, const Vec3& point) {
    // the meridian's plane, and the half of it that holds the point's own meridian
    const double lon = std::atan2(point.y, point.x);
    const Vec3 normal{-std::sin(lon), std::cos(lon), 0};
    const Vec3 outward{std::cos(lon), std::sin(lon), 0};
    bool inside = false;
    const std::size_t n = ring.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3& a = ring.points[i];
        const Vec3& b = ring.points[i + 1 == n ? 0 : i + 1];
        const double sa = Dot(a, normal), sb = Dot(b, normal);
        if ((sa >= 0) == (sb >= 0))
            continue;
        // where the edge meets the plane: the chord's point has the arc's direction
        const double t = sa / (sa - sb);
        const Vec3 x{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
        if (Dot(x, outward) <= 0)
            continue;  // on the meridian across the pole
        if (x.z / std::sqrt(Dot(x, x)) > point.z)
            inside = !inside;
    }
    return inside;
}

bool OnLand(const LandData& land, const Vec3& point) {
    bool inside = false;
    for (const LandRing& ring : land.rings)
        inside ^= Encloses(ring, point);
    return inside;
}

}  // namespace velmora::azmap
