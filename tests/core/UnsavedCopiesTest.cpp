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

// The record keeps what a save of the document needs; a field it cannot hold
// as written (an unknown code, a remote document with a local path) refuses
// the record rather than guessing.
TEST_F(UnsavedCopiesTest, TheRecordKeepsWhatASaveNeeds)
{
    const std::string head = "quillet-unsaved 1\n";
    const struct {
        const char* what;
        std::string record;
        bool read;
    } cases[] = {
        {"encoding and line ends", head + "path=/w/a.txt\ntitle=a.txt\nencoding=2\neol=1\n", true},
        {"every encoding", head + "path=/w/a.txt\ntitle=a.txt\nencoding=4\neol=0\n", true},
        {"an FTP file", head + "path=\ntitle=r.txt\nremote=ftp://me@127.0.0.1:2121/pub/ r.txt\nencoding=2\neol=2\n",
         true},
        {"the hex view", head + "path=/w/a.txt\ntitle=a.txt\nview=hex\n", true},
        {"an encoding out of range", head + "path=/w/a.txt\ntitle=a.txt\nencoding=5\n", false},
        {"a line-end mode out of range", head + "path=/w/a.txt\ntitle=a.txt\neol=3\n", false},
        {"a code of two digits", head + "path=/w/a.txt\ntitle=a.txt\nencoding=02\n", false},
        {"an empty code", head + "path=/w/a.txt\ntitle=a.txt\neol=\n", false},
        {"a field twice", head + "path=/w/a.txt\ntitle=a.txt\nencoding=1\nencoding=1\n", false},
        {"an empty remote location", head + "path=\ntitle=r.txt\nremote=\n", false},
        {"a remote document with a local path", head + "path=/w/a.txt\ntitle=a.txt\nremote=ftp://h/a.txt\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnsavedRecord record;
        ASSERT_EQ(ParseUnsavedRecord(c.record, record), c.read);
        if (c.read) {
            EXPECT_EQ(FormatUnsavedRecord(record), c.record);
        }
    }
    // Written and found again through the folder the next start reads.
    UnsavedRecord record;
    record.path = "/w/u.txt";
    record.title = "u.txt";
    record.encoding = 2;
    record.eol = 0;
    std::string written, error;
    std::filesystem::create_directories(Path("state"));
    ASSERT_TRUE(WriteUnsavedCopy(record, "text", &error, Path("state"), &written)) << error;
    const std::vector<UnsavedCopy> found = FindUnsavedCopies(false, Path("state"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].textFile, written);
    EXPECT_EQ(found[0].encoding, 2);
    EXPECT_EQ(found[0].eol, 0);
    EXPECT_TRUE(found[0].remote.empty());
    RemoveUnsavedCopy(written);
    EXPECT_TRUE(FindUnsavedCopies(true, Path("state")).empty());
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
// made, its disk is full) to the first that does of the user's folder below
// /var/tmp (kept across a reboot), the one below $TMPDIR and the runtime folder
// (emptied at the end of the user's last session, when copies are written);
// wherever it went, the next start finds it whole.
TEST_F(UnsavedCopiesTest, ACopyGoesToTheFirstFolderThatTakesItWhole)
{
    WriteFile("blocked", "a file where folders would be\n");
    const std::string text(256 * 1024, 'k');
    // A state folder on a disk that is full (a small file system of its own).
    const std::string full = Path("full");
    std::filesystem::create_directories(full);
    const bool mounted = std::system(("mount -t tmpfs -o size=128k tmpfs '" + full + "' 2>/dev/null").c_str()) == 0;
    const std::string user = platform::CurrentUserId();
    struct Row {
        const char* what;
        std::string state, varTmp, tmp;  // XDG_STATE_HOME, QUILLET_VAR_TMP, TMPDIR
        std::string expected;            // the folder the copy goes to
    };
    std::vector<Row> rows = {
        {"the state folder", Path("home/.local/state"), Path("vartmp"), Path("tmp"),
         Path("home/.local/state/quillet-editor")},
        {"no state folder", Path("blocked/state"), Path("vartmp"), Path("tmp"), Path("vartmp/quillet-editor-") + user},
        {"no state folder nor /var/tmp", Path("blocked/state"), Path("blocked/vartmp"), Path("tmp"),
         Path("tmp/quillet-editor-") + user},
        // A folder of ours that was left open to others is made private first.
        {"a folder below /var/tmp open to others", Path("blocked/state"), Path("shared"), Path("tmp"),
         Path("shared/quillet-editor-") + user},
        {"the runtime folder alone", Path("blocked/state"), Path("blocked/vartmp"), Path("blocked/tmp"),
         Path("run/quillet-editor")},
    };
    std::filesystem::create_directories(Path("shared/quillet-editor-") + user);
    std::filesystem::permissions(Path("shared/quillet-editor-") + user, std::filesystem::perms::all);
    if (mounted)
        rows.push_back({"a full state folder", full, Path("vartmp"), Path("tmp"), Path("vartmp/quillet-editor-") + user});
    else
        std::printf("No file system could be mounted: the full disk is not tried.\n");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ::setenv("XDG_STATE_HOME", row.state.c_str(), 1);
        ::setenv("QUILLET_VAR_TMP", row.varTmp.c_str(), 1);
        ::setenv("TMPDIR", row.tmp.c_str(), 1);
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
        EXPECT_EQ(std::filesystem::status(row.expected).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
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
