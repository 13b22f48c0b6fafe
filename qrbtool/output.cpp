#include "qrbtool/output.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "geometry/codepage.h"

namespace velmora::qrbtool {
namespace {

constexpr std::size_t kFlushAt = 1 << 16;

bool isTerminal(std::FILE* f) {
#ifdef _WIN32
    return _isatty(_fileno(f)) != 0;
#else
    return isatty(fileno(f)) != 0;
#endif
}

// Characters a terminal does not show as themselves: the C1 controls, and the format
// characters that hide or reorder what follows.
bool hidden(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x61C || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF || (c >= 0xE0000 && c <= 0xE007F);
}

void appendHex(std::string& out, const char* prefix, unsigned long value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%0*lx", prefix, digits, value);
    out += buf;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Char u = FirstUtf8(text);
        if (u.length == 0) {
            appendHex(out, "\\x", static_cast<unsigned char>(text[0]), 2);
            text.remove_prefix(1);
            continue;
        }
        if (u.code == 0)
            out += "\\0";
        else if (u.code == '\\')
            out += "\\\\";
        else if (u.code < 0x20 || u.code == 0x7F)
            appendHex(out, "\\x", u.code, 2);
        else if (hidden(u.code))
            appendHex(out, u.code > 0xFFFF ? "\\U" : "\\u", u.code, u.code > 0xFFFF ? 8 : 4);
        else
            out.append(text.substr(0, u.length));
        text.remove_prefix(u.length);
    }
    return out;
}

std::string ErrorText(int error) {
    switch (error) {
    case ENOSPC: return "spazio esaurito sul dispositivo";
    case EBADF: return "flusso chiuso";
    case EIO: return "errore di input/output";
    case EFBIG: return "file troppo grande";
    case ENOENT: return "file inesistente";
    case EACCES: return "permesso negato";
    case EISDIR: return "\xC3\xA8 una cartella";
    default: return std::strerror(error);
    }
}

void UseBinaryStandardOutput() {
#ifdef _WIN32
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

Output::Output() : Output(stdout, "") {}

Output::Output(std::FILE* to, const std::string& name)
    : to_(to), where_(name.empty() ? "sullo standard output" : "su " + Printable(name)), interactive_(isTerminal(to)) {
    buf_.reserve(kFlushAt + 4096);
}

void Output::endLine() {
    buf_ += '\n';
    if (interactive_ || buf_.size() >= kFlushAt)
        flush();
}

void Output::write(std::string_view text) {
    buf_ += text;
    flush();
}

void Output::complain(const char* format, ...) {
    flush();
    std::fprintf(stderr, "%s: ", kToolName);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

bool Output::finish() {
    flush();
    if (error_ == 0)
        return true;
    if (error_ != EPIPE)
        std::fprintf(stderr, "%s: errore di scrittura %s: %s\n", kToolName, where_.c_str(), ErrorText(error_).c_str());
    return false;
}

void Output::flush() {
    if (error_ == 0 && !buf_.empty()) {
        errno = 0;
        // stdio would keep the first failure to itself until exit: ask at every write
        if (std::fwrite(buf_.data(), 1, buf_.size(), to_) != buf_.size() || std::fflush(to_) != 0)
            error_ = errno != 0 ? errno : EIO;
    }
    buf_.clear();
}

}  // namespace velmora::qrbtool
