/*
 * Tests placeholders: in placeholder mode a collapsed fold shows a short text chosen by the fold's
 * kind. Each test fills the control with a few lines and sets their fold levels, fold start, kind
 * and end by hand, then drives the control through Scintilla messages (mode, placeholder text,
 * toggle fold). Results are read back as line visibility, fold expansion and the component's
 * ShownPlaceholder and GetPlaceholderFold. Key presses go through the control's own event handler
 * to check caret moves and deletions beside a collapsed fold. ExpectNoStrayHiddenLines is the
 * shared check that every hidden line comes from a collapsed fold.
 */
#include "component/Placeholders.h"
#include "tests/component/CtrlFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ctest;

namespace {


class PlaceholderTest : public CtrlTest {
protected:
    // int f() {     0 header, fold from its "{" (8)
    //     one();    1
    //     two();    2
    // }  // end     3 closing line, fold end at its "}"
    // tail          4
    void FillFunction(int kind = FOLDKIND_DEFAULT) {
        SetText("int f() {\n    one();\n    two();\n}  // end\ntail");
        const int levels[] = {1024 | 0x2000 | (1025 << 16), 1025 | (1025 << 16), 1025 | (1025 << 16),
                              1025 | (1024 << 16), 1024 | (1024 << 16)};
        for (int line = 0; line < 5; ++line)
            ctrl->SendMessage(SCI_SETFOLDLEVEL, static_cast<uptr_t>(line), levels[line]);
        // The fold starts at the "{" (8), not at the line start, so the header text before it
        // stays on screen.
        ctrl->SetFoldStartPos(0, 8);
        ctrl->SetFoldKind(0, kind);
        ctrl->SetFoldEndPos(3, ctrl->PositionFromLine(3), 0);
    }
    // The event goes straight to the control's handler, not through the platform's input, so no
    // window needs to be shown or focused.
    void Key(int code) {
        wxKeyEvent e(wxEVT_KEY_DOWN);
        e.m_keyCode = code;
        e.SetEventObject(ctrl->GetControl());
        ctrl->GetControl()->GetEventHandler()->ProcessEvent(e);
    }
    bool Visible(int line) { return ctrl->SendMessage(SCI_GETLINEVISIBLE, static_cast<uptr_t>(line)) != 0; }
    bool Expanded(int line) { return ctrl->SendMessage(SCI_GETFOLDEXPANDED, static_cast<uptr_t>(line)) != 0; }
    std::vector<bool> Visibility() {
        std::vector<bool> v;
        for (int line = 0; line < ctrl->GetLineCount(); ++line)
            v.push_back(Visible(line));
        return v;
    }
    // Every hidden line lies under a collapsed header that is itself shown or
    // hidden by an enclosing collapsed fold: nothing is hidden for no reason.
    void ExpectNoStrayHiddenLines() {
        for (int line = 0; line < ctrl->GetLineCount(); ++line) {
            if (Visible(line))
                continue;
            // SCI_GETFOLDPARENT returns -1 for a line with no fold header above it, so a hidden
            // top-level line fails the check.
            const int parent = static_cast<int>(ctrl->SendMessage(SCI_GETFOLDPARENT, static_cast<uptr_t>(line)));
            EXPECT_TRUE(parent >= 0 && !Expanded(parent)) << "line " << line << " hidden outside a collapsed fold";
        }
    }
};

TEST_F(PlaceholderTest, ModeSwitchesThroughTheMessages) {
    EXPECT_EQ(ctrl->SendMessage(SCI_GETPLACEHOLDERMODE), 0);
    ctrl->SendMessage(SCI_SETPLACEHOLDERMODE, 5);
    // Any nonzero mode reads back as 1: 5 is stored as plain "on".
    EXPECT_EQ(ctrl->SendMessage(SCI_GETPLACEHOLDERMODE), 1);
    ctrl->SendMessage(SCI_SETPLACEHOLDERMODE, 0);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETPLACEHOLDERMODE), 0);
}

TEST_F(PlaceholderTest, TextIsChosenByFoldKind) {
    // Only kinds 129 to 133 have texts of their own here. Every other kind, including 0, 137, 138
    // and 200, falls back to "...".
    const struct { int kind; const char* text; } cases[] = {
        {39, "..."}, {0, "..."}, {129, "Comment"}, {130, "Doc Comment"}, {131, "imports"},
        {132, "class"}, {133, "method"}, {137, "..."}, {138, "..."}, {200, "..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(component::PlaceholderText(*ctrl, c.kind), c.text) << "kind " << c.kind;
}

TEST_F(PlaceholderTest, SetTextCopiesAndIgnoresOtherKindsAndNull) {
    char buffer[16];
    std::strcpy(buffer, "uses");
    // The text is taken by pointer, so the next line rewrites the buffer to prove the control kept
    // its own copy.
    ctrl->SendMessage(SCI_SETPLACEHOLDERTEXT, 131, reinterpret_cast<sptr_t>(buffer));
    std::strcpy(buffer, "gone");   // the sender's buffer changes after the call
    EXPECT_EQ(component::PlaceholderText(*ctrl, 131), "uses");
    std::strcpy(buffer, "tag");
    ctrl->SendMessage(SCI_SETPLACEHOLDERTEXT, 137, reinterpret_cast<sptr_t>(buffer));
    EXPECT_EQ(component::PlaceholderText(*ctrl, 137), "tag");
    // Kind 140 and a null pointer for 39 are both ignored: the reads below still give the fallback
    // "...".
    ctrl->SendMessage(SCI_SETPLACEHOLDERTEXT, 140, reinterpret_cast<sptr_t>("x"));
    ctrl->SendMessage(SCI_SETPLACEHOLDERTEXT, 39, 0);
    EXPECT_EQ(component::PlaceholderText(*ctrl, 140), "...");
    EXPECT_EQ(component::PlaceholderText(*ctrl, 39), "...");
}

TEST_F(PlaceholderTest, CollapsedFoldShowsTheTextOfItsKindOnlyInPlaceholderMode) {
    FillFunction(FOLDKIND_IMPORTS);
    ctrl->SendMessage(SCI_SETPLACEHOLDERMODE, 1);
    ctrl->SendMessage(SCI_TOGGLEFOLD, 0);
    const std::vector<bool> collapsed = {true, false, false, false, true};
    EXPECT_EQ(Visibility(), collapsed);
    EXPECT_FALSE(Expanded(0));
    EXPECT_EQ(component::ShownPlaceholder(*ctrl, 0), "imports");

    component::PlaceholderFold fold;
    ASSERT_TRUE(component::GetPlaceholderFold(*ctrl, 0, fold));
    EXPECT_EQ(fold.foldStart, 8);
    EXPECT_EQ(fold.last, 3);
    EXPECT_EQ(fold.foldEnd, ctrl->PositionFromLine(3));

    // A new text for the kind reaches the shown fold; the fold stays shut.
    ctrl->SendMessage(SCI_SETPLACEHOLDERTEXT, 131, reinterpret_cast<sptr_t>("uses"));
    EXPECT_EQ(component::ShownPlaceholder(*ctrl, 0), "uses");
    EXPECT_EQ(Visibility(), collapsed);

    // Mode off: normal folding display, the fold stays collapsed.
    ctrl->SendMessage(SCI_SETPLACEHOLDERMODE, 0);
    EXPECT_EQ(component::ShownPlaceholder(*ctrl, 0), "");
    EXPECT_FALSE(component::GetPlaceholderFold(*ctrl, 0, fold));
    EXPECT_EQ(Visibility(), collapsed);
    EXPECT_FALSE(Expanded(0));

    ctrl->SendMessage(SCI_SETPLACEHOLDERMODE, 1);
    EXPECT_EQ(component::ShownPlaceholder(*ctrl, 0), "uses");
    EXPECT_EQ(Visibility(), collapsed);

    // Expanded: every line back, no placeholder.
    ctrl->SendMessage(SCI_TOGGLEFOLD, 0);
    EXPECT_EQ(Visibility(), std::vector<bool>(5, true));
    EXPECT_EQ(component::ShownPlaceholder(*ctrl, 0), "");
}

TEST_F(PlaceholderTest, ShowingPlaceholdersKeepsTheHiddenLinesOfTheFoldToggle) {
    // if (a) {   0 header     } else {   2 closes the if block and opens another
    SetText("if (a) {\n    one();\n} else {\n    two();\n}\ntail");
    const int levels[] = {1024 | 0x2000 | (1025 << 16), 1025 | (1025 << 16), 1024 | 0x2000 | (1025 << 16),
                          1025 | (1025 << 16), 1024 | (1024 << 16), 1024 | (1024 << 16)};
    for (int line = 0; line < 6; ++line)
        ctrl->SendMessage(SCI_SETFOLDLEVEL, static_cast<uptr_t>(line), levels[line]);
    ctrl->SendMessage(SCI_SETPLACEHOLDERMODE, 1);
    ctrl->SendMessage(SCI_TOGGLEFOLD, 0);   // in placeholder mode the else line belongs to the if block
    EXPECT_EQ(Visibility(), (std::vector<bool>{true, false, false, true, true, true}));
    EXPECT_EQ(component::ShownPlaceholder(*ctrl, 0), "...");
    component::UpdatePlaceholders(*ctrl);   // once more: nothing moves
    EXPECT_EQ(Visibility(), (std::vector<bool>{true, false, false, true, true, true}));
    EXPECT_FALSE(Expanded(0));
}

TEST_F(PlaceholderTest, InnerCollapsedFoldGetsItsTextWhenItsParentOpens) {
    // class C {    0 outer header
    //   void f() { 1 inner header, kind 133
    //     x();     2
    //   }          3
    // }            4
    SetText("class C {\n  void f() {\n    x();\n  }\n}\n");
    const int levels[] = {1024 | 0x2000, 1025 | 0x2000, 1026, 1026, 1025, 1024};
    for (int line = 0; line < 6; ++line)
        ctrl->SendMessage(SCI_SETFOLDLEVEL, static_cast<uptr_t>(line), levels[line]);
    ctrl->SetFoldKind(0, FOLDKIND_CLASS);
    ctrl->SetFoldKind(1, FOLDKIND_METHOD);
    ctrl->SendMessage(SCI_SETPLACEHOLDERMODE, 1);
    ctrl->SendMessage(SCI_TOGGLEFOLD, 1);
    ctrl->SendMessage(SCI_TOGGLEFOLD, 0);
    EXPECT_EQ(component::ShownPlaceholder(*ctrl, 0), "class");
    EXPECT_EQ(component::ShownPlaceholder(*ctrl, 1), "");   // hidden inside the outer fold
    ctrl->SendMessage(SCI_TOGGLEFOLD, 0);
    EXPECT_EQ(component::ShownPlaceholder(*ctrl, 1), "method");
    EXPECT_EQ(Visibility(), (std::vector<bool>{true, true, false, false, true, true}));
    ExpectNoStrayHiddenLines();
}

TEST_F(PlaceholderTest, CaretMovesAcrossACollapsedFoldFollowTheFolding) {
    FillFunction();
    ctrl->SendMessage(SCI_SETPLACEHOLDERMODE, 1);
    ctrl->SendMessage(SCI_TOGGLEFOLD, 0);
    const int headerEnd = ctrl->GetLineEndPosition(0);
    ctrl->SendMessage(SCI_GOTOPOS, static_cast<uptr_t>(headerEnd));
    Key(WXK_RIGHT);
    EXPECT_EQ(ctrl->GetCurrentPos(), ctrl->PositionFromLine(4));   // over the hidden lines
    Key(WXK_LEFT);
    EXPECT_EQ(ctrl->GetCurrentPos(), headerEnd);
    Key(WXK_DOWN);
    EXPECT_EQ(ctrl->LineFromPosition(ctrl->GetCurrentPos()), 4);
    EXPECT_FALSE(Expanded(0));
}

TEST_F(PlaceholderTest, DeleteAndBackspaceBesideThePlaceholderLoseNoHiddenText) {
    struct Case { const char* name; int key; bool atHeaderEnd; };
    const Case cases[] = {
        {"Delete at the header's end", WXK_DELETE, true},
        {"Backspace after the fold", WXK_BACK, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillFunction();
        ctrl->SendMessage(SCI_SETPLACEHOLDERMODE, 1);
        ctrl->SendMessage(SCI_TOGGLEFOLD, 0);
        const std::string before = Text();
        const int pos = c.atHeaderEnd ? ctrl->GetLineEndPosition(0) : ctrl->PositionFromLine(4);
        ctrl->SendMessage(SCI_GOTOPOS, static_cast<uptr_t>(pos));
        Key(c.key);
        // Exactly one line end went; every hidden character is still there.
        const std::string after = Text();
        const std::size_t gone = static_cast<std::size_t>(c.atHeaderEnd ? pos : pos - 1);
        EXPECT_EQ(after, before.substr(0, gone) + before.substr(gone + 1));
        ExpectNoStrayHiddenLines();
        // Text that was on screen stays on screen; the header shows a
        // placeholder only while it is collapsed.
        EXPECT_TRUE(Visible(ctrl->LineFromPosition(static_cast<int>(after.find("tail")))));
        EXPECT_TRUE(Visible(ctrl->LineFromPosition(static_cast<int>(after.find("int f")))));
        if (Expanded(0)) {
            EXPECT_EQ(component::ShownPlaceholder(*ctrl, 0), "");
        }
        ctrl->SendMessage(SCI_SETPLACEHOLDERMODE, 0);
        ctrl->SendMessage(SCI_ENSUREVISIBLEENFORCEPOLICY, 1);
    }
}

}  // namespace
