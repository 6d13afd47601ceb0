// The auto-completion and user lists driven by real key and character events.
#include "tests/autoc/AutoCFixture.h"

#include <functional>

using namespace autoctest;

namespace {

// Four items, so apple is index 0, apricot 1, banana 2 and cherry 3.
const char* const kFruit = "apple apricot banana cherry";

}  // namespace

TEST_F(AutoCTest, OpensWithNothingSelectedAndTypingSelectsTheMatch) {
    SetTextAt("x ", 2);
    Show(kFruit);
    ASSERT_TRUE(Active());
    ASSERT_NE(List(), nullptr);
    EXPECT_TRUE(List()->IsShown());
    EXPECT_EQ(List()->Length(), 4);
    // A list opened with nothing entered starts with no selection; the start position is the
    // caret, 2.
    EXPECT_EQ(Current(), -1);
    EXPECT_EQ(ctrl->SendMessage(SCI_AUTOCPOSSTART), 2);

    Type("a");
    // "a" selects the first item starting with it, apple; "apr" then narrows to apricot.
    EXPECT_EQ(Current(), 0);
    Type("pr");
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(Text(), "x apr");
    char current[64] = {0};
    // The message returns the length of the selected item: "apricot" has 7 characters, which fits
    // in the 64-byte buffer.
    EXPECT_EQ(ctrl->SendMessage(SCI_AUTOCGETCURRENTTEXT, 0, reinterpret_cast<sptr_t>(current)), 7);
    EXPECT_STREQ(current, "apricot");

    // Nothing starts with "aprz": the list hides itself.
    Type("z");
    EXPECT_FALSE(Active());
    EXPECT_EQ(Text(), "x aprz");
    // Hiding for lack of a match sends no cancel notification.
    EXPECT_EQ(Count(wxEVT_STC_AUTOCOMP_CANCELLED), 0);
}

TEST_F(AutoCTest, CharactersEnteredBeforeTheListSelectTheirItem) {
    SetTextAt("ch", 2);
    Show(kFruit, 2);
    // lenEntered 2 counts "ch" as already typed, so cherry is selected at once; the start position
    // stays at the caret, 2, not at the start of "ch".
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(ctrl->SendMessage(SCI_AUTOCPOSSTART), 2);

    // Ignoring case prefers an item that also matches the case.
    SetTextAt("Ba", 2);
    ctrl->SendMessage(SCI_AUTOCSETIGNORECASE, 1);
    Show("bad Bay", 2);
    // "Ba" matches both items when case is ignored; index 1, "Bay", wins because it also matches
    // the case.
    EXPECT_EQ(Current(), 1);
}

TEST_F(AutoCTest, MovementKeysMoveTheSelection) {
    SetTextAt("", 0);
    Show("a0 a1 a2 a3 a4 a5 a6 a7 a8 a9");
    struct Step {
        int key;
        int expected;
    };
    // From no selection, Down selects row 0 and Up stops at row 0. Page moves here go 5 rows, so
    // PageDown from 0 gives 5, then clamps at 9; PageUp from 9 gives 4.
    const Step steps[] = {
        {WXK_DOWN, 0}, {WXK_DOWN, 1}, {WXK_UP, 0}, {WXK_UP, 0}, {WXK_PAGEDOWN, 5},
        {WXK_PAGEDOWN, 9}, {WXK_PAGEUP, 4}, {WXK_HOME, 0}, {WXK_END, 9},
    };
    for (const Step& s : steps) {
        // Each movement key is handled in the key-down, so no character event follows.
        EXPECT_TRUE(Key(s.key));
        EXPECT_EQ(Current(), s.expected) << "key " << s.key;
    }
    EXPECT_TRUE(Active());
    EXPECT_EQ(Text(), "");
}

TEST_F(AutoCTest, TabAndEnterCompleteAndReportTheCharacter) {
    struct Row {
        int key;
        int ch;
    };
    for (const Row& r : {Row{WXK_TAB, 9}, Row{WXK_RETURN, 10}}) {
        seen.clear();
        SetTextAt("x ", 2);
        Show(kFruit);
        Type("apr");
        // Tab reports key 9 and Enter reports 10. The caret ends at 9, the length of "x apricot",
        // and the notification's position is the start, 2.
        EXPECT_TRUE(Key(r.key));
        EXPECT_FALSE(Active());
        EXPECT_EQ(Text(), "x apricot");
        EXPECT_EQ(ctrl->GetCurrentPos(), 9);
        const Seen* s = Last(wxEVT_STC_AUTOCOMP_SELECTION);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->key, r.ch);
        EXPECT_EQ(s->text, "apricot");
        EXPECT_EQ(s->position, 2);
        EXPECT_TRUE(s->hadVeto);
    }
}

TEST_F(AutoCTest, AcceptingWithNothingSelected) {
    // Enter, the keypad's Enter, Tab and the commands they run close the list
    // (the user's cancel) and insert nothing.
    const std::function<bool()> accepts[] = {
        [this] { return Key(WXK_RETURN); },
        [this] { return Key(WXK_NUMPAD_ENTER); },
        [this] { return Key(WXK_TAB); },
        [this] { ctrl->SendMessage(SCI_NEWLINE); return true; },
        [this] { ctrl->SendMessage(SCI_TAB); return true; },
    };
    int row = 0;
    for (const auto& accept : accepts) {
        // The row index names which accept action failed.
        SCOPED_TRACE(row++);
        seen.clear();
        SetTextAt("x ", 2);
        Show(kFruit);
        ASSERT_TRUE(Active());
        EXPECT_TRUE(accept());
        EXPECT_FALSE(Active());
        EXPECT_EQ(Text(), "x ");
        EXPECT_EQ(ctrl->GetCurrentPos(), 2);
        EXPECT_EQ(Count(wxEVT_STC_AUTOCOMP_SELECTION), 0);
        // Each of the five actions counts as the user's cancel: one cancel notification and no
        // selection.
        EXPECT_EQ(Count(wxEVT_STC_AUTOCOMP_CANCELLED), 1);
    }
}

TEST_F(AutoCTest, EscapeCancelsAndSaysSo) {
    SetTextAt("x ", 2);
    Show(kFruit);
    Type("b");
    EXPECT_TRUE(Key(WXK_ESCAPE));
    EXPECT_FALSE(Active());
    EXPECT_EQ(Text(), "x b");
    EXPECT_EQ(Count(wxEVT_STC_AUTOCOMP_CANCELLED), 1);
    // The list window is gone only after pending events run, so List() is null only after this
    // pump.
    qtest::PumpEvents();
    EXPECT_EQ(List(), nullptr);

    // The message cancels without a notification.
    Show(kFruit);
    ctrl->SendMessage(SCI_AUTOCCANCEL);
    EXPECT_FALSE(Active());
    // The count stays at 1 from the Escape above.
    EXPECT_EQ(Count(wxEVT_STC_AUTOCOMP_CANCELLED), 1);
}

TEST_F(AutoCTest, BackspaceFollowsTheWordAndCancelsAtTheStart) {
    SetTextAt("x ", 2);
    ctrl->SendMessage(SCI_AUTOCSETCANCELATSTART, 0);
    Show(kFruit);
    Type("apr");
    EXPECT_EQ(Current(), 1);
    // Deleting "r" leaves "ap", whose first match is apple (0), and sends one char-deleted
    // notification.
    Key(WXK_BACK);
    EXPECT_TRUE(Active());
    EXPECT_EQ(Text(), "x ap");
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(Count(wxEVT_STC_AUTOCOMP_CHAR_DELETED), 1);
    Key(WXK_BACK);
    Key(WXK_BACK);
    // After three Backspaces the text is "x " and the caret is back at 2, where the list opened.
    EXPECT_TRUE(Active());   // back at the start, which does not cancel here
    Key(WXK_BACK);
    // The fourth Backspace deletes the space before the start, leaving "x", and closes the list.
    EXPECT_FALSE(Active());  // before the start
    EXPECT_EQ(Text(), "x");

    // Cancelling at the start position (the default): the first Backspace
    // that reaches the position where the list opened closes it.
    ctrl->SendMessage(SCI_AUTOCSETCANCELATSTART, 1);
    SetTextAt("x ap", 4);
    // With "ap" counted as entered, the start is the caret, 4; typing "r" moves the caret to 5 and
    // one Backspace returns it to 4, which closes the list.
    Show(kFruit, 2);
    Type("r");
    Key(WXK_BACK);
    EXPECT_FALSE(Active());
    EXPECT_EQ(Text(), "x ap");
}

TEST_F(AutoCTest, FillUpCharacterCompletesAndTheHostMayKeepItOut) {
    ctrl->AutoCSetFillUps("(.");
    for (bool veto : {false, true}) {
        seen.clear();
        vetoFillUp = veto;
        SetTextAt("x ", 2);
        Show(kFruit);
        // "ban" selects banana and "(" is a fill-up, so it completes the word; the veto decides
        // only whether "(" follows it.
        Type("ban(");
        EXPECT_FALSE(Active());
        EXPECT_EQ(Text(), veto ? "x banana" : "x banana(");
        const Seen* s = Last(wxEVT_STC_AUTOCOMP_SELECTION);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->key, '(');
    }
    // Cancellation and deletion notifications carry no veto.
    vetoFillUp = false;
    SetTextAt("x ", 2);
    Show(kFruit);
    Key(WXK_ESCAPE);
    ASSERT_NE(Last(wxEVT_STC_AUTOCOMP_CANCELLED), nullptr);
    // The handler sets the veto only when the event carries one, and a cancel does not.
    EXPECT_FALSE(Last(wxEVT_STC_AUTOCOMP_CANCELLED)->hadVeto);
}

TEST_F(AutoCTest, StopCharacterCancelsAndOtherKeysClose) {
    ctrl->SendMessage(SCI_AUTOCSTOPS, 0, reinterpret_cast<sptr_t>(";"));
    SetTextAt("x ", 2);
    Show(kFruit);
    Type("a;");
    EXPECT_FALSE(Active());
    // The stop character closes the list without completing, and the ';' is still inserted after
    // "a".
    EXPECT_EQ(Text(), "x a;");

    // A caret move is a command: the list closes and the caret moves.
    SetTextAt("x ", 2);
    Show(kFruit);
    Key(WXK_LEFT);
    EXPECT_FALSE(Active());
    EXPECT_EQ(ctrl->GetCurrentPos(), 1);
    // A modifier alone does not close it.
    Show(kFruit);
    Key(WXK_SHIFT, true);
    EXPECT_TRUE(Active());
}

TEST_F(AutoCTest, UserListReportsItsTypeAndLeavesTheText) {
    SetTextAt("x ", 2);
    const char* items = "one two";
    ctrl->SendMessage(SCI_USERLISTSHOW, 7, reinterpret_cast<sptr_t>(items));
    ASSERT_TRUE(Active());
    // From no selection, two Downs select index 1, "two".
    Key(WXK_DOWN);
    Key(WXK_DOWN);
    Key(WXK_RETURN);
    EXPECT_FALSE(Active());
    EXPECT_EQ(Text(), "x ");
    const Seen* s = Last(wxEVT_STC_USERLISTSELECTION);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->listType, 7);
    EXPECT_EQ(s->text, "two");
    // A user list inserts nothing and reports its type (7), the item, and the Enter key as 10.
    EXPECT_EQ(s->key, 10);
}

TEST_F(AutoCTest, DoubleClickOnAnItemCompletes) {
    SetTextAt("x ", 2);
    Show(kFruit);
    ASSERT_NE(List(), nullptr);
    wxWindow* rows = List()->GetInnerList();
    wxMouseEvent e(wxEVT_LEFT_DCLICK);
    // The point is one pixel into the third row, index 2, banana, counting from the list's
    // unscrolled top row.
    e.SetPosition(wxPoint(5, 2 * List()->GetItemHeight() + 1));
    e.SetEventObject(rows);
    rows->GetEventHandler()->ProcessEvent(e);
    qtest::PumpEvents();
    EXPECT_FALSE(Active());
    EXPECT_EQ(Text(), "x banana");
    ASSERT_NE(Last(wxEVT_STC_AUTOCOMP_SELECTION), nullptr);
    // Completing by mouse reports key 0.
    EXPECT_EQ(Last(wxEVT_STC_AUTOCOMP_SELECTION)->key, 0);
}

TEST_F(AutoCTest, CompletionByMessageAndSingleChoice) {
    SetTextAt("x ch", 4);
    Show(kFruit, 2);
    ctrl->SendMessage(SCI_AUTOCCOMPLETE);
    EXPECT_EQ(Text(), "x cherry");
    // Completing by message also reports key 0.
    EXPECT_EQ(Last(wxEVT_STC_AUTOCOMP_SELECTION)->key, 0);

    // One candidate with choose-single on goes in without a list.
    ctrl->SendMessage(SCI_AUTOCSETCHOOSESINGLE, 1);
    SetTextAt("x ba", 4);
    // The "?2" suffix is not inserted; only "banana" goes in.
    Show("banana?2", 2);
    EXPECT_FALSE(Active());
    EXPECT_EQ(Text(), "x banana");
}

TEST_F(AutoCTest, TheHostMayCancelOrReopenDuringTheSelection) {
    // A host that cancels the list while told of the choice keeps the text.
    auto cancel = [this](wxStyledTextEvent& e) {
        ctrl->SendMessage(SCI_AUTOCCANCEL);
        // Skip lets the fixture's handler record the notification as well.
        e.Skip();
    };
    ctrl->GetControl()->Bind(wxEVT_STC_AUTOCOMP_SELECTION, cancel);
    SetTextAt("x ", 2);
    Show(kFruit);
    Type("che");
    Key(WXK_TAB);
    // Cancelling during the notification leaves the typed "che" instead of "cherry".
    EXPECT_EQ(Text(), "x che");
    ctrl->GetControl()->Unbind(wxEVT_STC_AUTOCOMP_SELECTION, cancel);

    // A list the host opens while told of the choice stays open.
    auto reopen = [this](wxStyledTextEvent& e) {
        Show("inner list");
        e.Skip();
    };
    ctrl->GetControl()->Bind(wxEVT_STC_AUTOCOMP_SELECTION, reopen);
    SetTextAt("x ", 2);
    Show(kFruit);
    Type("che");
    Key(WXK_TAB);
    EXPECT_TRUE(Active());
    ASSERT_NE(List(), nullptr);
    // The first item of the reopened list is "inner", so this is the host's list and not the fruit
    // list.
    EXPECT_EQ(List()->GetValue(0), "inner");
    ctrl->GetControl()->Unbind(wxEVT_STC_AUTOCOMP_SELECTION, reopen);
}
