// map_watch's counterpart for Windows (and Wine): starts two programs in turn, RUNS times
// each after one start of each to warm up, and for every start reports how long it took
// until the program showed a visible top-level window and its working set once the window
// has settled; then closes the window as a user would. One line per start:
// "<0 for A, 1 for B> <microseconds> <working set KiB>".
// Usage: startup_watch RUNS SETTLE_MS A.exe B.exe
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "startup_window.h"

namespace {

// false when the program showed no window within 30 s
bool startOnce(const char* program, DWORD settleMs, long long& micros, long long& kib) {
    LARGE_INTEGER frequency, start, shown;
    QueryPerformanceFrequency(&frequency);
    PROCESS_INFORMATION process{};
    QueryPerformanceCounter(&start);
    if (!velmora_wine::startProgram(program, std::string("\"") + program + "\"", process))
        return false;
    // a millisecond's steps: far below the start-up times compared
    const HWND window = velmora_wine::waitForWindow(process, nullptr, 1);
    QueryPerformanceCounter(&shown);
    micros = (shown.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart;
    if (window) {
        Sleep(settleMs);
        PROCESS_MEMORY_COUNTERS memory{};
        memory.cb = sizeof memory;
        GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
        kib = static_cast<long long>(memory.WorkingSetSize / 1024);
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return window != nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: startup_watch RUNS SETTLE_MS A.exe B.exe\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const DWORD settle = static_cast<DWORD>(std::atoi(argv[2]));
    for (int i = -1; i < runs; ++i) {
        for (int which = 0; which < 2; ++which) {
            long long micros = 0, kib = 0;
            if (!startOnce(argv[3 + which], settle, micros, kib)) {
                std::fprintf(stderr, "%s showed no window\n", argv[3 + which]);
                return 1;
            }
            if (i >= 0)
                std::printf("%d %lld %lld\n", which, micros, kib);
        }
    }
    return 0;
}
