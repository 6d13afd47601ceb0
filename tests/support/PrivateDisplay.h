// An X display of a test's own, with a window manager when asked: what is drawn,
// stacked and typed there is not disturbed by the other programs that share the
// display of the test run.
#pragma once

#include <string>

#include <sys/types.h>

namespace qtest {

class PrivateDisplay {
public:
    // `screen` as Xvfb takes it ("1280x1024x24"). With `windowManager`, openbox
    // runs on it and the constructor waits until it manages the display.
    explicit PrivateDisplay(bool windowManager = false, const std::string& screen = "1280x1024x24");
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N", or empty when the X server did not start.
    const std::string& Name() const { return m_name; }
    // The window manager has announced itself on the root window.
    bool Managed() const { return m_managed; }

private:
    pid_t m_server = -1;
    pid_t m_manager = -1;
    std::string m_name;
    bool m_managed = false;
};

}  // namespace qtest
