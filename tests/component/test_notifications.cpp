#include "CtrlFixture.h"

#include <string>
#include <vector>

using namespace ctest;

namespace {

class NotificationTest : public CtrlTest {};

TEST_F(NotificationTest, StyleNeededUnderALexerIsRaisedAfterTheEdit) {
    ctrl->SendMessage(SCI_SETLEXER, 3);   // the C++ lexer of the packaged control
    SetText("int a;\n");
    qtest::PumpEvents();
    std::vector<int> positions;
    int styledWhenRaised = -1;
    ctrl->GetControl()->Bind(wxEVT_QSCI_STYLENEEDED, [&](wxStyledTextEvent& e) {
        positions.push_back(e.GetPosition());
        styledWhenRaised = static_cast<int>(ctrl->SendMessage(SCI_GETENDSTYLED));
        if (positions.size() == 1)
            ctrl->InsertText(ctrl->GetLength(), "// added by the handler\n");   // editing here is allowed
    });
    ctrl->InsertText(ctrl->GetLength(), "int b;\n");
    ctrl->InsertText(ctrl->GetLength(), "int c;\n");
    EXPECT_TRUE(positions.empty());   // deferred, never inside the edit
    qtest::PumpEvents();
    // Two edits give one notification; the handler's own edit gives one more.
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions.back(), ctrl->GetLength());
    EXPECT_GE(styledWhenRaised, positions.back());
    EXPECT_EQ(Text(), "int a;\nint b;\nint c;\n// added by the handler\n");
}

// The styling that follows an edit draws again what its styles changed, not
// the whole window: a character typed on a line leaves the lines above it as
// drawn, an opened comment that runs over every line below draws them all.
TEST_F(NotificationTest, StylingAfterAnEditDrawsTheLinesWhoseStylesChanged) {
    ctrl->SendMessage(SCI_SETLEXER, 3);   // the C++ lexer of the packaged control
    std::string text;
    for (int n = 0; n < 20; ++n)
        text += "int value" + std::to_string(n) + " = " + std::to_string(n) + ";\n";
    SetText(text);
    frame->Show();
    wxStyledTextCtrl* stc = ctrl->GetControl();
    wxRegion painted;
    stc->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
        painted.Union(stc->GetUpdateRegion());
        e.Skip();
    });
    // Until the first paint has come and gone.
    auto settle = [&] {
        for (int i = 0; i < 30; ++i) {
            qtest::PumpEvents();
            wxMilliSleep(5);
        }
    };
    settle();
    ASSERT_FALSE(painted.IsEmpty()) << "the control was never drawn";
    const int h = static_cast<int>(ctrl->SendMessage(SCI_TEXTHEIGHT, 0));
    // Pieces of the text area of line 0 and line 12, on screen.
    const wxRect topLine(stc->GetClientSize().x / 4, 1, 20, h - 2);
    const wxRect lowLine(stc->GetClientSize().x / 4, 12 * h + 1, 20, h - 2);
    ASSERT_LT(lowLine.GetBottom(), stc->GetClientSize().y);

    // Keys as the toolkit delivers them to the focused control.
    auto type = [&](int pos, const std::string& keys) {
        ctrl->SendMessage(SCI_GOTOPOS, static_cast<uptr_t>(pos));
        for (char key : keys) {
            wxKeyEvent down(wxEVT_KEY_DOWN);
            down.m_keyCode = static_cast<unsigned char>(key);
            down.SetEventObject(stc);
            if (!stc->GetEventHandler()->ProcessEvent(down) || down.GetSkipped()) {
                wxKeyEvent ch(wxEVT_CHAR);
                ch.m_keyCode = ch.m_uniChar = static_cast<unsigned char>(key);
                ch.SetEventObject(stc);
                stc->GetEventHandler()->ProcessEvent(ch);
            }
        }
    };
    stc->SetFocus();
    settle();
    painted.Clear();
    type(static_cast<int>(ctrl->PositionFromLine(2)) + 3, "x");
    // A loaded machine may draw late: wait for the paint, then for what else comes.
    EXPECT_TRUE(qtest::PumpUntil([&] { return !painted.IsEmpty(); }, 10)) << "the edited line was never drawn";
    settle();
    EXPECT_EQ(painted.Contains(topLine), wxOutRegion) << "a line above the edit was drawn again";

    painted.Clear();
    type(static_cast<int>(ctrl->PositionFromLine(2)), "/*");
    EXPECT_TRUE(qtest::PumpUntil([&] { return painted.Contains(lowLine) == wxInRegion; }, 10))
        << "a line that became a comment was not drawn again";
    EXPECT_EQ(ctrl->GetStyleAt(static_cast<int>(ctrl->PositionFromLine(12))), 1);   // a comment now
}

TEST_F(NotificationTest, ButtonDownComesBeforeTheClick) {
    SetText("abc\ndef");
    std::vector<std::string> order;
    ctrl->GetControl()->Bind(wxEVT_QSCI_BUTTONDOWN, [&](wxStyledTextEvent&) { order.push_back("notification"); });
    // Handlers bound on the control, like the control's own, see the press
    // after the notification (consumed here: a hidden window cannot capture
    // the mouse).
    auto press = [&](wxMouseEvent&) { order.push_back("press"); };
    ctrl->GetControl()->Bind(wxEVT_LEFT_DOWN, press);
    ctrl->GetControl()->Bind(wxEVT_RIGHT_DOWN, press);
    ctrl->GetControl()->Bind(wxEVT_MIDDLE_DOWN, press);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN}) {
        wxMouseEvent e(type);
        e.SetPosition(wxPoint(300, 2));
        e.SetEventObject(ctrl->GetControl());
        ctrl->GetControl()->GetEventHandler()->ProcessEvent(e);
    }
    const std::vector<std::string> expected = {"notification", "press", "notification", "press", "notification", "press"};
    EXPECT_EQ(order, expected);
}

TEST_F(NotificationTest, FoldHoverReportsHeaderChangesOnly) {
    SetText("head {\n  a\n  b\n}\nplain\n");
    ctrl->SendMessage(SCI_SETFOLDLEVEL, 0, 1024 | 0x2000);
    for (int line = 1; line <= 3; ++line)
        ctrl->SendMessage(SCI_SETFOLDLEVEL, static_cast<uptr_t>(line), 1025);
    ctrl->SendMessage(SCI_SETFOLDLEVEL, 4, 1024);
    ctrl->SendMessage(SCI_SETMARGINWIDTHN, 0, 0);
    ctrl->SendMessage(SCI_SETMARGINWIDTHN, 1, 0);
    ctrl->SendMessage(SCI_SETMARGINWIDTHN, 2, 16);
    ctrl->SendMessage(SCI_SETMARGINMASKN, 2, static_cast<sptr_t>(0xFF400000u));

    std::vector<int> lines;
    ctrl->GetControl()->Bind(wxEVT_QSCI_FOLDHOVER, [&](wxStyledTextEvent& e) { lines.push_back(e.GetLine()); });
    const int h = static_cast<int>(ctrl->SendMessage(SCI_TEXTHEIGHT, 0));
    auto move = [&](int x, int line) {
        wxMouseEvent e(wxEVT_MOTION);
        e.SetPosition(wxPoint(x, line * h + h / 2));
        e.SetEventObject(ctrl->GetControl());
        ctrl->GetControl()->GetEventHandler()->ProcessEvent(e);
    };
    move(5, 2);     // inside the block: its header
    move(5, 1);     // same header: nothing new
    move(5, 4);     // outside any fold
    move(100, 0);   // text area, not a fold margin
    move(5, 0);
    const std::vector<int> expected = {0, -1, 0};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(ctrl->GetHoveredFoldHeader(), 0);
}

TEST_F(NotificationTest, ModificationMaskOfTheUserIsKept) {
    int seen = 0;
    ctrl->GetControl()->Bind(wxEVT_STC_MODIFIED, [&](wxStyledTextEvent& e) {
        ++seen;
        e.Skip();
    });
    ctrl->SendMessage(SCI_SETMODEVENTMASK, 0);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETMODEVENTMASK), 0);
    SetText("a\nb\n");
    ctrl->SetFoldKind(1, 39);
    ctrl->InsertText(0, "new\n");
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDKIND, 2), 39);   // stores still follow
}

}  // namespace
