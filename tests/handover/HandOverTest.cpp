// Two real editor processes on one display: the second start hands its command
// line to the first and ends; the first opens the files. What the first shows is
// read back from the list of open documents it writes when its window is closed
// the way a window manager closes it.
#include "app/SingleInstance.h"
#include "tests/support/TestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <tinyxml.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// One editor process started in `folder` with `args`.
class EditorProcess {
public:
    // `errorsFile` (when given) receives what the process writes to standard error.
    EditorProcess(const std::string& folder, const std::vector<std::string>& args,
                  const std::string& errorsFile = std::string())
    {
        std::vector<std::string> argv = {qtest::BinaryFolder() + "/quillet_editor"};
        argv.insert(argv.end(), args.begin(), args.end());
        m_pid = ::fork();
        if (m_pid == 0) {
            if (::chdir(folder.c_str()) != 0)
                ::_exit(126);
            if (!errorsFile.empty()) {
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
    ~EditorProcess()
    {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    pid_t Pid() const { return m_pid; }

    // Waits up to `timeout` for the process to end; the raw wait status, or -1
    // when it still runs.
    int Wait(std::chrono::milliseconds timeout)
    {
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_ended = true;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    bool m_ended = false;
};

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

// The top-level X window of process `pid` whose title holds `title`.
Window FindTopWindow(Display* display, pid_t pid, const std::string& title)
{
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data) {
            const bool mine = items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
            XFree(data);
            char* name = nullptr;
            if (mine && XFetchName(display, children[i], &name) && name) {
                if (std::string(name).find(title) != std::string::npos)
                    found = children[i];
                XFree(name);
            }
        }
    }
    if (children)
        XFree(children);
    return found;
}

// Waits until the window of `pid` shows `title`, then asks it to close, as the
// close box of a window manager does.
bool SendCloseRequest(pid_t pid, const std::string& title)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    Window window = 0;
    const auto end = Clock::now() + std::chrono::seconds(90);
    while (!(window = FindTopWindow(display, pid, title)) && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }
    XCloseDisplay(display);
    return window != 0;
}

class HandOverTest : public qtest::SandboxTest {
protected:
    std::string ConfigFile(const std::string& name) const { return Path("home/.config/Quillet Editor/" + name); }

    void WriteSettings()
    {
        WriteFile(ConfigFile("settings.xml"),
                  "<settings><options><systemGeneral singleInstance=\"1\" saveLastOpenDocs=\"1\" openblankdoc=\"0\" />"
                  "</options><displays><view hideAllPanes=\"1\" /></displays></settings>\n");
    }

    // Waits until the first instance listens for later starts.
    bool WaitForListener(EditorProcess& first)
    {
        const std::string socket = SingleInstance::SocketPath().utf8_string();
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < end) {
            if (Exists(socket))
                return true;
            if (first.Wait(std::chrono::milliseconds(0)) != -1)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The paths in the list of open documents the first instance wrote at close.
    std::set<std::string> OpenedAtClose()
    {
        std::set<std::string> paths;
        TiXmlDocument doc;
        if (!doc.LoadFile(ConfigFile("history.xml").c_str()))
            return paths;
        const TiXmlElement* project = doc.FirstChildElement("project");
        const TiXmlElement* opened = project ? project->FirstChildElement("openedDocuments") : nullptr;
        for (const TiXmlElement* e = opened ? opened->FirstChildElement("openedDoc") : nullptr; e;
             e = e->NextSiblingElement("openedDoc"))
            paths.insert(e->Attribute("path") ? e->Attribute("path") : "");
        return paths;
    }
};

}  // namespace

TEST_F(HandOverTest, SecondStartHandsRelativePathsToTheFirstAndEndsCleanly)
{
    WriteSettings();
    // 120 files in a folder with a blank in its name, named relative to the
    // second start's current folder, one of them with a blank of its own and two
    // with double quotes.
    const std::string work = Path("work");
    fs::create_directories(work);
    std::vector<std::string> args;
    std::set<std::string> expected;
    for (int i = 1; i <= 120; ++i) {
        // Double quotes in a name too, with and without a blank.
        std::string name = (i == 7 ? "my notes " : i == 8 ? "say \"hi\" " : i == 9 ? "q\"uote" : "file") +
                           std::to_string(i) + ".txt";
        std::string rel = i % 2 ? "sub dir/" + name : "./sub dir/../sub dir/" + name;
        WriteFile(work + "/sub dir/" + name, "line " + std::to_string(i) + "\n");
        args.push_back(rel);
        expected.insert(work + "/sub dir/" + name);
    }

    const std::string firstErrors = Path("first-errors.txt");
    EditorProcess first(Root(), {}, firstErrors);
    ASSERT_TRUE(WaitForListener(first)) << "the first instance did not start listening";

    EditorProcess second(work, args);
    const int secondStatus = second.Wait(std::chrono::seconds(60));
    EXPECT_TRUE(WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 0) << DescribeStatus(secondStatus);

    // The first instance opens the files in order (the last one is active), then
    // closes with all of them listed.
    ASSERT_TRUE(SendCloseRequest(first.Pid(), "Quillet Editor - file120.txt")) << "the last file did not open";
    const int firstStatus = first.Wait(std::chrono::seconds(60));
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0) << DescribeStatus(firstStatus);
    EXPECT_EQ(OpenedAtClose(), expected);

    // Starting, opening 120 tabs and closing gave the toolkit nothing to complain
    // about (wrong casts, impossible sizes).
    const std::string errors = ReadFile(firstErrors);
    for (const char* warning : {"-CRITICAL", "-WARNING", "Invalid rectangle"})
        EXPECT_EQ(errors.find(warning), std::string::npos) << errors.substr(0, 2000);
}
