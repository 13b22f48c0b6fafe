// What the tool reads: a file or standard input, line by line, in the encodings users have.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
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

/// A descriptor's bytes as UTF-8: a byte-order mark at the very start chooses the
/// encoding; UTF-16 is decoded (an unpaired surrogate or a lone last byte becoming
/// U+FFFD) and its mark dropped. A UTF-8 mark is dropped too, unless kept for a reader
/// that may hand every byte back (a log). The one decoding of every mode.
/// A reader that hands every byte back (a log's fixed copy) asks for UTF-16 exactly: an
/// unpaired surrogate becomes its three bytes as UTF-8 would have them (ED A0 80 to
/// ED BF BF, which are no UTF-8), and a lone last byte B the two bytes F8+(B>>6),
/// 80+(B&3F), never UTF-8 either: texts that no format reads as characters, and from
/// which Utf16Writer gives the bytes back as they came.
class DecodedInput {
public:
    /// Reads fd, which stays open. beforeRead, when given, runs before each read of the
    /// descriptor, which may wait.
    explicit DecodedInput(int fd, std::function<void()> beforeRead = {}, bool keepUtf8Bom = false,
                          bool exact = false);
    DecodedInput(const DecodedInput&) = delete;
    DecodedInput& operator=(const DecodedInput&) = delete;

    /// Up to room bytes (at least 4) into to, at least one unless the input ended or
    /// could not be read: 0 then, and error() says which.
    std::size_t read(char* to, std::size_t room);

    /// errno of a read error, 0 when the input simply ended.
    int error() const { return error_; }

    /// Known once read was called; after restart(), the first reading's until the
    /// next one reads.
    InputEncoding encoding() const { return encoding_; }

    /// From the first byte again, for a descriptor the caller has sought back to 0.
    void restart();

private:
    static constexpr std::size_t kRaw = 1 << 14;
    std::size_t readSome(char* to, std::size_t room);
    void detectEncoding();
    std::size_t decodeUtf16(char* to, std::size_t room);
    std::size_t putUnpaired(char* to, char16_t unit) const;

    const int fd_;
    const std::function<void()> beforeRead_;
    const bool keepUtf8Bom_, exact_;
    int error_ = 0;
    bool started_ = false;
    bool ended_ = false;  // the descriptor has nothing more
    InputEncoding encoding_ = InputEncoding::Utf8;
    // bytes as read, before decoding: [rawPos_, rawHave_)
    unsigned char raw_[kRaw];
    std::size_t rawPos_ = 0, rawHave_ = 0;
    char16_t high_ = 0;  // a high surrogate waiting for its partner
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
/// hand is answered line by line). A line ends at LF, CR LF or a CR alone. The bytes are
/// those of a DecodedInput: a byte-order mark is not part of the first line.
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
    int error() const { return input_.error(); }

    /// Known once the first line was asked for.
    InputEncoding encoding() const { return input_.encoding(); }

private:
    static constexpr std::size_t kSize = 1 << 16;

    DecodedInput input_;
    bool skipping_ = false;
    bool drained_ = false;  // nothing more to read
    long number_ = 0;
    // decoded bytes: the lines being handed over are [start_, have_), searched up to scan_
    char buf_[kSize];
    std::size_t start_ = 0, scan_ = 0, have_ = 0;
};

/// What names one file and its state: for telling whether the file read changed while it
/// was read.
struct FileState {
    bool known = false;       ///< false: no such file, or not one the system could stat
    bool regular = false;
    unsigned long long device = 0, inode = 0;  ///< Windows: the volume's serial number and the file's index
    long long size = 0;
    long long modified = 0;   ///< nanoseconds since the epoch (Windows: since 1601)
};

/// The state of the file at path, symbolic links followed.
FileState StateOf(const std::string& path);

/// The state of the file standard input reads (a pipe or a terminal is known, not regular).
FileState StandardInputState();

/// Whether two states name the same file: both known, with the same device and inode.
bool SameFile(const FileState& a, const FileState& b);

/// A log as the log modes read it: a file or standard input ("-"), decoded by a
/// DecodedInput that keeps a UTF-8 mark (the formats skip it and a fixed copy keeps it),
/// and UTF-16 exactly for a fixed copy.
/// Read as a stream once or twice (a file is sought back; standard input is first copied
/// to a temporary file that has no name, 0600, so that no signal can leave it behind), or
/// whole. Every failure is one Italian message, the file's name first, as read (show it
/// through Printable).
class LogInput {
public:
    LogInput() = default;
    ~LogInput();
    LogInput(const LogInput&) = delete;
    LogInput& operator=(const LogInput&) = delete;

    /// twice: the stream will be read again by rewind(). exact: for a fixed copy, which
    /// hands every byte back (see DecodedInput).
    bool open(const std::string& path, bool twice, bool exact, std::string& error);
    /// Up to room bytes (at least 4); 0 at the end, -1 after a read error (see readProblem).
    long read(char* to, std::size_t room);
    /// Back to the first byte for the second reading.
    bool rewind(std::string& error);
    /// The whole input, refusing more than limit bytes (by its size first, where it has one).
    bool readAll(std::string& bytes, std::size_t limit, std::string& error);
    /// The message for a read error that read() reported.
    std::string readProblem() const;
    InputEncoding encoding() const { return decoded_ ? decoded_->encoding() : InputEncoding::Utf8; }
    /// The file's state when it was opened; unknown for standard input.
    const FileState& opened() const { return opened_; }
    /// Whether the file at the path is still the one opened, as it was: the same file, the
    /// same size and modification time. For standard input, whether the regular file it
    /// reads (if any) kept its size and time: what was added meanwhile was not read.
    /// why says what changed.
    bool unchanged(std::string& why) const;
    /// Lets the file go: Windows renames nothing over a file that is open.
    void close();
    const std::string& name() const { return name_; }

private:
    std::string path_, name_;
    int fd_ = -1;
    bool ownFd_ = false;
    FileState opened_;
    FileState standardInput_;  // the file behind standard input, as it was opened
    std::unique_ptr<DecodedInput> decoded_;
};

}  // namespace velmora::qrbtool
