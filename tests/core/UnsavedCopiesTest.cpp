// The records of the copies of unsaved text, as the next start reads them from
// the state folder: what is read writes back the same, and a record that cannot
// be read is kept aside with its text instead of being offered or lost.
#include "core/UnsavedCopies.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "tests/support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

class UnsavedCopiesTest : public qtest::SandboxTest {};

TEST_F(UnsavedCopiesTest, RecordsHoldingNoUtf8CharacterAreRefused)
{
    const struct {
        const char* value;
        bool read;
    } cases[] = {
        {"/w/plain.txt", true},
        {"/w/caf\xc3\xa9 \xf0\x9f\x98\x80.txt", true},
        // A file name byte that is no text, as the running editor holds it.
        {"/w/caf\xf4\x80\x83\xa9.txt", true},
        {"/w/s\xed\xa0\x80.txt", false},          // an encoded surrogate
        {"/w/a\xf4\x90\x80\x80.txt", false},      // above U+10FFFF
        {"/w/\xf7\xbf\xbf\xbf", false},
        {"/w/\xc0\xaf", false},                   // overlong
        {"/w/cut\xe2\x82", false},
        {"/w/caf\xe9.txt", false},                // Latin-1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        for (const std::string field : {"path", "title"}) {
            const std::string record = std::string("quillet-unsaved 1\n") +
                                       (field == "path" ? std::string("path=") + c.value + "\ntitle=t\n"
                                                        : std::string("path=\ntitle=") + c.value + "\n");
            wxString path, title;
            ASSERT_EQ(ParseUnsavedRecord(record, path, title), c.read) << field;
            if (!c.read)
                continue;
            // What was read is written back as it came.
            EXPECT_EQ(FormatUnsavedRecord(path, title), record);
        }
    }
    // A document's file whose name is not UTF-8 comes back as the same file.
    const wxString latin1 = platform::PathFromBytes("/w/caf\xe9.txt");
    wxString path, title;
    ASSERT_TRUE(ParseUnsavedRecord(FormatUnsavedRecord(latin1, "caf"), path, title));
    EXPECT_EQ(platform::PathBytes(path), "/w/caf\xe9.txt");
}

TEST_F(UnsavedCopiesTest, ADamagedRecordIsKeptAsideAndTheOthersAreStillFound)
{
    const std::string folder = Path("state");
    WriteFile("state/unsaved-Good01", "first text");
    WriteFile("state/unsaved-Good01.doc", "quillet-unsaved 1\npath=/w/a.txt\ntitle=a.txt\n");
    WriteFile("state/unsaved-Bad001", "damaged text");
    WriteFile("state/unsaved-Bad001.doc", "quillet-unsaved 1\npath=/w/\xf4\x90\x80\x80\ntitle=x\n");
    WriteFile("state/unsaved-Good02", "second text");
    WriteFile("state/unsaved-Good02.doc", "quillet-unsaved 1\npath=\ntitle=Untitled1\n");

    std::vector<std::string> aside;
    std::set<std::string> found;
    for (const UnsavedCopy& copy : FindUnsavedCopies(false, folder, &aside))
        found.insert(copy.title.utf8_string());
    EXPECT_EQ(found, (std::set<std::string>{"a.txt", "Untitled1"}));
    ASSERT_EQ(aside, std::vector<std::string>{folder + "/unsaved-Bad001.bad"});
    EXPECT_EQ(ReadFile(folder + "/unsaved-Bad001.bad"), "damaged text");
    EXPECT_TRUE(Exists(folder + "/unsaved-Bad001.doc.bad"));
    EXPECT_FALSE(Exists(folder + "/unsaved-Bad001"));
    EXPECT_FALSE(Exists(folder + "/unsaved-Bad001.doc"));

    // Told once: the next look finds the same copies and nothing new aside.
    aside.clear();
    EXPECT_EQ(FindUnsavedCopies(false, folder, &aside).size(), 2u);
    EXPECT_TRUE(aside.empty());
    EXPECT_EQ(ReadFile(folder + "/unsaved-Bad001.bad"), "damaged text");
}

// A copy goes to the state folder, and when that cannot take it (it cannot be
// made, its disk is full) to the runtime folder, then to the user's folder below
// $TMPDIR; wherever it went, the next start finds it whole.
TEST_F(UnsavedCopiesTest, ACopyGoesToTheFirstFolderThatTakesItWhole)
{
    WriteFile("blocked", "a file where folders would be\n");
    const std::string text(256 * 1024, 'k');
    // A state folder on a disk that is full (a small file system of its own).
    const std::string full = Path("full");
    std::filesystem::create_directories(full);
    const bool mounted = std::system(("mount -t tmpfs -o size=128k tmpfs '" + full + "' 2>/dev/null").c_str()) == 0;
    struct Row {
        const char* what;
        std::string state, runtime;  // XDG_STATE_HOME, XDG_RUNTIME_DIR
        std::string expected;        // the folder the copy goes to
    };
    std::vector<Row> rows = {
        {"the state folder", Path("home/.local/state"), Path("run"), Path("home/.local/state/quillet-editor")},
        {"no state folder", Path("blocked/state"), Path("run"), Path("run/quillet-editor")},
        {"no state nor runtime folder", Path("blocked/state"), Path("blocked/run"),
         Path("tmp/quillet-editor-") + platform::CurrentUserId()},
    };
    if (mounted)
        rows.push_back({"a full state folder", full, Path("run"), Path("run/quillet-editor")});
    else
        std::printf("No file system could be mounted: the full disk is not tried.\n");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ::setenv("XDG_STATE_HOME", row.state.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", row.runtime.c_str(), 1);
        std::string written, error;
        ASSERT_TRUE(WriteUnsavedCopy("/w/a.txt", "a.txt", text, &error, std::string(), false, &written)) << error;
        EXPECT_EQ(written.substr(0, written.rfind('/')), row.expected);
        const std::vector<UnsavedCopy> found = FindUnsavedCopies();
        ASSERT_EQ(found.size(), 1u);
        std::string read;
        ASSERT_TRUE(ReadUnsavedText(found[0], read));
        EXPECT_TRUE(read == text);
        RemoveUnsavedCopy(found[0]);
        // Nothing is left behind where the copy could not be written whole.
        if (row.state == full) {
            EXPECT_TRUE(std::filesystem::is_empty(full + "/quillet-editor"));
        }
    }
    if (mounted)
        std::system(("umount '" + full + "'").c_str());
}

// A text whose record is missing was written whole (the record comes after it):
// it is offered as an untitled document, and kept as one when the user keeps it.
// An empty one is what a writer stopped before the text leaves: it is removed.
TEST_F(UnsavedCopiesTest, ATextWithoutItsRecordIsOfferedAsUntitled)
{
    const std::string folder = Path("state");
    WriteFile("state/unsaved-Lost01", "whole text");
    WriteFile("state/unsaved-Empty1", "");
    std::vector<std::string> aside;
    std::vector<UnsavedCopy> found = FindUnsavedCopies(false, folder, &aside);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].recordLost);
    EXPECT_TRUE(found[0].path.empty());
    EXPECT_TRUE(aside.empty());
    EXPECT_FALSE(Exists(folder + "/unsaved-Empty1"));
    ASSERT_TRUE(KeepUnsavedCopy(found[0]));
    EXPECT_TRUE(FindUnsavedCopies(false, folder).empty());
    found = FindUnsavedCopies(true, folder);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].kept && found[0].path.empty());
    EXPECT_EQ(ReadFile(found[0].textFile), "whole text");
}
