// The editor view's hooks between commands: smart cut and copy, the clipboard
// history, Go To Line, comment styles in re-indentation, the markup unindent,
// the block reformat after "}", the fold-hover redraw and the end-of-line check.
#include "core/MessageBoxes.h"
#include "core/CommandIds.h"
#include "controls/DlgGotoLine.h"
#include "mainframe/PanClipboard.h"
#include "tests/indent/IndentFixture.h"

#include <wx/clipbrd.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

namespace {

using namespace indenttest;


// wxClipboard takes ownership of the data object. If the clipboard can't be opened, the ASSERT
// returns from this function at once.
void PutClipboardText(const wxString& text) {
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

wxString ClipboardText() {
    wxTextDataObject data;
    if (!wxTheClipboard->Open()) return "<busy>";
    const bool ok = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    return ok ? data.GetText() : wxString("<none>");
}

// It stands in for the message boxes. Ask records its text and answers 0, AskRename declines, and
// ChooseFilesToSave cancels.
class RecordingMessageBox : public IMessageBox {
public:
    int Ask(const wxString& text, const wxString&, long, const std::vector<wxString>&) override {
        texts.push_back(text);
        return 0;
    }
    bool AskRename(const wxString&, bool, wxString&) override { return false; }
    int ChooseFilesToSave(const std::vector<wxString>&, const std::vector<wxString>&, std::vector<bool>&) override {
        return wxID_CANCEL;
    }
    std::vector<wxString> texts;
};

using ViewHooksTest = IndentTest;

// With smartCopy on and an empty selection, copy and cut take the caret's whole line with its
// "\n". For example, caret 5 lies inside "two" (bytes 4 to 7), so the clipboard gets "two\n".
TEST_F(ViewHooksTest, SmartCutAndCopyTakeTheWholeLineWithoutSelection) {
    struct Row {
        const char* name;
        int smartCopy;
        int id;          // the Edit command
        int selStart, selEnd;
        const char* clipboard;
        const char* textAfter;
    };
    const std::string text = "one\ntwo\nthree\n";
    const Row rows[] = {
        {"copy line", 1, CScintillaView::ID_EDIT_COPY, 5, 5, "two\n", "one\ntwo\nthree\n"},
        {"cut line", 1, CScintillaView::ID_EDIT_CUT, 5, 5, "two\n", "one\nthree\n"},
        {"copy selection", 1, CScintillaView::ID_EDIT_COPY, 4, 6, "tw", "one\ntwo\nthree\n"},
        {"cut selection", 1, CScintillaView::ID_EDIT_CUT, 4, 6, "tw", "one\no\nthree\n"},
        {"copy nothing, switch off", 0, CScintillaView::ID_EDIT_COPY, 5, 5, "sentinel", "one\ntwo\nthree\n"},
        {"cut nothing, switch off", 0, CScintillaView::ID_EDIT_CUT, 5, 5, "sentinel", "one\ntwo\nthree\n"},
    };
    // The clipboard is reset to "sentinel" on every row, so a row whose command copies nothing
    // shows "sentinel" rather than the last row's text.
    for (const Row& r : rows) {
        settings->GetEditorSettings()->smartCopy = r.smartCopy;
        PutClipboardText("sentinel");
        Ctrl().SetText(text);
        Ctrl().SetSel(r.selStart, r.selEnd);
        // DoEditCommand is expected to report true even when smartCopy is off and nothing was
        // copied.
        EXPECT_TRUE(view->DoEditCommand(r.id)) << r.name;
        EXPECT_EQ(ClipboardText(), r.clipboard) << r.name;
        EXPECT_EQ(Text(), r.textAfter) << r.name;
    }
}

TEST_F(ViewHooksTest, ClipboardHistoryRecordsDistinctConsecutiveTexts) {
    auto* pane = new PanClipboard(frame, wxID_ANY);
    settings->clipboard = true;
    // A text equal to the entry before it is dropped, but a repeat after a different text is kept.
    // So "A", "A", "B", "A" gives the three entries A, B, A.
    for (const char* text : {"A", "A", "B", "A"}) pane->CaptureClipboard(text);
    ASSERT_EQ(pane->GetEntryCount(), 3u);
    EXPECT_EQ(pane->GetEntry(0), "A");
    EXPECT_EQ(pane->GetEntry(1), "B");
    EXPECT_EQ(pane->GetEntry(2), "A");

    // A text of several lines: its first line in the list, all of it below.
    pane->CaptureClipboard("first\r\nsecond\nthird");
    // The entry's label is its first line, cut at "\r\n" as well as "\n". The shown text keeps
    // every line.
    ASSERT_EQ(pane->GetEntryCount(), 4u);
    EXPECT_EQ(pane->GetEntryLabel(3), "first");
    EXPECT_EQ(pane->GetShownText(), "first\r\nsecond\nthird");
    // A text that starts with a line break gets an empty label.
    EXPECT_EQ(PanClipboard::MakeLabel("\nafter a break"), "");

    // With the monitor off nothing is recorded.
    settings->clipboard = false;
    pane->CaptureClipboard("C");
    EXPECT_EQ(pane->GetEntryCount(), 4u);
}

class GotoLineTest : public IndentTest {
protected:
    // The modal runner is cleared so its lambda, which refers to locals of a finished test, can't
    // be called again.
    void TearDown() override {
        DlgGotoLine::SetModalRunner(nullptr);
        IndentTest::TearDown();
    }
    // The command reaches the view as a menu event, the same way the menu sends it.
    void RunGotoLine() {
        wxCommandEvent command(wxEVT_MENU, cmd::ID_GOTO_LINE);
        view->ProcessEvent(command);
    }
};

TEST_F(GotoLineTest, MovesToTheEnteredLineAndRevealsIt) {
    Ctrl().SetText(std::string("a {\n\tb\n\tc\n}\nlast"));
    EnsureStyledToLine(Ctrl(), 4);
    Ctrl().SetSel(5, 5);   // line 2 counted from 1
    Ctrl().SendMessage(SCI_TOGGLEFOLD, 0);   // lines 2 to 4 hidden
    ASSERT_EQ(Ctrl().SendMessage(SCI_GETLINEVISIBLE, 2), 0);

    struct Row {
        int answer;     // DlgGotoLine::IDOK or IDCANCEL
        int entered;
        int caretLine;  // expected, counted from 0
    };
    const Row rows[] = {
        {DlgGotoLine::IDOK, 3, 2},
        {DlgGotoLine::IDCANCEL, 5, 2},
        {DlgGotoLine::IDOK, 0, 2},    // below 1: nothing
        {DlgGotoLine::IDOK, 5, 4},
        {DlgGotoLine::IDOK, 99, 4},   // beyond the end: the last line
    };
    wxString prompt;
    int shownLine = 0, lineCount = 0;
    for (const Row& r : rows) {
        // The runner replaces the dialog's modal loop. It records what the view filled in, writes
        // the row's entry into the dialog, and returns the row's answer as if a button had been
        // pressed.
        DlgGotoLine::SetModalRunner([&](DlgGotoLine& dialog) {
            prompt = dialog.m_prompt;
            shownLine = dialog.m_line;
            lineCount = dialog.m_lineCount;
            dialog.m_line = r.entered;
            return r.answer;
        });
        const int before = Ctrl().LineFromPosition(Ctrl().GetCurrentPos());
        RunGotoLine();
        // The dialog is handed the caret's current line counted from 1.
        EXPECT_EQ(shownLine, before + 1);
        EXPECT_EQ(lineCount, 5);
        EXPECT_EQ(prompt, "Please enter line number:(1 - 5)");
        EXPECT_EQ(Ctrl().LineFromPosition(Ctrl().GetCurrentPos()), r.caretLine) << r.entered;
        if (r.answer == DlgGotoLine::IDOK && r.entered == 3) {
            EXPECT_NE(Ctrl().SendMessage(SCI_GETLINEVISIBLE, 2), 0);   // the fold opened
        }
    }
}

TEST_F(GotoLineTest, DialogAcceptsOnlyLinesFromOneToTheCount) {
    RecordingMessageBox box;
    // Validation messages go to the recording box, so the test can read them without any window
    // appearing.
    SetMessageBox(&box);
    DlgGotoLine dialog;
    ASSERT_TRUE(dialog.Create(frame));
    dialog.m_prompt = "Please enter line number:(1 - 120)";
    dialog.m_line = 7;
    dialog.m_lineCount = 120;
    dialog.TransferDataToWindow();
    EXPECT_EQ(dialog.GetLineEdit()->GetValue(), "7");
    struct Row {
        const char* typed;
        bool accepted;
        const char* message;
    };
    const Row rows[] = {
        {"0", false, "Please enter an integer between 1 and 120."},
        {"121", false, "Please enter an integer between 1 and 120."},
        {"1", true, ""},
        {" 120 ", true, ""},
        {"12x", false, "Please enter an integer."},
        {"", false, "Please enter an integer."},
    };
    for (const Row& r : rows) {
        box.texts.clear();
        // ChangeValue replaces the text without sending a change event, so only
        // TransferDataFromWindow judges it.
        dialog.GetLineEdit()->ChangeValue(r.typed);
        EXPECT_EQ(dialog.TransferDataFromWindow(), r.accepted) << r.typed;
        // An accepted entry produces no message and is stored as its number. For example, " 120 "
        // with its spaces is accepted and becomes 120.
        if (r.accepted) {
            EXPECT_TRUE(box.texts.empty()) << r.typed;
            EXPECT_EQ(dialog.m_line, wxAtoi(r.typed)) << r.typed;
        } else {
            // A rejected entry produces exactly one message. A number outside 1 to 120 gets the
            // range message, while an empty field or one holding other characters gets the integer
            // message.
            ASSERT_EQ(box.texts.size(), 1u) << r.typed;
            EXPECT_EQ(box.texts[0], r.message) << r.typed;
        }
    }
    // The box is unhooked before it goes out of scope at the end of the test.
    SetMessageBox(nullptr);
    dialog.Destroy();
}

TEST_F(ViewHooksTest, CommentStylesFollowTheViewsLanguage) {
    struct Row {
        int language;
        int first, last;
    };
    // Each row gives a language number and its expected pair of comment styles. A pair of -1 and
    // -1 is what languages without such styles are expected to report.
    const Row rows[] = {{3, 1, 3}, {89, 1, 3}, {90, 1, 3}, {31, 1, 2}, {91, 42, 44}, {1, -1, -1}, {5, -1, -1}};
    for (const Row& r : rows) {
        view->ApplyLanguage(r.language);
        int a = 0, b = 0;
        view->GetCommentStyles(a, b);
        EXPECT_EQ(a, r.first) << r.language;
        EXPECT_EQ(b, r.last) << r.language;
    }
}

TEST_F(ViewHooksTest, ReIndentAlignsBlockCommentBodiesWithTheirFirstLine) {
    view->ApplyLanguage(3);
    Ctrl().SetText(std::string("void f() {\n"
                               "/**\n"
                               "      * doc\n"
                               "   */\n"
                               "/*\n"
                               "        body\n"
                               "*/\n"
                               "x;\n"
                               "}\n"));
    view->ReIndent(0, -1, false, false);
    // The comment lines move with their opener to the block's one-tab indentation, whatever
    // columns they had before. Code after the comments is indented as usual.
    EXPECT_EQ(Text(), "void f() {\n"
                      "\t/**\n"
                      "\t * doc\n"
                      "\t */\n"
                      "\t/*\n"
                      "\tbody\n"
                      "\t*/\n"
                      "\tx;\n"
                      "}\n");
}

TEST_F(ViewHooksTest, ReindentationCommandTakesTheSelectedLinesOrAll) {
    const std::string text = "a {\nb;\nc;\nd;\n}\n";
    Ctrl().SetText(text);
    // Positions 5 to 8 span "b;" and "c;", so only those two lines are re-indented and "d;" keeps
    // column 0. With an empty selection, the second command re-indents the whole text.
    Ctrl().SetSel(5, 8);   // lines 1 and 2
    wxCommandEvent command(wxEVT_MENU, cmd::ID_REINDENTATION);
    view->ProcessEvent(command);
    EXPECT_EQ(Text(), "a {\n\tb;\n\tc;\nd;\n}\n");
    Ctrl().SetSel(0, 0);
    view->ProcessEvent(command);
    EXPECT_EQ(Text(), "a {\n\tb;\n\tc;\n\td;\n}\n");
}

TEST_F(ViewHooksTest, ClosingTagThatStartsItsLineTakesItsParentsIndentation) {
    settings->GetEditorSettings()->smartQuote = 0;
    struct Row {
        int language;
        const char* before;   // the caret at the end
        const char* typed;
        const char* after;
    };
    // The ">" that completes a closing tag standing alone on its line moves that line back one
    // level, to its parent's column. For example, "\t\t</b" becomes "\t</b>".
    const Row rows[] = {
        {5, "<a>\n\t<b>\n\t\tx\n\t\t</b", ">", "<a>\n\t<b>\n\t\tx\n\t</b>"},
        {4, "<div>\n\t<p>\n\t\tx\n\t\t</p", ">", "<div>\n\t<p>\n\t\tx\n\t</p>"},
        // the ">" of an opening tag, and a closing tag after other text, stay
        {5, "<a>\n\t<b>\n\t\t<c", ">", "<a>\n\t<b>\n\t\t<c>"},
        {5, "<a>\n\t<b>\n\t\tx </b", ">", "<a>\n\t<b>\n\t\tx </b>"},
        // not a markup language: nothing, even where the hypertext lexer colours it
        {1, "<a>\n\t<b>\n\t\tx\n\t\t</b", ">", "<a>\n\t<b>\n\t\tx\n\t\t</b>"},
        {29, "<p>\n\t<b>\n\t\tx\n\t\t</b", ">", "<p>\n\t<b>\n\t\tx\n\t\t</b>"},
    };
    for (const Row& r : rows) {
        view->ApplyLanguage(r.language);
        const std::string before = r.before;
        SetTextAt(before, static_cast<int>(before.size()));
        Type(r.typed);
        EXPECT_EQ(Text(), r.after) << r.language << " " << r.before;
        // The unindent is done as the ">" is typed, and none is left pending for later.
        EXPECT_FALSE(view->IsUnindentPending());
    }
}

TEST_F(ViewHooksTest, AutoReformatReformatsTheClosedBlockAtOnce) {
    settings->GetEditorSettings()->smartQuote = 0;
    settings->autoReformat = true;
    settings->trimTrailingSpaces = true;
    settings->indentation = true;
    settings->removeBlankLine = false;
    settings->removesduplicatedBlankLine = false;
    settings->spaceTabConversion = 0;
    // The "}" closes the block on the last line, which is empty. The block's body has trailing
    // spaces and mixed indentation for the reformat to fix.
    const std::string before = "int f() {\nx;   \n      y;\n";
    SetTextAt(before + "\n", static_cast<int>(before.size()));
    Type("}");
    // With autoReformat on, the whole block is reformatted at once: trailing spaces are trimmed
    // and each body line gets one tab.
    EXPECT_EQ(Text(), "int f() {\n\tx;\n\ty;\n}\n");
    EXPECT_FALSE(view->IsUnindentPending());

    // Off: only the brace's own line is unindented.
    settings->autoReformat = false;
    // The caret sits after the lone tab, so typing "}" only removes that tab and sets the brace at
    // its header's column 0.
    SetTextAt(before + "\t\n", static_cast<int>(before.size()) + 1);
    Type("}");
    EXPECT_EQ(Text(), before + "}\n");
}

// Counts the redraws that a hovered fold header asks for.
class RedrawCountingView : public CQuilletEditorView {
public:
    // It counts each call and then runs the base redraw, so drawing still happens.
    void RedrawNow() override {
        ++redraws;
        CQuilletEditorView::RedrawNow();
    }
    int redraws = 0;
};

class FoldHoverTest : public IndentTest {
protected:
    // SetUp builds the view through this hook, so this test's view is a counting one.
    CQuilletEditorView* MakeView() override { return new RedrawCountingView; }
};

TEST_F(FoldHoverTest, NewHoveredFoldHeaderRedrawsTheView) {
    view->ApplyLanguage(3);
    view->GetStc()->SetSize(400, 300);
    Ctrl().SetText(std::string("a {\n\tb;\n}\nc;\n"));
    EnsureStyledToLine(Ctrl(), 4);
    // Margins 0 and 1 are given width 0 so that x = 5 falls on the text rather than a margin.
    for (int m : {0, 1}) Ctrl().SendMessage(SCI_SETMARGINWIDTHN, static_cast<uptr_t>(m), 0);
    const int h = static_cast<int>(Ctrl().SendMessage(SCI_TEXTHEIGHT, 0));
    auto move = [&](int x, int line) {
        wxMouseEvent e(wxEVT_MOTION);
        e.SetPosition(wxPoint(x, line * h + h / 2));
        e.SetEventObject(view->GetStc());
        view->GetStc()->GetEventHandler()->ProcessEvent(e);
    };
    // This cast holds because MakeView above returned a RedrawCountingView.
    auto& counting = static_cast<RedrawCountingView&>(*view);
    move(5, 1);    // inside the block: its header is hovered
    EXPECT_EQ(counting.redraws, 1);
    move(5, 0);    // the same header
    EXPECT_EQ(counting.redraws, 1);
    move(5, 3);    // outside any fold
    // Leaving every fold changes the hovered header to none, and that change counts as a new one,
    // so it redraws too.
    EXPECT_EQ(counting.redraws, 2);
}

}  // namespace

namespace {

using namespace indenttest;

using OccurrenceTest = IndentTest;

// A selection made with the keyboard is marked in idle time; a new selection of a
// text found once clears the marks.
TEST_F(OccurrenceTest, SelectionByKeysIsMarkedInIdleTime) {
    settings->showOccurrenceMarker = true;
    Ctrl().SetText(std::string("ab cd ab cd ab!"));
    Ctrl().SetSel(0, 0);
    // Each press is a key-down with Shift held, which extends the selection by one character.
    auto shiftRight = [&](int times) {
        for (int i = 0; i < times; ++i) {
            wxKeyEvent e(wxEVT_KEY_DOWN);
            e.m_keyCode = WXK_RIGHT;
            e.m_shiftDown = true;
            e.SetEventObject(view->GetStc());
            view->GetStc()->GetEventHandler()->ProcessEvent(e);
        }
    };
    auto marked = [&](int pos) { return Ctrl().SendMessage(SCI_INDICATORVALUEAT, 8, pos) != 0; };
    // Idle time goes by (as the view's wake timer brings it) until `done` holds;
    // the marking comes at most once per interval, so this may take seconds.
    auto idleUntil = [&](const std::function<bool()>& done) {
        // The loop gives up after 30 seconds and returns whether `done` ever held.
        return qtest::PumpUntil(
            [&] {
                wxIdleEvent e;
                view->ProcessEvent(e);
                return done();
            },
            30.0);
    };
    idleUntil([] { return true; });   // the first idle call starts the clock
    shiftRight(2);
    ASSERT_EQ(Ctrl().GetSelectionEnd(), 2);
    // The selection "ab" occurs at 0, 6 and 12, but not at 3, which holds "cd".
    ASSERT_TRUE(idleUntil([&] { return marked(0) && marked(6) && marked(12); }));
    EXPECT_FALSE(marked(3));

    Ctrl().SetSel(2, 2);
    shiftRight(3);   // " cd", at 2 and 8
    // The marks follow the new selection, so those of "ab" at 0 are gone.
    ASSERT_TRUE(idleUntil([&] { return marked(2) && marked(8); }));
    EXPECT_FALSE(marked(0));

    Ctrl().SetSel(13, 13);
    // "b!" occurs only at 13, so every mark is cleared.
    shiftRight(2);   // "b!", found once
    ASSERT_TRUE(idleUntil([&] { return !marked(0) && !marked(2) && !marked(6) && !marked(8) && !marked(12); }));
    for (int pos : {0, 2, 6, 8, 12}) EXPECT_FALSE(marked(pos)) << pos;
}

}  // namespace
