// The map's drawing model painted with QPainter: the window and velmora-qrb's PNG.
#pragma once

#include <QImage>
#include <QPainter>

#include "azmap/drawing.h"

namespace velmora::mapdraw {

/// Paints the scene at the painter's origin, one scene pixel a painter unit, in the order
/// and colours WriteSvg writes it. Needs a QGuiApplication for the labels' fonts.
void Paint(QPainter& painter, const azmap::MapScene& scene);

/// The scene as an opaque image of its own size.
QImage Render(const azmap::MapScene& scene);

}  // namespace velmora::mapdraw
