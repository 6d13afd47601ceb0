/*
 * Implements a per-user Unix-domain message channel and a file lock. LocalServer binds the socket
 * with owner-only permissions, then its own thread accepts connections one at a time, reads each
 * one until the peer stops writing, passes the bytes to the handler and answers with a single byte
 * 1. SendToLocalServer is the other end: it writes the message, shuts down its writing side and
 * waits for that byte. Stop wakes the thread through a pipe, joins it, and removes the socket file
 * only while its inode is still the one bound. ExclusiveFileLock holds a flock on a file opened
 * without following links.
 */
#include "platform/LocalSocket.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

// A connection whose bytes grow past 64 MiB (64 << 20) stops being read: its message is neither
// handed on nor answered.
constexpr size_t kMaxMessage = 64u << 20;
// One deadline for a whole message, counted from accept, not for each read.
constexpr int kReadTimeoutMs = 5000;

bool MakeAddress(const std::string& path, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating NUL, so a path of sizeof sun_path bytes or
    // more is refused, and so is an empty one.
    if (path.empty() || path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int ConnectTo(const std::string& path, int& error)
{
    sockaddr_un addr;
    if (!MakeAddress(path, addr)) {
        // Also reported for an empty path, which the caller maps to Failed.
        error = ENAMETOOLONG;
        return -1;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        error = errno;
        close(fd);
        return -1;
    }
    return fd;
}

bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    for (;;) {
        // An interrupted poll starts again with the full timeout; a timeout or any other error
        // gives false.
        int n = poll(&p, 1, timeoutMs);
        if (n < 0 && errno == EINTR)
            continue;
        return n > 0;
    }
}

bool WriteAll(int fd, const char* data, size_t size, int timeoutMs)
{
    size_t done = 0;
    while (done < size) {
        if (!WaitFor(fd, POLLOUT, timeoutMs))
            return false;
        // MSG_NOSIGNAL turns a closed peer into an EPIPE failure instead of SIGPIPE; EAGAIN waits
        // for POLLOUT again.
        ssize_t n = send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool SameUser(int fd)
{
    ucred cred;
    socklen_t len = sizeof cred;
    // SO_PEERCRED gives the connecting process's credentials, compared with this process's
    // effective uid.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == geteuid();
}

}  // namespace

LocalServer::~LocalServer() { Stop(); }

bool LocalServer::Listen(const std::string& socketPath, Handler handler, std::string* error)
{
    // Stopping first lets a repeated Listen release the previous socket, pipe and thread.
    Stop();
    auto fail = [&](const std::string& text) {
        if (error)
            *error = text;
        return false;
    };
    sockaddr_un addr;
    if (!MakeAddress(socketPath, addr))
        return fail("Socket path too long: " + socketPath);

    struct stat st;
    // lstat, so a link at the path is not followed: anything other than a socket that answers is
    // unlinked.
    if (lstat(socketPath.c_str(), &st) == 0) {
        int err = 0;
        int fd = S_ISSOCK(st.st_mode) ? ConnectTo(socketPath, err) : -1;
        if (fd >= 0) {
            close(fd);
            return fail("Another process listens on " + socketPath);
        }
        // Left behind by a process that ended (or not a socket at all).
        unlink(socketPath.c_str());
    }

    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail(std::strerror(errno));
    // The mask makes the bound socket file owner-only; umask is process-wide, so files other
    // threads create meanwhile get it too.
    mode_t old = umask(077);
    int rc = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    umask(old);
    if (rc != 0 || listen(fd, 16) != 0) {
        std::string text = std::strerror(errno);
        close(fd);
        return fail("Cannot listen on " + socketPath + ": " + text);
    }
    // Run polls the read end next to the listening socket; Stop writes the write end.
    if (pipe2(m_wakeFd, O_CLOEXEC) != 0) {
        close(fd);
        unlink(socketPath.c_str());
        return fail(std::strerror(errno));
    }
    m_listenFd = fd;
    m_path = socketPath;
    // Kept so Stop can tell this file from one a later instance bound at the same path; 0 when
    // lstat fails.
    m_inode = lstat(socketPath.c_str(), &st) == 0 ? static_cast<unsigned long>(st.st_ino) : 0;
    m_handler = std::move(handler);
    // Started last, once every member Run reads is set.
    m_thread = std::thread([this] { Run(); });
    return true;
}

void LocalServer::Stop()
{
    if (m_thread.joinable()) {
        char c = 'q';
        (void)!write(m_wakeFd[1], &c, 1);
        // Joined before the descriptors close, so the thread never polls a closed one.
        m_thread.join();
    }
    if (m_listenFd >= 0) {
        close(m_listenFd);
        m_listenFd = -1;
        // Remove our own socket file only (another instance may have replaced it).
        struct stat st;
        if (lstat(m_path.c_str(), &st) == 0 && static_cast<unsigned long>(st.st_ino) == m_inode)
            unlink(m_path.c_str());
    }
    for (int& fd : m_wakeFd) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
}

void LocalServer::Run()
{
    for (;;) {
        // Connections are served one after another: a slow sender holds the rest back until its
        // 5-second deadline.
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFd[0], POLLIN, 0}};
        int n = poll(fds, 2, -1);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The wake-up pipe is checked first, so Stop wins even while connections wait.
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        int conn = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (conn < 0)
            continue;
        if (!SameUser(conn)) {
            close(conn);
            continue;
        }
        std::string message;
        bool complete = false;
        char buffer[65536];
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
        while (message.size() <= kMaxMessage) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0 || !WaitFor(conn, POLLIN, static_cast<int>(left)))
                break;
            ssize_t got = recv(conn, buffer, sizeof buffer, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                break;
            // recv returning 0 means the sender shut down writing: the message is whole.
            if (got == 0) {
                complete = true;
                break;
            }
            message.append(buffer, static_cast<size_t>(got));
        }
        // The list is handed on before the sender hears it arrived: once the
        // second start ends, its files are already queued here.
        if (complete && m_handler)
            m_handler(std::move(message));
        if (complete) {
            char ack = 1;
            (void)!send(conn, &ack, 1, MSG_NOSIGNAL);
        }
        close(conn);
    }
}

SendResult SendToLocalServer(const std::string& socketPath, const std::string& message, int timeoutMs)
{
    int err = 0;
    int fd = ConnectTo(socketPath, err);
    if (fd < 0)
        return (err == ENOENT || err == ECONNREFUSED || err == ENOTSOCK) ? SendResult::NoListener : SendResult::Failed;
    SendResult result = SendResult::Failed;
    // Shutting down writing marks the end of the message; each step gets its own timeout, so the
    // whole send can last longer than timeoutMs.
    if (WriteAll(fd, message.data(), message.size(), timeoutMs) && shutdown(fd, SHUT_WR) == 0 &&
        WaitFor(fd, POLLIN, timeoutMs)) {
        char ack = 0;
        // Anything but the single byte 1, including end of stream when the server dropped the
        // message, leaves Failed.
        if (recv(fd, &ack, 1, 0) == 1 && ack == 1)
            result = SendResult::Delivered;
    }
    close(fd);
    return result;
}

bool ExclusiveFileLock::Lock(const std::string& path)
{
    Unlock();
    // O_NOFOLLOW refuses a symbolic link at the path; the mode applies only when the file is
    // created.
    m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return false;
    // Blocks until other holders release the lock; retried when a signal interrupts it.
    while (flock(m_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            Unlock();
            return false;
        }
    }
    return true;
}

void ExclusiveFileLock::Unlock()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
}

}  // namespace platform
