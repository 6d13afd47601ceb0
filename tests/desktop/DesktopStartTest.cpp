// The editor as a user starts it: on an X display of its own at 1280 x 900,
// under a window manager (openbox), with a file to open. The toolkit must have
// nothing to complain about while the window comes up and while the
// Configuration, Search and Generate Ctags File dialogs are shown, and F1 in a
// dialog opens the help on a fresh start.
#include "tests/support/TestSupport.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A child process with an optional file for its standard error; killed and
// reaped when it goes out of scope.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::string& display, const std::string& errorsFile = {})
    {
        m_pid = ::fork();
        if (m_pid == 0) {
            if (!display.empty())
                ::setenv("DISPLAY", display.c_str(), 1);
            const int out = ::open(errorsFile.empty() ? "/dev/null" : errorsFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            std::vector<char*> raw;
            for (const auto& a : argv)
                raw.push_back(const_cast<char*>(a.c_str()));
            raw.push_back(nullptr);
            ::execvp(raw[0], raw.data());
            ::_exit(127);
        }
    }
    ~Child() { Stop(SIGKILL); }
    pid_t Pid() const { return m_pid; }
    // Sends the signal and waits (bounded) for the end; true when it ended.
    bool Stop(int signal, std::chrono::milliseconds wait = std::chrono::milliseconds(3000))
    {
        if (m_pid <= 0)
            return true;
        if (signal)
            ::kill(m_pid, signal);
        const auto end = Clock::now() + wait;
        do {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (Clock::now() < end);
        return false;
    }

private:
    pid_t m_pid = -1;
};

bool OnPath(const char* program)
{
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

class DesktopStartTest : public qtest::SandboxTest {
protected:
    // Runs xdotool on our display; its output, or empty on failure.
    std::string XDo(const std::string& arguments)
    {
        const std::string command = "DISPLAY=" + m_display + " timeout 10 xdotool " + arguments + " 2>/dev/null";
        std::string output;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe))
                output += buffer;
            ::pclose(pipe);
        }
        return output;
    }
    // The first window whose name matches `pattern`, waited for up to 10 seconds.
    std::string WaitForWindow(const std::string& pattern)
    {
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < end) {
            const std::string found = XDo("search --onlyvisible --name '" + pattern + "'");
            if (!found.empty())
                return found.substr(0, found.find('\n'));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }
    bool WaitUntilGone(const std::string& pattern)
    {
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < end) {
            if (XDo("search --onlyvisible --name '" + pattern + "'").empty())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // Keys to the main window, as typed.
    void KeysToMain(const std::string& keys)
    {
        XDo("windowactivate --sync " + m_main);
        XDo("key --delay 80 " + keys);
    }

    std::string m_display;
    std::string m_main;
};

TEST_F(DesktopStartTest, NoToolkitWarningsAtStartOrInTheDialogsAndF1OpensTheHelp)
{
    for (const char* program : {"Xvfb", "openbox", "xdotool"})
        ASSERT_TRUE(OnPath(program)) << program << " is not installed (make deps installs it)";

    // The X server picks a free display and writes its number to the pipe.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    Child server({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x900x24", "-nolisten",
                  "tcp"},
                 std::string());
    ::close(pipeFds[1]);
    std::string number;
    char c = 0;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(pipeFds[0]);
    ASSERT_FALSE(number.empty()) << "the X server did not start";
    m_display = ":" + number;
    Child manager({"openbox", "--sm-disable"}, m_display);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    const std::string file = WriteFile("start.c", "int main(void)\n{\n    return 0;\n}\n");
    const std::string errors = Path("editor-errors.txt");
    Child editor({qtest::BinaryFolder() + "/quillet_editor", file}, m_display, errors);
    m_main = WaitForWindow("^Quillet Editor - start.c");
    ASSERT_FALSE(m_main.empty()) << ReadFile(errors);

    // Advanced > Configuration..., by the keyboard.
    KeysToMain("alt+a c");
    std::string configuration = WaitForWindow("^Configuration$");
    EXPECT_FALSE(configuration.empty());
    if (!configuration.empty()) {
        XDo("windowactivate --sync " + configuration);
        XDo("key Escape");
        EXPECT_TRUE(WaitUntilGone("^Configuration$"));
    }

    // Search > Find... (Ctrl+F): the modeless Search dialog.
    KeysToMain("ctrl+f");
    EXPECT_FALSE(WaitForWindow("^Search$").empty());

    // Advanced > Generate Ctags File...
    KeysToMain("alt+a g");
    const std::string ctags = WaitForWindow("^Generate Ctags File$");
    EXPECT_FALSE(ctags.empty());
    if (!ctags.empty()) {
        XDo("windowactivate --sync " + ctags);
        XDo("key Escape");
        EXPECT_TRUE(WaitUntilGone("^Generate Ctags File$"));
    }
    // What the toolkit said up to here (the help window below is the toolkit's own).
    const std::string text = ReadFile(errors);

    // F1 in a dialog opens the help on this fresh start.
    KeysToMain("alt+a c");
    configuration = WaitForWindow("^Configuration$");
    ASSERT_FALSE(configuration.empty());
    XDo("windowactivate --sync " + configuration);
    XDo("key F1");
    const std::string help = WaitForWindow("^Help");
    EXPECT_FALSE(help.empty()) << "F1 opened no help window";
    if (!help.empty()) {
        XDo("windowactivate --sync " + help);
        XDo("key alt+F4");
        EXPECT_TRUE(WaitUntilGone("^Help"));
    }
    XDo("windowactivate --sync " + configuration);
    XDo("key Escape");
    EXPECT_TRUE(WaitUntilGone("^Configuration$"));

    // Closed as the window manager closes it.
    XDo("windowactivate --sync " + m_main);
    XDo("key alt+F4");
    EXPECT_TRUE(editor.Stop(0, std::chrono::milliseconds(10000)));

    std::vector<std::string> complaints;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.find("-CRITICAL") != std::string::npos || line.find("-WARNING") != std::string::npos ||
            line.find("pixman") != std::string::npos || line.find("Invalid rectangle") != std::string::npos)
            complaints.push_back(line);
        at = end + 1;
    }
    EXPECT_TRUE(complaints.empty()) << text;
}

}  // namespace
