// Starts an installed Velmora.exe as a user would and checks what the installer put beside
// it: the window opens, every module the process loaded comes from the program's own folder
// or from Windows (so no DLL or plugin of a build folder stands in for a missing one), the
// windows platform and the Vista style are among them, and closing the window ends the
// program with status 0.
// With --run, it starts PROGRAM with ARGUMENTS as they stand, unquoted, and ends with its
// status: an NSIS installer takes its folder (/D=, blanks and all) only last and unquoted.
// With --pages, it goes through an NSIS program's windows as a user who takes every
// default: each message box answered by its default button, as Enter does, each page left
// by its own once that is enabled (a ticked box, run the program now, cleared first), all but the
// page of the progress bar, which moves on by itself. It prints every text shown, one
// line each ("window N: text"), and ends with the status of the NSIS program that showed
// them, which may be a copy started by PROGRAM (an uninstaller runs so).
//
//   velmora_installer_launch_check PATH\Velmora.exe
//   velmora_installer_launch_check --run PROGRAM ARGUMENTS
//   velmora_installer_launch_check --pages PROGRAM ARGUMENTS
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <utility>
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
bool startVerbatim(int argc, wchar_t** argv, PROCESS_INFORMATION& process) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: velmora_installer_launch_check %ls PROGRAM ARGUMENTS\n", argv[1]);
        return false;
    }
    std::wstring line = L"\"" + std::wstring(argv[2]) + L"\" " + argv[3];
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(argv[2], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("FAIL: %ls does not start (error %lu)\n", argv[2], GetLastError());
        return false;
    }
    return true;
}

int statusOf(HANDLE process) {
    WaitForSingleObject(process, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process, &status);
    return static_cast<int>(status);
}

int runVerbatim(int argc, wchar_t** argv) {
    PROCESS_INFORMATION process{};
    if (!startVerbatim(argc, argv, process))
        return 2;
    const int status = statusOf(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

std::string utf8(const std::wstring& text) {
    std::string out(text.size() * 3 + 1, '\0');
    out.resize(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(),
                                   static_cast<int>(out.size()), nullptr, nullptr));
    return out;
}

std::wstring textOf(HWND window) {
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
    return text;
}

// The dialog an NSIS program shows (its pages' frame, or a message box): the only
// visible top-level dialogs in the test's prefix are its.
HWND nsisWindow() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            wchar_t kind[16] = {};
            GetClassNameW(window, kind, 16);
            DWORD pid = 0;
            GetWindowThreadProcessId(window, &pid);
            if (pid != GetCurrentProcessId() && IsWindowVisible(window) && std::wstring(kind) == L"#32770") {
                *reinterpret_cast<HWND*>(param) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Everything the window shows: its title, then its visible controls' texts, in the order
// Windows keeps them, line breaks shown as " / ".
std::vector<std::wstring> textsOf(HWND window) {
    std::vector<std::wstring> texts{textOf(window)};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            std::wstring text;
            for (wchar_t c : textOf(child)) {
                if (c != L'\r' && c != L'\n')
                    text += c;
                else if (text.size() < 3 || text.compare(text.size() - 3, 3, L" / ") != 0)
                    text += L" / ";
            }
            if (IsWindowVisible(child) && !text.empty())
                reinterpret_cast<std::vector<std::wstring>*>(param)->push_back(text);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// the page of the progress bar, even once the bar is hidden at its end
bool showsProgress(HWND window) {
    bool found = false;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            wchar_t kind[32] = {};
            GetClassNameW(child, kind, 32);
            if (lstrcmpiW(kind, PROGRESS_CLASSW) == 0)
                *reinterpret_cast<bool*>(param) = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Returns once the thread that owns WINDOW takes messages again, between two of its steps:
// a page read then is not one half built or half taken down. False if not within a minute.
bool settled(HWND window) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored) != 0;
}

// The button Enter presses in a message box: the one with the focus, which the box gives its
// default, else the one the box names its default, else Yes.
HWND defaultButton(HWND box) {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &thread) && thread.hwndFocus &&
        GetParent(thread.hwndFocus) == box) {
        wchar_t kind[16] = {};
        GetClassNameW(thread.hwndFocus, kind, 16);
        if (lstrcmpiW(kind, L"Button") == 0)
            return thread.hwndFocus;
    }
    const LRESULT id = SendMessageW(box, DM_GETDEFID, 0, 0);
    const HWND button = HIWORD(id) == DC_HASDEFID ? GetDlgItem(box, LOWORD(id)) : nullptr;
    return button ? button : GetDlgItem(box, IDYES);
}

void clearTickedBoxes(HWND window) {
    EnumChildWindows(
        window,
        [](HWND child, LPARAM) -> BOOL {
            wchar_t kind[16] = {};
            GetClassNameW(child, kind, 16);
            const LONG style = GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK;
            if (lstrcmpiW(kind, L"Button") == 0 && IsWindowVisible(child) &&
                (style == BS_AUTOCHECKBOX || style == BS_CHECKBOX) &&
                SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED)
                SendMessageW(child, BM_SETCHECK, BST_UNCHECKED, 0);
            return TRUE;
        },
        0);
}

int walkPages(int argc, wchar_t** argv) {
    PROCESS_INFORMATION started{};
    if (!startVerbatim(argc, argv, started))
        return 2;
    HANDLE shower = nullptr;  // the process whose windows these are
    std::vector<std::wstring> last;
    int shown = 0;
    bool pressed = false;
    std::pair<HWND, HWND> shownPage{};
    HWND frame = nullptr;  // the window that holds the pages
    // Each step waits at most a minute, by the clock, for something to happen: a window,
    // another page, the default button enabled (the files are being copied), the end.
    for (ULONGLONG since = GetTickCount64(); GetTickCount64() - since < 60000;) {
        const HWND window = nsisWindow();
        if (!window) {
            if (shower ? WaitForSingleObject(shower, 100) == WAIT_OBJECT_0 : false)
                break;
            if (!shower)
                Sleep(100);
            continue;
        }
        if (!shower) {
            DWORD pid = 0;
            GetWindowThreadProcessId(window, &pid);
            shower = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, pid);
        }
        // Pressed once a page, then not again until another page shows (a page of NSIS's
        // is a dialog of its own inside the window): a second press would leave it unread.
        const auto pageOf = [](HWND w) { return std::make_pair(w, FindWindowExW(w, nullptr, L"#32770", nullptr)); };
        const std::pair<HWND, HWND> page = pageOf(window);
        // NSIS fills a page in before it shows it, and between two pages the frame has
        // none: its buttons then belong to no page yet (the last page's "Chiudi" before
        // it reads "Fine"). A message box is another window, with no page ever.
        if (page.second && !frame)
            frame = window;
        if (window == frame && !(page.second && IsWindowVisible(page.second))) {
            Sleep(100);
            continue;
        }
        // All that decides the press is read from this page, then the page is checked to be
        // still the one shown, unchanged: the progress page moves on by itself, and the
        // next page's frame buttons show while the progress page is still there.
        if (!settled(window))
            continue;
        const HWND shownNow = page.second ? page.second : window;  // a message box has no page
        const std::vector<std::wstring> texts = textsOf(window);
        const bool progress = showsProgress(shownNow);
        const HWND answer = page.second ? nullptr : defaultButton(window);
        const HWND next = GetDlgItem(window, IDOK);
        const bool ready = next && IsWindowEnabled(next) && IsWindowVisible(next);
        if (!settled(window) || pageOf(window) != page || !IsWindow(shownNow) ||
            textsOf(window) != texts)
            continue;
        if (texts != last) {
            ++shown;
            for (const std::wstring& text : texts)
                std::printf("window %d: %s\n", shown, utf8(text).c_str());
            std::fflush(stdout);
            last = texts;
            since = GetTickCount64();
        }
        if (page != shownPage) {
            shownPage = page;
            pressed = false;
        }
        if (!pressed && answer) {
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(answer), BN_CLICKED),
                         reinterpret_cast<LPARAM>(answer));
            pressed = true;
        } else if (!pressed && ready && !progress) {
            clearTickedBoxes(window);
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(next));
            pressed = true;
        }
        Sleep(100);
    }
    int status = 1;
    if (!shower) {
        std::printf("FAIL: no window within a minute\n");
        TerminateProcess(started.hProcess, 1);
    } else if (WaitForSingleObject(shower, 0) != WAIT_OBJECT_0) {
        std::printf("FAIL: window %d unchanged for a minute\n", shown);
        TerminateProcess(shower, 1);
    } else {
        status = statusOf(shower);
    }
    if (shower)
        CloseHandle(shower);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && (std::string(argv[1]) == "--run" || std::string(argv[1]) == "--pages")) {
        int count = 0;
        wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
        return std::string(argv[1]) == "--run" ? runVerbatim(count, wide) : walkPages(count, wide);
    }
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
