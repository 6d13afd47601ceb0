/*
 * Starts a program by PATH lookup, without a shell and in its own process group, with input from
 * /dev/null and output and errors into pipes. It then reads both pipes while polling for the
 * child's exit, up to a deadline. A timed-out child's whole group is killed before it is reaped.
 * The result holds the captured text, the exit code or signal, and any start error.
 * LowerCurrentThreadPriority sets the calling thread's nice value.
 */
#include "platform/Process.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

struct Pipe {
    int fd[2] = {-1, -1};
    // O_CLOEXEC keeps these pipe ends out of the child; the dup2 actions give the child plain
    // copies on descriptors 1 and 2.
    bool Open() { return pipe2(fd, O_CLOEXEC) == 0; }
    void Close(int i)
    {
        if (fd[i] >= 0) {
            close(fd[i]);
            fd[i] = -1;
        }
    }
    ~Pipe()
    {
        Close(0);
        Close(1);
    }
};

void Append(std::string& to, const char* data, size_t n, size_t cap)
{
    // Capture stops at cap bytes: with cap 10, 8 bytes held and 5 arriving, only 2 are kept; the
    // rest is still read and dropped.
    if (to.size() < cap)
        to.append(data, std::min(n, cap - to.size()));
}

bool Reap(pid_t pid, int& status, bool wait)
{
    for (;;) {
        // With WNOHANG, waitpid returns 0 while the child runs, which counts as not reaped.
        pid_t r = waitpid(pid, &status, wait ? 0 : WNOHANG);
        if (r == pid)
            return true;
        if (r < 0 && errno == EINTR)
            continue;
        return false;
    }
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options)
{
    ProcessResult result;
    if (argv.empty() || argv[0].empty()) {
        result.error = "No program given";
        return result;
    }
    Pipe out, err;
    if (!out.Open() || (!options.mergeErrors && !err.Open())) {
        result.error = std::strerror(errno);
        return result;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, options.mergeErrors ? out.fd[1] : err.fd[1], 2);
    if (!options.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Group 0 makes the child lead a new group named by its pid, so kill(-pid) later also reaches
    // anything it started.
    posix_spawnattr_setpgroup(&attr, 0);
    // The child starts with default signal handling and nothing blocked, whatever
    // the editor (or GTK) set up for itself.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The parent's write ends must close, or the read ends never see end of file while the parent
    // itself holds them open; closing the unopened err pipe does nothing.
    out.Close(1);
    err.Close(1);
    // posix_spawnp returns its error number instead of setting errno, hence strerror(rc).
    if (rc != 0) {
        result.error = std::strerror(rc);
        return result;
    }
    result.started = true;

    // A negative timeout counts as 0: the first pass then times out unless the child has already
    // ended.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, options.timeoutMs));
    int status = 0;
    bool reaped = false;
    // After the child itself ended, output still held open by a grandchild is read
    // for a short while only.
    Clock::time_point drainUntil = Clock::time_point::max();
    char buffer[65536];
    for (;;) {
        pollfd fds[2];
        int count = 0;
        if (out.fd[0] >= 0)
            fds[count++] = {out.fd[0], POLLIN, 0};
        if (err.fd[0] >= 0)
            fds[count++] = {err.fd[0], POLLIN, 0};
        if (!reaped && Reap(pid, status, false)) {
            reaped = true;
            drainUntil = Clock::now() + std::chrono::milliseconds(200);
        }
        // Both pipes are at end of file and the child is reaped, so all output is in.
        if (count == 0 && reaped)
            break;
        auto now = Clock::now();
        if (now >= deadline && !reaped) {
            result.timedOut = true;
            break;
        }
        if (now >= drainUntil)
            break;
        auto limit = std::min(deadline, drainUntil);
        int wait = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(limit - now).count());
        // Each wait lasts 1 to 50 ms, so the child's exit is checked often: with 3 ms to the
        // deadline it waits 3; with 0.4 ms (0 after truncation) it waits 1.
        wait = std::max(1, std::min(wait, 50));
        if (count == 0) {
            // Both pipes are closed but the child has not ended, so there is nothing to poll; it
            // sleeps before checking again.
            usleep(static_cast<useconds_t>(wait) * 1000);
            continue;
        }
        int n = poll(fds, static_cast<nfds_t>(count), wait);
        if (n < 0 && errno != EINTR)
            break;
        for (int i = 0; i < count && n > 0; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            bool isOut = fds[i].fd == out.fd[0];
            // End of file or a read error closes that pipe, which drops it from later polls.
            if (got <= 0) {
                (isOut ? out : err).Close(0);
                continue;
            }
            Append(isOut ? result.output : result.errors, buffer, static_cast<size_t>(got), options.maxCapture);
        }
    }

    if (!reaped) {
        if (result.timedOut) {
            // The group first, for anything the child started, then the child by itself.
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
        }
        // Blocks until the child ends, so no zombie is left.
        Reap(pid, status, true);
    }
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

}  // namespace platform

#include <sys/resource.h>
#include <sys/syscall.h>

namespace platform {

void LowerCurrentThreadPriority()
{
    // On Linux the nice value is per thread.
    pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
    // The value is set, not added: the thread gets 5 whatever it had.
    setpriority(PRIO_PROCESS, static_cast<id_t>(tid), 5);
}

}  // namespace platform
