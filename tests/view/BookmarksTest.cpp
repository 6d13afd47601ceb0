// Bookmarks follow their line through edits by their marker and are removed
// without leaving a marker behind.
#include "tests/view/ViewFixture.h"

#include "editor/ViewBookmarks.h"

namespace {

using viewtest::ViewTest;


class BookmarksTest : public ViewTest {
protected:
    static int MarkersOn(CQuilletEditorView* v, int line0) {
        return static_cast<int>(Send(v, SCI_MARKERGET, line0)) & 2;
    }
};

TEST_F(BookmarksTest, FollowsEditsAroundAndOnItsLine) {
    CQuilletEditorView* v = Open("b.txt", "one\ntwo\nthree\nfour\n");
    ASSERT_TRUE(v);
    BookmarkList list;
    TALBOOKMARK* b = list.AddNamed(wxString::FromUTF8(Path("b.txt")), 3);  // "three"
    editor::ReattachBookmarks(*v, list);
    ASSERT_EQ(b->view, v);
    ASSERT_NE(MarkersOn(v, 2), 0);

    wxStyledTextCtrl* stc = v->GetStc();
    stc->InsertText(0, "zero\n");                      // a line above
    EXPECT_TRUE(editor::TrackBookmarkLine(*v, *b));
    EXPECT_EQ(b->line, 4);
    stc->InsertText(stc->PositionFromLine(3), "\n");   // Enter at the start of its line
    EXPECT_TRUE(editor::TrackBookmarkLine(*v, *b));
    EXPECT_EQ(b->line, 5);
    EXPECT_NE(MarkersOn(v, 4), 0);
    stc->InsertText(stc->PositionFromLine(4) + 2, "x"); // typing on its own line
    EXPECT_TRUE(editor::TrackBookmarkLine(*v, *b));
    EXPECT_EQ(b->line, 5);

    // A second visit keeps one marker; removing it leaves none.
    editor::AttachBookmark(*v, *b);
    editor::AttachBookmark(*v, *b);
    EXPECT_EQ(v->GetBookmarks().size(), 1u);
    editor::DetachBookmark(*v, *b);
    for (int line = 0; line < stc->GetLineCount(); ++line) EXPECT_EQ(MarkersOn(v, line), 0) << line;
    EXPECT_TRUE(v->GetBookmarks().empty());
}

TEST_F(BookmarksTest, DeletedWithItsTextIsReportedLost) {
    CQuilletEditorView* v = Open("d.txt", "a\nb\nc\nd\n");
    ASSERT_TRUE(v);
    BookmarkList list;
    TALBOOKMARK* kept = list.AddNamed(wxString::FromUTF8(Path("d.txt")), 4);
    TALBOOKMARK* inside = list.AddNamed(wxString::FromUTF8(Path("d.txt")), 2);
    // Paths are case-sensitive: another file's bookmark stays unattached.
    TALBOOKMARK* other = list.AddNamed(wxString::FromUTF8(Path("D.TXT")), 2);
    editor::ReattachBookmarks(*v, list);
    ASSERT_EQ(v->GetBookmarks().size(), 2u);
    EXPECT_EQ(other->view, nullptr);
    std::vector<TALBOOKMARK*> lost;
    editor::SetLostBookmarkHandler([&](TALBOOKMARK* r) { lost.push_back(r); });
    // Whole lines deleted: the bookmark of one of them goes with them, the one
    // below moves up. The view tracks on its own after every change of the line count.
    wxStyledTextCtrl* stc = v->GetStc();
    stc->DeleteRange(stc->PositionFromLine(1), stc->PositionFromLine(3) - stc->PositionFromLine(1));
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0], inside);
    EXPECT_EQ(inside->view, nullptr);
    EXPECT_EQ(kept->line, 2);
    EXPECT_EQ(v->GetBookmarks().size(), 1u);
    EXPECT_EQ(MarkersOn(v, 0), 0);

    // The text replaced as a whole takes the rest.
    stc->ClearAll();
    editor::SetLostBookmarkHandler(nullptr);
    EXPECT_EQ(lost.size(), 2u);
    EXPECT_EQ(kept->view, nullptr);
    EXPECT_TRUE(v->GetBookmarks().empty());
    editor::AttachBookmark(*v, *kept);
    editor::ReleaseBookmarks(*v);
    EXPECT_EQ(kept->view, nullptr);
    EXPECT_EQ(kept->markerHandle, -1);
}

}  // namespace
