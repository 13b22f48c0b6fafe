#include "socket.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace velmora::rotator {
namespace {

constexpr std::intptr_t kClosed = -1;
constexpr int kSliceMs = 50;  // how soon a raised cancel flag is seen

#ifdef _WIN32
using Native = SOCKET;
struct Winsock {
    Winsock() {
        WSADATA data;
        ok = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~Winsock() {
        if (ok)
            WSACleanup();
    }
    bool ok = false;
};
bool startNetwork() {
    static Winsock winsock;
    return winsock.ok;
}
int lastError() { return WSAGetLastError(); }
bool inProgress(int e) { return e == WSAEWOULDBLOCK || e == WSAEINPROGRESS; }
bool wouldBlock(int e) { return e == WSAEWOULDBLOCK; }
bool refused(int e) { return e == WSAECONNREFUSED; }
void closeNative(Native s) { closesocket(s); }
bool makeNonBlocking(Native s) {
    u_long on = 1;
    return ioctlsocket(s, FIONBIO, &on) == 0;
}
constexpr int kSendFlags = 0;
#else
using Native = int;
bool startNetwork() { return true; }
int lastError() { return errno; }
bool inProgress(int e) { return e == EINPROGRESS; }
bool wouldBlock(int e) { return e == EAGAIN || e == EWOULDBLOCK || e == EINTR; }
bool refused(int e) { return e == ECONNREFUSED; }
void closeNative(Native s) { ::close(s); }
bool makeNonBlocking(Native s) {
    const int flags = fcntl(s, F_GETFL, 0);
    return flags >= 0 && fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0 && fcntl(s, F_SETFD, FD_CLOEXEC) == 0;
}
constexpr int kSendFlags = MSG_NOSIGNAL;  // a closed peer is a status, not a signal
#endif

Native native(std::intptr_t h) { return static_cast<Native>(h); }

using Clock = std::chrono::steady_clock;
int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// getaddrinfo has no timeout of its own (a resolver may take its time, or never answer):
// it runs on a thread of its own, and a wait that gives up leaves the thread to finish,
// and free what it found, alone.
struct Lookup {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;
    int rc = 0;
    addrinfo* found = nullptr;
};

Socket::Status lookUp(const std::string& host, const std::string& service, Clock::time_point deadline,
                      const std::atomic<bool>* cancel, addrinfo*& found) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    const auto lookup = std::make_shared<Lookup>();
    auto work = [lookup, host, service, hints] {
        addrinfo* result = nullptr;
        const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &result);
        const std::lock_guard<std::mutex> lock(lookup->mutex);
        if (lookup->abandoned) {
            if (rc == 0 && result)
                freeaddrinfo(result);
            return;
        }
        lookup->rc = rc;
        lookup->found = result;
        lookup->done = true;
        lookup->finished.notify_all();
    };
    try {
        std::thread(work).detach();
    } catch (const std::system_error&) {
        work();  // no thread to be had: the look-up waits as it would without one
    }
    std::unique_lock<std::mutex> lock(lookup->mutex);
    while (!lookup->done) {
        const bool cancelled = cancel && cancel->load();
        if (cancelled || remainingMs(deadline) == 0) {
            lookup->abandoned = true;
            return cancelled ? Socket::Status::Cancelled : Socket::Status::SlowResolver;
        }
        lookup->finished.wait_for(lock, std::chrono::milliseconds(std::min(kSliceMs, remainingMs(deadline))));
    }
    if (lookup->rc == EAI_AGAIN)
        return Socket::Status::NoResolver;
    if (lookup->rc != 0 || !lookup->found) {
        if (lookup->rc == 0 && lookup->found)
            freeaddrinfo(lookup->found);
        return Socket::Status::UnknownHost;
    }
    found = lookup->found;
    return Socket::Status::Ok;
}

}  // namespace

Socket::Socket(const std::atomic<bool>* cancel) : handle_(kClosed), cancel_(cancel) {}

Socket::~Socket() { close(); }

bool Socket::isOpen() const { return handle_ != kClosed; }

void Socket::close() {
    if (handle_ != kClosed)
        closeNative(native(handle_));
    handle_ = kClosed;
}

Socket::Status Socket::wait(Wait what, int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (cancel_ && cancel_->load())
            return Status::Cancelled;
        const int slice = std::min(kSliceMs, remainingMs(deadline));
#ifdef _WIN32
        fd_set set, errors;
        FD_ZERO(&set);
        FD_ZERO(&errors);
        FD_SET(native(handle_), &set);
        FD_SET(native(handle_), &errors);  // a failed connect shows here on Windows
        timeval tv{slice / 1000, (slice % 1000) * 1000};
        const int n = select(0, what == Wait::Read ? &set : nullptr, what == Wait::Write ? &set : nullptr, &errors, &tv);
#else
        pollfd p{native(handle_), static_cast<short>(what == Wait::Read ? POLLIN : POLLOUT), 0};
        const int n = poll(&p, 1, slice);
        if (n < 0 && errno == EINTR)
            continue;
#endif
        if (n < 0)
            return Status::Error;
        if (n > 0)
            return Status::Ok;
        if (remainingMs(deadline) == 0)
            return Status::Timeout;
    }
}

Socket::Status Socket::connect(const std::string& host, int port, int timeoutMs) {
    close();
    if (!startNetwork())
        return Status::Error;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    addrinfo* found = nullptr;
    if (const Status s = lookUp(host, std::to_string(port), deadline, cancel_, found); s != Status::Ok)
        return s;
    Status status = Status::Error;
    for (addrinfo* a = found; a; a = a->ai_next) {
        Native s = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
#ifdef _WIN32
        if (s == INVALID_SOCKET)
            continue;
#else
        if (s >= 0 && s <= 2) {  // a standard stream was closed: leave its number free
            const int moved = fcntl(s, F_DUPFD_CLOEXEC, 3);
            ::close(s);
            s = moved;
        }
        if (s < 0)
            continue;
#endif
        handle_ = static_cast<std::intptr_t>(s);
        if (!makeNonBlocking(s)) {
            close();
            continue;
        }
        int rc = ::connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen));
        if (rc != 0 && inProgress(lastError())) {
            status = wait(Wait::Write, remainingMs(deadline));
            if (status != Status::Ok) {
                close();
                if (status == Status::Timeout || status == Status::Cancelled)
                    break;
                continue;
            }
            int error = 0;
            socklen_t length = sizeof error;
            getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length);
            rc = error == 0 ? 0 : -1;
            if (rc != 0)
                status = refused(error) ? Status::Refused : Status::Error;
        } else if (rc != 0) {
            status = refused(lastError()) ? Status::Refused : Status::Error;
        }
        if (rc == 0) {
            int on = 1;  // one short line at a time: no waiting for more to fill a packet
            setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
            freeaddrinfo(found);
            return Status::Ok;
        }
        close();
    }
    freeaddrinfo(found);
    return status;
}

Socket::Status Socket::send(std::string_view data, int timeoutMs) {
    if (!isOpen())
        return Status::Closed;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!data.empty()) {
        const auto n = ::send(native(handle_), data.data(), static_cast<int>(data.size()), kSendFlags);
        if (n > 0) {
            data.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && wouldBlock(lastError())) {
            if (const Status s = wait(Wait::Write, remainingMs(deadline)); s != Status::Ok)
                return s;
            continue;
        }
        return Status::Closed;
    }
    return Status::Ok;
}

Socket::Status Socket::receive(std::string& buffer, std::size_t maxBytes, int timeoutMs) {
    if (!isOpen())
        return Status::Closed;
    if (buffer.size() >= maxBytes)
        return Status::Ok;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    char chunk[512];
    for (;;) {
        const std::size_t room = std::min(sizeof chunk, maxBytes - buffer.size());
        const auto n = ::recv(native(handle_), chunk, static_cast<int>(room), 0);
        if (n > 0) {
            buffer.append(chunk, static_cast<std::size_t>(n));
            return Status::Ok;
        }
        if (n == 0)
            return Status::Closed;
        if (!wouldBlock(lastError()))
            return Status::Closed;  // reset by the peer, as good as closed
        if (const Status s = wait(Wait::Read, remainingMs(deadline)); s != Status::Ok)
            return s;
    }
}

}  // namespace velmora::rotator
