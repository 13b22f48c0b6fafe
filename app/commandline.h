// What the command line asks of the program: an answer without a window (--help,
// --version, a usage error), or a start, with the two locators of a first computation.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

/// Answers --help and --version on standard output before any window system is touched,
/// so they work without a display. Returns the exit status, or nothing to go on.
std::optional<int> AnswerWithoutWindow(int argc, char** argv);

struct StartRequest {
    std::optional<int> exitStatus;  ///< set: the command line was wrong (2), already reported
    std::optional<std::pair<QString, QString>> locators;  ///< HOME and DX, as the user gave them
};

/// Reads the arguments the application left after taking its own (-platform, -style ...).
/// A wrong command line is reported on standard error with the usage, exit status 2.
StartRequest ReadStartRequest(const QStringList& arguments);

}  // namespace velmora
