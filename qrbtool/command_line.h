// The command line of velmora-qrb as one table of options reads it: what each mode keeps,
// how a word is taken against the table, and which option does not go with the mode. The
// table itself, and what each row does, are main.cpp's.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "qrbtool/call_mode.h"
#include "qrbtool/logmodes.h"
#include "qrbtool/map_mode.h"
#include "qrbtool/option_names.h"
#include "qrbtool/pairs_mode.h"
#include "qrbtool/rotctld_mode.h"
#include "qrbtool/sun_mode.h"

namespace velmora::qrbtool {

// What the command line asks for. A new mode is one value here and its bit, its rows among
// the options and its line in run(); the words beside the options it checks itself.
enum class Mode { Pairs, Edi, Adif, Rotctld, Map, Sun, Call, Help, Version };

constexpr unsigned bit(Mode m) { return 1u << static_cast<unsigned>(m); }
constexpr unsigned kPairs = bit(Mode::Pairs), kLogs = bit(Mode::Edi) | bit(Mode::Adif), kRotctld = bit(Mode::Rotctld),
                   kMap = bit(Mode::Map), kSun = bit(Mode::Sun), kCall = bit(Mode::Call);
constexpr unsigned kComputing = kPairs | kLogs, kEvery = kComputing | kRotctld | kMap | kSun | kCall;

// The command line as read: each mode's options, and the words beside them.
struct Options {
    Mode mode = Mode::Pairs;
    std::vector<std::string> arguments;  // locators, or "-", in order
    PairsOptions pairs;
    LogOptions log;          // --edi, --adif
    RotctldRequest rotctld;  // --rotctld
    MapOptions map;          // --map
    SunOptions sun;          // --sun
    CallOptions call;        // --call
    std::string problem;     // what is wrong, set by the option that finds it
};

using Value = const std::string&;  // an option's value; empty for a flag
using Apply = void (*)(Options&, Value);

// One option, defined once: --help is written from these rows, and a test holds the
// manual page to them.
struct OptionDef {
    OptionNames names;
    unsigned modes;    // the modes it goes with
    std::string help;  // Italian; --help fills it to the console's width
    Apply apply;
    Mode selects = Mode::Pairs;  // the mode it chooses; Pairs (the default) for none
    bool repeatable = false;     // its value may be given again (-f); else a second is refused
};

/// The modes' own options that name the given modes, for a message: "--edi o --adif";
/// "le coppie" for none.
std::string ModeNames(std::span<const OptionDef> table, unsigned modes);

/// Every word of the command line in order: the options applied to o and kept in given,
/// the other words kept as o.arguments. Stops at the first problem, which it returns, and at
/// --help or --version, which answer whatever else the command line holds; "/?" as a word of
/// its own (not an option's value, nor after "--") is --help, on every system: no locator,
/// call or mode's word is spelt so. An option with a value that is not repeatable, given a
/// second time, is a problem, as a mode given twice is: "--size dato due volte: 400 è il secondo".
std::string ReadArguments(std::span<const OptionDef> table, int argc, char** argv, Options& o,
                          std::vector<const OptionDef*>& given);

/// The first option given that does not go with the mode: "--size e --radius vanno con
/// --map", or "con --map vanno solo --size e --radius"; empty when every one goes.
std::string MisplacedOption(std::span<const OptionDef> table, const std::vector<const OptionDef*>& given, Mode mode);

}  // namespace velmora::qrbtool
