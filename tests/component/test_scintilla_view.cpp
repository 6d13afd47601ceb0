/*
 * Each test builds a fresh wxFrame and a CountingView created inside it, then drives the view's
 * command, search, replace, fold, notification and file entry points and checks the control's
 * text, selection and counters. The find and replace state from GetFindReplaceState is shared
 * rather than per view: searches store their text and direction there, and the repeat command and
 * the find dialog read it back. SetUp therefore resets that state for every test. TearDown
 * releases the view before the frame and pumps events, so the frame's deferred destruction
 * finishes before the sandbox goes away.
 */
#include "editor/ScintillaView.h"
#include "tests/support/TestSupport.h"

#include <wx/frame.h>

#include <memory>

namespace {


// Overrides two hooks only to count their calls, so a test can see a failed search or a
// typed-character notification without any dialog or beep.
class CountingView : public CScintillaView {
public:
    int notFound = 0;
    int charAdded = 0;
    void OnTextNotFound() override { ++notFound; }
    void OnCharAdded(wxStyledTextEvent&) override { ++charAdded; }
};

class ViewTest : public qtest::SandboxTest {
protected:
    void SetUp() override {
        qtest::SandboxTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "view test", wxDefaultPosition, wxSize(800, 600));
        view = std::make_unique<CountingView>();
        // The control must exist before any test reaches GetCtrl or GetStc; a failed creation
        // stops the test here.
        ASSERT_TRUE(view->CreateControl(frame));
        // Resetting the shared search state keeps a find text left by an earlier test from
        // enabling Repeat or seeding the dialog in this one.
        GetFindReplaceState() = FindReplaceState();
    }
    void TearDown() override {
        // The view goes first, while the frame it was created in still exists; Destroy only
        // schedules the frame's deletion, so the pump lets that happen before the sandbox is torn
        // down.
        view.reset();
        frame->Destroy();
        qtest::PumpEvents(2);
        qtest::SandboxTest::TearDown();
    }
    CScintillaCtrl& Ctrl() { return view->GetCtrl(); }
    void SetText(const std::string& s) { Ctrl().SetText(s); }
    std::string Text() { return Ctrl().GetTextBytes(); }

    wxFrame* frame = nullptr;
    std::unique_ptr<CountingView> view;
};

TEST_F(ViewTest, EditCommandEnableRules) {
    struct Row {
        int id;
        bool emptyText;
        bool caretAtEnd;
        bool afterSearch;
    };
    // Expected enable state with: no text; text with caret at its end; text
    // with the caret at 0 after a search was made.
    const Row rows[] = {
        {CScintillaView::ID_EDIT_CLEAR, false, false, true},     {CScintillaView::ID_EDIT_SELECT_ALL, false, true, true},
        {CScintillaView::ID_EDIT_FIND, false, true, true},       {CScintillaView::ID_EDIT_REPLACE, false, true, true},
        {CScintillaView::ID_EDIT_REPEAT, false, false, true},    {wxID_SELECTALL, false, true, true},
        {wxID_FIND, false, true, true},          {CScintillaView::ID_EDIT_CUT, true, true, true},
    };
    // Each row is checked in three states, in order, and every state is rebuilt per row, so rows
    // do not depend on each other.
    for (const Row& r : rows) {
        SetText("");
        GetFindReplaceState().findText.clear();
        // Across the rows, Clear is expected on only with a character after the caret (caret 0,
        // not 9), and Repeat only once findText is non-empty.
        EXPECT_EQ(view->IsEditCommandEnabled(r.id), r.emptyText) << r.id;
        SetText("some text");
        // 9 is the length of "some text", so this puts the caret at its end with nothing selected.
        Ctrl().SetSel(9, 9);
        EXPECT_EQ(view->IsEditCommandEnabled(r.id), r.caretAtEnd) << r.id;
        Ctrl().SetSel(0, 0);
        GetFindReplaceState().findText = "text";
        EXPECT_EQ(view->IsEditCommandEnabled(r.id), r.afterSearch) << r.id;
    }
    // Undo and redo follow the undo history.
    SetText("");
    // Emptied so the SetText above leaves nothing to undo and the first check sees a clean
    // history.
    view->GetStc()->EmptyUndoBuffer();
    EXPECT_FALSE(view->IsEditCommandEnabled(CScintillaView::ID_EDIT_UNDO));
    Ctrl().InsertText(0, "typed");
    EXPECT_TRUE(view->IsEditCommandEnabled(wxID_UNDO));
    EXPECT_FALSE(view->IsEditCommandEnabled(CScintillaView::ID_EDIT_REDO));
    // Undoing the single insert makes redo available and brings the text back to empty.
    EXPECT_TRUE(view->DoEditCommand(CScintillaView::ID_EDIT_UNDO));
    EXPECT_TRUE(view->IsEditCommandEnabled(CScintillaView::ID_EDIT_REDO));
    EXPECT_EQ(Text(), "");
}

TEST_F(ViewTest, MenuCommandsReachTheView) {
    SetText("abc def");
    wxCommandEvent select(wxEVT_MENU, wxID_SELECTALL);
    // A menu event sent straight to the view is handled there; Select All on "abc def" puts the
    // selection end at its length, 7.
    EXPECT_TRUE(view->ProcessEvent(select));
    EXPECT_EQ(Ctrl().GetSelectionEnd(), 7);
    wxUpdateUIEvent update(CScintillaView::ID_EDIT_CLEAR);
    view->ProcessEvent(update);
    EXPECT_TRUE(update.GetEnabled());
    // With the whole text selected, Clear removes all of it.
    wxCommandEvent del(wxEVT_MENU, CScintillaView::ID_EDIT_CLEAR);
    view->ProcessEvent(del);
    EXPECT_EQ(Text(), "");
}

TEST_F(ViewTest, ReplaceAllCases) {
    struct Row {
        const char* text;
        const char* find;
        const char* replace;
        bool regex;
        const char* expected;
        int count;
    };
    // Worked case: in "axxbx" the pattern x* matches "xx" at 1 and "x" at 4, while its empty
    // matches at 0 and 3 are not counted, giving "a-b-" and 2. Replacing "a" by "aa" resumes after
    // the inserted text, so the new a's are not matched again. "$" matches only empty spans, so
    // nothing changes.
    const Row rows[] = {
        {"banana", "a", "b", false, "bbnbnb", 3},
        {"banana", "a", "aa", false, "baanaanaa", 3},   // continues after the replacement
        {"banana", "x*", "y", true, "banana", 0},       // empty matches never count, and it ends
        {"axxbx", "x*", "-", true, "a-b-", 2},
        {"key=1\nkey=22\n", "^(\\w+)=(\\d+)$", "\\2:\\1", true, "1:key\n22:key\n", 2},
        {"ab\nab", "$", "!", true, "ab\nab", 0},
        {"x+y+z", "+", "-", false, "x-y-z", 2},
        {"caf\xC3\xA9 caf\xC3\xA9", "\xC3\xA9", "e", false, "cafe cafe", 2},
    };
    for (const Row& r : rows) {
        SetText(r.text);
        // Converting from UTF-8 makes the two-byte row reach the view as one character; each "é"
        // then becomes a single "e".
        const int count = view->OnReplaceAll(wxString::FromUTF8(r.find), wxString::FromUTF8(r.replace), true, false, r.regex);
        EXPECT_EQ(Text(), r.expected) << r.find;
        EXPECT_EQ(count, r.count) << r.find;
    }
}

TEST_F(ViewTest, ReplaceAllIsOneUndoStepAndBeepsWhenNothingFound) {
    SetText("one two one");
    view->GetStc()->EmptyUndoBuffer();
    // Both replacements are undone by the one undo below, so replace-all records them as a single
    // step.
    view->OnReplaceAll("one", "1", false, false, false);
    EXPECT_EQ(Text(), "1 two 1");
    view->DoEditCommand(CScintillaView::ID_EDIT_UNDO);
    EXPECT_EQ(Text(), "one two one");

    // The selection is set to "two" (4..7) so the test can see it collapse to 0 when nothing is
    // found.
    Ctrl().SetSel(4, 7);
    view->OnReplaceAll("zzz", "y", false, false, false);
    // A failed replace-all counts one not-found, leaves the text alone, and still stores its find
    // text and a downward direction in the shared state.
    EXPECT_EQ(view->notFound, 1);
    EXPECT_EQ(Text(), "one two one");
    EXPECT_EQ(Ctrl().GetSelectionStart(), 0);
    EXPECT_EQ(Ctrl().GetSelectionEnd(), 0);
    EXPECT_EQ(GetFindReplaceState().findText, "zzz");
    EXPECT_TRUE(GetFindReplaceState().searchDown);
}

TEST_F(ViewTest, FindTextSimpleSkipsTheCurrentMatch) {
    SetText("aaa Word word");
    Ctrl().SetSel(0, 3);
    // Downward from a selection starts one on, so "aa" at 1 is next.
    EXPECT_TRUE(view->FindTextSimple("aa", true, false, false, false));
    // From the selection 0..3, the downward search starts at 1, where "aa" sits.
    EXPECT_EQ(Ctrl().GetSelectionStart(), 1);
    EXPECT_TRUE(view->FindTextSimple("word", true, true, true, false));
    // From 1..3 this call passes "Word" at 4 and stops at the lowercase "word" at 9, so it matched
    // case.
    EXPECT_EQ(Ctrl().GetSelectionStart(), 9);
    EXPECT_TRUE(view->FindTextSimple("WORD", false, false, true, false));   // upward, any case
    // Searching upward from 9 with any case finds "Word" at 4.
    EXPECT_EQ(Ctrl().GetSelectionStart(), 4);
    EXPECT_FALSE(view->FindTextSimple("zzz", true, false, false, false));
    EXPECT_EQ(Ctrl().GetSelectionStart(), 4);   // selection kept when nothing is found
    EXPECT_TRUE(view->FindTextSimple("w(o)rd", true, true, false, true));
    // With a regular expression, the whole match is selected, not the group in parentheses.
    EXPECT_EQ(Ctrl().GetSelText(), "word");
}

TEST_F(ViewTest, ReplaceSelReplacesOnlyAnExactSelection) {
    SetText("cat cat cat");
    // The selection is exactly "cat" (0..3), so it is replaced and the next "cat", at 4, becomes
    // the selection.
    Ctrl().SetSel(0, 3);
    view->OnReplaceSel("cat", true, true, false, false, "dog");
    EXPECT_EQ(Text(), "dog cat cat");
    EXPECT_EQ(Ctrl().GetSelectionStart(), 4);   // the next one is selected
    // " cat" is not exactly the find text, so nothing is replaced.
    Ctrl().SetSel(3, 7);   // " cat": more than the text
    view->OnReplaceSel("cat", true, true, false, false, "dog");
    EXPECT_EQ(Text(), "dog cat cat");
    // With a regular expression the groups are substituted.
    Ctrl().SetSel(4, 7);
    // Selection 4..7 holds "cat"; the group "a" fills \1 to give "<a>", and the next match, at 8,
    // is selected.
    view->OnReplaceSel("c(a)t", true, true, false, true, "<\\1>");
    EXPECT_EQ(Text(), "dog <a> cat");
    EXPECT_EQ(Ctrl().GetSelectionStart(), 8);
}

TEST_F(ViewTest, RepeatUsesTheSharedState) {
    SetText("x1 x2 x3");
    Ctrl().SetSel(0, 0);
    // The first find from caret 0 selects the "x" at 0 and stores "x" as the shared find text.
    view->OnFindNext("x", true, false, false, false);
    EXPECT_EQ(Ctrl().GetSelectionStart(), 0);
    view->DoEditCommand(CScintillaView::ID_EDIT_REPEAT);
    EXPECT_EQ(Ctrl().GetSelectionStart(), 3);
    view->DoEditCommand(CScintillaView::ID_EDIT_REPEAT);
    // The repeats select 3 and then 6; the last has nothing after 6 and counts one not-found.
    view->DoEditCommand(CScintillaView::ID_EDIT_REPEAT);
    EXPECT_EQ(view->notFound, 1);
}

TEST_F(ViewTest, FindDialogOffersOneLineSelectionsOnly) {
    GetFindReplaceState().findText = "previous";
    SetText("first line\nsecond line");
    Ctrl().SetSel(0, 5);
    // A selection inside one line is offered as the find text.
    EXPECT_EQ(view->InitialFindText(), "first");
    // 0..15 spans the newline at 10, so the stored find text "previous" is offered instead.
    Ctrl().SetSel(0, 15);
    EXPECT_EQ(view->InitialFindText(), "previous");
    // Without an installed dialog nothing opens and nothing breaks.
    view->DoEditCommand(CScintillaView::ID_EDIT_FIND);
    EXPECT_EQ(GetFindReplaceState().dialog, nullptr);
}

TEST_F(ViewTest, MarginClickTogglesTheFoldOfItsLine) {
    SetText("head\n  body\n  body\nend\n");
    Ctrl().SendMessage(SCI_SETFOLDLEVEL, 0, 1024 | 0x2000);
    Ctrl().SendMessage(SCI_SETFOLDLEVEL, 1, 1025);
    Ctrl().SendMessage(SCI_SETFOLDLEVEL, 2, 1025);
    Ctrl().SendMessage(SCI_SETFOLDLEVEL, 3, 1024);
    wxStyledTextEvent click(wxEVT_STC_MARGINCLICK, view->GetStc()->GetId());
    click.SetEventObject(view->GetStc());
    click.SetPosition(2);
    click.SetMargin(0);
    view->GetStc()->ProcessWindowEvent(click);
    EXPECT_EQ(Ctrl().SendMessage(SCI_GETFOLDEXPANDED, 0), 0);
    view->GetStc()->ProcessWindowEvent(click);
    EXPECT_EQ(Ctrl().SendMessage(SCI_GETFOLDEXPANDED, 0), 1);
}

TEST_F(ViewTest, NotificationsReachTheirOperation) {
    view->GetStc()->SetFocus();
    wxStyledTextEvent added(wxEVT_STC_CHARADDED, view->GetStc()->GetId());
    added.SetEventObject(view->GetStc());
    // A char-added event on the focused control reaches the view's hook exactly once.
    view->GetStc()->ProcessWindowEvent(added);
    EXPECT_EQ(view->charAdded, 1);
}

TEST_F(ViewTest, LoadAndSaveKeepBytes) {
    // The explicit length keeps the embedded NUL byte instead of ending the string there; the
    // bytes also hold CRLF and UTF-8 to show that load and save keep them unchanged.
    const std::string bytes = std::string("line\r\nzw\xC3\xB6lf\n\0tail", 17);
    const std::string path = WriteFile("in.txt", bytes);
    wxString error;
    ASSERT_TRUE(view->LoadFile(path, &error)) << error;
    EXPECT_EQ(Text(), bytes);
    // A fresh load leaves nothing to undo, the caret at 0 and the text editable.
    EXPECT_EQ(Ctrl().SendMessage(SCI_CANUNDO), 0);
    EXPECT_EQ(Ctrl().GetCurrentPos(), 0);
    EXPECT_EQ(Ctrl().SendMessage(SCI_GETREADONLY), 0);
    ASSERT_TRUE(view->SaveFile(Path("out.txt"), &error)) << error;
    EXPECT_EQ(ReadFile(Path("out.txt")), bytes);

    EXPECT_FALSE(view->LoadFile(Path("missing.txt"), &error));
    EXPECT_TRUE(error.Contains("missing.txt"));
    // The failed load names the missing file in its error and keeps the previous text.
    EXPECT_EQ(Text(), bytes);   // the failed load left the text alone

    view->ClearContents();
    EXPECT_EQ(Text(), "");
    // Clearing the contents also leaves no undo history.
    EXPECT_EQ(Ctrl().SendMessage(SCI_CANUNDO), 0);
}

TEST_F(ViewTest, FailedSaveKeepsTheOldFile) {
    const std::string path = WriteFile("keep.txt", "old contents");
    SetText(std::string(200000, 'x'));
    wxString error;
    {
        // The limit applies only inside the braces, so the 200000-byte save fails while the later
        // read is not limited.
        qtest::ScopedFileSizeLimit limit(1000);
        EXPECT_FALSE(view->SaveFile(path, &error));
    }
    EXPECT_FALSE(error.empty());
    // The failed save leaves the file as it was.
    EXPECT_EQ(ReadFile(path), "old contents");
}

}  // namespace
