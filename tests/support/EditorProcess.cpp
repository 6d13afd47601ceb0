/*
 * Starts the editor built beside the tests as a child process, and offers a few Xlib calls that
 * tests use to find, name and close its windows. The constructor forks; the child changes folder,
 * sets DISPLAY, redirects standard error and execs the editor, exiting with 126 or 127 when a step
 * fails. The parent keeps the pid: Wait polls for the exit and records that the child was reaped,
 * and the destructor kills and reaps a child that was never seen to end. The X helpers read
 * _NET_WM_PID and WM_NAME and send WM_DELETE_WINDOW.
 */
#include "tests/support/EditorProcess.h"
#include "tests/support/TestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qtest {

EditorProcess::EditorProcess(const std::string& folder, const std::vector<std::string>& args,
                             const std::string& errorsFile, const std::string& display)
{
    std::vector<std::string> argv = {BinaryFolder() + "/quillet_editor"};
    argv.insert(argv.end(), args.begin(), args.end());
    m_pid = ::fork();
    if (m_pid == 0) {
        // Exit code 126 marks a folder the child could not enter, and 127 a failed exec;
        // DescribeStatus reports them as "exit code 126" and "exit code 127".
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        if (!display.empty())
            ::setenv("DISPLAY", display.c_str(), 1);
        if (!errorsFile.empty()) {
            // Opened in the child and placed on descriptor 2, so only the editor's standard error
            // goes to the file.
            const int fd = ::open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0)
                ::dup2(fd, 2);
        }
        std::vector<char*> raw;
        for (auto& a : argv)
            raw.push_back(const_cast<char*>(a.c_str()));
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
}

EditorProcess::~EditorProcess()
{
    // A child already reaped by Wait is not killed, since its pid may have been reused; a failed
    // fork leaves m_pid at -1 and is skipped.
    if (m_pid > 0 && !m_ended) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

int EditorProcess::Wait(std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        // WNOHANG returns at once, so the loop checks roughly every 20 ms until the deadline.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_ended = true;
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

std::string DescribeStatus(int status)
{
    if (status == -1)
        return "still running";
    if (WIFEXITED(status))
        return "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

bool IsWindowOf(Display* display, XWindowId window, pid_t pid)
{
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool mine = false;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data) {
        // Xlib returns format-32 properties as an array of long, so the one CARDINAL item is read
        // as unsigned long; a missing property leaves data null and the result false.
        mine = items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
        XFree(data);
    }
    return mine;
}

std::string WindowTitle(Display* display, XWindowId window)
{
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

void SendCloseRequest(Display* display, XWindowId window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // The same client message a window manager's close box sends: WM_PROTOCOLS with
    // WM_DELETE_WINDOW in its first slot.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // Flushed at once, since nothing else may send the request queued in Xlib.
    XFlush(display);
}

}  // namespace qtest
