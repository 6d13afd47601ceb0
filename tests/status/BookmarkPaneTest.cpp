// Bookmarks toggled in a view appear in the Bookmarks pane, follow their lines
// through edits, and leave pane, list and margin together.
#include "tests/status/StatusFixture.h"

#include "core/MessageBoxes.h"

namespace {

using statustest::StatusTest;

class BookmarkPaneTest : public StatusTest {
protected:
    static void MarginClick(CQuilletEditorView* v, int line, int margin, int modifiers) {
        wxStyledTextEvent e(wxEVT_STC_MARGINCLICK, v->GetStc()->GetId());
        e.SetPosition(v->GetStc()->PositionFromLine(line));
        e.SetMargin(margin);
        e.SetModifiers(modifiers);
        e.SetEventObject(v->GetStc());
        v->GetStc()->GetEventHandler()->ProcessEvent(e);
    }
};

TEST_F(BookmarkPaneTest, ToggleFromTheCommandAndFromCtrlClickInTheMargin) {
    CQuilletEditorView* v = Open("t.txt", "one\ntwo\nthree\nfour\n");
    ASSERT_TRUE(v);
    wxStyledTextCtrl* stc = v->GetStc();

    stc->GotoPos(stc->PositionFromLine(1) + 1);
    RunCommand(v, cmd::ID_TOGGLE_BOOKMARK);
    ASSERT_EQ(m_list.size(), 1u);
    TALBOOKMARK* b = m_list.at(0);
    EXPECT_EQ(b->fileLocation, wxString::FromUTF8(Path("t.txt")));
    EXPECT_EQ(b->view, v);
    EXPECT_TRUE(HasBookmarkMarker(v, 1));
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Row(0), "bookmark 1|t.txt|2");
    EXPECT_EQ(m_pane->GetCurrentBookmark(), b);

    // A plain click in the bookmark margin only moves the caret.
    MarginClick(v, 3, 1, 0);
    EXPECT_EQ(v->GetCurrentLine(), 3);
    EXPECT_EQ(m_list.size(), 1u);
    EXPECT_FALSE(HasBookmarkMarker(v, 3));

    // Ctrl+click adds, and on a bookmarked line removes; names keep counting.
    MarginClick(v, 3, 1, wxSTC_KEYMOD_CTRL);
    ASSERT_EQ(m_list.size(), 2u);
    EXPECT_EQ(Row(1), "bookmark 2|t.txt|4");
    EXPECT_TRUE(HasBookmarkMarker(v, 3));
    MarginClick(v, 1, 1, wxSTC_KEYMOD_CTRL);
    ASSERT_EQ(m_list.size(), 1u);
    EXPECT_FALSE(HasBookmarkMarker(v, 1));
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Row(0), "bookmark 2|t.txt|4");

    // The command on the bookmarked caret line removes it.
    stc->GotoPos(stc->PositionFromLine(3));
    RunCommand(v, cmd::ID_TOGGLE_BOOKMARK);
    EXPECT_TRUE(m_list.empty());
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(MarkedLineCount(v), 0);
    EXPECT_EQ(m_pane->GetCurrentBookmark(), nullptr);
}

TEST_F(BookmarkPaneTest, EditsMoveBookmarksAndDeletingTheirLineRemovesThem) {
    CQuilletEditorView* v = Open("e.txt", "a\nb\nc\nd\ne\nf\n");
    ASSERT_TRUE(v);
    wxStyledTextCtrl* stc = v->GetStc();
    const wxString path = wxString::FromUTF8(Path("e.txt"));
    TALBOOKMARK* onC = m_pane->AddBookmark(path, 3, v);
    TALBOOKMARK* onE = m_pane->AddBookmark(path, 5, v);
    ASSERT_TRUE(onC && onE);

    stc->InsertText(0, "new\n");  // a line above both
    EXPECT_EQ(onC->line, 4);
    EXPECT_EQ(onE->line, 6);
    EXPECT_EQ(Row(0), "bookmark 1|e.txt|4");
    EXPECT_EQ(Row(1), "bookmark 2|e.txt|6");

    stc->InsertText(stc->PositionFromLine(3) + 1, "typed");  // on its own line
    EXPECT_EQ(onC->line, 4);

    // Deleting the line "c" (with its end) removes its bookmark from view, pane
    // and list; the one below moves up.
    const int start = stc->PositionFromLine(3);
    stc->DeleteRange(start, stc->PositionFromLine(4) - start);
    ASSERT_EQ(m_list.size(), 1u);
    EXPECT_EQ(m_list.at(0), onE);
    EXPECT_EQ(onE->line, 5);
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Row(0), "bookmark 2|e.txt|5");
    EXPECT_EQ(onE->gridRow, 0);
    EXPECT_EQ(v->GetBookmarks().size(), 1u);
    EXPECT_EQ(MarkedLineCount(v), 1);
    EXPECT_TRUE(HasBookmarkMarker(v, 4));

    // A deletion that keeps part of the bookmarked line moves the bookmark to
    // where it started.
    const int from = stc->GetLineEndPosition(2);  // end of "d"
    stc->DeleteRange(from, stc->PositionFromLine(4) + 1 - from);
    EXPECT_EQ(onE->line, 3);
    EXPECT_EQ(Row(0), "bookmark 2|e.txt|3");
    EXPECT_TRUE(HasBookmarkMarker(v, 2));

    // The last line, which has no end of its own, goes with the end before it.
    stc->SetText("x\ny");
    TALBOOKMARK* last = m_pane->AddBookmark(path, 2, v);
    ASSERT_TRUE(last);
    stc->DeleteRange(1, 2);
    EXPECT_EQ(RowCount(), 0);
    EXPECT_TRUE(m_list.empty());
    EXPECT_EQ(MarkedLineCount(v), 0);
}

TEST_F(BookmarkPaneTest, RowsAndViewOperations) {
    CQuilletEditorView* v = Open("r.txt", "1\n2\n3\n4\n");
    ASSERT_TRUE(v);
    const wxString path = wxString::FromUTF8(Path("r.txt"));
    TALBOOKMARK* a = m_pane->AddBookmark(path, 1, v);
    TALBOOKMARK* b = m_pane->AddBookmark(path, 2, v);
    TALBOOKMARK* c = m_pane->AddBookmark(path, 3, v);
    EXPECT_EQ(m_pane->GetCurrentBookmark(), c);

    // Removing a row renumbers the rows below and clears the current bookmark.
    EXPECT_EQ(m_pane->RemoveBookmarkRow(a), 0);
    EXPECT_EQ(b->gridRow, 0);
    EXPECT_EQ(c->gridRow, 1);
    EXPECT_EQ(m_pane->RemoveBookmarkRow(a), -1);
    EXPECT_EQ(m_pane->RemoveBookmarkRow(c), 1);
    EXPECT_EQ(m_pane->GetCurrentBookmark(), nullptr);
    m_pane->RebuildRows();
    ASSERT_EQ(RowCount(), 3);

    // An exact path is needed to remove by file and line.
    m_pane->RemoveBookmarkAt(path.Upper(), 2);
    EXPECT_EQ(m_list.size(), 3u);
    m_pane->RemoveBookmarkAt(path, 2);
    EXPECT_EQ(m_list.size(), 2u);
    EXPECT_FALSE(HasBookmarkMarker(v, 1));

    const wxString renamed = wxString::FromUTF8(Path("renamed.txt"));
    m_pane->UpdateBookmarkPaths(v, renamed);
    EXPECT_EQ(a->fileLocation, renamed);
    EXPECT_EQ(Row(1), "bookmark 3|renamed.txt|3");

    m_pane->RemoveViewBookmarks(v);
    EXPECT_TRUE(m_list.empty());
    EXPECT_EQ(RowCount(), 0);
    EXPECT_TRUE(v->GetBookmarks().empty());
    EXPECT_EQ(MarkedLineCount(v), 0);
}

TEST_F(BookmarkPaneTest, GotoMovesTheCaretOrReportsAMissingFile) {
    CQuilletEditorView* v = Open("g.txt", "1\n2\n3\n4\n5\n");
    ASSERT_TRUE(v);
    TALBOOKMARK* b = m_pane->AddBookmark(wxString::FromUTF8(Path("g.txt")), 4, v);
    m_pane->SetCurrentBookmark(nullptr);
    v->GetStc()->GotoPos(0);
    m_pane->GotoBookmark(b);
    EXPECT_EQ(v->GetCurrentLine(), 3);
    EXPECT_EQ(v->GetCtrl().GetCurrentPos(), v->GetStc()->PositionFromLine(3));
    EXPECT_EQ(m_pane->GetCurrentBookmark(), b);
    EXPECT_EQ(MarkedLineCount(v), 1);

    struct Box : IMessageBox {
        std::vector<wxString> texts;
        int Ask(const wxString& text, const wxString&, long, const std::vector<wxString>&) override {
            texts.push_back(text);
            return 0;
        }
        bool AskRename(const wxString&, bool, wxString&) override { return false; }
        int ChooseFilesToSave(const std::vector<wxString>&, const std::vector<wxString>&,
                              std::vector<bool>&) override { return wxID_CANCEL; }
    } box;
    SetMessageBox(&box);
    TALBOOKMARK* gone = m_list.AddNamed(wxString::FromUTF8(Path("missing.txt")), 1);
    m_pane->AddBookmarkRow(gone);
    m_pane->GotoBookmark(gone);
    SetMessageBox(nullptr);
    ASSERT_EQ(box.texts.size(), 1u);
    EXPECT_EQ(box.texts[0], "Bookmarked file not exist.");
    EXPECT_EQ(m_list.size(), 2u);  // it stays in the list
    EXPECT_EQ(m_pane->GetCurrentBookmark(), b);
}

TEST_F(BookmarkPaneTest, ASecondViewOfTheDocumentLeavesNoStrayRecordOrMarker) {
    CQuilletEditorView* v = Open("s.txt", "1\n2\n3\n");
    ASSERT_TRUE(v);
    TALBOOKMARK* b = m_pane->AddBookmark(wxString::FromUTF8(Path("s.txt")), 2, v);
    wxDocument* doc = v->GetDocument();
    auto* second = wxDynamicCast(doc->GetDocumentTemplate()->CreateView(doc), CQuilletEditorView);
    ASSERT_TRUE(second);
    second->OnInitialUpdate();  // binds the file's bookmarks to the new view
    ASSERT_EQ(b->view, second);

    v->GetStc()->GotoPos(v->GetStc()->PositionFromLine(1));
    RunCommand(v, cmd::ID_TOGGLE_BOOKMARK);
    EXPECT_TRUE(m_list.empty());
    EXPECT_TRUE(v->GetBookmarks().empty());
    EXPECT_TRUE(second->GetBookmarks().empty());
    EXPECT_EQ(MarkedLineCount(v), 0);

    // The line toggles on again from either view.
    RunCommand(v, cmd::ID_TOGGLE_BOOKMARK);
    EXPECT_EQ(m_list.size(), 1u);
    EXPECT_EQ(MarkedLineCount(second), 1);
}

TEST_F(BookmarkPaneTest, MarkerTogglesWithoutThePane) {
    CQuilletEditorView* v = Open("m.txt", "ab\n\tcd\n");
    ASSERT_TRUE(v);
    v->GetStc()->SetTabWidth(4);
    v->GetStc()->GotoPos(v->GetStc()->PositionFromLine(1) + 2);  // after "\tc"
    TALBOOKMARK record;
    EXPECT_TRUE(editor::ToggleBookmarkAtLine(*v, -1, &record));
    EXPECT_EQ(record.line, 2);
    EXPECT_EQ(record.column, 5);
    EXPECT_EQ(record.fileLocation, wxString::FromUTF8(Path("m.txt")));
    EXPECT_EQ(v->GetCtrl().SendMessage(SCI_MARKERLINEFROMHANDLE, record.markerHandle), 1);
    EXPECT_FALSE(editor::ToggleBookmarkAtLine(*v, 1, &record));
    EXPECT_EQ(record.column, 0);
    EXPECT_EQ(MarkedLineCount(v), 0);
    EXPECT_GE(editor::ToggleMarkerAtLine(*v, 0), 0);
    EXPECT_EQ(editor::ToggleMarkerAtLine(*v, 0), -1);
    EXPECT_EQ(MarkedLineCount(v), 0);
    EXPECT_TRUE(m_list.empty());
}

TEST_F(BookmarkPaneTest, AnUndoClosesAnOpenCompletionList) {
    CQuilletEditorView* v = Open("u.txt", "alpha\n");
    ASSERT_TRUE(v);
    wxStyledTextCtrl* stc = v->GetStc();
    stc->GotoPos(stc->GetLength());
    stc->AddText("al");
    Send(v, SCI_AUTOCSHOW, 2, reinterpret_cast<sptr_t>("alpha alpine"));
    ASSERT_NE(Send(v, SCI_AUTOCACTIVE), 0);
    stc->AddText("p");  // an edit of the user's keeps the list
    EXPECT_NE(Send(v, SCI_AUTOCACTIVE), 0);
    stc->Undo();
    EXPECT_EQ(Send(v, SCI_AUTOCACTIVE), 0);
}

}  // namespace
