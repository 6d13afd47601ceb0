/*
 * Runs real child processes through the process helpers and checks what comes back: literal
 * arguments, captured output and error streams, exit code, signal and timeout. The file also
 * covers the text-versus-binary file checks and the command-line splitter. The fixture makes the
 * sandbox the current folder for each test, since children inherit it, and returns to the root
 * before the sandbox is removed.
 */
#include "core/Processes.h"
#include "tests/support/TestSupport.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

class ProcessesTest : public qtest::SandboxTest {
protected:
    void SetUp() override
    {
        qtest::SandboxTest::SetUp();
        // Children inherit the current folder; a removed one makes the shell complain.
        fs::current_path(Root());
    }
    void TearDown() override
    {
        // Leaves the sandbox before the base teardown deletes it, so the process is never left
        // sitting in a removed folder.
        fs::current_path("/");
        qtest::SandboxTest::TearDown();
    }
};

TEST_F(ProcessesTest, ArgumentsReachTheProgramUnchanged)
{
    // Each quote, shell metacharacter, non-ASCII word and the empty argument must arrive as
    // exactly one literal argument. printf brackets each argument, so any splitting or expansion
    // would show up in the output.
    std::vector<wxString> args = {"printf", "[%s]\\n", "a b", "\"quoted\" 'single'", "x; rm -rf /tmp/never",
                                  "$(id) `id` *", wxString::FromUTF8("\xC3\xA9t\xC3\xA9"), ""};
    platform::ProcessResult r = RunProgram(args);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "[a b]\n[\"quoted\" 'single']\n[x; rm -rf /tmp/never]\n[$(id) `id` *]\n[\xC3\xA9t\xC3\xA9]\n[]\n");
}

TEST_F(ProcessesTest, CapturesStreamsExitCodeAndWorkingFolder)
{
    WriteFile("work dir/marker", "");
    platform::ProcessOptions options;
    options.workingFolder = Path("work dir");
    // ls runs in workingFolder and so lists only the marker. The two streams are captured
    // separately, and the shell's exit status 3 comes back as exitCode.
    platform::ProcessResult r = RunProgram({"sh", "-c", "ls; echo oops >&2; exit 3"}, options);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.output, "marker\n");
    EXPECT_EQ(r.errors, "oops\n");

    // A program that cannot start reports started as false along with an error text, and the
    // capture helper turns that case into empty text.
    platform::ProcessResult missing = RunProgram({Path("no such program")});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.error.empty());
    EXPECT_EQ(RunProcessAndCaptureOutput({Path("no such program")}), "");
}

TEST_F(ProcessesTest, HungChildIsKilledAtTheLimit)
{
    // The grandchild keeps the output pipe open: the whole group must go.
    platform::ProcessOptions options;
    // With a 300 ms limit, the run must end by SIGKILL well inside the 5-second bound even though
    // two 30-second sleeps are running. Output written before the kill is kept.
    options.timeoutMs = 300;
    auto start = std::chrono::steady_clock::now();
    platform::ProcessResult r = RunProgram({"sh", "-c", "echo started; sleep 30 & sleep 30"}, options);
    auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.signal, SIGKILL);
    EXPECT_EQ(r.output, "started\n");
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

TEST_F(ProcessesTest, CaptureKeepsTheFirst99BytesOfBothStreams)
{
    // The error line comes first, and the 300 digits are cut so the total is 99 characters: 11 for
    // "warning: x\n" plus 88 zeros.
    wxString first = RunProcessAndCaptureOutput({"sh", "-c", "echo warning: x >&2; printf '%0300d' 0"});
    EXPECT_EQ(first.length(), 99u);
    EXPECT_TRUE(first.StartsWith("warning: x\n000")) << first;
    EXPECT_EQ(RunProcessAndCaptureOutput({"true"}), "");
    // The program runs to its end even after the first block: its file is complete.
    std::string out = Path("out.txt");
    // $0 is the out path passed after the script. The file's content proves the helper kept
    // waiting for the child after the early output arrived.
    RunProcessAndCaptureOutput({"sh", "-c", "echo early; sleep 0.2; echo done > \"$0\"", out});
    EXPECT_EQ(ReadFile(out), "done\n");
}

TEST_F(ProcessesTest, TextAndBinaryFiles)
{
    std::string big(5000, 'a');
    // Text and binary are not opposites. UTF-16 with a byte-order mark counts as both, a UTF-8
    // file with an escape byte or a zero byte after 5000 plain bytes counts only as binary, and
    // high bytes alone stay text.
    struct Row {
        const char* name;
        std::string bytes;
        bool text;
        bool binary;
    } rows[] = {
        {"plain", "line\r\n\ttab\f\v end", true, false},
        {"empty", "", true, false},
        {"utf16le", std::string("\xFF\xFE" "a\0b\0", 6), true, true},
        {"utf16be", std::string("\xFE\xFF\0a", 4), true, true},
        {"utf8 bom with escape", "\xEF\xBB\xBF" "a\x1B[0m", false, true},
        {"utf8 bom", "\xEF\xBB\xBF" "caf\xC3\xA9", true, false},
        {"late control byte", big + std::string(1, '\0'), false, true},
        {"high bytes", "\x80\xFF\xA0", true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string path = WriteFile(r.name, r.bytes);
        EXPECT_EQ(IsTextFile(path), r.text);
        EXPECT_EQ(IsBinaryFile(path), r.binary);
    }
    // For a missing path the two checks give text true and binary false.
    EXPECT_TRUE(IsTextFile(Path("missing")));
    EXPECT_FALSE(IsBinaryFile(Path("missing")));
}

// Quoted arguments may contain blanks, and an unclosed quote runs to the end of the text. An empty
// quoted pair yields an empty argument, while runs of blanks yield none.
TEST(SplitCommandLine, Cases)
{
    struct Row {
        const char* text;
        std::vector<wxString> args;
    } rows[] = {
        {"", {}},
        {"   ", {}},
        {"\"/a b/c.txt\" \"/d.txt\" ", {"/a b/c.txt", "/d.txt"}},
        {"one  two", {"one", "two"}},
        {"a\"b c", {"a\"b", "c"}},        // a quote inside an unquoted argument stays
        {"\"open to the end", {"open to the end"}},
        {"\"\" x", {"", "x"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(SplitCommandLine(r.text), r.args);
    }
}

