// velmora-qrb --rotctld: turns the antenna to a pair's bearing through Hamlib's rotctld,
// or stops or parks the rotator.
#pragma once

#include <string>

namespace velmora::qrbtool {

struct RotctldRequest {
    enum class Action { Turn, Stop, Park };
    Action action = Action::Turn;
    std::string address;    // HOST[:PORT], as typed
    bool longPath = false;  // --long-path
    bool wait = false;      // --wait: until the rotator is there
    std::string home, dx;   // the pair, for Turn
};

/// Does what was asked and says so on standard output (problems on standard error), in
/// Italian. Returns the exit status: 0 done (with --wait: arrived), 1 refused, unreachable,
/// no answer or, with --wait, not arrived within 120 s; 2 an address or a locator that is
/// no such thing.
int RunRotctld(const RotctldRequest& request);

}  // namespace velmora::qrbtool
