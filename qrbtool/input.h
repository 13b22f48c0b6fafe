// What the tool reads: a file or standard input, line by line, in the encodings users have.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace velmora::qrbtool {

/// A file opened for reading, or standard input for "-"; binary on Windows as well, since
/// there text mode ends the input at the first Ctrl-Z byte. Closed when destroyed
/// (standard input is left open).
class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    /// The descriptor to read, -1 when the file could not be opened.
    int fd() const { return fd_; }
    /// errno of the failed opening, 0 when it is open.
    int error() const { return error_; }
    bool isStandardInput() const { return standardInput_; }

private:
    int fd_ = -1;
    int error_ = 0;
    bool standardInput_;
};

/// How the input was written, as its first bytes tell.
enum class InputEncoding {
    Utf8,         ///< no byte-order mark: UTF-8, or anything else, passed on as read
    Utf8WithBom,  ///< EF BB BF, dropped
    Utf16Le,      ///< FF FE (what Windows PowerShell 5 writes with `>`), decoded to UTF-8
    Utf16Be,      ///< FE FF, decoded to UTF-8
};

/// One line of the input.
struct InputLine {
    std::string_view text;    ///< UTF-8 for UTF-16 input, the bytes as read otherwise; no line end
    std::string_view ending;  ///< "\n", "\r\n", "\r", or "" for a last line without one
    long number = 0;          ///< from 1; CR LF ends one line
    bool tooLong = false;     ///< longer than kMaxLine: text is empty, the reading goes on after it
};

/// Splits a descriptor's bytes into lines in a fixed buffer, so memory stays the same for
/// any length, and hands each line over as soon as its end has arrived (a pipe fed by
/// hand is answered line by line). A line ends at LF, CR LF or a CR alone. A byte-order
/// mark at the very start chooses the encoding and is not part of the first line;
/// UTF-16 is decoded to UTF-8, an unpaired surrogate or a lone last byte becoming U+FFFD.
class LineReader {
public:
    /// The longest line handed over, in bytes after decoding.
    static constexpr std::size_t kMaxLine = (1 << 16) - 8;

    /// Reads fd, which stays open. beforeRead, when given, runs before each read of the
    /// descriptor, which may wait: the place to send what the lines so far gave, so that
    /// a slow stream's answers are not held back.
    explicit LineReader(int fd, std::function<void()> beforeRead = {});
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    /// The next line, valid until the next call; false at the end of the input or after
    /// a read error.
    bool next(InputLine& line);

    /// errno of a read error, 0 when the input simply ended.
    int error() const { return error_; }

    /// Known once the first line was asked for.
    InputEncoding encoding() const { return encoding_; }

private:
    static constexpr std::size_t kSize = 1 << 16;
    std::size_t readSome(char* to, std::size_t room);
    void detectEncoding();
    std::size_t fill(char* to, std::size_t room);
    std::size_t decodeUtf16(char* to, std::size_t room);

    const int fd_;
    const std::function<void()> beforeRead_;
    int error_ = 0;
    bool started_ = false, skipping_ = false;
    bool ended_ = false;    // the descriptor has nothing more
    bool drained_ = false;  // nor has anything read from it
    InputEncoding encoding_ = InputEncoding::Utf8;
    long number_ = 0;
    // decoded bytes: the lines being handed over are [start_, have_), searched up to scan_
    char buf_[kSize];
    std::size_t start_ = 0, scan_ = 0, have_ = 0;
    // bytes as read, before decoding: [rawPos_, rawHave_)
    unsigned char raw_[kSize / 4];
    std::size_t rawPos_ = 0, rawHave_ = 0;
    char16_t high_ = 0;  // a high surrogate waiting for its partner
};

}  // namespace velmora::qrbtool
