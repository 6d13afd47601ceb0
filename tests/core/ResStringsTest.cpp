#include "res/ResStrings.h"
#include "tests/support/TestSupport.h"

#include <cerrno>
#include <set>

TEST(StringTable, LooksUpIdsAndFallsBack)
{
    EXPECT_EQ(LoadResString(IDS_APP_TITLE), "Quillet Editor");
    EXPECT_EQ(LoadResString(IDS_BTN_SAVE), "Save ");  // trailing blank kept
    EXPECT_EQ(LoadResString(IDS_BTN_CANCEL), "Cancel");
    EXPECT_EQ(LoadResString(4000000000u), "???");
}

TEST(StringTable, RowsAreUniqueAndValid)
{
    std::set<unsigned> seen;
    for (const res::StringRow& row : res::AllStringRows()) {
        // insert returns false in its second member for an id already seen, which flags the
        // duplicate row.
        EXPECT_TRUE(seen.insert(row.id).second) << "id " << row.id << " is in two rows";
        ASSERT_NE(row.text, nullptr);
        // Decoding from UTF-8 and encoding again returns the same bytes only when the text is
        // valid UTF-8, so any difference marks a bad row.
        EXPECT_EQ(std::string(wxString::FromUTF8(row.text).utf8_str()), row.text) << "id " << row.id << " is not UTF-8";
    }
}

TEST(SystemErrorText, OneLineOrFallback)
{
    wxString denied = GetSystemErrorText(EACCES);
    EXPECT_EQ(denied, "Permission denied");
    EXPECT_EQ(GetSystemErrorText(ENOENT), "No such file or directory");
    // Codes the system has no text for, including negative ones, give the same fixed fallback.
    EXPECT_EQ(GetSystemErrorText(987654), "Unknown Error");
    EXPECT_EQ(GetSystemErrorText(-5), "Unknown Error");
}

TEST(FormatMessage, NumberedInserts)
{
    struct Row {
        const char* format;
        const char* expected;
    } rows[] = {
        {"%1 - Printed on %2", "a.txt - Printed on today"},
        {"%2 before %1", "today before a.txt"},
        {"Page %1 of %1", "Page a.txt of a.txt"},
        {"100%% done", "100% done"},
        {"%3 stays, % stays, %x stays", "%3 stays, % stays, %x stays"},
        {"trailing %", "trailing %"},
        {"", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.format);
        EXPECT_EQ(FormatMessageString(wxString(r.format), wxString("a.txt"), wxString("today")), r.expected);
    }
    EXPECT_EQ(FormatMessageString("Page %1", 12), "Page 12");
    // The first insert places "%2" in the text, and it stays literal because substitution makes a
    // single pass over the format only.
    EXPECT_EQ(FormatMessageString("%1%2", "%2", "x"), "%2x");  // inserts are not rescanned
}
