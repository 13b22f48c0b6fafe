// A rotctld that answers as a test tells it to: silent, half a line, a refusal, limits of
// its choosing, stray lines. One connection at a time on a free loopback port; it records each line it
// receives, so a test can tell what reached the wire. POSIX sockets or Winsock.
#pragma once

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace velmora::testing {

class FakeRotctld {
public:
    struct Answer {
        std::string bytes;   // sent as they are
        bool close = false;  // then the connection is closed
        std::string later = {};  // sent 100 ms after bytes, before the next line is read: a stray
    };
    /// Answers each line received (without its LF).
    using Script = std::function<Answer(const std::string& line)>;

    /// What rotctld writes before the report of a command sent in the extended form ("+P 1 0"
    /// gives "set_pos: 1 0"), "" for a plain one.
    static std::string Echo(const std::string& line) {
        if (line.empty() || line[0] != '+')
            return "";
        const std::size_t space = line.find(' ');
        const std::string verb = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
        const std::string rest = space == std::string::npos ? "" : line.substr(space);
        const char* name = verb == "P" ? "set_pos" : verb == "p" ? "get_pos" : verb == "S" ? "stop"
                         : verb == "K" ? "park" : "unknown";
        return std::string(name) + ":" + rest + "\n";
    }

    /// A rotator with these limits that stays where it is (p answers its position) and
    /// takes every command, or answers P with RPRT -1 (refuseTurns); in either form,
    /// plain or extended, as it is asked.
    static Script Rotator(const std::string& minAz, const std::string& maxAz, bool refuseTurns = false) {
        return [=](const std::string& line) -> Answer {
            if (line == "\\dump_state")
                return {"1\n1\nmin_az=" + minAz + "\nmax_az=" + maxAz + "\nmin_el=0.000000\nmax_el=90.000000\ndone\n"};
            const bool extended = !line.empty() && line[0] == '+';
            const std::string command = extended ? line.substr(1) : line;
            if (command == "p")
                return {extended ? Echo(line) + "Azimuth: 0.000000\nElevation: 0.000000\nRPRT 0\n" : "0.000000\n0.000000\n"};
            if (command.rfind("P ", 0) == 0 && refuseTurns)
                return {Echo(line) + "RPRT -1\n"};
            return {Echo(line) + "RPRT 0\n"};
        };
    }

    explicit FakeRotctld(Script script) : script_(std::move(script)) {
#ifdef _WIN32
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
#endif
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 4);
        socklen_t length = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }

    ~FakeRotctld() {
        stop_ = true;
        thread_.join();
        closeSocket(listener_);
#ifdef _WIN32
        WSACleanup();
#endif
    }

    int port() const { return port_; }

    std::vector<std::string> received() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

private:
#ifdef _WIN32
    using Native = SOCKET;
    static void closeSocket(Native s) { closesocket(s); }
#else
    using Native = int;
    static void closeSocket(Native s) { ::close(s); }
#endif

    // Waits up to 50 ms for s to be readable, so that stop_ is seen soon.
    static bool readable(Native s) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(s, &set);
        timeval tv{0, 50000};
        return ::select(static_cast<int>(s) + 1, &set, nullptr, nullptr, &tv) > 0;
    }

    void serve() {
        while (!stop_) {
            if (!readable(listener_))
                continue;
            const Native c = ::accept(listener_, nullptr, nullptr);
            talk(c);
            closeSocket(c);
        }
    }

    void talk(Native c) {
        std::string pending;
        while (!stop_) {
            if (!readable(c))
                continue;
            char chunk[256];
            const int n = static_cast<int>(::recv(c, chunk, sizeof chunk, 0));
            if (n <= 0)
                return;
            pending.append(chunk, static_cast<std::size_t>(n));
            for (std::size_t lf; (lf = pending.find('\n')) != std::string::npos;) {
                const std::string line = pending.substr(0, lf);
                pending.erase(0, lf + 1);
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    received_.push_back(line);
                }
                const Answer a = script_(line);
                if (!a.bytes.empty())
                    ::send(c, a.bytes.data(), static_cast<int>(a.bytes.size()), 0);
                if (!a.later.empty()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    ::send(c, a.later.data(), static_cast<int>(a.later.size()), 0);
                }
                if (a.close)
                    return;
            }
        }
    }

    Script script_;
    Native listener_;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> received_;
};

}  // namespace velmora::testing
