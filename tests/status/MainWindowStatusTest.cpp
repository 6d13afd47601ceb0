// The running application: the status bar shows the active view's panes and
// clears them when no document is open; the Bookmarks pane shows bookmarks.xml
// and the view's Toggle Bookmark reaches it through the frame.
#include <wx/grid.h>
#include "tests/mainframe/AppFixture.h"

#include "core/AppSettings.h"
#include "core/BookmarkList.h"
#include "core/BookmarksFile.h"
#include "editor/QuilletEditorView.h"
#include "core/CommandIds.h"
#include "mainframe/PanExplorer.h"
#include "mainframe/TovPanBookmark.h"
#include "mainframe/TovStatusBar.h"

#include <wx/listctrl.h>

#include <memory>

namespace {

class MainWindowStatusTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
    }
    wxString Pane(int id) const { return Frame()->GetTovStatusBar()->GetPaneTextById(id); }
};

TEST_F(MainWindowStatusTest, PanesShowTheActiveViewAndClearWithoutOne)
{
    const std::string path = WriteFile("s.c", "int \xC3\xA9;\r\nint b;\r\n");
    ASSERT_TRUE(Start());
    wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(path));
    ASSERT_NE(doc, nullptr);
    auto* view = wxDynamicCast(doc->GetFirstView(), CQuilletEditorView);
    ASSERT_NE(view, nullptr);
    view->GetStc()->GotoPos(view->GetStc()->PositionFromLine(1) + 2);
    qtest::PumpEvents();

    EXPECT_EQ(Pane(cmd::ID_INDICATOR_POSITION), "ln 2, col 3, pos 11");
    EXPECT_EQ(Pane(cmd::ID_INDICATOR_EOL), "Dos");
    EXPECT_EQ(Pane(cmd::ID_INDICATOR_ENCODING), "UTF-8");
    EXPECT_EQ(Pane(cmd::ID_INDICATOR_READ_ONLY), "RW");
    EXPECT_EQ(Pane(cmd::ID_INDICATOR_ZOOM), "+0");
    EXPECT_EQ(Pane(cmd::ID_INDICATOR_VIEW), GetAppSettings()->GetLexer(view->GetLexer())->name);
    EXPECT_EQ(Pane(cmd::ID_INDICATOR_CAPS), "CAP");

    // The overtype pane follows the focused editing control.
    view->GetStc()->SetFocus();
    qtest::PumpUntil([&] { return wxWindow::FindFocus() == view->GetStc(); }, 30);
    ASSERT_EQ(wxWindow::FindFocus(), view->GetStc());
    qtest::PumpEvents();
    EXPECT_EQ(Pane(cmd::ID_INDICATOR_OVR), "INS");
    view->GetStc()->SetOvertype(true);
    qtest::PumpEvents();
    EXPECT_EQ(Pane(cmd::ID_INDICATOR_OVR), "OVR");
    // With the focus outside the text (a pane's box here, another program
    // alike) the pane keeps showing the active document's mode.
    auto* explorer = static_cast<PanExplorer*>(Frame()->EnsurePaneWindow(cmd::ID_PANE_ID_EXPLORER));
    explorer->GetFilterCombo()->SetFocus();
    ASSERT_TRUE(qtest::PumpUntil([&] { return wxWindow::FindFocus() != view->GetStc(); }, 2.0));
    qtest::PumpEvents();
    EXPECT_EQ(Pane(cmd::ID_INDICATOR_OVR), "OVR");
    view->GetStc()->SetFocus();
    view->GetStc()->SetOvertype(false);
    qtest::PumpEvents();
    EXPECT_EQ(Pane(cmd::ID_INDICATOR_OVR), "INS");

    // Zoom through the frame's command routing.
    wxCommandEvent zoomOut(wxEVT_MENU, cmd::ID_ZOOM_OUT);
    Frame()->ProcessWindowEvent(zoomOut);
    qtest::PumpEvents();
    EXPECT_EQ(Pane(cmd::ID_INDICATOR_ZOOM), "-1");

    Frame()->CloseAllDocuments();
    qtest::PumpEvents();
    for (int id : {cmd::ID_INDICATOR_POSITION, cmd::ID_INDICATOR_EOL, cmd::ID_INDICATOR_ENCODING,
                   cmd::ID_INDICATOR_READ_ONLY, cmd::ID_INDICATOR_ZOOM, cmd::ID_INDICATOR_VIEW})
        EXPECT_EQ(Pane(id), "") << id;
    EXPECT_EQ(Pane(cmd::ID_INDICATOR_CAPS), "CAP");
}

TEST_F(MainWindowStatusTest, BookmarksPaneShowsTheFileAndTakesToggles)
{
    const std::string path = WriteFile("b.txt", "1\n2\n3\n4\n");
    {
        BookmarkList saved;
        saved.AddNamed(wxString::FromUTF8(path), 3);
        ASSERT_TRUE(SaveBookmarks(saved));
    }
    ASSERT_TRUE(Start());
    // The pane's window is made when its tab, behind the Search pane's, is clicked.
    ASSERT_EQ(Frame()->m_panBookmark, nullptr);
    ASSERT_TRUE(SelectPaneTab(cmd::ID_PANE_ID_BOOKMARKS));
    TovPanBookmark* pane = Frame()->m_panBookmark;
    ASSERT_EQ(GetBookmarkPane(), pane);
    ASSERT_EQ(pane->GetGrid()->GetNumberRows(), 1);
    EXPECT_EQ(pane->GetGrid()->GetCellValue(0, 0), "bookmark 1");

    wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(path));
    ASSERT_NE(doc, nullptr);
    auto* view = wxDynamicCast(doc->GetFirstView(), CQuilletEditorView);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetBookmarks().size(), 1u);

    view->GetStc()->GotoPos(view->GetStc()->PositionFromLine(0));
    wxCommandEvent toggle(wxEVT_MENU, cmd::ID_TOGGLE_BOOKMARK);
    Frame()->ProcessWindowEvent(toggle);
    ASSERT_EQ(Frame()->m_bookmarkList.size(), 2u);
    EXPECT_EQ(pane->GetGrid()->GetCellValue(1, 0), "bookmark 2");
    EXPECT_EQ(pane->GetGrid()->GetCellValue(1, 2), "1");

    // Deleting the first line takes its bookmark away and moves the other up.
    view->GetStc()->DeleteRange(0, 2);
    ASSERT_EQ(pane->GetGrid()->GetNumberRows(), 1);
    EXPECT_EQ(pane->GetGrid()->GetCellValue(0, 0), "bookmark 1");
    EXPECT_EQ(pane->GetGrid()->GetCellValue(0, 2), "2");
}

}  // namespace

TEST_F(MainWindowStatusTest, PanesShowTheirTextsWholeAtTheDefaultWindowSize)
{
    // A position far into a long line, in a read-write document.
    const std::string path = WriteFile("long.txt", std::string(120000, 'x') + "\n");
    ASSERT_TRUE(Start());
    wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(path));
    ASSERT_NE(doc, nullptr);
    auto* view = wxDynamicCast(doc->GetFirstView(), CQuilletEditorView);
    ASSERT_NE(view, nullptr);
    view->GetStc()->GotoPos(120000);
    qtest::PumpEvents();
    EXPECT_EQ(Pane(cmd::ID_INDICATOR_POSITION), "ln 1, col 120001, pos 120000");
    EXPECT_EQ(Pane(cmd::ID_INDICATOR_READ_ONLY), "RW");

    // The bar as drawn: wx records which panes it had to cut short.
    TovStatusBar* bar = Frame()->GetTovStatusBar();
    auto paints = std::make_shared<int>(0);
    bar->Bind(wxEVT_PAINT, [paints](wxPaintEvent& event) {
        ++*paints;
        event.Skip();
    });
    bar->Refresh();
    qtest::PumpUntil([&] { return *paints > 0; }, 30);
    ASSERT_GT(*paints, 0) << "the status bar was not drawn";
    for (int i = 1; i < bar->GetFieldsCount(); ++i)
        EXPECT_FALSE(bar->GetField(i).IsEllipsized()) << i << ": " << bar->GetStatusText(i);
}
