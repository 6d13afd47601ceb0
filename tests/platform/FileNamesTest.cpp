// Local file names are bytes: every name, text or not, goes back to the file
// system as the bytes it came with, and is shown readable.
#include "platform/FileNames.h"
#include "tests/support/TestSupport.h"

#include <wx/filename.h>

class FileNamesTest : public qtest::SandboxTest {};

TEST_F(FileNamesTest, EveryNameGoesBackAsItsBytes)
{
    const struct {
        const char* bytes;
        const wchar_t* shown;
    } cases[] = {
        {"plain.txt", L"plain.txt"},
        {"caf\xc3\xa9.txt", L"caf\u00e9.txt"},        // UTF-8
        {"caf\xe9.txt", L"caf\ufffd.txt"},            // Latin-1
        {"\xff\xfe\x80.c", L"\ufffd\ufffd\ufffd.c"},  // no text at all
        {"a\xc3.txt", L"a\ufffd.txt"},                // a sequence cut short
        {"\xe2\x82\xac\xe9", L"\u20ac\ufffd"},        // text, then a byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const wxString path = platform::PathFromBytes(c.bytes);
        EXPECT_EQ(platform::PathBytes(path), c.bytes);
        EXPECT_EQ(platform::DisplayPath(path), wxString(c.shown));
        // The toolkit's own file functions reach the same file.
        const std::string file = WriteFile(c.bytes, "x");
        const wxString full = platform::PathFromBytes(file);
        EXPECT_TRUE(wxFileName::FileExists(full));
        EXPECT_EQ(platform::PathBytes(wxFileName(full).GetFullPath()), file);
    }
}

// Arguments that do not match the process's own are taken as they are.
TEST_F(FileNamesTest, ArgumentsNotOfThisProcessStayAsGiven)
{
    wxArrayString kept;
    kept.push_back("not-an-argument-of-this-process.txt");
    EXPECT_EQ(platform::RestoreDroppedArguments(kept), kept);
}
