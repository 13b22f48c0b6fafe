// The map as an SVG document, written as text.
#pragma once

#include <string>

#include "drawing.h"

namespace velmora::azmap {

/// The scene as a standalone SVG 1.1 document of width by height pixels, in UTF-8:
/// everything the painter draws, in the same order and colours, the land clipped to the
/// disc and filled even-odd. Labels name a sans-serif face; the viewer picks the font.
std::string WriteSvg(const MapScene& scene);

}  // namespace velmora::azmap
