// A PlatformCalls that only records what it is asked to do.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "mainwindow/qrbmdl/platform.h"

namespace velmora::testing {

struct WindowPosCall {
    NativeWindow hwnd;
    long insertAfter;
    int x, y, cx, cy;
    unsigned flags;
};

struct ShellCall {
    NativeWindow owner;
    std::optional<std::string> verb, file, parameters, directory;
    int show;
};

class RecordingPlatformCalls final : public PlatformCalls {
public:
    std::vector<WindowPosCall> windowPos;
    std::vector<ShellCall> shell;

    /// Whether the recorded opening reports that no handler could be started.
    bool shellFails = false;

    void SetWindowPos(NativeWindow hwnd, long insertAfter, int x, int y, int cx, int cy, unsigned flags) override {
        windowPos.push_back({hwnd, insertAfter, x, y, cx, cy, flags});
    }
    void ShellExecuteA(NativeWindow owner, const char* verb, const char* file, const char* parameters,
                       const char* directory, int show, std::function<void()> failed) override {
        auto text = [](const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; };
        shell.push_back({owner, text(verb), text(file), text(parameters), text(directory), show});
        if (shellFails && failed)
            failed();
    }
    std::vector<long> insertAfters() const {
        std::vector<long> out;
        for (const auto& c : windowPos)
            out.push_back(c.insertAfter);
        return out;
    }
    void clear() {
        windowPos.clear();
        shell.clear();
        shellFails = false;
    }
};

}  // namespace velmora::testing
