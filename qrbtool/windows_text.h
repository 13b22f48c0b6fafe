// Where Windows differs in text: its command line and file names are UTF-16, and its
// console shows wide characters, not the UTF-8 bytes the tool writes everywhere else.
// Elsewhere each of these is the plain call, so the rest of the tool has one code path.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::qrbtool {

/// The command line as UTF-8. On Windows it is read again from the wide command line,
/// since argv holds the ANSI code page's rendering, which loses every letter outside it
/// ("Łódź" arrives as "Lodz" or worse); elsewhere argv as it is.
class Arguments {
public:
    Arguments(int argc, char** argv);
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    int count() const { return static_cast<int>(texts_.size()); }
    /// argv's shape: count() texts and a null pointer, valid while this lives.
    char** values() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

/// A path named by UTF-8 text (as every path inside the tool is), for the file system's
/// calls: converted to UTF-16 on Windows, the bytes as they are elsewhere.
std::filesystem::path FilePath(std::string_view utf8);

/// A path's UTF-8 text, the inverse of FilePath.
std::string PathText(const std::filesystem::path& path);

/// The folder of the running program, where the Windows packages install the files it
/// reads (cty.dat): the folder of the .exe on Windows; empty elsewhere, where nothing is
/// looked up beside the program.
std::filesystem::path ProgramFolder();

/// open() (Windows: _wopen) of a UTF-8 path; -1 with errno set when it fails.
int OpenFile(const std::string& utf8, int flags, int mode = 0);

/// fopen() (Windows: _wfopen) of a UTF-8 path; null with errno set when it fails.
std::FILE* OpenStream(const std::string& utf8, const char* mode);

/// Writes UTF-8 text on stdout or stderr (or any stream) and flushes it. On a Windows
/// console the text goes in as wide characters (WriteConsoleW), so that the console shows
/// it whatever its code page; to a pipe or a file, on every system, the bytes are written
/// as they are (on Windows through the stream's text mode, each '\n' as CR LF, as
/// before). False with errno set when the write failed.
bool WriteText(std::FILE* to, std::string_view utf8);

/// Writes UTF-8 text over the line the cursor is on, as WriteText does, for a terminal: a
/// line that follows a value as it changes. On a Windows console the line is blanked and
/// the cursor put at its start by the console's own calls, since a console need not read
/// terminal sequences; elsewhere a CR and the erase-line sequence go first. False with
/// errno set when the write failed.
bool RewriteLine(std::FILE* to, std::string_view utf8);

}  // namespace velmora::qrbtool
