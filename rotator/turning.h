// How a turn is followed: when the rotator has arrived, how often it is read, how long a
// wait lasts, and what is said when a pair gives no direction. The window and the tool
// both follow a turn; they take these from here, and their texts are built from them.
#pragma once

#include <chrono>
#include <cmath>
#include <string>

#include "protocol.h"

namespace velmora::rotator {

/// rotctld's host when none is given; with kDefaultPort, the address a new user starts with.
inline constexpr const char* kDefaultHost = "localhost";

/// "localhost:4533": the default address as it is typed.
std::string DefaultAddressText();

/// Degrees within which a rotator counts as there: as near as a rotator's own reading gets.
inline constexpr double kArrivalToleranceDeg = 1.0;

/// Whether position (the rotator's reading) is within kArrivalToleranceDeg of target (what
/// was sent), both in degrees of any name: 359.6 has arrived at 0 and -58.6 at 301.4, since
/// a rotator may read back another name of the direction it was sent to. False for NaN.
inline bool HasArrived(double position, double target) {
    return std::fabs(std::remainder(position - target, 360.0)) <= kArrivalToleranceDeg;
}

/// The word for a rotator that has arrived, the same in the window and the tool.
inline constexpr const char* kArrivedWord = "Arrivato";

/// How often a turning rotator is read: twice a second, smooth enough to watch.
inline constexpr std::chrono::milliseconds kPollInterval{500};

/// How long a wait for arrival lasts: the slowest rotators take about a minute a turn.
inline constexpr std::chrono::seconds kWaitLimit{120};

/// Why a pair gives no bearing to turn to: the points coincide, or a locator is off the
/// ellipsoid's grid. For people, Italian, without a capital or a full stop.
inline constexpr const char* kNoDirectionText = "nessuna direzione: i punti coincidono o un locator \xC3\xA8 fuori dalla griglia";

}  // namespace velmora::rotator
