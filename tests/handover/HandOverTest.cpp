// Two real editor processes on one display: the second start hands its command
// line to the first and ends; the first opens the files. What the first shows is
// read back from the list of open documents it writes when its window is closed
// the way a window manager closes it.
#include "app/SingleInstance.h"
#include "platform/FileNames.h"
#include "tests/support/EditorProcess.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/TestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

using qtest::DescribeStatus;
using qtest::EditorProcess;
using qtest::IsWindowOf;

// The top-level windows of `pid`, bottom of the stack first. A window manager
// puts each into a frame of its own, one level further down.
std::vector<Window> TopWindowsOf(Display* display, pid_t pid)
{
    std::vector<Window> windows;
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return windows;
    for (unsigned i = 0; i < count; ++i) {
        if (IsWindowOf(display, children[i], pid)) {
            windows.push_back(children[i]);
            continue;
        }
        Window* inner = nullptr;
        unsigned innerCount = 0;
        Window innerRoot = 0, innerParent = 0;
        if (XQueryTree(display, children[i], &innerRoot, &innerParent, &inner, &innerCount)) {
            for (unsigned j = 0; j < innerCount; ++j) {
                if (IsWindowOf(display, inner[j], pid))
                    windows.push_back(inner[j]);
            }
            if (inner)
                XFree(inner);
        }
    }
    if (children)
        XFree(children);
    return windows;
}

// The top-level X window of process `pid` whose title holds `title`, whether
// a window manager has put it into a frame of its own or not.
Window FindTopWindow(Display* display, pid_t pid, const std::string& title)
{
    for (Window w : TopWindowsOf(display, pid)) {
        if (qtest::WindowTitle(display, w).find(title) != std::string::npos)
            return w;
    }
    return 0;
}

std::string TitleOf(Display* display, Window window) { return qtest::WindowTitle(display, window); }

// Waits until the window of `pid` shows `title`, then asks it to close, as the
// close box of a window manager does.
bool SendCloseRequest(pid_t pid, const std::string& title, const char* displayName = nullptr)
{
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return false;
    Window window = 0;
    const auto end = Clock::now() + std::chrono::seconds(90);
    while (!(window = FindTopWindow(display, pid, title)) && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (window)
        qtest::SendCloseRequest(display, window);
    XCloseDisplay(display);
    return window != 0;
}

bool IsOnScreen(Display* display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The question on show in front of the editor `pid` (a window that belongs to
// another) and its main window; false until both are on screen.
bool FindQuestionAndMain(Display* display, pid_t pid, Window& question, Window& main)
{
    question = main = 0;
    for (Window w : TopWindowsOf(display, pid)) {
        Window owner = 0;
        if (!IsOnScreen(display, w))
            continue;
        if (XGetTransientForHint(display, w, &owner) && owner)
            question = w;
        else if (TitleOf(display, w).rfind("Quillet Editor", 0) == 0)
            main = w;
    }
    return question && main;
}

// Whether the window manager holds `window` as iconic (its WM_STATE).
bool IsIconic(Display* display, Window window)
{
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool iconic = false;
    if (XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count > 0)
        iconic = reinterpret_cast<long*>(data)[0] == IconicState;
    if (data)
        XFree(data);
    return iconic;
}

// Dark (text) pixels in a 200 x 100 rectangle around the middle of `window`.
int DarkPixelsInTheMiddle(Display* display, Window window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return 0;
    const int x = attributes.width / 2 - 100, y = attributes.height / 2 - 50;
    XImage* image = XGetImage(display, window, x, y, 200, 100, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    int dark = 0;
    for (int j = 0; j < image->height; ++j) {
        for (int i = 0; i < image->width; ++i) {
            const unsigned long pixel = XGetPixel(image, i, j);
            const unsigned long r = (pixel & image->red_mask) >> 16, g = (pixel & image->green_mask) >> 8,
                                b = pixel & image->blue_mask;
            if (r < 80 && g < 80 && b < 80)
                ++dark;
        }
    }
    XDestroyImage(image);
    return dark;
}

// Polls `condition` for up to `timeout`.
template <class Condition>
bool WaitFor(Condition condition, std::chrono::seconds timeout)
{
    const auto end = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Waits up to `timeout` for `condition` to hold twenty looks in a row, a tenth
// of a second apart: what shows stays, and is not only a first paint.
template <class Condition>
bool WaitForSteady(Condition condition, std::chrono::seconds timeout)
{
    int inARow = 0;
    return WaitFor(
        [&] {
            inARow = condition() ? inARow + 1 : 0;
            if (inARow < 20)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return inARow >= 20;
        },
        timeout);
}

class HandOverTest : public qtest::SandboxTest {
protected:
    std::string ConfigFile(const std::string& name) const { return Path("home/.config/Quillet Editor/" + name); }

    void WriteSettings(const std::string& systemGeneral = std::string(), bool hidePanes = true)
    {
        WriteFile(ConfigFile("settings.xml"),
                  "<settings><options><systemGeneral singleInstance=\"1\" saveLastOpenDocs=\"1\" openblankdoc=\"0\" " +
                      systemGeneral + " /></options><displays><view hideAllPanes=\"" + (hidePanes ? "1" : "0") +
                      "\" /></displays></settings>\n");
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

// A first instance that was minimised shows its whole window again when a later
// start hands it a file: panes, tabs and the file's text, not a blank window.
TEST_F(HandOverTest, AMinimisedFirstInstanceComesBackWhole)
{
    WriteSettings(std::string(), false);
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM\n";
    const std::string file = WriteFile("work/big.txt", text);
    const std::string open = WriteFile("work/first.txt", "first\n");

    qtest::PrivateDisplay privateDisplay(true);
    ASSERT_FALSE(privateDisplay.Name().empty()) << "no Xvfb";
    ASSERT_TRUE(privateDisplay.Managed()) << "no window manager (openbox)";
    Display* display = XOpenDisplay(privateDisplay.Name().c_str());
    ASSERT_NE(display, nullptr);
    {
        EditorProcess first(Root(), {open}, std::string(), privateDisplay.Name());
        ASSERT_TRUE(WaitForListener(first));
        Window window = 0;
        ASSERT_TRUE(WaitFor(
            [&] {
                for (Window w : TopWindowsOf(display, first.Pid())) {
                    if (IsOnScreen(display, w) && TitleOf(display, w).find("first.txt") != std::string::npos)
                        window = w;
                }
                return window != 0;
            },
            std::chrono::seconds(30)));
        // Minimised through the window manager, as its title-bar button does, the
        // moment the window shows its file: the start's own deferred work (the
        // focus given to the document) still runs after it. The request is
        // asked again only while the window manager has not answered it (a
        // window that has only just shown may not be taken yet).
        // The answer is seen in the window's own events, however short the
        // time it stays minimised.
        XSelectInput(display, window, PropertyChangeMask | StructureNotifyMask);
        const Atom wmState = XInternAtom(display, "WM_STATE", False);
        bool answered = false;
        for (int attempt = 0; attempt < 6 && !answered; ++attempt) {
            XIconifyWindow(display, window, DefaultScreen(display));
            XSync(display, False);
            answered = WaitFor(
                [&] {
                    XEvent event;
                    while (XCheckWindowEvent(display, window, PropertyChangeMask | StructureNotifyMask, &event)) {
                        if (event.type == UnmapNotify ||
                            (event.type == PropertyNotify && event.xproperty.atom == wmState))
                            return true;
                    }
                    return false;
                },
                std::chrono::seconds(10));
        }
        XSelectInput(display, window, NoEventMask);
        ASSERT_TRUE(answered) << "the window manager did not minimise the window";
        // It stays minimised: nothing the start does afterwards brings it back.
        ASSERT_TRUE(WaitForSteady([&] { return IsIconic(display, window) && !IsOnScreen(display, window); },
                                  std::chrono::seconds(30)))
            << "the minimised window came back by itself";

        EditorProcess second(Root(), {file}, std::string(), privateDisplay.Name());
        EXPECT_EQ(DescribeStatus(second.Wait(std::chrono::seconds(60))), "exit code 0");
        EXPECT_TRUE(WaitFor([&] { return IsOnScreen(display, window) &&
                                         TitleOf(display, window).find("big.txt") != std::string::npos; },
                            std::chrono::seconds(30)))
            << "the window did not come back with the file";
        // Not only a first paint: the text shows and stays.
        EXPECT_TRUE(WaitForSteady([&] { return DarkPixelsInTheMiddle(display, window) > 50; },
                                  std::chrono::seconds(30)))
            << "the file's text does not show";
    }
    XCloseDisplay(display);
}

// A later start that hands over a file while the first instance waits for an
// answer (here: whether to open a file over the size limit) leaves that
// question in front of the main window.
TEST_F(HandOverTest, AHandOverDuringAQuestionLeavesTheQuestionInFront)
{
    WriteSettings("openFileSizeLimit=\"1\"");
    const std::string large = WriteFile("work/large.txt", std::string(4096, 'x'));
    const std::string small = WriteFile("work/small.txt", "small\n");

    qtest::PrivateDisplay privateDisplay;
    ASSERT_FALSE(privateDisplay.Name().empty()) << "no Xvfb";
    Display* display = XOpenDisplay(privateDisplay.Name().c_str());
    ASSERT_NE(display, nullptr);
    {
        EditorProcess first(Root(), {large}, std::string(), privateDisplay.Name());
        ASSERT_TRUE(WaitForListener(first));
        // The question is the window that belongs to another (the main window).
        Window question = 0, main = 0;
        auto find = [&] { return FindQuestionAndMain(display, first.Pid(), question, main); };
        ASSERT_TRUE(WaitFor(find, std::chrono::seconds(30))) << "the size question did not show";

        EditorProcess second(Root(), {small}, std::string(), privateDisplay.Name());
        EXPECT_EQ(DescribeStatus(second.Wait(std::chrono::seconds(60))), "exit code 0");
        ASSERT_TRUE(WaitFor([&] { return TitleOf(display, main).find("small.txt") != std::string::npos; },
                            std::chrono::seconds(30)))
            << "the handed file did not open";
        // Whatever the hand-over raised has reached the server by now.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(find());
        const std::vector<Window> stack = TopWindowsOf(display, first.Pid());
        const auto questionAt = std::find(stack.begin(), stack.end(), question);
        const auto mainAt = std::find(stack.begin(), stack.end(), main);
        EXPECT_GT(questionAt - mainAt, 0) << "the main window was raised over the question";
    }
    XCloseDisplay(display);
}

namespace {

// The windows of the display from the bottom up, as the window manager stacks
// them (its client list).
std::vector<Window> StackedClients(Display* display)
{
    std::vector<Window> windows;
    const Atom list = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 1024, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        for (unsigned long i = 0; i < count; ++i)
            windows.push_back(static_cast<Window>(reinterpret_cast<unsigned long*>(data)[i]));
    }
    if (data)
        XFree(data);
    return windows;
}

}  // namespace

// Under a window manager, a question asked while the editor starts (a file
// over the size limit, a path that is a FIFO) opens over the main window it
// belongs to, and stays there once the main window has come up.
TEST_F(HandOverTest, QuestionsAtStartUpOpenOverTheMainWindow)
{
    WriteSettings("openFileSizeLimit=\"1\"");
    const std::string large = WriteFile("work/large.txt", std::string(2048, 'x'));
    const std::string fifo = Path("work/pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    qtest::PrivateDisplay privateDisplay(true);
    ASSERT_FALSE(privateDisplay.Name().empty()) << "no Xvfb";
    ASSERT_TRUE(privateDisplay.Managed()) << "no window manager (openbox)";
    Display* display = XOpenDisplay(privateDisplay.Name().c_str());
    ASSERT_NE(display, nullptr);
    for (const std::string& argument : {large, fifo}) {
        SCOPED_TRACE(argument);
        EditorProcess editor(Root(), {argument}, std::string(), privateDisplay.Name());
        Window question = 0, main = 0;
        auto find = [&] { return FindQuestionAndMain(display, editor.Pid(), question, main); };
        ASSERT_TRUE(WaitFor(find, std::chrono::seconds(30))) << "the question did not show";
        Window owner = 0;
        ASSERT_TRUE(XGetTransientForHint(display, question, &owner));
        EXPECT_EQ(owner, main);
        // Above the main window, and staying there.
        EXPECT_TRUE(WaitForSteady(
            [&] {
                const std::vector<Window> stack = StackedClients(display);
                const auto questionAt = std::find(stack.begin(), stack.end(), question);
                const auto mainAt = std::find(stack.begin(), stack.end(), main);
                return questionAt != stack.end() && mainAt != stack.end() && questionAt > mainAt;
            },
            std::chrono::seconds(30)))
            << "the question stays below the main window";
    }
    XCloseDisplay(display);
}

namespace {

// The title of `window` as the window manager shows it (_NET_WM_NAME, UTF-8).
std::string Utf8TitleOf(Display* display, Window window)
{
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 8)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    return title;
}

// Presses `key` (with `modifier` held) through the X server's test extension:
// it reaches the window with the keyboard focus as a typed key does.
void PressKey(Display* display, KeySym key, KeySym modifier = NoSymbol)
{
    const KeyCode held = modifier == NoSymbol ? 0 : XKeysymToKeycode(display, modifier);
    const KeyCode code = XKeysymToKeycode(display, key);
    if (held)
        XTestFakeKeyEvent(display, held, True, 0);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    if (held)
        XTestFakeKeyEvent(display, held, False, 0);
    XFlush(display);
}

}  // namespace

// Linux file names are bytes, and not every name is UTF-8: a Latin-1 name under a
// UTF-8 locale, bytes above U+10FFFF, an encoded surrogate, an overlong form, a
// cut sequence. Each such name given on the command line, or handed over by a
// later start, opens; its title shows the replacement character for each byte
// that is no text; Save writes that same file, not a new one under another
// name; and the session written at close names the same files, which the next
// start opens again.
TEST_F(HandOverTest, FileNamesThatAreNotUtf8OpenShowAndSaveInPlace)
{
    const std::vector<qtest::ByteName>& names = qtest::NamesThatAreNotUtf8();
    WriteSettings();
    const std::string work = Path("work");
    std::vector<std::string> args;
    std::set<std::string> files;
    for (const auto& n : names) {
        // "c-": given on the command line; "h-": handed over.
        files.insert(WriteFile("work/c-" + n.name, "cmd\n"));
        files.insert(WriteFile("work/h-" + n.name, "hand\n"));
        args.push_back("c-" + n.name);
    }

    qtest::PrivateDisplay privateDisplay(true);
    ASSERT_FALSE(privateDisplay.Name().empty()) << "no Xvfb";
    ASSERT_TRUE(privateDisplay.Managed()) << "no window manager (openbox)";
    Display* display = XOpenDisplay(privateDisplay.Name().c_str());
    ASSERT_NE(display, nullptr);
    const std::string errors = Path("errors.txt");
    {
        // A UTF-8 locale, where these bytes are no characters.
        ::setenv("LC_ALL", "C.UTF-8", 1);
        EditorProcess first(work, args, errors, privateDisplay.Name());
        ::unsetenv("LC_ALL");
        ASSERT_TRUE(WaitForListener(first)) << ReadFile(errors);
        Window main = 0;
        const auto showing = [&](const std::string& title) {
            return WaitFor(
                [&] {
                    for (Window w : TopWindowsOf(display, first.Pid())) {
                        if (IsOnScreen(display, w) && Utf8TitleOf(display, w) == title)
                            main = w;
                    }
                    return main != 0;
                },
                std::chrono::seconds(30));
        };
        ASSERT_TRUE(showing("Quillet Editor - c-" + names[std::size(names) - 1].shown))
            << "the files given on the command line did not open: " << ReadFile(errors);

        for (const auto& n : names) {
            SCOPED_TRACE(n.shown);
            for (const std::string prefix : {"c-", "h-"}) {
                // Handed over: the one given on the command line comes to the
                // front, the other opens.
                ::setenv("LC_ALL", "C.UTF-8", 1);
                EditorProcess second(work, {prefix + n.name});
                ::unsetenv("LC_ALL");
                EXPECT_EQ(DescribeStatus(second.Wait(std::chrono::seconds(60))), "exit code 0");
                main = 0;
                ASSERT_TRUE(showing("Quillet Editor - " + prefix + n.shown)) << "not open: " << ReadFile(errors);

                // Typed into and saved with Ctrl+S: the same file changes.
                const std::string file = work + "/" + prefix + n.name;
                const std::string before = ReadFile(file);
                XSetInputFocus(display, main, RevertToParent, CurrentTime);
                PressKey(display, XK_x);
                PressKey(display, XK_s, XK_Control_L);
                EXPECT_TRUE(WaitFor([&] { return ReadFile(file) == "x" + before; }, std::chrono::seconds(30)))
                    << "\"" << ReadFile(file) << "\"";
            }
        }
        std::set<std::string> listed;
        for (const auto& entry : fs::directory_iterator(work))
            listed.insert(entry.path().string());
        EXPECT_EQ(listed, files);

        // Closed as the window manager's close box closes it.
        qtest::SendCloseRequest(display, main);
        EXPECT_EQ(DescribeStatus(first.Wait(std::chrono::seconds(60))), "exit code 0") << ReadFile(errors);
    }
    // The session names the files by their own bytes, and the next start opens
    // every one of them again (they are all in the list it writes at close).
    const auto sessionFiles = [&] {
        std::set<std::string> bytes;
        for (const std::string& path : OpenedAtClose())
            bytes.insert(platform::PathBytes(wxString::FromUTF8(path.c_str())));
        return bytes;
    };
    EXPECT_EQ(sessionFiles(), files);
    {
        EditorProcess again(work, {}, errors, privateDisplay.Name());
        ASSERT_TRUE(WaitForListener(again)) << ReadFile(errors);
        const std::string title = "Quillet Editor - h-" + names[std::size(names) - 1].shown;
        Window main = 0;
        ASSERT_TRUE(WaitFor(
            [&] {
                for (Window w : TopWindowsOf(display, again.Pid()))
                    if (IsOnScreen(display, w) && Utf8TitleOf(display, w) == title)
                        main = w;
                return main != 0;
            },
            std::chrono::seconds(30)))
            << "the session did not reopen: " << ReadFile(errors);
        qtest::SendCloseRequest(display, main);
        EXPECT_EQ(DescribeStatus(again.Wait(std::chrono::seconds(60))), "exit code 0") << ReadFile(errors);
    }
    EXPECT_EQ(sessionFiles(), files);
    XCloseDisplay(display);
}
