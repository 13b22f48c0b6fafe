// --map: the azimuthal map of home, with the paths to the DX, as a PNG or an SVG file.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "geometry/locator.h"

namespace velmora::qrbtool {

/// The command line of --map, as read.
/// file:     the picture to write; its ending (.png or .svg, any case) chooses the format.
/// size:     the picture's side in pixels, as typed (checked by RunMap).
/// radius:   the distance at the rim in km, as typed; empty for the whole Earth.
/// time:     the moment whose night is drawn, as typed (checked by RunMap); empty for a
///           map without it.
/// title:    the map's title as typed; empty for the default (home, and each DX with its
///           distance and bearing; of a log, its name, home and ODX); an empty text for none.
/// strict:   --strict: each locator stands for its square's centre, as --strict computes.
/// log:      --edi or --adif LOG beside --map: the log drawn on the map of its home (a
///           path, or "-" for standard input); logIsEdi says which.
/// band:     --band: the log's QSOs of that band alone (ADIF's BAND, any case).
/// home:     --home: the home for a log that gives none.
struct MapOptions {
    std::string file;
    std::optional<std::string> size, radius, time, title;
    bool strict = false;
    std::optional<std::string> log;
    bool logIsEdi = false;
    std::optional<std::string> band, home;
};

/// The sides and radii --map accepts.
inline constexpr int kMinMapSize = 100, kMaxMapSize = 8000;

/// Whether this build can write PNG (it links QtGui); without, only SVG.
bool MapWritesPng();

/// The title a map of home and these DX gets by default: home alone, or "HOME → DX: km,
/// bearing" with each DX after the first as "; DX: km, bearing" (the numbers the tool's
/// rows show, whole, Italian), "antipodo: ogni direzione" for the bearing of an antipode.
std::string DefaultMapTitle(const std::string& homeText, GeoPoint home,
                            const std::vector<std::pair<std::string, GeoPoint>>& dx);

/// Draws and writes the map of the arguments, HOME and any number of DX: each a valid
/// locator of 2 to 10 characters, whose point is the one the window computes with (as
/// the tool's other modes read it), or with --strict its square's centre. Messages go to
/// standard error. Returns the exit status: 0 written, 1 a locator refused or the file
/// not written, 2 no HOME, or a wrong size, radius, time or file name.
/// With a log (options.log) there are no arguments and no --strict: the map is centred on
/// the log's home, and every QSO that counts is drawn on it, with the worked squares and
/// the ODX; its default title is the log's name, home and ODX. The QSOs that are not
/// drawn are named on standard error, as --edi and --adif name them. Exit status: 0
/// written, 1 the log refused (unreadable, no home) or the file not written, 2 a wrong
/// command line or a log not of the format named.
int RunMap(const MapOptions& options, const std::vector<std::string>& arguments);

}  // namespace velmora::qrbtool
