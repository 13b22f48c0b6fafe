// Loaded with LD_PRELOAD into velmora-qrb, so that the log tests can meet what a disk or
// another program does to a log in the middle of a run: read() of one file (by inode)
// fails, or something is appended to it, or it is removed, or a signal arrives, once its
// reading has started PASS times over and reached OFFSET.
//   VELMORA_SHIM_INODE   the file's inode          VELMORA_SHIM_PASS    1 or 2 (default 1)
//   VELMORA_SHIM_OFFSET  bytes into the file
//   VELMORA_SHIM_ACTION  eio | append:TEXT | remove | signal:N
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace {

int passes = 0;
bool done = false;

long long env(const char* name, long long fallback) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::atoll(v) : fallback;
}

}  // namespace

extern "C" ssize_t read(int fd, void* to, size_t room) {
    using Read = ssize_t (*)(int, void*, size_t);
    static const Read real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    struct stat st;
    const long long inode = env("VELMORA_SHIM_INODE", -1);
    if (inode < 0 || fstat(fd, &st) != 0 || static_cast<long long>(st.st_ino) != inode)
        return real(fd, to, room);
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (at == 0)
        ++passes;
    if (passes < env("VELMORA_SHIM_PASS", 1) || at < env("VELMORA_SHIM_OFFSET", 0))
        return real(fd, to, room);
    const char* action = std::getenv("VELMORA_SHIM_ACTION");
    if (action == nullptr || std::strcmp(action, "eio") == 0) {
        errno = EIO;
        return -1;
    }
    if (!done && std::strncmp(action, "append:", 7) == 0) {
        done = true;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
        const int out = open(path, O_WRONLY | O_APPEND);
        if (out >= 0) {
            (void)!write(out, action + 7, std::strlen(action + 7));
            close(out);
        }
    } else if (!done && std::strcmp(action, "remove") == 0) {
        done = true;
        char link[64], path[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = readlink(link, path, sizeof path - 1);
        if (n > 0) {
            path[n] = '\0';
            unlink(path);
        }
    } else if (!done && std::strncmp(action, "signal:", 7) == 0) {
        done = true;
        raise(std::atoi(action + 7));
    }
    return real(fd, to, room);
}
