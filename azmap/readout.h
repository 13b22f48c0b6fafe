// What the pointer's place on a map can honestly say: no finer than a pixel of the map.
#pragma once

namespace velmora::azmap {

/// How finely a place can be told on a map drawn at kmPerPx kilometres a pixel.
/// stepKm:        what the distance is rounded to: the smallest of 1, 2 and 5 times a power
///                of ten (0.5 km, 2 km, 100 km) no smaller than a pixel; 0.001 km at the
///                finest.
/// decimals:      the digits after the comma that step needs (0 from 1 km up).
/// locatorLength: the longest locator, 2 to 10 characters, whose square is at least a
///                pixel tall (10, 1, 1/24, 1/240 and 1/5760 degrees of latitude).
/// A kmPerPx that is not a positive number gives the coarsest: 2 characters, whole km.
struct Resolution {
    double stepKm;
    int decimals;
    int locatorLength;
};
Resolution ResolutionAt(double kmPerPx);

/// The distance rounded to the resolution's step.
double RoundedKm(double km, const Resolution& resolution);

}  // namespace velmora::azmap
