// Case and line commands of the editor view on a real component.
#include "CommandsFixture.h"

#include "platform/KeyInput.h"

#include <wx/clipbrd.h>

#include <fstream>
#include <functional>

#include <unistd.h>

using namespace cmdtest;

namespace {

// One row of the case table: the UTF-8 text, the selection before the command, the TovView command
// to run and the text it must leave. The name labels the row in failure output through
// SCOPED_TRACE.
struct CaseRow {
    const char* name;
    std::string text;
    int anchor, caret;               // selection before the command
    // A pointer to a member that takes no arguments, so every case command fits one row type and
    // is called as (view->*r.command)().
    void (TovView::*command)();
    std::string expected;
};

// The text the primary selection offers (empty when there is none).
wxString PrimarySelection() {
    // While this flag is set, Open and GetData read the primary selection instead of the
    // clipboard. It is cleared again before returning so later clipboard calls in the same process
    // see the clipboard.
    wxTheClipboard->UsePrimarySelection(true);
    wxString primary;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        // When nothing offers text, GetData fails and primary stays empty. A failed Open gives the
        // same empty result.
        if (wxTheClipboard->GetData(data)) primary = data.GetText();
        wxTheClipboard->Close();
    }
    wxTheClipboard->UsePrimarySelection(false);
    return primary;
}

}  // namespace

TEST_F(ViewTest, CaseCommandsOnTheSelection) {
    // Every letter follows the Unicode case rules, including mappings that change
    // a character's byte length ("\xC3\x9F" upper-cased is "SS").
    const CaseRow rows[] = {
        {"upper", "caf\xC3\xA9 stra\xC3\x9F" "e \xC3\xA9" "clair", 0, 21, &TovView::UpperCase,
         "CAF\xC3\x89 STRASSE \xC3\x89" "CLAIR"},
        {"lower", "ABC \xC3\x89" "COLE", 4, 10, &TovView::LowerCase, "ABC \xC3\xA9" "cole"},
        {"capitalize", "hELLO wORLD", 0, 11, &TovView::Capitalize, "Hello World"},
        {"capitalize a two-byte first letter", "\xC3\xA9lan vital", 0, 11, &TovView::Capitalize,
         "\xC3\x89lan Vital"},
        {"capitalize, non-ASCII after a blank", "CAF\xC3\x89 \xC3\xBC" "ber", 0, 11, &TovView::Capitalize,
         "Caf\xC3\xA9 \xC3\x9C" "ber"},
        {"capitalize only inside the selection", "one two three", 4, 7, &TovView::Capitalize, "one Two three"},
        {"sentensize at the start: ? is no sentence end", "one. two? three. four", 0, 21, &TovView::Sentensize,
         "one. Two? three. Four"},
        {"sentensize raises a non-ASCII letter and leaves the next one", "one. \xC3\xA9lan", 0, 10,
         &TovView::Sentensize, "one. \xC3\x89lan"},
        {"sentensize: an upper-case non-ASCII letter ends the state", "one. \xC3\x89lan", 0, 10,
         &TovView::Sentensize, "one. \xC3\x89lan"},
        {"sentensize raises the letter after a selection ending in a period", "ab.cd", 0, 3, &TovView::Sentensize,
         "ab.Cd"},
        {"sentensize raises the first letter after an earlier period", "x. ab. cd", 3, 9, &TovView::Sentensize,
         "x. Ab. Cd"},
        {"sentensize keeps the first letter after an earlier word", "x ab. cd", 2, 8, &TovView::Sentensize,
         "x ab. Cd"},
        {"sentensize: a non-ASCII letter before the range is a word", "\xC3\xA9. \xC3\xA9 ab", 6, 9,
         &TovView::Sentensize, "\xC3\xA9. \xC3\xA9 ab"},
        {"invert keeps digits and punctuation", "aB1, \xC3\xA9Z \xC3\x9F", 0, 11, &TovView::InvertCase,
         "Ab1, \xC3\x89z SS"},
    };
    // Offsets are bytes. In the first row "café straße éclair" is 21 bytes, because é and ß take
    // two bytes each, so 0 to 21 selects all of it.
    for (const CaseRow& r : rows) {
        SCOPED_TRACE(r.name);
        // SetText also clears read-only and puts the caret at 0, so no row depends on the one
        // before it.
        SetText(r.text);
        Select(r.anchor, r.caret);
        (view->*r.command)();
        EXPECT_EQ(Text(), r.expected);
        // Every row has a non-empty selection, so no whole-document question may be asked.
        EXPECT_TRUE(prompt.questions.empty());
        // One undo step restores the text.
        if (r.expected != r.text) Send(SCI_UNDO);
        // Rows whose command leaves the text as it was skip the undo, and this check then only
        // confirms that the text is untouched.
        EXPECT_EQ(Text(), r.text);
    }
}

// The changed range is selected again, and a middle click elsewhere pastes the
// new text: the primary selection is offered from the changed document.
TEST_F(ViewTest, CaseCommandSelectsTheChangedTextAndOffersItAsPrimary) {
    // "straße" spans bytes 2 to 9 because "ß" is two bytes. "STRASSE" is also seven bytes, so the
    // reselected range is again 2 to 9.
    SetText("x stra\xC3\x9F" "e y");
    Select(2, 9);
    view->UpperCase();
    EXPECT_EQ(Text(), "x STRASSE y");
    EXPECT_EQ(SelStart(), 2);
    EXPECT_EQ(SelEnd(), 9);
    // This reads the primary selection the way another program would, after the document changed.
    // It must hold the new upper-case text.
    EXPECT_EQ(PrimarySelection(), "STRASSE");
}

// With an empty selection (anchor and caret both at 3) each command asks once, with Convert and
// Cancel buttons, before it touches the whole document. No leaves the text as it is and Yes
// applies the command. For Sentensize only the letter after ". " is raised, so "again" becomes
// "Again" and "hello" stays.
TEST_F(ViewTest, CaseCommandsAskBeforeTheWholeDocument) {
    const struct {
        void (TovView::*command)();
        const char* question;
        std::string expected;
    } rows[] = {
        {&TovView::UpperCase, "Convert whole document to uppercase?", "HELLO WORLD. AGAIN"},
        {&TovView::LowerCase, "Convert whole document to lowercase?", "hello world. again"},
        {&TovView::Capitalize, "Capitalize whole document?", "Hello World. Again"},
        {&TovView::Sentensize, "Sentensize whole document?", "hello World. Again"},
        {&TovView::InvertCase, "Convert whole document to invert case?", "HELLO wORLD. AGAIN"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.question);
        for (int answer : {wxID_NO, wxID_YES}) {
            SetText("hello World. again");
            Select(3, 3);
            // The double hands out queued answers in order. With exactly one queued, a second
            // question would get the default No, and the size check below would catch it.
            prompt.questions.clear();
            prompt.answers = {answer};
            (view->*r.command)();
            // ASSERT rather than EXPECT, so questions[0] is never read from an empty vector.
            ASSERT_EQ(prompt.questions.size(), 1u);
            EXPECT_EQ(prompt.questions[0], wxString(r.question) + " [Convert/Cancel]");
            EXPECT_EQ(Text(), answer == wxID_YES ? r.expected : std::string("hello World. again"));
        }
    }
}

TEST_F(ViewTest, CaseCommandsOnARectangle) {
    SetText("abc def\nghi jkl\nmn\n");
    auto rectangle = [&](int anchor, int caret) {
        view->GetStc()->SetRectangularSelectionAnchor(anchor);
        view->GetStc()->SetRectangularSelectionCaret(caret);
    };
    rectangle(4, 13);   // columns 4 to 5 of lines 0 and 1
    view->Capitalize();
    EXPECT_EQ(Text(), "abc Def\nghi Jkl\nmn\n");
    rectangle(1, 10);   // columns 1 to 2
    view->InvertCase();
    EXPECT_EQ(Text(), "aBc Def\ngHi Jkl\nmn\n");

    // Every line of the rectangle changes, also when a piece changes its length.
    // ("\xEF\xAC\x81", the ligature fi, is "FI" in upper case: one byte less.)
    SetText("a. bc \xEF\xAC\x81\nd. ef \xEF\xAC\x81\nx. yz \xEF\xAC\x81\n");
    rectangle(0, 29);   // columns 0 to 7 of the three lines
    // "Bc", "Ef" and "Yz" follow a period and are raised. The ligature is left as it is.
    view->Sentensize();
    EXPECT_EQ(Text(), "a. Bc \xEF\xAC\x81\nd. Ef \xEF\xAC\x81\nx. Yz \xEF\xAC\x81\n");
    rectangle(0, 29);
    view->UpperCase();
    EXPECT_EQ(Text(), "A. BC FI\nD. EF FI\nX. YZ FI\n");
    EXPECT_TRUE(Send(SCI_SELECTIONISRECTANGLE));
    EXPECT_EQ(view->GetStc()->GetRectangularSelectionCaret(), 26);
    rectangle(3, 26);   // columns 3 to 8
    view->LowerCase();
    EXPECT_EQ(Text(), "A. bc fi\nD. ef fi\nX. yz fi\n");
    // One undo reverts the lower-casing of all three lines together.
    Send(SCI_UNDO);
    EXPECT_EQ(Text(), "A. BC FI\nD. EF FI\nX. YZ FI\n");
}

// Each command below would change this text if it ran: there are trailing blanks, blank lines, a
// leading tab and room for an insertion. The selection 0 to 3 keeps the case commands from asking
// about the whole document.
TEST_F(ViewTest, ReadOnlyDocumentRefusesEveryEdit) {
    SetText("a b\t \n\n\n\tx");
    Send(SCI_SETREADONLY, 1);
    Select(0, 3);
    view->UpperCase();
    view->Capitalize();
    view->InvertCase();
    view->TrimTrailingBlanks(0, -1, true, true);
    view->RemoveBlankLines(0, -1, false);
    view->ConvertTabsAndSpaces(0, -1, true);
    view->ConvertLeadingSpaces();
    view->InsertDateTime(5);
    EXPECT_EQ(Text(), "a b\t \n\n\n\tx");
    EXPECT_TRUE(prompt.reports.empty());   // the conversion is not even attempted
}

// TrimTrailingBlanks takes a first and a last line, where -1 reaches the last line as the rows
// show, followed by two flags: tabs first, then spaces.
TEST_F(ViewTest, TrimAndBlankLineCommands) {
    CAppSettings* s = GetAppSettings();
    const struct {
        const char* name;
        std::string text;
        bool includeTabSpace;
        std::function<void(TovView&)> run;
        std::string expected;
    } rows[] = {
        {"trim spaces keeps tabs", "a \t  \nb  \nc", true,
         [](TovView& v) { v.TrimTrailingBlanks(0, -1, false, true); }, "a \t\nb\nc"},
        {"trim tabs keeps spaces", "a  \t\t\nb\t \nc\t", true,
         [](TovView& v) { v.TrimTrailingBlanks(0, -1, true, false); }, "a  \nb\t \nc"},
        {"trim a line range only", "a \nb \nc ", true, [](TovView& v) { v.TrimTrailingBlanks(1, 1, true, true); },
         "a \nb\nc "},
        {"remove blank lines", "a\n\n \n\t\nb\n", true, [](TovView& v) { v.RemoveBlankLines(0, -1, false); },
         "a\nb\n"},
        {"duplicate blank lines keep one", "a\n\n\n\nb\n\nc", true,
         [](TovView& v) { v.RemoveBlankLines(0, -1, true); }, "a\n\nb\n\nc"},
        {"without includeTabSpace a tab line is not blank", "a\n\t\n\n\nb", false,
         [](TovView& v) { v.RemoveBlankLines(0, -1, false); }, "a\n\t\nb"},
        {"without includeTabSpace an unterminated last line stays", "a\n\n", false,
         [](TovView& v) { v.RemoveBlankLines(0, -1, false); }, "a\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // These are shared application settings. The fixture saves both fields in SetUp and
        // restores them in TearDown.
        s->includeTabSpace = r.includeTabSpace;
        s->duplicateLineNum = 1;
        SetText(r.text);
        r.run(*view);
        EXPECT_EQ(Text(), r.expected);
        // Every row changes the text, so one undo step must give back the input.
        Send(SCI_UNDO);
        EXPECT_EQ(Text(), r.text);
    }
}

TEST_F(ViewTest, LineCommandsKeepMarkersOnUntouchedLines) {
    // The whole-document line commands put their edits in as few replacements
    // as they can; a marked line between two edits must keep its marker, and
    // CR LF line ends stay as they are.
    CAppSettings* s = GetAppSettings();
    s->includeTabSpace = true;
    s->duplicateLineNum = 1;
    const struct {
        const char* name;
        std::string text;
        int markedLine, markedLineAfter;
        std::function<void(TovView&)> run;
        std::string expected;
    } rows[] = {
        {"trim", "a  \r\nkeep\r\nb \r\nc\t \r\n", 1, 1,
         [](TovView& v) { v.TrimTrailingBlanks(0, -1, true, true); }, "a\r\nkeep\r\nb\r\nc\r\n"},
        {"remove blank lines", "a\n\nkeep\n \nb\n", 2, 1, [](TovView& v) { v.RemoveBlankLines(0, -1, false); },
         "a\nkeep\nb\n"},
        {"leading spaces to tabs", "    a\nkeep\n     b\n  c\n", 1, 1, [](TovView& v) { v.ConvertLeadingSpaces(); },
         "\ta\nkeep\n\t b\n  c\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SetText(r.text);
        // Marker bits left over from an earlier row could make the check below pass by chance; -1
        // removes markers of every number.
        Send(SCI_MARKERDELETEALL, static_cast<uptr_t>(-1));
        // With width 4, ConvertLeadingSpaces turns "    a" into "\ta" and "     b" into "\t b",
        // and leaves "  c" as it is.
        Send(SCI_SETTABWIDTH, 4);
        Send(SCI_MARKERADD, r.markedLine, 1);
        r.run(*view);
        EXPECT_EQ(Text(), r.expected);
        EXPECT_EQ(Send(SCI_MARKERGET, r.markedLineAfter) & 2, 2);
        Send(SCI_UNDO);
        EXPECT_EQ(Text(), r.text);
    }
}

// Each row starts from "one\ntwo\nthree", where "two" is bytes 4 to 6 and "three" starts at 8. A
// caretLine of -1 skips the line check.
TEST_F(ViewTest, MoveDuplicateAndIndentLines) {
    const struct {
        const char* name;
        int anchor, caret;
        void (TovView::*command)();
        std::string expected;
        int caretLine;
    } rows[] = {
        {"move up on the first line does nothing", 1, 1, &TovView::MoveLineUp, "one\ntwo\nthree", 0},
        {"move down on the last line does nothing", 9, 9, &TovView::MoveLineDown, "one\ntwo\nthree", 2},
        {"move up", 5, 5, &TovView::MoveLineUp, "two\none\nthree", 0},
        {"move down", 5, 5, &TovView::MoveLineDown, "one\nthree\ntwo", 2},
        {"duplicate line", 5, 5, &TovView::DuplicateLine, "one\ntwo\ntwo\nthree", 1},
        {"duplicate selection", 4, 7, &TovView::DuplicateSelection, "one\ntwotwo\nthree", 1},
        {"indent inside one line indents the line", 5, 6, &TovView::IncreaseIndent, "one\n\ttwo\nthree", 1},
        {"indent over two lines indents both", 1, 6, &TovView::IncreaseIndent, "\tone\n\ttwo\nthree", -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SetText("one\ntwo\nthree");
        Select(r.anchor, r.caret);
        (view->*r.command)();
        EXPECT_EQ(Text(), r.expected);
        if (r.caretLine >= 0) {
            EXPECT_EQ(view->GetCurrentLine(), r.caretLine);
        }
    }
    // A selection inside one line is dropped by the indent.
    SetText("one\ntwo");
    Select(5, 6);
    view->IncreaseIndent();
    EXPECT_EQ(SelStart(), SelEnd());
    view->DecreaseIndent();
    EXPECT_EQ(Text(), "one\ntwo");
}

namespace {

// The memory the process holds now, in bytes.
long long ResidentBytes() {
    // /proc/self/statm gives sizes in pages, and its second field is the resident set. If the file
    // cannot be read, resident stays 0.
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace

// Ctrl+Shift+End and Ctrl+Shift+Home typed in a large document select at once:
// the text is offered as the primary selection and made only when another
// program asks for it, instead of being copied there at every such key.
TEST_F(ViewTest, LargeSelectionsByKeysOfferThePrimarySelection) {
    std::string text;
    const std::string line = "a line of a large document, long enough to fill it\n";
    while (text.size() < (16u << 20)) text += line;
    SetText(text);
    wxWindow* top = wxGetTopLevelParent(view->GetStc());
    // The window must be on screen before synthetic key presses reach the control. PumpUntil runs
    // events until the check holds or its limit of 30 runs out.
    top->Show();
    ASSERT_TRUE(qtest::PumpUntil([&] { return view->GetStc()->IsShownOnScreen(); }, 30));
    view->GetStc()->SetFocus();
    const int length = static_cast<int>(text.size());
    const struct {
        const char* name;
        int key, modifiers, start, caret;
    } rows[] = {
        {"Ctrl+Shift+End", WXK_END, wxMOD_CONTROL | wxMOD_SHIFT, 1000, length},
        {"Ctrl+Shift+Home", WXK_HOME, wxMOD_CONTROL | wxMOD_SHIFT, length - 10, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Select(r.start, r.start);
        qtest::PumpEvents();
        // Events are pumped first so that work left over from Select is not counted in the growth
        // measured after the key.
        const long long before = ResidentBytes();
        ASSERT_TRUE(platform::SendKeyPress(view->GetStc(), r.key, r.modifiers));
        qtest::PumpEvents();
        EXPECT_EQ(static_cast<int>(Send(SCI_GETANCHOR)), r.start);
        EXPECT_EQ(Caret(), r.caret);
        // Growth must stay under a quarter of the text, about 4 MiB here, so copying the whole 16
        // MiB selection at once would fail this check.
        EXPECT_LT(ResidentBytes() - before, static_cast<long long>(text.size()) / 4)
            << "the selection was copied at once";
    }
    // Asked for, the primary selection is the selected text.
    SetText("first line\nsecond line\n");
    // "first " is 6 bytes, so Ctrl+Shift+End from 6 selects "line\nsecond line\n".
    Select(6, 6);
    ASSERT_TRUE(platform::SendKeyPress(view->GetStc(), WXK_END, wxMOD_CONTROL | wxMOD_SHIFT));
    qtest::PumpEvents();
    EXPECT_EQ(PrimarySelection(), "line\nsecond line\n");
}
