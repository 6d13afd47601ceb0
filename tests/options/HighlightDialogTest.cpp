// The Highlight Settings dialog opened by its menu command on a running editor:
// edits reach the open views on Apply and the next start through
// custom_style.xml; Restore to Default, Cancel, "Don't Save" and the language
// checks.
#include "tests/options/OptionsFixture.h"

#include "platform/KeyInput.h"

#include "core/LanguageFileWriters.h"
#include "options/DlgSyntaxColor.h"

#include <wx/checklst.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>

namespace {
constexpr int kSql = 7;
constexpr int kWord = 5;      // "Word" of C/C++: blue and bold in style.xml
constexpr int kNumber = 4;    // "Number": #ff6600

class HighlightTest : public OptionsTest {
protected:
    void TearDown() override
    {
        DlgSyntaxColor::SetModalRunner(nullptr);
        OptionsTest::TearDown();
    }

    // Runs the Highlight Settings command on the running editor; `drive` plays the user's part and
    // returns the code the dialog ends with.
    void WithHighlight(const std::function<int(DlgSyntaxColor&)>& drive) { RunFromMenu<DlgSyntaxColor>(cmd::ID_HIGHLIGHT_SETTINGS, drive); }

    // Setting the selection alone raises no wxWidgets event, so the listbox event is sent by hand
    // with the row. ASSERT_GE in a void helper leaves only this helper, so the calling test goes
    // on after a missing language.
    static void ChooseLanguage(DlgSyntaxColor& dialog, int id)
    {
        int row = dialog.RowOfLanguage(id);
        ASSERT_GE(row, 0);
        dialog.GetLanguageList()->SetSelection(row);
        wxCommandEvent event(wxEVT_LISTBOX, dialog.GetLanguageList()->GetId());
        event.SetInt(row);
        Send(dialog.GetLanguageList(), event);
    }
    // Builds the whole selection first and then sends one listbox event, so the dialog sees every
    // chosen row at once. An empty list leaves no row selected.
    static void SelectStyles(DlgSyntaxColor& dialog, const std::vector<int>& sids)
    {
        CStyleListBox* list = dialog.GetStyleList();
        list->DeselectAll();
        for (int sid : sids) {
            int row = dialog.RowOfStyle(sid);
            ASSERT_GE(row, 0) << sid;
            list->Select(row, true);
        }
        wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
        Send(list, event);
    }
    // SetColour on a picker sends no change event, so one carrying the same colour is sent to
    // reach the dialog's handler.
    static void ChooseColour(wxColourPickerCtrl* picker, const wxColour& colour)
    {
        picker->SetColour(colour);
        wxColourPickerEvent event(picker, picker->GetId(), colour);
        Send(picker, event);
    }
    // The event's position is set as well as the box's value, so the handler gets the size
    // whichever of the two it reads.
    static void ChooseSize(DlgSyntaxColor& dialog, int size)
    {
        dialog.GetSizeBox()->SetValue(size);
        wxSpinEvent event(wxEVT_SPINCTRL, dialog.GetSizeBox()->GetId());
        event.SetPosition(size);
        Send(dialog.GetSizeBox(), event);
    }
    // SetValue sends no event; the sent event's int carries the new state as a real click would.
    static void Click(wxCheckBox* box, bool on)
    {
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetInt(on);
        Send(box, event);
    }

    // The settings' record for language `id`. The dialog changes it only on commit (Apply, OK or
    // Save), not on each edit.
    const ScintillaLexer& Record(int id) const { return GetAppSettings()->lexers[id]; }
    // The foreground the view's styled text control now shows for style number `style`.
    static wxColour Fore(CQuilletEditorView* view, int style) { return view->GetStc()->StyleGetForeground(style); }
};

TEST_F(HighlightTest, AStyleEditReachesTheOpenViewsAtOnceAndTheNextStart)
{
    CQuilletEditorView* cpp = OpenView("a.cpp", "int main() { return 0; }\n");
    CQuilletEditorView* sql = OpenView("b.sql", "select 1;\n");
    ASSERT_TRUE(cpp && sql);
    ASSERT_EQ(cpp->GetLexer(), kCpp);
    // Kept so the end can show that an edit to C/C++ leaves the SQL view's Word style as it was.
    const wxColour sqlWord = Fore(sql, kWord);
    const wxColour red(255, 0, 0);

    WithHighlight([&](DlgSyntaxColor& dialog) -> int {
        // The general language first and shown, its extensions not editable.
        EXPECT_EQ(dialog.GetLanguageList()->GetSelection(), 0);
        EXPECT_EQ(dialog.CurrentLanguage(), &Record(kGeneralLanguageId));
        EXPECT_FALSE(dialog.GetExtensionBox()->IsEditable());
        EXPECT_FALSE(dialog.GetAutoApplyBox()->IsEnabled());

        // Choosing a language fills the group label and extension box from its record without
        // marking the dialog modified.
        ChooseLanguage(dialog, kCpp);
        EXPECT_EQ(dialog.GetSettingGroup()->GetLabel(), "Setting for C/C++");
        EXPECT_EQ(dialog.GetExtensionBox()->GetValue(), "c cpp cxx cc c++ h hpp hxx hh inl ino ");
        EXPECT_FALSE(dialog.IsModified()) << "showing a language is no edit";

        SelectStyles(dialog, {kWord});
        EXPECT_TRUE(dialog.CurrentStyle() && dialog.CurrentStyle()->nameUtf8 == "Word");
        EXPECT_EQ(dialog.GetForegroundPicker()->GetColour(), wxColour(0, 0, 255));
        EXPECT_TRUE(dialog.GetBoldBox()->GetValue());
        // The red stays in the dialog until Apply.
        ChooseColour(dialog.GetForegroundPicker(), red);
        EXPECT_NE(Fore(cpp, kWord), red) << "nothing reaches the views before Apply";

        // Two rows at once take the three font attributes from the boxes.
        SelectStyles(dialog, {kWord, kNumber});
        // With two rows chosen there is no single current style, so the font boxes stand for both
        // rows: the italic click and the cleared bold box are applied to Word and Number alike.
        EXPECT_EQ(dialog.CurrentStyle(), nullptr);
        Click(dialog.GetItalicBox(), true);
        // A size on its own is an edit like any other.
        SelectStyles(dialog, {kNumber});
        ChooseSize(dialog, 14);

        // Extensions are taken once each, in order, without empty pieces.
        dialog.GetExtensionBox()->SetValue("c cpp  cpp h ");
        // "c cpp  cpp h " becomes c, cpp, h: the double space gives an empty piece that is
        // dropped, and the second cpp is dropped as a repeat.
        Press(&dialog, "Apply");
        EXPECT_EQ(Record(kCpp).extensions, (std::vector<wxString>{"c", "cpp", "h"}));
        EXPECT_EQ(Fore(cpp, kWord), red);
        EXPECT_TRUE(cpp->GetStc()->StyleGetItalic(kWord));
        EXPECT_FALSE(cpp->GetStc()->StyleGetBold(kWord)) << "bold came from the cleared box of two rows";
        EXPECT_EQ(cpp->GetStc()->StyleGetSize(kNumber), 14);
        EXPECT_EQ(Fore(sql, kWord), sqlWord) << "another language's view is untouched";
        EXPECT_TRUE(Record(kCpp).customized);
        return wxID_OK;
    });
    // Apply writes the customized C/C++ language (lid 3) to the user's custom_style.xml.
    ASSERT_TRUE(qtest::SandboxTest::Exists(UserFile("custom_style.xml")));
    EXPECT_NE(ReadFile(UserFile("custom_style.xml")).find("<LexerType lid=\"3\""), std::string::npos);

    // The restart reads custom_style.xml back, so a new C/C++ view shows the colour, italic and
    // size without the dialog.
    Exit();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Record(kCpp).customized);
    cpp = OpenView("c.cpp", "int x;\n");
    ASSERT_NE(cpp, nullptr);
    EXPECT_EQ(Fore(cpp, kWord), red);
    EXPECT_TRUE(cpp->GetStc()->StyleGetItalic(kWord));
    EXPECT_EQ(cpp->GetStc()->StyleGetSize(kNumber), 14);
}

TEST_F(HighlightTest, TheGeneralLanguageReachesEveryOpenView)
{
    // A style of the general language: changing it reaches the views of every language, C/C++ and
    // SQL alike.
    constexpr int kBraceHighlight = 34;
    CQuilletEditorView* cpp = OpenView("a.cpp", "f(x);\n");
    CQuilletEditorView* sql = OpenView("b.sql", "select 1;\n");
    ASSERT_TRUE(cpp && sql);
    const wxColour green(0, 128, 0);
    WithHighlight([&](DlgSyntaxColor& dialog) -> int {
        SelectStyles(dialog, {kBraceHighlight});
        ChooseColour(dialog.GetForegroundPicker(), green);
        Press(&dialog, "OK");
        return wxID_OK;
    });
    EXPECT_EQ(Fore(cpp, kBraceHighlight), green);
    EXPECT_EQ(Fore(sql, kBraceHighlight), green);
    EXPECT_TRUE(Record(kGeneralLanguageId).customized);
}

TEST_F(HighlightTest, ASizeAloneMarksTheLanguageAndDontSaveDropsEverything)
{
    WithHighlight([&](DlgSyntaxColor& dialog) -> int {
        ChooseLanguage(dialog, kCpp);
        SelectStyles(dialog, {kNumber});
        ChooseSize(dialog, 20);
        EXPECT_TRUE(dialog.IsModified());
        EXPECT_FALSE(Record(kCpp).customized) << "the record changes on commit only";

        // The index of the answer the message box stub gives; switching language while modified
        // asks once, and Don't Save leaves the record at its size of 11.
        m_box.answer = 1;  // "Don't Save"
        ChooseLanguage(dialog, kSql);
        EXPECT_EQ(m_box.questions.size(), 1u);
        EXPECT_EQ(m_box.questions.back(), "Save modified setting?");
        EXPECT_EQ(Record(kCpp).styles[kNumber].fontSize, 11);
        EXPECT_FALSE(Record(kCpp).customized);

        // Coming back shows 11 again: the dropped edit is not kept in the dialog either.
        ChooseLanguage(dialog, kCpp);
        SelectStyles(dialog, {kNumber});
        EXPECT_EQ(dialog.GetSizeBox()->GetValue(), 11);
        ChooseSize(dialog, 20);
        // Save commits on the language switch: the record takes 20 and is marked customized.
        m_box.answer = 0;  // "Save"
        ChooseLanguage(dialog, kSql);
        EXPECT_EQ(Record(kCpp).styles[kNumber].fontSize, 20);
        EXPECT_TRUE(Record(kCpp).customized);

        // A face only comes from a chosen row: with none chosen nothing changes.
        SelectStyles(dialog, {kWord});
        // No face chosen: the event carries -1, and the dialog stays unmodified.
        dialog.GetFontBox()->SetSelection(wxNOT_FOUND);
        wxCommandEvent face(wxEVT_COMBOBOX, dialog.GetFontBox()->GetId());
        face.SetInt(-1);
        Send(dialog.GetFontBox(), face);
        EXPECT_FALSE(dialog.IsModified());
        return wxID_CANCEL;
    });
    // Cancel does not undo what Save committed on the switch; the file holds size 20.
    EXPECT_NE(ReadFile(UserFile("custom_style.xml")).find("fs=\"20\""), std::string::npos);
}

// A size typed into its box, then OK or Apply at once: the size is stored.
TEST_F(HighlightTest, ASizeTypedThenOkOrApplyIsStored)
{
    // Different sizes for the two rounds, so the Apply round cannot pass on what the OK round
    // stored.
    for (const int button : {wxID_OK, wxID_APPLY}) {
        const int size = button == wxID_OK ? 17 : 19;
        SCOPED_TRACE(size);
        WithHighlight([&](DlgSyntaxColor& dialog) -> int {
            // The dialog is shown so real keystrokes reach the spin box. Ctrl+A selects the old
            // text and the typed digits replace it. No spin event is sent, so the pressed button
            // must take the typed text itself.
            dialog.Show();
            EXPECT_TRUE(qtest::PumpUntil([&] { return dialog.IsShownOnScreen(); }, 20.0));
            ChooseLanguage(dialog, kCpp);
            SelectStyles(dialog, {kNumber});
            wxSpinCtrl* box = dialog.GetSizeBox();
            box->SetFocus();
            EXPECT_TRUE(qtest::PumpUntil([&] { return wxWindow::FindFocus() == box; }, 20.0));
            qtest::PumpEvents();
            platform::SendKeyPress(box, 'A', wxMOD_CONTROL);
            platform::SendText(box, wxString::Format("%d", size));
            qtest::PumpEvents();
            auto* pressed = wxDynamicCast(dialog.FindWindow(button), wxButton);
            if (!pressed) {
                ADD_FAILURE() << "no button";
                return wxID_CANCEL;
            }
            wxCommandEvent click(wxEVT_BUTTON, button);
            Send(pressed, click);
            qtest::PumpEvents();
            const int code = dialog.GetReturnCode();
            dialog.Hide();
            // Apply leaves a return code other than OK; Cancel is returned then, and the size must
            // be stored all the same.
            return code == wxID_OK ? code : wxID_CANCEL;
        });
        EXPECT_EQ(Record(kCpp).styles[kNumber].fontSize, size);
        EXPECT_NE(ReadFile(UserFile("custom_style.xml")).find(wxString::Format("fs=\"%d\"", size).utf8_string()),
                  std::string::npos);
    }
}

TEST_F(HighlightTest, RestoreToDefaultIsUndoneByCancelAndCommittedByOk)
{
    // The user's file made Number of C/C++ red.
    Exit();
    // The user's file gives C/C++ red numbers and the single extension "cpp ", so Restore to
    // Default has something visible to undo.
    WriteFile(UserFile("custom_style.xml"),
              "<LexerStyles>\n<LexerType lid=\"3\" mm=\"1\" customized=\"1\" ext=\"cpp \" n=\"C/C++\">\n"
              "<WordsStyle n=\"Number\" sid=\"4\" fc=\"#ff0000\" bc=\"#ffffff\" /></LexerType>\n</LexerStyles>\n");
    ASSERT_TRUE(Start());
    CQuilletEditorView* cpp = OpenView("a.cpp", "int x = 1;\n");
    ASSERT_NE(cpp, nullptr);
    ASSERT_EQ(Fore(cpp, kNumber), wxColour(255, 0, 0));
    const std::string custom = ReadFile(UserFile("custom_style.xml"));

    // Cancel runs first, so its check that the file is unchanged byte for byte comes before OK
    // rewrites it.
    for (int end : {wxID_CANCEL, wxID_OK}) {
        SCOPED_TRACE(end == wxID_OK ? "OK" : "Cancel");
        WithHighlight([&](DlgSyntaxColor& dialog) -> int {
            ChooseLanguage(dialog, kCpp);
            EXPECT_EQ(dialog.GetExtensionBox()->GetValue(), "cpp ");
            m_box.answer = 0;  // "Restore"
            Press(&dialog, "Restore to Default");
            EXPECT_EQ(m_box.questions.back(), "Restore default setting for current language?");
            SelectStyles(dialog, {kNumber});
            // After Restore the dialog shows the defaults: Number's #ff6600 and the full extension
            // list.
            EXPECT_EQ(dialog.GetForegroundPicker()->GetColour(), wxColour(0xff, 0x66, 0x00));
            EXPECT_EQ(dialog.GetExtensionBox()->GetValue(), "c cpp cxx cc c++ h hpp hxx hh inl ino ");
            if (end == wxID_OK)
                Press(&dialog, "OK");
            return end;
        });
        if (end == wxID_CANCEL) {
            EXPECT_TRUE(Record(kCpp).customized);
            EXPECT_EQ(Record(kCpp).styles[kNumber].foreColor, wxColour(255, 0, 0));
            EXPECT_EQ(Fore(cpp, kNumber), wxColour(255, 0, 0));
            EXPECT_EQ(ReadFile(UserFile("custom_style.xml")), custom);
        } else {
            EXPECT_FALSE(Record(kCpp).customized);
            // The default list "c cpp cxx cc c++ h hpp hxx hh inl ino " has 11 extensions.
            EXPECT_EQ(Record(kCpp).extensions.size(), 11u);
            EXPECT_EQ(Fore(cpp, kNumber), wxColour(0xff, 0x66, 0x00));
            // Once no longer customized, C/C++ has no entry left in the user's file.
            EXPECT_EQ(ReadFile(UserFile("custom_style.xml")).find("lid=\"3\""), std::string::npos);
        }
    }
}

TEST_F(HighlightTest, LanguageChecksSwitchLanguagesOffOnOk)
{
    // Each language's menu item has the command id ID_LANGUAGE_FIRST plus the language id.
    auto inMenu = [this](int id) {
        return Frame()->GetMenuBar()->FindItem(CommandToWxId(cmd::ID_LANGUAGE_FIRST + id)) != nullptr;
    };
    ASSERT_TRUE(inMenu(kSql));
    WithHighlight([&](DlgSyntaxColor& dialog) -> int {
        wxCheckListBox* list = dialog.GetLanguageList();
        auto check = [&](int row, bool on) {
            list->Check(row, on);
            wxCommandEvent event(wxEVT_CHECKLISTBOX, list->GetId());
            event.SetInt(row);
            Send(list, event);
        };
        EXPECT_EQ(dialog.GetSelectAllLanguagesBox()->Get3StateValue(), wxCHK_CHECKED);
        // Row 0 is the general language; unchecking it is refused and the row stays checked.
        check(0, false);
        EXPECT_TRUE(list->IsChecked(0)) << "the general language stays on";
        check(dialog.RowOfLanguage(kSql), false);
        // With some languages checked and some not, the select-all box shows the third state.
        EXPECT_EQ(dialog.GetSelectAllLanguagesBox()->Get3StateValue(), wxCHK_UNDETERMINED);
        // A click that leaves the box undetermined switches every language but the
        // first off.
        {
            wxCommandEvent event(wxEVT_CHECKBOX, dialog.GetSelectAllLanguagesBox()->GetId());
            Send(dialog.GetSelectAllLanguagesBox(), event);
        }
        EXPECT_EQ(dialog.GetSelectAllLanguagesBox()->Get3StateValue(), wxCHK_UNCHECKED);
        EXPECT_FALSE(list->IsChecked(dialog.RowOfLanguage(kCpp)));
        EXPECT_TRUE(list->IsChecked(0));
        // Checking the select-all box switches every language back on, C/C++ among them.
        Click(dialog.GetSelectAllLanguagesBox(), true);
        EXPECT_TRUE(list->IsChecked(dialog.RowOfLanguage(kCpp)));
        // Only SQL is left off at OK.
        check(dialog.RowOfLanguage(kSql), false);
        Press(&dialog, "OK");
        return wxID_OK;
    });
    // OK turns the SQL record's shown flag off and removes its menu item, while C/C++ stays.
    EXPECT_FALSE(Record(kSql).shown);
    EXPECT_TRUE(Record(kCpp).shown);
    EXPECT_FALSE(inMenu(kSql));
    EXPECT_TRUE(inMenu(kCpp));
    // A switched-off language is written to the file with customized="0", so the switch survives
    // without any style edit.
    EXPECT_NE(ReadFile(UserFile("custom_style.xml")).find("<LexerType lid=\"7\" sb=\"5\" mm=\"0\" customized=\"0\""),
              std::string::npos);

    // The restart reads the file back: SQL stays off and out of the menu.
    Exit();
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Record(kSql).shown);
    EXPECT_FALSE(inMenu(kSql));
}

}  // namespace
