// The Windows platform calls on real top-level windows: the topmost band and the URL that
// reaches the browser.
//
//   velmora_platform_calls_test RECORD_FILE
// RECORD_FILE is where the recording browser registered for the prefix writes the
// arguments it was started with, one a line.

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "mainwindow/qrbmdl/platform.h"

namespace {

std::string gRecordFile;

class TopLevelWindow {
public:
    TopLevelWindow(const wchar_t* title, int x, int y) {
        static const ATOM kClass = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = DefWindowProcW;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"VelmoraWineTest";
            return RegisterClassW(&wc);
        }();
        hwnd_ = CreateWindowExW(0, MAKEINTATOM(kClass), title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, 320, 200,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        pump();
    }
    ~TopLevelWindow() { DestroyWindow(hwnd_); }
    TopLevelWindow(const TopLevelWindow&) = delete;
    TopLevelWindow& operator=(const TopLevelWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    velmora::NativeWindow native() const { return reinterpret_cast<velmora::NativeWindow>(hwnd_); }
    bool topmost() const { return (GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
    RECT rect() const {
        RECT r{};
        GetWindowRect(hwnd_, &r);
        return r;
    }

    static void pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

private:
    HWND hwnd_ = nullptr;
};

// Whether a lies above b in the desktop's z-order (top to bottom).
bool above(HWND a, HWND b) {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == a)
            return true;
        if (w == b)
            return false;
    }
    return false;
}

std::string text(const RECT& r) {
    std::ostringstream s;
    s << r.left << ',' << r.top << ' ' << r.right - r.left << 'x' << r.bottom - r.top;
    return s.str();
}

TEST(SetWindowPos, TakesTheWindowIntoTheTopmostBandAndOutInPlace) {
    velmora::PlatformCalls& calls = *velmora::Win32PlatformCalls();
    TopLevelWindow main(L"main", 100, 80);
    TopLevelWindow other(L"other", 160, 120);  // the newer window starts above
    ASSERT_TRUE(above(other.hwnd(), main.hwnd()));
    ASSERT_FALSE(main.topmost());
    const std::string where = text(main.rect());

    calls.SetWindowPos(main.native(), velmora::kHwndTopmost, 0, 0, 0, 0, velmora::kSwpNoSizeNoMove);
    TopLevelWindow::pump();
    EXPECT_TRUE(main.topmost());
    EXPECT_TRUE(above(main.hwnd(), other.hwnd()));
    EXPECT_EQ(text(main.rect()), where);

    // a new ordinary window does not get above a topmost one
    TopLevelWindow newer(L"newer", 220, 160);
    EXPECT_TRUE(above(main.hwnd(), newer.hwnd()));

    calls.SetWindowPos(main.native(), velmora::kHwndNoTopmost, 0, 0, 0, 0, velmora::kSwpNoSizeNoMove);
    TopLevelWindow::pump();
    EXPECT_FALSE(main.topmost());
    EXPECT_TRUE(IsWindowVisible(main.hwnd()));
    EXPECT_EQ(text(main.rect()), where);
    EXPECT_FALSE(other.topmost());
}

std::string recorded() {
    std::ifstream in(gRecordFile, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ShellExecuteA, HandsTheUrlToTheBrowserUnchanged) {
    const char* const kUrl = "https://example.org/citt\xC3\xA0";  // UTF-8, as the windows hold it
    DeleteFileA(gRecordFile.c_str());
    TopLevelWindow owner(L"owner", 100, 80);

    velmora::Win32PlatformCalls()->ShellExecuteA(owner.native(), nullptr, kUrl, nullptr, "c:\\",
                                                 velmora::kSwShowNormal);
    // the browser starts in a process of its own: wait for its record, a minute at most
    for (int i = 0; i < 1200 && GetFileAttributesA(gRecordFile.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(50);
    EXPECT_EQ(recorded(), std::string(kUrl) + "\n");
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RECORD_FILE\n", argv[0]);
        return 2;
    }
    gRecordFile = argv[1];
    return RUN_ALL_TESTS();
}
