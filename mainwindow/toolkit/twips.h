// Window geometry is designed in twips; this is the one place that turns it into Qt's
// logical pixels (15 twips each, as at 96 dpi), so high-DPI scaling keeps the proportions.
#pragma once

#include <QPoint>
#include <QRect>

namespace velmora {

inline constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(double twips) {
    const double px = twips / kTwipsPerPixel;
    return static_cast<int>(px >= 0 ? px + 0.5 : px - 0.5);
}

constexpr double PixelsToTwips(int pixels) { return static_cast<double>(pixels) * kTwipsPerPixel; }

inline QRect TwipsRect(int left, int top, int width, int height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

inline QPoint TwipsPoint(int x, int y) { return {TwipsToPixels(x), TwipsToPixels(y)}; }

}  // namespace velmora
