// Starts Velmora.exe and writes what the screen shows of its window, frame included, as a
// 24-bit BMP once the window has settled; then closes it as a user would. For the Windows
// mode of scripts/screenshots.sh, under Wine.
//
//   velmora_startup_shot OUT.bmp PATH\Velmora.exe [ARGUMENT...]
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "startup_window.h"

namespace {

bool writeBmp(const char* file, HDC screen, const RECT& r) {
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);

    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;  // rows bottom up, as BMP files keep them
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    const int stride = (width * 3 + 3) & ~3;
    std::vector<unsigned char> pixels(static_cast<size_t>(stride) * height);
    GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);

    BITMAPFILEHEADER header{};
    header.bfType = 0x4d42;  // "BM"
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + static_cast<DWORD>(pixels.size());
    FILE* out = std::fopen(file, "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(&header, sizeof header, 1, out) == 1 && std::fwrite(&info, sizeof info, 1, out) == 1 &&
                         std::fwrite(pixels.data(), pixels.size(), 1, out) == 1;
    return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: velmora_startup_shot OUT.bmp PATH\\Velmora.exe [ARGUMENT...]\n");
        return 2;
    }
    std::string commandLine = std::string("\"") + argv[2] + "\"";
    for (int i = 3; i < argc; ++i)
        commandLine += std::string(" \"") + argv[i] + "\"";
    PROCESS_INFORMATION process{};
    if (!velmora_wine::startProgram(argv[2], commandLine, process)) {
        std::fprintf(stderr, "%s does not start (error %lu)\n", argv[2], GetLastError());
        return 1;
    }
    const HWND window = velmora_wine::waitForWindow(process);
    bool shot = false;
    if (window) {
        Sleep(1000);  // painted, the caption included
        RECT r{};
        GetWindowRect(window, &r);
        HDC screen = GetDC(nullptr);
        shot = writeBmp(argv[1], screen, r);
        ReleaseDC(nullptr, screen);
        PostMessageA(window, WM_CLOSE, 0, 0);
    } else {
        std::fprintf(stderr, "no window \"Velmora\" within 30 s\n");
    }
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return shot ? 0 : 1;
}
