// The status texts of the active view: position, end-of-line mode, encoding,
// read-only state and fold level.
#include "tests/view/ViewFixture.h"

#include "editor/ViewStatus.h"
#include "core/CommandIds.h"

namespace {

using viewtest::ViewTest;

class StatusTest : public ViewTest {};

TEST_F(StatusTest, PanesFollowTheFile) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* eol;
        const char* encoding;
    } cases[] = {
        {"dos.txt", "ab\r\ncd\r\n", "Dos", "UTF-8"},
        {"unix.txt", "ab\ncd\n", "UNIX", "UTF-8"},
        {"mac.txt", "ab\rcd\r", "Mac", "UTF-8"},
        {"latin.txt", "caf\xE9\r\n", "Dos", "ANSI"},
        {"nomark.txt", "h\xC3\xA9\n", "UNIX", "UTF-8"},
        {"bom.txt", "\xEF\xBB\xBF" "ab\ncd\n", "UNIX", "UTF-8"},
        {"le.txt", std::string("\xFF\xFE" "a\0b\0\n\0", 8), "UNIX", "UCS-2LE"},
        {"be.txt", std::string("\xFE\xFF\0a\0b\0\n", 8), "UNIX", "UCS-2BE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQuilletEditorView* v = Open(c.name, c.bytes);
        ASSERT_TRUE(v);
        editor::ViewStatus status;
        ASSERT_TRUE(editor::PullViewStatus(v, status));
        EXPECT_EQ(status.eol, c.eol);
        EXPECT_EQ(status.encoding, c.encoding);
        EXPECT_EQ(status.readOnly, "RW");
    }
}

TEST_F(StatusTest, PositionCountsFromOneAndTabsWiden) {
    CQuilletEditorView* v = Open("p.txt", "first\n\tx = 1;\n");
    ASSERT_TRUE(v);
    v->GetStc()->SetTabWidth(4);
    v->GetCtrl().SetSel(8, 8);  // after "\tx"
    editor::ViewStatus status = editor::PullViewStatus(*v);
    EXPECT_EQ(status.position, "ln 2, col 6, pos 8");
    wxString text;
    EXPECT_TRUE(status.PaneText(cmd::ID_INDICATOR_POSITION, text));
    EXPECT_EQ(text, "ln 2, col 6, pos 8");
    EXPECT_TRUE(status.PaneText(cmd::ID_INDICATOR_ZOOM, text));
    EXPECT_EQ(text, "+0");

    v->GetStc()->SetReadOnly(true);
    EXPECT_EQ(editor::PullViewStatus(*v).readOnly, "RO");
}

TEST_F(StatusTest, FoldLevelInsideAndOutsideBlocks) {
    CQuilletEditorView* v = Open("f.c", "int a;\nvoid f() {\n  int b;\n}\n");
    ASSERT_TRUE(v);
    v->GetStc()->Colourise(0, -1);
    qtest::PumpEvents();
    v->GetCtrl().SetSel(0, 0);
    EXPECT_EQ(editor::PullViewStatus(*v).foldLevel, "lv 0");
    v->GetCtrl().SetSel(20, 20);  // inside the body
    EXPECT_EQ(editor::PullViewStatus(*v).foldLevel, "lv 1");
}

TEST_F(StatusTest, NoEditorViewNoStatus) {
    editor::ViewStatus status;
    EXPECT_FALSE(editor::PullViewStatus(static_cast<wxView*>(nullptr), status));
}

}  // namespace
