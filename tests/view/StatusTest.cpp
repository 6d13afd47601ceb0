// The status texts of the active view: position, end-of-line mode, encoding,
// read-only state and fold level.
#include "tests/view/ViewFixture.h"

#include "editor/ViewStatus.h"
#include "core/CommandIds.h"
#include "component/SciMessages.h"

#include <cstring>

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

// The position pane's column is the component's own count, however the caret
// got where it is: moves both ways along a line, edits before, at and after
// the caret (pieces of characters among them), another tab width, a line long
// enough that its column is counted from points along it.
TEST_F(StatusTest, ColumnIsTheComponentsThroughMovesAndEdits) {
    std::string longLine;
    while (longLine.size() < 300000) longLine += "ab\tc\xC3\xA9xyz\xE2\x82\xAC ";
    for (size_t i = 40000; i < 120000; ++i) longLine[i] = 'q';  // a stretch without tabs
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"mixed.txt", "\tab\t\xC3\xA9\tc\r\nx\ty\xF0\x9F\x98\x80\tz\rlast\t\n"},
        {"broken.txt", "a\xE2\x82\tb\x80\x80\tc\xC3\tx\n\t\xFF\xFEz\n"},
        {"latin.txt", "caf\xE9\t\xE9t\xE9\r\n\t\xFF\n"},
        {"long.txt", "start\n" + longLine + "\nend\t\n"},
    };
    const char* inserts[] = {"\t", "x", "\xC3\xA9", "\xE2\x82", "\xAC", "\n", "\r", "\t\t\xC3"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQuilletEditorView* v = Open(c.name, c.bytes);
        ASSERT_TRUE(v);
        wxStyledTextCtrl* stc = v->GetStc();
        unsigned seed = 12345;
        auto next = [&seed](unsigned range) {
            seed = seed * 1103515245u + 12345u;
            return range ? (seed >> 8) % range : 0u;
        };
        for (int step = 0; step < 400; ++step) {
            const int length = stc->GetLength();
            const int caret = stc->GetCurrentPos();
            switch (next(8)) {
            case 0: stc->GotoPos(static_cast<int>(next(static_cast<unsigned>(length) + 1))); break;
            case 1: stc->GotoPos(std::max(0, caret - static_cast<int>(next(40000)))); break;
            case 2: stc->GotoPos(std::min(length, caret + static_cast<int>(next(40000)))); break;
            case 3: stc->GotoPos(std::max(0, caret - static_cast<int>(next(3)))); break;
            case 4: {  // typed at the caret or elsewhere
                const char* text = inserts[next(sizeof inserts / sizeof *inserts)];
                const int at = next(2) ? caret : static_cast<int>(next(static_cast<unsigned>(length) + 1));
                Send(v, SCI_INSERTTEXT, static_cast<uptr_t>(at), reinterpret_cast<sptr_t>(text));
                if (at == caret) stc->GotoPos(caret + static_cast<int>(std::strlen(text)));
                break;
            }
            case 5: {
                const int at = static_cast<int>(next(static_cast<unsigned>(length) + 1));
                Send(v, SCI_DELETERANGE, static_cast<uptr_t>(at), std::min<int>(length - at, static_cast<int>(next(5))));
                break;
            }
            case 6: if (next(8) == 0) stc->SetTabWidth(static_cast<int>(next(8)) + 1); break;
            default: stc->GotoPos(stc->GetLineEndPosition(stc->LineFromPosition(caret))); break;
            }
            const int pos = stc->GetCurrentPos();
            const wxString expected = wxString::Format("ln %d, col %d, pos %d", stc->LineFromPosition(pos) + 1,
                                                       stc->GetColumn(pos) + 1, pos);
            ASSERT_EQ(editor::PullViewStatus(*v).position.ToStdString(), expected.ToStdString()) << "step " << step;
        }
    }
}

// Edits that change the column of a caret position already counted without
// moving it, or only by what they insert.
TEST_F(StatusTest, ColumnFollowsEditsAtTheCountedPosition) {
    struct Case {
        const char* name;
        std::string bytes;
        int counted;         // the caret's position first shown
        int at;              // where the edit is
        std::string insert;  // the text inserted there, if any
        int removed;         // or the bytes deleted there
        int caret;           // the caret's position afterwards
    } cases[] = {
        // The rest of a character whose first byte ended the counted stretch.
        {"CharacterCompleted", "ab\xE2\n", 3, 3, "\x82\xAC", 0, 5},
        {"LineFeedAfterCarriageReturn", "ab\rcd\n", 3, 3, "\n", 0, 3},
        {"TabBeforeTheCaret", "abcdef\n", 4, 1, "\t", 0, 5},
        {"LineJoined", "a\n\tbc\n", 4, 1, "", 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQuilletEditorView* v = Open(std::string(c.name) + ".txt", c.bytes);
        ASSERT_TRUE(v);
        wxStyledTextCtrl* stc = v->GetStc();
        stc->GotoPos(c.counted);
        editor::PullViewStatus(*v);
        if (c.removed)
            Send(v, SCI_DELETERANGE, static_cast<uptr_t>(c.at), c.removed);
        else
            Send(v, SCI_INSERTTEXT, static_cast<uptr_t>(c.at), reinterpret_cast<sptr_t>(c.insert.c_str()));
        stc->GotoPos(c.caret);
        const int pos = stc->GetCurrentPos();
        EXPECT_EQ(editor::PullViewStatus(*v).position.ToStdString(),
                  wxString::Format("ln %d, col %d, pos %d", stc->LineFromPosition(pos) + 1, stc->GetColumn(pos) + 1, pos)
                      .ToStdString());
    }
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
