// What a map shows, in the pixels of the picture, apart from any painter: the window, the
// PNG and the SVG all draw this.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "sun/sun.h"
#include "text/decimal_text.h"
#include "labels.h"
#include "land.h"
#include "projection.h"
#include "trace.h"

namespace velmora::azmap {

/// A colour as red, green, blue, 0..255 each.
struct Rgb {
    std::uint8_t r, g, b;
};

/// The look of every map, in pixels of the picture.
struct MapStyle {
    Rgb background{255, 255, 255};  ///< outside the disc, under the bearing scale
    Rgb sea{170, 205, 232};         ///< "azzurro"
    Rgb land{214, 226, 170};        ///< "verde salvia"
    Rgb border{150, 105, 90};       ///< between countries
    double borderWidth = 0.5;
    Rgb fieldLine{90, 110, 140};
    Rgb squareLine{150, 165, 185};
    Rgb ring{200, 70, 60};
    Rgb text{30, 30, 30};
    Rgb home{200, 0, 0};
    Rgb dx{0, 70, 200};
    Rgb shortPath{200, 0, 0};
    Rgb longPath{120, 0, 160};
    Rgb beam{225, 105, 0};          ///< the antenna's wedge: its outline,
    Rgb beamFill{255, 255, 200};    ///< and its fill, drawn at beamAlpha over the map: light
    std::uint8_t beamAlpha = 80;    ///< on the sea as on the land
    double beamWidth = 1.5;
    double rimWidth = 1.5;
    double fieldWidth = 0.8;
    double squareWidth = 0.5;
    double ringWidth = 0.8;
    double pathWidth = 2;
    double tickWidth = 1;           ///< of the bearing scale,
    double tickPx = 8;              ///< its ticks every 30 degrees this long, the others half
    double leaderWidth = 0.8;       ///< of the line from a station to its label moved aside
    double dashPx = 8;              ///< of the long path: dashes and gaps this long
    double fieldFontPx = 10;
    double squareFontPx = 9;
    double labelFontPx = 11;        ///< rings, bearings, stations
    double titleFontPx = 14;        ///< at most: a long title is set smaller to fit
    double labelGapPx = 3;          ///< between a label and what it names
    double markerPx = 4;            ///< radius of the home and DX markers
    Rgb markerRim{255, 255, 255};   ///< the ring round each marker,
    double markerRimWidth = 1;      ///< in whole pixels
    Rgb night{0, 8, 40};               ///< over the map where the Sun is down:
    std::uint8_t nightAlpha = 110;     ///< at this alpha in the night,
    std::uint8_t twilightAlpha = 55;   ///< half as dark in the civil twilight
    Rgb sunFill{255, 204, 0};          ///< the subsolar point's disc,
    Rgb sunRim{190, 90, 0};            ///< its rim and rays,
    double sunRimWidth = 1.5;
    double sunPx = 5;                  ///< the disc's radius; the rays reach 5 pixels beyond
};

/// The look for a picture whose smaller side is factor times kDefaultSidePx: every size
/// and width times factor (the markers' rims in whole pixels), the colours as they are.
MapStyle ScaledStyle(double factor);

/// The factor a picture of width x height pixels draws at: its smaller side over
/// kDefaultSidePx, and never below 1 (a window's map is drawn at the window's size).
double PictureScale(int width, int height);

/// The faces the labels ask for, the first one there first; then any sans-serif face.
inline constexpr const char* kLabelFaces[] = {"DejaVu Sans", "Liberation Sans", "Arial"};

/// A point of the picture: pixels from its top left corner, y downwards.
struct Px {
    double x, y;
};

/// Which text a label is, for its font and colour.
enum class LabelKind { Field, Square, Ring, Bearing, Home, Dx, Title };
inline constexpr std::size_t kLabelKinds = 7;

/// How far below a label's point its baseline lies, as a share of the font's size: about
/// half a capital's height, so that the text's middle is at the point.
inline constexpr double kBaselineDrop = 0.35;

/// A text whose middle is at, except that station labels start there (at.x is their left
/// edge); the baseline is kBaselineDrop of the font's size below at.y.
struct MapLabel {
    Px at;
    std::string text;  ///< UTF-8
    LabelKind kind;
    double fontPx = 0;  ///< 0: the kind's own size; a title set smaller has its own
};

/// A label and the places it may take, the first free one of them, as PlaceLabels puts
/// it; a later place may hold a shorter text of the same kind, for want of room.
/// priority:   higher placed first (kPriority... below for the map's own labels).
/// leaderFrom: a station's marker: a label placed farther from it than 1.5 times
///             markerPx + labelGapPx is joined to the marker's rim by a leader line.
struct LabelOffer {
    std::vector<MapLabel> places;
    int priority;
    std::optional<Px> leaderFrom;
};

/// The priorities of the map's own labels; another layer's labels choose theirs among them.
/// The bearings come before the title: on a small picture the scale matters more.
inline constexpr int kPriorityBearing = 100, kPriorityTitle = 90, kPriorityHome = 80, kPriorityDx = 70,
                     kPriorityRing = 60, kPriorityField = 40, kPrioritySquare = 20;

/// How a kind of label is written.
struct LabelLook {
    Rgb colour;
    double fontPx;
    bool bold;
    bool centred;  ///< false: starts at the label's point
};
LabelLook LookOf(const MapStyle& style, LabelKind kind);
/// The same for one label: its kind's look, at its own size if it has one.
LabelLook LookOf(const MapStyle& style, const MapLabel& label);

/// The box a label takes as drawn in look: TextBox round its baseline, TextWidthPx wide,
/// starting at at.x or centred there.
LabelBox BoxOf(const MapLabel& label, const LabelLook& look);

/// The places a station's label may take, best first, for a LabelOffer: beside its marker
/// (right, then left; below, then above), then farther aside, where a leader joins them.
/// marker: the marker's middle, pixels; markerPx: its radius; text: UTF-8.
std::vector<MapLabel> PlacesBeside(const MapStyle& style, Px marker, double markerPx, const std::string& text,
                                   LabelKind kind);

struct LogMarks;  // log_layer.h

/// One picture of the map.
/// disc:       centre and radius in pixels; everything but the bearing scale and its labels
///             lies inside it.
/// discIsLand: the disc is painted in the land's colour, not the sea's (the antipode is on
///             land).
/// land:       groups of rings, painted in turn, each filled even-odd in the sea's or the
///             land's colour; all within the disc.
/// borderLines: the borders between countries, already cut to the disc.
/// fieldLines, squareLines: the Maidenhead grid, already cut to the disc.
/// ringRadii:  the range rings, pixels from the centre.
/// ticks:      the bearing scale, a pair of ends each.
/// shortPath, longPath: polylines, cut to the disc; the long path is dashed.
/// beam:       the antenna's wedge, a closed polygon, or empty.
/// twilight, night: where the Sun's centre is below kSunriseAltitude but not below
///             kCivilTwilightAltitude, and where it is below that: rings each filled
///             even-odd, within the disc; both empty without a time.
/// sun:        the subsolar point, if the view reaches it.
/// home, dx, moreDx: the markers; a DX beyond the view, or at the antipode, on the rim.
/// labelOffers, keepClear: every label offered and the areas no label may cover (the
///             markers); labels and leaders are what PlaceLabels made of them.
/// log:        a log's QSOs, squares and ODX (AddLog), or none.
struct MapScene {
    int width = 0, height = 0;
    Px centre{0, 0};
    double radiusPx = 0;
    MapStyle style;
    struct LandGroup {
        std::vector<std::vector<Px>> rings;
        bool sea;
    };
    bool discIsLand = false;
    std::vector<LandGroup> land;
    std::vector<std::vector<Px>> borderLines;
    std::vector<std::vector<Px>> fieldLines, squareLines;
    std::vector<double> ringRadii;
    std::vector<std::pair<Px, Px>> ticks;
    std::vector<std::vector<Px>> shortPath, longPath;
    std::vector<Px> beam;
    std::vector<std::vector<Px>> twilight, night;
    std::optional<Px> sun;
    std::optional<Px> home, dx;
    std::vector<Px> moreDx;
    std::vector<LabelOffer> labelOffers;
    std::vector<LabelBox> keepClear;
    std::vector<MapLabel> labels;
    std::vector<std::pair<Px, Px>> leaders;
    std::shared_ptr<const LogMarks> log;
};

/// Places the scene's labels anew from labelOffers and keepClear, with a LabelPlacer over
/// the whole picture: no label covers another or a kept area, none leaves the picture, a
/// label with no free place is left out. A layer that adds labels to a built scene adds
/// its offers (and its markers' areas) and calls this again.
void PlaceLabels(MapScene& scene);

/// The disc's radius as a share of the picture's smaller side, the rest a margin for the
/// bearing scale.
inline constexpr double kDiscShare = 0.45;

/// The side of a picture that names no size (velmora-qrb's without --size).
inline constexpr int kDefaultSidePx = 1000;

/// A place on the map and the text beside it (UTF-8).
struct MapPlace {
    GeoPoint point;
    std::string text;
};

/// What to draw.
/// home, dx:   classic signs (north and WEST positive); no dx for the map of home alone.
/// homeText, dxText: the locators written beside the markers (UTF-8).
/// moreDx:     further DX, each with its marker, label and short path (the long path is
///             the first DX's alone).
/// title:      written at the top left (UTF-8), else at the bottom left, set smaller
///             where it would not fit the width, or beside the bearing scale's 0 or 180
///             degrees where it would not fit above or below them; none when empty.
/// radiusKm:   the distance at the rim, 300..kRimKm (values outside are brought inside).
/// width, height: the picture in pixels; the disc's centre is its middle and its radius
///             kDiscShare of the smaller side, the margin outside for the bearing scale.
/// marginPx:   at least this much room around the disc, for the bearing scale's labels on
///             a small picture (the disc's radius is then less than kDiscShare of the side).
/// beamHeadingDeg, beamWidthDeg: the antenna's wedge, degrees clockwise from north; none
///             without a heading.
/// nightAt:    the moment whose night, civil twilight and subsolar point are drawn, on the
///             sphere round sun::SubsolarPoint's (the night's edge 96 degrees of arc from
///             it, the twilight's 90.833); none for a map without them, and none drawn for
///             a moment SubsolarPoint refuses.
struct MapRequest {
    GeoPoint home{0, 0};
    std::string homeText;
    std::optional<GeoPoint> dx;
    std::string dxText;
    std::vector<MapPlace> moreDx;
    std::string title;
    double radiusKm = kRimKm;
    int width = kDefaultSidePx, height = kDefaultSidePx;
    double marginPx = 0;
    std::optional<double> beamHeadingDeg;
    double beamWidthDeg = 30;
    std::optional<sun::UtcMoment> nightAt;
};

/// Whether dx lies so near home's antipode (within 2 km along the sphere) that every
/// bearing leads there: the map draws it on the rim with no path. Classic signs.
bool AtTheAntipode(GeoPoint home, GeoPoint dx);

/// The closest view: 300 km from home to the rim.
inline constexpr double kMinRadiusKm = 300;

/// The view radius brought into kMinRadiusKm..kRimKm; NaN gives the whole Earth.
double ClampRadius(double radiusKm);

/// The outlines for a view: 1:50m up to this radius, 1:110m beyond.
LandDetail DetailFor(double radiusKm);

/// Keeps the projected land of the last views, so that redrawing the same home at the same
/// zoom costs only the drawing. Not thread-safe.
class LandCache {
public:
    /// The land for a view of home at radiusKm, projected on first use.
    const ProjectedLand& get(GeoPoint home, double radiusKm);

private:
    using Key = std::tuple<double, double, double>;
    std::map<Key, ProjectedLand> kept_;
    std::vector<Key> order_;  // oldest first
};

/// Builds the picture: land, sea, the night, grid, rings, scale, stations and paths.
MapScene BuildScene(const MapRequest& request, const ProjectedLand& land);

/// The same, with the land projected on the spot.
MapScene BuildScene(const MapRequest& request);

/// The beam's wedge alone, as BuildScene draws it: a closed polygon from the centre out to
/// the rim, empty without a heading. A width of 360 degrees or more is the whole disc.
std::vector<Px> BeamWedge(const MapRequest& request);

/// The geometry of a picture of a request: where a pixel is on the map plane and back.
class MapFrame {
public:
    explicit MapFrame(const MapRequest& request);
    Px toPx(MapPoint km) const { return {centre_.x + km.x * scale_, centre_.y - km.y * scale_}; }
    MapPoint toKm(Px px) const { return {(px.x - centre_.x) / scale_, (centre_.y - px.y) / scale_}; }
    Px centre() const { return centre_; }
    double radiusPx() const { return radiusPx_; }
    double radiusKm() const { return radiusKm_; }

private:
    Px centre_;
    double radiusPx_, radiusKm_, scale_;
};


}  // namespace velmora::azmap
