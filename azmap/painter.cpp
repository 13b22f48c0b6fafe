/*
 * Paints a finished scene by calling a MapPainter shape by shape, bottom layer first. WalkScene
 * computes almost nothing itself: places come from the scene in pixels, colours and widths from
 * its style. Later calls cover earlier ones, so moving a call changes the picture for every
 * painter. The log's marks join in at two points, through WalkLogSquares and WalkLogQsos.
 */
#include "painter.h"

#include <cmath>
#include <numbers>

#include "log_layer.h"

namespace velmora::azmap {
namespace {

// Eight rays round the Sun's disc, from 0.4 of its radius beyond it out to a whole radius.
std::vector<std::pair<Px, Px>> sunRays(Px c, double radius) {
    std::vector<std::pair<Px, Px>> rays;
    for (int k = 0; k < 8; ++k) {
        const double a = k * std::numbers::pi / 4, dx = std::cos(a), dy = std::sin(a);
        const auto at = [&](double r) { return Px{c.x + r * dx, c.y + r * dy}; };
        // With a radius of 10 px a ray runs from 14 to 20 px from the centre, so the whole sign
        // reaches twice the radius passed in.
        rays.push_back({at(1.4 * radius), at(2 * radius)});
    }
    return rays;
}

}  // namespace

void WalkScene(const MapScene& s, MapPainter& p) {
    const MapStyle& st = s.style;
    // Comes before any shape, because fillRings and shade clip to the disc given here.
    p.begin(s.width, s.height, s.centre, s.radiusPx);

    p.layer(Layer::Background);
    p.fillPicture(st.background);
    // The disc's colour is the ground that the land groups are painted on. When the disc starts as
    // land, groups marked sea paint the water back over it.
    p.fillCircle(s.centre, s.radiusPx, s.discIsLand ? st.land : st.sea);

    p.layer(Layer::Land);
    for (const auto& group : s.land)
        if (!group.rings.empty())
            p.fillRings(group.rings, group.sea ? st.sea : st.land);

    p.layer(Layer::Borders);
    if (!s.borderLines.empty())
        p.strokeLines(s.borderLines, {st.border, st.borderWidth});

    p.layer(Layer::Night);
    // Empty parts are skipped here and below, since painters are promised no empty shape; the
    // layer call is made regardless.
    if (!s.twilight.empty())
        p.shade(s.twilight, st.night, st.twilightAlpha, Shade::Twilight);
    if (!s.night.empty())
        p.shade(s.night, st.night, st.nightAlpha, Shade::Night);

    p.layer(Layer::Squares);
    if (s.log)
        WalkLogSquares(*s.log, p);
    if (!s.squareLines.empty())
        p.strokeLines(s.squareLines, {st.squareLine, st.squareWidth});
    p.layer(Layer::Fields);
    if (!s.fieldLines.empty())
        p.strokeLines(s.fieldLines, {st.fieldLine, st.fieldWidth});

    p.layer(Layer::Rings);
    for (double r : s.ringRadii)
        p.strokeCircle(s.centre, r, {st.ring, st.ringWidth});
    p.strokeCircle(s.centre, s.radiusPx, {st.text, st.rimWidth});

    p.layer(Layer::Beam);
    if (!s.beam.empty()) {
        p.fillPolygon(s.beam, st.beamFill, st.beamAlpha);
        std::vector<Px> outline = s.beam;
        // strokeLines draws open lines, so the first point is repeated to close the wedge. Corners
        // at 1, 2, 3 are stroked as 1, 2, 3, 1.
        outline.push_back(s.beam.front());
        p.strokeLines({outline}, {st.beam, st.beamWidth});
    }

    p.layer(Layer::Paths);
    if (!s.longPath.empty())
        p.strokeLines(s.longPath, {st.longPath, st.pathWidth, st.dashPx, true});
    if (!s.shortPath.empty())
        p.strokeLines(s.shortPath, {st.shortPath, st.pathWidth, 0, true});
    if (s.log)
        WalkLogQsos(*s.log, p);

    p.layer(Layer::Ticks);
    if (!s.ticks.empty())
        p.strokeSegments(s.ticks, {st.text, st.tickWidth});

    p.layer(Layer::Markers);
    if (s.sun)
        p.sun(*s.sun, st.sunPx, sunRays(*s.sun, st.sunPx), st.sunFill, {st.sunRim, st.sunRimWidth});
    // Home goes before the DX stations, so a DX marker close to home stays on top.
    const Stroke rim{st.markerRim, st.markerRimWidth};
    if (s.home)
        p.marker(*s.home, st.markerPx, st.home, rim);
    if (s.dx)
        p.marker(*s.dx, st.markerPx, st.dx, rim);
    for (const Px& dx : s.moreDx)
        p.marker(dx, st.markerPx, st.dx, rim);

    p.layer(Layer::Labels);
    if (!s.leaders.empty())
        p.strokeSegments(s.leaders, {st.text, st.leaderWidth});
    for (const MapLabel& l : s.labels) {
        const LabelLook look = LookOf(st, l);
        // The baseline lies below the label's own y by a share of the font size, so the drop grows
        // with the text in a scaled print.
        p.label(l, look, {l.at.x, l.at.y + kBaselineDrop * look.fontPx});
    }
    p.end();
}

}  // namespace velmora::azmap
