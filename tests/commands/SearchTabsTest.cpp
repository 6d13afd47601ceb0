// Date and time, tabs and spaces, and the view's search operations.
#include "CommandsFixture.h"
#include "core/SearchOptions.h"

#include <wx/regex.h>

using namespace cmdtest;

namespace {

// Builds options for a case-sensitive search, either plain or by regular expression; every other
// field keeps its default.
SearchOptions Options(const wxString& find, const wxString& replace, bool regex = false) {
    SearchOptions o;
    o.findWhat = find;
    o.replaceWith = replace;
    o.regularExpression = regex ? 1 : 0;
    o.matchCase = 1;
    return o;
}

}  // namespace

// Tabs advance to the next multiple of the width: in "ab\tc" with width 4, the tab at column 2
// becomes two spaces. Six leading spaces at width 4 become one tab and two spaces, and five at
// width 2 become two tabs and one space.
TEST_F(ViewTest, TabsAndSpacesFollowTheTabWidth) {
    const struct {
        const char* name;
        int width;
        std::string text;
        int conversion;   // 0 tabs to spaces, 1 spaces to tabs, 2 spaces to leading tabs
        std::string expected;
    } rows[] = {
        {"tab at column 2 and at column 0", 4, "ab\tc\n\tx", 0, "ab  c\n    x"},
        {"tabs to the next stop, width 8", 8, "abc\td\t", 0, "abc     d       "},
        {"spaces to tabs anywhere in the line", 4, "    a    b   c", 1, "\ta\tb   c"},
        {"six leading spaces: one tab and two spaces", 4, "      x    y\n  z", 2, "\t  x    y\n  z"},
        {"leading runs, width 2", 2, "     x", 2, "\t\t x"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SetText(r.text);
        Send(SCI_SETTABWIDTH, static_cast<uptr_t>(r.width));
        // Passing true as the fourth argument keeps these conversions from adding a count report,
        // unlike the three-argument calls in the next test.
        if (r.conversion == 2)
            view->ConvertLeadingSpaces();
        else
            view->ConvertTabsAndSpaces(0, -1, r.conversion == 0, true);
        EXPECT_EQ(Text(), r.expected);
        Send(SCI_UNDO);
        EXPECT_EQ(Text(), r.text);
    }
}

// The text holds four tabs, which gives the first report's count, and the two-tab line must start
// with 2 * width spaces. Three widths with two conversions each make six reports.
TEST_F(ViewTest, TabsToSpacesAndBackRoundTrip) {
    const std::string text = "int f()\n{\n\tif (a)\n\t\treturn b;\n\t// x\n}\n";
    for (int width : {2, 4, 8}) {
        SCOPED_TRACE(width);
        SetText(text);
        Send(SCI_SETTABWIDTH, static_cast<uptr_t>(width));
        view->ConvertTabsAndSpaces(0, -1, true);
        EXPECT_EQ(Text().find('\t'), std::string::npos);
        EXPECT_NE(Text().find("\n" + std::string(2 * width, ' ') + "return"), std::string::npos);
        view->ConvertTabsAndSpaces(0, -1, false);
        EXPECT_EQ(Text(), text);
    }
    // Not quiet: each conversion reports its count.
    ASSERT_EQ(prompt.reports.size(), 6u);
    EXPECT_EQ(prompt.reports[0], "4 occurrence(s) replaced.");
}

TEST_F(ViewTest, TabConversionOfSelectedLinesOnly) {
    SetText("\ta\n\tb\n\tc\n");
    Send(SCI_SETTABWIDTH, 4);
    Select(3, 5);   // line 1 only
    int first = 0, last = -1;
    view->GetCommandLineRange(first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    view->ConvertTabsAndSpaces(first, last, true, true);
    EXPECT_EQ(Text(), "\ta\n    b\n\tc\n");
}

// Format 5 inserts eight bytes (HH:MM:SS) after "a", so the text is 10 bytes long and the caret
// ends at 1 + 8 = 9. The wxDateTime below is built in local time, so the formatted strings do not
// depend on the time zone or the clock.
TEST_F(ViewTest, InsertDateTimeLeavesTheCaretAfterIt) {
    SetText("ab");
    Select(1, 1);
    view->InsertDateTime(5);
    const std::string t = Text();
    ASSERT_EQ(t.size(), 10u);
    EXPECT_TRUE(wxRegEx("^a[0-2][0-9]:[0-5][0-9]:[0-6][0-9]b$").Matches(t)) << t;
    EXPECT_EQ(Caret(), 9);
    EXPECT_EQ(SelStart(), SelEnd());
    // Formats for a fixed local time.
    const wxDateTime when(5, wxDateTime::Mar, 2021, 14, 7, 9);
    const long long secs = when.GetTicks();
    EXPECT_EQ(TovView::FormatDateTime(2, secs), "05/03/21");
    EXPECT_EQ(TovView::FormatDateTime(3, secs), "05/03/21 14:07");
    EXPECT_EQ(TovView::FormatDateTime(5, secs), "14:07:09");
    EXPECT_EQ(TovView::FormatDateTime(1, secs), "Friday, March 05, 2021 14:07");
    EXPECT_EQ(TovView::FormatDateTime(4, secs), "March 05");
}

// In these calls ReplaceOne returns true when it only selected a match, and false after a
// replacement or when nothing was found. Replacing "cat" at 8 with "bird" moves the caret to 12
// and the stored range end from 11 to 12.
TEST_F(ViewTest, ReplaceOneSelectsFirstThenReplaces) {
    SetText("cat dog cat");
    SearchOptions o = Options("cat", "bird");
    o.scope = SEARCH_SCOPE_SELECTION;
    o.selectionStart = 0;
    o.selectionEnd = 11;
    Select(1, 1);
    EXPECT_TRUE(view->ReplaceOne(o));         // selects the next match
    EXPECT_EQ(SelStart(), 8);
    EXPECT_EQ(SelEnd(), 11);
    EXPECT_EQ(Text(), "cat dog cat");
    EXPECT_FALSE(view->ReplaceOne(o));        // replaces the selected match
    EXPECT_EQ(Text(), "cat dog bird");
    EXPECT_EQ(Caret(), 12);
    EXPECT_EQ(o.selectionEnd, 12);            // the range follows the change
    EXPECT_FALSE(view->ReplaceOne(o));        // nothing more after the caret
    // Backward: the caret goes to the start of the replacement.
    SetText("ab ab");
    SearchOptions b = Options("ab", "xyz");
    // Searching backward from 5, the match is 3 to 5; after the replacement the caret sits at 3.
    b.searchBackward = 1;
    Select(5, 5);
    EXPECT_TRUE(view->ReplaceOne(b));
    EXPECT_EQ(SelStart(), 3);
    EXPECT_FALSE(view->ReplaceOne(b));
    EXPECT_EQ(Text(), "ab xyz");
    EXPECT_EQ(Caret(), 3);
    // An empty find text does nothing.
    SearchOptions empty = Options("", "x");
    EXPECT_FALSE(view->ReplaceOne(empty));
}

// ReplaceAllInView returns the number of replacements, and one undo reverts a whole replace-all.
// In the selection case, the "a" at 2 and the one at 4 lie in 2 to 5; each becomes "bb", so the
// range end grows by 2 to 7.
TEST_F(ViewTest, ReplaceAllEndsOnEveryPattern) {
    const struct {
        const char* name;
        std::string text;
        SearchOptions options;
        int count;
        std::string expected;
    } rows[] = {
        {"plain", "a.a.a", Options(".", "-"), 2, "a-a-a"},
        {"regular expression with groups", "x=1 y=22", Options("([a-z])=([0-9]+)", "\\2:\\1", true), 2,
         "1:x 22:y"},
        // The component's search never reports an empty match: such patterns end
        // the loop at once, and a star pattern replaces only non-empty runs.
        {"line starts", "a\nb\nc", Options("^", "> ", true), 0, "a\nb\nc"},
        {"a star pattern", "axxbx", Options("x*", "-", true), 2, "a-b-"},
        {"replacement holds the find text", "aa", Options("a", "aa"), 2, "aaaa"},
        {"no match", "abc", Options("z", "y"), 0, "abc"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SetText(r.text);
        EXPECT_EQ(view->ReplaceAllInView(r.options, wxString()), r.count);
        EXPECT_EQ(Text(), r.expected);
        // With no replacement there is no undo step, so the undo is skipped.
        if (r.count > 0) {
            Send(SCI_UNDO);   // one undo step
            EXPECT_EQ(Text(), r.text);
        }
    }
    // Scope "current selection": only the stored range, which is selected again.
    SetText("a a a a");
    SearchOptions o = Options("a", "bb");
    o.scope = SEARCH_SCOPE_SELECTION;
    o.selectionStart = 2;
    o.selectionEnd = 5;
    EXPECT_EQ(view->ReplaceAllInView(o, wxString()), 2);
    EXPECT_EQ(Text(), "a bb bb a");
    EXPECT_EQ(SelStart(), 2);
    EXPECT_EQ(SelEnd(), 7);
}

TEST_F(ViewTest, MarkingCountsAndMovesOnAfterEmptyMatches) {
    SetText("Foo foo foo\nfoo");
    auto marked = [&](int pos) { return Send(SCI_INDICATORVALUEAT, 8, pos) != 0; };
    // The marks are held in indicator 8. Only the three lower-case "foo" are marked, and "Foo" at
    // 0 stays unmarked.
    EXPECT_EQ(view->MarkOccurrences(-1, "foo", 4, -1), 3);
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(marked(4));
    EXPECT_TRUE(marked(12));
    EXPECT_EQ(view->MarkOccurrences(-1, "o*", QFIND_REGEXP, -1), 4);   // ends although the pattern may match nothing
    EXPECT_EQ(view->MarkOccurrences(-1, "", 0, -1), 0);
    // Mark All without options: the word at the caret, case-sensitive.
    Select(5, 5);
    // With default options, the word under the caret at 5, "foo" at 4 to 7, is selected and
    // marked.
    view->MarkAll(SearchOptions(), false);
    EXPECT_EQ(SelStart(), 4);
    EXPECT_EQ(SelEnd(), 7);
    EXPECT_TRUE(marked(8));
    EXPECT_FALSE(marked(0));
    // With options: their text and range.
    SearchOptions o = Options("foo", "");
    o.matchCase = 0;
    o.selectionStart = 0;
    o.selectionEnd = 5;
    // matchCase is off and the range is 0 to 5, so "Foo" at 0 is marked and "foo" at 8 is not.
    view->MarkAll(o, true);
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(8));
    view->ClearOccurrenceMarks();
    EXPECT_FALSE(marked(0));
}

// From 5 the next "one" is at 8. Searching again from that selection finds nothing and keeps the
// selection. With the last argument true the search wraps to 0 and reports passing the end.
TEST_F(ViewTest, IncrementalFindWrapsAndReports) {
    SetText("one two one");
    Select(5, 5);
    EXPECT_TRUE(view->FindIncremental("one", false, -1, true, false));
    EXPECT_EQ(SelStart(), 8);
    EXPECT_TRUE(status.empty());
    EXPECT_FALSE(view->FindIncremental("one", false, -1, true, false));
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status.back(), "Search string not found");
    EXPECT_EQ(SelStart(), 8);   // the selection stays
    EXPECT_TRUE(view->FindIncremental("one", false, -1, true, true));
    EXPECT_EQ(status.back(), "Passed the end of file");
    EXPECT_EQ(SelStart(), 0);
    // Backward from the selection start, and match case.
    Select(11, 11);
    EXPECT_TRUE(view->FindIncremental("two", false, -1, false, false));
    EXPECT_EQ(SelStart(), 4);
    // "TWO" with match case finds nothing, while an empty search text returns true.
    EXPECT_FALSE(view->FindIncremental("TWO", true, 0, true, false));
    EXPECT_TRUE(view->FindIncremental("", true, -1, true, false));
}
