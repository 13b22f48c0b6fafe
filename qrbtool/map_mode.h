// --map: the azimuthal map of home, with the paths to the DX, as a PNG or an SVG file.
#pragma once

#include <optional>
#include <string>

namespace velmora::qrbtool {

/// The command line of --map, as read.
/// file:     the picture to write; its ending (.png or .svg, any case) chooses the format.
/// size:     the picture's side in pixels, as typed (checked by RunMap).
/// radius:   the distance at the rim in km, as typed; empty for the whole Earth.
/// home, dx: the locators; dx empty for the map of home alone.
struct MapOptions {
    std::string file;
    std::optional<std::string> size, radius;
    std::string home;
    std::optional<std::string> dx;
};

/// The sides and radii --map accepts.
inline constexpr int kMinMapSize = 100, kMaxMapSize = 8000;

/// Whether this build can write PNG (it links QtGui); without, only SVG.
bool MapWritesPng();

/// Draws and writes the map. Each locator must be a valid one of 2 to 10 characters;
/// its point is the one the window computes with (as the tool's other modes read it).
/// Messages go to standard error. Returns the exit status: 0 written, 1 a locator
/// refused or the file not written, 2 a wrong size, radius or file name.
int RunMap(const MapOptions& options);

}  // namespace velmora::qrbtool
