// Panes with their own toolbars keep every button on screen at a larger font
// (this binary runs with fonts enlarged by 1.5), and every toolbar of the main
// window and the panes shows pictures made for the screen's scale (2 here):
// the theme's or our own at 32 pixels, not 16-pixel ones scaled up.
#include "tests/mainframe/AppFixture.h"

#include "core/CommandIds.h"
#include "mainframe/Icons.h"
#include "mainframe/PanClipboard.h"
#include "mainframe/TovPanBookmark.h"

#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/toolbar.h>

#include <string>

namespace {

class PaneToolbarsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(StartShownWithPanes());
        qtest::PumpEvents();
    }
    wxWindow* PaneShown(int paneId)
    {
        Frame()->ShowPane(paneId);
        SelectPaneTab(paneId);
        qtest::PumpEvents();
        return Frame()->PanePage(paneId);
    }
    static wxAuiToolBar* ToolbarOf(wxWindow* pane)
    {
        for (wxWindow* child : pane->GetChildren())
            if (auto* bar = wxDynamicCast(child, wxAuiToolBar))
                return bar;
        return nullptr;
    }
    // Every tool of the bar lies whole inside the bar, and the bar inside its
    // pane, and the pane inside the main window.
    static void ExpectAllToolsShown(wxAuiToolBar* bar)
    {
        wxWindow* pane = bar->GetParent();
        const wxRect paneArea(pane->GetClientSize());
        const wxRect barRect = bar->GetRect();
        for (size_t i = 0; i < bar->GetToolCount(); ++i) {
            wxAuiToolBarItem* tool = bar->FindToolByIndex(static_cast<int>(i));
            if (tool->GetKind() == wxITEM_SEPARATOR)
                continue;
            SCOPED_TRACE(tool->GetLabel().ToStdString() + " " + std::to_string(tool->GetId()));
            EXPECT_TRUE(bar->GetToolFitsByIndex(static_cast<int>(i)));
            const wxRect rect = bar->GetToolRect(tool->GetId());
            const wxRect inPane(rect.GetPosition() + barRect.GetPosition(), rect.GetSize());
            EXPECT_TRUE(paneArea.Contains(inPane)) << "tool at " << inPane.x << "," << inPane.y << " size "
                                                   << inPane.width << "x" << inPane.height << " in a pane of "
                                                   << paneArea.width << "x" << paneArea.height;
        }
        const wxRect frameArea(GetMainFrame()->GetScreenRect());
        EXPECT_TRUE(frameArea.Contains(pane->GetScreenRect()));
    }
};

// The picture a bar draws for a tool on this screen, against the picture made
// at the screen's size.
bool SamePixels(const wxBitmap& a, const wxBitmap& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return false;
    const wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
    for (int y = 0; y < ia.GetHeight(); ++y)
        for (int x = 0; x < ia.GetWidth(); ++x)
            if (ia.GetRed(x, y) != ib.GetRed(x, y) || ia.GetGreen(x, y) != ib.GetGreen(x, y) ||
                ia.GetBlue(x, y) != ib.GetBlue(x, y))
                return false;
    return true;
}

}  // namespace

TEST_F(PaneToolbarsTest, ClipboardAndBookmarksKeepEveryButtonAtALargerFont)
{
    for (int paneId : {cmd::ID_PANE_ID_CLIPBOARD, cmd::ID_PANE_ID_BOOKMARKS}) {
        SCOPED_TRACE(paneId);
        wxWindow* pane = PaneShown(paneId);
        ASSERT_NE(pane, nullptr);
        wxAuiToolBar* bar = ToolbarOf(pane);
        ASSERT_NE(bar, nullptr);
        // The docking group takes its new size in the layout that follows.
        qtest::PumpUntil([&] { return bar->GetToolBarFits(); }, 10);
        ExpectAllToolsShown(bar);
    }
}

TEST_F(PaneToolbarsTest, ToolbarsShowPicturesMadeForTheScreensScale)
{
    ASSERT_DOUBLE_EQ(Frame()->GetContentScaleFactor(), 2.0);
    const wxSize large(32, 32);
    // The main window's toolbars: the picture of each command at 32 pixels.
    int checked = 0;
    for (wxWindow* child : Frame()->GetChildren()) {
        auto* bar = wxDynamicCast(child, wxAuiToolBar);
        if (!bar)
            continue;
        for (size_t i = 0; i < bar->GetToolCount(); ++i) {
            wxAuiToolBarItem* tool = bar->FindToolByIndex(static_cast<int>(i));
            const int command = WxIdToCommand(tool->GetId());
            if (tool->GetKind() == wxITEM_SEPARATOR || !GetToolIcon(command).IsOk())
                continue;
            SCOPED_TRACE(tool->GetLabel().ToStdString());
            const wxBitmap shown = tool->GetBitmapFor(bar);
            EXPECT_EQ(shown.GetSize(), large);
            EXPECT_TRUE(SamePixels(shown, GetToolIcon(command, large)));
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);

    // The panes' toolbars: the theme's picture at 32 pixels.
    const struct {
        int pane;
        int tool;
        wxArtID art;
    } paneTools[] = {
        {cmd::ID_PANE_ID_BOOKMARKS, CommandToWxId(TovPanBookmark::ID_NEW), wxART_ADD_BOOKMARK},
        {cmd::ID_PANE_ID_BOOKMARKS, CommandToWxId(TovPanBookmark::ID_DELETE), wxART_DEL_BOOKMARK},
        {cmd::ID_PANE_ID_CLIPBOARD, PanClipboard::ID_DELETE, wxART_DELETE},
    };
    for (const auto& row : paneTools) {
        SCOPED_TRACE(row.art.ToStdString());
        wxAuiToolBar* bar = ToolbarOf(PaneShown(row.pane));
        ASSERT_NE(bar, nullptr);
        wxAuiToolBarItem* tool = bar->FindTool(row.tool);
        ASSERT_NE(tool, nullptr);
        const wxBitmap shown = tool->GetBitmapFor(bar);
        EXPECT_EQ(shown.GetSize(), large);
        EXPECT_TRUE(SamePixels(shown, wxArtProvider::GetBitmap(row.art, wxART_TOOLBAR, large)));
    }
}
