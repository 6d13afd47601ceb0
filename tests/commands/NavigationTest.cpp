// Brace highlighting and navigation, selection, folding and folding edges,
// anchor mode and the context-menu caret, on C and HTML text coloured and
// folded by the editor's own lexers.
#include "CommandsFixture.h"
#include "component/lexers/StcLexerHost.h"

using namespace cmdtest;

namespace {

// Positions: "f" 0, "(" 1, "[" 3, "]" 5, ")" 6, "{" 8, "}" 11, "(" 13 unmatched.
const char* const kBraceText = "f(a[1]) {x;} (";

class NavigationTest : public ViewTest {
protected:
    void Lex(int languageId) {
        lexers::StcLexerHost* host = lexers::AttachLexer(*view->GetStc(), languageId);
        ASSERT_TRUE(host);
        host->StyleTo(-1);
    }
    void CaretAt(int pos) {
        Select(pos, pos);
        view->UpdateBraceHighlight();
    }
};

}  // namespace

TEST_F(NavigationTest, BraceHighlightFollowsTheCaret) {
    SetText(kBraceText);
    Lex(3);
    const struct {
        const char* name;
        int caret;
        int brace, match;
    } rows[] = {
        {"right after a closing brace", 7, 6, 1},
        {"at an opening brace, before the one behind it", 3, 3, 5},
        {"between two braces the one at the caret wins", 6, 6, 1},
        {"no brace near the caret", 10, -1, -1},
        {"an unmatched brace is no pair", 14, -1, -1},
        {"after the closing curly brace", 12, 11, 8},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        CaretAt(r.caret);
        EXPECT_EQ(view->GetBracePosition(), r.brace);
        EXPECT_EQ(view->GetBraceMatchPosition(), r.match);
    }
}

TEST_F(NavigationTest, BraceCommands) {
    SetText(kBraceText);
    Lex(3);
    // Go to matching brace: the partner is selected with the caret before it.
    CaretAt(7);
    view->GotoMatchingBrace();
    EXPECT_EQ(Caret(), 1);
    EXPECT_EQ(SelEnd(), 2);
    // Select to closest braces from a highlighted closing brace and from inside.
    CaretAt(7);
    view->SelectToClosestBraces();
    EXPECT_EQ(SelStart(), 1);
    EXPECT_EQ(SelEnd(), 7);
    CaretAt(10);
    view->SelectToClosestBraces();
    EXPECT_EQ(SelStart(), 8);
    EXPECT_EQ(SelEnd(), 12);
    EXPECT_EQ(Caret(), 12);
    // Left and right matching brace from inside the parentheses.
    CaretAt(2);
    view->GotoSideMatchingBrace(true);
    EXPECT_EQ(Caret(), 6);
    CaretAt(5);
    view->GotoSideMatchingBrace(false);
    EXPECT_EQ(Caret(), 3);
    // Nothing highlighted: Go To Matching Brace does nothing.
    CaretAt(10);
    view->GotoMatchingBrace();
    EXPECT_EQ(Caret(), 10);
}

TEST_F(NavigationTest, DoubleClickSelectsBracketedTextOrWord) {
    SetText(kBraceText);
    Lex(3);
    wxStyledTextEvent click(wxEVT_STC_DOUBLECLICK);
    CaretAt(8);
    click.SetPosition(8);
    view->OnDoubleClick(click);
    EXPECT_EQ(SelStart(), 8);
    EXPECT_EQ(SelEnd(), 12);
    EXPECT_EQ(Caret(), 12);
    CaretAt(7);   // on the closing parenthesis: the caret ends before its partner
    view->OnDoubleClick(click);
    EXPECT_EQ(SelStart(), 1);
    EXPECT_EQ(SelEnd(), 7);
    EXPECT_EQ(Caret(), 1);
    CaretAt(10);
    click.SetPosition(10);
    view->OnDoubleClick(click);
    EXPECT_EQ(SelStart(), 9);
    EXPECT_EQ(SelEnd(), 10);
}

namespace {

// Lines: 0 "int f() {", 1 "    if (a) {", 2 "        b();", 3 "    }",
// 4 "    c();", 5 "}", 6 "int g() {", 7 "    d();", 8 "}".
const char* const kCText = "int f() {\n    if (a) {\n        b();\n    }\n    c();\n}\nint g() {\n    d();\n}";

}  // namespace

TEST_F(NavigationTest, FoldCommands) {
    SetText(kCText);
    Lex(3);
    auto expanded = [&](int line) { return Send(SCI_GETFOLDEXPANDED, static_cast<uptr_t>(line)) != 0; };
    // Toggle Fold inside a block folds the block's header line.
    Select(Pos("b();"), Pos("b();"));
    view->FoldLine(-1, false, false);
    EXPECT_FALSE(expanded(1));
    EXPECT_TRUE(expanded(0));
    // Expand All leaves expanded blocks and opens the collapsed one.
    view->FoldAll(true, false);
    EXPECT_TRUE(expanded(0));
    EXPECT_TRUE(expanded(1));
    view->FoldLine(1, false, false);
    view->FoldAll(false, true);
    EXPECT_FALSE(expanded(0));
    EXPECT_FALSE(expanded(1));
    EXPECT_FALSE(expanded(6));
    view->FoldLine(-1, true, true);   // both flags: nothing
    EXPECT_FALSE(expanded(0));
}

TEST_F(NavigationTest, FoldingEdgesInC) {
    SetText(kCText);
    Lex(3);
    const int innerOpen = Pos("{", 1), innerClose = Pos("}"), fClose = Pos("}", 1), gOpen = Pos("{", 2);
    const struct {
        const char* name;
        int line;
        bool backward;
        int expected;
    } rows[] = {
        {"next from inside a block: its end", 2, false, innerClose + 1},
        {"next from a header line: the end of its block", 1, false, innerClose + 1},
        {"next after a nested block: the end of the enclosing block", 4, false, fClose + 1},
        {"next from a block's last line: the next block", 5, false, gOpen},
        {"previous below a nested block: that block's end", 4, true, innerClose + 1},
        {"previous from inside a block: its start", 2, true, innerOpen},
        {"previous from the last line of the text's last block", 8, true, Pos("{", 2)},
        {"next from the last line of the text: none", 8, false, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(view->FindFoldEdge(r.line, r.backward), r.expected);
    }
    // Go To and Select To move the caret; the anchor stays for Select To.
    Select(Pos("c();"), Pos("c();"));
    view->GotoFoldEdge(true);
    EXPECT_EQ(Caret(), innerClose + 1);
    EXPECT_EQ(SelStart(), SelEnd());
    Select(Pos("c();"), Pos("c();"));
    view->SelectToFoldEdge(false);
    EXPECT_EQ(SelStart(), Pos("c();"));
    EXPECT_EQ(SelEnd(), fClose + 1);
}

TEST_F(NavigationTest, NextFoldingEdgeSkipsCollapsedBlocks) {
    SetText(kCText);
    Lex(3);
    view->FoldLine(1, false, true);
    ASSERT_FALSE(Send(SCI_GETLINEVISIBLE, 2));
    const int edge = view->FindFoldEdge(0, false);
    EXPECT_NE(edge, -1);
    EXPECT_TRUE(Send(SCI_GETLINEVISIBLE, static_cast<uptr_t>(view->GetCtrl().LineFromPosition(edge))));
}

TEST_F(NavigationTest, FoldingEdgesInHtml) {
    // Lines: 0 "<html>", 1 "<body>", 2 "<div>", 3 "x", 4 "</div>", 5 "y", 6 "</body>", 7 "</html>".
    SetText("<html>\n<body>\n<div>\nx\n</div>\ny\n</body>\n</html>");
    Lex(4);
    const struct {
        const char* name;
        int line;
        bool backward;
        int expected;
    } rows[] = {
        {"next from inside the div: its closing tag", 3, false, Pos("</div>")},
        {"next from the body line: the body's closing tag", 1, false, Pos("</body>")},
        {"previous below the div: the div's end", 5, true, Pos("</div>")},
        {"previous from the body's last line: the body's start", 6, true,
         static_cast<int>(Send(SCI_GETFOLDSTARTPOS, 1))},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(view->FindFoldEdge(r.line, r.backward), r.expected);
    }
}

TEST_F(NavigationTest, AnchorModeExtendsTheSelectionUntilAnEdit) {
    SetText("one two three");
    CaretAt(4);
    view->ToggleAnchorMode();
    EXPECT_TRUE(view->IsAnchorMode());
    ASSERT_EQ(status.size(), 1u);
    EXPECT_TRUE(status[0] == "Anchor position at 4. Press Ctrl+Shift+A or access main menu to quit." ||
                status[0].StartsWith("Anchor position at 4. ")) << status[0];
    CaretAt(8);
    EXPECT_EQ(SelStart(), 4);
    EXPECT_EQ(SelEnd(), 8);
    view->GetStc()->InsertText(0, "x");   // typing ends it silently
    EXPECT_FALSE(view->IsAnchorMode());
    EXPECT_EQ(status.size(), 1u);
    view->ToggleAnchorMode();
    view->ToggleAnchorMode();
    EXPECT_EQ(status.back(), "Anchor mode is disabled.");
    view->ToggleAnchorMode();
    view->OnSciKillFocus();
    EXPECT_FALSE(view->IsAnchorMode());
}

TEST_F(NavigationTest, SelectionCommandsAndContextMenuCaret) {
    SetText("alpha beta\ngamma\n");
    Select(7, 7);
    view->SelectWordAt(7);
    EXPECT_EQ(SelStart(), 6);
    EXPECT_EQ(SelEnd(), 10);
    view->SelectLine();
    EXPECT_EQ(SelStart(), 0);
    EXPECT_EQ(SelEnd(), 11);
    // Opened from the keyboard: the caret stays where it is and the selection goes.
    Select(2, 8);
    view->PlaceCaretForContextMenu(wxDefaultPosition);
    EXPECT_EQ(SelStart(), SelEnd());
    EXPECT_EQ(Caret(), 8);
}
