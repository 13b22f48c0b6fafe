// A TCP connection that never blocks longer than it is told to: POSIX sockets or Winsock,
// non-blocking, every wait bounded by a timeout and cut short by a cancel flag. Enough for
// a line protocol; nothing of rotctld in here.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::rotator {

class Socket {
public:
    enum class Status {
        Ok,
        UnknownHost,  // the name does not resolve
        NoResolver,   // the name could not be looked up now (the resolver failed for the time being)
        SlowResolver, // the name's look-up took longer than the time given
        Refused,      // nobody listens there (or a firewall says so)
        Timeout,      // no connection, or nothing to read, within the time given
        Closed,       // the other side closed the connection
        Error,        // any other failure of the system's calls
        Cancelled,    // the cancel flag was raised while waiting
    };

    /// cancel: checked every few tens of milliseconds while waiting; may be null. Not owned.
    explicit Socket(const std::atomic<bool>* cancel = nullptr);
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    /// Connects to host (a name, an IPv4 or an IPv6 address) and port, trying each address
    /// the name has, within timeoutMs in all, the name's look-up included (a look-up given
    /// up on finishes on a thread of its own, unwaited). Closes any earlier connection
    /// first. On POSIX the socket never takes descriptor 0, 1 or 2, so that writing to a
    /// closed standard output fails rather than reaching the rotator.
    Status connect(const std::string& host, int port, int timeoutMs);

    /// Sends all of data within timeoutMs.
    Status send(std::string_view data, int timeoutMs);

    /// Appends to buffer what has arrived, at least one byte, waiting up to timeoutMs for
    /// it; never lets buffer grow beyond maxBytes (Ok with nothing appended when it is full).
    Status receive(std::string& buffer, std::size_t maxBytes, int timeoutMs);

    bool isOpen() const;
    void close();

private:
    enum class Wait { Read, Write };
    Status wait(Wait what, int timeoutMs);

    std::intptr_t handle_;  // an int on POSIX, a SOCKET on Windows; -1 when closed
    const std::atomic<bool>* cancel_;
};

}  // namespace velmora::rotator
