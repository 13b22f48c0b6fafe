// Why a read or a write failed, as the messages of Velmora and velmora-qrb give it.
#pragma once

#include <string>

namespace velmora {

/// The cause of a failed read or write, for an errno value (any int): in Italian for those
/// a user is told of (a full disk, a closed stream, an input/output error, a file too
/// large, missing or forbidden, a folder), otherwise the system's own text, in the
/// language the C library speaks.
std::string SystemErrorText(int error);

}  // namespace velmora
