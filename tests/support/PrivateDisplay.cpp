/*
 * Gives a test an X server of its own, and optionally a window manager on it. Xvfb is forked with
 * -displayfd, so it writes its display number to a pipe once it accepts clients; the constructor
 * reads it up to the newline and keeps ":N" as the name, leaving the name empty when nothing
 * arrives. With a window manager, openbox is forked on that display and the constructor polls the
 * root window's _NET_SUPPORTING_WM_CHECK every 50 ms for up to 30 seconds. The destructor
 * terminates and reaps the manager, then the server.
 */
#include "tests/support/PrivateDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qtest {

namespace {

void SilenceOutput()
{
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
        ::dup2(null, 1);
        ::dup2(null, 2);
    }
}

}  // namespace

PrivateDisplay::PrivateDisplay(bool windowManager, const std::string& screen)
{
    using Clock = std::chrono::steady_clock;
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    m_server = ::fork();
    if (m_server == 0) {
        ::close(fds[0]);
        SilenceOutput();
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The server writes its display number once it takes clients.
    std::string number;
    char c = 0;
    // Blocks until the newline or end of file; the parent closed its write end above, so a child
    // that fails to start ends the read with an empty number.
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (number.empty())
        return;
    m_name = ":" + number;
    if (!windowManager)
        return;
    m_manager = ::fork();
    if (m_manager == 0) {
        SilenceOutput();
        ::setenv("DISPLAY", m_name.c_str(), 1);
        ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Managing once it has announced itself on the root window.
    Display* display = XOpenDisplay(m_name.c_str());
    const Atom check = display ? XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False) : 0;
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (display && !m_managed && Clock::now() < end) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                               &items, &after, &data) == Success && data) {
            // The window manager has announced itself once the property holds exactly one window.
            m_managed = items == 1;
            XFree(data);
        }
        if (!m_managed)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (display)
        XCloseDisplay(display);
}

PrivateDisplay::~PrivateDisplay()
{
    // The manager is stopped first, while its display still exists; -1 marks a process that was
    // never started and is skipped.
    for (pid_t pid : {m_manager, m_server}) {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
}

}  // namespace qtest
