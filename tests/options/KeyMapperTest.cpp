// The Shortcut Mapper opened by its menu command: the categories and rows taken
// from the main menu, a new key that works in the editor through the frame's
// accelerators and survives a restart, the conflict question, removing keys and
// Restore to Default.
#include "tests/options/OptionsFixture.h"

#include "controls/ShortcutManager.h"
#include "platform/KeyInput.h"

#include <wx/config.h>
#include <wx/listctrl.h>

namespace {

// Returns the row of the category list whose first-column text equals title exactly, or -1 when no
// row matches. Callers pass the result on to SelectCategory without checking it.
int CategoryRow(DlgKeyMapper& dialog, const wxString& title)
{
    for (int i = 0; i < dialog.GetCategoryList()->GetItemCount(); ++i) {
        if (dialog.GetCategoryList()->GetItemText(i) == title)
            return i;
    }
    return -1;
}

// Finds a row by the command it stands for, through the dialog's CommandOfRow, not by its label.
// Only the command list of the selected category is searched. -1 means the command has no row
// there, which the MRU check in CategoriesFollowTheMainMenu relies on.
int CommandRow(DlgKeyMapper& dialog, int command)
{
    for (int i = 0; i < dialog.GetCommandList()->GetItemCount(); ++i) {
        if (dialog.CommandOfRow(i) == command)
            return i;
    }
    return -1;
}

// Collects one column's text from every row, top to bottom, so one EXPECT_EQ can compare a whole
// list. For example, column 0 of the category list is compared with the eight menu titles.
std::vector<wxString> Column(wxListCtrl* list, int column)
{
    std::vector<wxString> texts;
    for (int i = 0; i < list->GetItemCount(); ++i)
        texts.push_back(list->GetItemText(i, column));
    return texts;
}

}  // namespace

// Drives the Shortcut Mapper and its Assigning Hotkey dialog through modal runners instead of
// modal loops. Results are read back through the frame's shortcut manager and accelerator table.
class KeyMapperTest : public OptionsTest {
protected:
    // Opens the Shortcut Mapper through its command and runs `drive` on it.
    void WithMapper(const std::function<void(DlgKeyMapper&)>& drive)
    {
        // Records that the runner was really called. If the command never opens the mapper, the
        // ASSERT below fails instead of the test passing with all its checks skipped.
        bool ran = false;
        // The runner stands in for the modal loop: it gets the dialog, runs the test's checks on
        // it and reports wxID_OK as the dialog's result.
        DlgKeyMapper::SetModalRunner([&](DlgKeyMapper& dialog) {
            ran = true;
            drive(dialog);
            return wxID_OK;
        });
        Command(cmd::ID_SHORTCUT_MAPPER);
        // Cleared right after the command, so a mapper opened later outside this helper runs its
        // own modal loop again.
        DlgKeyMapper::SetModalRunner(nullptr);
        ASSERT_TRUE(ran);
    }

    // Double-clicks the command in `category` and presses `key` (none when 0) in
    // the Assigning Hotkey dialog, then OK. True when the dialog closed.
    bool Assign(DlgKeyMapper& mapper, const wxString& category, int command, int flags, int key)
    {
        // The category must be selected first, because CommandRow only searches the command list
        // of the selected category.
        mapper.SelectCategory(CategoryRow(mapper, category));
        const int row = CommandRow(mapper, command);
        // EXPECT, not ASSERT: a missing row is reported with its category and command, and the -1
        // still goes on to AssignKey.
        EXPECT_GE(row, 0) << category << " " << command;
        bool closed = false;
        // The hotkey dialog is taken over like the mapper. The runner checks that the dialog's
        // parent is the mapper, fills the New Key box when a key is given, then calls OnOK itself.
        DlgKeyAssign::SetModalRunner([&](DlgKeyAssign& dialog) {
            EXPECT_EQ(dialog.GetParent(), &mapper);
            // With key 0 the box is not touched, which is how
            // AnEmptyKeyRemovesTheKeysAndRestoreBringsThemBack removes every key of a command.
            if (key)
                dialog.GetNewKeyBox()->SetShortcut(ShortcutFromWx(flags, key, 0));
            dialog.OnOK();
            // OnOK may leave the dialog without wxID_OK, for example when the conflict question is
            // closed. closed records whether it ended with OK.
            closed = dialog.GetReturnCode() == wxID_OK;
            return dialog.GetReturnCode();
        });
        // Opens the hotkey dialog for this row; the runner set above handles it.
        mapper.AssignKey(row);
        DlgKeyAssign::SetModalRunner(nullptr);
        return closed;
    }

    // A key press that reaches the frame's accelerator table, as GTK hands it on:
    // the command found is sent to the frame. Returns the command (-1: none).
    int PressKey(int flags, int key)
    {
        // Only the key code and the three modifier flags are set, which is all the accelerator
        // table lookup below reads.
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        event.m_controlDown = (flags & wxACCEL_CTRL) != 0;
        event.m_shiftDown = (flags & wxACCEL_SHIFT) != 0;
        event.m_altDown = (flags & wxACCEL_ALT) != 0;
        // GetCommand gives a wx id, or -1 when nothing matches. The id is turned back into a cmd::
        // value so callers can compare it. A menu event with that command is then sent to the
        // frame, so the command really runs in the editor.
        int command = Frame()->GetAcceleratorTable()->GetCommand(event);
        if (command != -1) {
            command = WxIdToCommand(command);
            wxCommandEvent menu(wxEVT_MENU, command);
            menu.SetEventObject(Frame());
            Frame()->HandleWindowEvent(menu);
        }
        return command;
    }

    // Always the current frame's manager, so after Exit and Start it is the one read back from the
    // stored profile.
    CShortcutManager& Shortcuts() { return Frame()->GetShortcutManager(); }

    // Counts the table entries bound to command, since one command can hold several keys;
    // ID_EDIT_CUT starts with two.
    int KeyCount(int command)
    {
        int count = 0;
        for (const ShortcutEntry& entry : Shortcuts().GetTable())
            count += entry.command == command;
        return count;
    }
};

TEST_F(KeyMapperTest, CategoriesFollowTheMainMenu)
{
    WithMapper([&](DlgKeyMapper& dialog) {
        const std::vector<wxString> titles = {"File", "Edit", "Search", "View", "Format", "Advanced", "Window", "Help"};
        EXPECT_EQ(Column(dialog.GetCategoryList(), 0), titles);
        EXPECT_EQ(dialog.GetParent(), Frame());

        // Row 0 is File, as the title check above shows.
        dialog.SelectCategory(0);
        std::vector<wxString> file = Column(dialog.GetCommandList(), 0);
        auto has = [&](const wxString& text) { return std::find(file.begin(), file.end(), text) != file.end(); };
        EXPECT_TRUE(has("New"));
        // Items of a pop-up menu are listed in the parent menu's category, while the pop-up entry
        // itself gets no row.
        EXPECT_TRUE(has("As RTF..."));        // inside the Export pop-up
        EXPECT_FALSE(has("Export"));          // the pop-up itself
        EXPECT_FALSE(has("Open Recent"));
        EXPECT_FALSE(has("Recent File"));
        // The recent-file entries have no row at all, so no key can be given to them.
        EXPECT_EQ(CommandRow(dialog, cmd::ID_FILE_MRU_FIRST), -1);
        // Column 1 holds the key text of the row.
        EXPECT_EQ(dialog.GetCommandList()->GetItemText(CommandRow(dialog, cmd::ID_FILE_NEW), 1), "Ctrl+N");

        // A command with two keys shows the first.
        dialog.SelectCategory(CategoryRow(dialog, "Edit"));
        // Cut has two keys, but only the first, Ctrl+X, is shown in the list.
        EXPECT_EQ(dialog.GetCommandList()->GetItemText(CommandRow(dialog, cmd::ID_EDIT_CUT), 1), "Ctrl+X");
    });
}

TEST_F(KeyMapperTest, ANewKeyWorksInTheEditorAndSurvivesARestart)
{
    CQuilletEditorView* view = OpenView("a.c", "one\n");
    ASSERT_NE(view, nullptr);
    // Ctrl+K starts unbound, so any command it reaches later comes from the new assignment.
    EXPECT_EQ(PressKey(wxACCEL_CTRL, 'K'), -1);

    WithMapper([&](DlgKeyMapper& dialog) {
        // Assign returning true means the hotkey dialog closed with OK and no conflict question
        // stopped it.
        EXPECT_TRUE(Assign(dialog, "Format", cmd::ID_DUPLICATE_LINE, wxACCEL_CTRL, 'K'));
        EXPECT_EQ(dialog.GetCommandList()->GetItemText(CommandRow(dialog, cmd::ID_DUPLICATE_LINE), 1), "Ctrl+K");
    });
    // The key runs Duplicate Line in the open view: "one\n" becomes "one\none\n".
    EXPECT_EQ(PressKey(wxACCEL_CTRL, 'K'), cmd::ID_DUPLICATE_LINE);
    EXPECT_EQ(view->GetStc()->GetText(), "one\none\n");
    wxMenuItem* item = Frame()->GetMenuBar()->FindItem(CommandToWxId(cmd::ID_DUPLICATE_LINE));
    ASSERT_NE(item, nullptr);
    // The menu label carries the key text after a tab, so the new key also shows in the menu.
    EXPECT_EQ(item->GetItemLabel().AfterFirst('\t'), "Ctrl+K");

    // The profile is written when the frame closes and read at the next start.
    Exit();
    // Start builds a new frame, so the manager and accelerator table below are the ones read from
    // the saved profile.
    ASSERT_TRUE(Start());
    EXPECT_EQ(Shortcuts().FindKeyText(cmd::ID_DUPLICATE_LINE), "Ctrl+K");
    // The event is built inline instead of through PressKey, which would also run the command.
    // Only the lookup is checked, and it returns the wx id, hence CommandToWxId.
    EXPECT_EQ(Frame()->GetAcceleratorTable()->GetCommand([] {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = 'K';
        event.m_controlDown = true;
        return event;
    }()), CommandToWxId(cmd::ID_DUPLICATE_LINE));

    // Stored as 6-byte records: flags, padding, key, command (little endian).
    wxMemoryBuffer profile;
    // Read as a binary blob from the global wxConfig object; Get(false) does not create one when
    // none exists.
    ASSERT_TRUE(wxConfigBase::Get(false)->Read("/QuEditorShortcutProfile/Accelerators", &profile));
    // A length that is not a multiple of 6 would mean the blob is not made of whole records.
    ASSERT_EQ(profile.GetDataLen() % 6, 0u);
    const auto* bytes = static_cast<const unsigned char*>(profile.GetData());
    bool found = false;
    for (size_t i = 0; i < profile.GetDataLen(); i += 6) {
        const unsigned char* r = bytes + i;
        // r[4] | (r[5] << 8) rebuilds the 16-bit command from its low and high bytes; for example,
        // bytes 0x34 and 0x12 give 0x1234.
        if ((r[4] | (r[5] << 8)) == cmd::ID_DUPLICATE_LINE) {
            found = true;
            // For Ctrl+K the flags byte must be exactly the virtual-key, no-invert and control
            // bits together.
            EXPECT_EQ(r[0], ACCEL_FVIRTKEY | ACCEL_FNOINVERT | ACCEL_FCONTROL);
            EXPECT_EQ(r[1], 0);
            EXPECT_EQ(r[2] | (r[3] << 8), 'K');
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(KeyMapperTest, TheConflictQuestionMovesTheKeyOrLeavesAllAsItWas)
{
    // One answer for the faked message box and the outcome it must lead to.
    struct Case {
        int answer;  // button index; -1: the question closed
        bool moved;
    };
    // Both buttons end with the key moved. Closing the question leaves both commands as they were,
    // and the hotkey dialog does not end with OK.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{-1, false}}) {
        // Each case starts from the default keys, in which Ctrl+B belongs to
        // ID_GOTO_MATCHING_BRACE, and from an empty question log.
        Shortcuts().ResetToOriginal();
        m_box.questions.clear();
        m_box.answer = c.answer;
        bool closed = false;
        WithMapper([&](DlgKeyMapper& dialog) {
            closed = Assign(dialog, "Format", cmd::ID_DUPLICATE_LINE, wxACCEL_CTRL, 'B');
        });
        // Exactly one question per conflicting assignment.
        ASSERT_EQ(m_box.questions.size(), 1u) << c.answer;
        EXPECT_EQ(m_box.questions[0], "This shortcut is currently assigned.\nDo you want to re-assign this shortcut?");
        EXPECT_EQ(m_box.lastButtons, (std::vector<wxString>{"Reassign", "Override"}));
        EXPECT_EQ(closed, c.moved) << c.answer;
        // When moved, Duplicate Line has Ctrl+B and Goto Matching Brace is left with no key text
        // at all.
        EXPECT_EQ(Shortcuts().FindKeyText(cmd::ID_DUPLICATE_LINE), c.moved ? "Ctrl+B" : "") << c.answer;
        EXPECT_EQ(Shortcuts().FindKeyText(cmd::ID_GOTO_MATCHING_BRACE), c.moved ? "" : "Ctrl+B") << c.answer;
    }
}

TEST_F(KeyMapperTest, AnEmptyKeyRemovesTheKeysAndRestoreBringsThemBack)
{
    // The default table gives Cut two keys; both must go.
    ASSERT_EQ(KeyCount(cmd::ID_EDIT_CUT), 2);
    WithMapper([&](DlgKeyMapper& dialog) {
        // Flags and key 0 leave the New Key box untouched, and OK then removes every key of the
        // command.
        EXPECT_TRUE(Assign(dialog, "Edit", cmd::ID_EDIT_CUT, 0, 0));
        EXPECT_EQ(dialog.GetCommandList()->GetItemText(CommandRow(dialog, cmd::ID_EDIT_CUT), 1), "");
    });
    EXPECT_EQ(KeyCount(cmd::ID_EDIT_CUT), 0);
    // With both keys gone, Ctrl+X reaches no command.
    EXPECT_EQ(PressKey(wxACCEL_CTRL, 'X'), -1);

    WithMapper([&](DlgKeyMapper& dialog) {
        // A new key leaves the command with exactly one.
        EXPECT_TRUE(Assign(dialog, "Edit", cmd::ID_EDIT_PASTE, wxACCEL_CTRL | wxACCEL_SHIFT, 'V'));
        // The new key replaces Paste's keys instead of being added to them.
        EXPECT_EQ(KeyCount(cmd::ID_EDIT_PASTE), 1);
        EXPECT_EQ(Shortcuts().FindKeyText(cmd::ID_EDIT_PASTE), "Ctrl+Shift+V");
        m_box.answer = 1;  // "Cancel"
        dialog.OnRestoreDefaults();
        // Cancel leaves the table as it was, so Cut still has no key.
        EXPECT_EQ(KeyCount(cmd::ID_EDIT_CUT), 0);
        m_box.answer = 0;  // "Reset"
        dialog.OnRestoreDefaults();
        // Reset brings back every default key, and the list shows Ctrl+X again without being
        // reopened.
        EXPECT_EQ(dialog.GetCommandList()->GetItemText(CommandRow(dialog, cmd::ID_EDIT_CUT), 1), "Ctrl+X");
    });
    // Paste has its two default keys again, so the Ctrl+Shift+V assignment is gone too.
    EXPECT_EQ(KeyCount(cmd::ID_EDIT_PASTE), 2);
    EXPECT_EQ(KeyCount(cmd::ID_EDIT_CUT), 2);
}

// The key pressed into the Assigning Hotkey box, then the dialog's OK clicked at
// once: the command has that key in the editor and after a restart.
TEST_F(KeyMapperTest, AKeyPressedThenOkAtOnceIsStored)
{
    struct Case {
        const char* category;
        int command;
        int key;
        int modifiers;
        const char* text;
    };
    // Modifiers are wxMOD_* values here, not wxACCEL_* as in Assign, because the key goes through
    // platform::SendKeyPress. text is the key text expected both in the list and after a restart.
    const Case cases[] = {
        {"Format", cmd::ID_DUPLICATE_LINE, 'K', wxMOD_CONTROL, "Ctrl+K"},
        {"Format", cmd::ID_DUPLICATE_LINE, WXK_F7, wxMOD_SHIFT | wxMOD_ALT, "Shift+Alt+F7"},
    };
    // Each case ends with Exit and Start, so the second case opens the mapper in a new frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WithMapper([&](DlgKeyMapper& mapper) {
            mapper.SelectCategory(CategoryRow(mapper, c.category));
            const int row = CommandRow(mapper, c.command);
            ASSERT_GE(row, 0);
            DlgKeyAssign::SetModalRunner([&](DlgKeyAssign& dialog) {
                // Unlike in Assign, the dialog is really shown, so the key travels the platform's
                // input path into the focused box.
                dialog.Show();
                CKeyAssignCtrl* box = dialog.GetNewKeyBox();
                // Waits, with a limit of 20.0, until the box is on screen and then until it has
                // the focus. The key press needs both.
                EXPECT_TRUE(qtest::PumpUntil([&] { return box->IsShownOnScreen(); }, 20.0));
                box->SetFocus();
                EXPECT_TRUE(qtest::PumpUntil([&] { return wxWindow::FindFocus() == box; }, 20.0));
                // Lets pending focus events run before the key is sent.
                qtest::PumpEvents();
                EXPECT_TRUE(platform::SendKeyPress(box, c.key, c.modifiers));
                qtest::PumpEvents();
                wxWindow* ok = dialog.FindWindow(wxID_OK);
                // The OK click goes straight to the OK button's handler, right after the key with
                // no other input between. This is the case the test covers.
                wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
                click.SetEventObject(ok);
                ok->GetEventHandler()->ProcessEvent(click);
                qtest::PumpEvents();
                // The return code is read after hiding, and the runner hands it to AssignKey as
                // the dialog's result.
                dialog.Hide();
                return dialog.GetReturnCode();
            });
            mapper.AssignKey(row);
            DlgKeyAssign::SetModalRunner(nullptr);
            EXPECT_EQ(mapper.GetCommandList()->GetItemText(CommandRow(mapper, c.command), 1), c.text);
        });
        Exit();
        ASSERT_TRUE(Start());
        EXPECT_EQ(Shortcuts().FindKeyText(c.command), c.text);
    }
}
