// With "Hide All Panes" (the default) no pane window is made at start. What the
// panes would have been told meanwhile (documents opened, bookmarks set, the
// address box's folder) must show once the pane is first shown from the View menu.
#include "tests/mainframe/AppFixture.h"

#include "core/AppSettings.h"
#include "core/CommandIds.h"
#include "editor/QuilletEditorView.h"
#include "mainframe/PanExplorer.h"
#include "mainframe/PanFiles.h"
#include "mainframe/PanOpenedDoc.h"
#include "mainframe/PanOutline.h"
#include "mainframe/TovPanBookmark.h"
#include "ftp/PanFTP.h"
#include "search/PanOutputSearch.h"

#include <wx/grid.h>
#include <wx/stattext.h>

class HiddenPanesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"1\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
    }
    std::vector<wxWindow*> PaneWindows() const
    {
        CMainFrame* f = Frame();
        return {f->m_panExplorer, f->m_panOpenedDoc, f->m_panBookmark, f->m_panOutputSearch,
                f->m_panOutline, f->m_panFTP, f->m_panClipboard};
    }
};

TEST_F(HiddenPanesTest, PanesMadeOnFirstShowCarryWhatHappenedBefore)
{
    for (int id : Frame()->GetPaneIds())
        EXPECT_TRUE(Frame()->IsPaneClosed(id)) << id;
    for (wxWindow* window : PaneWindows())
        EXPECT_EQ(window, nullptr);

    const wxString a = wxString::FromUTF8(WriteFile("sub/a.txt", "1\n2\n3\n"));
    const wxString b = wxString::FromUTF8(WriteFile("b.txt", "x\n"));
    // A file through the address box: it opens, and the Explorer will show its folder.
    Frame()->GoToAddress(a);
    ASSERT_EQ(Documents().size(), 1u);
    // Opening it again finds the open document, with no Open File pane to ask.
    EXPECT_EQ(m_app->OpenDocumentFile(a), Documents()[0]);
    auto* view = wxDynamicCast(Documents()[0]->GetFirstView(), CQuilletEditorView);
    ASSERT_NE(view, nullptr);
    view->GetStc()->GotoLine(1);
    view->ToggleBookmark();
    ASSERT_EQ(Frame()->m_bookmarkList.size(), 1u);
    EXPECT_EQ(Frame()->m_bookmarkList.at(0)->line, 2);
    m_app->OpenDocumentFile(b);
    qtest::PumpEvents();
    ASSERT_EQ(Documents().size(), 2u);
    EXPECT_TRUE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_BOOKMARKS));
    EXPECT_EQ(Frame()->m_panOpenedDoc, nullptr);
    EXPECT_EQ(Frame()->m_panExplorer, nullptr);

    MenuCommand(cmd::ID_PANE_OPEN_FILE);
    ASSERT_NE(Frame()->m_panOpenedDoc, nullptr);
    EXPECT_TRUE(Frame()->m_panOpenedDoc->IsShownOnScreen());
    EXPECT_TRUE(Frame()->IsPaneSelected(cmd::ID_PANE_ID_OPEN_FILE));
    // The rest of its group waits for its tabs to be clicked.
    EXPECT_EQ(Frame()->m_panExplorer, nullptr);
    EXPECT_EQ(Frame()->m_panOpenedDoc->GetListedTitles().size(), 2u);

    MenuCommand(cmd::ID_PANE_BOOKMARKS);
    ASSERT_NE(Frame()->m_panBookmark, nullptr);
    ASSERT_EQ(Frame()->m_panBookmark->GetGrid()->GetNumberRows(), 1);
    EXPECT_EQ(Frame()->m_panBookmark->GetBookmarkList(), &Frame()->m_bookmarkList);

    MenuCommand(cmd::ID_PANE_EXPLORER);
    ASSERT_NE(Frame()->m_panExplorer, nullptr);
    EXPECT_EQ(Frame()->m_panExplorer->GetFiles()->GetCurrentFolder(), a.BeforeLast('/'));

    // Hidden again and shown again, each pane keeps its one window.
    wxWindow* explorer = Frame()->m_panExplorer;
    MenuCommand(cmd::ID_PANE_EXPLORER);
    EXPECT_TRUE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_EXPLORER));
    MenuCommand(cmd::ID_PANE_EXPLORER);
    EXPECT_FALSE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_EXPLORER));
    EXPECT_EQ(Frame()->m_panExplorer, explorer);
    EXPECT_TRUE(explorer->IsShownOnScreen());
}

TEST_F(HiddenPanesTest, ABookmarkFromTheLastRunLeavesTheListWhenItsLineGoes)
{
    const wxString a = wxString::FromUTF8(WriteFile("a.txt", "1\n2\n3\n4\n"));
    m_app->OpenDocumentFile(a);
    auto* view = wxDynamicCast(Documents()[0]->GetFirstView(), CQuilletEditorView);
    ASSERT_NE(view, nullptr);
    view->GetStc()->GotoLine(2);
    view->ToggleBookmark();
    ASSERT_EQ(Frame()->m_bookmarkList.size(), 1u);
    Exit();

    // Next run: the bookmark is read back and marked in the view, and no pane exists.
    ASSERT_TRUE(Start());
    ASSERT_EQ(Frame()->m_bookmarkList.size(), 1u);
    m_app->OpenDocumentFile(a);
    qtest::PumpEvents();
    ASSERT_EQ(Frame()->m_panBookmark, nullptr);
    view = wxDynamicCast(Documents()[0]->GetFirstView(), CQuilletEditorView);
    ASSERT_NE(view, nullptr);
    wxStyledTextCtrl* stc = view->GetStc();
    ASSERT_NE(stc->MarkerGet(2), 0);
    // The line and its marker go: so does the bookmark.
    stc->DeleteRange(stc->PositionFromLine(1), stc->PositionFromLine(3) - stc->PositionFromLine(1));
    qtest::PumpEvents();
    EXPECT_TRUE(Frame()->m_bookmarkList.empty());
    EXPECT_TRUE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_BOOKMARKS));
}

TEST_F(HiddenPanesTest, EndingHideAllPanesGivesEachShownPaneItsWindow)
{
    MenuCommand(cmd::ID_HIDE_ALL_PANES);
    // Each group shows its selected tab's window; the other tabs wait for a click.
    for (const PaneDef& pane : CMainFrame::PaneTable()) {
        wxAuiPaneInfo* info = Frame()->FindPane(pane.id);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(!Frame()->IsPaneClosed(pane.id), pane.openByDefault) << pane.title;
    }
    for (wxWindow* window : {static_cast<wxWindow*>(Frame()->m_panExplorer),
                             static_cast<wxWindow*>(Frame()->m_panOutputSearch)}) {
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsShownOnScreen());
        EXPECT_GT(window->GetSize().GetWidth(), 50);
        EXPECT_GT(window->GetSize().GetHeight(), 50);
    }
    EXPECT_EQ(Frame()->m_panOutline, nullptr);
    EXPECT_EQ(Frame()->m_panOpenedDoc, nullptr);
    EXPECT_EQ(Frame()->m_panBookmark, nullptr);
    EXPECT_EQ(Frame()->m_panFTP, nullptr);
}

TEST_F(HiddenPanesTest, TheOutlinePaneShowsTheEmptyStateItWasLastGiven)
{
    // With automatic refresh off, a document window coming to the front tells
    // the frame to leave the outline empty with a note to refresh by hand.
    GetAppSettings()->autoShow = false;
    m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("a.c", "int main(void) { return 0; }\n")));
    qtest::PumpEvents();
    GetFrameHost()->ShowOutlineEmpty(true);
    ASSERT_EQ(Frame()->m_panOutline, nullptr);
    MenuCommand(cmd::ID_PANE_OUTLINE);
    ASSERT_NE(Frame()->m_panOutline, nullptr);
    EXPECT_EQ(Frame()->m_panOutline->GetMode(), PanOutline::MODE_EMPTY);
    auto* label = wxDynamicCast(Frame()->m_panOutline->FindWindow(PanOutline::IDC_EMPTY_LABEL), wxStaticText);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->GetLabel().StartsWith("(Auto refresh outline is disabled.")) << label->GetLabel();
    EXPECT_EQ(Frame()->FindPane(cmd::ID_PANE_ID_OUTLINE)->caption, "Outline");
}
