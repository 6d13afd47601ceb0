/*
 * Checks DocumentSearch against a table of literal and regular-expression cases, and runs every
 * case through a CScintillaCtrl too, so both must give the same position and length. Other tests
 * cover replacement text built from the groups of the last regex match, more than nine groups, a
 * backward search over a long line, a match limit that stops runaway backtracking, and the
 * target-search and regex-replace messages. A DocumentSearch keeps what its last FindText
 * produced, and SubstituteByPosition, Group, GroupCount, LastSearchHitLimit and LastError read
 * from that.
 */
#include "CtrlFixture.h"

#include <string>

using namespace ctest;
using component::ByteSource;
using component::DocumentSearch;

namespace {

// Short names for the search flags, so the case table fits; they combine with |, as in RE | MC.
enum : int { WW = component::SEARCH_WHOLEWORD, MC = component::SEARCH_MATCHCASE,
             WS = component::SEARCH_WORDSTART, RE = component::SEARCH_REGEXP };

// A minPos above maxPos searches backward, as in "backward literal from the end" (11 down to 0);
// an expectedPos of -1 means no match, and then the length is not checked.
struct Case {
    const char* name;
    std::string text;
    int minPos;
    int maxPos;   // -1: end of text
    std::string pattern;
    int flags;
    int expectedPos;
    int expectedLength;
};

// Backward matches must end inside the range: from 10 the match at 8 would run to 11, so the one
// at 0 is found; likewise "b$" from 4 skips the b at 4 and finds 1. In "never inside a character",
// the pattern's bytes also occur at 1, inside the first three-byte character, yet only 3 counts.
const Case kCases[] = {
    {"forward literal", "one two one", 1, -1, "one", MC, 8, 3},
    {"backward literal from the end", "one two one", 11, 0, "one", MC, 8, 3},
    {"backward stops before a match that runs past the start", "one two one", 10, 0, "one", MC, 0, 3},
    {"case folds ASCII only", "Hello WORLD", 0, -1, "world", 0, 6, 5},
    {"case kept with match case", "Hello WORLD", 0, -1, "world", MC, -1, 0},
    {"accented capital is not folded", "\xC3\x89t\xC3\xA9", 0, -1, "\xC3\xA9t", 0, -1, 0},
    {"whole word", "cat concat cat_ cat", 1, -1, "cat", WW, 16, 3},
    {"word start", "concat catalog", 0, -1, "cat", WS, 7, 3},
    {"never inside a character", "\xE2\x82\xAC\x82\xAC", 0, -1, "\x82\xAC", MC, 3, 2},
    {"regex groups", "id=42;", 0, -1, "(\\w+)=(\\d+)", RE, 0, 5},
    {"regex across lines", "ab\r\ncd", 0, -1, "b\\r\\nc", RE, 1, 4},
    {"regex anchors per line", "ab\ncd\n", 1, -1, "^c", RE, 3, 1},
    {"regex empty matches never count", "banana", 0, -1, "x*", RE, -1, 0},
    {"regex backward takes the last match on the line", "a a a\na", 5, 0, "a", RE, 4, 1},
    {"regex backward searches lines from the end", "xa\nya\nz", 8, 0, "[xy]a", RE, 3, 2},
    {"regex escaped dollar is a character", "cost 5$ total", 13, 0, "5\\$", RE, 5, 2},
    {"regex dollar anchors at the line end only", "ab\nab", 4, 0, "b$", RE, 1, 1},
    {"regex case insensitive", "ABC", 0, -1, "b", RE, 1, 1},
    {"regex dot takes a whole character", "x\xC3\xA9y", 0, -1, "x.y", RE | MC, 0, 4},
    {"regex does not compile", "abc", 0, -1, "a(", RE, -1, 0},
};

TEST(DocumentSearchTest, CasesOverMemoryAndControlGiveTheSamePositions) {
    qtest::HiddenStc host;   // the same searches through a real control
    CScintillaCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(host.Frame()));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A maxPos of -1 becomes the text size for both paths, here 11 for "one two one".
        const int maxPos = c.maxPos < 0 ? static_cast<int>(c.text.size()) : c.maxPos;
        DocumentSearch search;
        int length = 0;
        const int pos = search.FindText(ByteSource(c.text), c.minPos, maxPos, c.pattern.c_str(),
                                        static_cast<int>(c.pattern.size()), c.flags, &length);
        EXPECT_EQ(pos, c.expectedPos);
        if (pos >= 0) {
            EXPECT_EQ(length, c.expectedLength);
        }

        // One control serves every case; SetText replaces the previous case's text.
        ctrl.SetText(c.text);
        int ctrlLength = 0;
        EXPECT_EQ(ctrl.FindText(c.minPos, maxPos, c.pattern, c.flags, &ctrlLength), c.expectedPos);
        // This keys on pos from DocumentSearch, so a case with no match skips the length check on
        // both paths.
        if (pos >= 0) {
            EXPECT_EQ(ctrlLength, c.expectedLength);
        }
    }
}

TEST(DocumentSearchTest, SubstitutionUsesTheLastMatch) {
    DocumentSearch search;
    const std::string text = "key = value\n";
    std::string out;
    // With no search done yet there is no match to draw groups from, so substitution fails.
    EXPECT_FALSE(search.SubstituteByPosition(ByteSource(text), "\\1", 2, out));   // no search yet
    int length = 0;
    // Group 1 is "key" and group 2 is "value", which every row below draws on.
    ASSERT_EQ(search.FindText(ByteSource(text), 0, 12, "(\\w+) = (\\w+)", -1, RE, &length), 0);
    struct Row {
        const char* replacement;
        const char* expected;
    };
    const Row rows[] = {
        {"\\2=\\1", "value=key"},
        {"[\\0]", "[\\0]"},            // no reference to the whole match
        {"\\3|\\9", "|"},                  // groups that do not exist are empty
        {"a\\tb\\nc", "a\tb\nc"},
        {"\\\\n", "\\\n"},                // a backslash before a backslash stays
        {"end\\", "end\\"},
        {"\\q", "\\q"},
    };
    // Each row reads the same stored groups, and out is replaced each time, not appended to.
    for (const Row& r : rows) {
        ASSERT_TRUE(search.SubstituteByPosition(ByteSource(text), r.replacement, -1, out));
        EXPECT_EQ(out, r.expected) << r.replacement;
    }
    // After a search that found nothing, no group text is inserted.
    EXPECT_EQ(search.FindText(ByteSource(text), 0, 12, "(zzz)", -1, RE, &length), -1);
    // A failed search still lets substitution succeed, with every group empty.
    ASSERT_TRUE(search.SubstituteByPosition(ByteSource(text), "<\\1>", -1, out));
    EXPECT_EQ(out, "<>");
}

TEST(DocumentSearchTest, ManyGroupsAndNoCapPerLine) {
    std::string pattern;
    std::string text;
    for (int i = 0; i < 40; ++i) {
        pattern += "(.)";
        text += static_cast<char>('A' + i % 26);
    }
    DocumentSearch search;
    int length = 0;
    ASSERT_EQ(search.FindText(ByteSource(text), 0, 40, pattern.c_str(), -1, RE | MC, &length), 0);
    // 41 is the 40 groups plus the whole match.
    EXPECT_EQ(search.GroupCount(), 41);
    // Group 35 holds the 35th character, so it spans bytes 34 to 35.
    EXPECT_EQ(search.Group(35), std::make_pair(34, 35));

    // Backward over one long line with many matches: the last one wins.
    const std::string line(5000, 'a');
    // Every byte of the 5000-byte line matches; backward search must return the last one, 4999.
    ASSERT_EQ(search.FindText(ByteSource(line), 5000, 0, "a", -1, RE, &length), 4999);
}

TEST(DocumentSearchTest, RunawayBacktrackingIsStoppedAndReported) {
    const std::string text = std::string(40, 'a') + "!";
    DocumentSearch search;
    search.SetMatchLimit(100000);
    int length = 0;
    // On 40 a's with no b or c, the nested + tries ever more ways to split the a's, so only the
    // limit ends the search.
    EXPECT_EQ(search.FindText(ByteSource(text), 0, static_cast<int>(text.size()), "(a+)+[bc]", -1, RE, &length), -1);
    EXPECT_TRUE(search.LastSearchHitLimit());
    EXPECT_FALSE(search.LastError().empty());
    // A pattern that does not compile says why.
    EXPECT_EQ(search.FindText(ByteSource(text), 0, 5, "(", -1, RE, &length), -1);
    EXPECT_NE(search.LastError().find("regular expression"), std::string::npos);
    // The compile error leaves the hit-limit flag of the earlier search cleared.
    EXPECT_FALSE(search.LastSearchHitLimit());
}

class SearchMessagesTest : public CtrlTest {};

TEST_F(SearchMessagesTest, TargetSearchAndRegexReplace) {
    SetText("x = 1; y = 22;");
    ctrl->SendMessage(SCI_SETSEARCHFLAGS, RE);
    // The target starts at the "1" of "x = 1", so the first match in the target is "y = 22" at 7.
    ctrl->SendMessage(SCI_SETTARGETSTART, 3);
    ctrl->SendMessage(SCI_SETTARGETEND, 14);
    const std::string pattern = "(\\w) = (\\d+)";
    // A hit returns its start and narrows the target to the match, 7 to 13.
    ASSERT_EQ(ctrl->SendMessage(SCI_SEARCHINTARGET, pattern.size(), reinterpret_cast<sptr_t>(pattern.c_str())), 7);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETTARGETSTART), 7);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETTARGETEND), 13);
    const std::string replacement = "\\2 => \\1";
    // The returned 7 is the length of the replacement "22 => y", with its groups put in.
    EXPECT_EQ(ctrl->SendMessage(SCI_REPLACETARGETRE, static_cast<uptr_t>(-1), reinterpret_cast<sptr_t>(replacement.c_str())), 7);
    EXPECT_EQ(Text(), "x = 1; 22 => y;");
}

}  // namespace
