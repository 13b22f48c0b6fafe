#include "qrbtool/input.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "qrbtool/output.h"
#include "qrbtool/windows_text.h"

namespace velmora::qrbtool {
namespace {

#ifdef _WIN32
int openForReading(const std::string& path) { return OpenFile(path, _O_RDONLY | _O_BINARY); }
int closeFile(int fd) { return _close(fd); }
long readFile(int fd, void* to, std::size_t room) {
    return _read(fd, to, static_cast<unsigned>(room > 1u << 30 ? 1u << 30 : room));
}
long writeFile(int fd, const void* from, std::size_t size) {
    return _write(fd, from, static_cast<unsigned>(size > 1u << 30 ? 1u << 30 : size));
}
bool seekToStart(int fd) { return _lseeki64(fd, 0, SEEK_SET) == 0; }
// A file that has no name for long: Windows deletes it when it is closed. Wide, since the
// user's temporary folder may be named outside the ANSI code page.
int anonymousFile() {
    wchar_t dir[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, dir);
    if (n == 0 || n > MAX_PATH)
        return -1;
    wchar_t name[MAX_PATH + 1];
    if (GetTempFileNameW(dir, L"vqr", 0, name) == 0)
        return -1;
    return _wopen(name, _O_RDWR | _O_BINARY | _O_TEMPORARY | _O_TRUNC, _S_IREAD | _S_IWRITE);
}
// The CRT's stat gives a descriptor and a path different drives and no file number:
// the handle's own record names the file (volume and index), as an inode would.
FileState stateOfHandle(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info;
    if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &info))
        return {};
    const bool regular = GetFileType(h) == FILE_TYPE_DISK && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    const auto join = [](DWORD high, DWORD low) { return static_cast<unsigned long long>(high) << 32 | low; };
    return {true, regular, info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow),
            static_cast<long long>(join(info.nFileSizeHigh, info.nFileSizeLow)),
            static_cast<long long>(join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)) * 100};
}
FileState stateOf(int fd, bool isFd, const std::string& path) {
    if (isFd) {
        const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
        if (GetFileType(h) != FILE_TYPE_DISK) {  // a pipe or a device: known, not regular
            return h == INVALID_HANDLE_VALUE ? FileState{} : FileState{true, false, 0, 0, 0, 0};
        }
        return stateOfHandle(h);
    }
    const HANDLE h = CreateFileW(FilePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const FileState state = stateOfHandle(h);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    return state;
}
#else
int openForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }
int closeFile(int fd) { return close(fd); }
long readFile(int fd, void* to, std::size_t room) { return static_cast<long>(read(fd, to, room)); }
long writeFile(int fd, const void* from, std::size_t size) { return static_cast<long>(write(fd, from, size)); }
bool seekToStart(int fd) { return lseek(fd, 0, SEEK_SET) == 0; }
// tmpfile makes it 0600 and takes its name away at once
int anonymousFile() {
    std::FILE* f = std::tmpfile();
    if (f == nullptr)
        return -1;
    const int fd = dup(fileno(f));
    std::fclose(f);
    return fd;
}
FileState stateOf(int fd, bool isFd, const std::string& path) {
    struct stat st;
    if ((isFd ? fstat(fd, &st) : stat(path.c_str(), &st)) != 0)
        return {};
    return {true, S_ISREG(st.st_mode), static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
            static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}
#endif

constexpr char32_t kReplacement = 0xFFFD;

std::size_t putUtf8(char* to, char32_t c) {
    if (c < 0x80) {
        to[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        to[0] = static_cast<char>(0xC0 | c >> 6);
        to[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        to[0] = static_cast<char>(0xE0 | c >> 12);
        to[1] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        to[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    to[0] = static_cast<char>(0xF0 | c >> 18);
    to[1] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
    to[2] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    to[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

}  // namespace

InputFile::InputFile(const std::string& path) : standardInput_(path == "-") {
    if (standardInput_) {
        fd_ = 0;
#ifdef _WIN32
        _setmode(0, _O_BINARY);
#endif
        return;
    }
    fd_ = openForReading(path);
    if (fd_ < 0)
        error_ = errno;
}

InputFile::~InputFile() {
    if (fd_ >= 0 && !standardInput_)
        closeFile(fd_);
}

DecodedInput::DecodedInput(int fd, std::function<void()> beforeRead, bool keepUtf8Bom, bool exact)
    : fd_(fd), beforeRead_(std::move(beforeRead)), keepUtf8Bom_(keepUtf8Bom), exact_(exact) {}

void DecodedInput::restart() {
    error_ = 0;
    started_ = ended_ = false;
    rawPos_ = rawHave_ = 0;
    high_ = 0;
}

LineReader::LineReader(int fd, std::function<void()> beforeRead) : input_(fd, std::move(beforeRead)) {}

// What the descriptor has now, at least a byte unless it ended: a pipe's or a terminal's
// lines are not held back to fill a buffer.
std::size_t DecodedInput::readSome(char* to, std::size_t room) {
    if (ended_)
        return 0;
    if (beforeRead_)
        beforeRead_();
    for (;;) {
        const long got = readFile(fd_, to, room);
        if (got > 0)
            return static_cast<std::size_t>(got);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error_ = errno;
        ended_ = true;
        return 0;
    }
}

// The first bytes decide: as few as needed, so that a line typed by hand is not held.
void DecodedInput::detectEncoding() {
    auto need = [&](std::size_t n) {
        while (rawHave_ < n) {
            const std::size_t got = readSome(reinterpret_cast<char*>(raw_) + rawHave_, n - rawHave_);
            if (got == 0)
                return false;
            rawHave_ += got;
        }
        return true;
    };
    encoding_ = InputEncoding::Utf8;
    if (!need(1))
        return;
    if (raw_[0] == 0xEF && need(2) && raw_[1] == 0xBB && need(3) && raw_[2] == 0xBF) {
        encoding_ = InputEncoding::Utf8WithBom;
        rawPos_ = keepUtf8Bom_ ? 0 : 3;
    } else if ((raw_[0] == 0xFF || raw_[0] == 0xFE) && need(2) && raw_[1] == (raw_[0] ^ 0x01)) {
        encoding_ = raw_[0] == 0xFF ? InputEncoding::Utf16Le : InputEncoding::Utf16Be;
        rawPos_ = 2;
    }
}

std::size_t DecodedInput::read(char* to, std::size_t room) {
    if (!started_) {
        started_ = true;
        detectEncoding();
    }
    if (encoding_ == InputEncoding::Utf16Le || encoding_ == InputEncoding::Utf16Be)
        return decodeUtf16(to, room);
    if (rawPos_ < rawHave_) {  // what the detection read
        const std::size_t n = std::min(room, rawHave_ - rawPos_);
        std::memcpy(to, raw_ + rawPos_, n);
        rawPos_ += n;
        return n;
    }
    return readSome(to, room);
}

// A surrogate without its partner: U+FFFD, or exactly its three bytes.
std::size_t DecodedInput::putUnpaired(char* to, char16_t unit) const {
    return exact_ ? putUtf8(to, unit) : putUtf8(to, kReplacement);
}

// Needs room for 4 bytes; returns 0 only at the end of the input.
std::size_t DecodedInput::decodeUtf16(char* to, std::size_t room) {
    const bool little = encoding_ == InputEncoding::Utf16Le;
    std::size_t out = 0;
    while (out == 0) {
        if (rawHave_ - rawPos_ < 2) {
            const std::size_t left = rawHave_ - rawPos_;
            std::memmove(raw_, raw_ + rawPos_, left);
            rawPos_ = 0;
            rawHave_ = left;
            const std::size_t got = readSome(reinterpret_cast<char*>(raw_) + left, sizeof raw_ - left);
            rawHave_ += got;
            if (got == 0) {
                // a high surrogate at the very end, or a lone last byte: U+FFFD once, or each
                // exactly (the byte in the next call when it does not fit)
                if (high_ != 0) {
                    out += putUnpaired(to, high_);
                    high_ = 0;
                    if (!exact_ || room - out < 2) {
                        rawPos_ = exact_ ? 0 : rawHave_;
                        return out;
                    }
                }
                if (left != 0 && exact_) {
                    to[out++] = static_cast<char>(0xF8 | raw_[0] >> 6);
                    to[out++] = static_cast<char>(0x80 | (raw_[0] & 0x3F));
                } else if (left != 0) {
                    out += putUtf8(to, kReplacement);
                }
                rawPos_ = rawHave_;
                return out;
            }
            continue;
        }
        while (rawHave_ - rawPos_ >= 2 && room - out >= 4) {
            const unsigned a = raw_[rawPos_], b = raw_[rawPos_ + 1];
            const auto unit = static_cast<char16_t>(little ? a | b << 8 : a << 8 | b);
            rawPos_ += 2;
            const bool isHigh = unit >= 0xD800 && unit <= 0xDBFF, isLow = unit >= 0xDC00 && unit <= 0xDFFF;
            if (high_ != 0) {
                const char16_t h = high_;
                high_ = 0;
                if (isLow) {
                    out += putUtf8(to + out, 0x10000 + ((static_cast<char32_t>(h) - 0xD800) << 10) + (unit - 0xDC00));
                    continue;
                }
                out += putUnpaired(to + out, h);
                if (room - out < 4) {  // the unit waits for the next call
                    rawPos_ -= 2;
                    break;
                }
            }
            if (isHigh)
                high_ = unit;
            else
                out += isLow ? putUnpaired(to + out, unit) : putUtf8(to + out, unit);
        }
    }
    return out;
}

bool LineReader::next(InputLine& line) {
    for (;;) {
        std::size_t i = scan_;
        while (i < have_ && buf_[i] != '\n' && buf_[i] != '\r')
            ++i;
        // a CR as the last byte so far may be the first half of CR LF
        const bool waitForLf = i + 1 == have_ && buf_[i] == '\r' && !drained_;
        if (i < have_ && !waitForLf) {
            const std::size_t endLength = buf_[i] == '\r' && i + 1 < have_ && buf_[i + 1] == '\n' ? 2 : 1;
            line.tooLong = skipping_;
            line.text = skipping_ ? std::string_view() : std::string_view(buf_ + start_, i - start_);
            line.ending = std::string_view(buf_ + i, endLength);
            line.number = ++number_;
            skipping_ = false;
            start_ = scan_ = i + endLength;
            return true;
        }
        if (drained_) {
            if (start_ == have_ && !skipping_)
                return false;
            line.tooLong = skipping_;
            line.text = skipping_ ? std::string_view() : std::string_view(buf_ + start_, have_ - start_);
            line.ending = {};
            line.number = ++number_;
            skipping_ = false;
            start_ = scan_ = have_;
            return true;
        }
        scan_ = i;
        // more is needed: the line so far moves to the front
        std::memmove(buf_, buf_ + start_, have_ - start_);
        have_ -= start_;
        scan_ -= start_;
        start_ = 0;
        if (kSize - have_ < 8) {  // the line does not fit: drop it, keep looking for its end
            skipping_ = true;
            const bool lastIsCr = have_ > 0 && buf_[have_ - 1] == '\r';
            have_ = scan_ = 0;
            if (lastIsCr)
                buf_[have_++] = '\r';
        }
        const std::size_t got = input_.read(buf_ + have_, kSize - have_);
        drained_ = got == 0;
        have_ += got;
    }
}

FileState StateOf(const std::string& path) { return stateOf(-1, false, path); }

FileState StandardInputState() { return stateOf(0, true, {}); }

bool SameFile(const FileState& a, const FileState& b) {
    // Windows knows a pipe, and no number of it
    return a.known && b.known && (a.device != 0 || a.inode != 0) && a.device == b.device && a.inode == b.inode;
}

LogInput::~LogInput() { close(); }

void LogInput::close() {
    decoded_.reset();
    if (ownFd_ && fd_ >= 0)
        closeFile(fd_);
    fd_ = -1;
    ownFd_ = false;
}

bool LogInput::open(const std::string& path, bool twice, bool exact, std::string& error) {
    path_ = path;
    name_ = path == "-" ? "standard input" : path;
    if (path != "-") {
        fd_ = openForReading(path);
        if (fd_ < 0) {
            error = name_ + ": " + SystemErrorText(errno);
            return false;
        }
        ownFd_ = true;
        opened_ = stateOf(fd_, true, {});
        if (opened_.known && !opened_.regular && twice) {
            // a pipe or a device reads once: what the first reading took is gone
            error = name_ + ": non \xC3\xA8 un file normale, e va letto due volte: passalo come standard input";
            return false;
        }
    } else {
        InputFile in(path);  // binary mode on Windows
        fd_ = in.fd();
        standardInput_ = StandardInputState();
        if (twice) {
            const int copy = anonymousFile();
            if (copy < 0) {
                error = "non si crea la copia temporanea dello standard input (" + SystemErrorText(errno) + ")";
                return false;
            }
            fd_ = copy;
            ownFd_ = true;
            char buf[1 << 16];
            for (;;) {
                const long got = readFile(0, buf, sizeof buf);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0) {
                    error = "errore di lettura dallo standard input: " + SystemErrorText(errno);
                    return false;
                }
                if (got == 0)
                    break;
                for (long done = 0; done < got;) {
                    const long put = writeFile(fd_, buf + done, static_cast<std::size_t>(got - done));
                    if (put < 0 && errno == EINTR)
                        continue;
                    if (put <= 0) {
                        error = "non si scrive la copia temporanea dello standard input (" + SystemErrorText(errno) + ")";
                        return false;
                    }
                    done += put;
                }
            }
            if (!seekToStart(fd_)) {
                error = "la copia temporanea dello standard input non si rilegge (" + SystemErrorText(errno) + ")";
                return false;
            }
        }
    }
    decoded_ = std::make_unique<DecodedInput>(fd_, std::function<void()>(), true, exact);
    return true;
}

long LogInput::read(char* to, std::size_t room) {
    const std::size_t got = decoded_->read(to, room);
    return got == 0 && decoded_->error() != 0 ? -1 : static_cast<long>(got);
}

// worded as the batch words it
std::string LogInput::readProblem() const {
    const std::string cause = SystemErrorText(decoded_ && decoded_->error() != 0 ? decoded_->error() : EIO);
    return path_ == "-" ? "errore di lettura dallo standard input: " + cause : name_ + ": errore di lettura: " + cause;
}

bool LogInput::rewind(std::string& error) {
    if (!seekToStart(fd_)) {
        error = name_ + ": non si rilegge (" + SystemErrorText(errno) + ")";
        return false;
    }
    decoded_->restart();
    return true;
}

bool LogInput::readAll(std::string& bytes, std::size_t limit, std::string& error) {
    const auto tooLarge = [&] {
        error = name_ + ": pi\xC3\xB9 di " + std::to_string(limit >> 20) + " MiB, troppo per un log";
        return false;
    };
    bytes.clear();
    if (opened_.regular) {
        if (static_cast<unsigned long long>(opened_.size) > limit)
            return tooLarge();
        bytes.reserve(static_cast<std::size_t>(opened_.size) + 8);
    }
    char buf[1 << 16];
    for (;;) {
        const long got = read(buf, sizeof buf);
        if (got < 0) {
            error = readProblem();
            return false;
        }
        if (got == 0)
            return true;
        if (bytes.size() + static_cast<std::size_t>(got) > limit)
            return tooLarge();
        bytes.append(buf, static_cast<std::size_t>(got));
    }
}

bool LogInput::unchanged(std::string& why) const {
    const bool standardInput = path_ == "-";
    const FileState& then = standardInput ? standardInput_ : opened_;
    if (!then.known || (standardInput && !then.regular))
        return true;
    const FileState now = standardInput ? StandardInputState() : StateOf(path_);
    if (!now.known)
        why = "\xC3\xA8 stato cancellato o spostato mentre lo si leggeva";
    else if (now.device != then.device || now.inode != then.inode)
        why = "al suo posto c'\xC3\xA8 ora un altro file";
    else if (now.size != then.size)
        why = "\xC3\xA8 cresciuto o si \xC3\xA8 accorciato mentre lo si leggeva";
    else if (now.modified != then.modified)
        why = "\xC3\xA8 stato modificato mentre lo si leggeva";
    else
        return true;
    return false;
}

}  // namespace velmora::qrbtool
