// Message 2600 hands the control's scroll bars to the nearest host window that
// owns bars; every write of the control reaches the host with its bar selector.
#include "component/ParentScrollBar.h"
#include "component/ScintillaCtrl.h"
#include "tests/support/TestSupport.h"
#include "component/SciMessages.h"

#include <string>
#include <vector>

namespace {

class HostFrame : public wxFrame, public ParentScrollBarHost {
public:
    HostFrame() : wxFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(400, 300))
    {
        panel = new wxWindow(this, wxID_ANY, wxPoint(0, 0), wxSize(360, 260));
        vbar = new ParentScrollBar(this, true);
        hbar = new ParentScrollBar(this, false);
        vbar->SetSize(370, 0, 16, 260);
        hbar->SetSize(0, 270, 360, 16);
        for (ParentScrollBar* bar : {vbar, hbar})
            bar->SetChangeListener([this](int selector) { reports.push_back(selector); });
    }
    ParentScrollBar* GetParentScrollBar(bool vertical) override { return vertical ? vbar : hbar; }

    wxWindow* panel;
    ParentScrollBar* vbar;
    ParentScrollBar* hbar;
    std::vector<int> reports;
};

// A control of 300 lines in the host's panel, the host shown.
bool CreateWithLines(CScintillaCtrl& ctrl, HostFrame* host)
{
    if (!ctrl.Create(host->panel, wxID_ANY, wxPoint(0, 0), wxSize(360, 260)))
        return false;
    host->Show();
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line " + std::to_string(i) + "\n";
    ctrl.SendMessage(SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(text.c_str()));
    return true;
}

bool Has(const std::vector<int>& reports, int selector)
{
    return std::find(reports.begin(), reports.end(), selector) != reports.end();
}
}  // namespace

TEST(ParentScrollBarsTest, HostBarsFollowTheControlAndDriveIt)
{
    auto* host = new HostFrame;
    CScintillaCtrl ctrl;
    ASSERT_TRUE(CreateWithLines(ctrl, host));

    EXPECT_EQ(ctrl.SendMessage(SCI_SETPARENTSCROLLBARS, 1), 0);
    qtest::PumpEvents();
    ASSERT_EQ(ctrl.GetParentScrollBar(true), host->vbar);
    ASSERT_EQ(ctrl.GetParentScrollBar(false), host->hbar);
    EXPECT_EQ(host->vbar->GetAttachedCtrl(), &ctrl);
    // The control still counts on its bars: they are only elsewhere.
    EXPECT_TRUE(ctrl.GetControl()->GetUseVerticalScrollBar());
    EXPECT_GE(host->vbar->GetRange(), 300);
    EXPECT_TRUE(host->vbar->IsNeeded());

    host->reports.clear();
    ctrl.SendMessage(SCI_SETFIRSTVISIBLELINE, 50);
    EXPECT_EQ(host->vbar->GetThumbPosition(), 50);
    EXPECT_TRUE(Has(host->reports, SCROLLBAR_VERTICAL | SCROLLBAR_REDRAW));
    EXPECT_FALSE(Has(host->reports, SCROLLBAR_HORIZONTAL | SCROLLBAR_REDRAW));

    wxScrollEvent down(wxEVT_SCROLL_LINEDOWN, host->vbar->GetId(), 0, wxVERTICAL);
    down.SetEventObject(host->vbar);
    host->vbar->ProcessWindowEvent(down);
    EXPECT_EQ(ctrl.SendMessage(SCI_GETFIRSTVISIBLELINE), 51);

    // Off: the bars are given back and the control writes its own again.
    ctrl.SendMessage(SCI_SETPARENTSCROLLBARS, 0);
    EXPECT_EQ(ctrl.GetParentScrollBar(true), nullptr);
    EXPECT_EQ(host->vbar->GetAttachedCtrl(), nullptr);
    host->reports.clear();
    ctrl.SendMessage(SCI_SETFIRSTVISIBLELINE, 10);
    EXPECT_TRUE(host->reports.empty());

    // A bar that goes away first is dropped by the control.
    ctrl.SendMessage(SCI_SETPARENTSCROLLBARS, 1);
    delete host->vbar;
    EXPECT_EQ(ctrl.GetParentScrollBar(true), nullptr);
    ctrl.SendMessage(SCI_SETFIRSTVISIBLELINE, 20);
    EXPECT_EQ(ctrl.SendMessage(SCI_GETFIRSTVISIBLELINE), 20);
    host->Destroy();
    qtest::PumpEvents();
}

TEST(ParentScrollBarsTest, ScrollingThroughTheHostBarClosesAnOpenList)
{
    auto* host = new HostFrame;
    CScintillaCtrl ctrl;
    ASSERT_TRUE(CreateWithLines(ctrl, host));
    ctrl.SendMessage(SCI_SETPARENTSCROLLBARS, 1);
    qtest::PumpEvents();

    const char* items = "alpha beta gamma";
    ctrl.SendMessage(SCI_AUTOCSHOW, 0, reinterpret_cast<sptr_t>(items));
    ASSERT_EQ(ctrl.SendMessage(SCI_AUTOCACTIVE), 1);
    wxScrollEvent down(wxEVT_SCROLL_LINEDOWN, host->vbar->GetId(), 0, wxVERTICAL);
    down.SetEventObject(host->vbar);
    host->vbar->ProcessWindowEvent(down);
    EXPECT_EQ(ctrl.SendMessage(SCI_AUTOCACTIVE), 0);
    EXPECT_EQ(ctrl.SendMessage(SCI_GETFIRSTVISIBLELINE), 1);
    host->Destroy();
    qtest::PumpEvents();
}

// A file of more lines than 16 bits hold (a 53 MB log has 1.3 million): the host
// bar keeps the full range and puts its thumb at the line shown first.
TEST(ParentScrollBarsTest, HostBarHoldsRangeAndPositionOnMillionsOfLines)
{
    auto* host = new HostFrame;
    CScintillaCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(host->panel, wxID_ANY, wxPoint(0, 0), wxSize(360, 260)));
    host->Show();
    const int lines = 1400000;
    std::string text;
    text.reserve(static_cast<size_t>(lines) * 2);
    for (int i = 0; i < lines; ++i)
        text += "x\n";
    ctrl.SendMessage(SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(text.c_str()));
    ctrl.SendMessage(SCI_SETPARENTSCROLLBARS, 1);
    qtest::PumpEvents();
    const int target = 1344886;
    ctrl.SendMessage(SCI_SETFIRSTVISIBLELINE, target);
    qtest::PumpEvents();
    EXPECT_EQ(ctrl.SendMessage(SCI_GETFIRSTVISIBLELINE), target);
    EXPECT_GE(host->vbar->GetRange(), lines);
    EXPECT_EQ(host->vbar->GetThumbPosition(), target);

    // Dragging the thumb near the end scrolls the control there.
    wxScrollEvent drag(wxEVT_SCROLL_THUMBTRACK, host->vbar->GetId(), 1300000, wxVERTICAL);
    host->vbar->GetEventHandler()->ProcessEvent(drag);
    qtest::PumpEvents();
    EXPECT_EQ(ctrl.SendMessage(SCI_GETFIRSTVISIBLELINE), 1300000);
    host->Destroy();
}

// The bar shows where its control is, whatever the bar held before: a control
// that scrolled before it had the bars, and a bar that served another control.
TEST(ParentScrollBarsTest, LentBarTakesTheControlsPosition)
{
    auto* host = new HostFrame;
    CScintillaCtrl far, near;
    ASSERT_TRUE(CreateWithLines(far, host));
    ASSERT_TRUE(near.Create(host->panel, wxID_ANY, wxPoint(0, 0), wxSize(360, 260)));
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line " + std::to_string(i) + "\n";
    near.SendMessage(SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(text.c_str()));
    qtest::PumpEvents();

    far.SendMessage(SCI_SETFIRSTVISIBLELINE, 250);
    far.SendMessage(SCI_SETPARENTSCROLLBARS, 1);
    qtest::PumpEvents();
    ASSERT_EQ(far.SendMessage(SCI_GETFIRSTVISIBLELINE), 250);
    EXPECT_EQ(host->vbar->GetThumbPosition(), 250);

    // The same bars go to a control at its top, of the same length.
    near.SendMessage(SCI_SETPARENTSCROLLBARS, 1);
    qtest::PumpEvents();
    ASSERT_EQ(host->vbar->GetAttachedCtrl(), &near);
    EXPECT_EQ(host->vbar->GetThumbPosition(), 0);
    near.SendMessage(SCI_SETFIRSTVISIBLELINE, 40);
    EXPECT_EQ(host->vbar->GetThumbPosition(), 40);
    host->Destroy();
    qtest::PumpEvents();
}
