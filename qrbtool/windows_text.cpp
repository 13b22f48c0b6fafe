#include "qrbtool/windows_text.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace velmora::qrbtool {
namespace {

#ifdef _WIN32
std::wstring wide(std::string_view utf8) {
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

std::string narrow(std::wstring_view w) {
    if (w.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

HANDLE consoleOf(std::FILE* stream) {
    const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode;
    return h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) ? h : nullptr;
}
#endif

}  // namespace

Arguments::Arguments(int argc, char** argv) {
#ifdef _WIN32
    int n = 0;
    if (LPWSTR* w = CommandLineToArgvW(GetCommandLineW(), &n)) {
        for (int i = 0; i < n; ++i)
            texts_.push_back(narrow(w[i]));
        LocalFree(w);
    }
    if (texts_.empty())  // no wide command line to be had: what the runtime gave
        texts_.assign(argv, argv + argc);
#else
    texts_.assign(argv, argv + argc);
#endif
    for (std::string& t : texts_)
        pointers_.push_back(t.data());
    pointers_.push_back(nullptr);
}

std::filesystem::path FilePath(std::string_view utf8) {
#ifdef _WIN32
    return std::filesystem::path(wide(utf8));
#else
    return std::filesystem::path(utf8);
#endif
}

std::string PathText(const std::filesystem::path& path) {
#ifdef _WIN32
    return narrow(path.native());
#else
    return path.native();
#endif
}

std::filesystem::path ProgramFolder() {
#ifdef _WIN32
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0)
            return {};
        if (n < name.size()) {
            name.resize(n);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);  // cut short: a longer path than MAX_PATH
    }
#else
    return {};
#endif
}

int OpenFile(const std::string& utf8, int flags, int mode) {
#ifdef _WIN32
    return _wopen(wide(utf8).c_str(), flags, mode);
#else
    return open(utf8.c_str(), flags, mode);
#endif
}

std::FILE* OpenStream(const std::string& utf8, const char* mode) {
#ifdef _WIN32
    return _wfopen(wide(utf8).c_str(), wide(mode).c_str());
#else
    return std::fopen(utf8.c_str(), mode);
#endif
}

bool WriteText(std::FILE* to, std::string_view utf8) {
#ifdef _WIN32
    if (const HANDLE console = consoleOf(to)) {
        std::fflush(to);  // whatever stdio still holds goes first
        const std::wstring w = wide(utf8);
        for (std::size_t done = 0; done < w.size();) {
            // the console takes a bounded piece at a time
            const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(w.size() - done, 8192));
            DWORD put = 0;
            if (!WriteConsoleW(console, w.data() + done, piece, &put, nullptr) || put == 0) {
                errno = EIO;
                return false;
            }
            done += put;
        }
        return true;
    }
#endif
    errno = 0;
    // stdio would keep the first failure to itself until exit: ask at every write
    if (std::fwrite(utf8.data(), 1, utf8.size(), to) != utf8.size() || std::fflush(to) != 0) {
        if (errno == 0)
            errno = EIO;
        return false;
    }
    return true;
}

bool RewriteLine(std::FILE* to, std::string_view utf8) {
#ifdef _WIN32
    if (const HANDLE console = consoleOf(to)) {
        std::fflush(to);
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (GetConsoleScreenBufferInfo(console, &info)) {
            const COORD start{0, info.dwCursorPosition.Y};
            DWORD blanked = 0;
            FillConsoleOutputCharacterW(console, L' ', static_cast<DWORD>(info.dwSize.X), start, &blanked);
            SetConsoleCursorPosition(console, start);
        }
        return WriteText(to, utf8);
    }
#endif
    std::string line = "\r\x1b[K";
    line += utf8;
    return WriteText(to, line);
}

}  // namespace velmora::qrbtool
