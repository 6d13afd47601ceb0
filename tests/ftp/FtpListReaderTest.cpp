// Parsing of LIST replies: the columns of real listing lines, the splitting of
// the reply into lines across blocks, the dating of entries, the long-listing
// question.
#include "FtpTestSupport.h"

#include "ftp/FtpListReader.h"

#include <gtest/gtest.h>

namespace {

// Holds one entry's columns as the reader returned them as text, plus whether the reader took it
// for a folder, so a table row can state every expected field in one brace list.
struct Parsed {
    std::string permissions, linkCount, owner, group, size, month, day, timeOrYear, name;
    bool folder;
};

// Feeds the whole listing to a fresh reader, cut into blocks of blockSize bytes, and collects each
// entry until ParseListLine returns false; a new reader per call means no state carries over
// between calls.
std::vector<Parsed> ParseAll(const std::string& listing, size_t blockSize = FtpListReader::kBlockSize)
{
    FtpListReader reader(nullptr);
    reader.StartText(listing, blockSize);
    std::vector<Parsed> entries;
    // Lines the reader skips never come out of ParseListLine, so they leave no entry in the
    // result.
    while (reader.ParseListLine()) {
        const FtpListEntry& e = reader.Entry();
        entries.push_back({e.permissions, e.linkCount, e.owner, e.group, e.size, e.month, e.day, e.timeOrYear, e.name,
                           reader.IsDirectoryEntry()});
    }
    return entries;
}

TEST(FtpListParser, ColumnsOfRealListingLines)
{
    // The rows expect several things: a link whose name has no dot counts as a folder and one with
    // a dot as a file; a seven-letter permission column is padded to ten; a missing size gives an
    // empty size; and blanks inside and after a name are kept.
    struct Row {
        const char* line;
        Parsed expected;  // empty name: the line is skipped
    } rows[] = {
        {"-rw-r--r--   1 joe  users     1234 Jan 15 12:00 notes.txt",
         {"-rw-r--r--", "1", "joe", "users", "1234", "Jan", "15", "12:00", "notes.txt", false}},
        {"drwxr-xr-x   2 joe  users     4096 Mar  5  2009 src",
         {"drwxr-xr-x", "2", "joe", "users", "4096", "Mar", "5", "2009", "src", true}},
        {"lrwxrwxrwx   1 joe  users       11 Jan 15 12:00 lib -> /usr/lib",
         {"lrwxrwxrwx", "1", "joe", "users", "11", "Jan", "15", "12:00", "lib", true}},
        {"lrwxrwxrwx   1 joe  users        4 Jan 15 12:00 a.so -> b.so",
         {"lrwxrwxrwx", "1", "joe", "users", "4", "Jan", "15", "12:00", "a.so", false}},
        {"-rw-r--r--   1 joe  users 5368709120 Feb 29  2024 disk image.iso",
         {"-rw-r--r--", "1", "joe", "users", "5368709120", "Feb", "29", "2024", "disk image.iso", false}},
        {"-rw-r--r--   1 joe  users       10 Dec 31 23:59 my  file.txt  ",
         {"-rw-r--r--", "1", "joe", "users", "10", "Dec", "31", "23:59", "my  file.txt  ", false}},
        {"-rw-r--r--   1 ftp  ftp         12 JUN  1 08:00 upper.txt",
         {"-rw-r--r--", "1", "ftp", "ftp", "12", "JUN", "1", "08:00", "upper.txt", false}},
        {"-rw-r--r--   1 ftp  ftp         12 Jul  1 08:00 july.txt",
         {"-rw-r--r--", "1", "ftp", "ftp", "12", "Jul", "1", "08:00", "july.txt", false}},
        {"-rw-r--   1 ftp  ftp           7 Jan  1  2020 short",
         {"-rw-r-----", "1", "ftp", "ftp", "7", "Jan", "1", "2020", "short", false}},
        {"-rw-r--r--   1 ftp  ftp          Jan  1  2020 twoblanks",
         {"-rw-r--r--", "1", "ftp", "ftp", "", "Jan", "1", "2020", "twoblanks", false}},
        {"-rw-r--r-- 1 owner 99 Jan 1 2020 no group",  // too short a day column for a date
         {"", "", "", "", "", "", "", "", "", false}},
        {"total 16", {"", "", "", "", "", "", "", "", "", false}},
        {" -rw-r--r--  1 joe users 1 Jan 15 12:00 indented", {"", "", "", "", "", "", "", "", "", false}},
        {"-rw-r--r--   1 joe  users       11 Jan 15 12:00 a/b", {"", "", "", "", "", "", "", "", "", false}},
    };
    for (const Row& row : rows) {
        // Each row gets a CR LF appended, so every line ends the way a server's line does.
        std::vector<Parsed> got = ParseAll(std::string(row.line) + "\r\n");
        if (row.expected.name.empty()) {
            EXPECT_TRUE(got.empty()) << row.line;
            continue;
        }
        // ASSERT ends the whole test on a wrong count, so got[0] is never read from an empty
        // vector.
        ASSERT_EQ(got.size(), 1u) << row.line;
        const Parsed& g = got[0];
        const Parsed& e = row.expected;
        EXPECT_EQ(g.permissions, e.permissions) << row.line;
        EXPECT_EQ(g.linkCount, e.linkCount) << row.line;
        EXPECT_EQ(g.owner, e.owner) << row.line;
        EXPECT_EQ(g.group, e.group) << row.line;
        EXPECT_EQ(g.size, e.size) << row.line;
        EXPECT_EQ(g.month, e.month) << row.line;
        EXPECT_EQ(g.day, e.day) << row.line;
        EXPECT_EQ(g.timeOrYear, e.timeOrYear) << row.line;
        EXPECT_EQ(g.name, e.name) << row.line;
        EXPECT_EQ(g.folder, e.folder) << row.line;
    }
}

// 5368709120 is larger than 2^32 (4294967296), so the size must be kept in 64 bits to read back
// whole.
TEST(FtpListParser, SizesTextsAndNames)
{
    FtpListReader reader(nullptr);
    reader.StartText("-rw-r--r-- 1 joe users 5368709120 Feb 29  2024 big.iso\n"
                     "-rw-r--r-- 1 joe users 3 Feb 29  2024 caf\xC3\xA9.txt\n"
                     "-rw-r--r-- 1 joe users 3 Feb 29  2024 caf\xE9.txt\n");
    ASSERT_TRUE(reader.ParseListLine());
    EXPECT_EQ(reader.GetListSize(), 5368709120ull);
    EXPECT_EQ(reader.GetListSizeText(), "5368709120 bytes");
    EXPECT_EQ(reader.GetListPermissions(), "-rw-r--r--");
    ASSERT_TRUE(reader.ParseListLine());
    EXPECT_EQ(reader.GetListName(), wxString::FromUTF8("caf\xC3\xA9.txt"));
    // The third line's name bytes are not UTF-8; as the message says, they are read as Latin-1 and
    // must give the same name as the second line.
    ASSERT_TRUE(reader.ParseListLine());
    EXPECT_EQ(reader.GetListName(), wxString::FromUTF8("caf\xC3\xA9.txt")) << "a Latin-1 name from an old server";
    // Three lines were given, so a fourth call must report the end.
    EXPECT_FALSE(reader.ParseListLine());
}

TEST(FtpListParser, LineEndsAndBlockBoundaries)
{
    const std::string lines[] = {"-rw-r--r-- 1 a b 1 Jan 15 12:00 one", "-rw-r--r-- 1 a b 2 Jan 15 12:00 two",
                                 "-rw-r--r-- 1 a b 3 Jan 15 12:00 three"};
    // Bare CR and bare LF must split lines just as CR LF does.
    for (const char* end : {"\r\n", "\n", "\r"}) {
        std::string listing = "total 3" + std::string(end);
        for (const std::string& line : lines)
            listing += line + end;
        // Every block size puts a boundary everywhere, also between CR and LF.
        for (size_t block = 1; block <= listing.size(); ++block) {
            // The "total 3" line must be skipped at every block size, which leaves exactly three
            // entries.
            std::vector<Parsed> got = ParseAll(listing, block);
            ASSERT_EQ(got.size(), 3u) << "block " << block;
            EXPECT_EQ(got[0].name, "one");
            EXPECT_EQ(got[2].name, "three");
        }
    }
    // A server that leaves out the last line end still lists its last entry.
    std::vector<Parsed> got = ParseAll(lines[0] + "\r\n" + lines[1], 7);
    // With a block size of 7, the unterminated last line arrives in pieces and must still be
    // parsed once the text runs out.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].name, "two");
}

// A line with a time and no year gets its year from "now": a month later in the year than now goes
// to the year before, while a day just ahead of now stays in the current year to allow for clock
// skew.
TEST(FtpListParser, EntriesWithATimeAreDatedWithinTheLastYear)
{
    const wxDateTime now(15, wxDateTime::Mar, 2026, 10, 0);
    struct {
        wxDateTime now;
        const char* line;
        wxDateTime expected;
    } rows[] = {
        {now, "-rw-r--r-- 1 a b 1 Mar 14 09:30 past", wxDateTime(14, wxDateTime::Mar, 2026, 9, 30)},
        {now, "-rw-r--r-- 1 a b 1 Mar 16 09:30 clock skew", wxDateTime(16, wxDateTime::Mar, 2026, 9, 30)},
        {now, "-rw-r--r-- 1 a b 1 Dec 20 18:00 last year", wxDateTime(20, wxDateTime::Dec, 2025, 18, 0)},
        {wxDateTime(1, wxDateTime::Mar, 2024), "-rw-r--r-- 1 a b 1 Feb 29 12:00 leap day",
         wxDateTime(29, wxDateTime::Feb, 2024, 12, 0)},
        {now, "-rw-r--r-- 1 a b 1 Nov  3  1999 with year", wxDateTime(3, wxDateTime::Nov, 1999)},
    };
    for (const auto& row : rows) {
        FtpListReader reader(nullptr);
        // SetNow fixes the reference moment, so the inferred years do not depend on when the test
        // runs.
        reader.SetNow(row.now);
        reader.StartText(row.line);
        ASSERT_TRUE(reader.ParseListLine()) << row.line;
        EXPECT_EQ(reader.GetListDate(), row.expected) << row.line << ": " << reader.GetListDate().FormatISOCombined();
        // A dated entry must also give a nonempty formatted date.
        EXPECT_FALSE(reader.FormatListDate().empty());
    }
}

namespace {
// Counts toolkit assertions, so an invalid date built inside the reader fails the final check
// instead of stopping the run.
int g_listAssertions = 0;
void CountListAssertion(const wxString&, int, const wxString&, const wxString&, const wxString&) { ++g_listAssertions; }
}  // namespace

// A hostile or broken server's dates give an undated entry, never a date the
// calendar cannot hold (the toolkit asserts on those).
TEST(FtpListParser, DatesOutOfTheCalendarLeaveTheEntryUndated)
{
    // Some values sit just past a 32-bit wrap: 4294967297 is 2^32+1, 4294967311 is 2^32+15 and
    // 4294967308 is 2^32+12. A parser that wrapped would turn them into year 1, day 15 and hour 12
    // instead of rejecting them.
    const char* lines[] = {
        "-rw-r--r-- 1 a b 1 Jan 15 99999999999 huge year",
        "-rw-r--r-- 1 a b 1 Jan 15 4294967297 wrapping year",
        "-rw-r--r-- 1 a b 1 Jan 15 10000 five-digit year",
        "-rw-r--r-- 1 a b 1 Jan 15 0 year nought",
        "-rw-r--r-- 1 a b 1 Jan 4294967311 2020 wrapping day",
        "-rw-r--r-- 1 a b 1 Jan 15 4294967308:00 wrapping hour",
    };
    g_listAssertions = 0;
    // The previous handler is restored once the loop ends, so later tests see assertions as usual
    // again.
    wxAssertHandler_t previous = wxSetAssertHandler(CountListAssertion);
    for (const char* line : lines) {
        FtpListReader reader(nullptr);
        reader.StartText(line);
        // A line the reader rejects outright also passes; only accepted lines must come out
        // undated.
        if (!reader.ParseListLine())
            continue;
        EXPECT_FALSE(reader.GetListDate().IsValid()) << line;
        EXPECT_TRUE(reader.FormatListDate().empty()) << line;
    }
    wxSetAssertHandler(previous);
    EXPECT_EQ(g_listAssertions, 0);
}

TEST(FtpListParser, LongListingIsQuestionedOnceAndCancelStopsIt)
{
    std::string listing;
    int count = 0;
    // The listing is built to three times the question threshold, so the question is reached well
    // before the end.
    while (listing.size() < 3 * FtpListReader::kLongListingChars) {
        listing += "-rw-r--r--   1 someone  somegroup  12345 Jan 15 12:00 file" + std::to_string(count++) + ".txt\r\n";
    }
    // Answer 0 picks the first button, "List", and answer 1 picks "Cancel".
    for (int answer : {0, 1}) {
        qtest::AnsweringMessageBox box;
        box.answer = answer;
        FtpListReader reader(nullptr);
        reader.StartText(listing);
        int read = 0;
        while (reader.ParseListLine())
            ++read;
        // The question is asked once per listing, however far past the threshold the reading goes.
        ASSERT_EQ(box.texts.size(), 1u);
        EXPECT_EQ(box.texts[0], "This directory contain too many files (approximately > 1000). List all of them?");
        EXPECT_EQ(box.lastButtons, (std::vector<wxString>{"List", "Cancel"}));
        if (answer == 0) {
            EXPECT_EQ(read, count);
        } else {
            // After Cancel, reading stops past the first 1000 entries but before half of the
            // listing.
            EXPECT_GT(read, 1000);
            EXPECT_LT(read, count / 2);
            EXPECT_FALSE(reader.ParseListLine()) << "the listing stays stopped";
        }
    }
}

// A hostile or broken server cannot make a listing grow without end: a line
// that never ends, an endless reply and a huge one all stop at a bound, keep
// what came before and say why.
TEST(FtpListParser, BoundsStopHostileListings)
{
    // Each generated line is about 52 bytes, so 5000 of them come to roughly 250 KB.
    auto lines = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "-rw-r--r--   1 owner group  10 Jan 15 12:00 file" + std::to_string(i) + "\r\n";
        return text;
    };
    // All bits set stands for "some but not all", a count that no row can reach.
    constexpr size_t kSome = ~size_t(0);
    struct {
        const char* what;
        std::string listing;
        size_t entries, bytes, line;  // the bounds
        size_t expected;              // entries read; kSome: some, not all
        const char* message;          // part of the limit message; empty: none
    } rows[] = {
        {"within the bounds", lines(100), 1000, 1 << 20, 1024, 100, ""},
        {"no line ends at all", std::string(64 * 1024, 'x'), 1000, 1 << 20, 1024, 0, "longer than 1 KB"},
        {"a line without end after good ones", lines(3) + std::string(64 * 1024, 'x'), 1000, 1 << 20, 1024, 3,
         "longer than 1 KB"},
        {"too many entries", lines(5000), 1000, 1 << 20, 1024, 1000, "after 1000 entries"},
        {"too many bytes", lines(5000), 100000, 64 * 1024, 1024, kSome, "after 64 KB"},
    };
    for (const auto& row : rows) {
        qtest::ScopedFtpLimits limits;
        limits->listEntries = row.entries;
        limits->listBytes = row.bytes;
        limits->lineLength = row.line;
        FtpListReader reader(nullptr);
        // The long-listing question is turned off, so only the bounds under test can stop the
        // reading.
        reader.SetAskLongListing(false);
        reader.StartText(row.listing);
        size_t read = 0;
        while (reader.ParseListLine())
            ++read;
        // At about 52 bytes a line, the 64 KB bound is reached after some 1250 entries, so the
        // exact count is not pinned down.
        if (row.expected == kSome) {
            EXPECT_GT(read, 0u) << row.what;
            EXPECT_LT(read, 5000u) << row.what;
        } else {
            EXPECT_EQ(read, row.expected) << row.what;
        }
        EXPECT_EQ(reader.LimitReached(), *row.message != 0) << row.what;
        // For rows with no limit, the message is empty and find("") returns 0, so this check
        // passes whatever LimitMessage holds.
        EXPECT_NE(reader.LimitMessage().find(row.message), wxString::npos) << row.what << ": " << reader.LimitMessage();
        // Once a bound has stopped the listing, further calls must go on returning false.
        EXPECT_FALSE(reader.ParseListLine()) << row.what << ": a stopped listing stays stopped";
    }
}

// Names travel as the server's bytes: what is not UTF-8 is shown in the ANSI
// code page but sent back byte for byte.
TEST(FtpRemoteNames, RawBytesGoBackUnchanged)
{
    // Some rows have no expected display text; for those only the round trip, the raw flag and a
    // nonempty name are checked.
    struct {
        std::string bytes;
        const char* shown;  // UTF-8
        bool raw;
    } rows[] = {
        {"plain.txt", "plain.txt", false},
        {"caf\xC3\xA9.txt", "caf\xC3\xA9.txt", false},
        {"caf\xE9.txt", "caf\xC3\xA9.txt", true},
        {"\xC3\xA9t\xE9", "\xC3\x83\xC2\xA9t\xC3\xA9", true},   // mixed: the whole name reads as ANSI
        {"\xF4\x8F\xBF\xBF", nullptr, true},                // a code point that stands for raw bytes
        {"\xC0\xAF", nullptr, true},                          // an overlong "/"
        {"\xED\xA0\x80", nullptr, true},                      // a UTF-16 surrogate
    };
    for (const auto& row : rows) {
        // Whatever the bytes, converting the name back must give them unchanged; this is what lets
        // names the server sent be sent back to it.
        wxString name = RemoteNameFromBytes(row.bytes);
        EXPECT_EQ(RemoteNameToBytes(name), row.bytes) << row.bytes;
        EXPECT_EQ(IsRawRemoteName(name), row.raw) << row.bytes;
        // A name must never come back empty, even when its bytes are not valid UTF-8.
        EXPECT_FALSE(name.utf8_string().empty()) << row.bytes;
        if (row.shown) {
            EXPECT_EQ(RemoteDisplayName(name), wxString::FromUTF8(row.shown)) << row.bytes;
        }
    }
    // A path shows each part on its own.
    EXPECT_EQ(RemoteDisplayName(wxString::FromUTF8("/caf\xC3\xA9/") + RemoteNameFromBytes("\xE9t\xE9")),
              wxString::FromUTF8("/caf\xC3\xA9/\xC3\xA9t\xC3\xA9"));

    // The reader keeps the raw form beside the displayed name, so the original bytes can go back
    // to the server.
    FtpListReader reader(nullptr);
    reader.StartText("-rw-r--r-- 1 joe users 3 Feb 29  2024 caf\xE9.txt\n");
    ASSERT_TRUE(reader.ParseListLine());
    EXPECT_EQ(reader.GetListName(), wxString::FromUTF8("caf\xC3\xA9.txt"));
    EXPECT_EQ(RemoteNameToBytes(reader.GetListRawName()), "caf\xE9.txt");
}

TEST(FtpListParser, MonthNamesAndLinkTargets)
{
    // Month names are matched in any case but only as three letters, so "June" gives 0, the same
    // as an unknown word.
    EXPECT_EQ(ListMonthNumber("jan"), 1);
    EXPECT_EQ(ListMonthNumber("DEC"), 12);
    EXPECT_EQ(ListMonthNumber("Jun"), 6);
    EXPECT_EQ(ListMonthNumber("Jul"), 7);
    EXPECT_EQ(ListMonthNumber("June"), 0);
    EXPECT_EQ(ListMonthNumber("Foo"), 0);
    // CutLinkTarget keeps what comes before " -> "; with only blanks before the arrow the name is
    // empty, and text without an arrow is returned unchanged.
    EXPECT_EQ(CutLinkTarget("lib -> /usr/lib"), "lib");
    EXPECT_EQ(CutLinkTarget("   -> x"), "");
    EXPECT_EQ(CutLinkTarget("plain"), "plain");
}

}  // namespace
