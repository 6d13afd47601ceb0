// Comment and uncomment on a real component: each row comments a selection,
// checks the text, undoes and redoes it in one step each, then uncomments with the
// selection the comment left and expects the original text back.
#include "editor/CommentCommands.h"
#include "tests/export/ExportFixture.h"

namespace {

using editor::CommentStrings;
using exporttest::StyledControl;

const CommentStrings kC{"//", "/*", "*/"};
// With no line comment, HTML falls back to the block markers even for whole lines and for the
// caret line.
const CommentStrings kHtml{"", "<!--", "-->"};
// With no block markers, Python always comments line by line, even for a caret inside a line.
const CommentStrings kPython{"#", "", ""};


// selStart and selEnd are byte positions in text, and commented is the exact text expected after
// OnComment.
struct RoundTrip {
    const char* name;
    CommentStrings strings;
    std::string text;
    int selStart;
    int selEnd;
    std::string commented;
};

TEST(CommentCommands, CommentAndUncommentRoundTrip) {
    const RoundTrip rows[] = {
        {"C whole lines: line comments at column 0, blank lines skipped", kC, "int a;\n\n  int b;\n", 0, 16,
         "//int a;\n\n//  int b;\n"},
        {"C part of a line: block markers", kC, "int value = 1;\n", 4, 9, "int /*value*/ = 1;\n"},
        {"C nothing selected: the caret line", kC, "  x = 1;\n", 3, 3, "//  x = 1;\n"},
        {"C selection across lines not at a line start", kC, "a = 1;\nb = 2;\n", 2, 10, "a /*= 1;\nb =*/ 2;\n"},
        {"HTML whole line: block markers", kHtml, "<p>a</p>\n", 0, 8, "<!--<p>a</p>-->\n"},
        {"HTML nothing selected: the caret line's text", kHtml, "  <b/>\n", 4, 4, "  <!--<b/>-->\n"},
        {"Python lines", kPython, "x = 1\n    y = 2\n", 0, 16, "#x = 1\n#    y = 2\n"},
        {"Python nothing selected", kPython, "if a:\n    pass\n", 10, 10, "if a:\n#    pass\n"},
    };
    for (const RoundTrip& row : rows) {
        SCOPED_TRACE(row.name);
        StyledControl control;
        CScintillaCtrl& ctrl = control.Ctrl();
        control.SetPlain(row.text);
        // Clearing the undo history after loading means the single SCI_UNDO below can only revert
        // the comment, and it must bring back row.text in one step.
        ctrl.Call(SCI_EMPTYUNDOBUFFER);
        ctrl.SetSel(row.selStart, row.selEnd);
        editor::OnComment(ctrl, row.strings);
        EXPECT_EQ(control.Text(), row.commented);
        // The selection OnComment leaves is saved here because undo and redo move the selection;
        // it is restored before OnUncomment so that uncomment works on the same range the comment
        // produced.
        const int selStart = ctrl.GetSelectionStart();
        const int selEnd = ctrl.GetSelectionEnd();
        ctrl.Call(SCI_UNDO);
        EXPECT_EQ(control.Text(), row.text);
        ctrl.Call(SCI_REDO);
        // ASSERT rather than EXPECT: if redo did not restore the commented text, the uncomment
        // check below would run on the wrong text.
        ASSERT_EQ(control.Text(), row.commented);
        ctrl.SetSel(selStart, selEnd);
        editor::OnUncomment(ctrl, row.strings);
        EXPECT_EQ(control.Text(), row.text);
    }
}

// These rows uncomment text that was never commented by OnComment, so each one checks a single
// rule on its own.
TEST(CommentCommands, UncommentRules) {
    const struct {
        const char* name;
        CommentStrings strings;
        std::string text;
        int selStart;
        int selEnd;
        std::string result;
    } rows[] = {
        {"comment after the indentation is removed", kC, "    // x\n", 2, 2, "     x\n"},
        {"comment after other text stays", kC, "a; // x\n", 1, 1, "a; // x\n"},
        {"markers compare without case", {"rem ", "", ""}, "  REM x\n", 0, 0, "  x\n"},
        {"block markers must touch the selection", kC, "/* x */\n", 0, 7, "/* x */\n"},
        // Line-wise because "//a" starts with '/': the block markers around it stay.
        {"selection starting with the line comment's first character", kC, "/*//a*/\n", 2, 5, "/*//a*/\n"},
        {"the same selection without it loses the markers", kC, "/*a*/\n", 2, 3, "a\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StyledControl control;
        control.SetPlain(row.text);
        control.Ctrl().SetSel(row.selStart, row.selEnd);
        editor::OnUncomment(control.Ctrl(), row.strings);
        EXPECT_EQ(control.Text(), row.result);
    }
}

// Anchor 1 and caret 6 make a rectangular selection (selection mode 1); OnComment must leave such
// a selection alone.
TEST(CommentCommands, RectangularSelectionIsNotCommented) {
    StyledControl control;
    CScintillaCtrl& ctrl = control.Ctrl();
    control.SetPlain("abc\nabc\n");
    ctrl.Call(SCI_SETRECTANGULARANCHOR, 1);
    ctrl.Call(SCI_SETRECTANGULARCARET, 6);
    ASSERT_EQ(ctrl.Call(SCI_GETSELECTIONMODE), 1);
    editor::OnComment(ctrl, kC);
    EXPECT_EQ(control.Text(), "abc\nabc\n");
}

// « and » take two UTF-8 bytes each, so the selection of "y" must move by 2 bytes rather than by 1
// character, or GetSelText would return part of a marker.
TEST(CommentCommands, NonAsciiMarkersUseTheirByteLength) {
    StyledControl control;
    CScintillaCtrl& ctrl = control.Ctrl();
    control.SetPlain("x y\n");
    const CommentStrings strings{"", wxString::FromUTF8("\xc2\xab"), wxString::FromUTF8("\xc2\xbb")};
    ctrl.SetSel(2, 3);
    editor::OnComment(ctrl, strings);
    EXPECT_EQ(control.Text(), "x \xc2\xaby\xc2\xbb\n");
    EXPECT_EQ(ctrl.GetSelText(), "y");
    editor::OnUncomment(ctrl, strings);
    EXPECT_EQ(control.Text(), "x y\n");
}

}  // namespace
