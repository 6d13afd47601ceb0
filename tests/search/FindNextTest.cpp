// The options record as the engine takes it, Find Next over the scopes and
// directions, Mark All and Replace of the selection.
#include "SearchFixture.h"

using namespace searchtest;

TEST(SearchOptionsTest, EqualityIgnoresRangeAndTabWidthOnly) {
    SearchOptions a, b;
    EXPECT_TRUE(a == b);
    b.selectionStart = 3;
    b.selectionEnd = 9;
    b.tabWidth = 8;
    EXPECT_TRUE(a == b);
    const struct {
        const char* name;
        void (*change)(SearchOptions&);
    } rows[] = {
        {"find text case", [](SearchOptions& o) { o.findWhat = "A"; }},
        {"replacement", [](SearchOptions& o) { o.replaceWith = "x"; }},
        {"folder", [](SearchOptions& o) { o.lookIn = "/tmp"; }},
        {"file types case", [](SearchOptions& o) { o.fileTypes = "*.TXT;"; }},
        {"scope", [](SearchOptions& o) { o.scope = SEARCH_SCOPE_FOLDER; }},
        {"backward", [](SearchOptions& o) { o.searchBackward = 1; }},
        {"string only", [](SearchOptions& o) { o.stringOnly = 1; }},
        {"single quote", [](SearchOptions& o) { o.singleQuote = 1; }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SearchOptions c;
        c.findWhat = "a";
        SearchOptions d = c;
        r.change(d);
        EXPECT_FALSE(c == d);
    }
    EXPECT_EQ(SearchOptions::ScopeText(SEARCH_SCOPE_SELECTION), "Current Selection");
    EXPECT_EQ(SearchOptions::ScopeText(SEARCH_SCOPE_FOLDER, "/src"), "/src");
    EXPECT_EQ(SearchOptions::ScopeText(6), "");
    EXPECT_EQ(SearchOptions::NormalizeFileTypes("*.CPP; *.h"), "*.cpp; *.h;");
    EXPECT_EQ(SearchOptions::NormalizeFileTypes("*.cpp;"), "*.cpp;");
}

TEST_F(SearchTest, CurrentDocumentForwardWithoutWrapEndsTheCycle) {
    CQuilletEditorView* v = OpenActive("a.txt", "one foo two foo three");
    engine.SetOptions(Find("foo"));
    engine.AddViewTarget(v);
    engine.FindNext();
    EXPECT_EQ(SelStart(v), 4);
    engine.FindNext();
    EXPECT_EQ(SelStart(v), 12);
    ASSERT_TRUE(prompt.reports.empty());
    engine.FindNext();
    EXPECT_EQ(LastReport(), "No more match found");
    // The next one searches from the caret again and finds nothing after it.
    engine.FindNext();
    EXPECT_EQ(LastReport(), "No match found");
    EXPECT_EQ(prompt.reports.size(), 2u);
}

TEST_F(SearchTest, OptionsHandedOverAgainContinueTheCycle) {
    CQuilletEditorView* v = OpenActive("a.txt", "foo foo foo");
    SearchOptions o = Find("foo");
    o.fileTypes = "*.TXT";   // capitals and no ";": normalised before the comparison
    for (int expected : {0, 4, 8}) {
        engine.SetOptions(o);
        if (expected == 0) engine.AddViewTarget(v);
        engine.FindNext();
        EXPECT_EQ(SelStart(v), expected);
    }
    EXPECT_EQ(engine.GetOptions().fileTypes, "*.txt;");
    EXPECT_TRUE(prompt.reports.empty());
}

TEST_F(SearchTest, WrapContinuesFromTheTopAndStopsAtTheFirstHit) {
    CQuilletEditorView* v = OpenActive("a.txt", "foo bar foo bar foo");
    v->GetCtrl().SetSel(5, 5);   // after the first match
    SearchOptions o = Find("foo");
    o.wrapAround = 1;
    engine.SetOptions(o);
    engine.AddViewTarget(v);
    engine.FindNext();
    EXPECT_EQ(SelStart(v), 8);
    engine.FindNext();
    EXPECT_EQ(SelStart(v), 16);
    engine.FindNext();   // wraps without a word
    EXPECT_EQ(SelStart(v), 0);
    EXPECT_TRUE(prompt.reports.empty());
    engine.FindNext();   // back at the cycle's first hit: reported and selected again
    EXPECT_EQ(LastReport(), "No more match found");
    EXPECT_EQ(SelStart(v), 8);
}

TEST_F(SearchTest, BackwardSearchFromTheEnd) {
    CQuilletEditorView* v = OpenActive("a.txt", "foo bar foo bar foo");
    v->GetCtrl().SetSel(19, 19);
    SearchOptions o = Find("foo");
    o.searchBackward = 1;
    engine.SetOptions(o);
    engine.AddViewTarget(v);
    for (int expected : {16, 8, 0}) {
        engine.FindNext();
        EXPECT_EQ(SelStart(v), expected);
        EXPECT_EQ(Selected(v), "foo");
    }
    engine.FindNext();
    EXPECT_EQ(LastReport(), "No more match found");
}

TEST_F(SearchTest, SelectionScopeStaysInTheStoredRange) {
    CQuilletEditorView* v = OpenActive("a.txt", "foo [foo foo] foo");
    v->GetCtrl().SetSel(4, 13);
    SearchOptions o = Find("foo", SEARCH_SCOPE_SELECTION);
    o.selectionStart = 4;
    o.selectionEnd = 13;
    engine.SetOptions(o);
    engine.AddViewTarget(v);
    engine.FindNext();
    EXPECT_EQ(SelStart(v), 5);
    engine.FindNext();
    EXPECT_EQ(SelStart(v), 9);
    engine.FindNext();
    EXPECT_EQ(LastReport(), "No more match found");
    // The stored range is selected again.
    EXPECT_EQ(v->GetCtrl().GetSelectionStart(), 4);
    EXPECT_EQ(v->GetCtrl().GetSelectionEnd(), 13);
}

TEST_F(SearchTest, OpenDocumentsAreSearchedInTurn) {
    CQuilletEditorView* a = Open("a.txt", "x foo x");
    CQuilletEditorView* b = Open("b.txt", "y foo y");
    a->GetCtrl().SetSel(0, 0);
    engine.SetOptions(Find("foo", SEARCH_SCOPE_OPEN_DOCUMENTS));
    engine.AddOpenedDocuments({a, b});
    engine.FindNext();
    EXPECT_EQ(Selected(a), "foo");
    b->GetCtrl().SetSel(0, 0);
    engine.FindNext();
    EXPECT_EQ(Selected(b), "foo");
    EXPECT_TRUE(prompt.reports.empty());
    a->GetCtrl().SetSel(0, 0);
    engine.FindNext();   // back at the first hit
    EXPECT_EQ(LastReport(), "No more match found");
}

TEST_F(SearchTest, NoTargetsAndNoMatches) {
    engine.SetOptions(Find("foo"));
    engine.FindNext();
    EXPECT_EQ(LastReport(), "No available document found");
    CQuilletEditorView* v = OpenActive("a.txt", "nothing here");
    engine.AddViewTarget(v);
    engine.FindNext();
    EXPECT_EQ(LastReport(), "No match found");
}

TEST_F(SearchTest, FileTypeFilterIgnoresCaseOfTheExtension) {
    CQuilletEditorView* cpp = Open("a.CPP", "foo");
    CQuilletEditorView* txt = Open("b.txt", "foo");
    SearchOptions o = Find("foo", SEARCH_SCOPE_OPEN_DOCUMENTS);
    o.fileTypes = "*.cpp; *.h;";
    engine.SetOptions(o);
    engine.AddOpenedDocuments({cpp, txt});
    EXPECT_EQ(engine.GetViewTargets(), std::vector<TovView*>{cpp});
    // A file without an extension is not of any listed type.
    EXPECT_FALSE(engine.PassesFileTypes(P("Makefile")));
}

TEST_F(SearchTest, MarkAllAndReplaceSelection) {
    CQuilletEditorView* v = OpenActive("a.txt", "cat dog cat");
    SearchOptions o = Find("cat");
    o.replaceWith = "cow";
    engine.SetOptions(o);
    engine.AddViewTarget(v);
    engine.MarkAll(true);
    EXPECT_EQ(v->GetCtrl().SendMessage(SCI_INDICATORVALUEAT, 8, 8), 1);
    EXPECT_EQ(v->GetCtrl().SendMessage(SCI_INDICATORVALUEAT, 8, 4), 0);

    // A selection that is not exactly a match is not replaced: the match at
    // or after its start is selected instead.
    v->GetCtrl().SetSel(0, 5);
    engine.ReplaceSelectionOrFindNext();
    EXPECT_EQ(Text(v), "cat dog cat");
    EXPECT_EQ(Selected(v), "cat");
    EXPECT_EQ(SelStart(v), 0);
    // Exactly a match: replaced, and the search goes on.
    v->GetCtrl().SetSel(0, 3);
    engine.ReplaceSelectionOrFindNext();
    EXPECT_EQ(Text(v), "cow dog cat");
    EXPECT_EQ(SelStart(v), 8);
}

TEST_F(SearchTest, AClickInTheTextStartsANewCycleThere) {
    CQuilletEditorView* v = OpenActive("a.txt", "foo foo foo foo");
    engine.ListenForViewClicks();
    SearchOptions o = Find("foo");
    o.wrapAround = 1;
    engine.SetOptions(o);
    engine.AddViewTarget(v);
    engine.FindNext();
    engine.FindNext();
    EXPECT_EQ(SelStart(v), 4);
    // A press right at the end of the last hit: only the press tells the
    // engine that the user started over.
    v->GetCtrl().SetSel(7, 7);
    v->GetCtrl().RaiseNotification(wxEVT_QSCI_BUTTONDOWN, 7);
    for (int expected : {8, 12, 0, 4}) {
        engine.FindNext();
        EXPECT_EQ(SelStart(v), expected);
    }
    EXPECT_TRUE(prompt.reports.empty());
    engine.FindNext();
    EXPECT_EQ(LastReport(), "No more match found");
    EXPECT_EQ(SelStart(v), 8);
}

TEST_F(SearchTest, ASelectionMadeWithTheMouseBecomesTheNextRange) {
    CQuilletEditorView* v = OpenActive("a.txt", "foo foo | foo foo");
    engine.ListenForViewClicks();
    SearchOptions o = Find("foo", SEARCH_SCOPE_SELECTION);
    o.selectionStart = 0;
    o.selectionEnd = 7;
    v->GetCtrl().SetSel(0, 7);
    engine.SetOptions(o);
    engine.AddViewTarget(v);
    engine.FindNext();
    EXPECT_EQ(SelStart(v), 0);
    // The user selects the second half with the mouse; the page hands over the
    // same options with that selection as the range.
    v->GetCtrl().RaiseNotification(wxEVT_QSCI_BUTTONDOWN, 10);
    v->GetCtrl().SetSel(10, 17);
    o.selectionStart = 10;
    o.selectionEnd = 17;
    engine.SetOptions(o);
    engine.FindNext();
    EXPECT_EQ(SelStart(v), 10);
    engine.FindNext();
    EXPECT_EQ(SelStart(v), 14);
    EXPECT_TRUE(prompt.reports.empty());
}
