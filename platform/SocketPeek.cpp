/*
 * Small POSIX socket helpers keyed by a descriptor held as long long; a negative value means no
 * socket, and the call does nothing, reports Closed or returns false. PeekSocket only looks, using
 * a zero-timeout poll and a peeking recv. SayLastWordsAndShut and ExchangeOnSocket send with
 * MSG_NOSIGNAL and MSG_DONTWAIT, so a broken peer raises no SIGPIPE and no send blocks. Both wait
 * in poll slices of at most 20 ms against one steady-clock deadline, so `stop` is asked often.
 */
#include "platform/SocketPeek.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>

namespace platform {

SocketState PeekSocket(long long fd, std::string* pending, size_t maxBytes)
{
    if (fd < 0)
        return SocketState::Closed;
    pollfd p{};
    p.fd = static_cast<int>(fd);
    p.events = POLLIN;
    int ready;
    do {
        // A zero timeout makes poll return at once; only an interrupted call is retried.
        ready = ::poll(&p, 1, 0);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0 || (p.revents & (POLLERR | POLLNVAL)))
        return SocketState::Closed;
    // A hang-up with no data still goes on to the recv, whose 0 result then reports Closed.
    if (ready == 0 || !(p.revents & (POLLIN | POLLHUP)))
        return SocketState::Idle;
    // A maxBytes of 0 still peeks one byte, which is enough to tell data from end of stream.
    std::string buffer(maxBytes ? maxBytes : 1, '\0');
    ssize_t n;
    do {
        // MSG_PEEK leaves the bytes queued for the owner's later read.
        n = ::recv(p.fd, buffer.data(), buffer.size(), MSG_PEEK | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? SocketState::Idle : SocketState::Closed;
    if (n == 0)
        return SocketState::Closed;
    if (pending)
        pending->assign(buffer.data(), static_cast<size_t>(n));
    return SocketState::Pending;
}

void ShutdownSocket(long long fd)
{
    if (fd >= 0)
        shutdown(static_cast<int>(fd), SHUT_RDWR);
}

void CloseSocket(long long fd)
{
    if (fd >= 0)
        close(static_cast<int>(fd));
}

void ResetOnClose(long long fd)
{
    if (fd < 0)
        return;
    linger value{};
    value.l_onoff = 1;
    value.l_linger = 0;
    // Linger switched on with a zero time is what turns the later close into a reset; a failing
    // setsockopt is ignored.
    setsockopt(static_cast<int>(fd), SOL_SOCKET, SO_LINGER, &value, sizeof value);
}

void SayLastWordsAndShut(long long fd, const std::string& bytes, int waitMs, const std::function<bool()>& stop)
{
    if (fd < 0)
        return;
    const int s = static_cast<int>(fd);
    ssize_t sent;
    do {
        sent = ::send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (sent < 0 && errno == EINTR);
    // A partial or failed send skips the wait and goes straight to the shutdown.
    if (sent == static_cast<ssize_t>(bytes.size())) {
        using Clock = std::chrono::steady_clock;
        const auto end = Clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
        for (;;) {
            if (stop && stop())
                break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0)
                break;
            pollfd p{};
            p.fd = s;
            p.events = POLLIN;
            // Each poll waits 20 ms or the time left, whichever is less; for example, 50 ms left
            // gives waits of 20, 20, then 10.
            const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 20)));
            if (ready > 0)
                break;  // answered, closed or failed: nothing more to wait for
            if (ready < 0 && errno != EINTR)
                break;
        }
    }
    ::shutdown(s, SHUT_RDWR);
}

bool ExchangeOnSocket(long long fd, const std::string& bytes, int waitMs, const std::function<bool()>& stop,
                      const std::function<bool(const std::string&)>& complete, std::string& received)
{
    received.clear();
    if (fd < 0)
        return false;
    const int s = static_cast<int>(fd);
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
    // Waits until the socket is ready for `events`; false when the time is up,
    // the caller stops it or the socket failed.
    auto wait = [&](short events) {
        for (;;) {
            if (stop && stop())
                return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0)
                return false;
            pollfd p{};
            p.fd = s;
            p.events = events;
            const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 20)));
            // Readiness counts unless POLLERR or POLLNVAL came without POLLIN; a hang-up alone
            // still returns true, leaving the send or recv to report it.
            if (ready > 0)
                return (p.revents & (POLLERR | POLLNVAL)) == 0 || (p.revents & POLLIN);
            if (ready < 0 && errno != EINTR)
                return false;
        }
    };
    size_t sent = 0;
    while (sent < bytes.size()) {
        if (!wait(POLLOUT))
            return false;
        const ssize_t n = ::send(s, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        // EINTR or EAGAIN loops back to wait for room again; a result of 0 adds nothing.
        if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        if (n > 0)
            sent += static_cast<size_t>(n);
    }
    char buffer[4096];
    // `complete` is asked before any recv, so one that accepts empty input returns true without
    // reading.
    while (!complete(received)) {
        if (!wait(POLLIN))
            return false;
        const ssize_t n = ::recv(s, buffer, sizeof buffer, MSG_DONTWAIT);
        // If the peer closes before `complete` says yes, the call fails; `received` keeps the
        // partial answer.
        if (n == 0)
            return false;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return false;
        }
        received.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

}  // namespace platform
