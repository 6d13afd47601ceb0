// The docking manager draws its captions, sashes and borders again only when
// some of them are to be drawn: children redrawn far apart (the text and the
// status bar after a keystroke) leave them alone.
#include "tests/mainframe/AppFixture.h"

#include "mainframe/PanExplorer.h"
#include "mainframe/TovStatusBar.h"
#include "search/PanOutputSearch.h"

#include <wx/aui/auibar.h>

#include <wx/aui/aui.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class FramePaintTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(StartShownWithPanes());
        Frame()->GetDockingPaneManager().Bind(wxEVT_AUI_RENDER, [this](wxAuiManagerEvent& event) {
            ++m_renders;
            event.Skip();
        });
        // Drawn whole once, then nothing is pending.
        Frame()->Refresh();
        ASSERT_TRUE(PumpUntil([this] { return m_renders > 0; }));
        qtest::PumpEvents();
    }

    static bool PumpUntil(const std::function<bool()>& done)
    {
        return qtest::PumpUntil(done, 30);
    }

    int m_renders = 0;
};

TEST_F(FramePaintTest, ChildrenRedrawnFarApartLeaveTheManagersDrawingAlone)
{
    // A toolbar at the top, the Search pane at the bottom and the status bar:
    // the bounding box of the three holds the left panes' captions and sashes.
    std::vector<wxWindow*> children = {Frame()->FindToolbar("File"), Frame()->m_panOutputSearch,
                                       Frame()->GetTovStatusBar()};
    wxRect box;
    auto paints = std::make_shared<std::vector<int>>(children.size(), 0);  // the windows outlive this body
    for (size_t i = 0; i < children.size(); ++i) {
        ASSERT_NE(children[i], nullptr) << i;
        ASSERT_TRUE(children[i]->IsShownOnScreen()) << i;
        box = i ? box.Union(children[i]->GetRect()) : children[i]->GetRect();
        children[i]->Bind(wxEVT_PAINT, [paints, i](wxPaintEvent& event) {
            ++(*paints)[i];
            event.Skip();
        });
    }
    wxWindow* explorer = Frame()->m_panExplorer;
    ASSERT_NE(explorer, nullptr);
    ASSERT_TRUE(box.Intersects(explorer->GetRect()));

    m_renders = 0;
    for (wxWindow* child : children)
        child->Refresh();
    ASSERT_TRUE(PumpUntil([&] { return std::count(paints->begin(), paints->end(), 0) == 0; }));
    qtest::PumpEvents();
    EXPECT_EQ(m_renders, 0);

    // A caption of the manager's own, just above a pane, is drawn again.
    // The Explorer is a tab of its group: the group's window is the one docked.
    wxWindow* group = explorer->GetParent();
    const wxAuiPaneInfo& pane = Frame()->GetDockingPaneManager().GetPane(group);
    ASSERT_TRUE(pane.IsOk());
    ASSERT_TRUE(pane.HasCaption());
    Frame()->RefreshRect(wxRect(group->GetRect().x, group->GetRect().y - 4, group->GetRect().width, 2));
    EXPECT_TRUE(PumpUntil([this] { return m_renders > 0; }));
}
