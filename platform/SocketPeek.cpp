#include "platform/SocketPeek.h"

#include <cerrno>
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

}  // namespace platform
