// The one writer of every file the user keeps: links written through, and what a
// writer that was killed halfway leaves behind: the temporary file of a rename is
// removed at the next save of that file, the copy kept by an in-place write stays
// until it has been given back.
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public qtest::SandboxTest {
protected:
    // Runs `work` in a child process that is then killed, as a save is when the
    // editor is killed in the middle of it.
    static void KilledHalfway(const std::function<void()>& work)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            work();
            ::raise(SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

    // Opens a writer on `path`, writes a part of `text` and is killed (the writer
    // still open).
    static void StartSave(const std::string& path, const std::string& text, const std::string& backups)
    {
        platform::AtomicFileWriter writer;
        if (!writer.Open(path, nullptr, backups) || !writer.Write(text.data(), text.size() / 2))
            ::_exit(2);
        ::raise(SIGKILL);
    }

    std::set<std::string> Names(const std::string& folder) const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(Path(folder)))
            names.insert(entry.path().filename().string());
        return names;
    }
};

TEST_F(AtomicFileTest, EveryWriterWritesThroughALink)
{
    const std::vector<std::pair<const char*, std::function<bool(const std::string&)>>> writers = {
        {"whole file", [](const std::string& p) { return platform::WriteFileAtomic(p, "new"); }},
        {"whole file with a mode", [](const std::string& p) { return platform::WriteFileAtomicWithMode(p, "new", 0600); }},
        {"streaming", [](const std::string& p) {
             platform::AtomicFileWriter writer;
             return writer.Open(p) && writer.Write("new", 3) && writer.Commit();
         }},
    };
    int n = 0;
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        const std::string folder = "w" + std::to_string(++n);
        const std::string target = WriteFile(folder + "/real/target.txt", "old");
        fs::create_symlink("real/target.txt", Path(folder + "/link.txt"));
        ASSERT_TRUE(write(Path(folder + "/link.txt")));
        EXPECT_TRUE(fs::is_symlink(Path(folder + "/link.txt")));
        EXPECT_EQ(ReadFile(target), "new");
        EXPECT_EQ(Names(folder), (std::set<std::string>{"link.txt", "real"}));
        // A link to a file not there yet makes that file.
        fs::create_symlink("real/made.txt", Path(folder + "/dangling.txt"));
        ASSERT_TRUE(write(Path(folder + "/dangling.txt")));
        EXPECT_TRUE(fs::is_symlink(Path(folder + "/dangling.txt")));
        EXPECT_EQ(ReadFile(Path(folder + "/real/made.txt")), "new");
    }
}

TEST_F(AtomicFileTest, KilledRenameSaveLeavesATemporaryFileTheNextSaveRemoves)
{
    const std::string path = WriteFile("f/notes.txt", "old text");
    KilledHalfway([&] { StartSave(path, "new text, long enough", std::string()); });
    EXPECT_EQ(ReadFile(path), "old text");
    std::set<std::string> left = Names("f");
    ASSERT_EQ(left.size(), 2u);
    const std::string stale = *left.begin() == "notes.txt" ? *left.rbegin() : *left.begin();
    EXPECT_EQ(stale.rfind(".notes.txt.quillet-", 0), 0u) << stale;

    // Names that only look like ours, and the file of a save still running, stay.
    for (const char* other : {"notes.txt.abcdef", ".notes.txt.quillet-abc", ".other.txt.quillet-ABCDEF"})
        WriteFile(std::string("f/") + other, "x");
    platform::AtomicFileWriter running;
    ASSERT_TRUE(running.Open(path));
    const std::set<std::string> before = Names("f");

    ASSERT_TRUE(platform::WriteFileAtomic(path, "saved"));
    EXPECT_EQ(ReadFile(path), "saved");
    std::set<std::string> expected = before;
    expected.erase(stale);
    EXPECT_EQ(Names("f"), expected);
    running.Abort();
    expected = {"notes.txt", "notes.txt.abcdef", ".notes.txt.quillet-abc", ".other.txt.quillet-ABCDEF"};
    EXPECT_EQ(Names("f"), expected);
}

TEST_F(AtomicFileTest, KilledInPlaceSaveKeepsItsCopyUntilItIsGivenBack)
{
    const std::string old(100000, 'o');
    const std::string path = WriteFile("f/linked.txt", old);
    fs::create_hard_link(path, Path("f/other name.txt"));
    fs::create_directories(Path("tmp/private"));
    const std::string backups = Path("tmp/private");

    KilledHalfway([&] { StartSave(path, std::string(300000, 'n'), backups); });
    EXPECT_TRUE(ReadFile(path) == std::string(150000, 'n'));  // the file is half written
    std::vector<platform::InterruptedWrite> found = platform::FindInterruptedWrites(backups);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(fs::canonical(found[0].original), fs::canonical(path));
    EXPECT_TRUE(ReadFile(found[0].backup) == old);
    EXPECT_FALSE(found[0].kept);

    // Emptying the temporary folder leaves it; giving it back restores the file
    // under both its names.
    WriteFile("tmp/private/scratch", "x");
    ASSERT_TRUE(platform::RemoveFolderContents(backups, platform::IsInPlaceBackupName));
    ASSERT_EQ(platform::FindInterruptedWrites(backups).size(), 1u);
    ASSERT_TRUE(platform::RestoreInterruptedWrite(found[0]));
    EXPECT_TRUE(ReadFile(Path("f/other name.txt")) == old);
    EXPECT_EQ(fs::hard_link_count(path), 2u);
    EXPECT_TRUE(fs::is_empty(backups));

    // Kept where it is, it is not offered again, and still never removed.
    KilledHalfway([&] { StartSave(path, std::string(300000, 'k'), backups); });
    found = platform::FindInterruptedWrites(backups);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_TRUE(platform::KeepInterruptedWrite(found[0]));
    EXPECT_TRUE(platform::FindInterruptedWrites(backups).empty());
    ASSERT_TRUE(platform::RemoveFolderContents(backups, platform::IsInPlaceBackupName));
    const std::vector<platform::InterruptedWrite> kept = platform::FindInterruptedWrites(backups, true);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].kept);
    EXPECT_TRUE(ReadFile(kept[0].backup) == old);
}

TEST_F(AtomicFileTest, CopiesThatHoldNothingLostAreDroppedAndARunningSaveIsLeftAlone)
{
    const std::string path = WriteFile("f/linked.txt", "old");
    fs::create_hard_link(path, Path("f/second.txt"));
    fs::create_directories(Path("tmp/private"));
    const std::string backups = Path("tmp/private");
    // Killed before anything was written (the file is empty then), and the file
    // put back since: the copy equals the file.
    KilledHalfway([&] {
        platform::AtomicFileWriter writer;
        if (!writer.Open(path, nullptr, backups))
            ::_exit(2);
        ::raise(SIGKILL);
    });
    EXPECT_EQ(ReadFile(path), "");
    WriteFile("f/linked.txt", "old");
    // A copy without its record: the writer died while copying.
    WriteFile("tmp/private/QuEditor-backup-linked.txt.Ab12Cd", "ol");
    EXPECT_TRUE(platform::FindInterruptedWrites(backups).empty());
    EXPECT_TRUE(fs::is_empty(backups));

    platform::AtomicFileWriter running;
    ASSERT_TRUE(running.Open(path, nullptr, backups));
    ASSERT_TRUE(running.InPlace());
    EXPECT_TRUE(platform::FindInterruptedWrites(backups).empty());
    EXPECT_TRUE(Exists(running.BackupPath()));
    ASSERT_TRUE(running.Write("new", 3));
    ASSERT_TRUE(running.Commit());
    EXPECT_EQ(ReadFile(Path("f/second.txt")), "new");
    EXPECT_TRUE(fs::is_empty(backups));
}

// A file that is never written again still loses the temporary file a killed
// writer left beside it: the record in the state folder names it for the next
// start. A running writer's file, names that only look like ours and records
// naming files that are not temporaries stay.
TEST_F(AtomicFileTest, TemporariesOfKilledWritersAreFoundThroughTheStateFolder)
{
    const std::string state = platform::StateFolder();
    ASSERT_EQ(state, Path("home/.local/state/quillet-editor"));
    EXPECT_EQ(fs::status(state).permissions() & fs::perms::all, fs::perms::owner_all);
    const std::string first = WriteFile("f/one.txt", "one");
    const std::string second = WriteFile("g/two.txt", "two");
    KilledHalfway([&] { StartSave(first, "new text, long enough", std::string()); });
    KilledHalfway([&] { StartSave(second, "more new text", std::string()); });
    ASSERT_EQ(Names("f").size(), 2u);
    ASSERT_EQ(Names("g").size(), 2u);

    platform::AtomicFileWriter running;
    ASSERT_TRUE(running.Open(WriteFile("h/three.txt", "three")));
    const std::set<std::string> runningNames = Names("h");
    // A record naming someone's file that is not one of our temporaries.
    const std::string precious = WriteFile("h/precious.txt", "keep");
    WriteFile(state + "/unfinished-Zz00Zz", precious + "\n");

    const std::vector<std::string> removed = platform::RemoveUnfinishedTemporaries(state);
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_EQ(Names("f"), std::set<std::string>{"one.txt"});
    EXPECT_EQ(Names("g"), std::set<std::string>{"two.txt"});
    EXPECT_EQ(ReadFile(first), "one");
    EXPECT_EQ(ReadFile(precious), "keep");
    std::set<std::string> expected = runningNames;
    expected.insert("precious.txt");
    EXPECT_EQ(Names("h"), expected);
    ASSERT_TRUE(running.Write("3", 1));
    ASSERT_TRUE(running.Commit());
    EXPECT_EQ(Names("h"), (std::set<std::string>{"three.txt", "precious.txt"}));
    // Every record is gone once its writer is.
    for (const auto& entry : fs::directory_iterator(state))
        EXPECT_NE(entry.path().filename().string().rfind("unfinished-", 0), 0u) << entry.path();
}

}  // namespace

namespace {

// A kill that lands the moment the temporary file exists (before a byte is
// written) leaves nothing the next start does not find: the record naming the
// temporary is made before the file. The settings file is written the same way.
TEST_F(AtomicFileTest, AKillRightAfterTheTemporaryIsMadeLeavesNothingBehind)
{
    const std::string state = platform::StateFolder();
    ASSERT_FALSE(state.empty());
    const std::string file = WriteFile("k/user.txt", "kept");
    const std::string conf = WriteFile("k/Ortolan.conf", "[a]\nb=1\n");
    for (const std::string& path : {file, conf}) {
        SCOPED_TRACE(path);
        KilledHalfway([&] {
            platform::SetTemporaryMadeObserver([](const std::string&) { ::raise(SIGKILL); });
            platform::WriteFileAtomic(path, "new text");
            ::_exit(2);
        });
    }
    ASSERT_EQ(Names("k").size(), 4u) << "each kill left a hidden temporary";
    const std::vector<std::string> removed = platform::RemoveUnfinishedTemporaries(state);
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_EQ(Names("k"), (std::set<std::string>{"user.txt", "Ortolan.conf"}));
    EXPECT_EQ(ReadFile(file), "kept");
    for (const auto& entry : fs::directory_iterator(state))
        EXPECT_NE(entry.path().filename().string().rfind("unfinished-", 0), 0u) << entry.path();
}

}  // namespace
