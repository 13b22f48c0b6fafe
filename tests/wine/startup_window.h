// Starting a program as the Start menu does and finding its window, for the Windows helpers
// beside this file and bench/startup_watch_win32.cpp.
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

// The process's first visible top-level window, with that title unless TITLE is null,
// looked for every STEP_MS for up to 30 s; nullptr if none showed or the process ended first.
inline HWND waitForWindow(const PROCESS_INFORMATION& process, const char* title = "Velmora", DWORD stepMs = 100) {
    struct Search {
        DWORD pid;
        const char* title;
        HWND found;
    } search{process.dwProcessId, title, nullptr};
    const WNDENUMPROC find = [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        char text[64] = {};
        GetWindowTextA(hwnd, text, sizeof text);
        if (pid == s->pid && IsWindowVisible(hwnd) && (!s->title || std::string(text) == s->title)) {
            s->found = hwnd;
            return FALSE;
        }
        return TRUE;
    };
    for (DWORD waited = 0; waited < 30000 && !search.found; waited += stepMs) {
        EnumWindows(find, reinterpret_cast<LPARAM>(&search));
        if (!search.found && WaitForSingleObject(process.hProcess, stepMs) == WAIT_OBJECT_0)
            break;
    }
    return search.found;
}

}  // namespace velmora_wine
