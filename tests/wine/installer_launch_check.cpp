// Starts an installed Velmora.exe as a user would and checks what the installer put beside
// it: the window opens, every module the process loaded comes from the program's own folder
// or from Windows (so no DLL or plugin of a build folder stands in for a missing one), the
// windows platform and the Vista style are among them, and closing the window ends the
// program with status 0.
// With --run, it starts PROGRAM with ARGUMENTS as they stand, unquoted, and ends with its
// status: an NSIS installer takes its folder (/D=, blanks and all) only last and unquoted.
//
//   velmora_installer_launch_check PATH\Velmora.exe
//   velmora_installer_launch_check --run PROGRAM ARGUMENTS
#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "startup_window.h"

namespace {

// Windows compares file names without case
std::string lower(std::string s) {
    CharLowerBuffA(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

std::string folderOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

// wide throughout, as the build's path may hold any letter
int runVerbatim() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 4) {
        std::fprintf(stderr, "usage: velmora_installer_launch_check --run PROGRAM ARGUMENTS\n");
        return 2;
    }
    std::wstring line = L"\"" + std::wstring(argv[2]) + L"\" " + argv[3];
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[2], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("FAIL: %ls does not start (error %lu)\n", argv[2], GetLastError());
        return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && std::string(argv[1]) == "--run")
        return runVerbatim();
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora_installer_launch_check PATH\\Velmora.exe\n");
        return 2;
    }
    const std::string exe = argv[1];
    const std::string home = lower(folderOf(exe));
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);

    PROCESS_INFORMATION process{};
    if (!velmora_wine::startProgram(exe, "\"" + exe + "\"", process)) {
        std::printf("FAIL: %s does not start (error %lu)\n", exe.c_str(), GetLastError());
        return 1;
    }
    const HWND window = velmora_wine::waitForWindow(process);
    if (!window) {
        DWORD status = 0;
        GetExitCodeProcess(process.hProcess, &status);
        std::printf("FAIL: no window \"Velmora\" within 30 s (process status 0x%lx)\n", status);
        TerminateProcess(process.hProcess, 1);
        return 1;
    }

    int failures = 0;
    std::vector<HMODULE> modules(1024);
    DWORD bytes = 0;
    EnumProcessModules(process.hProcess, modules.data(), static_cast<DWORD>(modules.size() * sizeof(HMODULE)), &bytes);
    modules.resize(bytes / sizeof(HMODULE));
    bool platform = false;
    bool style = false;
    for (HMODULE module : modules) {
        char path[MAX_PATH] = {};
        GetModuleFileNameExA(process.hProcess, module, path, MAX_PATH);
        const std::string name = lower(path);
        const std::string folder = folderOf(name);
        platform = platform || name == home + "\\platforms\\qwindows.dll";
        style = style || name == home + "\\styles\\qwindowsvistastyle.dll";
        if (folder == home || folder == home + "\\platforms" || folder == home + "\\styles")
            std::printf("loaded from the program's folder: %s\n", path);
        else if (folder != lower(system)) {
            std::printf("FAIL: loaded from elsewhere: %s\n", path);
            ++failures;
        }
    }
    if (!platform || !style) {
        std::printf("FAIL: the windows platform (%s) or the Vista style (%s) not loaded from the program's folder\n",
                    platform ? "yes" : "no", style ? "yes" : "no");
        ++failures;
    }

    PostMessageA(window, WM_CLOSE, 0, 0);
    DWORD status = 1;
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) {
        std::printf("FAIL: still running 20 s after its window was closed\n");
        TerminateProcess(process.hProcess, 1);
        ++failures;
    } else if (GetExitCodeProcess(process.hProcess, &status) && status != 0) {
        std::printf("FAIL: exit status %lu after closing the window\n", status);
        ++failures;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return failures == 0 ? 0 : 1;
}
