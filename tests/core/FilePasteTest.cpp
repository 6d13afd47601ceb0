// The file-system side of pasting: the "inside itself" test, the background
// copy, and the move that replaces a target only after it has succeeded.
#include "core/FilePaste.h"
#include "tests/support/TestSupport.h"

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

// Paths are compared after resolving them, one whole component at a time: "/a/bc" is not inside
// "/a/b", "/a/b/../x" resolves outside it, and repeated or trailing slashes make no difference.
TEST(FolderContainment, ComparesWholeResolvedComponents)
{
    struct Case {
        const char* folder;
        const char* ancestor;
        bool inside;
    } cases[] = {
        {"/a/b/c", "/a/b", true},   {"/a/b", "/a/b", true},       {"/a/b/", "/a/b", true},
        {"/a/bc", "/a/b", false},   {"/a/b/../x", "/a/b", false}, {"/a", "/a/b", false},
        {"/a/b//c", "/a/b/", true}, {"/", "/a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSameOrInsideFolder(c.folder, c.ancestor), c.inside) << c.folder << " in " << c.ancestor;
}

class MoveReplacingTest : public qtest::SandboxTest {
protected:
    // Converts sandbox paths, which are UTF-8 std::strings, to wxString.
    static wxString W(const std::string& s) { return wxString::FromUTF8(s.c_str()); }
    // Counts only the direct entries of a folder, not those in its subfolders.
    size_t EntriesIn(const std::string& folder) const
    {
        return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    }
};

TEST_F(MoveReplacingTest, ReplacesFilesAndFoldersAndLeavesNothingAside)
{
    WriteFile("a/f.txt", "new");
    WriteFile("b/f.txt", "old");
    WriteFile("a/dir/inner.txt", "new inner");
    WriteFile("b/dir/stale.txt", "stale");
    wxString error;
    // A file target is replaced by the moved file.
    ASSERT_TRUE(MovePathReplacing(W(Path("a/f.txt")), W(Path("b/f.txt")), &error)) << error;
    // A folder target is replaced as a whole, so stale.txt does not survive.
    ASSERT_TRUE(MovePathReplacing(W(Path("a/dir")), W(Path("b/dir")), &error)) << error;
    EXPECT_EQ(ReadFile(Path("b/f.txt")), "new");
    EXPECT_EQ(ReadFile(Path("b/dir/inner.txt")), "new inner");
    EXPECT_FALSE(Exists(Path("b/dir/stale.txt")));
    EXPECT_EQ(EntriesIn(Path("a")), 0u);
    // Afterwards a is empty and b holds only f.txt and dir, so no set-aside copy was left behind.
    EXPECT_EQ(EntriesIn(Path("b")), 2u);
}

TEST_F(MoveReplacingTest, AFailedMoveKeepsTheTargetAndTheSource)
{
    // A move to another file system copies; a pipe in the source cannot be copied.
    const std::string other = "/dev/shm/quillet-move-test-" + std::to_string(getpid());
    std::error_code ec;
    fs::create_directories(other + "/dir", ec);
    struct stat a {}, b {};
    // Skips, after cleaning up, when the folder cannot be made or lies on the same device as the
    // sandbox, because then the move would not copy.
    if (ec || stat(other.c_str(), &a) != 0 || stat(Root().c_str(), &b) != 0 || a.st_dev == b.st_dev) {
        fs::remove_all(other, ec);
        GTEST_SKIP() << "no second file system for the test";
    }
    WriteFile("b/dir/keep.txt", "keep");
    {
        std::FILE* f = std::fopen((other + "/dir/data.txt").c_str(), "w");
        std::fputs("data", f);
        std::fclose(f);
    }
    ASSERT_EQ(mkfifo((other + "/dir/pipe").c_str(), 0600), 0);

    wxString error;
    // The expectations after the failure: the target still holds only keep.txt, b holds only dir,
    // and both source entries remain.
    EXPECT_FALSE(MovePathReplacing(W(other + "/dir"), W(Path("b/dir")), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(Path("b/dir/keep.txt")), "keep");
    EXPECT_EQ(EntriesIn(Path("b/dir")), 1u);
    EXPECT_EQ(EntriesIn(Path("b")), 1u);  // nothing set aside is left
    EXPECT_TRUE(Exists(other + "/dir/data.txt"));
    EXPECT_TRUE(Exists(other + "/dir/pipe"));
    fs::remove_all(other, ec);
}

TEST_F(MoveReplacingTest, MovingAFolderIntoItselfIsRefused)
{
    WriteFile("a/sub/x.txt", "x");
    wxString error;
    // Moving a into its own subfolder is refused, and the source is left where it was.
    EXPECT_FALSE(MovePathReplacing(W(Path("a")), W(Path("a/sub/a")), &error));
    EXPECT_TRUE(Exists(Path("a/sub/x.txt")));
}

namespace {

// Runs one background copy and waits for its report.
struct CopyRun {
    // The worker's callback writes report and done under this mutex, and Copy waits on cv for
    // them.
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    PasteCopyReport report;

    bool Copy(const wxString& source, const wxString& target)
    {
        // The worker gets one source and target pair; its callback stores the report and wakes the
        // waiter.
        PasteCopyWorker worker({{source, target}}, [this](const PasteCopyReport& r) {
            std::lock_guard<std::mutex> lock(mutex);
            report = r;
            done = true;
            cv.notify_all();
        });
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate form checks done before sleeping, so a report that came before the wait
        // began is not missed. The result is false only when no report arrives within 20 seconds.
        return cv.wait_for(lock, std::chrono::seconds(20), [this] { return done; });
    }
};

}  // namespace

using PasteCopyTest = MoveReplacingTest;

TEST_F(PasteCopyTest, FolderCopyCopiesEveryLevelAndReports)
{
    WriteFile("src/a.txt", "A");
    WriteFile("src/one/b.txt", "B");
    WriteFile("src/one/two/three/c.txt", "C");
    WriteFile("src/empty/.keep", "");
    WriteFile("dst/a.txt", "old");  // replaced
    // The link points back up the tree; copying it as a link, not following it, keeps the copy
    // from recursing forever.
    fs::create_directory_symlink("..", Path("src/one/loop"));  // must not be followed

    CopyRun run;
    ASSERT_TRUE(run.Copy(W(Path("src")), W(Path("dst"))));
    EXPECT_TRUE(run.report.failures.empty());
    EXPECT_FALSE(run.report.cancelled);
    // The five are a.txt, b.txt, c.txt, .keep and the loop link; dst/a.txt is overwritten with
    // "A".
    EXPECT_EQ(run.report.filesCopied, 5u);  // four files and the link
    EXPECT_EQ(ReadFile(Path("dst/a.txt")), "A");
    EXPECT_EQ(ReadFile(Path("dst/one/b.txt")), "B");
    EXPECT_EQ(ReadFile(Path("dst/one/two/three/c.txt")), "C");
    EXPECT_TRUE(fs::is_symlink(Path("dst/one/loop")));
    EXPECT_EQ(fs::read_symlink(Path("dst/one/loop")), fs::path(".."));
}

TEST_F(PasteCopyTest, FolderCopyRefusesItselfAndReportsFailures)
{
    WriteFile("src/sub/f.txt", "x");
    // The paste refuses a target that is the source or lies inside it.
    EXPECT_TRUE(IsSameOrInsideFolder(W(Path("src/sub/inner")), W(Path("src"))));
    EXPECT_TRUE(IsSameOrInsideFolder(W(Path("src")), W(Path("src"))));
    EXPECT_FALSE(IsSameOrInsideFolder(W(Path("dst")), W(Path("src"))));

    // A file stands where a sub-folder must go: its content cannot be copied.
    WriteFile("dst/sub", "a file");
    CopyRun run;
    // A true result means only that the report arrived; the failure is in the report, names "sub",
    // and the file standing there is kept.
    ASSERT_TRUE(run.Copy(W(Path("src")), W(Path("dst"))));
    ASSERT_EQ(run.report.failures.size(), 1u);
    EXPECT_TRUE(run.report.failures[0].Contains("sub")) << run.report.failures[0];
    EXPECT_EQ(ReadFile(Path("dst/sub")), "a file");

    // A source that does not exist is reported, not copied.
    CopyRun missing;
    // The missing source gives exactly one failure, and the target folder is never created.
    ASSERT_TRUE(missing.Copy(W(Path("missing")), W(Path("dst2"))));
    EXPECT_EQ(missing.report.failures.size(), 1u);
    EXPECT_FALSE(Exists(Path("dst2")));
}
