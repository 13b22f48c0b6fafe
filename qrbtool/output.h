// What the tool writes: its rows on standard output, its messages on standard error.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#if defined(__GNUC__)
#define VELMORA_PRINTF_LIKE(f, a) __attribute__((format(printf, f, a)))
#else
#define VELMORA_PRINTF_LIKE(f, a)
#endif

namespace velmora::qrbtool {

/// The name every message starts with.
inline constexpr const char* kToolName = "velmora-qrb";

/// A text from the input or the command line as a message may show it: control characters
/// (C0, DEL, C1), bytes that are not UTF-8 and the invisible or direction-changing
/// characters are escaped (`\0`, `\x1b`, `\u202e`), a backslash is doubled; everything
/// else is kept. So no input can drive the terminal, cut the message or hide a character.
std::string Printable(std::string_view text);

/// The cause of a failed read or write, in Italian where the tool expects it (a full
/// disk, a closed stream, a missing file), otherwise the system's own text.
std::string ErrorText(int error);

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

}  // namespace velmora::qrbtool
