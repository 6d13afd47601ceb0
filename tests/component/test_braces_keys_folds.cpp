/*
 * Exercises brace matching and fold-aware editing on the wrapped control. BraceTest sends each
 * brace message with a style predicate in lParam, so brackets in styles the predicate accepts are
 * left out of the scan. KeyFoldTest builds an if/else fold structure by hand in FillIfElse. It
 * then drives that structure with SCI_TOGGLEFOLD, navigation messages, and synthetic key or mouse
 * events sent straight to the control's event handler. Several tests first write fold-end records
 * through FoldData, SetFoldStartPos or SetFoldEndPos, because placeholder collapse and the
 * fold-end expanded flags read those records.
 */
#include "CtrlFixture.h"

#include <string>

using namespace ctest;

namespace {


// Comments (1, 2, 3) and strings (6) of the C++ lexer do not count.
bool IgnoreCommentsAndStrings(int style) { return style == 1 || style == 2 || style == 3 || style == 6; }

class BraceTest : public CtrlTest {
protected:
    // The predicate's function pointer travels in lParam. Passing nullptr makes every bracket
    // count, whatever its style.
    int Brace(int msg, int pos, BraceStylePredicate pred = IgnoreCommentsAndStrings) {
        return static_cast<int>(ctrl->SendMessage(msg, static_cast<uptr_t>(pos), reinterpret_cast<sptr_t>(pred)));
    }
};

TEST_F(BraceTest, MatchingByPredicate) {
    // Positions: 1 "(", 3 "(", 5 ")", 9 ")" in a string, 11 ")", 13 "{",
    // 16 "[", 18 "]", 24 "}" in a comment, 29 "}", 31 byte 0xFF, 32 "(".
    const std::string text = "f(g(a), \")\") { x[1]; /* } */ }\n\xFF(";
    SetText(text);
    ctrl->SendMessage(SCI_SETLEXER, 3);
    // Lexer 3 supplies the style numbers the predicate checks. Styling ends at 31, so the 0xFF
    // byte and the final "(" at 32 keep style 0, which the predicate does not skip; the last row
    // relies on this.
    ctrl->SendMessage(SCI_COLOURISE, 0, static_cast<sptr_t>(text.size()) - 2);   // the last "(" stays unstyled
    struct Row {
        const char* name;
        int msg;
        int pos;
        int expected;
    };
    // Positions lie between characters. 6 is just after the ")" at 5, so a backward scan starts on
    // that ")" and finds 3. A forward scan from 6 is still inside the "(" at 1 and finds its ")"
    // at 11. Row 9 starts on the string's ")" and still reaches 11, because that skipped bracket
    // does not count.
    const Row rows[] = {
        {"after a closing parenthesis, forward finds the enclosing block's end", SCI_BRACEMATCHFORWARD, 6, 11},
        {"after a closing parenthesis, backward finds its partner", SCI_BRACEMATCHBACK, 6, 3},
        {"on an opening parenthesis, block start returns it", SCI_BRACEBLOCKSTART, 1, 1},
        {"on an opening parenthesis, backward scans from before it", SCI_BRACEMATCHBACK, 1, -1},
        {"just after an opening curly bracket, backward returns it", SCI_BRACEMATCHBACK, 14, 13},
        {"forward from inside the block skips the commented bracket", SCI_BRACEMATCHFORWARD, 14, 29},
        {"block end on an opening bracket gives its partner", SCI_BRACEBLOCKEND, 13, 29},
        {"a brace in a string is not a start brace", SCI_BRACEMATCHFORWARD, 9, 11},
        {"byte 0xFF is an ordinary character", SCI_BRACEMATCHBACK, 31, -1},
        {"block start of the enclosing block skips nested pairs", SCI_BRACEBLOCKSTART, 20, 13},
        {"after the last opening bracket", SCI_BRACEMATCHBACK, 33, 32},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Brace(r.msg, r.pos), r.expected) << r.name;
    // Without a predicate the string's parenthesis counts.
    EXPECT_EQ(Brace(SCI_BRACEMATCHFORWARD, 8, nullptr), 9);
}

// The fold levels keep the start depth in the low bits, the end depth in the upper 16 bits, and
// 0x2000 as the header flag, as FillIfElse's line table shows.
class KeyFoldTest : public CtrlTest {
protected:
    // if (a) {      0 header, opens depth 1
    //     one();    1
    // } else {      2 closes and opens: starts at 1024, ends at 1025
    //     two();    3
    // }             4
    // tail          5
    void FillIfElse() {
        // The three trailing spaces on the last line make its text end and its line end differ,
        // which SmartLineEndAlternates needs.
        SetText("if (a) {\n    one();\n} else {\n    two();\n}\ntail   ");
        const int levels[] = {1024 | 0x2000 | (1025 << 16), 1025 | (1025 << 16), 1024 | 0x2000 | (1025 << 16),
                              1025 | (1025 << 16), 1024 | (1024 << 16), 1024 | (1024 << 16)};
        for (int line = 0; line < 6; ++line)
            ctrl->SendMessage(SCI_SETFOLDLEVEL, static_cast<uptr_t>(line), levels[line]);
    }
    // Sends only a key-down event to the control's own handler, without needing focus. No char
    // event is generated.
    void Key(int code, bool shift = false) {
        wxKeyEvent e(wxEVT_KEY_DOWN);
        e.m_keyCode = code;
        e.SetShiftDown(shift);
        e.SetEventObject(ctrl->GetControl());
        ctrl->GetControl()->GetEventHandler()->ProcessEvent(e);
    }
};

TEST_F(KeyFoldTest, LastChildWithAndWithoutFoldEndLines) {
    FillIfElse();
    EXPECT_EQ(GetLastChild(*ctrl, 0, -1, false, false), 1);
    EXPECT_EQ(GetLastChild(*ctrl, 0, -1, false, true), 2);   // the else line belongs to the if-block
    EXPECT_EQ(GetLastChild(*ctrl, 2, -1, true, false), 3);
    EXPECT_EQ(GetLastChild(*ctrl, 2, -1, true, true), 4);   // "}" starts below where line 3 ended
    EXPECT_FALSE(IsFoldEndLine(*ctrl, 0));
    EXPECT_TRUE(IsFoldEndLine(*ctrl, 2));
    ctrl->SendMessage(SCI_SETPLACEHOLDERMODE, 1);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETLASTCHILD, 0, -1), 2);
}

TEST_F(KeyFoldTest, LineEndAndHomeOnCollapsedFolds) {
    FillIfElse();
    ctrl->SendMessage(SCI_TOGGLEFOLD, 2);   // collapse the else block
    EXPECT_EQ(ctrl->SendMessage(SCI_GETLINEVISIBLE, 3), 0);
    ctrl->SendMessage(SCI_GOTOPOS, static_cast<uptr_t>(ctrl->PositionFromLine(2)));
    Key(WXK_END);
    EXPECT_EQ(ctrl->GetCurrentPos(), ctrl->GetLineEndPosition(3));   // the last line the fold hides
    ctrl->SendMessage(SCI_GOTOPOS, static_cast<uptr_t>(ctrl->PositionFromLine(1) + 2));
    ctrl->SendMessage(SCI_LINEEND);
    EXPECT_EQ(ctrl->GetCurrentPos(), ctrl->GetLineEndPosition(1));   // expanded: its own line
    // Home inside text that a collapsed fold hides goes to the header's text.
    ctrl->FoldData().SetFoldEndPos(3, ctrl->PositionFromLine(4), 0);
    ctrl->FoldData().SetFoldExpanded(3, 0, false);
    ctrl->SendMessage(SCI_GOTOPOS, static_cast<uptr_t>(ctrl->PositionFromLine(3) + 6));
    ctrl->SendMessage(SCI_VCHOME);
    EXPECT_EQ(ctrl->GetCurrentPos(), ctrl->PositionFromLine(2));
}

TEST_F(KeyFoldTest, SmartLineEndAlternates) {
    FillIfElse();
    const int textEnd = ctrl->PositionFromLine(5) + 4;
    const int lineEnd = ctrl->GetLength();
    ctrl->SendMessage(SCI_GOTOPOS, static_cast<uptr_t>(ctrl->PositionFromLine(5)));
    const int expected[] = {textEnd, lineEnd, textEnd};
    // Starting at the line's beginning, each SCI_LINEENDSMART switches between text end and line
    // end.
    for (int pos : expected) {
        ctrl->SendMessage(SCI_LINEENDSMART);
        EXPECT_EQ(ctrl->GetCurrentPos(), pos);
    }
}

TEST_F(KeyFoldTest, AnchorModeExtendsWithEveryKey) {
    SetText("abcdef");
    ctrl->SendMessage(SCI_GOTOPOS, 1);
    ctrl->SendMessage(SCI_SETANCHORMODE, 1);
    // With anchor mode on, a plain Right key extends from the anchor at 1, so two presses select
    // 1..3. After the mode is turned off, the same key collapses the selection.
    Key(WXK_RIGHT);
    Key(WXK_RIGHT);
    EXPECT_EQ(ctrl->GetSelectionStart(), 1);
    EXPECT_EQ(ctrl->GetSelectionEnd(), 3);
    ctrl->SendMessage(SCI_SETANCHORMODE, 0);
    Key(WXK_RIGHT);
    EXPECT_EQ(ctrl->GetSelectionStart(), ctrl->GetSelectionEnd());
}

TEST_F(KeyFoldTest, HotspotClicksNeedCtrl) {
    int clicks = 0;
    ctrl->GetControl()->Bind(wxEVT_STC_HOTSPOT_CLICK, [&](wxStyledTextEvent&) { ++clicks; });
    // The expected single click shows that, of the three events, only the Ctrl one reaches the
    // handler bound here.
    for (int modifiers : {0, 2 /* Ctrl */, 1 /* Shift */}) {
        wxStyledTextEvent e(wxEVT_STC_HOTSPOT_CLICK, ctrl->GetControl()->GetId());
        e.SetEventObject(ctrl->GetControl());
        e.SetModifiers(modifiers);
        ctrl->GetControl()->GetEventHandler()->ProcessEvent(e);
    }
    EXPECT_EQ(clicks, 1);
}

TEST_F(KeyFoldTest, TogglingKeepsFoldEndFlags) {
    FillIfElse();
    ctrl->FoldData().SetFoldEndPos(1, 20, 0);   // where the if-block's fold closes
    ctrl->SendMessage(SCI_TOGGLEFOLD, 1);          // a body line toggles its header
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDEXPANDED, 0), 0);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETLINEVISIBLE, 1), 0);
    ASSERT_NE(ctrl->FoldData().GetFoldEnds(1), nullptr);
    EXPECT_FALSE(ctrl->FoldData().GetFoldEnds(1)->front().expanded);
    ctrl->SendMessage(SCI_TOGGLEFOLD, 0);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETLINEVISIBLE, 1), 1);
    EXPECT_TRUE(ctrl->FoldData().GetFoldEnds(1)->front().expanded);
}

TEST_F(KeyFoldTest, PlaceholderCollapseMovesTheSelectionOutOfHiddenText) {
    FillIfElse();
    ctrl->SendMessage(SCI_SETPLACEHOLDERMODE, 1);
    // The if-block's fold runs from its "{" (7) to the "}" of the else line.
    ctrl->SetFoldStartPos(0, 7);
    ctrl->SetFoldEndPos(2, ctrl->PositionFromLine(2), 0);
    // Caret inside the hidden text, anchor before the fold.
    ctrl->SendMessage(SCI_SETANCHOR, 2);
    ctrl->SendMessage(SCI_SETCURRENTPOS, static_cast<uptr_t>(ctrl->PositionFromLine(1) + 5));
    ctrl->SendMessage(SCI_TOGGLEFOLD, 0);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETANCHOR), 2);
    EXPECT_EQ(ctrl->GetCurrentPos(), 7);
}

TEST_F(KeyFoldTest, PlaceholderCollapseOpensACollapsedElseBlockFirst) {
    FillIfElse();
    ctrl->SendMessage(SCI_SETPLACEHOLDERMODE, 1);
    ctrl->SendMessage(SCI_TOGGLEFOLD, 2);   // else block collapsed
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDEXPANDED, 2), 0);
    ctrl->SendMessage(SCI_TOGGLEFOLD, 0);   // collapse the if block
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDEXPANDED, 2), 1);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDEXPANDED, 0), 0);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETLINEVISIBLE, 2), 0);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETLINEVISIBLE, 3), 1);
}

TEST_F(KeyFoldTest, EnsureVisibleOpensCollapsedParentsThroughTheToggle) {
    FillIfElse();
    ctrl->FoldData().SetFoldEndPos(1, 20, 0);
    ctrl->SendMessage(SCI_TOGGLEFOLD, 0);
    EXPECT_FALSE(ctrl->FoldData().GetFoldEnds(1)->front().expanded);
    ctrl->SendMessage(SCI_ENSUREVISIBLE, 1);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETLINEVISIBLE, 1), 1);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDEXPANDED, 0), 1);
    EXPECT_TRUE(ctrl->FoldData().GetFoldEnds(1)->front().expanded);
}

TEST_F(KeyFoldTest, BackspaceInsideACollapsedFoldOpensItFirst) {
    FillIfElse();
    ctrl->SendMessage(SCI_SETLEXER, 3);
    ctrl->SendMessage(SCI_COLOURISE, 0, -1);
    for (int line = 0; line < 6; ++line)   // the lexer wrote its own levels
        ctrl->SendMessage(SCI_SETFOLDLEVEL, static_cast<uptr_t>(line),
                          line == 0 ? (1024 | 0x2000 | (1025 << 16)) : (1025 | (1025 << 16)));
    ctrl->SendMessage(SCI_SETFOLDLEVEL, 5, 1024);
    const int close = ctrl->PositionFromLine(4);   // the block's closing "}"
    ctrl->FoldData().SetFoldEndPos(4, close, 0);
    ctrl->FoldData().SetFoldEndPos(3, close, 0);   // the caret's line lies in the depth-0 fold
    ctrl->SendMessage(SCI_TOGGLEFOLD, 0);
    ASSERT_EQ(ctrl->SendMessage(SCI_GETLINEVISIBLE, 3), 0);
    ctrl->SendMessage(SCI_GOTOPOS, static_cast<uptr_t>(ctrl->PositionFromLine(3) + 6));
    Key(WXK_BACK);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDEXPANDED, 0), 1);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETLINEVISIBLE, 3), 1);
}

TEST_F(KeyFoldTest, FoldMarginCursorFollowsHeaders) {
    FillIfElse();
    // Margins 0 and 1 get zero width so that x = 5 falls in margin 2. Each motion event sits at
    // the vertical middle of its line, h being the text height.
    ctrl->SendMessage(SCI_SETMARGINWIDTHN, 0, 0);
    ctrl->SendMessage(SCI_SETMARGINWIDTHN, 1, 0);
    ctrl->SendMessage(SCI_SETMARGINWIDTHN, 2, 16);
    ctrl->SendMessage(SCI_SETMARGINMASKN, 2, static_cast<sptr_t>(0xFF400000u));
    const int h = static_cast<int>(ctrl->SendMessage(SCI_TEXTHEIGHT, 0));
    for (int line : {0, 1}) {
        wxMouseEvent e(wxEVT_MOTION);
        e.SetPosition(wxPoint(5, line * h + h / 2));
        e.SetEventObject(ctrl->GetControl());
        ctrl->GetControl()->GetEventHandler()->ProcessEvent(e);
        EXPECT_EQ(ctrl->SendMessage(SCI_GETMARGINCURSORN, 2), line == 0 ? 2 : 7) << line;
    }
}

}  // namespace
