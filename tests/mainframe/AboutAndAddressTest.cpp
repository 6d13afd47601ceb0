// The About command and the address box, through the main frame.
#include "mainframe/DlgAboutBox.h"
#include "controls/SmallDialogs.h"
#include "core/AppSettings.h"
#include "core/CommandIds.h"
#include "core/Paths.h"
#include "mainframe/AddressComboBox.h"
#include "mainframe/TovStatusBar.h"
#include "platform/FileNames.h"
#include "tests/mainframe/AppFixture.h"
#include "tests/support/ToolkitMessages.h"

#include <wx/clipbrd.h>
#include <wx/hyperlink.h>
#include <wx/statbmp.h>

#include <sstream>
#include <wx/textctrl.h>

namespace {

class FrameDialogsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        // The About test's runner captures that test's locals by reference, so it is cleared here
        // before those locals are gone and before another test runs a dialog.
        TovDialog::SetDialogRunner({});
        AppTest::TearDown();
    }
    void Command(int id)
    {
        // Commands are sent as menu events with the wx id mapped from the command id. PumpEvents
        // then lets queued work run, so checks made after Command see its effects.
        wxCommandEvent command(wxEVT_MENU, CommandToWxId(id));
        command.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(command);
        qtest::PumpEvents();
    }
    // Types into the address box and presses Enter.
    void GoTo(const wxString& text)
    {
        CAddressComboBox* combo = Frame()->GetAddressCombo();
        // ChangeValue sets the text without sending a text-change event, so only the Enter event
        // below acts on the typed path.
        combo->ChangeValue(text);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, combo->GetId());
        enter.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(enter);
        qtest::PumpEvents();
    }
    // Rows returns the list in its own order. The checks below show the newest address at index 0,
    // e.g. {other, folder} after going to other.
    std::vector<wxString> Rows() const
    {
        std::vector<wxString> rows;
        for (unsigned i = 0; i < Frame()->GetAddressCombo()->GetCount(); ++i)
            rows.push_back(Frame()->GetAddressCombo()->GetString(i));
        return rows;
    }
    // Field 0 of the status bar is the pane read for messages such as "Invalid Path".
    wxString MessagePane() const { return Frame()->GetTovStatusBar()->GetStatusText(0); }
};

}  // namespace

TEST_F(FrameDialogsTest, AboutBoxShowsFiveSystemLinesAndCopiesThem)
{
    wxString shown, copied;
    wxWindow* parent = nullptr;
    bool picture = false, links = false;
    // Every TovDialog the runner receives that is not the About box gets Cancel. For the About box
    // it records what is shown and copies to the clipboard while the dialog still exists, then
    // answers OK.
    TovDialog::SetDialogRunner([&](TovDialog& dialog) {
        auto* about = dynamic_cast<DlgAboutBox*>(&dialog);
        if (!about)
            return wxID_CANCEL;
        parent = about->GetParent();
        shown = about->GetInfoBox()->GetValue();
        picture = about->GetPicture()->GetBitmap().IsOk();
        links = about->GetWebSiteLink()->GetURL() == DlgAboutBox::kWebSite &&
                about->GetSupportLink()->GetURL() == DlgAboutBox::kSupportSite;
        EXPECT_TRUE(about->OnCopyToClipboard());
        // The locker keeps the clipboard open while it is read. If GetData fails, copied stays
        // empty and the checks on it fail.
        wxClipboardLocker locker;
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            copied = data.GetText();
        return wxID_OK;
    });
    Command(cmd::ID_APP_ABOUT);
    EXPECT_EQ(parent, Frame());
    EXPECT_TRUE(picture);
    EXPECT_TRUE(links);

    // A '\0' escape character turns off escaping in wxSplit, so each '\n' starts a new line.
    const wxArrayString lines = wxSplit(shown, '\n', '\0');
    ASSERT_EQ(lines.size(), 5u) << shown;
    EXPECT_TRUE(lines[0] == "Build:\t\t\t2.5.2") << lines[0];
    EXPECT_TRUE(lines[1].StartsWith("OS:\t\t\t")) << lines[1];
    // The distribution's own name for itself, then the kernel.
    std::string pretty;
    // /etc is read first, and /usr/lib only when no PRETTY_NAME line was found there. 12 is the
    // length of "PRETTY_NAME=".
    for (const char* release : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::istringstream in(ReadFile(release));
        for (std::string line; pretty.empty() && std::getline(in, line);) {
            if (line.rfind("PRETTY_NAME=", 0) == 0)
                pretty = line.substr(12);
        }
        if (!pretty.empty())
            break;
    }
    // Only the first character is checked for a quote, and then both ends are dropped: "\"Example
    // Linux\"" becomes Example Linux.
    if (pretty.size() >= 2 && (pretty[0] == '"' || pretty[0] == '\''))
        pretty = pretty.substr(1, pretty.size() - 2);
    ASSERT_FALSE(pretty.empty()) << "no os-release file";
    EXPECT_EQ(lines[1], "OS:\t\t\t" + wxString::FromUTF8(pretty) + ", " + wxGetOsDescription());
    EXPECT_EQ(lines[2], "Environment Path:\t/usr");
    EXPECT_EQ(lines[3], "Installation Path:\t" + GetProgramFolder());
    EXPECT_TRUE(lines[4].StartsWith("System locale:\t\t")) << lines[4];
    EXPECT_GT(lines[4].length(), wxString("System locale:\t\t").length());

    // The clipboard gets the same five lines, joined by CR LF.
    EXPECT_EQ(copied, GetSystemInformationText("2.5.2"));
    wxString joined = copied;
    joined.Replace("\r\n", "\n");
    EXPECT_EQ(joined, shown);
    // Five lines joined give four breaks, so the copied text has no trailing line end.
    EXPECT_EQ(copied.Freq('\n'), 4u);
}

TEST_F(FrameDialogsTest, AddressBoxGoesToFoldersAndFilesAndMarksUnknownPaths)
{
    // "proj" and "Proj" differ only in case, so this test counts on a case-sensitive file system
    // to give two folders. The empty file x is what creates Proj.
    const wxString folder = wxString::FromUTF8(Path("proj"));
    WriteFile("proj/main.c", "int main;\n");
    WriteFile("Proj/x", "");

    // A path that does not exist adds no row and turns the box red.
    GoTo(folder + "/missing");
    EXPECT_EQ(MessagePane(), "Invalid Path");
    EXPECT_TRUE(Frame()->GetAddressCombo()->IsInvalidPath());
    EXPECT_EQ(Frame()->GetAddressCombo()->GetBackgroundColour(), wxColour(255, 153, 153));
    EXPECT_TRUE(Rows().empty());

    // A folder with a trailing separator joins the list without it; the red goes.
    GoTo(folder + "/");
    EXPECT_FALSE(Frame()->GetAddressCombo()->IsInvalidPath());
    EXPECT_EQ(MessagePane(), "");
    EXPECT_EQ(Rows(), (std::vector<wxString>{folder}));
    EXPECT_FALSE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_EXPLORER));

    // The same folder again adds nothing; another case is another folder.
    GoTo(folder);
    // The same folder with or without its trailing separator is one entry.
    EXPECT_EQ(Rows(), (std::vector<wxString>{folder}));
    const wxString other = wxString::FromUTF8(Path("Proj"));
    GoTo(other);
    EXPECT_EQ(Rows(), (std::vector<wxString>{other, folder}));

    // The root stays the root.
    GoTo("/");
    // The root is kept as "/" and is not stripped to an empty string by the trailing-separator
    // rule.
    EXPECT_EQ(Rows().front(), "/");
    EXPECT_FALSE(Frame()->GetAddressCombo()->IsInvalidPath());

    // A file is opened.
    GoTo(folder + "/main.c");
    // The fixture sets openblankdoc to "0", so the opened file is the only document.
    const std::vector<wxDocument*> docs = Documents();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0]->GetFilename(), folder + "/main.c");
    EXPECT_EQ(Frame()->GetAddressCombo()->GetSelection(), 0);
}

// Favourites whose names are not UTF-8 go through the address box: it shows
// each path with U+FFFD for each byte that is no text, and Enter or a row
// picked from its list goes to the path itself.
TEST_F(FrameDialogsTest, AddressBoxShowsAndGoesToNamesThatAreNotUtf8)
{
    // R is the UTF-8 encoding of U+FFFD. A lone 0xE9 byte followed by 'i' or '.' is not valid
    // UTF-8, so each such byte is shown as R.
    const std::string R = "\xEF\xBF\xBD";
    const std::string folder = Path("d\xE9ir");
    const std::string file = WriteFile("d\xE9ir/caf\xE9.txt", "text\n");
    GetAppSettings()->favorites = {platform::PathFromBytes(folder), platform::PathFromBytes(file)};
    const wxString shownFolder = wxString::FromUTF8(Path("d" + R + "ir"));
    const wxString shownFile = wxString::FromUTF8(Path("d" + R + "ir/caf" + R + ".txt"));
    CAddressComboBox* combo = Frame()->GetAddressCombo();
    qtest::ToolkitMessages messages;

    // ID_FAVORITE_FIRST + n runs the nth favourite in list order: the folder, then the file.
    Command(cmd::ID_FAVORITE_FIRST);
    EXPECT_FALSE(combo->IsInvalidPath());
    EXPECT_EQ(combo->GetValue(), shownFolder);
    EXPECT_EQ(Rows(), std::vector<wxString>{shownFolder});
    Command(cmd::ID_FAVORITE_FIRST + 1);
    EXPECT_FALSE(combo->IsInvalidPath());
    EXPECT_EQ(combo->GetValue(), shownFile);
    EXPECT_EQ(Rows(), (std::vector<wxString>{shownFile, shownFolder}));
    ASSERT_EQ(Documents().size(), 1u);
    // The document is opened by the raw bytes, not by the text the box shows.
    EXPECT_EQ(platform::PathBytes(Documents()[0]->GetFilename()), file);

    // Enter on the text as shown goes to the path it shows.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, combo->GetId());
    enter.SetEventObject(combo);
    // The box now shows shownFile, and Enter on it still finds the real path. The row count stays
    // at two because that file is already listed.
    combo->GetEventHandler()->ProcessEvent(enter);
    qtest::PumpEvents();
    EXPECT_FALSE(combo->IsInvalidPath());
    EXPECT_EQ(Rows().size(), 2u);
    // So does a row picked from the list.
    combo->SetSelection(1);
    wxCommandEvent pick(wxEVT_COMBOBOX, combo->GetId());
    pick.SetEventObject(combo);
    // Rows are newest first, so index 1 is the folder. GetAddress must give back the original
    // bytes, not the U+FFFD text.
    pick.SetInt(1);
    combo->GetEventHandler()->ProcessEvent(pick);
    qtest::PumpEvents();
    EXPECT_FALSE(combo->IsInvalidPath());
    EXPECT_EQ(platform::PathBytes(combo->GetAddress()), folder);
    EXPECT_EQ(MessagePane(), "");
    // No toolkit messages may appear while these non-UTF-8 paths are handled.
    EXPECT_EQ(messages.Collected(), std::vector<std::string>());
}

TEST_F(AppTest, SplashShowsAtStartUpWhenSetAndAPressOnlyClosesIt)
{
    // This test uses AppTest directly and writes a whole settings.xml to turn the splash on,
    // instead of the fixture's settings.
    WriteFile(UserFile("settings.xml"),
              "<settings>\n  <options><appearanceGeneral showSplashScreen=\"1\" />"
              "<systemGeneral openblankdoc=\"0\" /></options>\n</settings>\n");
    ASSERT_TRUE(Start());
    CSplashDlg* splash = CSplashDlg::GetCurrent();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetParent(), Frame());
    EXPECT_TRUE(splash->IsShown());
    wxMouseEvent move(wxEVT_MOTION);
    // A return of -1 from FilterEvent lets the event be processed as usual, so mouse motion leaves
    // the splash open.
    EXPECT_EQ(m_app->FilterEvent(move), -1);  // goes on as usual
    wxKeyEvent key(wxEVT_KEY_DOWN);
    // A key press is reported as processed, so it is swallowed, and it closes the splash, as
    // GetCurrent returning null shows.
    EXPECT_EQ(m_app->FilterEvent(key), static_cast<int>(wxApp::Event_Processed));
    EXPECT_EQ(CSplashDlg::GetCurrent(), nullptr);
}
