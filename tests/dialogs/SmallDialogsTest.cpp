// The one-question dialogs and the progress and splash windows, driven through
// their controls.
#include "controls/SmallDialogs.h"
#include "core/AppSettings.h"
#include "core/Paths.h"
#include "tests/dialogs/DialogFixture.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

namespace {

// Every test here uses the base's m_frame as the parent window. The rename test reads refusal
// messages from m_box.reports, and AnswerWith scripts how the next dialog of the named type is
// answered.
class SmallDialogsTest : public DialogFixture {};

}  // namespace

// The arguments are the caption, the prompt, the starting text, the password flag and the flag
// that makes OK need a changed text.
TEST_F(SmallDialogsTest, InputBoxWithRequireChangeEnablesOkOnlyForANewText)
{
    DlgInputBox dialog("Move To", "Enter destination:", "/www/a", false, true);
    ASSERT_TRUE(dialog.Create(m_frame));
    EXPECT_EQ(dialog.GetTitle(), "Move To");
    EXPECT_EQ(dialog.GetPromptLabel()->GetLabel(), "Enter destination:");
    EXPECT_EQ(dialog.GetEdit()->GetValue(), "/www/a");
    // The edit still holds its starting text "/www/a", so OK starts disabled.
    EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());

    struct Case {
        const char* typed;
        bool enabled;
    };
    // The typed text is compared with the starting text after trimming both ends. Blank and empty
    // texts stay disabled, and so do "/www/a " and "\t /www/a", which trim to "/www/a". Only "
    // /www/b " trims to something new and enables OK.
    const Case cases[] = {{"   ", false}, {"/www/a", false}, {"", false}, {" /www/b ", true}, {"/www/a", false},
                          {"/www/a ", false}, {"\t /www/a", false}};
    for (const Case& c : cases) {
        dialog.GetEdit()->SetValue(c.typed);  // sends the change notification
        EXPECT_EQ(dialog.GetOkButton()->IsEnabled(), c.enabled) << "'" << c.typed << "'";
    }
    dialog.GetEdit()->SetValue(" /www/b ");
    // Confirm returns true when the dialog accepts its text.
    ASSERT_TRUE(dialog.Confirm());
    EXPECT_EQ(dialog.GetText(), " /www/b ");  // as typed, not trimmed
}

TEST_F(SmallDialogsTest, InputBoxWithoutCaptionShowsTheProgramNameAndHidesAPassword)
{
    DlgInputBox dialog(wxString(), "Password:", wxString(), true, false);
    ASSERT_TRUE(dialog.Create(m_frame));
    EXPECT_EQ(dialog.GetTitle(), "Quillet Editor");
    // Without the change requirement, OK is enabled even though the text is empty.
    EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
    EXPECT_TRUE(dialog.GetEdit()->HasFlag(wxTE_PASSWORD));

    // ShowInputBox copies the text only on OK.
    AnswerWith<DlgInputBox>([](DlgInputBox& box) {
        box.GetEdit()->SetValue("secret");
        box.Confirm();
        return wxID_OK;
    });
    // The text starts as "old", so the OK run shows that ShowInputBox overwrites it.
    wxString text = "old";
    EXPECT_EQ(ShowInputBox(m_frame, "Password:", true, text), wxID_OK);
    EXPECT_EQ(text, "secret");
    // On Cancel the typed "typed" is dropped and the earlier "secret" stays.
    AnswerWith<DlgInputBox>([](DlgInputBox& box) {
        box.GetEdit()->SetValue("typed");
        return wxID_CANCEL;
    });
    EXPECT_EQ(ShowInputBox(m_frame, "Password:", true, text), wxID_CANCEL);
    EXPECT_EQ(text, "secret");
}

// With m_nameOnly false the path is a local file. With m_nameOnly true only the typed name is
// checked. A path with no folder part, such as "Untitled1", is refused before the name is looked
// at.
TEST_F(SmallDialogsTest, RenameAcceptsAndRefusesNamesByMode)
{
    const std::string folder = Path("docs");
    // The local file exists, so the local cases rename a real file.
    WriteFile("docs/a.txt", "x");
    struct Case {
        wxString path;
        bool nameOnly;
        const char* typed;
        const char* refusal;  // null: accepted
    };
    const wxString local = wxString::FromUTF8(folder + "/a.txt");
    const Case cases[] = {
        {local, false, "b.txt", nullptr},
        {local, false, "  c.txt ", nullptr},
        {local, false, "sub/b.txt", "Invalid file name."},
        {local, false, "", "Invalid file name."},
        {local, false, "..", "Invalid file name."},
        {"/www/index.html", true, "main.html", nullptr},
        {"/www/index.html", true, "a/b", "Invalid file name."},
        {"/www/index.html", true, "a\\b", "Invalid file name."},
        {"/www/index.html", true, "", "Invalid file name."},
        {"/www/index.html", true, ".", "Invalid file name."},
        {"/www/index.html", true, "..", "Invalid file name."},
        {"/", true, "x", nullptr},
        {"Untitled1", false, "b.txt", "Cannot rename in memory file."},
    };
    for (const Case& c : cases) {
        // Clearing the reports makes each case count only its own refusal.
        m_box.reports.clear();
        DlgRename dialog;
        dialog.SetFullPath(c.path);
        dialog.m_nameOnly = c.nameOnly;
        ASSERT_TRUE(dialog.Create(m_frame));
        dialog.GetEdit()->SetValue(c.typed);
        const bool accepted = dialog.Confirm();
        EXPECT_EQ(accepted, c.refusal == nullptr) << c.path << " <- '" << c.typed << "'";
        if (c.refusal) {
            // Each refused name gives exactly one report.
            ASSERT_EQ(m_box.reports.size(), 1u) << c.typed;
            EXPECT_EQ(m_box.reports[0], c.refusal);
        } else {
            EXPECT_TRUE(m_box.reports.empty());
            // The new path is the old folder plus the typed name trimmed at both ends. For
            // example, "  c.txt " under docs gives ".../docs/c.txt". wxString::Trim() cuts the
            // right end and Trim(false) the left.
            EXPECT_EQ(dialog.GetFullPath(), GetPathFolder(c.path) + wxString(c.typed).Trim().Trim(false));
        }
    }
}

TEST_F(SmallDialogsTest, RemoteRenameNeverLooksAtTheLocalDisk)
{
    // A local folder of the same name as the remote one changes nothing: the
    // remote name is still checked as a name.
    WriteFile("www/x", "");
    DlgRename dialog;
    // The sandbox folder www now exists on disk, which is the situation the test is about.
    dialog.SetFullPath(wxString::FromUTF8(Path("www")) + "/index.html");
    dialog.m_nameOnly = true;
    ASSERT_TRUE(dialog.Create(m_frame));
    dialog.GetEdit()->SetValue("a\\b");
    EXPECT_FALSE(dialog.Confirm());
}

TEST_F(SmallDialogsTest, RenameInNewFolderModeStartsWithNewFolderSelected)
{
    // Each pass sets exactly one of m_newFolder and m_newFile.
    for (bool folder : {false, true}) {
        DlgRename dialog;
        dialog.SetFullPath("/www/");
        dialog.m_newFolder = folder;
        dialog.m_newFile = !folder;
        ASSERT_TRUE(dialog.Create(m_frame));
        dialog.Show();  // as the modal run does
        // InitDialog sends the init-dialog event that a modal run would send. The pump then lets
        // the queued events run before the checks.
        dialog.InitDialog();
        qtest::PumpEvents();
        const wxString expected = folder ? "New Folder" : "New File";
        EXPECT_EQ(dialog.GetTitle(), expected);
        EXPECT_EQ(dialog.GetEdit()->GetValue(), expected);
        // A window that takes the focus clears the entry's selection, so it is
        // checked only while this program holds the focus (this test has a
        // display of its own, where no other program takes the primary
        // selection, which would clear it too).
        if (wxWindow::FindFocus() == dialog.GetEdit()) {
            EXPECT_EQ(dialog.GetEdit()->GetStringSelection(), expected);
        }
        // GetFolder returns the given path unchanged, trailing slash included.
        EXPECT_EQ(dialog.GetFolder(), "/www/");
        // Hiding ends this pass so the next dialog starts without a shown one.
        dialog.Hide();
    }
}

TEST_F(SmallDialogsTest, RenameThroughTheMessageBoxRunsTheRenameDialog)
{
    // The real message box, with the program's dialogs installed, as at start-up.
    SetMessageBox(nullptr);
    InstallMessageBoxDialogs();
    WriteFile("docs/a.txt", "x");
    wxString shown;
    AnswerWith<DlgRename>([&shown](DlgRename& dialog) {
        // The entry is prefilled with the file name alone, without its folder.
        shown = dialog.GetEdit()->GetValue();
        dialog.GetEdit()->SetValue("b.txt");
        // The dialog ends with OK only when Confirm accepts the name.
        return dialog.Confirm() ? wxID_OK : wxID_CANCEL;
    });
    wxString renamed;
    ASSERT_TRUE(GetMessageBox().AskRename(wxString::FromUTF8(Path("docs/a.txt")), false, renamed));
    EXPECT_EQ(shown, "a.txt");
    // AskRename returns the full new path, in the same folder as the old one.
    EXPECT_EQ(renamed, wxString::FromUTF8(Path("docs/b.txt")));
}

// A message that names a long file (254 bytes, no blank in it) stays within
// the screen, every character of the name shown.
TEST_F(SmallDialogsTest, AMessageWithALongNameWrapsToTheScreen)
{
    SetMessageBox(nullptr);
    InstallMessageBoxDialogs();
    // The name has no blanks, so the box cannot wrap it at a space and must break inside the word.
    const wxString name(254, 'n');
    const wxString text = "Cannot delete file \"/pub/" + name + "\". Delete operation failed.";
    int width = -1;
    int needed = 0;
    wxString shown;
    // Ask blocks in a modal loop, so a timer polling every 50 ms is what finds the box and closes
    // it.
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // The message box is taken to be the one modal dialog among the top-level windows.
        for (wxWindow* top : wxTopLevelWindows) {
            auto* box = wxDynamicCast(top, wxDialog);
            if (!box || !box->IsModal())
                continue;
            // The toolkit keeps the box itself within the screen: what counts
            // is that the text fits in it.
            width = box->GetClientSize().x;
            for (wxWindow* child : box->GetChildren()) {
                if (auto* label = wxDynamicCast(child, wxStaticText)) {
                    shown += label->GetLabel();
                    // The width a label needs is its left edge plus its best width; the widest
                    // label sets the value.
                    needed = std::max(needed, label->GetPosition().x + label->GetBestSize().x);
                }
            }
            // The timer stops first so the handler cannot fire again. EndModal(0) gives the 0 that
            // Ask is expected to return.
            look.Stop();
            box->EndModal(0);
            return;
        }
    });
    look.Start(50);
    EXPECT_EQ(GetMessageBox().Ask(text, wxString(), wxICON_ERROR, {"OK"}), 0);
    look.Stop();
    const int screen = wxDisplay(0u).GetClientArea().width;
    EXPECT_GT(width, 0);
    EXPECT_LE(width, screen);
    EXPECT_LE(needed, width);
    // Line breaks added by wrapping are removed so the name can be found as one run.
    shown.Replace("\n", "");
    EXPECT_NE(shown.find(name), wxString::npos) << shown;
}

TEST_F(SmallDialogsTest, EndOfLineDialogSetsTheModeAndConvertsWhenAsked)
{
    qtest::HiddenStc host;
    wxStyledTextCtrl* stc = host.Stc();
    // The list index follows defaultEOL, so 1 preselects "Mac (CR)".
    GetAppSettings()->defaultEOL = 1;
    for (bool convert : {false, true}) {
        stc->SetText("a\r\nb\nc\r");
        // The control starts in CRLF mode, so the switch to LF can be seen.
        stc->SetEOLMode(wxSTC_EOL_CRLF);
        DlgEOLConversion dialog;
        dialog.SetControl(stc);
        ASSERT_TRUE(dialog.Create(m_frame));
        EXPECT_EQ(dialog.GetTitle(), "End-of-Line Setting");
        EXPECT_EQ(dialog.GetMessageText()->GetLabel(),
                  "The line endings detected of the opening file are not consistent.");
        EXPECT_EQ(dialog.GetPromptText()->GetLabel(), "Please select end-of-line mode:");
        ASSERT_EQ(dialog.GetModeList()->GetCount(), 3u);
        EXPECT_EQ(dialog.GetModeList()->GetString(0), "Dos (CR+LF)");
        EXPECT_EQ(dialog.GetModeList()->GetString(1), "Mac (CR)");
        EXPECT_EQ(dialog.GetModeList()->GetString(2), "Unix (LF)");
        EXPECT_EQ(dialog.GetModeList()->GetSelection(), 1);  // the defaultEOL setting
        // The label names the selected mode and keeps a trailing space.
        EXPECT_EQ(dialog.GetConvertBox()->GetLabel(), "Also convert all existing end-of-line to Mac (CR) ");

        dialog.GetConvertBox()->SetValue(true);
        // Index 2 is "Unix (LF)", which maps to wxSTC_EOL_LF after Confirm.
        dialog.GetModeList()->SetSelection(2);
        dialog.OnModeChanged();  // what the list's change runs: the box is cleared
        EXPECT_FALSE(dialog.GetConvertBox()->GetValue());
        EXPECT_EQ(dialog.GetConvertBox()->GetLabel(), "Also convert all existing end-of-line to Unix (LF) ");
        dialog.GetConvertBox()->SetValue(convert);
        ASSERT_TRUE(dialog.Confirm());
        EXPECT_EQ(stc->GetEOLMode(), wxSTC_EOL_LF);
        // With conversion, all three mixed endings become LF. Without it, the text is untouched
        // and only the mode changes.
        EXPECT_EQ(stc->GetText(), convert ? "a\nb\nc\n" : "a\r\nb\nc\r");
    }
    // No Cancel button and no close box: a mode is always chosen.
    DlgEOLConversion dialog;
    // This dialog is created without a control, only to look at its buttons and frame style.
    ASSERT_TRUE(dialog.Create(m_frame));
    EXPECT_EQ(dialog.FindWindow(wxID_CANCEL), nullptr);
    EXPECT_FALSE(dialog.HasFlag(wxCLOSE_BOX));
}

TEST_F(SmallDialogsTest, ProgressWindows)
{
    DlgGeneralProgress general;
    ASSERT_TRUE(general.Create(m_frame));
    general.SetPercent(50);
    EXPECT_EQ(general.GetPosition(), 50);
    general.SetRange(1, 100);
    general.SetPercent(50);  // 49.5 + 1, truncated
    EXPECT_EQ(general.GetPosition(), 50);
    general.SetPercent(0);
    // A percent of 0 maps to the low end of the range, which is 1.
    EXPECT_EQ(general.GetPosition(), 1);

    auto* bar = new DlgProgressBar(m_frame);
    EXPECT_EQ(bar->GetText(), "Shutting down Quillet...");
    // A new bar starts with the shutdown text at position 1.
    EXPECT_EQ(bar->GetPos(), 1);
    bar->SetText("Reformatting...");
    bar->SetPos(40);
    EXPECT_EQ(bar->GetText(), "Reformatting...");
    EXPECT_EQ(bar->GetPos(), 40);
    // The bar is released with Destroy, as wx windows are.
    bar->Destroy();
}

TEST_F(SmallDialogsTest, SplashClosesOnAKeyOrClickWhichGoesNoFurther)
{
    // Each of the four press kinds must close the splash on its own, so every pass shows a new
    // one.
    const wxEventType presses[] = {wxEVT_KEY_DOWN, wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN};
    for (wxEventType type : presses) {
        // The splash takes the bitmap's 560 by 400 size.
        ASSERT_TRUE(CSplashDlg::ShowSplashScreen(m_frame, wxBitmap(560, 400)));
        ASSERT_NE(CSplashDlg::GetCurrent(), nullptr);
        EXPECT_EQ(CSplashDlg::GetCurrent()->GetParent(), m_frame);
        qtest::PumpEvents();
        EXPECT_EQ(CSplashDlg::GetCurrent()->GetSize(), wxSize(560, 400));
        wxMouseEvent move(wxEVT_MOTION);
        // Mouse motion is not a press: FilterMessage returns false and the splash stays.
        EXPECT_FALSE(CSplashDlg::FilterMessage(move));
        EXPECT_NE(CSplashDlg::GetCurrent(), nullptr);
        wxMouseEvent press(type);
        // A press is consumed, so FilterMessage returns true, and it closes the splash at once.
        EXPECT_TRUE(CSplashDlg::FilterMessage(press));
        EXPECT_EQ(CSplashDlg::GetCurrent(), nullptr);
        // Queued events run here before the next splash is shown.
        qtest::PumpEvents();
    }
    wxKeyEvent key(wxEVT_KEY_DOWN);
    EXPECT_FALSE(CSplashDlg::FilterMessage(key));  // no splash: every event goes on
}
