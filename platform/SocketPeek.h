// Looking at an idle network connection without taking anything from it.
#pragma once

#include <string>

namespace platform {

enum class SocketState {
    Idle,     // open, nothing waiting
    Pending,  // open, the peer sent something nobody asked for (copied to `pending`)
    Closed,   // the peer closed it (or it failed)
};

// The state of the connected socket `fd`, at once (never waits). For `Pending`,
// up to `maxBytes` of the waiting bytes are copied to `pending`; they stay in the
// socket.
SocketState PeekSocket(long long fd, std::string* pending = nullptr, size_t maxBytes = 512);

// Ends both directions of the connected socket `fd` at once (it stays open
// until its owner closes it): whatever is then sent on it fails without waiting.
void ShutdownSocket(long long fd);

}  // namespace platform
