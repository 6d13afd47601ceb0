// Find All fills the Search pane; a double-click on a hit line leads to the hit,
// also after the text above it changed.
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

// Double-clicks line `line` of the pane's text (the first click of the two has
// put the caret there).
void DoubleClickLine(COutputSearchEdit* edit, int line)
{
    edit->SetInsertionPoint(edit->XYToPosition(1, line));
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(edit);
    edit->HandleWindowEvent(click);
    qtest::PumpEvents();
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
    page->OnFindAll();

    // The dialog goes, the pane shows.
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_FALSE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_SEARCH));

    std::vector<wxString> lines = PaneLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], ">Find in Files");
    EXPECT_TRUE(lines[5].StartsWith("4 occurrence(s) have been found.Completed in ")) << lines[5];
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

    // One record per line: the banner, then the hits.
    const auto& records = Frame()->m_panOutputSearch->GetSearchLines();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].lineKind, OutputSearchLine::kHeader);
    for (size_t i = 1; i < records.size(); ++i) {
        EXPECT_EQ(records[i].lineKind, OutputSearchLine::kHit);
        EXPECT_EQ(records[i].hitLength, 3);
        EXPECT_TRUE(lines[i].StartsWith("\"" + records[i].filePath + "\"")) << lines[i];
    }
}

TEST_F(SearchUiTest, DoubleClickLeadsToTheHitAfterEditsAboveIt)
{
    CQuilletEditorView* v = OpenView("x.txt", "aaa\nfoo bar\nfoo\n");
    ASSERT_NE(v, nullptr);
    Command(cmd::ID_FIND);
    DlgFindText* page = FindPage();
    page->FindWhatBox()->ChangeValue("foo");
    page->OnFindWhatChanged();
    page->OnFindAll();
    ASSERT_EQ(PaneLines().size(), 4u);

    // Text inserted above both hits after the search.
    NextTick();
    v->GetCtrl().InsertText(0, "12345\n");
    v->GetCtrl().SetSel(0, 0);

    COutputSearchEdit* edit = Frame()->m_panOutputSearch->GetSearchEdit();
    DoubleClickLine(edit, 2);
    EXPECT_EQ(SelStart(v), 18);
    EXPECT_EQ(Selected(v), "foo");
    EXPECT_EQ(edit->GetHighlightedLine(), 2);

    // The banner leads nowhere and leaves the band where it was.
    v->GetCtrl().SetSel(0, 0);
    DoubleClickLine(edit, 0);
    EXPECT_EQ(SelStart(v), 0);
    EXPECT_EQ(edit->GetHighlightedLine(), 2);

    // Clear empties the text and the records and removes the band.
    edit->DoOutputCommand(COutputBaseEdit::ID_OUTPUT_CLEAR);
    EXPECT_TRUE(edit->GetValue().empty());
    EXPECT_TRUE(Frame()->m_panOutputSearch->GetSearchLines().empty());
    EXPECT_EQ(edit->GetHighlightedLine(), -1);
}

TEST_F(SearchUiTest, AHitInAFileNameWithALineBreakStaysOneLineOfThePane)
{
    const std::string odd = WriteFile("odd\nname.txt", "foo\n");
    WriteFile("plain.txt", "foo\n");
    Command(cmd::ID_FIND);
    DlgFindText* page = FindPage();
    page->FindWhatBox()->ChangeValue("foo");
    page->OnFindWhatChanged();
    page->LookInBox()->ChangeValue(wxString::FromUTF8(Root()));
    page->OnLookInKillFocus();
    page->OnFindAll();
    std::vector<wxString> lines = PaneLines();
    ASSERT_EQ(lines.size(), 4u);
    const auto& records = Frame()->m_panOutputSearch->GetSearchLines();
    ASSERT_EQ(records.size(), 3u);
    // Every hit line still belongs to its record, and double-clicking the odd one
    // opens that very file.
    for (size_t i = 1; i < 3; ++i) {
        if (records[i].filePath != wxString::FromUTF8(odd))
            continue;
        EXPECT_TRUE(lines[i].Contains("odd\\nname.txt")) << lines[i];
        DoubleClickLine(Frame()->m_panOutputSearch->GetSearchEdit(), static_cast<int>(i));
        wxDocument* doc = GetActiveChildDocument();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetFilename(), wxString::FromUTF8(odd));
    }
}

TEST_F(SearchUiTest, ResultsLongerThanOneBufferStayLineForLine)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line " + std::to_string(i) + " with a needle in it\n";
    CQuilletEditorView* v = OpenView("many.txt", text);
    ASSERT_NE(v, nullptr);
    Command(cmd::ID_FIND);
    DlgFindText* page = FindPage();
    page->FindWhatBox()->ChangeValue("needle");
    page->OnFindWhatChanged();
    page->OnFindAll();
    const std::vector<wxString> lines = PaneLines();
    ASSERT_EQ(lines.size(), 302u);
    EXPECT_TRUE(lines.back().StartsWith("300 occurrence(s) have been found.")) << lines.back();
    const auto& records = Frame()->m_panOutputSearch->GetSearchLines();
    ASSERT_EQ(records.size(), 301u);
    for (int i : {1, 150, 300}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(lines[static_cast<size_t>(i)].EndsWith(wxString::Format(":line %d with a needle in it", i - 1)))
            << lines[static_cast<size_t>(i)];
        EXPECT_EQ(v->GetCtrl().LineFromPosition(records[static_cast<size_t>(i)].hitPosition), i - 1);
    }
    // The last hit, double-clicked, is selected in its view.
    v->GetCtrl().SetSel(0, 0);
    COutputSearchEdit* edit = Frame()->m_panOutputSearch->GetSearchEdit();
    edit->SetInsertionPoint(edit->XYToPosition(0, 300));
    ASSERT_TRUE(Frame()->m_panOutputSearch->NavigateToHit());
    EXPECT_EQ(v->GetCtrl().LineFromPosition(SelStart(v)), 299);
    EXPECT_EQ(Selected(v), "needle");
}
