// The one walk of a map's scene. The order of the layers is written here and nowhere
// else; QPainter (the window, the PNG) and the SVG writer are painters the walk hands its
// shapes to, so that the three cannot drift apart.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "drawing.h"

namespace velmora::azmap {

/// The layers of a map, bottom first, as the walk paints them.
enum class Layer {
    Background,  ///< the picture, and the disc in the sea's (or the land's) colour
    Land,
    Borders,  ///< between countries
    Night,  ///< the twilight, then the night over it
    Squares,
    Fields,
    Rings,  ///< the range rings, then the rim
    Beam,  ///< the antenna's wedge, filled, then its outline
    Paths,  ///< the long path, then the short one over it
    Ticks,
    Markers,  ///< the subsolar point, home, then the DX
    Labels,  ///< the leaders of labels moved aside, then every label
};

/// How a line is drawn: colour, width in pixels, dashes and gaps of dashPx (0: solid).
/// flatEnds: the line stops at its end points; otherwise its ends reach half a width
/// beyond them, as a raster painter's pen does by default.
struct Stroke {
    Rgb colour;
    double width;
    double dashPx = 0;
    bool flatEnds = false;
};

/// What a shade of the map stands for.
enum class Shade { Twilight, Night };

/// What draws a map: one call for each kind of shape, in the walk's order. Everything is
/// in pixels of the picture, from its top left corner, y downwards. No call gets an empty
/// shape.
class MapPainter {
public:
    virtual ~MapPainter() = default;

    /// First of all: the picture's size, and the disc the land is clipped to.
    virtual void begin(int width, int height, Px centre, double radiusPx) = 0;
    /// A layer starts. Every layer is announced, in order, even one with nothing in it.
    virtual void layer(Layer) {}
    /// The whole picture in one colour.
    virtual void fillPicture(Rgb colour) = 0;
    /// A disc without an outline.
    virtual void fillCircle(Px centre, double radius, Rgb colour) = 0;
    /// Closed rings filled together even-odd, inside the disc of begin(): one group of the
    /// land. Groups of one colour lie apart from one another.
    virtual void fillRings(const std::vector<std::vector<Px>>& rings, Rgb colour) = 0;
    /// Closed rings filled together even-odd, inside the disc of begin(), with colour at
    /// alpha (0..255) over what is there: the darkness of the twilight or of the night.
    virtual void shade(const std::vector<std::vector<Px>>& rings, Rgb colour, std::uint8_t alpha, Shade kind) = 0;
    /// A simple closed polygon, filled with colour at alpha (0..255) over what is there.
    virtual void fillPolygon(const std::vector<Px>& points, Rgb colour, std::uint8_t alpha) = 0;
    /// Open polylines of two points or more, all drawn alike.
    virtual void strokeLines(const std::vector<std::vector<Px>>& lines, const Stroke& stroke) = 0;
    /// Straight segments, all drawn alike.
    virtual void strokeSegments(const std::vector<std::pair<Px, Px>>& segments, const Stroke& stroke) = 0;
    /// A circle's outline.
    virtual void strokeCircle(Px centre, double radius, const Stroke& stroke) = 0;
    /// A station's marker: a disc filled in colour, ringed by rim.
    virtual void marker(Px centre, double radius, Rgb colour, const Stroke& rim) = 0;
    /// The Sun where it stands overhead: its rays, drawn in rim, then a disc filled in
    /// colour and ringed by rim.
    virtual void sun(Px centre, double radius, const std::vector<std::pair<Px, Px>>& rays, Rgb colour,
                     const Stroke& rim) = 0;
    /// A QSO of a log: a marker, with its title ("CALL LOCATOR") for whoever reads the
    /// picture; odx: the farthest of them.
    virtual void qso(Px centre, double radius, Rgb colour, const Stroke& rim, const std::string& /*title*/,
                     bool /*odx*/) {
        marker(centre, radius, colour, rim);
    }
    /// A worked square, named: its outline, filled with colour at alpha over what is there.
    virtual void square(const std::vector<Px>& outline, Rgb colour, std::uint8_t alpha, const std::string& /*name*/) {
        fillPolygon(outline, colour, alpha);
    }
    /// A label: its text (UTF-8) in look, on a baseline through baseline.y that starts at
    /// baseline.x, or is centred there when look.centred.
    virtual void label(const MapLabel& label, const LabelLook& look, Px baseline) = 0;
    /// Last of all.
    virtual void end() {}
};

/// Hands the scene to the painter: begin, then each Layer in turn with its shapes in the
/// scene's order, then end. The scene's style gives every colour and width.
void WalkScene(const MapScene& scene, MapPainter& painter);

}  // namespace velmora::azmap
