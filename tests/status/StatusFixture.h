// Editor views of real files with a Bookmarks pane in a hidden frame, the pane
// the views call.
#pragma once

#include "core/BookmarkList.h"
#include "editor/ViewBookmarks.h"
#include "core/CommandIds.h"
#include "mainframe/TovPanBookmark.h"
#include "tests/view/ViewFixture.h"

#include <wx/grid.h>

namespace statustest {


// Each test gets a hidden frame holding a Bookmarks pane and one BookmarkList that both the pane
// and the editor views use, the views reaching it through the provider, so a toggle in a view
// shows up in the pane's grid.
class StatusTest : public viewtest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_frame = new wxFrame(nullptr, wxID_ANY, "panes");
        m_pane = new TovPanBookmark(m_frame, wxID_ANY);
        m_pane->SetBookmarkList(&m_list);
        // The provider captures this and hands out the fixture's own list, so TearDown resets it
        // before the fixture goes.
        editor::SetBookmarkListProvider([this] { return &m_list; });
    }
    void TearDown() override {
        ViewTest::TearDown();  // closes the views first: they unbind their records
        editor::SetBookmarkListProvider(nullptr);
        // The pane is unbound before the list is cleared, so it stops pointing at m_list first.
        m_pane->SetBookmarkList(nullptr);
        m_list.Clear();
        m_frame->Destroy();
        // Destroy on a frame only queues it for deletion; pumping lets wx delete it while the
        // fixture still exists.
        qtest::PumpEvents();
    }

    static bool HasBookmarkMarker(CQuilletEditorView* v, int line0) {
        // SCI_MARKERGET returns the line's marker bits; the value 2 is marker number 1, the one
        // this fixture treats as the bookmark.
        return (Send(v, SCI_MARKERGET, static_cast<uptr_t>(line0)) & 2) != 0;
    }
    static int MarkedLineCount(CQuilletEditorView* v) {
        int n = 0;
        for (int line = 0; line < v->GetStc()->GetLineCount(); ++line) n += HasBookmarkMarker(v, line) ? 1 : 0;
        return n;
    }
    static void RunCommand(CQuilletEditorView* v, int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        v->ProcessEvent(event);
    }
    // The pane's row as "name|file|line".
    wxString Row(int row) const {
        wxGrid* grid = m_pane->GetGrid();
        return grid->GetCellValue(row, 0) + "|" + grid->GetCellValue(row, 1) + "|" + grid->GetCellValue(row, 2);
    }
    int RowCount() const { return m_pane->GetGrid()->GetNumberRows(); }

    BookmarkList m_list;
    wxFrame* m_frame = nullptr;
    TovPanBookmark* m_pane = nullptr;
};

}  // namespace statustest
