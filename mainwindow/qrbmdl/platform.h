// The two calls that exist only on Windows, behind one interface so the windows can be
// tested with a recording fake and run on Linux desktops. Standard C++ only: the Windows
// implementation includes nothing but <windows.h> beside it.
#pragma once

#include <cstdint>
#include <functional>

namespace velmora {

/// A native window handle as a plain value: an HWND on Windows, an X11 window id or
/// Qt's WId elsewhere.
using NativeWindow = std::uintptr_t;

inline constexpr long kHwndTopmost = -1;
inline constexpr long kHwndNoTopmost = -2;
inline constexpr unsigned kSwpNoSizeNoMove = 3;  // SWP_NOSIZE | SWP_NOMOVE
inline constexpr int kSwShowNormal = 1;

class PlatformCalls {
public:
    virtual ~PlatformCalls() = default;

    /// user32 SetWindowPos: with insertAfter -1 or -2 and flags 3 the window enters or
    /// leaves the topmost band without moving. The result is not looked at.
    virtual void SetWindowPos(NativeWindow hwnd, long insertAfter, int x, int y, int cx, int cy,
                              unsigned flags) = 0;

    /// shell32 ShellExecuteA: the default handler opens file. Strings are UTF-8 here and
    /// converted to the ANSI code page by the Windows implementation; null stays null.
    /// failed, where given, runs once on the user-interface thread when no handler could be
    /// started: at once for a result of 32 or less on Windows; on Linux when xdg-open is
    /// missing or ends with an error status, which may be after this call has returned
    /// (xdg-open may wait for the browser it starts). It never runs for a handler that opened.
    virtual void ShellExecuteA(NativeWindow owner, const char* verb, const char* file, const char* parameters,
                               const char* directory, int showCommand, std::function<void()> failed) = 0;

    /// The same where nobody waits for a failure: a default argument of the virtual call
    /// would be the caller's static type's, not the implementation's.
    void ShellExecuteA(NativeWindow owner, const char* verb, const char* file, const char* parameters,
                       const char* directory, int showCommand) {
        ShellExecuteA(owner, verb, file, parameters, directory, showCommand, {});
    }
};

/// The Windows implementation: user32 and shell32 themselves (platform_win32.cpp, built on
/// Windows only).
PlatformCalls* Win32PlatformCalls();

/// The same effects on a Linux desktop (platform_linux.cpp, built elsewhere): on X11 the
/// EWMH _NET_WM_STATE_ABOVE state asked of the window manager for the mapped window,
/// otherwise Qt's stays-on-top hint; URLs go to the user's default handler through
/// xdg-open, found on PATH.
PlatformCalls* LinuxPlatformCalls();

}  // namespace velmora
