// A per-user local (Unix-domain) socket that carries one message per connection,
// and an exclusive file lock; together they hand a second instance's files to the
// first one.
#pragma once

#include <functional>
#include <string>
#include <thread>

namespace platform {

// Accepts connections on a socket path on a thread of its own. Each connection
// carries one message: the bytes up to the sender's end of writing. Only peers of
// the same user are heard. The handler runs on the server's thread.
class LocalServer {
public:
    using Handler = std::function<void(std::string message)>;

    LocalServer() = default;
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Binds `socketPath`. A socket file left behind by a process that ended is
    // replaced; a live listener makes this fail.
    bool Listen(const std::string& socketPath, Handler handler, std::string* error = nullptr);
    void Stop();
    bool IsListening() const { return m_listenFd >= 0; }

private:
    void Run();

    int m_listenFd = -1;
    int m_wakeFd[2] = {-1, -1};
    std::string m_path;
    unsigned long m_inode = 0;
    Handler m_handler;
    std::thread m_thread;
};

enum class SendResult { Delivered, NoListener, Failed };

// Sends one message and waits (up to `timeoutMs`) for the listener to confirm it.
// NoListener: nothing listens on the path (missing or stale socket).
SendResult SendToLocalServer(const std::string& socketPath, const std::string& message, int timeoutMs = 5000);

// An exclusive lock on a file (created when missing), held until destroyed or
// Unlock; waits while another process holds it. A lock of a process that died is
// released by the system.
class ExclusiveFileLock {
public:
    ExclusiveFileLock() = default;
    ~ExclusiveFileLock() { Unlock(); }
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    bool Lock(const std::string& path);
    void Unlock();

private:
    int m_fd = -1;
};

}  // namespace platform
