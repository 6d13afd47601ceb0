// Local file names are bytes: every name, text or not, goes back to the file
// system as the bytes it came with, and is shown readable.
#include "platform/FileNames.h"
#include "tests/support/TestSupport.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <set>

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
        {"\xf0\x9f\x98\x80.c", L"\U0001F600.c"},        // a character beyond the first plane
        // Bytes that look like a sequence but are no UTF-8 character.
        {"a\xf4\x90\x80\x80.txt", L"a\ufffd\ufffd\ufffd\ufffd.txt"},  // above U+10FFFF
        {"\xf7\xbf\xbf\xbf", L"\ufffd\ufffd\ufffd\ufffd"},            // far above it
        {"\xf8\x88\x80\x80\x80", L"\ufffd\ufffd\ufffd\ufffd\ufffd"},  // a five-byte form
        {"s\xed\xa0\x80.txt", L"s\ufffd\ufffd\ufffd.txt"},            // an encoded surrogate
        {"\xc0\xaf\xe0\x80\xaf", L"\ufffd\ufffd\ufffd\ufffd\ufffd"},  // overlong forms
        {"cut\xf0\x9f\x98", L"cut\ufffd\ufffd\ufffd"},                // cut at the end
        {"\xe2\x82x", L"\ufffd\ufffdx"},                               // cut by a letter
        // A character of the range that stands for single bytes is taken as its bytes.
        {"\xf4\x80\x83\xa9", L"\ufffd\ufffd\ufffd\ufffd"},
    };
    std::set<std::string> written;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const wxString path = platform::PathFromBytes(c.bytes);
        EXPECT_EQ(platform::PathBytes(path), c.bytes);
        EXPECT_EQ(platform::DisplayPath(path), wxString(c.shown));
        // Shown, it is text the toolkit can encode.
        EXPECT_EQ(wxString::FromUTF8(platform::DisplayPath(path).utf8_str()), wxString(c.shown));
        // The toolkit's own file functions reach the same file.
        const std::string file = WriteFile(std::string("names/") + c.bytes, "x");
        written.insert(c.bytes);
        const wxString full = platform::PathFromBytes(file);
        EXPECT_TRUE(wxFileName::FileExists(full));
        EXPECT_EQ(platform::PathBytes(wxFileName(full).GetFullPath()), file);
    }
    // And a folder listing of the toolkit gives each name as this reads it.
    std::set<std::string> listed;
    wxDir dir(platform::PathFromBytes(Path("names")));
    ASSERT_TRUE(dir.IsOpened());
    wxString name;
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) {
        EXPECT_EQ(platform::PathFromBytes(platform::PathBytes(name)), name);
        listed.insert(platform::PathBytes(name));
    }
    EXPECT_EQ(listed, written);
}

// Arguments that do not match the process's own are taken as they are.
TEST_F(FileNamesTest, ArgumentsNotOfThisProcessStayAsGiven)
{
    wxArrayString kept;
    kept.push_back("not-an-argument-of-this-process.txt");
    EXPECT_EQ(platform::RestoreDroppedArguments(kept), kept);
}
