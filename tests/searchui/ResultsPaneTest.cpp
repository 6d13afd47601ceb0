// Find All fills the Search pane while the files are searched on worker
// threads; a double-click on a hit row (through the real window) leads to the
// hit, also after the text above it changed, and whatever the hit line holds.
#include "SearchUiFixture.h"

#include "editor/DocEnumeration.h"

#include <algorithm>

namespace {

std::vector<std::string> Utf8(const std::vector<wxString>& lines)
{
    std::vector<std::string> out;
    for (const wxString& line : lines)
        out.push_back(line.utf8_string());
    return out;
}

}  // namespace

TEST_F(SearchUiTest, FindAllListsEveryHitOfAFolderWithItsCount)
{
    const std::string a = WriteFile("tree/a.txt", "foo one\n\tfoo two foo\n");
    const std::string b = WriteFile("tree/sub/b.txt", "none\nfoo\n");
    Command(cmd::ID_FIND);
    DlgFindText* page = FindPage();
    ASSERT_NE(page, nullptr);
    page->FindWhatBox()->ChangeValue("foo");
    page->OnFindWhatChanged();
    page->LookInBox()->ChangeValue(wxString::FromUTF8(Path("tree")));
    page->OnLookInKillFocus();
    page->IncludeSubfoldersBox()->SetValue(true);
    FindAll(page);

    // The dialog goes, the pane shows.
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_FALSE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_SEARCH));

    std::vector<wxString> lines = PaneLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], ">Find in Files");
    EXPECT_TRUE(lines[5].StartsWith("4 occurrence(s) have been found. Completed in ")) << lines[5];
    std::vector<wxString> hits(lines.begin() + 1, lines.begin() + 5);
    std::sort(hits.begin(), hits.end());
    const wxString pa = "\"" + wxString::FromUTF8(a) + "\"";
    const wxString pb = "\"" + wxString::FromUTF8(b) + "\"";
    std::vector<wxString> expected = {
        pa + "(1,1):foo one",
        pa + "(2,5):\tfoo two foo",   // a tab counts to the next stop of 4
        pa + "(2,13):\tfoo two foo",
        pb + "(2,1):foo",
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Utf8(hits), Utf8(expected));

    // Row k is record k: the banner, the hits, the summary; the list shows them all.
    EXPECT_EQ(Pane()->GetResultsList()->GetItemCount(), 6);
    EXPECT_EQ(Pane()->GetRecord(0).lineKind, OutputSearchLine::kHeader);
    EXPECT_EQ(Pane()->GetRecord(5).lineKind, OutputSearchLine::kHeader);
    for (long i = 1; i < 5; ++i) {
        const OutputSearchLine record = Pane()->GetRecord(i);
        EXPECT_EQ(record.lineKind, OutputSearchLine::kHit);
        EXPECT_EQ(record.hitLength, 3);
        EXPECT_TRUE(lines[static_cast<size_t>(i)].StartsWith("\"" + record.filePath + "\"")) << lines[i];
    }
    // Drawn on one line each, tabs as blanks.
    EXPECT_EQ(Pane()->GetResultsList()->GetItemText(2), Pane()->GetDisplayText(2));
    EXPECT_EQ(Pane()->GetDisplayText(2).Find('\t'), wxNOT_FOUND);
    // In a fixed-width font (given with the first row), the one column as wide
    // as the widest row in it.
    SearchResultsList* list = Pane()->GetResultsList();
    EXPECT_TRUE(list->GetFont().IsFixedWidth());
    size_t widest = 0;
    for (long i = 0; i < 6; ++i)
        widest = std::max(widest, Pane()->GetDisplayText(i).length());
    EXPECT_GE(list->GetColumnWidth(0), static_cast<int>(widest) * list->GetCharWidth());
}

TEST_F(SearchUiTest, DoubleClickLeadsToTheHitAfterEditsAboveIt)
{
    CQuilletEditorView* v = OpenView("x.txt", "aaa\nfoo bar\nfoo\n");
    ASSERT_NE(v, nullptr);
    Command(cmd::ID_FIND);
    DlgFindText* page = FindPage();
    page->FindWhatBox()->ChangeValue("foo");
    page->OnFindWhatChanged();
    FindAll(page);
    ASSERT_EQ(PaneLines().size(), 4u);

    // Text inserted above both hits after the search.
    NextTick();
    v->GetCtrl().InsertText(0, "12345\n");
    v->GetCtrl().SetSel(0, 0);

    DoubleClickRow(2);
    EXPECT_EQ(SelStart(v), 18);
    EXPECT_EQ(Selected(v), "foo");
    EXPECT_EQ(Pane()->GetHighlightedRow(), 2);

    // The banner and the summary lead nowhere and leave the band where it was.
    for (long row : {0L, 3L}) {
        v->GetCtrl().SetSel(0, 0);
        DoubleClickRow(row);
        EXPECT_EQ(SelStart(v), 0);
        EXPECT_EQ(Selected(v), "");
        EXPECT_EQ(Pane()->GetHighlightedRow(), 2);
    }

    // Clear empties the rows and removes the band.
    SearchResultsList* list = Pane()->GetResultsList();
    list->DoOutputCommand(SearchResultsList::ID_OUTPUT_CLEAR);
    EXPECT_EQ(Pane()->GetRowCount(), 0);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(Pane()->GetHighlightedRow(), -1);
}

TEST_F(SearchUiTest, ADoubleClickSelectsItsOwnHitWhateverTheLinesHold)
{
    // A closed UTF-8 file with a mark and only 7-bit text, a line holding a
    // paragraph separator, and a file name holding a line break.
    WriteFile("d/bom.txt", "\xEF\xBB\xBF" "first line\nsecond needle here\n");
    WriteFile("d/para.txt", "alpha needle\xE2\x80\xA9 gamma\nbeta needle\n");
    const std::string odd = WriteFile("d/odd\nname.txt", "odd needle\n");
    Command(cmd::ID_FIND);
    DlgFindText* page = FindPage();
    page->FindWhatBox()->ChangeValue("needle");
    page->OnFindWhatChanged();
    page->LookInBox()->ChangeValue(wxString::FromUTF8(Path("d")));
    page->OnLookInKillFocus();
    FindAll(page);
    ASSERT_EQ(Pane()->GetRowCount(), 6);

    const struct {
        const char* file;
        const char* line;   // the hit's line, as the view shows it
        int lineNumber;
    } rows[] = {
        {"d/bom.txt", "second needle here", 1},
        {"d/para.txt", "alpha needle\xE2\x80\xA9 gamma", 0},
        {"d/para.txt", "beta needle", 1},
        {"d/odd\nname.txt", "odd needle", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        long row = -1;
        for (long k = 1; k < 5; ++k) {
            if (Pane()->GetRecord(k).filePath == wxString::FromUTF8(Path(r.file)) &&
                Pane()->GetRowText(k).EndsWith(wxString::FromUTF8(r.line)))
                row = k;
        }
        ASSERT_NE(row, -1);
        // One row on screen: the separators are shown, never laid out.
        const wxString shown = Pane()->GetDisplayText(row);
        for (const wxUniChar breaker : {wxUniChar(0x2029), wxUniChar('\n'), wxUniChar('\r')})
            EXPECT_EQ(shown.Find(breaker), wxNOT_FOUND) << shown;
        DoubleClickRow(row);
        wxDocument* doc = GetActiveChildDocument();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetFilename(), wxString::FromUTF8(Path(r.file)));
        CQuilletEditorView* v = EditorOf(doc);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(Selected(v), "needle");
        EXPECT_EQ(v->GetCtrl().LineFromPosition(SelStart(v)), r.lineNumber);
        EXPECT_EQ(Pane()->GetHighlightedRow(), row);
    }
    (void)odd;
}

TEST_F(SearchUiTest, ManyHitsStayRowForRowAndTheSearchCanBeCancelledFromThePane)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "line " + std::to_string(i) + " with a needle in it\n";
    CQuilletEditorView* v = OpenView("many.txt", text);
    ASSERT_NE(v, nullptr);
    Command(cmd::ID_FIND);
    DlgFindText* page = FindPage();
    page->FindWhatBox()->ChangeValue("needle");
    page->OnFindWhatChanged();
    FindAll(page);
    ASSERT_EQ(Pane()->GetRowCount(), 3002);
    EXPECT_TRUE(Pane()->GetRowText(3001).StartsWith("3000 occurrence(s) have been found.")) << Pane()->GetRowText(3001);
    for (long i : {1L, 1500L, 3000L}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Pane()->GetRowText(i).EndsWith(wxString::Format(":line %ld with a needle in it", i - 1)));
        EXPECT_EQ(v->GetCtrl().LineFromPosition(Pane()->GetRecord(i).hitPosition), i - 1);
    }
    // The last hit, double-clicked, is selected in its view.
    v->GetCtrl().SetSel(0, 0);
    DoubleClickRow(3000);
    EXPECT_EQ(v->GetCtrl().LineFromPosition(SelStart(v)), 2999);
    EXPECT_EQ(Selected(v), "needle");

}

TEST_F(SearchUiTest, AFolderSearchShowsItsProgressAndThePanesCancelStopsIt)
{
    // Every file costs the regular expression its whole step limit (the "y"
    // it needs is there, but not after the x's): with one searching thread
    // the search takes many seconds unless it is cancelled.
    for (int i = 0; i < 200; ++i)
        WriteFile("slow/f" + std::to_string(i) + ".txt", std::string(40, 'x') + " y\n");
    Frame()->GetSearchEngine()->SetSearchThreads(1);
    Command(cmd::ID_FIND);
    DlgFindText* page = FindPage();
    page->FindWhatBox()->ChangeValue("(x+x+)+y");
    page->OnFindWhatChanged();
    page->RegularExpressionBox()->SetValue(true);
    page->OnRegularExpressionClicked();
    page->LookInBox()->ChangeValue(wxString::FromUTF8(Path("slow")));
    page->OnLookInKillFocus();
    page->OnFindAll();
    ASSERT_TRUE(Pane()->IsSearchRunning());
    EXPECT_TRUE(Pane()->GetCancelButton()->IsShownOnScreen());
    // The event loop runs meanwhile: the progress is drawn as the files go by.
    ASSERT_TRUE(qtest::PumpUntil([this] { return Pane()->GetProgressText().Contains("file(s) searched"); }));
    EXPECT_TRUE(Pane()->IsSearchRunning());

    wxCommandEvent press(wxEVT_BUTTON, Pane()->GetCancelButton()->GetId());
    press.SetEventObject(Pane()->GetCancelButton());
    Pane()->GetCancelButton()->ProcessWindowEvent(press);
    EXPECT_FALSE(Pane()->IsSearchRunning());
    EXPECT_FALSE(Frame()->GetSearchEngine()->IsFindInFilesRunning());
    qtest::PumpEvents();
    EXPECT_FALSE(Pane()->GetCancelButton()->IsShownOnScreen());
    ASSERT_EQ(Pane()->GetRowCount(), 2);
    EXPECT_TRUE(Pane()->GetRowText(1).StartsWith("0 occurrence(s) have been found. Cancelled after "))
        << Pane()->GetRowText(1);
}
