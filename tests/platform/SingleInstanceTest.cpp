// The hand-over between two real processes: the test binary starts itself again
// as the second instance (the disabled test below, run on request only).
#include "app/SingleInstance.h"
#include "core/Processes.h"
#include "core/TempFolder.h"
#include "tests/support/TestSupport.h"

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<wxString> ReadLines(const std::string& path)
{
    std::vector<wxString> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(wxString::FromUTF8(line.c_str()));
    return lines;
}

void WriteLines(const std::string& path, const std::vector<wxString>& lines)
{
    std::ofstream out(path, std::ios::trunc);
    for (const wxString& l : lines)
        out << l.utf8_str() << "\n";
}

// Pumps events until `done` holds or 30 s passed.
template <typename F>
bool PumpUntil(F done)
{
    return qtest::PumpUntil(done, 30);
}

class SingleInstanceTest : public qtest::SandboxTest {
protected:
    // Starts the second instance with `params` from `folder`; returns what it did.
    std::vector<wxString> RunSecond(const std::vector<wxString>& params, const std::string& tag,
                                    const std::string& folder = std::string(), int waitMs = 0)
    {
        // Each call gets its own pair of files named by `tag`, so the two children started at once
        // in TwoStartsAtOnceMakeOneFirst never read or overwrite each other's lists.
        std::string argsFile = Path("args-" + tag), resultFile = Path("result-" + tag);
        WriteLines(argsFile, params);
        // The child is this same test binary limited to SingleInstanceChild.DISABLED_Run; the
        // DISABLED_ prefix keeps that test out of normal runs, so it only runs when
        // --gtest_also_run_disabled_tests is passed. The parameters travel in a file rather than
        // on the command line.
        std::vector<wxString> argv = {qtest::BinaryFolder() + "/test_platform", "--gtest_also_run_disabled_tests",
                                      "--gtest_filter=SingleInstanceChild.DISABLED_Run",
                                      "--args=" + argsFile, "--result=" + resultFile,
                                      wxString::Format("--wait=%d", waitMs)};
        platform::ProcessOptions options;
        // The working folder matters because the second start resolves relative paths against it:
        // from Path("work"), "../up.txt" is expected to arrive as Root() + "/up.txt".
        options.workingFolder = folder.empty() ? Root() : folder;
        options.timeoutMs = 30000;
        platform::ProcessResult r = RunProgram(argv, options);
        // A child that fails to start or exits nonzero is reported with its output, but the result
        // file is still read and may come back empty.
        EXPECT_TRUE(r.started && r.exitCode == 0) << r.output << r.errors;
        return ReadLines(resultFile);
    }

    void TearDown() override
    {
        // This runs before the base TearDown, so the instance is stopped while the sandbox holding
        // its files still stands.
        first.Stop();  // its lock and socket live in the sandbox
        qtest::SandboxTest::TearDown();
    }

    void StartFirst()
    {
        ASSERT_EQ(first.Start({}), SingleInstance::Outcome::First);
        // Every delivered list is appended to `opened` in arrival order, and each raise increments
        // `raised`; the tests poll `raised` as the sign that a hand-over reached this process.
        first.SetReceiver([this](const std::vector<wxString>& p) { opened.insert(opened.end(), p.begin(), p.end()); },
                      [this] { ++raised; });
    }

    // The instance playing the first start, living in the test process itself.
    SingleInstance first;
    std::vector<wxString> opened;
    int raised = 0;
};

}  // namespace

// Runs as the second process of the tests above, driven by its arguments.
TEST(SingleInstanceChild, DISABLED_Run)
{
    std::string argsFile, resultFile;
    int waitMs = 0;
    const std::vector<std::string> argvs = testing::internal::GetArgvs();
    // Index 0 is the program name, and flags that match none of the three prefixes, such as
    // gtest's own, are ignored.
    for (size_t i = 1; i < argvs.size(); ++i) {
        const std::string& a = argvs[i];
        // Each offset is the prefix's length: 7 for "--args=", 9 for "--result=", 7 for "--wait=".
        if (a.rfind("--args=", 0) == 0) argsFile = a.substr(7);
        if (a.rfind("--result=", 0) == 0) resultFile = a.substr(9);
        // atoi gives 0 for a missing or non-numeric value, so a first start without a wait writes
        // "first" right away.
        if (a.rfind("--wait=", 0) == 0) waitMs = std::atoi(a.c_str() + 7);
    }
    // Without a result file there is nowhere to report the outcome.
    ASSERT_FALSE(resultFile.empty());
    SingleInstance me;
    std::vector<wxString> received;
    SingleInstance::Outcome outcome = me.Start(ReadLines(argsFile));
    std::vector<wxString> result;
    // The result's first line names the outcome: "handed", "first" followed by any paths received,
    // or "alone" for any other outcome.
    if (outcome == SingleInstance::Outcome::HandedOver) {
        result.push_back("handed");
    } else if (outcome == SingleInstance::Outcome::First) {
        me.SetReceiver(
            [&received](const std::vector<wxString>& p) { received.insert(received.end(), p.begin(), p.end()); },
            [] {});
        // A wait only matters when this child becomes first; TwoStartsAtOnceMakeOneFirst passes
        // 20000 ms so the winner stays up long enough to receive the loser's list.
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        // Waits for the other start's list (or the end of the wait).
        while (received.empty() && std::chrono::steady_clock::now() < end) {
            // Events are pumped so the receiver can be called in this process; the 20 ms sleep
            // keeps the loop from spinning.
            qtest::PumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        result.push_back("first");
        result.insert(result.end(), received.begin(), received.end());
    } else {
        result.push_back("alone");
    }
    WriteLines(resultFile, result);
}

TEST_F(SingleInstanceTest, SecondStartHandsItsFilesToTheFirst)
{
    StartFirst();
    fs::create_directories(Path("work"));
    // The paths cover spaces, "./", "../", a quote, a semicolon and non-ASCII UTF-8: relative ones
    // are expected resolved against the child's folder, "./" dropped, absolute ones unchanged.
    std::vector<wxString> params = {"rel dir/a b.txt", "./x;y.txt", "../up.txt", "/abs/c'd.txt",
                                    wxString::FromUTF8("/\xC3\xA9t\xC3\xA9/\xF0\x9F\x98\x80.txt")};
    EXPECT_EQ(RunSecond(params, "files", Path("work")), std::vector<wxString>{"handed"});
    ASSERT_TRUE(PumpUntil([this] { return raised > 0; }));
    std::string work = Path("work");
    EXPECT_EQ(opened, (std::vector<wxString>{work + "/rel dir/a b.txt", work + "/x;y.txt", Root() + "/up.txt",
                                             "/abs/c'd.txt", params[4]}));
    // One hand-over raises the first instance exactly once.
    EXPECT_EQ(raised, 1);
}

TEST_F(SingleInstanceTest, NoFilesOnlyRaisesTheFirst)
{
    StartFirst();
    EXPECT_EQ(RunSecond({}, "none"), std::vector<wxString>{"handed"});
    ASSERT_TRUE(PumpUntil([this] { return raised > 0; }));
    EXPECT_TRUE(opened.empty());
}

TEST_F(SingleInstanceTest, MoreThanAHundredFiles)
{
    StartFirst();
    std::vector<wxString> params;
    // 150 paths; they must arrive complete and in order.
    for (int i = 0; i < 150; ++i)
        params.push_back(wxString::Format("/data/file %03d.txt", i));
    EXPECT_EQ(RunSecond(params, "many"), std::vector<wxString>{"handed"});
    ASSERT_TRUE(PumpUntil([this] { return raised > 0; }));
    EXPECT_EQ(opened, params);
}

TEST_F(SingleInstanceTest, ListsArrivingBeforeTheReceiverWait)
{
    // No receiver is set yet, so an arriving list has no one to go to.
    ASSERT_EQ(first.Start({}), SingleInstance::Outcome::First);
    EXPECT_EQ(RunSecond({"/early.txt"}, "early"), std::vector<wxString>{"handed"});
    // The list is queued once the second start ends: it reaches nobody yet.
    qtest::PumpEvents();
    EXPECT_TRUE(opened.empty());
    // Setting the receiver hands over the queued list at once, without pumping, and raises once.
    first.SetReceiver([this](const std::vector<wxString>& p) { opened.insert(opened.end(), p.begin(), p.end()); },
                      [this] { ++raised; });
    EXPECT_EQ(opened, std::vector<wxString>{"/early.txt"});
    EXPECT_EQ(raised, 1);
}

TEST_F(SingleInstanceTest, StaleSocketOfACrashedInstanceIsReplaced)
{
    // A socket file whose listener is gone, as a crash leaves it.
    std::string path = std::string(SingleInstance::SocketPath().utf8_str());
    // An empty path would leave nothing to bind below.
    ASSERT_FALSE(path.empty());
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // addr was zero-initialised and at most size-1 bytes are copied, so sun_path stays terminated.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    listen(fd, 1);
    // Closing the listening socket leaves its file behind with nobody accepting, which is what the
    // next line confirms.
    close(fd);
    ASSERT_TRUE(fs::is_socket(path));

    // Start must still come out First despite the leftover file.
    StartFirst();
    EXPECT_EQ(RunSecond({"/after-crash.txt"}, "stale"), std::vector<wxString>{"handed"});
    ASSERT_TRUE(PumpUntil([this] { return raised > 0; }));
    EXPECT_EQ(opened, std::vector<wxString>{"/after-crash.txt"});
}

TEST_F(SingleInstanceTest, TwoStartsAtOnceMakeOneFirst)
{
    std::vector<wxString> a, b;
    std::thread ta([&] { a = RunSecond({"/from-a.txt"}, "a", std::string(), 20000); });
    std::thread tb([&] { b = RunSecond({"/from-b.txt"}, "b", std::string(), 20000); });
    ta.join();
    tb.join();
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    // Whichever child reported "first" is the winner; the other must have handed over.
    const std::vector<wxString>& firstOne = a[0] == "first" ? a : b;
    const std::vector<wxString>& other = a[0] == "first" ? b : a;
    EXPECT_EQ(firstOne[0], "first");
    EXPECT_EQ(other, std::vector<wxString>{"handed"});
    // The winner received exactly one path, the loser's, and not its own.
    ASSERT_EQ(firstOne.size(), 2u);
    // Comparing addresses tells which child won, and so which path the winner should have
    // received.
    EXPECT_EQ(firstOne[1], &firstOne == &a ? "/from-b.txt" : "/from-a.txt");
}

TEST(SingleInstanceMessage, RoundTripsAndMatchesTheWireFormat)
{
    std::string message = SingleInstance::BuildMessage({"/a b.txt", "c.txt"}, "/w");
    std::string expected;
    // In the wire format each path, made absolute against the folder ("c.txt" with "/w" gives
    // "/w/c.txt"), is quoted and followed by a space; every character is then followed by a zero
    // byte, which for these ASCII characters matches UTF-16 little-endian.
    for (char c : std::string("\"/a b.txt\" \"/w/c.txt\" ")) {
        expected += c;
        expected += '\0';
    }
    // Two zero bytes end the message.
    expected.append(2, '\0');
    EXPECT_EQ(message, expected);
    EXPECT_EQ(SingleInstance::ParseMessage(message), (std::vector<wxString>{"/a b.txt", "/w/c.txt"}));
    EXPECT_TRUE(SingleInstance::ParseMessage(std::string(2, '\0')).empty());
    EXPECT_TRUE(SingleInstance::ParseMessage("").empty());
    EXPECT_TRUE(SingleInstance::ParseMessage("\"").empty());  // an odd byte: nothing usable
}

TEST(SingleInstanceMessage, PathsWithQuotesComeBackWhole)
{
    // These paths are absolute, so "/w" is not applied, and they must come back byte for byte
    // despite embedded quotes, percent signs and non-ASCII text.
    const std::vector<wxString> paths = {"/a\"b.txt", "/q \"x\" y/z.txt", "/50% \"off\".txt",
                                         wxString::FromUTF8("/caf\xC3\xA9 \"1\".txt"), "/plain.txt",
                                         "/file:/not a url.txt"};
    const std::string message = SingleInstance::BuildMessage(paths, "/w");
    EXPECT_EQ(SingleInstance::ParseMessage(message), paths);
}
