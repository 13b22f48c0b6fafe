// What the tool writes: its rows on standard output, its messages on standard error.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <string_view>

#include "text/system_error_text.h"
#include "text/printable.h"
#include "text/rows.h"

#if defined(__GNUC__)
#define VELMORA_PRINTF_LIKE(f, a) __attribute__((format(printf, f, a)))
#else
#define VELMORA_PRINTF_LIKE(f, a)
#endif

namespace velmora::qrbtool {

/// The name every message starts with.
inline constexpr const char* kToolName = "velmora-qrb";

/// How every mode writes its results: text for people (the pairs' Italian line, a log's
/// report), or rows for programs.
enum class OutputFormat { Text, Tsv, Json };

/// The exit statuses, the same for every mode (the manual page and the help list them).
inline constexpr int kExitOk = 0;
/// a row, record, claim or locator refused; a read or write error; --fix wrote nothing; the
/// rotator refused, unreachable, silent or not arrived in time
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;    ///< a wrong command line, or a file that is not of its format
inline constexpr int kExitLeft = 3;     ///< --fix wrote the log, but some of it could not be fixed

/// A message as the tool writes every one: "velmora-qrb: ", text, a line end.
std::string MessageText(std::string_view text);

/// MessageText(text) on standard error, unchecked: a message that cannot be shown has
/// nowhere else to go. Returns status, for a mode's `return Fail(kExitRefused, ...)`.
int Fail(int status, std::string_view text);

/// The synopsis of every mode: --help starts with it, and a wrong command line shows it.
extern const char kSynopsis[];

/// Whether a wrong command line's message shows the synopsis: a wrong shape (an option
/// too many, an argument missing) does; a wrong value (an address, a locator) only
/// points to the help.
enum class Synopsis { Shown, Left };

/// A wrong command line on standard error: the problem, the synopsis unless left, and
/// where the help is. Returns kExitUsage.
int Usage(std::string_view problem, Synopsis synopsis = Synopsis::Shown);

/// Writes text on standard output, checked: the exit status, 0, or 1 after the message
/// (none for a closed pipe), as Output::finish tells it. For a mode that says one thing.
int WriteStandardOutput(std::string_view text);

/// Whether a stream is a terminal: one is shown every line at once, and a line may be
/// rewritten in place on it.
bool IsTerminal(std::FILE* f);

/// How a text from the input or the command line is shown in a message (documented in
/// the log formats' room, which shows the logs' fields the same way).

/// How a path, or a message that names paths (the log modes' messages), is shown:
/// through Printable, except that on Windows a backslash stays single, since there it
/// parts a path's folders and the path is shown as typed. Printable elsewhere.
std::string ShownAsTyped(std::string_view text);

/// The cause of a failed read or write (documented in the geometry, which words it for
/// the window's program too).
using velmora::SystemErrorText;

/// Makes standard output write the bytes as they are: on Windows its text mode writes
/// each '\n' as CR LF, so a CR LF already there would become CR CR LF. Nothing elsewhere.
void UseBinaryStandardOutput();

/// Standard output (or another stream) through one buffer, checked at every write. A row
/// is a handful of bytes and stdio per field would cost more than the maths; on a
/// terminal every line goes out at once. Once a write fails (a closed pipe, a full disk, a closed stream)
/// nothing more is written and failed() says so: the caller stops reading, since no
/// reader is left for what it would compute.
class Output {
public:
    /// Writes to standard output.
    Output();
    /// Writes to `to`, named in the failure's message as `name` (a file's name). Open it
    /// with "wb" where the bytes must stay as they are.
    Output(std::FILE* to, const std::string& name);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    /// The text of the line being built.
    std::string& buffer() { return buf_; }

    /// Ends the line in buffer(), and writes the buffer when it is due.
    void endLine();

    /// Appends a whole text (lines ended by '\n') and writes it at once.
    void write(std::string_view text);

    /// Writes the buffer now.
    void flush();

    /// Writes the buffer, then text over the current line of a terminal (RewriteLine),
    /// checked as every write.
    void rewriteLine(std::string_view text);

    /// Whether a write has failed.
    bool failed() const { return error_ != 0; }

    /// A message on standard error ("velmora-qrb: " and the message and a line end),
    /// after the rows before it, so that both keep their order when they go to the same
    /// place. Nothing is checked here: a message that cannot be shown has nowhere to go.
    void complain(const char* format, ...) VELMORA_PRINTF_LIKE(2, 3);

    /// Writes what is left. False when any write failed, after one message on standard
    /// error, none for a closed pipe (its reader has gone on purpose, as with `head`).
    bool finish();

private:
    std::FILE* const to_;
    const std::string where_;  // "sullo standard output", "su FILE"
    const bool interactive_;
    int error_ = 0;
    std::string buf_;
};

/// The file of -o FILE, and of --map. A regular file (or none yet) is written beside
/// itself under a temporary name and put in its place only by commit(): synced to the
/// disk first, with the old file's mode and, where the system lets, its owner and group.
/// So a run that fails halfway leaves FILE as it was, and FILE may be the log being read.
/// The temporary file (0600) goes with the destructor, and with a signal that ends the run
/// from outside (INT, TERM, HUP, QUIT, PIPE, ALRM, USR1, USR2, XFSZ, XCPU, VTALRM, PROF;
/// one ignored stays ignored). Its name is ".", FILE's name, "." and 16 hex digits, ".tmp",
/// FILE's name shortened (between two characters) where that would pass the folder's
/// longest name. A symbolic link is followed: its target is replaced, the link stays;
/// links that go round are refused with the system's cause. A FIFO, a device or anything
/// else that is no regular file is written through, as it is. The rename gives FILE a new
/// inode: its other hard links keep the old content.
class OutputTarget {
public:
    OutputTarget() = default;
    ~OutputTarget();
    OutputTarget(const OutputTarget&) = delete;
    OutputTarget& operator=(const OutputTarget&) = delete;

    /// False with one Italian message naming path (not the temporary file).
    bool open(const std::string& path, std::string& error);
    /// Writes all of text; false once any write failed (error() says why).
    bool write(std::string_view text);
    int error() const { return error_; }
    /// errno of what made open() or commit() fail, for a message of the caller's words.
    int cause() const { return cause_; }
    /// Puts the file in place (or, written through, closes it). False with a message.
    bool commit(std::string& error);
    /// Leaves FILE as it was: the temporary file goes.
    void abandon();

private:
    std::string path_, name_, temporary_;
    int fd_ = -1;
    int error_ = 0, cause_ = 0;
    bool direct_ = false;
    bool existed_ = false;
    unsigned mode_ = 0;
    long long owner_ = -1, group_ = -1;
};

/// A Sink that writes its UTF-8 pieces as UTF-16 (with a byte-order mark first) to next:
/// the fixed copy of a log that came in UTF-16 goes back in it. A sequence cut between
/// two pieces waits for the rest; what an exact DecodedInput made of an unpaired surrogate
/// or a lone last byte goes back as it came; other bytes that are not UTF-8 become U+FFFD.
class Utf16Writer {
public:
    Utf16Writer(bool bigEndian, std::function<bool(std::string_view)> next)
        : bigEndian_(bigEndian), next_(std::move(next)) {}
    bool operator()(std::string_view text);
    /// What a cut sequence left at the end, as U+FFFD (and the mark, for an empty text).
    bool finish();

private:
    bool bigEndian_;
    bool started_ = false;
    std::string pending_;
    std::function<bool(std::string_view)> next_;
};

}  // namespace velmora::qrbtool
