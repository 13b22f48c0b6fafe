/*
 * Projects a log's QSOs once onto the map plane round home, then scales those places into one
 * picture's pixels and hands them to a painter. LogLayer's constructor does the projecting; its
 * band queries rescan the stored spots, with squareOf_ running parallel to spots_. MarkLog turns
 * the layer into pixel marks, AddLog hangs them on the scene, and the two Walk functions paint
 * them. MarkLog puts the ODX last in qsos, and OdxLabel, AddLog and the paint order all rely on
 * that.
 */
#include "log_layer.h"

#include <cmath>

#include "text/decimal_text.h"

namespace velmora::azmap {
namespace {

// Points along each side of a square's outline: its parallels and meridians bend on the
// map far from home.
constexpr int kSidePoints = 2;
// The 4-character squares of the Earth: 18 by 18 fields of 10 by 10.
constexpr int kSquares = 18 * 18 * 100;
// Closer to home than this is home: a millimetre, far below any locator's square.
constexpr double kSamePlaceKm = 1e-6;

bool everyBand(std::string_view band) { return band.empty() || band == kAllBands; }

// the 4-character square of a valid locator: its south-west corner, degrees east positive
LatLon squareCorner(const std::string& locator) {
    // A field spans 10 degrees of latitude by 20 of longitude, a square 1 by 2. "JN54" gives lat
    // -90 + 13 * 10 + 4 = 44 and lon -180 + 9 * 20 + 5 * 2 = 10.
    return {-90 + (locator[1] - 'A') * 10.0 + (locator[3] - '0'), -180 + (locator[0] - 'A') * 20.0 + (locator[2] - '0') * 2.0};
}

}  // namespace

LogLayer::LogLayer(logformats::WorkedLog log) : log_(std::move(log)) {
    const LocatorParse home = ParseLocator(log_.home);
    if (home)
        home_ = ToGeoPoint(home.square->centre);
    // Built only after home_ is settled, since every place below is measured from it. A home that
    // does not parse leaves home_ at {0, 0}.
    const Projection projection(home_);
    spots_.reserve(log_.qsos.size());
    for (std::size_t i = 0; i < log_.qsos.size(); ++i) {
        MapPoint place = projection.forward(UnitVector(log_.qsos[i].at));
        double km = std::hypot(place.x, place.y);
        if (km < kSamePlaceKm) {  // home's own square, within the rounding of the vectors
            place = {0, 0};
            km = 0;
        }
        // x runs east and y north, so atan2(x, y), not the usual (y, x), turns clockwise from
        // north: {100, 0} gives 90. Home itself has no direction and takes 0.
        spots_.push_back({place, km, km > 0 ? FoldDegrees(std::atan2(place.x, place.y) / kRadPerDeg) : 0, i});
    }
    auto titles = std::make_shared<std::vector<std::string>>();
    titles->reserve(log_.qsos.size());
    for (const logformats::WorkedQso& q : log_.qsos)
        titles->push_back(q.call + " " + q.locator);
    // Shared and const from here on, so that marks can hold the titles without copying them and
    // may outlive the layer.
    titles_ = std::move(titles);

    const auto place = [&](double lat, double lon) { return projection.forward(UnitVector({lat, lon})); };
    std::vector<std::size_t> seen(kSquares, kSquares);  // each square's place in squares_
    squareOf_.reserve(spots_.size());
    for (const LogSpot& s : spots_) {
        const std::string& locator = log_.qsos[s.qso].locator;
        // Numbers the square from 0 to kSquares - 1: "JN54" is (9 * 18 + 13) * 100 + 54 = 17554.
        // The key indexes seen unchecked, so each locator must start with two letters A to R and
        // two digits.
        const int key = ((locator[0] - 'A') * 18 + (locator[1] - 'A')) * 100 + (locator[2] - '0') * 10 + (locator[3] - '0');
        // kSquares means not met yet. It cannot clash with a real index, as squares_ holds fewer
        // than kSquares entries whenever a new one is added.
        const bool added = seen[key] == kSquares;
        if (added)
            seen[key] = squares_.size();
        squareOf_.push_back(seen[key]);
        if (!added)
            continue;
        const LatLon c = squareCorner(locator);
        LogSquare sq{locator.substr(0, 4), {}, place(c.lat + 0.5, c.lon + 1)};
        sq.outline.reserve(4 * kSidePoints);
        // Each side gives its starting corner and its midpoint and leaves its end to the next
        // side, so the ring has eight points and none twice.
        for (int k = 0; k < kSidePoints; ++k)  // south side eastwards, then round anticlockwise
            sq.outline.push_back(place(c.lat, c.lon + 2.0 * k / kSidePoints));
        for (int k = 0; k < kSidePoints; ++k)
            sq.outline.push_back(place(c.lat + 1.0 * k / kSidePoints, c.lon + 2));
        for (int k = 0; k < kSidePoints; ++k)
            sq.outline.push_back(place(c.lat + 1, c.lon + 2 - 2.0 * k / kSidePoints));
        for (int k = 0; k < kSidePoints; ++k)
            sq.outline.push_back(place(c.lat + 1 - 1.0 * k / kSidePoints, c.lon));
        squares_.push_back(std::move(sq));
    }
}

bool LogLayer::inBand(const LogSpot& spot, std::string_view band) const {
    return everyBand(band) || log_.qsos[spot.qso].band == band;
}

std::optional<std::size_t> LogLayer::odx(std::string_view band) const {
    std::optional<std::size_t> best;
    // The strict > keeps the first QSO on a tie. An ODX of 0 km is possible, when the band was
    // worked only in home's own square.
    for (std::size_t i = 0; i < spots_.size(); ++i)
        if (inBand(spots_[i], band) && (!best || spots_[i].km > spots_[*best].km))
            best = i;
    return best;
}

std::size_t LogLayer::count(std::string_view band) const {
    std::size_t n = 0;
    for (const LogSpot& s : spots_)
        n += inBand(s, band);
    return n;
}

std::vector<const LogSquare*> LogLayer::squares(std::string_view band) const {
    std::vector<bool> worked(squares_.size());
    for (std::size_t i = 0; i < spots_.size(); ++i)
        if (inBand(spots_[i], band))
            worked[squareOf_[i]] = true;
    // Pointers into squares_, good only while this layer lives. Walking squares_ rather than the
    // spots keeps the order of first working and gives a square once, however many QSOs it has.
    std::vector<const LogSquare*> out;
    for (std::size_t i = 0; i < squares_.size(); ++i)
        if (worked[i])
            out.push_back(&squares_[i]);
    return out;
}

std::optional<std::size_t> LogLayer::nearest(MapPoint place, double withinKm, std::string_view band) const {
    std::optional<std::size_t> best;
    // Compares squared distances, which needs no root. The bound shrinks to the best found so far;
    // <= lets in a QSO exactly withinKm away, and on a tie the later one wins.
    double bestSq = withinKm * withinKm;
    for (std::size_t i = 0; i < spots_.size(); ++i) {
        const double dx = spots_[i].place.x - place.x, dy = spots_[i].place.y - place.y;
        const double d = dx * dx + dy * dy;
        if (d <= bestSq && inBand(spots_[i], band)) {
            bestSq = d;
            best = i;
        }
    }
    return best;
}

LogLook ScaledLook(double k) {
    LogLook look;
    // Lists the sizes by hand: a new size in LogLook must be added here, or it stays unscaled in a
    // large print.
    for (double* size : {&look.qsoPx, &look.odxPx, &look.rimWidth, &look.odxPathWidth})
        *size *= k;
    return look;
}

LogMarks MarkLog(const LogLayer& layer, const MapRequest& request, std::string_view band) {
    LogMarks marks;
    marks.look = ScaledLook(PictureScale(request.width, request.height));
    marks.titles = layer.titles();
    const MapFrame frame(request);
    const double view = frame.radiusKm();
    for (const LogSquare* sq : layer.squares(band)) {
        if (std::hypot(sq->middle.x, sq->middle.y) > view)
            continue;
        LogMarks::Square out{{}, sq->name};
        out.outline.reserve(sq->outline.size());
        for (const MapPoint& q : sq->outline)
            out.outline.push_back(frame.toPx(q));
        marks.squares.push_back(std::move(out));
    }
    const std::optional<std::size_t> odx = layer.odx(band);
    marks.qsos.reserve(layer.spots().size());
    // The ODX is left out by its address, which works because spots() returns the layer's own
    // vector by reference. It is added after the loop, so its disc is painted over the others.
    for (const LogSpot& s : layer.spots())
        if (s.km <= view && layer.inBand(s, band) && (!odx || &s != &layer.spots()[*odx]))
            marks.qsos.push_back({frame.toPx(s.place), s.qso, false});
    if (!odx)
        return marks;
    const LogSpot& best = layer.spots()[*odx];
    if (best.km <= view)
        marks.qsos.push_back({frame.toPx(best.place), best.qso, true});
    // An ODX out of view gets no mark, but its path still runs to the edge of the disc. The tiny
    // margin on the radius keeps rounding from cutting a path that ends right on the edge. At 0 km
    // there is no path to draw.
    if (best.km > 0)
        for (const auto& piece : ClipToDisc({{0, 0}, best.place}, view * (1 + 1e-9))) {
            std::vector<Px> line;
            for (const MapPoint& q : piece)
                line.push_back(frame.toPx(q));
            marks.odxPath.push_back(std::move(line));
        }
    return marks;
}

std::string OdxText(const LogLayer& layer, std::size_t odx) {
    const LogSpot& best = layer.spots()[odx];
    // Cut, not rounded: 987.9 km reads 987.
    return layer.log().qsos[best.qso].call + " " + ItalianNumber(std::floor(best.km), 0) + " km";
}

std::optional<LabelOffer> OdxLabel(const LogLayer& layer, const LogMarks& marks, const MapStyle& style,
                                   std::string_view band) {
    const std::optional<std::size_t> odx = layer.odx(band);
    // An ODX out of view leaves another QSO last, or none, so the flag on the last entry tells
    // whether there is a mark to label.
    if (!odx || marks.qsos.empty() || !marks.qsos.back().odx)
        return std::nullopt;
    const Px at = marks.qsos.back().at;
    return LabelOffer{PlacesBeside(style, at, marks.look.odxPx, OdxText(layer, *odx), LabelKind::Dx), kPriorityDx, at};
}

void AddLog(MapScene& scene, const LogLayer& layer, const MapRequest& request, std::string_view band) {
    auto marks = std::make_shared<LogMarks>(MarkLog(layer, request, band));
    if (std::optional<LabelOffer> label = OdxLabel(layer, *marks, scene.style, band)) {
        // The box kept clear covers the disc and its rim. It and the offer must be in the scene
        // before PlaceLabels runs; without an ODX label the labels stay as they were placed.
        const Px at = marks->qsos.back().at;
        const double r = marks->look.odxPx + marks->look.rimWidth;
        scene.keepClear.push_back({at.x - r, at.y - r, at.x + r, at.y + r});
        scene.labelOffers.push_back(std::move(*label));
        PlaceLabels(scene);
    }
    scene.log = std::move(marks);
}

void WalkLogSquares(const LogMarks& m, MapPainter& p) {
    for (const LogMarks::Square& sq : m.squares)
        p.square(sq.outline, m.look.square, m.look.squareAlpha, sq.name);
}

void WalkLogQsos(const LogMarks& m, MapPainter& p) {
    // Drawn first, so that the discs cover the path's ends.
    if (!m.odxPath.empty())
        p.strokeLines(m.odxPath, {m.look.odx, m.look.odxPathWidth, 0, true});
    const Stroke rim{m.look.rim, m.look.rimWidth};
    for (const LogMarks::Qso& q : m.qsos)
        p.qso(q.at, q.odx ? m.look.odxPx : m.look.qsoPx, q.odx ? m.look.odx : m.look.qso, rim, (*m.titles)[q.qso], q.odx);
}

}  // namespace velmora::azmap
