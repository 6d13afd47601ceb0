// Real editor processes for the tests that need more than one (the hand-over,
// the end of the desktop session), and the few X requests they share with the
// tests that read back or close a window the way a window manager does.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// Xlib's own types, without its macros (they clash with wx and gtest names).
struct _XDisplay;

namespace qtest {

using XWindowId = unsigned long;

// The editor built beside the tests, started in `folder` with `args`;
// `errorsFile` (when given) receives what it writes to standard error, and
// `display` (when given) is the X display it opens. A process still running
// when the object goes is killed.
class EditorProcess {
public:
    EditorProcess(const std::string& folder, const std::vector<std::string>& args,
                  const std::string& errorsFile = std::string(), const std::string& display = std::string());
    ~EditorProcess();
    EditorProcess(const EditorProcess&) = delete;
    EditorProcess& operator=(const EditorProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    // Waits up to `timeout` for the process to end; the raw wait status, or -1
    // when it still runs.
    int Wait(std::chrono::milliseconds timeout);

private:
    pid_t m_pid = -1;
    bool m_ended = false;
};

// A wait status in words ("exit code 0", "killed by signal 9", "still running").
std::string DescribeStatus(int status);

// Whether `window` carries `pid` as its _NET_WM_PID.
bool IsWindowOf(_XDisplay* display, XWindowId window, pid_t pid);
// The window's name (WM_NAME), empty when it has none.
std::string WindowTitle(_XDisplay* display, XWindowId window);
// Asks the window to close, as the close box of a window manager does
// (WM_DELETE_WINDOW).
void SendCloseRequest(_XDisplay* display, XWindowId window);

}  // namespace qtest
