// The Snippet Editor opened by its menu command on a running editor: snippets
// added, edited, renamed and removed reach the next start byte for byte; leaving
// a language, Restore to Default, Cancel and the abbreviation check.
#include "tests/options/OptionsFixture.h"

#include "core/LanguageFiles.h"
#include "platform/KeyInput.h"
#include "options/DlgSnippet.h"

#include <wx/choice.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace {

// Fixture that opens the Snippet Editor through its menu command on the running editor. Dialog
// results are read back from the application settings and the user snippet file.
class SnippetEditorTest : public OptionsTest {
protected:
    void TearDown() override
    {
        // Both hooks are set through static setters. The prompt installed by Answer captures this
        // fixture, so it must be cleared before a later test opens the dialog.
        DlgSnippet::SetModalRunner(nullptr);
        DlgSnippet::SetNamePrompt(nullptr);
        OptionsTest::TearDown();
    }

    // drive gets the opened dialog. The tests return wxID_OK or wxID_CANCEL from it as the way the
    // dialog ended.
    void WithSnippets(const std::function<int(DlgSnippet&)>& drive) { RunFromMenu<DlgSnippet>(cmd::ID_SNIPPET_EDITOR, drive); }
    // The next names typed into the name prompt ("" cancels).
    void Answer(std::vector<wxString> names)
    {
        // Names are used front first. Once the queue is empty every prompt gets an empty string,
        // which cancels it.
        m_names = std::move(names);
        // The prompt text passed in is ignored; only the queued answer matters.
        DlgSnippet::SetNamePrompt([this](const wxString&) {
            wxString name = m_names.empty() ? wxString() : m_names.front();
            if (!m_names.empty())
                m_names.erase(m_names.begin());
            return name;
        });
    }

    static void ChooseLanguage(DlgSnippet& dialog, int id)
    {
        int row = dialog.RowOfLanguage(id);
        // A failed ASSERT in this helper returns from the helper only, not from the test.
        ASSERT_GE(row, 0);
        dialog.GetLanguageBox()->SetSelection(row);
        // SetSelection alone does not emit wxEVT_CHOICE in wxWidgets, so the event the dialog
        // listens for is sent by hand.
        wxCommandEvent event(wxEVT_CHOICE, dialog.GetLanguageBox()->GetId());
        event.SetInt(row);
        Send(dialog.GetLanguageBox(), event);
    }
    static void ClickRow(DlgSnippet& dialog, const wxString& name, bool twice = false)
    {
        int row = dialog.RowOfSnippet(name);
        ASSERT_GE(row, 0) << name;
        dialog.GetSnippetList()->SetSelection(row);
        // With twice set, a double-click is sent; the dialog then asks the name prompt for a new
        // name, which is how "for loop" is renamed.
        wxCommandEvent event(twice ? wxEVT_LISTBOX_DCLICK : wxEVT_LISTBOX, dialog.GetSnippetList()->GetId());
        event.SetInt(row);
        Send(dialog.GetSnippetList(), event);
    }
    // The rows as shown, each checked against the snippet it stands for.
    static std::vector<wxString> Rows(DlgSnippet& dialog)
    {
        std::vector<wxString> rows;
        for (unsigned int row = 0; row < dialog.GetSnippetList()->GetCount(); ++row) {
            rows.push_back(dialog.GetSnippetList()->GetString(row));
            // SnippetOfRow must give the snippet whose name is the row's text, which catches rows
            // and snippets that have drifted apart after a rename or removal.
            Snippet* snippet = dialog.SnippetOfRow(static_cast<int>(row));
            EXPECT_TRUE(snippet && snippet->name == rows.back()) << rows.back();
        }
        return rows;
    }

    const Snippet* Find(int id, const wxString& name) const
    {
        // This reads the settings in memory, not the dialog, so it only sees edits once they are
        // applied, saved or loaded at start.
        for (const auto& snippet : GetAppSettings()->lexers[id].snippets)
            if (snippet->name == name)
                return snippet.get();
        return nullptr;
    }
    std::vector<wxString> Names(int id) const
    {
        std::vector<wxString> names;
        for (const auto& snippet : GetAppSettings()->lexers[id].snippets)
            names.push_back(snippet->name);
        return names;
    }
    std::string SnippetFile() const { return langdata::UserSnippetFilePath().utf8_string(); }

    std::vector<wxString> m_names;
};

TEST_F(SnippetEditorTest, AddedEditedRenamedAndRemovedSnippetsSurviveARestartByteForByte)
{
    // The user file must not exist yet; the Apply below creates it.
    ASSERT_FALSE(qtest::SandboxTest::Exists(SnippetFile()));
    const Snippet* shippedMain = Find(kCpp, "main");
    ASSERT_TRUE(shippedMain && shippedMain->text.Contains("\r\n"));
    const wxString mainText = shippedMain->text + "// end\r\n";
    const wxString classText = Find(kCpp, "class")->text;
    // The text carries quotes, "]]>", "&gt;", backslashes and a tab, characters an escaped file
    // format would have to quote, so that the reload proves a byte-for-byte round trip.
    const wxString newText = "if (a > b) s = \"]]>\";\n\tq = '\\\\n' &gt; \\r\n";

    WithSnippets([&](DlgSnippet& dialog) -> int {
        // The general language has no row in the language box.
        EXPECT_EQ(dialog.RowOfLanguage(kGeneralLanguageId), -1);
        ChooseLanguage(dialog, kCpp);
        // Rows are kept in name order: the renamed "loop for" later lands between "include guard"
        // and "main", and "zz-new" lands last.
        EXPECT_EQ(Rows(dialog), (std::vector<wxString>{"class", "for loop", "if else", "include guard", "main",
                                                       "printf", "switch"}));
        // A cancelled "+" adds nothing.
        Answer({""});
        Press(&dialog, "+");
        EXPECT_EQ(Rows(dialog).size(), 7u);
        // The cancelled prompt also leaves the dialog unmodified.
        EXPECT_FALSE(dialog.IsModified());

        Answer({"zz-new"});
        Press(&dialog, "+");
        EXPECT_EQ(dialog.GetSnippetList()->GetStringSelection(), "zz-new");
        EXPECT_TRUE(dialog.CurrentSnippet() && dialog.CurrentSnippet()->name == "zz-new");
        EXPECT_TRUE(dialog.GetCodeBox()->GetValue().empty());
        dialog.GetCodeBox()->SetValue(newText);
        dialog.GetAbbreviationBox()->SetValue("zz0");

        Answer({"loop for"});
        ClickRow(dialog, "for loop", true);
        ClickRow(dialog, "main");
        // The code box appends "\n", but the stored text ends in "\r\n" (mainText), so an edited
        // text keeps the snippet's own line ends.
        dialog.GetCodeBox()->AppendText("// end\n");
        ClickRow(dialog, "printf");
        // "-" removes the selected row, "printf".
        Press(&dialog, "-");
        EXPECT_EQ(Rows(dialog), (std::vector<wxString>{"class", "if else", "include guard", "loop for", "main",
                                                       "switch", "zz-new"}));
        Press(&dialog, "&Apply");
        EXPECT_TRUE(qtest::SandboxTest::Exists(SnippetFile()));
        Press(&dialog, "&OK");
        return wxID_OK;
    });
    // The abbreviation check raises a message box for an invalid abbreviation, so an empty
    // question list means "zz0" passed.
    EXPECT_TRUE(m_box.questions.empty()) << "\"0\" may stand in an abbreviation";
    const std::string written = ReadFile(SnippetFile());

    // After the restart the snippets come from the user file written by Apply and OK.
    Exit();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Names(kCpp), (std::vector<wxString>{"class", "if else", "include guard", "loop for", "main", "switch",
                                                  "zz-new"}));
    const Snippet* added = Find(kCpp, "zz-new");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->text, newText);
    EXPECT_EQ(added->abbreviation, "zz0");
    EXPECT_EQ(Find(kCpp, "main")->text, mainText) << "an edited text keeps its CR LF line ends";
    EXPECT_EQ(Find(kCpp, "class")->text, classText);
    EXPECT_EQ(Find(kCpp, "loop for")->abbreviation, "for");
    EXPECT_FALSE(Names(kPython).empty()) << "the other languages' snippets are in the user's file too";

    // Shown and written again without an edit: the same bytes.
    WithSnippets([&](DlgSnippet& dialog) -> int {
        ChooseLanguage(dialog, kCpp);
        ClickRow(dialog, "main");
        ClickRow(dialog, "zz-new");
        // Apply rewrites the file even without an edit, and the bytes must match those written
        // before.
        Press(&dialog, "&Apply");
        return wxID_CANCEL;
    });
    EXPECT_EQ(ReadFile(SnippetFile()), written);
}

TEST_F(SnippetEditorTest, LeavingALanguageAsksAndRestoreToDefaultWaitsForOk)
{
    const wxString classText = Find(kCpp, "class")->text;
    WithSnippets([&](DlgSnippet& dialog) -> int {
        ChooseLanguage(dialog, kCpp);
        ClickRow(dialog, "class");
        dialog.GetCodeBox()->SetValue("dropped");
        // The message box stub returns this index: 1 answers No, 0 answers Yes.
        m_box.answer = 1;  // No
        ChooseLanguage(dialog, kPython);
        EXPECT_EQ(m_box.questions, (std::vector<wxString>{"Save modified snippets?"}));
        // Answering No drops the edit; the settings keep the old text.
        EXPECT_EQ(Find(kCpp, "class")->text, classText);
        // The language shown chosen again: nothing asked, the rows still stand
        // for their snippets.
        const size_t rows = Rows(dialog).size();
        ChooseLanguage(dialog, kPython);
        EXPECT_EQ(Rows(dialog).size(), rows);
        EXPECT_EQ(m_box.questions.size(), 1u);

        ChooseLanguage(dialog, kCpp);
        ClickRow(dialog, "class");
        dialog.GetCodeBox()->SetValue("kept");
        m_box.answer = 0;  // Yes
        ChooseLanguage(dialog, kPython);
        // Answering Yes applies the edit to the settings and writes the user file at once.
        EXPECT_EQ(Find(kCpp, "class")->text, "kept");
        EXPECT_TRUE(qtest::SandboxTest::Exists(SnippetFile()));

        // Removing the last row leaves no selection and empty boxes.
        const wxString last = dialog.GetSnippetList()->GetString(dialog.GetSnippetList()->GetCount() - 1);
        ClickRow(dialog, last);
        Press(&dialog, "-");
        EXPECT_EQ(dialog.GetSnippetList()->GetSelection(), wxNOT_FOUND);
        EXPECT_TRUE(dialog.GetCodeBox()->IsEmpty());
        EXPECT_TRUE(dialog.GetAbbreviationBox()->IsEmpty());

        // The abbreviation check reports the first character out of place.
        m_box.questions.clear();
        ClickRow(dialog, dialog.GetSnippetList()->GetString(0));
        // Letters, digits and "_" pass; the "-" in "a-b" raises the "Invalid abbreviation."
        // message. The check runs on each text change that SetValue makes.
        dialog.GetAbbreviationBox()->SetValue("a0_Z");
        EXPECT_TRUE(m_box.questions.empty());
        dialog.GetAbbreviationBox()->SetValue("a-b");
        EXPECT_EQ(m_box.questions, (std::vector<wxString>{"Invalid abbreviation."}));
        return wxID_CANCEL;
    });
    const std::string afterYes = ReadFile(SnippetFile());

    // Restore to Default and Cancel: nothing changes, in memory or on disk.
    for (int end : {wxID_CANCEL, wxID_OK}) {
        SCOPED_TRACE(end == wxID_OK ? "OK" : "Cancel");
        WithSnippets([&](DlgSnippet& dialog) -> int {
            // Yes confirms the reset.
            m_box.answer = 0;
            Press(&dialog, "&Restore to Default");
            EXPECT_EQ(m_box.questions.back(), "Are you sure you want to reset all snippets?");
            // No for any question the language switch asks, so the reset is not written before the
            // dialog ends.
            m_box.answer = 1;
            ChooseLanguage(dialog, kCpp);
            ClickRow(dialog, "class");
            // After the reset the dialog shows the default text, not the "kept" text saved
            // earlier.
            EXPECT_EQ(dialog.CurrentSnippet()->text, classText);
            if (end == wxID_OK)
                Press(&dialog, "&OK");
            return end;
        });
        if (end == wxID_CANCEL) {
            // After Cancel, the reset reached neither the settings nor the file.
            EXPECT_EQ(Find(kCpp, "class")->text, "kept");
            EXPECT_EQ(ReadFile(SnippetFile()), afterYes);
        } else {
            EXPECT_EQ(Find(kCpp, "class")->text, classText);
            // After OK, the default text is in the settings and still there after a restart.
            Exit();
            ASSERT_TRUE(Start());
            EXPECT_EQ(Find(kCpp, "class")->text, classText);
        }
    }
}

}  // namespace

// Text typed into the code or abbreviation box, then OK or Apply at once, with
// no other row clicked: the file on disk holds it.
TEST_F(SnippetEditorTest, TextTypedThenOkOrApplyAtOnceIsWritten)
{
    // One case per box and button: typed code or abbreviation, ended by OK or by Apply.
    struct Case {
        const char* name;
        int button;
        bool code;
        const char* typed;
    };
    const Case cases[] = {
        {"code, OK", wxID_OK, true, "typedcodeok"},
        {"code, Apply", wxID_APPLY, true, "typedcodeapply"},
        {"abbreviation, OK", wxID_OK, false, "abbrok"},
        {"abbreviation, Apply", wxID_APPLY, false, "abbrapply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WithSnippets([&](DlgSnippet& dialog) -> int {
            // The dialog is shown and the events pumped until it is on screen, because focus and
            // typed keys need a shown window.
            dialog.Show();
            EXPECT_TRUE(qtest::PumpUntil([&] { return dialog.IsShownOnScreen(); }, 20.0));
            ChooseLanguage(dialog, kCpp);
            ClickRow(dialog, "main");
            wxTextCtrl* box = c.code ? dialog.GetCodeBox() : dialog.GetAbbreviationBox();
            box->SetFocus();
            EXPECT_TRUE(qtest::PumpUntil([&] { return wxWindow::FindFocus() == box; }, 20.0));
            qtest::PumpEvents();
            // Typing at the end keeps the existing text, so the check below looks for the typed
            // part, not the whole value.
            box->SetInsertionPointEnd();
            platform::SendText(box, c.typed);
            qtest::PumpEvents();
            EXPECT_TRUE(box->GetValue().Contains(c.typed)) << "the keys reached no box";
            // OK and Apply are found by their standard IDs; a missing button fails this case and
            // ends the dialog cancelled.
            auto* pressed = wxDynamicCast(dialog.FindWindow(c.button), wxButton);
            if (!pressed) {
                ADD_FAILURE() << "no button";
                return wxID_CANCEL;
            }
            wxCommandEvent click(wxEVT_BUTTON, c.button);
            Send(pressed, click);
            qtest::PumpEvents();
            // Apply leaves the dialog open and its return code not wxID_OK, so that case comes
            // back as cancelled. The file must then already hold the text from Apply alone.
            const int code = dialog.GetReturnCode();
            dialog.Hide();
            return code == wxID_OK ? code : wxID_CANCEL;
        });
        // Nothing but the button press lies between typing and this check, so the box's text must
        // be taken up at OK or Apply itself.
        EXPECT_NE(ReadFile(SnippetFile()).find(c.typed), std::string::npos);
        const Snippet* main = Find(kCpp, "main");
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE((c.code ? main->text : main->abbreviation).Contains(c.typed));
    }
}
