// velmora-qrb.exe on a real console and redirected: a console of code page 850, as an
// Italian Windows has, must show the wide characters the tool meant (read back from the
// screen buffer), and a redirected stream must hold the same text as UTF-8 bytes. With
// VELMORA_ROTCTLD_PORT set (with_rotctld.sh), --wait's position line too: redrawn in place
// on the console, no terminal sequence left on the screen.
//
//   console_test.exe VELMORA-QRB.EXE WORK-FOLDER
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::wstring arguments;  // after the program's name; WORK stands for the work folder
    bool onStderr;
    std::wstring expected;  // a piece the text must hold
};

std::wstring replaced(std::wstring text, const std::wstring& what, const std::wstring& with) {
    for (std::size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::wstring wide(const std::string& utf8, bool& valid) {
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    valid = n > 0 || utf8.empty();
    std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

std::string narrow(const std::wstring& w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

HANDLE inheritable(const wchar_t* name, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    return CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs the program with these handles; its exit status, or -1 when it did not start.
long run(const std::wstring& program, const std::wstring& arguments, HANDLE in, HANDLE out, HANDLE err) {
    std::wstring line = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in;
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(pi.hProcess, &status);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<long>(status);
}

// The screen's rows down to the cursor, their trailing blanks dropped, one '\n' a row.
std::wstring screen(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    GetConsoleScreenBufferInfo(console, &info);
    std::wstring text;
    std::vector<wchar_t> row(static_cast<std::size_t>(info.dwSize.X));
    for (SHORT y = 0; y < info.dwCursorPosition.Y; ++y) {
        DWORD got = 0;
        ReadConsoleOutputCharacterW(console, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &got);
        std::wstring line(row.data(), got);
        line.erase(line.find_last_not_of(L' ') + 1);
        text += line + L"\n";
    }
    return text;
}

void clear(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    GetConsoleScreenBufferInfo(console, &info);
    DWORD done = 0;
    FillConsoleOutputCharacterW(console, L' ', static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y),
                                COORD{0, 0}, &done);
    SetConsoleCursorPosition(console, COORD{0, 0});
}

std::string readFile(const std::wstring& path) {
    std::string bytes;
    if (std::FILE* f = _wfopen(path.c_str(), L"rb")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            bytes.append(buf, n);
        std::fclose(f);
    }
    return bytes;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: console_test VELMORA-QRB.EXE WORK-FOLDER\n");
        return 2;
    }
    const std::wstring program = argv[1], work = argv[2];
    const std::wstring folder = work + L"\\Log \u00e8";
    CreateDirectoryW(work.c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);

    const Case cases[] = {
        {"help", L"-h", false, L"FILE \u00e8 sostituito"},
        {"pair", L"JN61FV JN45FL", false, L"azimut locale 322\u00b0"},
        {"unknown option", L"--citt\u00e0", true, L"opzione sconosciuta: --citt\u00e0\n"},
        // a path outside code page 1252 in a folder with an accent, named as typed
        {"missing log", L"--edi \"" + folder + L"\\\u017b\u00f3\u0142w.edi\"", true,
         L"velmora-qrb: " + folder + L"\\\u017b\u00f3\u0142w.edi: file inesistente\n"},
    };

    // a console of our own, whatever this program was started with; the C runtime's own
    // streams stay where they were, for the report
    FreeConsole();
    if (!AllocConsole()) {
        std::fprintf(stderr, "FAIL: no console could be made (error %lu)\n", GetLastError());
        return 1;
    }
    SetConsoleOutputCP(850);
    const HANDLE console = inheritable(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    const HANDLE keyboard = inheritable(L"CONIN$", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    // wider than any line the cases write, so that none wraps
    SetConsoleScreenBufferSize(console, COORD{400, 400});

    int failed = 0;
    const auto fail = [&](const Case& c, const std::string& why) {
        std::printf("FAIL %s: %s\n", c.name, why.c_str());
        ++failed;
    };
    const char* const port = std::getenv("VELMORA_ROTCTLD_PORT");
    for (const Case& c : port ? std::vector<Case>{} : std::vector<Case>(std::begin(cases), std::end(cases))) {
        const std::wstring arguments = c.arguments;
        // redirected: the bytes of the stream asked for
        const std::wstring outFile = work + L"\\out.txt", errFile = work + L"\\err.txt";
        const HANDLE out = inheritable(outFile.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
        const HANDLE err = inheritable(errFile.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
        const long redirectedStatus = run(program, arguments, keyboard, out, err);
        CloseHandle(out);
        CloseHandle(err);
        const std::string bytes = readFile(c.onStderr ? errFile : outFile);
        bool valid = false;
        const std::wstring redirected = replaced(wide(bytes, valid), L"\r\n", L"\n");
        if (!valid)
            fail(c, "the redirected output is not UTF-8");
        if (redirected.find(c.expected) == std::wstring::npos)
            fail(c, "the redirected output misses \"" + narrow(c.expected) + "\": " + bytes);

        // on the console: the same text, as wide characters
        clear(console);
        const long consoleStatus = run(program, arguments, keyboard, console, console);
        const std::wstring shown = screen(console);
        if (consoleStatus != redirectedStatus || consoleStatus < 0)
            fail(c, "status " + std::to_string(consoleStatus) + " on the console, " + std::to_string(redirectedStatus) +
                        " redirected");
        if (shown != redirected)
            fail(c, "the console shows\n" + narrow(shown) + "\nnot\n" + narrow(redirected));
    }
    // the dummy rotator turns from 0 to -58.6 in some ten seconds, the line redrawn twice a
    // second; what stays is the last position read, and the arrival below it
    if (port) {
        const Case c{"--wait", L"", false, L""};
        bool valid = false;
        const std::wstring address = L"127.0.0.1:" + wide(port, valid);
        clear(console);
        const long status = run(program, L"--rotctld " + address + L" --wait JN61FV FN31PR", keyboard, console, console);
        const std::wstring shown = screen(console);
        std::vector<std::wstring> lines;
        for (std::size_t from = 0, lf; (lf = shown.find(L'\n', from)) != std::wstring::npos; from = lf + 1)
            lines.push_back(shown.substr(from, lf - from));
        const std::wstring arrived = L"Arrivato: ";
        const bool shape = lines.size() == 3 && lines[2].rfind(arrived, 0) == 0;
        if (status != 0)
            fail(c, "status " + std::to_string(status));
        if (!shape || lines[0] != L"Percorso corto JN61FV FN31PR: 301,4\u00b0, inviato \"P -58.6 0\" a " + address ||
            lines[1] != L"Posizione: " + lines[2].substr(arrived.size()))
            fail(c, "the console shows\n" + narrow(shown));
    }
    std::printf("%s: %zu cases, %d failures\n", failed ? "FAIL" : "PASS", port ? std::size_t{1} : std::size(cases), failed);
    return failed ? 1 : 0;
}
