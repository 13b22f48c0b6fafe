#include "drawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velmora::azmap {
namespace {

constexpr double kKmPerDegree = kEarthRadiusKm * kRadPerDeg;
// Close views get the finer outlines.
constexpr double kCloseRadiusKm = 6000;
// How many views the cache keeps: a few zoom steps back and forth.
constexpr std::size_t kKeptViews = 8;

// The text's width in a kind of label's look.
double widthOf(const std::string& text, const LabelLook& look) { return TextWidthPx(text, look.fontPx, look.bold); }

// How much bigger than the default picture's the text and lines of a picture are: never
// smaller than on a window's map, and in proportion beyond, so that a print reads alike.

// A DX this close to the antipode has no bearing worth drawing: every direction leads there.
constexpr double kAntipodeKm = 2;

// A third of a pixel, rounded down to a power of two so that a window resized within an
// octave keeps its projected land.
double toleranceFor(double radiusKm, double radiusPx) {
    const double wanted = radiusKm / std::max(radiusPx, 1.0) / 3;
    return std::exp2(std::floor(std::log2(wanted)));
}

// Where the disc lies in the picture of a request.
struct Disc {
    Px centre;
    double radiusPx;
};

Disc discOf(const MapRequest& r) {
    const double side = std::min(r.width, r.height);
    return {{r.width / 2.0, r.height / 2.0}, std::max(10.0, std::min(kDiscShare * side, side / 2 - r.marginPx))};
}

// The spacing of the range rings: 1, 2 or 5 times a power of ten, no more than eight rings.
double ringStep(double radiusKm) {
    double step = 1;
    for (int i = 0; radiusKm / step > 8; ++i)
        step *= (i % 3 == 1) ? 2.5 : 2;  // 1, 2, 5, 10, 20, 50, ...
    return step;
}

// The latitudes and longitudes (degrees, east positive) a view can see.
struct Extent {
    double latMin, latMax, lonMin, lonMax;
};

Extent extentOf(LatLon home, double radiusKm) {
    const double arc = radiusKm / kEarthRadiusKm;
    const double deg = arc / kRadPerDeg;
    Extent e{std::max(-90.0, home.lat - deg), std::min(90.0, home.lat + deg), -180, 180};
    if (e.latMin <= -90 || e.latMax >= 90)
        return e;  // a pole in view: every longitude
    const double s = std::sin(arc) / std::cos(home.lat * kRadPerDeg);
    if (s >= 1 || arc >= std::numbers::pi / 2)
        return e;
    const double dlon = std::asin(s) / kRadPerDeg;
    return {e.latMin, e.latMax, home.lon - dlon, home.lon + dlon};
}

class Builder {
public:
    Builder(const MapRequest& request, const ProjectedLand& land)
        : request_(request), frame_(request), projection_(request.home), land_(land),
          lineClamp_(std::min(frame_.radiusKm() * 1.05, kClampKm)),
          clip_(std::min(frame_.radiusKm(), lineClamp_ * (1 - 1e-6))),
          tracer_(projection_, toleranceFor(frame_.radiusKm(), frame_.radiusPx()), lineClamp_) {}

    MapScene build() {
        s_.width = request_.width;
        s_.height = request_.height;
        s_.centre = frame_.centre();
        s_.radiusPx = frame_.radiusPx();
        s_.style = ScaledStyle(PictureScale(request_.width, request_.height));
        landRings();
        borders();
        night();
        grid();
        stations();
        rings();
        bearingScale();
        title();
        beam();
        PlaceLabels(s_);
        return std::move(s_);
    }

private:
    Px px(MapPoint km) const { return frame_.toPx(km); }
    double scale() const { return frame_.radiusPx() / frame_.radiusKm(); }

    // A ring of map places as the painter fills it, with fewer points than were traced and
    // the same fill: points closer than half a pixel to the last one kept are left out, and
    // a run of places on the rim (beyond the view, pulled onto it) becomes one arc with the
    // same total turn, which fills alike however it winds. Nothing left of less than three.
    std::vector<Px> fillRing(const std::vector<MapPoint>& ring, double clampKm) const {
        const double rim = clampKm * (1 - 1e-7);
        std::vector<Px> out;
        out.reserve(ring.size() / 2);
        std::size_t i = 0;
        while (i < ring.size()) {
            const MapPoint q = ring[i];
            if (q.x * q.x + q.y * q.y < rim * rim) {
                const Px p = px(q);
                if (out.empty() || std::fabs(p.x - out.back().x) + std::fabs(p.y - out.back().y) >= 0.5)
                    out.push_back(p);
                ++i;
                continue;
            }
            const double start = std::atan2(q.y, q.x);
            double turn = 0, last = start;
            for (++i; i < ring.size() && ring[i].x * ring[i].x + ring[i].y * ring[i].y >= rim * rim; ++i) {
                const double a = std::atan2(ring[i].y, ring[i].x);
                turn += std::remainder(a - last, 2 * std::numbers::pi);
                last = a;
            }
            const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(turn) / rimStep())));
            for (int k = 0; k <= n; ++k) {
                const double a = start + turn * k / n;
                out.push_back(px({clampKm * std::cos(a), clampKm * std::sin(a)}));
            }
        }
        if (out.size() < 3)
            out.clear();
        return out;
    }

    // radians of the rim between the points of an arc along it: a quarter pixel off
    double rimStep() const { return 2 * std::sqrt(0.5 / frame_.radiusPx()); }

    void landRings() {
        // The land is the polygons' fills, apart from one another; the one that holds the
        // antipode fills the view less its land, so it is painted first, in the sea's colour,
        // over a disc of land. Should the antipode be in more than one (an island in a lake),
        // one fill of everything even-odd is right in any case.
        std::size_t invertedGroups = 0;
        for (std::size_t r = 0; r < land_.rings.size(); ++r)
            invertedGroups += land_.inverted[r] && land_.group[r] == r;
        const bool together = invertedGroups > 1;
        s_.discIsLand = together ? land_.withRim : invertedGroups == 1;
        if (invertedGroups == 1)
            s_.land.push_back({{}, true});
        std::map<std::size_t, std::size_t> groupOf;  // a group's first ring, its place in s_.land
        for (std::size_t r = 0; r < land_.rings.size(); ++r) {
            std::vector<Px> out = fillRing(land_.rings[r], land_.clampKm);
            if (out.empty())
                continue;
            if (land_.inverted[r] && !together) {
                s_.land[0].rings.push_back(std::move(out));
                continue;
            }
            const auto [at, added] = groupOf.try_emplace(together ? 0 : land_.group[r], s_.land.size());
            if (added)
                s_.land.push_back({{}, together && land_.withRim});
            s_.land[at->second].rings.push_back(std::move(out));
        }
    }

    // The night and the twilight are caps round the antisolar point, projected and filled
    // as the land's polygons are; the twilight's band is its cap less the night's, the two
    // boundaries (and the rim, if one cap holds the antipode and the other not) even-odd.
    void night() {
        if (!request_.nightAt)
            return;
        const std::optional<LatLon> subsolar = sun::SubsolarPoint(*request_.nightAt);
        if (!subsolar)
            return;
        const Vec3 s = UnitVector(*subsolar), antisolar{-s.x, -s.y, -s.z};
        const double view = frame_.radiusKm(), tolerance = toleranceFor(view, frame_.radiusPx());
        const auto cap = [&](double sunAltitudeDeg) {
            return ProjectCap(projection_, antisolar, (90 + sunAltitudeDeg) * kRadPerDeg, view, tolerance);
        };
        const ProjectedLand dusk = cap(sun::kSunriseAltitude), dark = cap(sun::kCivilTwilightAltitude);
        for (const ProjectedLand* c : {&dusk, &dark})
            for (const auto& ring : c->rings)
                if (std::vector<Px> out = fillRing(ring, c->clampKm); !out.empty()) {
                    if (c == &dark)
                        s_.night.push_back(out);
                    s_.twilight.push_back(std::move(out));
                }
        if (dark.withRim)
            s_.night.push_back(rimRing(dark.clampKm));
        if (dusk.withRim != dark.withRim)
            s_.twilight.push_back(rimRing(dusk.clampKm));
        const MapPoint at = projection_.forward(s);
        if (std::hypot(at.x, at.y) <= clip_)
            s_.sun = px(at);
    }

    // the circle of the rim as a ring of the fill
    std::vector<Px> rimRing(double clampKm) const {
        const int n = static_cast<int>(std::ceil(2 * std::numbers::pi / rimStep()));
        std::vector<Px> out;
        out.reserve(n);
        for (int k = 0; k < n; ++k) {
            const double a = 2 * std::numbers::pi * k / n;
            out.push_back(px({clampKm * std::cos(a), clampKm * std::sin(a)}));
        }
        return out;
    }

    void addLine(std::vector<std::vector<Px>>& to, const std::vector<MapPoint>& km) {
        for (const auto& piece : ClipToDisc(km, clip_)) {
            std::vector<Px> out;
            out.reserve(piece.size());
            for (const MapPoint& q : piece)
                out.push_back(px(q));
            to.push_back(std::move(out));
        }
    }

    // The borders of the land's scale, each edge along its great circle; those whose circle
    // cannot reach the view are passed by.
    void borders() {
        const double view = std::min(lineClamp_ / kEarthRadiusKm, std::numbers::pi);
        std::vector<MapPoint> km;
        for (const BorderLine& line : Borders(DetailFor(frame_.radiusKm())).lines) {
            const double apart = std::acos(std::clamp(Dot(line.capCentre, projection_.centre()), -1.0, 1.0));
            if (apart - line.capRadius > view)
                continue;
            km.assign(1, tracer_.place(line.points[0]));
            for (std::size_t i = 1; i < line.points.size(); ++i)
                tracer_.greatCircle(line.points[i - 1], line.points[i], km);
            addLine(s_.borderLines, km);
        }
    }

    void meridian(std::vector<std::vector<Px>>& to, double lon, double lat0, double lat1) {
        std::vector<MapPoint> km{tracer_.place(UnitVector({lat0, lon}))};
        tracer_.meridian(lon, lat0, lat1, km);
        addLine(to, km);
    }

    void parallel(std::vector<std::vector<Px>>& to, double lat, double lon0, double lon1) {
        std::vector<MapPoint> km{tracer_.place(UnitVector({lat, lon0}))};
        tracer_.parallel(lat, lon0, lon1, km);
        addLine(to, km);
    }

    // Whether a place is far enough inside the disc for a label centred there.
    bool labelFits(MapPoint km, double marginPx) const {
        return std::hypot(km.x, km.y) * scale() + marginPx < frame_.radiusPx();
    }

    void grid() {
        const LatLon home = ToLatLon(request_.home);
        const Extent e = extentOf(home, frame_.radiusKm());
        const MapStyle& st = s_.style;
        // the fields, 20 degrees of longitude by 10 of latitude, as far as the view reaches
        const bool allLongitudes = e.lonMax - e.lonMin >= 360;
        const double lonMid = (e.lonMin + e.lonMax) / 2, lonHalf = (e.lonMax - e.lonMin) / 2;
        const auto seen = [&](double lon, double margin) {
            return allLongitudes || std::fabs(std::remainder(lon - lonMid, 360)) <= lonHalf + margin;
        };
        const double latLow = std::max(-90.0, e.latMin - 1), latHigh = std::min(90.0, e.latMax + 1);
        for (int i = 0; i < 18; ++i)
            if (seen(-180 + 20.0 * i, 1))
                meridian(s_.fieldLines, -180 + 20.0 * i, latLow, latHigh);
        for (int j = 1; j < 18; ++j)
            if (-90 + 10.0 * j >= latLow && -90 + 10.0 * j <= latHigh)
                parallel(s_.fieldLines, -90 + 10.0 * j, allLongitudes ? -180 : e.lonMin - 1,
                         allLongitudes ? 180 : e.lonMax + 1);
        for (int i = 0; i < 18; ++i)
            for (int j = 0; j < 18; ++j)
                if (seen(-170 + 20.0 * i, 10) && -85 + 10.0 * j >= latLow - 5 && -85 + 10.0 * j <= latHigh + 5)
                    fieldLabel(i, j);

        // the squares, 2 by 1 degrees, once a square is big enough to be seen
        const double degreePx = kKmPerDegree * scale();
        if (degreePx < 12)
            return;
        const double lonFrom = std::floor(e.lonMin / 2) * 2, lonTo = std::ceil(e.lonMax / 2) * 2;
        const double latFrom = std::floor(e.latMin), latTo = std::ceil(e.latMax);
        for (double lon = lonFrom; lon <= lonTo; lon += 2)
            if (std::fmod(std::fabs(lon + 180), 20) != 0)
                meridian(s_.squareLines, lon, std::max(latFrom, -90.0), std::min(latTo, 90.0));
        for (double lat = std::max(latFrom, -89.0); lat <= std::min(latTo, 89.0); lat += 1)
            if (std::fmod(std::fabs(lat + 90), 10) != 0)
                parallel(s_.squareLines, lat, lonFrom, lonTo);
        if (degreePx < 1.4 * st.squareFontPx)
            return;  // a square too low for its name
        for (double lon = lonFrom; lon < lonTo; lon += 2)
            for (double lat = std::max(latFrom, -90.0); lat < std::min(latTo, 90.0); lat += 1)
                squareLabel(lat, lon);
    }

    void fieldLabel(int i, int j) {
        const double lon = -170 + 20.0 * i, lat = -85 + 10.0 * j;
        const MapPoint at = projection_.forward(ToGeoPoint({lat, lon}));
        const std::string text{static_cast<char>('A' + i), static_cast<char>('A' + j)};
        const LabelLook look = LookOf(s_.style, LabelKind::Field);
        const double font = look.fontPx;
        if (!labelFits(at, font))
            return;
        // only where the field is wide and tall enough on this map to hold its name
        const auto apart = [&](LatLon a, LatLon b) {
            const MapPoint p = projection_.forward(ToGeoPoint(a)), q = projection_.forward(ToGeoPoint(b));
            return std::hypot(p.x - q.x, p.y - q.y) * scale();
        };
        if (apart({lat - 4, lon}, {lat + 4, lon}) < 1.4 * font ||
            apart({lat, lon - 8}, {lat, lon + 8}) < 1.4 * widthOf(text, look))
            return;
        // in the field's middle, else a line higher or lower, where a marker sits there
        const Px p = px(at);
        offer({{p, text, LabelKind::Field},
               {{p.x, p.y - 1.1 * font}, text, LabelKind::Field},
               {{p.x, p.y + 1.1 * font}, text, LabelKind::Field}},
              kPriorityField);
    }

    void squareLabel(double lat, double lon) {
        const LatLon centre{lat + 0.5, lon + 1};
        const MapPoint at = projection_.forward(ToGeoPoint(centre));
        const LabelLook look = LookOf(s_.style, LabelKind::Square);
        if (!labelFits(at, look.fontPx))
            return;
        // a view across the 180th meridian counts its longitudes on beyond it
        const LocatorEncode name = EncodeLocator({centre.lat, std::remainder(centre.lon, 360)}, 4);
        if (!name)
            return;
        const MapPoint w = projection_.forward(ToGeoPoint({centre.lat, lon})),
                       east = projection_.forward(ToGeoPoint({centre.lat, lon + 2}));
        if (std::hypot(east.x - w.x, east.y - w.y) * scale() < 1.15 * widthOf(*name.text, look))
            return;
        offer({{px(at), *name.text, LabelKind::Square}}, kPrioritySquare);
    }

    // Each ring's distance just outside it, along the first bearing of a fixed order that
    // the label finds free (off the paths drawn; the placer keeps it off the other labels),
    // so that the labels of most rings line up along one radius.
    void rings() {
        const double r = frame_.radiusKm();
        const double step = ringStep(r);
        const LabelLook look = LookOf(s_.style, LabelKind::Ring);
        std::vector<int> bearings{45, 135, 225, 315, 30, 60, 120, 150, 210, 240, 300, 330};
        for (int b = 0; b < 360; b += 10)
            if (std::find(bearings.begin(), bearings.end(), b) == bearings.end())
                bearings.push_back(b);
        std::erase_if(bearings, [&](int b) {
            return std::any_of(pathBearings_.begin(), pathBearings_.end(),
                               [&](double p) { return std::fabs(std::remainder(b - p, 360)) < 8; });
        });
        const Px c = frame_.centre();
        for (double d = step; d < r * 0.97; d += step) {
            s_.ringRadii.push_back(d * scale());
            const std::string text = ItalianNumber(d, 0) + " km";
            const double w = widthOf(text, look);
            std::vector<MapLabel> places;
            for (const int b : bearings) {
                const double a = b * kRadPerDeg, sx = std::sin(a), sy = -std::cos(a);
                const double out = d * scale() + s_.style.labelGapPx + std::fabs(sx) * w / 2 +
                                   std::fabs(sy) * 0.55 * look.fontPx;
                places.push_back({{c.x + out * sx, c.y + out * sy}, text, LabelKind::Ring});
            }
            offer(std::move(places), kPriorityRing);
        }
    }

    void bearingScale() {
        const Px c = frame_.centre();
        const double r = frame_.radiusPx();
        const MapStyle& st = s_.style;
        const double font = st.labelFontPx;
        for (int deg = 0; deg < 360; deg += 10) {
            const double a = deg * kRadPerDeg, sx = std::sin(a), sy = -std::cos(a);
            const double len = deg % 30 == 0 ? st.tickPx : st.tickPx / 2;
            s_.ticks.push_back({{c.x + r * sx, c.y + r * sy}, {c.x + (r + len) * sx, c.y + (r + len) * sy}});
            if (deg % 30 != 0)
                continue;
            // clear of the tick by its own half size in that direction, and in the picture
            // however small it is
            const std::string text = std::to_string(deg) + "\u00b0";
            const double w = widthOf(text, LookOf(st, LabelKind::Bearing));
            const double at = r + len + st.labelGapPx + std::fabs(sx) * w / 2 + std::fabs(sy) * font / 2;
            const double x = std::clamp(c.x + at * sx, w / 2 + 1, request_.width - w / 2 - 1);
            const double y = std::clamp(c.y + at * sy, font / 2 + 1, request_.height - font / 2 - 1);
            offer({{{x, y}, text, LabelKind::Bearing}}, kPriorityBearing);
        }
    }

    std::vector<MapLabel> besideMarker(Px m, const std::string& text, LabelKind kind) const {
        return PlacesBeside(s_.style, m, s_.style.markerPx, text, kind);
    }

    void keepMarkerClear(Px m, double radius) {
        s_.keepClear.push_back({m.x - radius, m.y - radius, m.x + radius, m.y + radius});
    }

    void stations() {
        const MapStyle& st = s_.style;
        s_.home = frame_.centre();
        keepMarkerClear(*s_.home, st.markerPx + st.markerRimWidth);
        if (!request_.homeText.empty())
            offer(besideMarker(*s_.home, request_.homeText, LabelKind::Home), kPriorityHome, s_.home);
        if (request_.dx)
            station({*request_.dx, request_.dxText}, true);
        for (const MapPlace& place : request_.moreDx)
            station(place, false);
    }

    // A DX's marker, label and paths. Beyond the view its marker sits on the rim at its
    // bearing, and its label says how far it is; at the antipode, where every bearing
    // leads, on the rim with no path.
    void station(const MapPlace& place, bool first) {
        const MapStyle& st = s_.style;
        const MapPoint dx = projection_.forward(place.point);
        const double d = std::hypot(dx.x, dx.y);
        const bool antipode = d >= kRimKm - kAntipodeKm;
        std::string text = place.text;
        MapPoint at = dx;
        if (antipode || d > clip_) {
            const double rim = frame_.radiusKm() / d;
            at = {dx.x * rim, dx.y * rim};
            if (antipode) {
                text += ", antipodo: ogni direzione";
            } else {
                text += ' ';
                text += ItalianNumber(std::round(d), 0);
                text += " km";
            }
        }
        const Px marker = px(at);
        if (first)
            s_.dx = marker;
        else
            s_.moreDx.push_back(marker);
        keepMarkerClear(marker, st.markerPx + st.markerRimWidth);
        if (!place.text.empty()) {
            // the name alone where the distance or the antipode's words find no room
            std::vector<MapLabel> places = besideMarker(marker, text, LabelKind::Dx);
            if (text != place.text)
                for (MapLabel& l : besideMarker(marker, place.text, LabelKind::Dx))
                    places.push_back(std::move(l));
            offer(std::move(places), kPriorityDx, marker);
        }
        if (d < 0.5 || antipode)
            return;  // the same place, or every way: no path to draw
        // The short path is the straight line out to the DX. The long one sets out the
        // other way, reaches the rim (the antipode), and comes back in from the rim along
        // the DX's own bearing.
        const double ux = dx.x / d, uy = dx.y / d;
        const double clip = frame_.radiusKm() * (1 + 1e-9);
        pathBearings_.push_back(std::atan2(ux, uy) / kRadPerDeg);
        for (const auto& piece : ClipToDisc({{0, 0}, dx}, clip))
            s_.shortPath.push_back(toPx(piece));
        if (!first)
            return;  // the long paths of several would cross the whole map
        pathBearings_.push_back(pathBearings_.back() + 180);
        for (const auto& piece : ClipToDisc({{0, 0}, {-ux * kRimKm, -uy * kRimKm}}, clip))
            s_.longPath.push_back(toPx(piece));
        for (const auto& piece : ClipToDisc({{ux * kRimKm, uy * kRimKm}, dx}, clip))
            s_.longPath.push_back(toPx(piece));
    }

    // The title across the top, else across the bottom, set smaller to fit the width; where
    // the bearing scale leaves no room above or below its 0 and 180 degrees (a small
    // picture), in the corner beside them, smaller again; each a fifth smaller once more
    // where the scale's 330 or 210 degrees reach into the corner.
    void title() {
        if (request_.title.empty())
            return;
        const MapStyle& st = s_.style;
        const double pad = 2 * st.labelGapPx, perPx = TextWidthPx(request_.title, 1, true);
        const double halfWidth = request_.width / 2.0 - widthOf("0\u00b0", LookOf(st, LabelKind::Bearing)) / 2;
        std::vector<MapLabel> places;
        for (const double room : {request_.width - 2 * pad, halfWidth - 2 * pad})
            for (const double smaller : {1.0, 0.8}) {
                const double f = std::min(st.titleFontPx, room / perPx) * smaller;
                if (f < 6)
                    continue;  // nothing anyone could read
                places.push_back({{pad, pad + 0.43 * f}, request_.title, LabelKind::Title, f});
                places.push_back({{pad, request_.height - pad - 0.59 * f}, request_.title, LabelKind::Title, f});
            }
        offer(std::move(places), kPriorityTitle);
    }

    std::vector<Px> toPx(const std::vector<MapPoint>& km) const {
        std::vector<Px> out;
        for (const MapPoint& q : km)
            out.push_back(px(q));
        return out;
    }

    void beam() { s_.beam = BeamWedge(request_); }

    void offer(std::vector<MapLabel> places, int priority, std::optional<Px> leaderFrom = {}) {
        s_.labelOffers.push_back({std::move(places), priority, leaderFrom});
    }

    const MapRequest& request_;
    MapFrame frame_;
    Projection projection_;
    const ProjectedLand& land_;
    double lineClamp_, clip_;
    Tracer tracer_;
    MapScene s_;
    std::vector<double> pathBearings_;  // of the paths drawn, degrees: the ring labels keep off them
};

}  // namespace

double ClampRadius(double radiusKm) { return std::isnan(radiusKm) ? kRimKm : std::clamp(radiusKm, kMinRadiusKm, kRimKm); }

LabelLook LookOf(const MapStyle& st, const MapLabel& l) {
    LabelLook look = LookOf(st, l.kind);
    if (l.fontPx > 0)
        look.fontPx = l.fontPx;
    return look;
}

LabelLook LookOf(const MapStyle& st, LabelKind kind) {
    switch (kind) {
    case LabelKind::Field: return {st.fieldLine, st.fieldFontPx, true, true};
    case LabelKind::Square: return {st.squareLine, st.squareFontPx, false, true};
    case LabelKind::Ring: return {st.ring, st.labelFontPx, false, true};
    case LabelKind::Bearing: return {st.text, st.labelFontPx, false, true};
    case LabelKind::Home: return {st.home, st.labelFontPx, true, false};
    case LabelKind::Dx: return {st.dx, st.labelFontPx, true, false};
    case LabelKind::Title: return {st.text, st.titleFontPx, true, false};
    }
    return {st.text, st.labelFontPx, false, true};
}

bool AtTheAntipode(GeoPoint home, GeoPoint dx) {
    const MapPoint at = Projection(home).forward(dx);
    return std::hypot(at.x, at.y) >= kRimKm - kAntipodeKm;
}

double PictureScale(int width, int height) { return std::max(1.0, std::min(width, height) / double(kDefaultSidePx)); }

MapStyle ScaledStyle(double k) {
    MapStyle st;
    for (double* size : {&st.rimWidth, &st.fieldWidth, &st.squareWidth, &st.ringWidth, &st.pathWidth, &st.tickWidth,
                         &st.tickPx, &st.leaderWidth, &st.dashPx, &st.fieldFontPx, &st.squareFontPx, &st.labelFontPx,
                         &st.titleFontPx, &st.labelGapPx, &st.markerPx, &st.sunRimWidth, &st.sunPx, &st.beamWidth,
                         &st.borderWidth})
        *size *= k;
    st.markerRimWidth = std::round(st.markerRimWidth * k);
    return st;
}

std::vector<MapLabel> PlacesBeside(const MapStyle& st, Px m, double markerPx, const std::string& text,
                                   LabelKind kind) {
    const LabelLook look = LookOf(st, kind);
    const double w = widthOf(text, look), f = look.fontPx;
    std::vector<MapLabel> places;
    for (const double away : {1.0, 2.5, 4.0, 6.0}) {
        const double r = (markerPx + st.labelGapPx) * away;
        const double right = m.x + r, left = m.x - r - w, middle = m.x - w / 2;
        // the label's point is the middle of its text: its box from 0.43 of the font
        // above that to 0.59 below
        const double below = m.y + r / 2 + 0.43 * f, above = m.y - r / 2 - 0.59 * f;
        for (const Px at : {Px{right, below}, Px{right, above}, Px{left, below}, Px{left, above},
                            Px{right, m.y - 0.08 * f}, Px{left, m.y - 0.08 * f}, Px{middle, m.y - r - 0.59 * f},
                            Px{middle, m.y + r + 0.43 * f}})
            places.push_back({at, text, kind});
    }
    return places;
}

LabelBox BoxOf(const MapLabel& l, const LabelLook& look) {
    const double w = TextWidthPx(l.text, look.fontPx, look.bold);
    return TextBox(look.centred ? l.at.x - w / 2 : l.at.x, l.at.y + kBaselineDrop * look.fontPx, w, look.fontPx);
}

void PlaceLabels(MapScene& s) {
    LabelPlacer placer({0, 0, static_cast<double>(s.width), static_cast<double>(s.height)});
    for (const LabelBox& box : s.keepClear)
        placer.keepClear(box);
    for (const LabelOffer& o : s.labelOffers) {
        std::vector<LabelBox> boxes;
        boxes.reserve(o.places.size());
        for (const MapLabel& l : o.places)
            boxes.push_back(BoxOf(l, LookOf(s.style, l)));
        placer.offer(std::move(boxes), o.priority);
    }
    const std::vector<std::optional<std::size_t>> chosen = placer.place();
    s.labels.clear();
    s.leaders.clear();
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (!chosen[i])
            continue;
        const LabelOffer& o = s.labelOffers[i];
        const MapLabel& l = o.places[*chosen[i]];
        s.labels.push_back(l);
        if (!o.leaderFrom)
            continue;
        // from the marker's rim to the nearest point of the label's box, if it is aside
        const LabelBox box = BoxOf(l, LookOf(s.style, l));
        const Px m = *o.leaderFrom;
        const Px to{std::clamp(m.x, box.left, box.right), std::clamp(m.y, box.top, box.bottom)};
        const double d = std::hypot(to.x - m.x, to.y - m.y), r = s.style.markerPx + s.style.markerRimWidth;
        if (d > 1.5 * (s.style.markerPx + s.style.labelGapPx))
            s.leaders.push_back({{m.x + (to.x - m.x) * r / d, m.y + (to.y - m.y) * r / d}, to});
    }
}

LandDetail DetailFor(double radiusKm) {
    return radiusKm <= kCloseRadiusKm ? LandDetail::Close50m : LandDetail::World110m;
}

MapFrame::MapFrame(const MapRequest& request) {
    const Disc d = discOf(request);
    centre_ = d.centre;
    radiusPx_ = d.radiusPx;
    radiusKm_ = ClampRadius(request.radiusKm);
    scale_ = radiusPx_ / radiusKm_;
}

const ProjectedLand& LandCache::get(GeoPoint home, double radiusKm) {
    // the tolerance is a third of a pixel of the disc of a picture of the default size:
    // fine enough for any window, and the key stays the home and the zoom
    constexpr double kToleranceDiscPx = kDiscShare * kDefaultSidePx;
    const double r = ClampRadius(radiusKm);
    const Key key{home.lat, home.lon, r};
    if (auto it = kept_.find(key); it != kept_.end())
        return it->second;
    if (order_.size() == kKeptViews) {
        kept_.erase(order_.front());
        order_.erase(order_.begin());
    }
    order_.push_back(key);
    const Projection projection(home);
    return kept_[key] = ProjectLand(projection, Land(DetailFor(r)), r, toleranceFor(r, kToleranceDiscPx));
}

std::vector<Px> BeamWedge(const MapRequest& request) {
    std::vector<Px> wedge;
    if (!request.beamHeadingDeg)
        return wedge;
    const MapFrame frame(request);
    const double width = std::clamp(request.beamWidthDeg, 1.0, 360.0);
    const Px c = frame.centre();
    const double r = frame.radiusPx();
    const double from = *request.beamHeadingDeg - width / 2;
    const int n = std::max(2, static_cast<int>(std::ceil(width / 2)));
    if (width < 360)
        wedge.push_back(c);
    for (int i = 0; i <= n; ++i) {
        const double a = (from + width * i / n) * kRadPerDeg;
        wedge.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
    }
    return wedge;
}

MapScene BuildScene(const MapRequest& request, const ProjectedLand& land) { return Builder(request, land).build(); }

MapScene BuildScene(const MapRequest& request) {
    const double r = ClampRadius(request.radiusKm);
    const Disc d = discOf(request);
    const ProjectedLand land =
        ProjectLand(Projection(request.home), Land(DetailFor(r)), r, toleranceFor(r, d.radiusPx));
    return Builder(request, land).build();
}

}  // namespace velmora::azmap
