#include "qrbtool/output.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <iterator>
#include <random>
#include <string_view>
#include <system_error>

#include "text/codepage.h"
#include "qrbtool/windows_text.h"


namespace velmora::qrbtool {
namespace {

constexpr std::size_t kFlushAt = 1 << 16;

// The temporary file of -o, for the signal handler: a plain buffer, since the handler may
// touch nothing that allocates. Empty while there is none.
char gTemporary[4096];

#ifdef _WIN32
wchar_t gTemporaryWide[4096];
#endif

extern "C" void removeTemporaryAndDie(int signal) {
    if (gTemporary[0] != '\0')
#ifdef _WIN32
        _wremove(gTemporaryWide);
#else
        unlink(gTemporary);  // safe in a handler, as remove() need not be
#endif
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Every signal that ends a run from outside, so that none leaves the file behind: the
// XFSZ and XCPU of `ulimit` and the timers' as well as ^C or ^\. One that was ignored
// when the tool started (nohup's HUP, the tool's own PIPE) stays ignored.
void removeTemporaryOnSignals() {
#ifdef _WIN32
    std::signal(SIGINT, removeTemporaryAndDie);
    std::signal(SIGTERM, removeTemporaryAndDie);
#else
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXFSZ, SIGXCPU,
                             SIGVTALRM, SIGPROF}) {
        struct sigaction was {};
        if (sigaction(signal, nullptr, &was) != 0 || was.sa_handler == SIG_IGN)
            continue;
        struct sigaction now {};
        now.sa_handler = removeTemporaryAndDie;
        sigemptyset(&now.sa_mask);
        sigaction(signal, &now, nullptr);
    }
#endif
}

void watchTemporary(const std::string& path) {
    if (path.size() >= sizeof gTemporary)
        return;  // such a path cannot be; the destructor still removes it
    std::memcpy(gTemporary, path.c_str(), path.size() + 1);
#ifdef _WIN32
    const std::wstring wide = FilePath(path).native();
    if (wide.size() >= std::size(gTemporaryWide)) {
        gTemporary[0] = '\0';
        return;
    }
    std::wmemcpy(gTemporaryWide, wide.c_str(), wide.size() + 1);
#endif
    removeTemporaryOnSignals();
}

void forgetTemporary() { gTemporary[0] = '\0'; }

std::string uniqueSuffix() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    char buf[24];
    std::snprintf(buf, sizeof buf, ".%016llx", static_cast<unsigned long long>(random()));
    return buf;
}

constexpr std::string_view kTemporaryEnd = ".tmp";
// '.', the suffix's '.' and 16 digits, and the end
constexpr std::size_t kTemporaryAdds = 1 + 17 + kTemporaryEnd.size();

// The longest name a file may have in the folder: in bytes where the system counts them,
// in UTF-16 units on Windows.
std::size_t nameLimit(const std::filesystem::path& dir) {
#ifdef _WIN32
    (void)dir;
    return 255;
#else
    const long limit = pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
#endif
}

// The part of the file's name that its temporary name begins with: the whole name, or as
// much of it as leaves room in the folder's limit, cut between two characters. So a file
// with the longest name the folder allows can still be replaced.
std::string temporaryBase(const std::string& name, const std::filesystem::path& dir) {
    const std::size_t limit = nameLimit(dir);
    const std::size_t room = limit > kTemporaryAdds ? limit - kTemporaryAdds : 0;
    std::size_t kept = 0, units = 0;
    while (kept < name.size()) {
        std::size_t next = kept + 1;
        while (next < name.size() && (static_cast<unsigned char>(name[next]) & 0xC0) == 0x80)
            ++next;
#ifdef _WIN32
        const std::size_t add = next - kept == 4 ? 2 : 1;  // a character beyond the BMP takes two units
#else
        const std::size_t add = next - kept;
#endif
        if (units + add > room)
            break;
        units += add;
        kept = next;
    }
    return name.substr(0, kept);
}

#ifdef _WIN32
int createExclusive(const std::string& path) {
    return OpenFile(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int openThrough(const std::string& path) { return OpenFile(path, _O_WRONLY | _O_BINARY); }
long writeSome(int fd, const char* p, std::size_t n) {
    return _write(fd, p, static_cast<unsigned>(n > 1u << 30 ? 1u << 30 : n));
}
int closeFd(int fd) { return _close(fd); }
int syncFd(int fd) { return _commit(fd); }
#else
int createExclusive(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); }
int openThrough(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY); }
long writeSome(int fd, const char* p, std::size_t n) { return static_cast<long>(::write(fd, p, n)); }
int closeFd(int fd) { return close(fd); }
int syncFd(int fd) { return fsync(fd); }
#endif

// The file a path names once its symbolic links are followed, even to a target that is
// not there yet; the path itself when it is none, or the links go round.
std::filesystem::path followLinks(std::filesystem::path path) {
    std::error_code ec;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)); ++hops) {
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

}  // namespace

const char kSynopsis[] =
    "Uso: velmora-qrb [--tsv | --json] [--strict] [--quiet] [--home HOME] HOME DX\n"
    "     velmora-qrb [--tsv | --json] [--strict] [--quiet] --home HOME DX\n"
    "     velmora-qrb [--tsv | --json] [--strict] [--quiet] [--home HOME]\n"
    "                 [-f FILE]... [-] < coppie\n"
    "     velmora-qrb --edi LOG [--tsv | --json | --fix] [--home HOME] [-o FILE]\n"
    "     velmora-qrb --adif LOG [--json | --fix [--overwrite]] [--home HOME]\n"
    "                 [-o FILE]\n"
    "     velmora-qrb --rotctld HOST[:PORTA] [--long-path] [--wait] HOME DX\n"
    "     velmora-qrb --rotctld HOST[:PORTA] --stop | --park\n"
    "     velmora-qrb --map FILE.png|FILE.svg [--size N] [--radius KM]\n"
    "                 [--time ISTANTE] HOME [DX]\n"
    "     velmora-qrb --map FILE [--strict] [--title TESTO] HOME [DX...]\n"
    "     velmora-qrb --map FILE [...] --edi|--adif LOG [--band BANDA] [--home HOME]\n"
    "     velmora-qrb --sun [--date AAAA-MM-GG] [--tsv | --json] HOME [DX]\n"
    "     velmora-qrb --call [--cty FILE] [--tsv | --json] HOME [CALL...]\n";

std::string MessageText(std::string_view text) {
    std::string m(kToolName);
    m += ": ";
    m += text;
    m += '\n';
    return m;
}

int Fail(int status, std::string_view text) {
    WriteText(stderr, MessageText(text));
    return status;
}

int Usage(std::string_view problem, Synopsis synopsis) {
    WriteText(stderr, MessageText(problem) + (synopsis == Synopsis::Shown ? kSynopsis : "") + "Prova '" + kToolName +
                          " --help'.\n");
    return kExitUsage;
}

bool IsTerminal(std::FILE* f) {
#ifdef _WIN32
    return _isatty(_fileno(f)) != 0;
#else
    return isatty(fileno(f)) != 0;
#endif
}

std::string ShownAsTyped(std::string_view text) {
    std::string shown = Printable(text);
#ifdef _WIN32
    // Printable's own escapes are one backslash and a letter or digit: a doubled one is typed
    std::string single;
    single.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        single += shown[i];
        if (shown[i] == '\\' && i + 1 < shown.size() && shown[i + 1] == '\\')
            ++i;
    }
    shown = std::move(single);
#endif
    return shown;
}

void UseBinaryStandardOutput() {
#ifdef _WIN32
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

Output::Output() : Output(stdout, "") {}

Output::Output(std::FILE* to, const std::string& name)
    : to_(to), where_(name.empty() ? "sullo standard output" : "su " + ShownAsTyped(name)), interactive_(IsTerminal(to)) {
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
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.pop_back();
    }
    va_end(again);
    WriteText(stderr, MessageText(text));
}

bool Output::finish() {
    flush();
    if (error_ == 0)
        return true;
    if (error_ != EPIPE)
        WriteText(stderr, MessageText("errore di scrittura " + where_ + ": " + SystemErrorText(error_)));
    return false;
}

int WriteStandardOutput(std::string_view text) {
    Output out;
    out.write(text);
    return out.finish() ? kExitOk : kExitRefused;
}

void Output::flush() {
    if (error_ == 0 && !buf_.empty()) {
        if (!WriteText(to_, buf_))
            error_ = errno;
    }
    buf_.clear();
}

void Output::rewriteLine(std::string_view text) {
    flush();
    if (error_ == 0 && !RewriteLine(to_, text))
        error_ = errno;
}

OutputTarget::~OutputTarget() { abandon(); }

bool OutputTarget::open(const std::string& path, std::string& error) {
    name_ = path;
    const std::filesystem::path real = followLinks(FilePath(path));
    path_ = PathText(real);
#ifdef _WIN32
    struct _stat64 st;
    const bool exists = _wstat64(real.c_str(), &st) == 0;
    const bool regular = !exists || (st.st_mode & _S_IFMT) == _S_IFREG;
#else
    struct stat st;
    const bool exists = ::stat(path_.c_str(), &st) == 0;
    // a name that cannot be followed (links that go round, a folder that is no folder) is
    // no file to make: only a name that is not there yet is
    if (!exists && errno != ENOENT) {
        cause_ = errno;
        error = name_ + ": " + SystemErrorText(cause_);
        return false;
    }
    const bool regular = !exists || S_ISREG(st.st_mode);
#endif
    if (exists && (st.st_mode & S_IFMT) == S_IFDIR) {
        cause_ = EISDIR;
        error = name_ + ": " + SystemErrorText(EISDIR);
        return false;
    }
    if (!regular) {  // a FIFO, a terminal, /dev/null: nothing to rename over
        direct_ = true;
        fd_ = openThrough(path_);
        if (fd_ < 0) {
            cause_ = errno;
            error = name_ + ": non si apre in scrittura (" + SystemErrorText(cause_) + ")";
            return false;
        }
        return true;
    }
    existed_ = exists;
    if (exists) {
        mode_ = static_cast<unsigned>(st.st_mode) & 07777;
#ifndef _WIN32
        owner_ = st.st_uid;
        group_ = st.st_gid;
#endif
    }
    const std::filesystem::path dir = real.parent_path();
    const std::string base = temporaryBase(PathText(real.filename()), dir);
    for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
        std::string name = ".";
        name += base;
        name += uniqueSuffix();
        name += kTemporaryEnd;
        temporary_ = PathText((dir.empty() ? std::filesystem::path(".") : dir) / FilePath(name));
        fd_ = createExclusive(temporary_);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    // only a file of ours is ever removed, even by a signal
    if (fd_ >= 0)
        watchTemporary(temporary_);
    if (fd_ < 0) {
        const int e = cause_ = errno;
        temporary_.clear();
        error = name_ + ": non si scrive nella sua cartella (" + SystemErrorText(e) + ")";
        return false;
    }
    return true;
}

bool OutputTarget::write(std::string_view text) {
    while (error_ == 0 && !text.empty()) {
        const long put = writeSome(fd_, text.data(), text.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            error_ = put < 0 ? errno : EIO;
            break;
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return error_ == 0;
}

bool OutputTarget::commit(std::string& error) {
    if (fd_ < 0)
        return false;
    const auto failed = [&](const char* what, int e) {
        cause_ = e;
        error = name_ + ": " + what + " (" + SystemErrorText(e) + ")";
        abandon();
        return false;
    };
    if (error_ != 0)
        return failed("errore di scrittura", error_);
    if (direct_) {
        const int fd = fd_;
        fd_ = -1;
        return closeFd(fd) == 0 || failed("errore di scrittura", errno);
    }
#ifndef _WIN32
    // the old file's mode; a new one gets what the umask leaves of 0666, as any file
    mode_t mode = static_cast<mode_t>(mode_);
    if (!existed_) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd_, mode) != 0)
        return failed("non si danno i permessi", errno);
    // another owner only for root; the group where the user belongs to it; else as made
    if (existed_ && fchown(fd_, static_cast<uid_t>(owner_), static_cast<gid_t>(group_)) != 0)
        (void)!fchown(fd_, static_cast<uid_t>(-1), static_cast<gid_t>(group_));
#endif
    if (syncFd(fd_) != 0)
        return failed("errore di scrittura", errno);
    const int fd = fd_;
    fd_ = -1;
    if (closeFd(fd) != 0)
        return failed("errore di scrittura", errno);
#ifdef _WIN32
    std::error_code ec;
    std::filesystem::rename(FilePath(temporary_), FilePath(path_), ec);
    if (ec)
        return failed("non si sostituisce", ec.value());
#else
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0)
        return failed("non si sostituisce", errno);
    // the rename itself is only safe once the folder is on the disk too
    const std::string dir = std::filesystem::path(path_).parent_path().string();
    const int d = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_CLOEXEC);
    if (d >= 0) {
        fsync(d);
        close(d);
    }
#endif
    forgetTemporary();
    temporary_.clear();
    return true;
}

void OutputTarget::abandon() {
    if (fd_ >= 0)
        closeFd(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(FilePath(temporary_), ignored);
        forgetTemporary();
        temporary_.clear();
    }
}

bool Utf16Writer::operator()(std::string_view text) {
    std::string out;
    out.reserve(2 * (pending_.size() + text.size()) + 2);
    std::string all = pending_;
    all.append(text);
    pending_.clear();
    std::string_view rest = all;
    const auto unit = [&](char16_t u) {
        out += static_cast<char>(bigEndian_ ? u >> 8 : u & 0xFF);
        out += static_cast<char>(bigEndian_ ? u & 0xFF : u >> 8);
    };
    if (!started_) {
        started_ = true;
        unit(0xFEFF);  // the byte-order mark, in the order the log came in
    }
    while (!rest.empty()) {
        const auto lead = static_cast<unsigned char>(rest[0]);
        const auto follows = [&](std::size_t i) {
            return i < rest.size() && (static_cast<unsigned char>(rest[i]) & 0xC0) == 0x80;
        };
        // what an exact reading made of bytes that were not UTF-16 text goes back as it came
        if (lead >= 0xF8 && lead <= 0xFB && follows(1)) {  // a lone last byte
            out += static_cast<char>((lead & 0x03) << 6 | (static_cast<unsigned char>(rest[1]) & 0x3F));
            rest.remove_prefix(2);
            continue;
        }
        if (lead == 0xED && rest.size() >= 2 && (static_cast<unsigned char>(rest[1]) & 0xE0) == 0xA0 && follows(2)) {
            // an unpaired surrogate
            unit(static_cast<char16_t>(0xD000 | (static_cast<unsigned char>(rest[1]) & 0x3F) << 6 |
                                       (static_cast<unsigned char>(rest[2]) & 0x3F)));
            rest.remove_prefix(3);
            continue;
        }
        if (lead >= 0xF8 && lead <= 0xFB && rest.size() == 1) {
            pending_ = std::string(rest);
            break;
        }
        const Utf8Char u = FirstUtf8(rest);
        if (u.length == 0) {
            // a sequence that may go on in the next piece waits for it
            const std::size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
            if (want > rest.size()) {
                bool followers = true;
                for (std::size_t i = 1; i < rest.size(); ++i)
                    followers &= (static_cast<unsigned char>(rest[i]) & 0xC0) == 0x80;
                if (followers) {
                    pending_ = std::string(rest);
                    break;
                }
            }
            unit(0xFFFD);
            rest.remove_prefix(1);
            continue;
        }
        if (u.code >= 0x10000) {
            unit(static_cast<char16_t>(0xD800 + ((u.code - 0x10000) >> 10)));
            unit(static_cast<char16_t>(0xDC00 + ((u.code - 0x10000) & 0x3FF)));
        } else {
            unit(static_cast<char16_t>(u.code));
        }
        rest.remove_prefix(u.length);
    }
    return out.empty() || next_(out);
}

bool Utf16Writer::finish() {
    if (!started_ || !pending_.empty()) {
        const std::string left = std::move(pending_);
        pending_.clear();
        if (!(*this)(""))
            return false;
        if (!left.empty()) {
            std::string u = bigEndian_ ? "\xFF\xFD" : "\xFD\xFF";
            return next_(u);
        }
    }
    return true;
}

}  // namespace velmora::qrbtool
