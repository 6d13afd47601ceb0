// A size change of the main window lays each pane out once, in its final place.
#include "tests/mainframe/AppFixture.h"

#include "mainframe/PanExplorer.h"
#include "search/PanOutputSearch.h"
#include "tests/mainframe/XServerWindows.h"

#include <wx/aui/aui.h>
#include <wx/evtloop.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// The frame has its size on the server and nothing is left to process: a
// size change asked before (at start-up) can no longer arrive in the middle
// of the next one.
bool Settled(wxFrame* frame)
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    return xwin::ServerSize(frame->GetTitle().utf8_string()) == frame->GetSize() && !(loop && loop->Pending()) &&
           !(wxTheApp && wxTheApp->HasPendingEvents());
}

}  // namespace

class FrameResizeTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(StartShownWithPanes());
        ASSERT_TRUE(qtest::PumpUntil([this] { return Settled(Frame()); }, 60));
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
        // Then, once the server has the new size and everything is processed,
        // nothing more comes.
        ASSERT_TRUE(qtest::PumpUntil(
            [&] {
                return std::all_of(panes.begin(), panes.end(), [&](wxWindow* p) { return sizeEvents[p] > 0; }) &&
                       Settled(Frame());
            },
            60));
        qtest::PumpEvents();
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
