// The records of the copies of unsaved text, as the next start reads them from
// the state folder: what is read writes back the same, and a record that cannot
// be read is kept aside with its text instead of being offered or lost.
#include "core/UnsavedCopies.h"
#include "platform/FileNames.h"
#include "tests/support/TestSupport.h"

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
