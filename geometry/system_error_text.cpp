#include "system_error_text.h"

#include <cerrno>
#include <cstring>

namespace velmora {
namespace {

struct Cause {
    int error;
    const char* text;  // UTF-8
};

const Cause kCauses[] = {
    {ENOSPC, "spazio esaurito sul dispositivo"},
    {EBADF, "flusso chiuso"},
    {EIO, "errore di input/output"},
    {EFBIG, "file troppo grande"},
    {ENOENT, "file inesistente"},
    {EACCES, "permesso negato"},
    {EISDIR, "\xC3\xA8 una cartella"},
};

}  // namespace

std::string SystemErrorText(int error) {
    for (const Cause& c : kCauses)
        if (c.error == error)
            return c.text;
    return std::strerror(error);
}

}  // namespace velmora
