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
        ready = ::poll(&p, 1, 0);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0 || (p.revents & (POLLERR | POLLNVAL)))
        return SocketState::Closed;
    if (ready == 0 || !(p.revents & (POLLIN | POLLHUP)))
        return SocketState::Idle;
    std::string buffer(maxBytes ? maxBytes : 1, '\0');
    ssize_t n;
    do {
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
            const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 20)));
            if (ready > 0)
                break;  // answered, closed or failed: nothing more to wait for
            if (ready < 0 && errno != EINTR)
                break;
        }
    }
    ::shutdown(s, SHUT_RDWR);
}

}  // namespace platform
