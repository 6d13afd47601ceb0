// The editor as a user starts it: on an X display of its own at 1280 x 900,
// under a window manager (openbox), with a file to open. The toolkit must have
// nothing to complain about while the window comes up and while the
// Configuration, Search and Generate Ctags File dialogs are shown, and F1 in a
// dialog opens the help on a fresh start.
#include "tests/support/PrivateDisplay.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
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
    Child(const std::vector<std::string>& argv, const std::string& display, const std::string& errorsFile = {},
          const std::string& folder = {})
    {
        m_pid = ::fork();
        if (m_pid == 0) {
            if (!display.empty())
                ::setenv("DISPLAY", display.c_str(), 1);
            if (!folder.empty() && ::chdir(folder.c_str()) != 0)
                ::_exit(126);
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
            if (::waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
                m_pid = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (Clock::now() < end);
        return false;
    }

    // True when the process ended by itself with exit code 0 (after Stop).
    bool EndedCleanly() const { return m_pid == -1 && WIFEXITED(m_status) && WEXITSTATUS(m_status) == 0; }

private:
    pid_t m_pid = -1;
    int m_status = -1;
};

bool OnPath(const char* program)
{
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The lines of a program's output in which the toolkit complains.
std::vector<std::string> ToolkitComplaints(const std::string& text)
{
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
    return complaints;
}

class DesktopTest : public qtest::SandboxTest {
protected:
    void TearDown() override
    {
        m_editor.reset();
        m_x.reset();
        qtest::SandboxTest::TearDown();
    }

    // An X server of its own at 1280 x 900 with openbox, and the editor on it
    // opening `file`, started in `folder` (the sandbox when empty), its output
    // going to `errors`. False when any of them did not come up.
    ::testing::AssertionResult StartDesktop(const std::string& file, const std::string& errors,
                                            const std::string& folder = {})
    {
        for (const char* program : {"Xvfb", "openbox", "xdotool"})
            if (!OnPath(program))
                return ::testing::AssertionFailure() << program << " is not installed (make deps installs it)";
        m_x = std::make_unique<qtest::PrivateDisplay>(true, "1280x900x24");
        if (m_x->Name().empty())
            return ::testing::AssertionFailure() << "the X server did not start";
        if (!m_x->Managed())
            return ::testing::AssertionFailure() << "the window manager did not come up";
        m_display = m_x->Name();
        m_editor = std::make_unique<Child>(std::vector<std::string>{qtest::BinaryFolder() + "/quillet_editor", file},
                                           m_display, errors, folder.empty() ? Root() : folder);
        const std::string name = file.substr(file.rfind('/') + 1);
        m_main = WaitForWindow("^Quillet Editor - " + name);
        if (m_main.empty())
            return ::testing::AssertionFailure() << "the editor's window did not come up: " << ReadFile(errors);
        return ::testing::AssertionSuccess();
    }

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
    // The first window whose name matches `pattern`, waited for up to a minute (a
    // build with the sanitizers starts several times slower).
    std::string WaitForWindow(const std::string& pattern)
    {
        const auto end = Clock::now() + std::chrono::seconds(60);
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
        const auto end = Clock::now() + std::chrono::seconds(60);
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

    std::unique_ptr<qtest::PrivateDisplay> m_x;
    std::unique_ptr<Child> m_editor;
    std::string m_display;
    std::string m_main;
};

using DesktopStartTest = DesktopTest;

TEST_F(DesktopStartTest, NoToolkitWarningsAtStartOrInTheDialogsAndF1OpensTheHelp)
{
    const std::string file = WriteFile("start.c", "int main(void)\n{\n    return 0;\n}\n");
    const std::string errors = Path("editor-errors.txt");
    ASSERT_TRUE(StartDesktop(file, errors));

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
    EXPECT_TRUE(m_editor->Stop(0, std::chrono::milliseconds(10000)));

    EXPECT_TRUE(ToolkitComplaints(text).empty()) << text;
}

// A first start with the default panes and no layout file, with a window
// manager and without: the panes' windows are made and sized before the main
// window first shows, and the toolkit has nothing to say about any of them.
TEST_F(DesktopTest, NoToolkitWarningsAtAFirstStartWithTheDefaultPanes)
{
    for (bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "with openbox" : "without a window manager");
        std::error_code ec;
        std::filesystem::remove_all(Path("home/.config/Quillet Editor"), ec);
        WriteFile("home/.config/Quillet Editor/settings.xml",
                  "<settings><displays><view hideAllPanes=\"0\" /></displays></settings>\n");
        if (managed && !OnPath("openbox"))
            ADD_FAILURE() << "openbox is not installed (make deps installs it)";
        qtest::PrivateDisplay x(managed, "1280x900x24");
        ASSERT_FALSE(x.Name().empty()) << "the X server did not start";
        EXPECT_EQ(x.Managed(), managed);
        const std::string errors = Path(managed ? "managed.txt" : "bare.txt");
        Child editor({"env", "QUILLET_EXIT_WHEN_IDLE=1", qtest::BinaryFolder() + "/quillet_editor"}, x.Name(),
                     errors);
        EXPECT_TRUE(editor.Stop(0, std::chrono::milliseconds(60000))) << "the editor did not end at its first idle";
        const std::string text = ReadFile(errors);
        EXPECT_NE(text.find("shown"), std::string::npos) << text;
        EXPECT_TRUE(ToolkitComplaints(text).empty()) << text;
    }
}

// The pane trees' expand buttons are the theme's arrows, which the toolkit
// can only read at their small size from the theme's SVG files, loading the SVG
// reader and its library. The first start with the default panes keeps the
// drawn buttons in the cache folder; the next start draws them from there and
// loads neither.
TEST_F(DesktopTest, ASecondStartDrawsTheTreeButtonsWithoutTheSvgReader)
{
    qtest::PrivateDisplay x(false, "1280x900x24");
    ASSERT_FALSE(x.Name().empty()) << "the X server did not start";
    WriteFile("home/.config/Quillet Editor/settings.xml",
              "<settings><displays><view hideAllPanes=\"0\" /></displays></settings>\n");
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    ASSERT_NE(cacheHome, nullptr);
    // What the dynamic loader loaded during one start, ended at its first idle.
    auto start = [&](const std::string& log) {
        Child editor({"env", "QUILLET_EXIT_WHEN_IDLE=1", "LD_DEBUG=files", qtest::BinaryFolder() + "/quillet_editor"},
                     x.Name(), log);
        EXPECT_TRUE(editor.Stop(0, std::chrono::milliseconds(60000))) << "the editor did not end at its first idle";
        const std::string text = ReadFile(log);
        EXPECT_NE(text.find("shown"), std::string::npos) << text;
        return text;
    };
    start(Path("first.txt"));
    bool kept = false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(cacheHome) + "/Quillet Editor", ec))
        kept = kept || entry.path().filename().string().rfind("tree-buttons-", 0) == 0;
    EXPECT_TRUE(kept) << "no tree buttons in the cache folder";

    const std::string second = start(Path("second.txt"));
    EXPECT_NE(second.find("libwx_gtk3u_core"), std::string::npos) << "the loader's report is missing";
    EXPECT_EQ(second.find("pixbufloader-svg"), std::string::npos);
    EXPECT_EQ(second.find("librsvg"), std::string::npos);
}

// File > Print as a user prints, with View > Line Number on: the toolkit's print
// dialog, its "Print to File" printer (a PDF file in the folder the editor was
// started in), and the printer's own drawing context. Every printed number
// stands level with its line, left of its text, on both pages; with View > Tabs
// and Spaces on, the marks print too and move no text.
TEST_F(DesktopTest, PrintedLineNumbersStandBesideTheirLines)
{
    // Words without digits, so that a number on the page can only be a line number.
    auto name = [](int line) { return std::string("w") + char('a' + line / 26) + char('a' + line % 26); };
    const int lines = 70;
    std::string text;
    for (int line = 1; line <= lines; ++line)
        text += "\t" + name(line) + " x y\n";
    const std::string file = WriteFile("numbers.c", text);
    const std::string folder = Path("prints");
    WriteFile("prints/.keep", "");
    const std::string errors = Path("editor-errors.txt");
    ASSERT_TRUE(StartDesktop(file, errors, folder));
    KeysToMain("alt+v n");  // View > Line Number

    // Prints through the dialog: the first printer of the list (the file printer
    // when the machine has no other), to its file. The file's words, or none.
    const std::string pdf = folder + "/output.pdf";
    auto print = [&]() {
        std::remove(pdf.c_str());
        KeysToMain("ctrl+p");
        const std::string dialog = WaitForWindow("^Print$");
        if (dialog.empty())
            return std::vector<qtest::PdfWord>();
        XDo("windowactivate --sync " + dialog);
        XDo("key --delay 200 Tab Down Return");
        EXPECT_TRUE(WaitUntilGone("^Print$"));
        // The editor prints as the dialog closes: wait for the file's end mark.
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const std::string content = Exists(pdf) ? ReadFile(pdf) : std::string();
            if (content.find("%%EOF", content.size() < 16 ? 0 : content.size() - 16) != std::string::npos)
                break;
        }
        return qtest::PdfWords(pdf);
    };

    std::vector<qtest::PdfWord> wordsBefore;
    long inkBefore = 0;
    for (int marks : {0, 1}) {
        SCOPED_TRACE(marks ? "tabs and spaces shown" : "tabs and spaces hidden");
        if (marks)
            KeysToMain("alt+v t");  // View > Tabs and Spaces
        const std::vector<qtest::PdfWord> words = print();
        ASSERT_FALSE(words.empty()) << "nothing printed to " << pdf << "\n" << ReadFile(errors);
        std::string all;
        for (const qtest::PdfWord& w : words)
            all += w.text + "@" + std::to_string(w.page) + ":" + std::to_string(int(w.xMin)) + "," +
                   std::to_string(int(w.yMin)) + " ";
        SCOPED_TRACE(all);
        int pages = 0;
        std::vector<double> rightEdges;
        for (int line = 1; line <= lines; ++line) {
            SCOPED_TRACE(line);
            std::vector<qtest::PdfWord> numbers, bodies;
            for (const qtest::PdfWord& w : words) {
                if (w.text == std::to_string(line))
                    numbers.push_back(w);
                if (w.text == name(line))
                    bodies.push_back(w);
            }
            ASSERT_EQ(numbers.size(), 1u);
            ASSERT_EQ(bodies.size(), 1u);
            EXPECT_EQ(numbers[0].page, bodies[0].page);
            EXPECT_NEAR(numbers[0].yMin, bodies[0].yMin, 1.0);
            EXPECT_LT(numbers[0].xMax, bodies[0].xMin);
            EXPECT_GT(numbers[0].xMin, 10.0);  // inside the page's margin, not in its corner
            rightEdges.push_back(numbers[0].xMax);
            pages = std::max(pages, bodies[0].page);
        }
        EXPECT_EQ(pages, 2);
        // Right-aligned in their column.
        for (double right : rightEdges)
            EXPECT_NEAR(right, rightEdges.front(), 1.0);
        const long ink = qtest::PdfInk(pdf, 1);
        EXPECT_GT(ink, 0);
        if (marks) {
            // The same words in the same places.
            ASSERT_EQ(words.size(), wordsBefore.size());
            for (size_t i = 0; i < words.size(); ++i) {
                SCOPED_TRACE(words[i].text);
                EXPECT_EQ(words[i].text, wordsBefore[i].text);
                EXPECT_EQ(words[i].page, wordsBefore[i].page);
                EXPECT_NEAR(words[i].xMin, wordsBefore[i].xMin, 0.5);
                EXPECT_NEAR(words[i].yMin, wordsBefore[i].yMin, 0.5);
            }
            EXPECT_GT(ink, inkBefore);
        }
        wordsBefore = words;
        inkBefore = ink;
    }
}

// Alt+F4 while the incremental-search box has the keyboard focus: the box
// loses it while the main window is being destroyed, and nothing may call back
// into the part of the window already gone.
TEST_F(DesktopTest, ClosingWithTheFocusInTheIncrementalSearchBoxEndsCleanly)
{
    const std::string file = WriteFile("inc.txt", "one two three two\n");
    const std::string errors = Path("editor-errors.txt");
    ASSERT_TRUE(StartDesktop(file, errors));
    KeysToMain("ctrl+i t w o");
    XDo("windowactivate --sync " + m_main);
    XDo("key alt+F4");
    ASSERT_TRUE(m_editor->Stop(0, std::chrono::milliseconds(60000))) << "the editor did not end";
    EXPECT_TRUE(m_editor->EndedCleanly()) << ReadFile(errors);
}

}  // namespace
