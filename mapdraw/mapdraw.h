// The map's scene painted with QPainter: the window, and the PNG of the window and of
// velmora-qrb.
#pragma once

#include <QImage>
#include <QPainter>

#include "azmap/drawing.h"
#include "azmap/painter.h"

namespace velmora::mapdraw {

/// Paints the scene at the painter's origin, one scene pixel a painter unit: WalkScene's
/// shapes in its order, antialiased. Leaves the painter's state as it found it. Needs a
/// QGuiApplication for the labels' fonts.
void Paint(QPainter& painter, const azmap::MapScene& scene);

/// The same, the layers first..last alone (WalkScene's order), on what is there: a window
/// keeps the layers below and above one that changes often as pictures of their own.
void Paint(QPainter& painter, const azmap::MapScene& scene, azmap::Layer first, azmap::Layer last);

/// The scene as an opaque image of its own size.
QImage Render(const azmap::MapScene& scene);

}  // namespace velmora::mapdraw
