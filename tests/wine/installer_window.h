// Starting Velmora.exe as the Start menu does and finding its main window, for the Windows
// helpers beside this file.
#pragma once
#include <windows.h>

#include <string>

namespace velmora_wine {

// Starts PROGRAM with COMMAND_LINE (the program's quoted path first).
inline bool startProgram(const std::string& program, std::string commandLine, PROCESS_INFORMATION& process) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    return CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process) != 0;
}

// The process's visible top-level window named "Velmora", waited for up to 30 s; nullptr
// if none showed or the process ended first.
inline HWND waitForMainWindow(const PROCESS_INFORMATION& process) {
    struct Search {
        DWORD pid;
        HWND found;
    } search{process.dwProcessId, nullptr};
    const WNDENUMPROC find = [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        char title[64] = {};
        GetWindowTextA(hwnd, title, sizeof title);
        if (pid == s->pid && IsWindowVisible(hwnd) && std::string(title) == "Velmora") {
            s->found = hwnd;
            return FALSE;
        }
        return TRUE;
    };
    for (int i = 0; i < 300 && !search.found; ++i) {
        if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0)
            break;
        EnumWindows(find, reinterpret_cast<LPARAM>(&search));
    }
    return search.found;
}

}  // namespace velmora_wine
