// Looking at an idle network connection without taking anything from it.
#pragma once

#include <functional>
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

// Closes the socket `fd` (for a library that hands its sockets to us to close).
void CloseSocket(long long fd);

// Makes the coming close of the connected socket `fd` a reset: whatever is
// still waiting to be sent is dropped, and the peer learns at once that the
// connection broke off (instead of taking the rest of the data, as it does after
// a plain close).
void ResetOnClose(long long fd);

// The last words on a connection we are leaving: sends `bytes` on the connected
// socket `fd` without ever blocking, waits at most `waitMs` for the peer to
// answer (or to close), then shuts the socket down both ways, so that whoever
// still holds it fails at once instead of waiting for a reply. `stop` (may be
// empty) is asked every few milliseconds and ends the wait early. The socket
// itself stays open for its owner to close.
void SayLastWordsAndShut(long long fd, const std::string& bytes, int waitMs, const std::function<bool()>& stop);

// One exchange on the connected socket `fd`, which nobody else reads meanwhile:
// sends `bytes`, then takes what comes until `complete` says it is whole, the
// peer closes, `waitMs` pass or `stop` (may be empty) says so (the peer is to
// send nothing past the answer). True when `complete` said yes; `received`
// holds what came either way.
bool ExchangeOnSocket(long long fd, const std::string& bytes, int waitMs, const std::function<bool()>& stop,
                      const std::function<bool(const std::string&)>& complete, std::string& received);

}  // namespace platform
