// user32 and shell32 themselves; built for Windows only.

#include <windows.h>

#include <string>

#include "mainwindow/qrbmdl/platform.h"

namespace velmora {
namespace {

std::string toAnsi(const char* utf8) {
    const int wideLen = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLen > 0 ? wideLen : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), wideLen);
    const int ansiLen = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(ansiLen > 0 ? ansiLen : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, ansi.data(), ansiLen, nullptr, nullptr);
    return ansi;
}

class Win32Calls final : public PlatformCalls {
public:
    void SetWindowPos(NativeWindow hwnd, long insertAfter, int x, int y, int cx, int cy, unsigned flags) override {
        ::SetWindowPos(reinterpret_cast<HWND>(hwnd), reinterpret_cast<HWND>(static_cast<INT_PTR>(insertAfter)), x, y,
                       cx, cy, flags);
    }

    void ShellExecuteA(NativeWindow owner, const char* verb, const char* file, const char* parameters,
                       const char* directory, int showCommand, std::function<void()> failed) override {
        const std::string ansiFile = toAnsi(file ? file : "");
        const HINSTANCE result = ::ShellExecuteA(reinterpret_cast<HWND>(owner), verb, ansiFile.c_str(), parameters,
                                                 directory, showCommand);
        // an error code posing as a handle: 32 and below mean nothing was opened
        if (reinterpret_cast<INT_PTR>(result) <= 32 && failed)
            failed();
    }
};

}  // namespace

PlatformCalls* Win32PlatformCalls() {
    static Win32Calls calls;
    return &calls;
}

}  // namespace velmora

