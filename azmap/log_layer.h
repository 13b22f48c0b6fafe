// A whole log on the map: every QSO that counts where it was worked, the worked squares and
// the ODX with its path. The QSOs are placed on the map plane once, when the log is opened;
// a zoom or a new size only scales those places into pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logformats/worked.h"
#include "drawing.h"
#include "painter.h"

namespace velmora::azmap {

/// How a log is drawn: colours, and sizes in pixels of the picture.
struct LogLook {
    Rgb qso{235, 120, 0};
    Rgb odx{210, 0, 140};
    Rgb rim{255, 255, 255};
    double qsoPx = 3;        ///< a QSO's disc's radius
    double odxPx = 5;
    double rimWidth = 0.8;
    Rgb square{255, 150, 0}; ///< a worked square's fill, at squareAlpha over the map
    std::uint8_t squareAlpha = 80;
    double odxPathWidth = 1.5;  ///< the ODX's path from home, in the odx colour
};

/// The look for a print factor times the size of a window's map, as ScaledStyle: every
/// size and width times factor, the colours as they are.
LogLook ScaledLook(double factor);

/// A QSO on the map plane.
/// place:      kilometres from home (MapPoint); its length is the distance on the map's
///             sphere, 0..kRimKm, its direction the bearing.
/// bearingDeg: at home, degrees clockwise from north, [0, 360); 0 for home itself.
/// qso:        its index in the log's qsos.
struct LogSpot {
    MapPoint place;
    double km, bearingDeg;
    std::size_t qso;
};

/// A worked 4-character square, its outline on the map plane (a closed ring, its first
/// point not repeated) and its middle.
struct LogSquare {
    std::string name;
    std::vector<MapPoint> outline;
    MapPoint middle;
};

/// The band that stands for every band, as the window's selector names it.
inline constexpr const char* kAllBands = "tutte";

/// A log placed on the map of its home; it does not change once made.
class LogLayer {
public:
    /// log: as read, with its home (which must be a valid locator: a WorkedLog without a
    /// problem has one). The map's home is the home locator's square's middle.
    explicit LogLayer(logformats::WorkedLog log);

    const logformats::WorkedLog& log() const { return log_; }
    /// The map's home, classic signs (north and WEST positive).
    GeoPoint home() const { return home_; }
    /// Every QSO of the log, in its order.
    const std::vector<LogSpot>& spots() const { return spots_; }

    /// Whether a QSO is of the band: every QSO is of the empty band (and of kAllBands).
    bool inBand(const LogSpot& spot, std::string_view band) const;
    /// The farthest QSO of the band (the first of them on a tie), as an index in spots();
    /// nothing for a band without QSOs.
    std::optional<std::size_t> odx(std::string_view band) const;
    /// The squares worked in the band, in the order first worked in the log.
    std::vector<const LogSquare*> squares(std::string_view band) const;
    /// How many QSOs the band has.
    std::size_t count(std::string_view band) const;
    /// The QSO of the band nearest a map place and no farther than withinKm from it, as an
    /// index in spots(); nothing when there is none that near.
    std::optional<std::size_t> nearest(MapPoint place, double withinKm, std::string_view band) const;

    /// Each QSO's title, "CALL LOCATOR", by its index in the log's qsos.
    const std::shared_ptr<const std::vector<std::string>>& titles() const { return titles_; }

private:
    logformats::WorkedLog log_;
    GeoPoint home_{0, 0};
    std::vector<LogSpot> spots_;
    std::vector<LogSquare> squares_;   // every square worked, placed once
    std::vector<std::size_t> squareOf_;  // each spot's square, an index in squares_
    std::shared_ptr<const std::vector<std::string>> titles_;
};

/// The log as one picture shows it, in its pixels: the worked squares, the QSOs inside the
/// disc (the ODX last) and the ODX's path from home, cut to the disc.
struct LogMarks {
    struct Qso {
        Px at;
        std::size_t qso;  ///< its index in the log's qsos, and in titles
        bool odx;
    };
    struct Square {
        std::vector<Px> outline;
        std::string name;
    };
    LogLook look;
    std::shared_ptr<const std::vector<std::string>> titles;  ///< the layer's
    std::vector<Square> squares;
    std::vector<Qso> qsos;
    std::vector<std::vector<Px>> odxPath;
};

/// The log's marks for the picture of a request (its size, zoom and margin), the band's
/// QSOs alone (empty or kAllBands: all). A square is drawn when its middle is in view.
LogMarks MarkLog(const LogLayer& layer, const MapRequest& request, std::string_view band);

/// The ODX's name on the map, "CALL 1234 km": the distance on the map's sphere, cut to
/// whole km as the log's ODX counts it. odx: an index in spots(), as odx() gives it.
std::string OdxText(const LogLayer& layer, std::size_t odx);

/// The ODX's label for the scene's placer: beside its mark, at the map's stations'
/// priority, joined to the mark by a leader when set aside; nothing when the ODX is not in
/// the picture or the band has none. style: the scene's (a print's is scaled).
std::optional<LabelOffer> OdxLabel(const LogLayer& layer, const LogMarks& marks, const MapStyle& style,
                                   std::string_view band);

/// Puts the log into a scene built for request: its marks, the ODX's label offered and
/// its mark kept clear, and the scene's labels placed anew (PlaceLabels). The other
/// QSOs' marks are not kept clear: a big log would leave no room for any label.
void AddLog(MapScene& scene, const LogLayer& layer, const MapRequest& request, std::string_view band);

/// The walk's parts for a log: the squares, under the grid; the ODX's path and the QSOs,
/// over the paths and under the stations' markers.
void WalkLogSquares(const LogMarks& marks, MapPainter& painter);
void WalkLogQsos(const LogMarks& marks, MapPainter& painter);

}  // namespace velmora::azmap
