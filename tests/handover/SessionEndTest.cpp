// The end of the desktop session as a real editor process sees it: SIGTERM asks
// the save questions, and when nobody answers (a second SIGTERM, a SIGHUP) the
// unsaved text of every modified document is kept, untitled ones too, and the
// next start gives it back exactly.
#include "core/UnsavedCopies.h"
#include "platform/FileSystem.h"
#include "tests/support/EditorProcess.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/TestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Named: the files of this folder are compiled together.
namespace session_end_test {

using Clock = std::chrono::steady_clock;

template <class Condition>
bool WaitUntil(Condition condition, std::chrono::seconds timeout)
{
    const auto end = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

using qtest::IsWindowOf;

// The shown top-level windows of `pid` (inside the window manager's frames).
std::vector<Window> ShownWindowsOf(Display* display, pid_t pid)
{
    std::vector<Window> windows;
    std::vector<Window> level = {DefaultRootWindow(display)};
    for (int depth = 0; depth < 2; ++depth) {
        std::vector<Window> next;
        for (Window w : level) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display, w, &root, &parent, &children, &count))
                continue;
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes attributes{};
                if (IsWindowOf(display, children[i], pid)) {
                    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                        windows.push_back(children[i]);
                } else {
                    next.push_back(children[i]);
                }
            }
            if (children)
                XFree(children);
        }
        level = next;
    }
    return windows;
}

std::string TitleOf(Display* display, Window window) { return qtest::WindowTitle(display, window); }

bool IsQuestion(Display* display, Window window)
{
    Window owner = 0;
    return XGetTransientForHint(display, window, &owner) && owner;
}

// Waits until a shown window of `pid` is a question (`question`) or the main
// window titled with `title`, and has the keyboard focus.
Window WaitForFocused(Display* display, pid_t pid, bool question, const std::string& title)
{
    Window found = 0;
    WaitUntil([&] {
        found = 0;
        for (Window w : ShownWindowsOf(display, pid)) {
            if (IsQuestion(display, w) == question && TitleOf(display, w).find(title) != std::string::npos)
                found = w;
        }
        if (!found)
            return false;
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        if (focus != found)
            XSetInputFocus(display, found, RevertToParent, CurrentTime);
        XSync(display, False);
        return focus == found;
    }, std::chrono::seconds(60));
    return found;
}

void Key(Display* display, const char* keysym, bool control = false, bool alt = false)
{
    const KeyCode ctrl = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode altCode = XKeysymToKeycode(display, XK_Alt_L);
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym));
    if (control)
        XTestFakeKeyEvent(display, ctrl, True, 0);
    if (alt)
        XTestFakeKeyEvent(display, altCode, True, 0);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    if (alt)
        XTestFakeKeyEvent(display, altCode, False, 0);
    if (control)
        XTestFakeKeyEvent(display, ctrl, False, 0);
    XSync(display, False);
}

// Ctrl+N until a new document holds the focus; gives its number. A key that
// arrives while the end of a question still holds the main window back is
// dropped, and a busy machine can stretch that moment: the key is pressed
// again then, and a later number than `next` is taken too.
int NewDocument(Display* display, pid_t pid, int next)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int pressed = 1; std::chrono::steady_clock::now() < deadline; ++pressed) {
        Key(display, "n", true);
        int found = 0;
        WaitUntil([&] {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(display, &focus, &revert);
            for (Window w : ShownWindowsOf(display, pid)) {
                const std::string title = TitleOf(display, w);
                for (int n = next; n < next + pressed && !found; ++n)
                    if (!IsQuestion(display, w) && title.find("Untitled" + std::to_string(n)) != std::string::npos) {
                        if (focus != w)
                            XSetInputFocus(display, w, RevertToParent, CurrentTime);
                        XSync(display, False);
                        if (focus == w)
                            found = n;
                    }
            }
            return found != 0;
        }, std::chrono::seconds(5));
        if (found)
            return found;
    }
    return 0;
}

// Waits until `window` of `pid` is no longer shown.
bool WaitGone(Display* display, pid_t pid, Window window)
{
    return WaitUntil([&] {
        for (Window w : ShownWindowsOf(display, pid))
            if (w == window)
                return false;
        return true;
    }, std::chrono::seconds(120));
}

// The shown pop-up windows (menus) on the screen.
std::vector<Window> ShownPopups(Display* display)
{
    std::vector<Window> popups;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return popups;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.override_redirect &&
            attributes.map_state == IsViewable)
            popups.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return popups;
}

// Opens a menu of the menu bar with Alt and `mnemonic` and waits until it is
// shown (and so holds the keyboard), so that the keys that follow go to it.
bool OpenMenu(Display* display, const char* mnemonic)
{
    const std::vector<Window> before = ShownPopups(display);
    Key(display, mnemonic, false, true);
    return WaitUntil([&] {
        for (Window w : ShownPopups(display))
            if (std::find(before.begin(), before.end(), w) == before.end())
                return true;
        return false;
    }, std::chrono::seconds(60));
}

void Type(Display* display, const std::string& text)
{
    for (char c : text) {
        const std::string name = c == ' ' ? "space" : std::string(1, c);
        Key(display, name.c_str());
    }
}

class SessionEndTest : public qtest::SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        WriteFile("home/.config/Quillet Editor/settings.xml",
                  "<settings><options><systemGeneral singleInstance=\"0\" saveLastOpenDocs=\"1\" "
                  "openblankdoc=\"0\" /></options><displays><view hideAllPanes=\"1\" /></displays></settings>\n");
    }

    // What the copies in `folder` (the state folder by default) hold: text by
    // path ("" for untitled).
    std::map<std::string, std::string> Copies(std::string folder = std::string())
    {
        if (folder.empty())
            folder = Path("home/.local/state/quillet-editor");
        std::map<std::string, std::string> texts;
        for (const UnsavedCopy& copy : FindUnsavedCopies(false, folder)) {
            std::string text;
            ReadUnsavedText(copy, text);
            texts[copy.path.utf8_string()] += text;
        }
        return texts;
    }

    std::vector<std::string> OpenedAtClose()
    {
        std::vector<std::string> paths;
        TiXmlDocument doc;
        if (!doc.LoadFile(Path("home/.config/Quillet Editor/history.xml").c_str()))
            return paths;
        const TiXmlElement* project = doc.FirstChildElement("project");
        const TiXmlElement* opened = project ? project->FirstChildElement("openedDocuments") : nullptr;
        for (const TiXmlElement* e = opened ? opened->FirstChildElement("openedDoc") : nullptr; e;
             e = e->NextSiblingElement("openedDoc"))
            if (e->Attribute("path") && *e->Attribute("path"))
                paths.push_back(e->Attribute("path"));
        return paths;
    }
};

std::string Describe(int status)
{
    if (status == -1)
        return "still running";
    if (WIFSIGNALED(status))
        return "ended by signal " + std::to_string(WTERMSIG(status));
    return "exit code " + std::to_string(WEXITSTATUS(status));
}

TEST_F(SessionEndTest, UnsavedTextOutlivesTheEndOfTheSessionAndComesBackExactly)
{
    struct Case {
        const char* what;
        std::vector<int> signals;  // sent one after the other
        bool questionFirst;        // the first signal asks the save questions
    };
    const std::vector<Case> cases = {
        {"SIGTERM, then SIGTERM while the question waits", {SIGTERM, SIGTERM}, true},
        {"SIGHUP", {SIGHUP}, false},
    };
    qtest::PrivateDisplay privateDisplay(true);
    ASSERT_FALSE(privateDisplay.Name().empty()) << "no Xvfb";
    ASSERT_TRUE(privateDisplay.Managed()) << "no window manager (openbox)";
    Display* display = XOpenDisplay(privateDisplay.Name().c_str());
    ASSERT_NE(display, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string a = WriteFile("work/a.txt", "alpha\n");
        const std::string b = WriteFile("work/b.txt", "beta\n");
        const std::map<std::string, std::string> expected = {{b, "xyzbeta\n"}, {"", "new text"}};
        {
            qtest::EditorProcess editor(Root(), {a, b}, std::string(), privateDisplay.Name());
            ASSERT_NE(WaitForFocused(display, editor.Pid(), false, "Quillet Editor - b.txt"), 0u);
            Type(display, "xyz");
            Key(display, "n", true);
            ASSERT_NE(WaitForFocused(display, editor.Pid(), false, "Untitled1"), 0u);
            Type(display, "new text");
            // A second new document, left empty, shows that the keys before it arrived.
            Key(display, "n", true);
            ASSERT_NE(WaitForFocused(display, editor.Pid(), false, "Untitled2"), 0u);

            ::kill(editor.Pid(), c.signals[0]);
            if (c.questionFirst) {
                ASSERT_NE(WaitForFocused(display, editor.Pid(), true, ""), 0u) << "no save question";
                // Kept before the question is asked: a SIGKILL may come instead
                // of an answer.
                EXPECT_EQ(Copies(), expected);
                ::kill(editor.Pid(), c.signals[1]);
            }
            EXPECT_EQ(Describe(editor.Wait(std::chrono::seconds(60))),
                      "ended by signal " + std::to_string(c.signals.back()));
        }
        EXPECT_EQ(Copies(), expected);
        EXPECT_EQ(OpenedAtClose(), (std::vector<std::string>{a, b}));
        EXPECT_EQ(ReadFile(b), "beta\n");

        // The next start reopens the session and offers each copy; Enter takes
        // the default answer, Restore. What the documents then hold is read back
        // through a SIGHUP, which keeps it as copies again.
        {
            qtest::EditorProcess editor(Root(), {}, std::string(), privateDisplay.Name());
            for (int i = 0; i < 2; ++i) {
                const Window question = WaitForFocused(display, editor.Pid(), true, "");
                ASSERT_NE(question, 0u) << "question " << i;
                Key(display, "Return");
                ASSERT_TRUE(WaitUntil([&] {
                    for (Window w : ShownWindowsOf(display, editor.Pid()))
                        if (w == question)
                            return false;
                    return true;
                }, std::chrono::seconds(60))) << "question " << i << " stays";
            }
            // Each copy goes once its text is in its document.
            EXPECT_TRUE(WaitUntil([&] { return Copies().empty(); }, std::chrono::seconds(60)));
            ASSERT_NE(WaitForFocused(display, editor.Pid(), false, "Quillet Editor - Untitled"), 0u);
            ::kill(editor.Pid(), SIGHUP);
            EXPECT_EQ(Describe(editor.Wait(std::chrono::seconds(60))), "ended by signal " + std::to_string(SIGHUP));
        }
        EXPECT_EQ(Copies(), expected);
        EXPECT_EQ(ReadFile(b), "beta\n");
        // The next case starts clean: no copies, no session.
        for (const UnsavedCopy& copy : FindUnsavedCopies(false, Path("home/.local/state/quillet-editor")))
            RemoveUnsavedCopy(copy);
        std::remove(Path("home/.config/Quillet Editor/history.xml").c_str());
    }
    XCloseDisplay(display);
}

// Each kind of unsaved text comes back byte for byte through the real end and
// the real start: the end (a SIGHUP, or SIGTERM twice) writes the copy, the next
// start offers it, Return restores it and Ctrl+S writes it to its file. An
// untitled text is read back through another SIGHUP, which keeps it again.
TEST_F(SessionEndTest, EveryKindOfUnsavedTextComesBackByteForByte)
{
    // A file of 33 MiB opens without the question about its size.
    WriteFile("home/.config/Quillet Editor/settings.xml",
              "<settings><options><systemGeneral singleInstance=\"0\" saveLastOpenDocs=\"1\" openblankdoc=\"0\" "
              "openFileSizeLimit=\"1048576\" /></options><displays><view hideAllPanes=\"1\" /></displays>"
              "</settings>\n");
    WriteFile("blocked", "a file where the state folder would be\n");
    std::string big;
    while (big.size() < (33u << 20))
        big += "a line of a file larger than any settings file " + std::to_string(big.size()) + "\n";
    struct Row {
        const char* what;
        std::vector<int> signals;
        std::string file, onDisk;
        std::function<void(Display*, pid_t)> edit;
        std::string saved;        // the file after Restore and Ctrl+S; empty: not saved
        std::string untitled;     // typed into a new document too
        bool noStateFolder = false;
        bool loseRecord = false;  // the records are gone before the next start
    };
    const std::vector<Row> rows = {
        {"a document in the hex view", {SIGHUP}, "h.txt", "hello\nx",
         [](Display* display, pid_t pid) {
             Key(display, "End", true);
             Type(display, "y");
             // View > Switch to Hex View, the menu's last item; Continue.
             ASSERT_TRUE(OpenMenu(display, "v")) << "the View menu did not open";
             Key(display, "Up");
             Key(display, "Return");
             const Window question = WaitForFocused(display, pid, true, "");
             ASSERT_NE(question, 0u) << "no question before the switch";
             Key(display, "Return");
             ASSERT_TRUE(WaitGone(display, pid, question));
         },
         "hello\nxy", ""},
        {"a byte that is not UTF-8", {SIGTERM, SIGTERM}, "s.txt", "caf\xc3\xa9 \xff end\n",
         [](Display* display, pid_t) { Type(display, "zz"); }, "zzcaf\xc3\xa9 \xff end\n", ""},
        {"a copy of 33 MiB", {SIGHUP}, "big.txt", big, [](Display* display, pid_t) { Type(display, "token"); },
         "token" + big, ""},
        {"no state folder", {SIGTERM, SIGTERM}, "n.txt", "north\n", [](Display* display, pid_t) { Type(display, "n"); },
         "", "new", true},
        {"a lost record", {SIGTERM, SIGTERM}, "", "", nullptr, "", "lost text", false, true},
    };
    qtest::PrivateDisplay privateDisplay(true);
    ASSERT_FALSE(privateDisplay.Name().empty()) << "no Xvfb";
    ASSERT_TRUE(privateDisplay.Managed()) << "no window manager (openbox)";
    Display* display = XOpenDisplay(privateDisplay.Name().c_str());
    ASSERT_NE(display, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ::setenv("XDG_STATE_HOME", Path(row.noStateFolder ? "blocked/state" : "home/.local/state").c_str(), 1);
        const std::string folder = row.noStateFolder ? Path("vartmp/quillet-editor-") + platform::CurrentUserId()
                                                     : Path("home/.local/state/quillet-editor");
        const std::string file = row.file.empty() ? std::string() : WriteFile("work/" + row.file, row.onDisk);
        std::map<std::string, std::string> expected;
        if (!file.empty())
            expected[file] = row.saved.empty() ? "n" + row.onDisk : row.saved;
        if (!row.untitled.empty())
            expected[""] = row.untitled;
        {
            qtest::EditorProcess editor(Root(), file.empty() ? std::vector<std::string>{} : std::vector<std::string>{file},
                                        std::string(), privateDisplay.Name());
            ASSERT_NE(WaitForFocused(display, editor.Pid(), false, "Quillet Editor" + (file.empty() ? "" : " - " + row.file)),
                      0u);
            if (row.edit)
                row.edit(display, editor.Pid());
            int next = 1;
            if (!row.untitled.empty()) {
                next = NewDocument(display, editor.Pid(), next);
                ASSERT_NE(next++, 0);
                Type(display, row.untitled);
            }
            // A new document, left empty, shows that the keys before it arrived.
            ASSERT_NE(NewDocument(display, editor.Pid(), next), 0);
            ::kill(editor.Pid(), row.signals[0]);
            if (row.signals.size() > 1) {
                ASSERT_NE(WaitForFocused(display, editor.Pid(), true, ""), 0u) << "no save question";
                ::kill(editor.Pid(), row.signals[1]);
            }
            EXPECT_EQ(Describe(editor.Wait(std::chrono::seconds(120))),
                      "ended by signal " + std::to_string(row.signals.back()));
        }
        EXPECT_TRUE(Copies(folder) == expected) << "the copies as written";
        if (row.loseRecord)
            for (const UnsavedCopy& copy : FindUnsavedCopies(false, folder))
                std::remove(copy.recordFile.c_str());

        {
            qtest::EditorProcess editor(Root(), {}, std::string(), privateDisplay.Name());
            for (size_t i = 0; i < expected.size(); ++i) {
                const Window question = WaitForFocused(display, editor.Pid(), true, "");
                ASSERT_NE(question, 0u) << "question " << i;
                Key(display, "Return");
                ASSERT_TRUE(WaitGone(display, editor.Pid(), question)) << "question " << i << " stays";
            }
            EXPECT_TRUE(WaitUntil([&] { return Copies(folder).empty(); }, std::chrono::seconds(120)));
            if (!row.saved.empty()) {
                ASSERT_NE(WaitForFocused(display, editor.Pid(), false, "Quillet Editor - " + row.file), 0u);
                Key(display, "s", true);
                EXPECT_TRUE(WaitUntil([&] { return ReadFile(file) == row.saved; }, std::chrono::seconds(120)))
                    << "not saved as it was";
            } else {
                ASSERT_NE(WaitForFocused(display, editor.Pid(), false, "Quillet Editor - Untitled"), 0u);
            }
            ::kill(editor.Pid(), SIGHUP);
            EXPECT_EQ(Describe(editor.Wait(std::chrono::seconds(120))), "ended by signal " + std::to_string(SIGHUP));
        }
        // What was not saved is kept again as it came back.
        if (!row.saved.empty())
            expected.erase(file);
        EXPECT_TRUE(Copies(folder) == expected) << "the copies after the restore";
        if (!file.empty()) {
            EXPECT_TRUE(ReadFile(file) == (row.saved.empty() ? row.onDisk : row.saved));
        }
        for (const UnsavedCopy& copy : FindUnsavedCopies(false, folder))
            RemoveUnsavedCopy(copy);
        std::remove(Path("home/.config/Quillet Editor/history.xml").c_str());
    }
    XCloseDisplay(display);
}

// File > Convert Encoding > UCS-2 Little Endian, through the keyboard.
void ConvertToUcs2LittleEndian(Display* display)
{
    const std::vector<Window> withoutMenus = ShownPopups(display);
    ASSERT_TRUE(OpenMenu(display, "f")) << "the File menu did not open";
    // "v" is the mnemonic of Print Preview and both Convert items: it selects
    // the first of them, Convert Encoding; Right opens its list, End selects
    // its last item, UCS-2 Little Endian, and Return takes it.
    Key(display, "v");
    const size_t before = ShownPopups(display).size();
    ASSERT_TRUE(WaitUntil([&] {
        Key(display, "Right");
        return WaitUntil([&] { return ShownPopups(display).size() > before; }, std::chrono::seconds(5));
    }, std::chrono::seconds(60))) << "the Convert Encoding list did not open";
    Key(display, "End");
    Key(display, "Return");
    ASSERT_TRUE(WaitUntil([&] { return ShownPopups(display) == withoutMenus; }, std::chrono::seconds(60)))
        << "the menu stays";
}

// What the end of the session did to the editor: "ended by signal N".
std::string EndedBy(int signal) { return "ended by signal " + std::to_string(signal); }

enum class End { Hup, TermThenKill, TermTwice };

// Sends the end `end` to the editor `pid` whose copies go to `copies`, and
// waits for it to end. With TERM once and then KILL, the copies are on disk
// before the save question waits for an answer that never comes.
void EndTheSession(Display* display, qtest::EditorProcess& editor, End end,
                   const std::function<size_t()>& copies)
{
    if (end == End::Hup) {
        ::kill(editor.Pid(), SIGHUP);
        EXPECT_EQ(Describe(editor.Wait(std::chrono::seconds(120))), EndedBy(SIGHUP));
        return;
    }
    ::kill(editor.Pid(), SIGTERM);
    ASSERT_NE(WaitForFocused(display, editor.Pid(), true, ""), 0u) << "no save question";
    EXPECT_EQ(copies(), 1u) << "no copy while the question waits";
    const int last = end == End::TermThenKill ? SIGKILL : SIGTERM;
    ::kill(editor.Pid(), last);
    EXPECT_EQ(Describe(editor.Wait(std::chrono::seconds(120))), EndedBy(last));
}

std::string Utf16(const std::string& ascii, bool bigEndian)
{
    std::string out;
    for (char c : ascii) {
        const std::string unit = c == '\xe9' ? std::string("\xe9\0", 2) : std::string(1, c) + '\0';
        out += bigEndian ? std::string{unit[1], unit[0]} : unit;
    }
    return out;
}

// A document comes back as the document it was, whatever became of its file:
// its text, its file's path, its encoding with or without a mark and its line
// ends. Each row goes through a real end (SIGHUP; SIGTERM then SIGKILL while
// the question waits; SIGTERM twice) and a real start: Return restores, "y"
// and Return are typed (in the document's line ends), Ctrl+S writes the file,
// checked byte for byte.
TEST_F(SessionEndTest, ARestoredDocumentIsSavedAsItsFileWouldHaveBeen)
{
    WriteFile("home/.config/Quillet Editor/settings.xml",
              "<settings><options><systemGeneral singleInstance=\"0\" saveLastOpenDocs=\"0\" openblankdoc=\"0\" />"
              "</options><displays><view hideAllPanes=\"1\" /></displays></settings>\n");
    enum class Outside { Nothing, Delete, Rename };
    struct Row {
        const char* what;
        End end;
        std::string file, onDisk;
        bool toUcs2Le;   // File > Convert Encoding > UCS-2 Little Endian after typing
        Outside outside;
        std::string saved;
    };
    const std::string le = "\xff\xfe", be = "\xfe\xff", mark = "\xef\xbb\xbf";
    const std::vector<Row> rows = {
        {"an unsaved change of UTF-8 to UCS-2 LE", End::Hup, "u8.txt", "h\xc3\xa9\n", true, Outside::Nothing,
         le + Utf16("y\nxh\xe9\n", false)},
        {"UCS-2 LE with CR LF, deleted outside", End::TermThenKill, "le.txt", le + Utf16("a\r\n", false), false,
         Outside::Delete, le + Utf16("y\r\nxa\r\n", false)},
        {"UCS-2 BE, renamed outside", End::TermTwice, "be.txt", be + Utf16("a\n", true), false, Outside::Rename,
         be + Utf16("y\nxa\n", true)},
        {"UTF-8 with a mark, deleted outside", End::Hup, "bom.txt", mark + "caf\xc3\xa9\n", false, Outside::Delete,
         mark + "y\nxcaf\xc3\xa9\n"},
        {"windows-1252 with CR LF, deleted outside", End::TermThenKill, "ansi.txt", "caf\xe9\r\n", false,
         Outside::Delete, "y\r\nxcaf\xe9\r\n"},
        {"CR line ends, renamed outside", End::TermTwice, "cr.txt", "a\rb\r", false, Outside::Rename, "y\rxa\rb\r"},
        {"UCS-2 LE, its file left as it was", End::TermThenKill, "keep.txt",
         le + Utf16("k\n", false), false, Outside::Nothing, le + Utf16("y\nxk\n", false)},
    };
    qtest::PrivateDisplay privateDisplay(true);
    ASSERT_FALSE(privateDisplay.Name().empty()) << "no Xvfb";
    ASSERT_TRUE(privateDisplay.Managed()) << "no window manager (openbox)";
    Display* display = XOpenDisplay(privateDisplay.Name().c_str());
    ASSERT_NE(display, nullptr);
    const std::string folder = Path("home/.local/state/quillet-editor");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string file = WriteFile("work/" + row.file, row.onDisk);
        const std::string moved = Path("work/moved-" + row.file);
        {
            qtest::EditorProcess editor(Root(), {file}, std::string(), privateDisplay.Name());
            ASSERT_NE(WaitForFocused(display, editor.Pid(), false, "Quillet Editor - " + row.file), 0u);
            Type(display, "x");
            if (row.toUcs2Le)
                ConvertToUcs2LittleEndian(display);
            // A new document, left empty, shows that the keys before it arrived.
            Key(display, "n", true);
            ASSERT_NE(WaitForFocused(display, editor.Pid(), false, "Untitled1"), 0u);
            if (row.outside == Outside::Delete)
                std::remove(file.c_str());
            else if (row.outside == Outside::Rename)
                std::rename(file.c_str(), moved.c_str());
            EndTheSession(display, editor, row.end, [&] { return Copies(folder).size(); });
        }
        ASSERT_EQ(Copies(folder).size(), 1u) << "no copy";
        {
            qtest::EditorProcess editor(Root(), {}, std::string(), privateDisplay.Name());
            const Window question = WaitForFocused(display, editor.Pid(), true, "");
            ASSERT_NE(question, 0u) << "no question";
            Key(display, "Return");
            ASSERT_TRUE(WaitGone(display, editor.Pid(), question));
            EXPECT_TRUE(WaitUntil([&] { return Copies(folder).empty(); }, std::chrono::seconds(120)));
            ASSERT_NE(WaitForFocused(display, editor.Pid(), false, "Quillet Editor - " + row.file), 0u)
                << "not restored as its file's document";
            Key(display, "Home", true);
            Type(display, "y");
            Key(display, "Return");
            Key(display, "s", true);
            EXPECT_TRUE(WaitUntil([&] { return ReadFile(file) == row.saved; }, std::chrono::seconds(120)))
                << "written as " << testing::PrintToString(ReadFile(file));
            // Saved: nothing is left to keep.
            ::kill(editor.Pid(), SIGHUP);
            EXPECT_EQ(Describe(editor.Wait(std::chrono::seconds(120))), EndedBy(SIGHUP));
        }
        EXPECT_TRUE(Copies(folder).empty());
        if (row.outside == Outside::Rename) {
            EXPECT_TRUE(ReadFile(moved) == row.onDisk) << "the renamed file was written";
        }
    }
    XCloseDisplay(display);
}

// A file made read-only outside before the end: its document takes the text
// back all the same (the copy goes) instead of the question coming back at
// every start, and the user is told why it cannot be saved there and that Save
// asks for another name.
TEST_F(SessionEndTest, ACopyForAReadOnlyFileComesBackAndSaveAsksForAName)
{
    const std::string file = WriteFile("work/ro.txt", "read only\n");
    qtest::PrivateDisplay privateDisplay(true);
    ASSERT_FALSE(privateDisplay.Name().empty()) << "no Xvfb";
    ASSERT_TRUE(privateDisplay.Managed()) << "no window manager (openbox)";
    Display* display = XOpenDisplay(privateDisplay.Name().c_str());
    ASSERT_NE(display, nullptr);
    {
        qtest::EditorProcess editor(Root(), {file}, std::string(), privateDisplay.Name());
        ASSERT_NE(WaitForFocused(display, editor.Pid(), false, "Quillet Editor - ro.txt"), 0u);
        Type(display, "x");
        Key(display, "n", true);
        ASSERT_NE(WaitForFocused(display, editor.Pid(), false, "Untitled1"), 0u);
        ::chmod(file.c_str(), 0444);
        ::kill(editor.Pid(), SIGHUP);
        EXPECT_EQ(Describe(editor.Wait(std::chrono::seconds(120))), EndedBy(SIGHUP));
    }
    ASSERT_EQ(Copies(), (std::map<std::string, std::string>{{file, "xread only\n"}}));
    {
        qtest::EditorProcess editor(Root(), {}, std::string(), privateDisplay.Name());
        // The question, then the message that says why it cannot be saved there.
        for (const char* what : {"the question", "the read-only message"}) {
            const Window shown = WaitForFocused(display, editor.Pid(), true, "");
            ASSERT_NE(shown, 0u) << "no " << what;
            Key(display, "Return");
            ASSERT_TRUE(WaitGone(display, editor.Pid(), shown)) << what << " stays";
        }
        EXPECT_TRUE(WaitUntil([&] { return Copies().empty(); }, std::chrono::seconds(120))) << "the copy stays";
        ASSERT_NE(WaitForFocused(display, editor.Pid(), false, "Quillet Editor - ro.txt"), 0u);
        // Ctrl+S asks for another name where the file cannot be written (a user
        // who may write any file, as root, writes it).
        if (::access(file.c_str(), W_OK) != 0) {
            Key(display, "s", true);
            const Window saveAs = WaitForFocused(display, editor.Pid(), true, "Save As");
            EXPECT_NE(saveAs, 0u) << "Ctrl+S does not ask for another name";
            Key(display, "Escape");
            EXPECT_TRUE(WaitGone(display, editor.Pid(), saveAs));
        }
        // The text is still the document's: kept again by the next end.
        ::kill(editor.Pid(), SIGHUP);
        EXPECT_EQ(Describe(editor.Wait(std::chrono::seconds(120))), EndedBy(SIGHUP));
    }
    EXPECT_EQ(Copies(), (std::map<std::string, std::string>{{file, "xread only\n"}}));
    EXPECT_EQ(ReadFile(file), "read only\n");
    XCloseDisplay(display);
}

// Two windows on one file (two editors: one instance each) end together. Both
// copies are kept, and at the next start neither goes over the other: the
// first comes back into the file's document, the second into a new one, and
// each copy goes only once its text is in a document.
TEST_F(SessionEndTest, TwoWindowsOnOneFileComeBackAsTwoDocuments)
{
    const std::string same = WriteFile("work/same.txt", "base line\n");
    qtest::PrivateDisplay privateDisplay(true);
    ASSERT_FALSE(privateDisplay.Name().empty()) << "no Xvfb";
    ASSERT_TRUE(privateDisplay.Managed()) << "no window manager (openbox)";
    Display* display = XOpenDisplay(privateDisplay.Name().c_str());
    ASSERT_NE(display, nullptr);
    {
        // Both run at once, each with its own window on the file.
        qtest::EditorProcess a(Root(), {same}, std::string(), privateDisplay.Name());
        ASSERT_NE(WaitForFocused(display, a.Pid(), false, "Quillet Editor - same.txt"), 0u);
        qtest::EditorProcess b(Root(), {same}, std::string(), privateDisplay.Name());
        ASSERT_NE(WaitForFocused(display, b.Pid(), false, "Quillet Editor - same.txt"), 0u);
        for (auto [editor, typed] : {std::pair<qtest::EditorProcess*, const char*>{&a, "froma"}, {&b, "fromb"}}) {
            ASSERT_NE(WaitForFocused(display, editor->Pid(), false, "Quillet Editor - same.txt"), 0u);
            Type(display, typed);
            Key(display, "n", true);
            ASSERT_NE(WaitForFocused(display, editor->Pid(), false, "Untitled1"), 0u);
        }
        // A ends first: its copy is the older one.
        for (qtest::EditorProcess* editor : {&a, &b}) {
            ::kill(editor->Pid(), SIGHUP);
            EXPECT_EQ(Describe(editor->Wait(std::chrono::seconds(120))), EndedBy(SIGHUP));
        }
    }
    EXPECT_EQ(Copies(), (std::map<std::string, std::string>{{same, "fromabase line\nfrombbase line\n"}}));
    {
        qtest::EditorProcess editor(Root(), {}, std::string(), privateDisplay.Name());
        for (int i = 0; i < 2; ++i) {
            const Window question = WaitForFocused(display, editor.Pid(), true, "");
            ASSERT_NE(question, 0u) << "question " << i;
            Key(display, "Return");
            ASSERT_TRUE(WaitGone(display, editor.Pid(), question)) << "question " << i << " stays";
        }
        EXPECT_TRUE(WaitUntil([&] { return Copies().empty(); }, std::chrono::seconds(120)));
        // What the documents hold, read back through another SIGHUP.
        ASSERT_NE(WaitForFocused(display, editor.Pid(), false, "Quillet Editor - Untitled"), 0u);
        ::kill(editor.Pid(), SIGHUP);
        EXPECT_EQ(Describe(editor.Wait(std::chrono::seconds(120))), EndedBy(SIGHUP));
    }
    EXPECT_EQ(Copies(),
              (std::map<std::string, std::string>{{same, "fromabase line\n"}, {"", "frombbase line\n"}}));
    EXPECT_EQ(ReadFile(same), "base line\n");
    XCloseDisplay(display);
}

// The display goes (the X server ends with the session): nobody can answer, and
// the toolkit would end the editor without a word.
TEST_F(SessionEndTest, UnsavedTextOutlivesTheDisplay)
{
    auto privateDisplay = std::make_unique<qtest::PrivateDisplay>(true);
    ASSERT_FALSE(privateDisplay->Name().empty()) << "no Xvfb";
    ASSERT_TRUE(privateDisplay->Managed()) << "no window manager (openbox)";
    const std::string b = WriteFile("work/b.txt", "beta\n");
    qtest::EditorProcess editor(Root(), {b}, std::string(), privateDisplay->Name());
    Display* display = XOpenDisplay(privateDisplay->Name().c_str());
    ASSERT_NE(display, nullptr);
    ASSERT_NE(WaitForFocused(display, editor.Pid(), false, "Quillet Editor - b.txt"), 0u);
    Type(display, "xyz");
    Key(display, "n", true);
    ASSERT_NE(WaitForFocused(display, editor.Pid(), false, "Untitled1"), 0u);
    Type(display, "kept");
    Key(display, "n", true);
    ASSERT_NE(WaitForFocused(display, editor.Pid(), false, "Untitled2"), 0u);
    XCloseDisplay(display);
    privateDisplay.reset();
    EXPECT_EQ(Describe(editor.Wait(std::chrono::seconds(60))), "exit code 1");
    const std::map<std::string, std::string> expected = {{b, "xyzbeta\n"}, {"", "kept"}};
    EXPECT_EQ(Copies(), expected);
    EXPECT_EQ(OpenedAtClose(), (std::vector<std::string>{b}));
}

}  // namespace session_end_test
