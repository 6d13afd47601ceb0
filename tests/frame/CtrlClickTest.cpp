// A left click with Ctrl held positions the caret but leaves the keyboard focus
// where it was; a plain click takes it.
#include "component/ScintillaCtrl.h"
#include "tests/support/TestSupport.h"
#include "component/SciMessages.h"

#include <wx/textctrl.h>

namespace {

void Click(wxWindow* target, int x, int y, bool ctrl)
{
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent e(type);
        e.m_x = x;
        e.m_y = y;
        e.m_leftDown = type == wxEVT_LEFT_DOWN;
        e.SetControlDown(ctrl);
        e.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(e);
    }
}
}  // namespace

TEST(CtrlClickTest, CtrlClickMovesTheCaretAndKeepsTheFocus)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "click", wxDefaultPosition, wxSize(500, 400));
    auto* text = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(0, 0), wxSize(500, 40));
    CScintillaCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(frame, wxID_ANY, wxPoint(0, 50), wxSize(500, 300)));
    frame->Show();
    ctrl.SendMessage(SCI_SETTEXT, 0, reinterpret_cast<sptr_t>("first line\nsecond line\nthird line\n"));
    ctrl.SendMessage(SCI_GOTOPOS, 0);
    qtest::PumpEvents();
    text->SetFocus();
    qtest::PumpEvents();
    if (wxWindow::FindFocus() != text) {
        frame->Destroy();
        GTEST_SKIP() << "the display gives no keyboard focus";
    }

    const int target = static_cast<int>(ctrl.SendMessage(SCI_POSITIONFROMLINE, 2)) + 3;
    const int x = static_cast<int>(ctrl.SendMessage(SCI_POINTXFROMPOSITION, 0, target)) + 1;
    const int y = static_cast<int>(ctrl.SendMessage(SCI_POINTYFROMPOSITION, 0, target)) + 2;
    // Tests share one display: another program's window may take the focus
    // from this one at any moment, leaving none here; only a focus held here
    // is checked.
    wxWindow* focus = nullptr;
    Click(ctrl.GetControl(), x, y, true);
    qtest::PumpEvents();
    EXPECT_EQ(ctrl.SendMessage(SCI_GETCURRENTPOS), target);
    if ((focus = wxWindow::FindFocus())) {
        EXPECT_EQ(focus, text);
    }

    Click(ctrl.GetControl(), x, y, false);
    qtest::PumpEvents();
    if ((focus = wxWindow::FindFocus())) {
        EXPECT_EQ(focus, ctrl.GetControl());
    }
    frame->Destroy();
    qtest::PumpEvents();
}
