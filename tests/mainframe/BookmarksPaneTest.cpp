// The Bookmarks pane on the real frame: bookmarks added from its toolbar, renamed
// in their cell, followed by double click and by the frame's Next and Previous
// commands, reordered, and removed.
#include "tests/mainframe/AppFixture.h"

#include "core/AppSettings.h"
#include "editor/DocEnumeration.h"
#include "editor/QuilletEditorView.h"
#include "core/CommandIds.h"
#include "mainframe/TovPanBookmark.h"

#include <wx/grid.h>
#include <wx/textctrl.h>

class BookmarksPaneTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
        Frame()->ShowPane(cmd::ID_PANE_ID_BOOKMARKS);
        pane = Frame()->m_panBookmark;
        wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("b.txt", "1\n2\n3\n4\n5\n6\n")));
        view = wxDynamicCast(doc->GetFirstView(), CQuilletEditorView);
        qtest::PumpEvents();
    }
    void PaneCommand(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        pane->ProcessWindowEvent(event);
        qtest::PumpEvents();
    }
    void FrameCommand(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        Frame()->ProcessWindowEvent(event);
        qtest::PumpEvents();
    }
    void CaretTo(int line0) { view->GetStc()->GotoPos(view->GetStc()->PositionFromLine(line0)); }
    int CaretLine() const { return view->GetStc()->GetCurrentLine(); }
    wxString Names() const
    {
        wxString names;
        for (int row = 0; row < pane->GetGrid()->GetNumberRows(); ++row)
            names += (row ? "," : "") + pane->GetGrid()->GetCellValue(row, 0);
        return names;
    }
    int Markers() const
    {
        int n = 0;
        for (int line = 0; line < view->GetStc()->GetLineCount(); ++line)
            n += (view->GetStc()->MarkerGet(line) & 2) ? 1 : 0;
        return n;
    }

    TovPanBookmark* pane = nullptr;
    CQuilletEditorView* view = nullptr;
};

TEST_F(BookmarksPaneTest, AddRenameFollowMoveAndRemove)
{
    ASSERT_NE(view, nullptr);
    for (int line : {1, 3, 5}) {
        CaretTo(line);
        PaneCommand(TovPanBookmark::ID_NEW);
    }
    ASSERT_EQ(Names(), "bookmark 1,bookmark 2,bookmark 3");
    EXPECT_EQ(pane->GetGrid()->GetCellValue(1, 1), "b.txt");
    EXPECT_EQ(pane->GetGrid()->GetCellValue(1, 2), "4");
    EXPECT_EQ(Markers(), 3);

    // Renamed in place: the edit control of the name cell, committed.
    // No events run in between: the tests share one display, and another
    // program taking the focus would end the edit.
    pane->SelectRow(1);
    wxCommandEvent rename(wxEVT_MENU, TovPanBookmark::ID_RENAME);
    pane->ProcessWindowEvent(rename);
    wxGrid* grid = pane->GetGrid();
    ASSERT_TRUE(grid->IsCellEditControlEnabled());
    EXPECT_EQ(grid->GetGridCursorCol(), 0);
    wxGridCellEditor* editor = grid->GetCellEditor(1, 0);
    auto* edit = wxDynamicCast(editor->GetWindow(), wxTextCtrl);
    editor->DecRef();
    ASSERT_NE(edit, nullptr);
    edit->SetValue("setup");
    grid->SaveEditControlValue();
    grid->DisableCellEditControl();
    qtest::PumpEvents();
    EXPECT_EQ(Names(), "bookmark 1,setup,bookmark 3");
    EXPECT_EQ(Frame()->m_bookmarkList.at(1)->name, "setup");
    EXPECT_FALSE(grid->IsEditable());

    // Followed by a double click, then cyclically by the frame's commands.
    CaretTo(0);
    wxGridEvent dclick(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, 1, 0);
    grid->ProcessWindowEvent(dclick);
    qtest::PumpEvents();
    EXPECT_EQ(CaretLine(), 3);
    EXPECT_EQ(pane->GetCurrentBookmark(), Frame()->m_bookmarkList.at(1));
    FrameCommand(cmd::ID_NEXT_BOOKMARK);
    EXPECT_EQ(CaretLine(), 5);
    FrameCommand(cmd::ID_NEXT_BOOKMARK);  // past the last: the first
    EXPECT_EQ(CaretLine(), 1);
    FrameCommand(cmd::ID_PREV_BOOKMARK);  // before the first: the last
    EXPECT_EQ(CaretLine(), 5);

    // Moved: the list order changes with the rows, the selection follows.
    pane->SelectRow(0);
    PaneCommand(TovPanBookmark::ID_MOVE_UP);  // the first cannot go up
    EXPECT_EQ(Names(), "bookmark 1,setup,bookmark 3");
    PaneCommand(TovPanBookmark::ID_MOVE_DOWN);
    EXPECT_EQ(Names(), "setup,bookmark 1,bookmark 3");
    EXPECT_EQ(Frame()->m_bookmarkList.at(0)->name, "setup");
    EXPECT_EQ(grid->GetSelectedRows(), wxArrayInt(1, 1));

    // Deleted from the pane: row, record and marker go together.
    PaneCommand(TovPanBookmark::ID_DELETE);
    EXPECT_EQ(Names(), "setup,bookmark 3");
    EXPECT_EQ(Markers(), 2);

    m_box.answer = 1;  // Cancel
    FrameCommand(cmd::ID_REMOVE_ALL_BOOKMARKS);
    EXPECT_EQ(Names(), "setup,bookmark 3");
    m_box.answer = 0;
    FrameCommand(cmd::ID_REMOVE_ALL_BOOKMARKS);
    EXPECT_EQ(m_box.questions.back(), "Remove all bookmarks?");
    EXPECT_EQ(Names(), "");
    EXPECT_EQ(Markers(), 0);
    EXPECT_TRUE(Frame()->m_bookmarkList.empty());
    PaneCommand(TovPanBookmark::ID_NEW);  // the names count from 1 again
    EXPECT_EQ(Names(), "bookmark 1");
}

TEST_F(BookmarksPaneTest, OneBookmarkNextGoesThereAndPreviousDoesNothing)
{
    CaretTo(2);
    PaneCommand(TovPanBookmark::ID_NEW);
    pane->SetCurrentBookmark(nullptr);
    CaretTo(0);
    FrameCommand(cmd::ID_PREV_BOOKMARK);
    EXPECT_EQ(CaretLine(), 0);
    FrameCommand(cmd::ID_NEXT_BOOKMARK);
    EXPECT_EQ(CaretLine(), 2);
}

TEST_F(BookmarksPaneTest, TheHoveredRowComesFromTheGridsHitTest)
{
    for (int line = 0; line < 6; ++line) {
        CaretTo(line);
        PaneCommand(TovPanBookmark::ID_NEW);
    }
    wxGrid* grid = pane->GetGrid();
    wxWindow* cells = grid->GetGridWindow();
    auto hover = [&](int y) {
        wxMouseEvent move(wxEVT_MOTION);
        move.SetPosition(wxPoint(5, y));
        move.SetEventObject(cells);
        cells->ProcessWindowEvent(move);
        return cells->GetToolTipText();
    };
    const int h = grid->GetRowSize(0);
    EXPECT_EQ(hover(h + h / 2), pane->RowTooltip(1));
    EXPECT_EQ(pane->RowTooltip(1), "bookmark 2: " + wxString::FromUTF8(Path("b.txt")) + " - 2");
    // Below the last row there is no bookmark to describe.
    EXPECT_EQ(hover(h * 6 + h / 2), "");
    EXPECT_EQ(pane->RowTooltip(6), "");
}

// F2 and Shift+F2 move the bold row with the current bookmark, and the grid
// draws both rows again so that the change shows.
TEST_F(BookmarksPaneTest, TheBoldRowFollowsNextAndPreviousOnScreen)
{
    wxGrid* grid = pane->GetGrid();
    for (int line : {0, 2, 4}) {
        CaretTo(line);
        PaneCommand(TovPanBookmark::ID_NEW);
    }
    ASSERT_EQ(grid->GetNumberRows(), 3);
    auto boldRows = [grid] {
        std::vector<int> rows;
        for (int row = 0; row < grid->GetNumberRows(); ++row)
            if (grid->GetCellFont(row, 0).GetWeight() == wxFONTWEIGHT_BOLD)
                rows.push_back(row);
        return rows;
    };
    EXPECT_EQ(boldRows(), std::vector<int>{2});  // the newest

    // What the grid draws again after each command.
    struct PaintWatch : wxEvtHandler {
        explicit PaintWatch(wxWindow* window) : window(window)
        {
            Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
                painted.Union(this->window->GetUpdateRegion());
                event.Skip();
            });
            window->PushEventHandler(this);
        }
        ~PaintWatch() override { window->RemoveEventHandler(this); }
        wxWindow* window;
        wxRegion painted;
    } watch(grid->GetGridWindow());
    wxRegion& painted = watch.painted;
    auto drawnAgain = [&painted, grid](int row) {
        const wxRect cell = grid->CellToRect(row, 0);
        int x = 0, y = 0;
        grid->CalcScrolledPosition(cell.x, cell.y, &x, &y);
        return painted.Contains(wxRect(x, y, cell.width, cell.height)) != wxOutRegion;
    };
    const struct {
        int command;
        int bold;
        int was;
    } steps[] = {{cmd::ID_NEXT_BOOKMARK, 0, 2}, {cmd::ID_NEXT_BOOKMARK, 1, 0}, {cmd::ID_PREV_BOOKMARK, 0, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.bold);
        qtest::PumpEvents();
        painted.Clear();
        FrameCommand(step.command);
        EXPECT_EQ(boldRows(), std::vector<int>{step.bold});
        EXPECT_EQ(pane->GetCurrentBookmark(), Frame()->m_bookmarkList.at(static_cast<size_t>(step.bold)));
        // The toolkit draws at its next frame, not within the command.
        qtest::PumpUntil([&] { return drawnAgain(step.bold) && drawnAgain(step.was); }, 2.0);
        EXPECT_TRUE(drawnAgain(step.bold));
        EXPECT_TRUE(drawnAgain(step.was));
    }
}
