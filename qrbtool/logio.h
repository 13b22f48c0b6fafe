// What the log modes share: their options, the files they read, the file they write.
#pragma once

#include <fstream>
#include <functional>
#include <initializer_list>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::qrbtool {

/// Where output goes, in pieces; false when it could not be written (the work stops).
using Sink = std::function<bool(std::string_view)>;

/// The command line of --edi and --adif.
struct LogOptions {
    enum class Format { Default, Tsv, Json };
    std::string input;   ///< a path, or "-" for standard input
    std::string home;    ///< --home, empty without it
    Format format = Format::Default;
    bool fix = false, overwrite = false;
    std::string output;  ///< -o FILE; empty for standard output
};

/// A log to read as a stream: the file itself, or for "-" standard input, which is first
/// copied to a temporary file when it must be read twice (--fix checks the whole file
/// before it writes a byte). The temporary file goes with the object.
class LogInput {
public:
    ~LogInput();
    /// False with a message (Italian) when the file cannot be opened or copied.
    bool open(const std::string& path, bool twice, std::string& error);
    std::istream& stream() { return in_ ? *in_ : file_; }
    /// Back to the first byte, for the second reading.
    bool rewind();

private:
    std::ifstream file_;
    std::istream* in_ = nullptr;  // standard input, read once
    std::string temporary_;
};

/// Reads a whole file (or standard input for "-") in binary, refusing one of more than
/// `limit` bytes.
bool ReadWhole(const std::string& path, std::size_t limit, std::string& bytes, std::string& error);

/// The output of -o FILE: written beside FILE under another name and put in its place only
/// by commit(), so that a run that fails halfway leaves FILE as it was, and FILE may be the
/// log being read.
class OutputFile {
public:
    ~OutputFile();
    bool open(const std::string& path, std::string& error);
    Sink sink();
    bool commit(std::string& error);

private:
    std::ofstream out_;
    std::string path_, temporary_;
};

/// Where a log mode writes: standard output (out), or -o FILE through an OutputFile.
class Destination {
public:
    Destination(const std::string& path, const Sink& out) : path_(path), out_(out) {}
    bool open(std::string& error) { return path_.empty() || file_.open(path_, error); }
    Sink sink() { return path_.empty() ? out_ : file_.sink(); }
    bool toFile() const { return !path_.empty(); }
    bool finish(std::string& error) { return path_.empty() || file_.commit(error); }

private:
    std::string path_;
    Sink out_;
    OutputFile file_;
};

/// Puts standard input, and with `output` standard output, into binary mode on Windows,
/// where text mode ends the input at a Ctrl-Z and would write a log's CR LF as CR CR LF.
/// Nothing elsewhere.
void UseBinaryStandardStreams(bool output);

/// One value of a log mode's row.
struct Cell {
    const char* key;
    std::optional<std::string> value;  ///< none: an empty TSV field, JSON null
    bool text = false;                 ///< a JSON string, not a number
};

/// A number with a fixed count of decimals for a Cell; none for none.
std::optional<std::string> FixedText(const std::optional<double>& value, int decimals);

/// Appends one row without line end: the values tab-separated (tabs and line breaks in
/// them as blanks), or one JSON object with the keys.
void AppendRow(std::string& out, std::initializer_list<Cell> cells, bool json);

/// Writes "velmora-qrb: TEXT" and a line end to err.
void Tell(const Sink& err, const std::string& text);

}  // namespace velmora::qrbtool
