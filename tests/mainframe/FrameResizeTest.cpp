// A size change of the main window lays each pane out once, in its final place.
#include "tests/mainframe/AppFixture.h"

#include "mainframe/PanExplorer.h"
#include "search/PanOutputSearch.h"

#include <wx/aui/aui.h>

#include <algorithm>
#include <map>
#include <vector>

class FrameResizeTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(StartShownWithPanes());
        qtest::PumpEvents();
    }
};

TEST_F(FrameResizeTest, EachPaneIsLaidOutOncePerSizeChange)
{
    const std::vector<wxWindow*> panes = {Frame()->m_panExplorer, Frame()->m_panOutputSearch,
                                          Frame()->GetClientWindow()};
    std::map<wxWindow*, int> sizeEvents;
    for (wxWindow* pane : panes) {
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->IsShownOnScreen());
        pane->Bind(wxEVT_SIZE, [&sizeEvents, pane](wxSizeEvent& event) {
            ++sizeEvents[pane];
            event.Skip();
        });
    }
    for (const wxSize& size : {wxSize(900, 650), wxSize(1100, 820)}) {
        SCOPED_TRACE(size.x);
        sizeEvents.clear();
        const wxRect before = Frame()->GetClientWindow()->GetRect();
        Frame()->SetSize(size);
        // The tabbed groups give their pages their size in the toolkit's next
        // layout pass.
        ASSERT_TRUE(qtest::PumpUntil(
            [&] { return std::all_of(panes.begin(), panes.end(), [&](wxWindow* p) { return sizeEvents[p] > 0; }); },
            2.0));
        qtest::PumpUntil([] { return false; }, 0.1);
        ASSERT_NE(Frame()->GetClientWindow()->GetRect(), before);
        std::map<wxWindow*, wxRect> placed;
        for (wxWindow* pane : panes) {
            EXPECT_EQ(sizeEvents[pane], 1) << pane->GetClassInfo()->GetClassName();
            placed[pane] = pane->GetRect();
        }
        // Laid out again from scratch, nothing moves.
        Frame()->GetDockingPaneManager().Update();
        Frame()->Layout();
        qtest::PumpEvents();
        for (wxWindow* pane : panes)
            EXPECT_EQ(pane->GetRect(), placed[pane]) << pane->GetClassInfo()->GetClassName();
    }
}
