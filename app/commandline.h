// What the command line asks of the program: an answer without a window (--help,
// --version, a usage error), or a start, with the two locators of a first computation.
#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace velmora {

struct StartRequest {
    std::optional<int> exitStatus;  ///< set: answered (0), output lost (1), wrong command line (2)
    std::optional<std::pair<QString, QString>> locators;  ///< HOME and DX, as the user gave them
};

/// Reads the command line before any window system is touched, so that --help, --version
/// and a wrong command line need no display. Qt's own options (qtoptions.h) and their values
/// are left to Qt; the rest is the program's, each option one word after one dash or two.
/// The help and the version go to standard output, a failed write is reported (status 1);
/// a wrong command line is reported on standard error with the usage (status 2).
StartRequest ReadCommandLine(int argc, char** argv);

}  // namespace velmora
