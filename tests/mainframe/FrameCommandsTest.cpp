// The main frame's File, Window and View commands, driven as menu commands on the
// real frame with real documents and files.
#include "tests/mainframe/AppFixture.h"
#include "tests/mainframe/FileChooserScript.h"
#include "mainframe/AddressComboBox.h"

#include "core/AppSettings.h"
#include "core/Paths.h"
#include "editor/DocEnumeration.h"
#include "editor/FileDrop.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/TovView.h"
#include "core/CommandIds.h"
#include "mainframe/PanOpenedDoc.h"
#include "mainframe/PanFiles.h"
#include "mainframe/PanExplorer.h"
#include "platform/FileNames.h"
#include "platform/KeyInput.h"
#include "controls/SmallDialogs.h"
#include "mainframe/DocumentTabs.h"
#include "tests/mainframe/XServerWindows.h"
#include "tests/support/ToolkitMessages.h"

#include <wx/aui/auibook.h>
#include <wx/combobox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/filehistory.h>
#include <wx/html/helpctrl.h>
#include <wx/uiaction.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <gtk/gtk.h>

#include <unistd.h>

namespace fs = std::filesystem;

class FrameCommandTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
    }

    CQuilletEditorDoc* Open(const std::string& path)
    {
        auto* doc = wxDynamicCast(m_app->OpenDocumentFile(wxString::FromUTF8(path)), CQuilletEditorDoc);
        qtest::PumpEvents();
        return doc;
    }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(event);
        qtest::PumpEvents();
    }
    wxUpdateUIEvent Update(int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(event);
        return event;
    }
    // The File menu as the user opens it.
    wxMenu* OpenFileMenu()
    {
        wxMenu* menu = Frame()->GetMenuBar()->GetMenu(0);
        wxMenuEvent event(wxEVT_MENU_OPEN, 0, menu);
        event.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(event);
        return menu;
    }
    static std::string Text(wxDocument* doc)
    {
        return wxDynamicCast(doc, TovDoc)->GetTovView()->GetCtrl().GetTextBytes();
    }
    static void Type(wxDocument* doc, const char* bytes)
    {
        wxDynamicCast(doc, TovDoc)->GetTovView()->GetStc()->InsertTextRaw(0, bytes);
        qtest::PumpEvents();
    }
    std::vector<wxString> RecentCaptions()
    {
        std::vector<wxString> captions;
        wxMenu* owner = nullptr;
        OpenFileMenu()->FindItem(CommandToWxId(cmd::ID_FILE_MRU_FIRST), &owner);
        if (!owner) {
            ADD_FAILURE() << "no Open Recent menu";
            return captions;
        }
        for (int id = cmd::ID_FILE_MRU_FIRST; id <= cmd::ID_FILE_MRU_LAST; ++id) {
            if (wxMenuItem* item = owner->FindChildItem(CommandToWxId(id)))
                captions.push_back(item->GetItemLabel());
        }
        return captions;
    }
};

TEST_F(FrameCommandTest, NewCloseAndCloseAll)
{
    ASSERT_TRUE(SelectPaneTab(cmd::ID_PANE_ID_OPEN_FILE));
    Command(cmd::ID_FILE_NEW);
    Command(cmd::ID_FILE_NEW);
    ASSERT_EQ(Documents().size(), 2u);
    EXPECT_EQ(Frame()->m_panOpenedDoc->GetListedTitles().size(), 2u);

    Command(cmd::ID_FILE_CLOSE);
    EXPECT_EQ(Documents().size(), 1u);

    Open(WriteFile("a.txt", "a"));
    Type(Documents().back(), "edited ");
    // The Save Files dialog cancelled: the edited file stays (an untouched
    // untitled document goes without a question).
    m_box.saveDialogAnswer = wxID_CANCEL;
    Command(cmd::ID_FILE_CLOSE_ALL);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0]->GetTitle(), "a.txt");
    m_box.saveDialogAnswer = wxID_OK;
    m_box.answer = 1;
    Command(cmd::ID_FILE_CLOSE_ALL);
    EXPECT_TRUE(Documents().empty());
    EXPECT_TRUE(Frame()->m_panOpenedDoc->GetListedTitles().empty());
    EXPECT_FALSE(Update(cmd::ID_FILE_CLOSE_ALL).GetEnabled());
}

TEST_F(FrameCommandTest, OpenTakesEveryChosenFileAndTheReadOnlyChoice)
{
    m_box.openPaths = {wxString::FromUTF8(WriteFile("one.c", "1")), wxString::FromUTF8(WriteFile("two.c", "2"))};
    m_box.openReadOnly = true;
    Command(cmd::ID_FILE_OPEN);
    ASSERT_EQ(Documents().size(), 2u);
    for (wxDocument* doc : Documents())
        EXPECT_EQ(wxDynamicCast(doc, TovDoc)->GetTovView()->Send(SCI_GETREADONLY), 1) << doc->GetFilename();  // SCI_GETREADONLY

    m_box.openPaths.clear();  // cancelled
    Command(cmd::ID_FILE_OPEN);
    EXPECT_EQ(Documents().size(), 2u);
    EXPECT_EQ(m_box.openDialogs, 2);
}

TEST_F(FrameCommandTest, OpenRecentListsClosedFilesNewestFirstAndOpensThem)
{
    EXPECT_EQ(RecentCaptions(), std::vector<wxString>{"Recent File"});
    EXPECT_FALSE(Update(cmd::ID_FILE_MRU_FIRST).GetEnabled());

    const std::string a = WriteFile("src/a.c", "a"), b = WriteFile("src/b&c.h", "b");
    Open(a);
    Open(b);
    Command(cmd::ID_FILE_CLOSE_ALL);
    ASSERT_TRUE(Documents().empty());
    EXPECT_EQ(RecentCaptions(), (std::vector<wxString>{"&1 b&&c.h", "&2 a.c"}));

    Command(cmd::ID_FILE_MRU_FIRST + 1);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0]->GetFilename(), wxString::FromUTF8(a));
    // The opened file left the list; it comes back on top when it is closed.
    EXPECT_EQ(RecentCaptions(), std::vector<wxString>{"&1 b&&c.h"});
}

// File names that are not UTF-8: the recent list shows each byte that is no
// text as the replacement character, keeps the names across a restart, and
// opens the very files.
TEST_F(FrameCommandTest, OpenRecentShowsKeepsAndOpensNamesThatAreNotUtf8)
{
    const std::vector<qtest::ByteName>& names = qtest::NamesThatAreNotUtf8();
    std::vector<std::string> files;
    std::vector<wxString> captions;
    for (const auto& n : names) {
        files.push_back(WriteFile("r/" + n.name, "r"));
        ASSERT_NE(m_app->OpenDocumentFile(platform::PathFromBytes(files.back())), nullptr) << n.shown;
        qtest::PumpEvents();
        Command(cmd::ID_FILE_CLOSE);
    }
    for (size_t i = 0; i < std::size(names); ++i)
        captions.push_back(wxString::Format("&%d ", static_cast<int>(i) + 1) +
                           wxString::FromUTF8(names[std::size(names) - 1 - i].shown.c_str()));
    EXPECT_EQ(RecentCaptions(), captions);

    Exit();
    ASSERT_TRUE(Start());
    EXPECT_EQ(RecentCaptions(), captions);
    // The newest first: each one opened leaves the list.
    for (size_t i = 0; i < std::size(names); ++i) {
        Command(cmd::ID_FILE_MRU_FIRST);
        ASSERT_EQ(Documents().size(), i + 1);
        EXPECT_EQ(platform::PathBytes(Documents().back()->GetFilename()), files[std::size(names) - 1 - i]);
    }
}

namespace {

// Answers the toolkit's Open dialog as the user does. The file `first` is
// selected in its list (the dialog goes to its folder); with `all` empty,
// Return is pressed then, which opens the row as a double-click does; else
// Ctrl+A selects every file of the list, and once they are the files `all`,
// the Open button is clicked.
class ChooseInOpenDialog : public FileChooserScript {
public:
    explicit ChooseInOpenDialog(const std::string& first, const std::set<std::string>& all = {})
        : FileChooserScript(Steps(first, all))
    {
    }

private:
    static std::vector<Step> Steps(const std::string& first, const std::set<std::string>& all)
    {
        std::vector<Step> steps{Shown(), Pick(first), Present()};
        if (all.empty()) {
            steps.push_back(Press(WXK_RETURN));
        } else {
            steps.push_back(Press('A', wxMOD_CONTROL));
            steps.push_back(SelectionIs(all));
            steps.push_back(Accept());
        }
        return steps;
    }
};

// The program's own dialogs in place of the scripted ones while alive.
struct RealDialogs {
    explicit RealDialogs(IMessageBox& scripted) : m_scripted(scripted)
    {
        SetMessageBox(nullptr);
        InstallMessageBoxDialogs();
    }
    ~RealDialogs() { SetMessageBox(&m_scripted); }
    IMessageBox& m_scripted;
};

bool IsUtf8(const std::string& bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = platform::Utf8CharacterLength(bytes.data() + i, bytes.size() - i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

}  // namespace

// File > Open in the toolkit's own dialog opens the names that are not UTF-8
// as the command line does: chosen alone (Return in the list, as a double-click
// opens it) each becomes a tab whose name, and the title the window manager
// gets, show the replacement character for each byte that is no text; Save
// writes that same file; closed, the recent list shows it. Chosen all together
// with Open, every one opens again. The dialog adds what it opens to the
// desktop's list of recently used files, without a warning; a file opened
// another way is not added.
TEST_F(FrameCommandTest, OpenDialogOpensNamesThatAreNotUtf8AsTheCommandLineDoes)
{
    // The desktop's list lives in the data folder the toolkit read first in
    // this process: the test binary's own.
    gchar* recentFile = nullptr;
    g_object_get(gtk_recent_manager_get_default(), "filename", &recentFile, nullptr);
    ASSERT_NE(recentFile, nullptr);
    const std::string recentList = recentFile;
    g_free(recentFile);
    std::error_code gone;
    fs::remove(recentList, gone);
    const auto inRecentList = [&](const std::string& file) {
        gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
        const bool listed = uri && ReadFile(recentList).find("href=\"" + std::string(uri) + "\"") != std::string::npos;
        g_free(uri);
        return listed;
    };
    const std::vector<qtest::ByteName>& names = qtest::NamesThatAreNotUtf8();
    std::vector<std::string> files;
    for (const auto& n : names)
        files.push_back(WriteFile("odd/" + n.name, "text\n"));
    // Open all along, so that the dialog starts in the folder of the files.
    const std::string plain = WriteFile("odd/plain.txt", "plain\n");
    CQuilletEditorDoc* anchor = Open(plain);
    ASSERT_NE(anchor, nullptr);
    Frame()->Show();
    ASSERT_TRUE(qtest::PumpUntil([this] { return Frame()->IsShownOnScreen(); }, 60.0));
    RealDialogs real(m_box);
    auto* tabs = dynamic_cast<DocumentTabs*>(Frame()->GetClientWindow());
    ASSERT_NE(tabs, nullptr);
    const auto opened = [this](const std::string& file) -> wxDocument* {
        for (wxDocument* doc : Documents())
            if (platform::PathBytes(doc->GetFilename()) == file)
                return doc;
        return nullptr;
    };

    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].shown);
        const wxString shown = wxString::FromUTF8(names[i].shown.c_str());
        qtest::ToolkitMessages messages;
        {
            ChooseInOpenDialog choose(files[i]);
            Command(cmd::ID_FILE_OPEN);
            EXPECT_EQ(choose.dialogs, 1);
            ASSERT_FALSE(choose.timedOut) << "the dialog did not take the file";
        }
        EXPECT_TRUE(qtest::PumpUntil([&] { return inRecentList(files[i]); }, 60.0)) << ReadFile(recentList);
        // Written in order: a file of the command line would be there by now.
        EXPECT_FALSE(inRecentList(plain));
        ASSERT_EQ(Documents().size(), 2u) << "no tab";
        wxDocument* doc = opened(files[i]);
        ASSERT_NE(doc, nullptr) << "another file opened: " << Documents()[1]->GetFilename();
        EXPECT_EQ(doc->GetTitle(), shown);
        ASSERT_EQ(tabs->GetPageCount(), 2u);
        EXPECT_EQ(tabs->GetPageText(tabs->GetSelection()), shown);
        const std::string title = "Quillet Editor - " + names[i].shown;
        EXPECT_TRUE(qtest::PumpUntil([&] { return xwin::WindowManagerTitle(Frame()) == title; }, 60.0))
            << "\"" << xwin::WindowManagerTitle(Frame()) << "\"";
        EXPECT_TRUE(IsUtf8(xwin::WindowManagerTitle(Frame())));

        // Typed into and saved with Ctrl+S: the same file changes, no other is made.
        wxStyledTextCtrl* stc = wxDynamicCast(doc, TovDoc)->GetTovView()->GetStc();
        stc->SetFocus();
        ASSERT_TRUE(platform::SendKeyPress(stc, 'X'));
        ASSERT_TRUE(platform::SendKeyPress(stc, 'S', wxMOD_CONTROL));
        EXPECT_TRUE(qtest::PumpUntil([&] { return ReadFile(files[i]) == "xtext\n"; }, 60.0))
            << "\"" << ReadFile(files[i]) << "\"";
        EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(Path("odd")), fs::directory_iterator())),
                  files.size() + 1);
        EXPECT_EQ(messages.Collected(), std::vector<std::string>());
        Command(cmd::ID_FILE_CLOSE);
        ASSERT_EQ(Documents().size(), 1u);
    }
    std::vector<wxString> captions;
    for (size_t i = 0; i < names.size(); ++i)
        captions.push_back(wxString::Format("&%d ", static_cast<int>(i) + 1) +
                           wxString::FromUTF8(names[names.size() - 1 - i].shown.c_str()));
    EXPECT_EQ(RecentCaptions(), captions);

    {
        std::set<std::string> all(files.begin(), files.end());
        all.insert(plain);
        qtest::ToolkitMessages messages;
        ChooseInOpenDialog choose(files[0], all);
        Command(cmd::ID_FILE_OPEN);
        ASSERT_FALSE(choose.timedOut) << "the dialog did not take the files";
        EXPECT_TRUE(qtest::PumpUntil([&] { return inRecentList(plain); }, 60.0)) << ReadFile(recentList);
        EXPECT_EQ(messages.Collected(), std::vector<std::string>());
    }
    // The one open already is not opened again.
    EXPECT_EQ(Documents().size(), files.size() + 1);
    for (const std::string& file : files)
        EXPECT_NE(opened(file), nullptr) << file;
}

TEST_F(FrameCommandTest, OpenRecentShowsAsManyAsTheSettingSays)
{
    for (int i = 0; i < 10; ++i)
        m_app->GetRecentFileList()->AddFileToHistory(wxString::FromUTF8(Path("f" + std::to_string(i) + ".txt")));
    GetAppSettings()->recentFileNum = 4;
    EXPECT_EQ(RecentCaptions(), (std::vector<wxString>{"&1 f9.txt", "&2 f8.txt", "&3 f7.txt", "&4 f6.txt"}));
}

TEST_F(FrameCommandTest, SaveAllSavesEveryModifiedDocument)
{
    CQuilletEditorDoc* a = Open(WriteFile("a.txt", "a"));
    CQuilletEditorDoc* b = Open(WriteFile("b.txt", "b"));
    Open(WriteFile("c.txt", "c"));
    EXPECT_FALSE(Update(cmd::ID_FILE_SAVE_ALL).GetEnabled());
    Type(a, "1");
    Type(b, "2");
    EXPECT_TRUE(Update(cmd::ID_FILE_SAVE_ALL).GetEnabled());
    Command(cmd::ID_FILE_SAVE_ALL);
    EXPECT_EQ(ReadFile(Path("a.txt")), "1a");
    EXPECT_EQ(ReadFile(Path("b.txt")), "2b");
    EXPECT_FALSE(a->IsModified());
    EXPECT_FALSE(b->IsModified());
    // Its state follows the documents' (a count kept as they change).
    EXPECT_FALSE(Update(cmd::ID_FILE_SAVE_ALL).GetEnabled());
    Type(b, "3");
    EXPECT_TRUE(Update(cmd::ID_FILE_SAVE_ALL).GetEnabled());
    b->Modify(false);
    EXPECT_FALSE(Update(cmd::ID_FILE_SAVE_ALL).GetEnabled());
}

TEST_F(FrameCommandTest, DroppedFilesOpen)
{
    ASSERT_TRUE(SelectPaneTab(cmd::ID_PANE_ID_OPEN_FILE));
    // The event owns the array it is given.
    auto* files = new wxString[2]{wxString::FromUTF8(WriteFile("d1.txt", "1")), wxString::FromUTF8(WriteFile("d2.txt", "2"))};
    wxDropFilesEvent event(wxEVT_DROP_FILES, 2, files);
    event.SetEventObject(Frame());
    Frame()->ProcessWindowEvent(event);
    qtest::PumpEvents();
    ASSERT_EQ(Documents().size(), 2u);
    EXPECT_EQ(Frame()->m_panOpenedDoc->GetListedTitles()[1], "d2.txt");

    // Every editor takes files as well as text, and hands the files to the frame.
    wxStyledTextCtrl* stc = wxDynamicCast(Documents()[0], TovDoc)->GetTovView()->GetStc();
    ASSERT_NE(stc->GetDropTarget(), nullptr);
    EXPECT_TRUE(stc->GetDropTarget()->GetDataObject()->IsSupported(wxDF_FILENAME, wxDataObject::Set));
    EXPECT_TRUE(stc->GetDropTarget()->GetDataObject()->IsSupported(wxDF_UNICODETEXT, wxDataObject::Set));
    EXPECT_TRUE(editor::HandleDroppedFiles(wxArrayString(1, wxString::FromUTF8(WriteFile("d3.txt", "3")))));
    qtest::PumpEvents();
    EXPECT_EQ(Documents().size(), 3u);
}

TEST_F(FrameCommandTest, ReloadRenameDeleteAndCloseOthers)
{
    ASSERT_TRUE(SelectPaneTab(cmd::ID_PANE_ID_OPEN_FILE));
    const std::string path = WriteFile("r.txt", "disk");
    CQuilletEditorDoc* doc = Open(path);
    Type(doc, "mine ");
    m_box.answer = 1;  // Cancel
    Command(cmd::ID_FILE_RELOAD);
    EXPECT_EQ(Text(doc), "mine disk");
    m_box.answer = 0;  // Reload
    Command(cmd::ID_FILE_RELOAD);
    EXPECT_EQ(Text(doc), "disk");
    EXPECT_EQ(m_box.questions.back(), wxString("Are you sure to reload\n") + wxString::FromUTF8(path) + " ?");

    // A cancelled rename changes nothing and reports nothing.
    const size_t asked = m_box.questions.size();
    Command(cmd::ID_FILE_RENAME);
    EXPECT_EQ(m_box.questions.size(), asked);
    m_box.renameTo = "renamed.txt";
    Command(cmd::ID_FILE_RENAME);
    EXPECT_EQ(doc->GetFilename(), wxString::FromUTF8(Path("renamed.txt")));
    EXPECT_EQ(doc->GetTitle(), "renamed.txt");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Frame()->m_panOpenedDoc->GetListedTitles()[0], "renamed.txt");

    Open(WriteFile("x.txt", "x"));
    CQuilletEditorDoc* last = Open(WriteFile("y.txt", "y"));
    ASSERT_EQ(GetActiveChildDocument(), last);
    Command(cmd::ID_CLOSE_OTHERS);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0], last);

    m_box.answer = 1;  // move to the trash: no
    Command(cmd::ID_FILE_DELETE);
    EXPECT_EQ(Documents().size(), 1u);
    EXPECT_TRUE(fs::exists(Path("y.txt")));
    // Yes: the text goes exactly when its file went to the trash (GLib reads the
    // trash folder once per process, so in this binary the move may fail; the
    // trash itself is tested on its own).
    m_box.answer = 0;
    Command(cmd::ID_FILE_DELETE);
    EXPECT_EQ(Documents().empty(), !fs::exists(Path("y.txt")));

    Command(cmd::ID_FILE_NEW);
    Command(cmd::ID_FILE_RELOAD);
    EXPECT_EQ(m_box.questions.back(), "In memory file cannot be reloaded.");
    Command(cmd::ID_FILE_RENAME);
    EXPECT_EQ(m_box.questions.back(), "Cannot rename in memory file.");
}

// The editor's own delete is no outside change: once the trash question is
// answered, the file is in the trash and the document is gone, with no warning,
// no save question and nothing written back, edited or not, from the File menu
// and from the Open File pane.
TEST_F(FrameCommandTest, DeletingADocumentsFileAsksNothingMoreAndWritesNothingBack)
{
    const ProcessTrash processTrash;
    ASSERT_FALSE(processTrash.FilesFolder().empty());
    ASSERT_TRUE(SelectPaneTab(cmd::ID_PANE_ID_OPEN_FILE));
    PanOpenedDoc* pane = Frame()->m_panOpenedDoc;
    struct Case {
        const char* name;
        bool fromPane;
        bool edited;
    };
    const Case cases[] = {
        {"menu-plain.txt", false, false},
        {"menu-edited.txt", false, true},
        {"pane-plain.txt", true, false},
        {"pane-edited.txt", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQuilletEditorDoc* other = Open(WriteFile(std::string("other-") + c.name, "other"));
        const std::string path = WriteFile(c.name, "on disk");
        CQuilletEditorDoc* doc = Open(path);
        ASSERT_NE(doc, nullptr);
        if (c.edited)
            Type(doc, "edits ");
        m_prompt.questions.clear();
        m_prompt.reports.clear();
        m_prompt.answer = wxID_YES;  // Enter on a save question would write the file back
        m_box.questions.clear();
        m_box.answer = 0;  // Delete
        if (c.fromPane) {
            pane->RebuildList();
            const wxArrayString titles = pane->GetListedTitles();
            long row = -1;
            for (size_t i = 0; i < titles.size(); ++i) {
                if (titles[i].StartsWith(c.name))  // an edited document's title is marked
                    row = static_cast<long>(i);
            }
            ASSERT_NE(row, -1);
            pane->SelectRows({row});
            wxCommandEvent event(wxEVT_MENU, PanOpenedDoc::ID_DELETE);
            event.SetEventObject(pane);
            pane->ProcessWindowEvent(event);
        } else {
            Command(cmd::ID_FILE_DELETE);
        }
        qtest::PumpEvents();
        // The window comes back to the front after the question: files are checked.
        Frame()->CheckFileChanges();
        ASSERT_TRUE(qtest::PumpUntil([this] { return !Frame()->IsCheckingFiles(); }));

        ASSERT_EQ(m_box.questions.size(), 1u);
        EXPECT_TRUE(m_box.questions[0].StartsWith("Move file")) << m_box.questions[0];
        EXPECT_EQ(m_prompt.questions, std::vector<wxString>{});
        EXPECT_EQ(m_prompt.reports, std::vector<wxString>{});
        EXPECT_FALSE(Exists(path));
        EXPECT_EQ(ReadFile(processTrash.FilesFolder() + c.name), "on disk");
        if (c.fromPane) {
            // The pane's Delete keeps the documents open, as they were.
            EXPECT_EQ(Documents().size(), 2u);
            EXPECT_EQ(doc->IsModified(), c.edited);
            EXPECT_EQ(pane->GetListedTitles().size(), 2u);
            doc->Modify(false);
            doc->SetModified(0);
            doc->GetDocumentManager()->CloseDocument(doc, true);
            qtest::PumpEvents();
        } else {
            EXPECT_EQ(Documents(), std::vector<wxDocument*>{other});
            EXPECT_EQ(pane->GetListedTitles().size(), 1u);
        }
        other->GetDocumentManager()->CloseDocument(other, true);
        qtest::PumpEvents();
    }
}

TEST_F(FrameCommandTest, FavoritesMenu)
{
    wxMenu* owner = nullptr;
    OpenFileMenu()->FindItem(cmd::ID_FAVORITE_FIRST, &owner);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->FindChildItem(cmd::ID_FAVORITE_FIRST)->GetItemLabel(), "(Favorite Files/Paths)");
    EXPECT_FALSE(owner->IsEnabled(cmd::ID_FAVORITE_FIRST));
    Command(cmd::ID_FAVORITE_FIRST);  // nothing to open
    EXPECT_TRUE(Documents().empty());

    const std::string path = WriteFile("fav.txt", "f");
    CQuilletEditorDoc* doc = Open(path);
    Command(cmd::ID_ADD_TO_FAVORITE);
    Command(cmd::ID_ADD_TO_FAVORITE);  // kept once
    ASSERT_EQ(GetAppSettings()->favorites.size(), 1u);
    Command(cmd::ID_FILE_CLOSE_ALL);
    OpenFileMenu();
    EXPECT_EQ(owner->FindChildItem(cmd::ID_FAVORITE_FIRST)->GetItemLabel(), wxString::FromUTF8(path));
    Command(cmd::ID_FAVORITE_FIRST);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_NE(doc, nullptr);

    Command(cmd::ID_FILE_NEW);
    Command(cmd::ID_ADD_TO_FAVORITE);
    EXPECT_EQ(m_box.questions.back(), "Error: Cannot add memory file into favorite.");
}

// ---------------------------------------------------------------------------
// View switches reach every open view

struct ToggleCase {
    const char* name;
    int command;
    int getter;  // the component's message reading the state
    int on;      // its value when the switch is on
};

class ViewToggleTest : public FrameCommandTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ViewToggleTest, ChangesEveryView)
{
    const ToggleCase& c = GetParam();
    std::vector<TovView*> views;
    for (const char* name : {"v1.txt", "v2.txt"})
        views.push_back(Open(WriteFile(name, "\tx\r\n"))->GetTovView());
    const bool before = views[0]->Send(c.getter) == c.on;
    EXPECT_EQ(Update(c.command).GetChecked(), before);
    for (int round = 0; round < 2; ++round) {
        Command(c.command);
        const bool expected = round == 0 ? !before : before;
        for (TovView* view : views)
            EXPECT_EQ(view->Send(c.getter) == c.on, expected) << "round " << round;
        EXPECT_EQ(Update(c.command).GetChecked(), expected);
    }
    // A view opened later shows the switch as it is now.
    Command(c.command);
    TovView* later = Open(WriteFile("v3.txt", "y"))->GetTovView();
    EXPECT_EQ(later->Send(c.getter) == c.on, !before);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, ViewToggleTest,
    ::testing::Values(ToggleCase{"TabsAndSpaces", cmd::ID_TABS_AND_SPACES, 2020, 1},
                      ToggleCase{"LineBreaks", cmd::ID_LINE_BREAKS, 2355, 1},
                      ToggleCase{"IndentationGuide", cmd::ID_INDENT_GUIDE, 2133, 3},
                      ToggleCase{"CurrentLineMarker", cmd::ID_CURRENT_LINE_MARKER, 2095, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameCommandTest, WrapModesReachEveryView)
{
    TovView* a = Open(WriteFile("w1.txt", "x"))->GetTovView();
    TovView* b = Open(WriteFile("w2.txt", "y"))->GetTovView();
    for (int id : {cmd::ID_WRAP_WORDS, cmd::ID_WRAP_CHARACTERS, cmd::ID_WRAP_NONE}) {
        Command(id);
        const int mode = id - cmd::ID_WRAP_NONE;
        EXPECT_EQ(GetAppSettings()->wrapFile, mode);
        EXPECT_EQ(a->Send(SCI_GETWRAPMODE), mode);  // SCI_GETWRAPMODE
        EXPECT_EQ(b->Send(SCI_GETWRAPMODE), mode);
        EXPECT_TRUE(Update(id).GetChecked());
    }
}

TEST_F(FrameCommandTest, InsertDateItemsShowTheDate)
{
    const wxDateTime when(5, wxDateTime::Mar, 2024, 14, 7, 9);
    const std::pair<int, const char*> cases[] = {
        {35036, "Tuesday, March 05, 2024"}, {35037, "Tuesday, March 05, 2024 14:07"},
        {35038, "05/03/24"}, {35039, "05/03/24 14:07"}, {35040, "March 05"}, {35041, "14:07:09"},
    };
    for (const auto& [id, text] : cases)
        EXPECT_EQ(CMainFrame::DateTimeItemText(id, when), text);
    // The Edit menu's items take the texts as the menu is shown.
    Open(WriteFile("d.txt", "d"));
    wxMenu* edit = Frame()->GetMenuBar()->GetMenu(1);
    Frame()->DoMenuUpdates(edit);
    wxMenuItem* item = edit->FindItem(CommandToWxId(35040));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabelText(), CMainFrame::DateTimeItemText(35040, wxDateTime::Now()));
    EXPECT_TRUE(item->IsEnabled());
}

TEST_F(FrameCommandTest, CopyPathTakesTheActiveFile)
{
    Open(WriteFile("m1.txt", "1"));
    Open(WriteFile("m2.txt", "2"));
    Command(cmd::ID_COPY_FILE_PATH);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject data;
    EXPECT_TRUE(wxTheClipboard->GetData(data));
    wxTheClipboard->Close();
    EXPECT_EQ(data.GetText(), wxString::FromUTF8(Path("m2.txt")));
}

class DocumentTabMouseTest : public AppTest {};

// A real middle press and release on a document tab closes that tab and no
// other, whichever tab slides under the pointer once it is gone.
TEST_F(DocumentTabMouseTest, MiddleClickClosesExactlyTheClickedTab)
{
    ASSERT_TRUE(StartShownWithPanes());
    ASSERT_TRUE(qtest::PumpUntil([this] { return Frame()->IsShownOnScreen(); }, 10.0));
    struct Case {
        int tabs;
        int clicked;
        bool lastEdited;  // the last tab holds unsaved edits: it must not be asked about
    };
    const Case cases[] = {{3, 0, false}, {3, 1, false}, {3, 2, false}, {3, 1, true}, {3, 0, true},
                          {4, 0, false}, {4, 1, false}, {4, 2, false}, {4, 3, false}, {4, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tabs) + " tabs, middle click on " + std::to_string(c.clicked) +
                     (c.lastEdited ? ", last edited" : ""));
        std::vector<wxDocument*> docs;
        for (int i = 0; i < c.tabs; ++i) {
            auto* doc = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("f" + std::to_string(i) + ".txt", "x")));
            ASSERT_NE(doc, nullptr);
            docs.push_back(doc);
        }
        qtest::PumpEvents();
        if (c.lastEdited)
            wxDynamicCast(docs.back(), TovDoc)->GetTovView()->GetStc()->InsertTextRaw(0, "edit ");
        const size_t asked = m_prompt.questions.size() + m_box.questions.size();

        wxAuiMDIClientWindow* client = Frame()->GetClientWindow();
        wxWindow* page = client->GetPage(static_cast<size_t>(c.clicked));
        // The tab bar that shows the page, and the place of the page's tab on it.
        wxAuiTabCtrl* bar = nullptr;
        wxRect tab;
        ASSERT_TRUE(qtest::PumpUntil([&] {
            for (wxWindow* child : client->GetChildren()) {
                auto* tabs = wxDynamicCast(child, wxAuiTabCtrl);
                const int index = tabs ? tabs->GetIdxFromWindow(page) : wxNOT_FOUND;
                if (index != wxNOT_FOUND && tabs->IsShownOnScreen()) {
                    bar = tabs;
                    tab = tabs->GetPage(static_cast<size_t>(index)).rect;
                }
            }
            return bar && tab.width > 0;
        }, 10.0));
        wxUIActionSimulator mouse;
        mouse.MouseMove(bar->ClientToScreen(tab.GetPosition() + wxPoint(tab.width / 2, tab.height / 2)));
        qtest::PumpEvents();
        mouse.MouseDown(wxMOUSE_BTN_MIDDLE);
        mouse.MouseUp(wxMOUSE_BTN_MIDDLE);
        ASSERT_TRUE(qtest::PumpUntil([&] { return Documents().size() < docs.size(); }, 10.0));
        qtest::PumpEvents(20);

        std::vector<wxDocument*> expected = docs;
        expected.erase(expected.begin() + c.clicked);
        EXPECT_EQ(Documents(), expected);
        EXPECT_EQ(m_prompt.questions.size() + m_box.questions.size(), asked);

        // Clean slate for the next case.
        for (wxDocument* doc : Documents()) {
            doc->Modify(false);
            doc->GetDocumentManager()->CloseDocument(doc, true);
        }
        qtest::PumpEvents();
        ASSERT_TRUE(Documents().empty());
    }
}

TEST_F(FrameCommandTest, HideAllPanesTogglesAndBringsThePanesBack)
{
    Frame()->ShowPane(cmd::ID_PANE_ID_BOOKMARKS);
    Frame()->ClosePane(cmd::ID_PANE_ID_SEARCH);
    Command(cmd::ID_HIDE_ALL_PANES);
    EXPECT_TRUE(GetAppSettings()->hideAllPanes);
    for (int id : Frame()->GetPaneIds())
        EXPECT_TRUE(Frame()->IsPaneClosed(id)) << id;
    EXPECT_TRUE(Update(cmd::ID_HIDE_ALL_PANES).GetChecked());

    Command(cmd::ID_HIDE_ALL_PANES);
    EXPECT_FALSE(GetAppSettings()->hideAllPanes);
    EXPECT_FALSE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_BOOKMARKS));
    EXPECT_TRUE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_SEARCH));
}

TEST_F(FrameCommandTest, ClipboardMonitorOpensItsPaneOnlyWhenTurnedOn)
{
    GetAppSettings()->clipboard = false;
    Frame()->ClosePane(cmd::ID_PANE_ID_CLIPBOARD);
    Command(cmd::ID_CLIPBOARD_MONITOR);
    EXPECT_TRUE(GetAppSettings()->clipboard);
    EXPECT_FALSE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_CLIPBOARD));
    Command(cmd::ID_CLIPBOARD_MONITOR);
    EXPECT_FALSE(GetAppSettings()->clipboard);
    EXPECT_FALSE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_CLIPBOARD));
}

TEST_F(FrameCommandTest, HelpOpensOurBookAtItsTopics)
{
    Command(cmd::ID_HELP_CONTENTS);
    wxHtmlHelpController* help = Frame()->GetHelpController();
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->GetHelpWindow(), nullptr);
    EXPECT_TRUE(help->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith("Welcome.html"));
    // The topics the dialogs ask for are pages of the book.
    for (const char* topic : {"OptionsSettings.html", "FTPManager.html", "Favorites.html", "Ctags.html",
                              "SnippetsEditor.html", "ShortcutMap.html", "SearchFind.html", "FindText.html",
                              "ReplaceText.html", "SearchReplace.html", "HighlightSet.html", "ConfigApp.html",
                              "ConfigEditor.html", "ConfigSystem.html", "ConfigCTags.html", "ConfigFTP.html",
                              "ConfigFileAsso.html", "ConfigPrint.html"}) {
        EXPECT_TRUE(help->Display(topic)) << topic;
        EXPECT_TRUE(help->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith(topic)) << topic;
    }
    if (help->GetFrame())
        help->GetFrame()->Close();
    qtest::PumpEvents();
}

// Without a window manager the help window has no title bar: it opens over
// the main window's middle, not over its menu bar, and Escape closes it.
TEST_F(FrameCommandTest, HelpWindowOpensOverTheMiddleAndEscapeClosesIt)
{
    Frame()->SetSize(40, 30, 1000, 740);
    Frame()->Show();
    ASSERT_TRUE(qtest::PumpUntil([this] { return Frame()->IsShownOnScreen(); }, 30));
    Command(cmd::ID_HELP_CONTENTS);
    wxHtmlHelpController* help = Frame()->GetHelpController();
    ASSERT_NE(help, nullptr);
    wxFrame* window = help->GetFrame();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(qtest::PumpUntil([window] { return window->IsShownOnScreen(); }, 30));
    const wxRect main = Frame()->GetScreenRect(), shown = window->GetScreenRect();
    const wxRect menuBar(main.GetPosition(), wxSize(main.width, Frame()->GetClientAreaOrigin().y + 24));
    EXPECT_FALSE(shown.Intersects(menuBar)) << "over the menu bar";
    const wxPoint middle = shown.GetPosition() + wxSize(shown.width / 2, shown.height / 2);
    EXPECT_LT(std::abs(middle.x - (main.x + main.width / 2)), 40);
    EXPECT_LT(std::abs(middle.y - (main.y + main.height / 2)), 40);

    wxUIActionSimulator keys;
    keys.MouseMove(middle);
    ASSERT_TRUE(qtest::PumpUntil(
        [&] {
            if (help->GetFrame() != window)
                return true;
            keys.Char(WXK_ESCAPE);
            return qtest::PumpUntil([&] { return help->GetFrame() != window; }, 1);
        },
        30))
        << "Escape did not close the help window";
}

// The help window opens, again and again, without the toolkit reporting a
// critical error or a warning (its index list once got a scroll bar narrower
// than the bar's own parts at each opening).
TEST_F(FrameCommandTest, HelpWindowOpensWithoutToolkitWarnings)
{
    Frame()->SetSize(40, 30, 1000, 740);
    Frame()->Show();
    ASSERT_TRUE(qtest::PumpUntil([this] { return Frame()->IsShownOnScreen(); }, 30));
    qtest::ToolkitMessages messages;
    for (int opening = 0; opening < 2; ++opening) {
        Command(cmd::ID_HELP_CONTENTS);
        wxHtmlHelpController* help = Frame()->GetHelpController();
        ASSERT_NE(help, nullptr);
        wxFrame* window = help->GetFrame();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(qtest::PumpUntil([window] { return window->IsShownOnScreen(); }, 30));
        qtest::PumpEvents();
        window->Close();
        ASSERT_TRUE(qtest::PumpUntil([&] { return help->GetFrame() != window; }, 30));
    }
    EXPECT_EQ(messages.Collected(), std::vector<std::string>());
}

// Ctrl+A in a large document selects it at once: its text is offered as the
// primary selection, not copied there (hundreds of megabytes for a large one).
TEST_F(FrameCommandTest, SelectAllInALargeDocumentOffersThePrimarySelection)
{
    std::string text;
    while (text.size() < (16u << 20))
        text += "a line of a large document, long enough to fill it\n";
    GetAppSettings()->openFileSizeLimit = 1 << 20;
    CQuilletEditorDoc* doc = Open(WriteFile("work/large.txt", text));
    ASSERT_NE(doc, nullptr);
    wxStyledTextCtrl* stc = doc->GetTovView()->GetStc();
    Frame()->SetSize(1000, 740);
    Frame()->Show();
    ASSERT_TRUE(qtest::PumpUntil([stc] { return stc->IsShownOnScreen(); }, 30));
    stc->SetFocus();
    stc->GotoPos(1000);
    qtest::PumpEvents();
    auto resident = [] {
        std::ifstream statm("/proc/self/statm");
        long long pages = 0, held = 0;
        statm >> pages >> held;
        return held * sysconf(_SC_PAGESIZE);
    };
    const long long before = resident();
    ASSERT_TRUE(platform::SendKeyPress(stc, 'A', wxMOD_CONTROL));
    qtest::PumpEvents();
    EXPECT_EQ(stc->GetSelectionStart(), 0);
    EXPECT_EQ(stc->GetSelectionEnd(), static_cast<int>(text.size()));
    EXPECT_LT(resident() - before, static_cast<long long>(text.size()) / 4) << "the text was copied at once";
}

TEST_F(FrameCommandTest, FullScreenIsLeftWithEscapeAndKeepsThePanes)
{
    Command(cmd::ID_FULL_SCREEN);
    EXPECT_TRUE(Frame()->m_fullScreen);
    EXPECT_TRUE(Frame()->IsFullScreen());
    EXPECT_FALSE(Update(cmd::ID_FULL_SCREEN).GetEnabled());
    Command(cmd::ID_HIDE_ALL_PANES);  // nothing in full screen mode
    EXPECT_FALSE(GetAppSettings()->hideAllPanes);

    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(Frame());
    Frame()->ProcessWindowEvent(escape);
    qtest::PumpEvents();
    EXPECT_FALSE(Frame()->m_fullScreen);
    EXPECT_FALSE(Frame()->IsFullScreen());
    EXPECT_FALSE(Frame()->IsMaximized());
}

// Window > Maximize Window, Full Screen Mode, then Escape: the window comes
// back as a normal window at the place and size it had before it was maximised.
// A window manager maximises and restores: run under openbox.
TEST_F(FrameCommandTest, FullScreenFromAMaximisedWindowComesBackNormal)
{
    const bool managed = wxGetenv("QUILLET_TEST_WINDOW_MANAGER") != nullptr;
    if (!qtest::PumpUntil([] { return xwin::WindowManagerRuns(); }, managed ? 20.0 : 0.0))
        GTEST_SKIP() << "a window manager maximises the window: run under openbox";
    // The size the X server gives the window, as the window manager laid it out.
    const std::string title = Frame()->GetTitle().utf8_string();
    auto serverSize = [&] { return xwin::ServerSize(title); };
    // 900 x 640 with the manager's frame: the window inside it a little smaller.
    Frame()->Show();
    Frame()->SetSize(900, 640);
    auto isNormal = [](wxSize size) {
        return size.x > 800 && size.x <= 900 && size.y > 540 && size.y <= 640;
    };
    ASSERT_TRUE(qtest::PumpUntil([&] { return Frame()->IsShownOnScreen() && isNormal(serverSize()); }, 20.0));
    const wxSize normal = serverSize();
    Command(CommandToWxId(cmd::ID_MAXIMIZE_WINDOW));
    ASSERT_TRUE(qtest::PumpUntil([&] { return Frame()->IsMaximized() && serverSize().x > normal.x; }, 20.0));
    const wxSize maximised = serverSize();

    // The whole screen for the document area: the caption goes, the window grows.
    Command(CommandToWxId(cmd::ID_FULL_SCREEN));
    ASSERT_TRUE(qtest::PumpUntil([&] { return Frame()->IsFullScreen() && serverSize().y > maximised.y; }, 20.0));
    // Escape as the user presses it, on the window with the keyboard focus.
    Frame()->Raise();
    Frame()->SetFocus();
    wxUIActionSimulator keys;
    ASSERT_TRUE(qtest::PumpUntil(
        [&] {
            keys.Char(WXK_ESCAPE);
            return qtest::PumpUntil([&] { return !Frame()->IsFullScreen(); }, 1.0);
        },
        20.0));
    // Settled once the manager has given the window its size back: the normal
    // one, or (wrongly) the maximised one.
    EXPECT_TRUE(qtest::PumpUntil([&] { return serverSize() == normal || serverSize() == maximised; }, 20.0))
        << serverSize().x << " x " << serverSize().y;
    // Given time to take the maximised state back, as the manager would.
    qtest::PumpUntil([&] { return Frame()->IsMaximized() || serverSize() != normal; }, 2.0);
    EXPECT_FALSE(Frame()->IsMaximized());
    EXPECT_EQ(serverSize(), normal);
}

// Escape leaves full screen mode whatever has the keyboard focus: the
// document, a pane's list, or nothing at all once the last document is gone
// (closed with Ctrl+F4 in full screen, or Close All before it). The keys are
// typed on the window as the display hands them to it; run again under openbox.
TEST_F(FrameCommandTest, EscapeLeavesFullScreenWithOrWithoutADocument)
{
    Frame()->SetSize(1000, 760);
    Frame()->Show();
    ASSERT_TRUE(qtest::PumpUntil([&] { return Frame()->IsShownOnScreen(); }, 20.0));
    enum class Road { kDocument, kPaneList, kCtrlF4InFullScreen, kCloseAllBefore };
    for (const Road road : {Road::kDocument, Road::kPaneList, Road::kCtrlF4InFullScreen, Road::kCloseAllBefore}) {
        SCOPED_TRACE(static_cast<int>(road));
        Command(CommandToWxId(cmd::ID_FILE_NEW));
        ASSERT_EQ(Documents().size(), 1u);
        wxWindow* stc = wxDynamicCast(Documents()[0], TovDoc)->GetTovView()->GetStc();
        stc->SetFocus();
        if (road == Road::kPaneList) {
            Frame()->ShowPane(cmd::ID_PANE_ID_EXPLORER);
            qtest::PumpEvents();
            ASSERT_NE(Frame()->m_panExplorer, nullptr);
            Frame()->m_panExplorer->GetFiles()->GetListCtrl()->SetFocus();
        }
        if (road == Road::kCloseAllBefore) {
            Command(CommandToWxId(cmd::ID_FILE_CLOSE_ALL));
            ASSERT_TRUE(Documents().empty());
        }
        Command(CommandToWxId(cmd::ID_FULL_SCREEN));
        ASSERT_TRUE(qtest::PumpUntil([&] { return Frame()->IsFullScreen(); }, 20.0));
        if (road == Road::kCtrlF4InFullScreen) {
            ASSERT_TRUE(platform::SendKeyPress(Frame(), WXK_F4, wxMOD_CONTROL));
            ASSERT_TRUE(qtest::PumpUntil([&] { return Documents().empty(); }, 20.0));
        }
        ASSERT_TRUE(platform::SendKeyPress(Frame(), WXK_ESCAPE));
        EXPECT_TRUE(qtest::PumpUntil([&] { return !Frame()->IsFullScreen(); }, 20.0));
        EXPECT_FALSE(Frame()->m_fullScreen);
        // Out, for the next road, whatever Escape did.
        Command(CommandToWxId(cmd::ID_LEAVE_FULL_SCREEN));
        Command(CommandToWxId(cmd::ID_FILE_CLOSE_ALL));
        ASSERT_TRUE(qtest::PumpUntil([&] { return !Frame()->IsFullScreen() && Documents().empty(); }, 20.0));
    }
}

TEST_F(FrameCommandTest, DoubleClickOnATabSelectsItsFileInTheExplorer)
{
    const std::string path = WriteFile("tab.txt", "t");
    Open(path);
    Frame()->ClosePane(cmd::ID_PANE_ID_EXPLORER);
    qtest::PumpEvents();
    wxAuiTabCtrl* tabs = nullptr;
    for (wxWindow* child : Frame()->GetClientWindow()->GetChildren()) {
        if (auto* t = wxDynamicCast(child, wxAuiTabCtrl); t && t->GetPageCount() > 0)
            tabs = t;
    }
    ASSERT_NE(tabs, nullptr);
    const wxRect rect = tabs->GetPage(0).rect;
    wxMouseEvent dclick(wxEVT_LEFT_DCLICK);
    dclick.SetPosition(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    dclick.SetEventObject(tabs);
    tabs->ProcessWindowEvent(dclick);
    qtest::PumpEvents();
    EXPECT_FALSE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_EXPLORER));
    EXPECT_EQ(Frame()->GetAddressCombo()->GetValue(), wxString::FromUTF8(path));
    EXPECT_EQ(Documents().size(), 1u);
}

// The Convert EOL Format checks follow the document in front on every road to
// it: the files of the command line, tabs changed with Ctrl+Tab, Close All,
// then File > Open in the toolkit's own dialog, Ctrl+Tab and File > Open
// again, the submenu opened from the File menu after each step (its items
// greyed while no document was open); Unix (LF) clicked then converts the
// document in front.
TEST_F(AppTest, EolChecksFollowTheActiveDocumentOnEveryRoad)
{
    const std::string lf = WriteFile("t.txt", "one\ntwo\n");
    const std::string crlf = WriteFile("crlf16.txt", std::string("\xFF\xFE" "a\0\r\0\n\0b\0\r\0\n\0", 14));
    const std::string cr = WriteFile("mac.txt", "one\rtwo\r");
    WriteSettings("hideAllPanes=\"1\"", "openblankdoc=\"0\"");
    ASSERT_TRUE(Start({wxString::FromUTF8(lf), wxString::FromUTF8(crlf), wxString::FromUTF8(cr)}));
    Frame()->SetSize(1000, 760);
    Frame()->Show();
    ASSERT_TRUE(qtest::PumpUntil([&] { return Frame()->IsShownOnScreen(); }, 20.0));
    const std::map<std::string, int> eolOf = {{lf, cmd::ID_EOL_UNIX}, {crlf, cmd::ID_EOL_DOS}, {cr, cmd::ID_EOL_MAC}};
    wxMenuBar* bar = Frame()->GetMenuBar();
    wxMenu* eolMenu = nullptr;
    ASSERT_NE(bar->FindItem(CommandToWxId(cmd::ID_EOL_DOS), &eolMenu), nullptr);
    ASSERT_NE(eolMenu, nullptr);
    wxMenu* fileMenu = eolMenu->GetParent();
    ASSERT_NE(fileMenu, nullptr);
    // A menu shows: the items take their state from the command route.
    auto openMenu = [&](wxMenu* menu) {
        wxMenuEvent open(wxEVT_MENU_OPEN, 0, menu);
        open.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(open);
    };
    // The submenu as the user opens it from the File menu: the item of the
    // front document's line ends, and only that one, is checked.
    auto expectChecks = [&](const std::string& step) {
        SCOPED_TRACE(step);
        TovView* view = Frame()->GetActiveEditorView();
        ASSERT_NE(view, nullptr);
        const std::string path = view->GetDocument()->GetFilename().utf8_string();
        ASSERT_TRUE(eolOf.count(path)) << path;
        openMenu(fileMenu);
        openMenu(eolMenu);
        for (int id : {cmd::ID_EOL_DOS, cmd::ID_EOL_UNIX, cmd::ID_EOL_MAC})
            EXPECT_EQ(eolMenu->IsChecked(CommandToWxId(id)), id == eolOf.at(path)) << path << " " << id;
    };
    // Ctrl+Tab typed in the document in front.
    auto nextTab = [&] {
        TovView* view = Frame()->GetActiveEditorView();
        ASSERT_NE(view, nullptr);
        view->GetStc()->SetFocus();
        wxView* before = view;
        ASSERT_TRUE(platform::SendKeyPress(Frame(), WXK_TAB, wxMOD_CONTROL));
        ASSERT_TRUE(qtest::PumpUntil([&] { return Frame()->GetActiveEditorView() != before; }, 20.0));
        qtest::PumpEvents();
    };
    // File > Open clicked, the file chosen in the toolkit's dialog.
    auto openFile = [&](const std::string& path) {
        openMenu(fileMenu);
        {
            RealDialogs real(m_box);
            ChooseInOpenDialog choose(path);
            MenuCommand(cmd::ID_FILE_OPEN);
            ASSERT_EQ(choose.dialogs, 1);
            ASSERT_FALSE(choose.timedOut) << "the dialog did not take the file";
        }
        ASSERT_NE(Frame()->GetActiveEditorView(), nullptr);
        ASSERT_EQ(Frame()->GetActiveEditorView()->GetDocument()->GetFilename(), wxString::FromUTF8(path));
    };
    ASSERT_EQ(Documents().size(), 3u);
    for (int tab = 0; tab < 3; ++tab) {
        expectChecks("start, tab " + std::to_string(tab));
        nextTab();
    }
    expectChecks("start, back at the first tab");
    MenuCommand(cmd::ID_FILE_CLOSE_ALL);
    ASSERT_TRUE(Documents().empty());
    openFile(lf);
    expectChecks("t.txt opened");
    openFile(crlf);
    expectChecks("crlf16.txt opened");
    nextTab();
    expectChecks("Ctrl+Tab");
    openFile(cr);
    expectChecks("mac.txt opened");
    // Unix (LF) clicked converts the document in front, and no other.
    openMenu(fileMenu);
    openMenu(eolMenu);
    wxMenuItem* unixItem = eolMenu->FindItem(CommandToWxId(cmd::ID_EOL_UNIX));
    ASSERT_NE(unixItem, nullptr);
    gtk_menu_item_activate(GTK_MENU_ITEM(unixItem->GetMenuItem()));
    qtest::PumpEvents();
    EXPECT_EQ(Frame()->GetActiveEditorView()->GetCtrl().GetTextBytes(), "one\ntwo\n");
    for (wxDocument* doc : Documents())
        EXPECT_EQ(doc->IsModified(), doc->GetFilename() == wxString::FromUTF8(cr)) << doc->GetFilename();
    Exit();
}

// Nothing makes the documents folder the design names for the editor: file
// dialogs start in the active document's folder, or in the home folder.
TEST_F(FrameCommandTest, FileDialogsStartWhereTheUserWorksAndNoEmptyFolderIsMade)
{
    const wxString home = wxString::FromUTF8(Path("home"));
    const wxString documents = GetMyDocumentsAppFolder();
    EXPECT_FALSE(Exists(documents.utf8_string()));

    Command(cmd::ID_FILE_OPEN);
    EXPECT_EQ(m_box.openFolder, home);

    ASSERT_NE(Open(WriteFile("project/main.c", "int main;\n")), nullptr);
    Command(cmd::ID_FILE_OPEN);
    EXPECT_EQ(m_box.openFolder, wxString::FromUTF8(Path("project")));

    // An untitled document has no folder of its own; Save As starts at home.
    Command(cmd::ID_FILE_NEW);
    Command(cmd::ID_FILE_SAVE_AS);
    ASSERT_EQ(m_prompt.saveFolders.size(), 1u);
    EXPECT_EQ(m_prompt.saveFolders[0], home);

    Exit();
    EXPECT_FALSE(Exists(documents.utf8_string()));
}

// Line ends of new documents: LF as installed; a mode stored in settings.xml
// stays as the user chose it.
TEST_F(AppTest, StoredDefaultEolIsKeptAndNewDocumentsFollowIt)
{
    WriteFile(UserFile("settings.xml"),
              "<settings>\n  <options><systemGeneral openblankdoc=\"0\" /><editorGeneral defaultEOL=\"0\" /></options>\n"
              "  <displays><view hideAllPanes=\"1\" /></displays>\n</settings>\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(GetAppSettings()->defaultEOL, 0);
    wxCommandEvent event(wxEVT_MENU, cmd::ID_FILE_NEW);
    Frame()->ProcessWindowEvent(event);
    qtest::PumpEvents();
    ASSERT_EQ(Documents().size(), 1u);
    TovView* view = wxDynamicCast(Documents()[0], TovDoc)->GetTovView();
    EXPECT_EQ(view->Send(SCI_GETEOLMODE), 0);
    EXPECT_EQ(view->GetEncoding(), 4);
    Exit();
    EXPECT_NE(ReadFile(UserFile("settings.xml")).find("defaultEOL=\"0\""), std::string::npos);
}

// The Convert Encoding and Convert EOL Format items follow the document in
// front, also once every document was closed and files are opened again.
TEST_F(AppTest, ConvertItemsFollowTheDocumentAfterCloseAll)
{
    ASSERT_TRUE(Start());
    const int encodings[] = {cmd::ID_ENCODING_ANSI, cmd::ID_ENCODING_UTF8, cmd::ID_ENCODING_UTF8_NO_BOM,
                             cmd::ID_ENCODING_UCS2_BE, cmd::ID_ENCODING_UCS2_LE};
    const int eols[] = {cmd::ID_EOL_DOS, cmd::ID_EOL_UNIX, cmd::ID_EOL_MAC};
    wxMenuBar* bar = Frame()->GetMenuBar();
    wxMenu* fileMenu = bar->GetMenu(static_cast<size_t>(bar->FindMenu("File")));
    // The File menu as the user opens it; with a document, the given items checked.
    auto expectItems = [&](bool enabled, int encoding, int eol) {
        wxMenuEvent open(wxEVT_MENU_OPEN, 0, fileMenu);
        open.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(open);
        for (const auto& [group, checked] : {std::pair{&encodings[0], encoding}, std::pair{&eols[0], eol}}) {
            for (const int* id = group; id != (group == encodings ? std::end(encodings) : std::end(eols)); ++id) {
                SCOPED_TRACE(*id);
                wxMenuItem* item = bar->FindItem(CommandToWxId(*id));
                ASSERT_NE(item, nullptr);
                EXPECT_EQ(item->IsEnabled(), enabled);
                if (enabled) {
                    EXPECT_EQ(item->IsChecked(), *id == checked);
                }
            }
        }
    };
    const std::string a = WriteFile("a.txt", "a\r\n");
    const std::string b = WriteFile("b.txt", "\xEF\xBB\xBF" "b\n");
    m_box.openPaths = {wxString::FromUTF8(a)};
    // A fresh start: the untitled document of the start and the file.
    MenuCommand(cmd::ID_FILE_OPEN);
    ASSERT_NE(Frame()->GetActiveEditorView(), nullptr);
    ASSERT_EQ(Frame()->GetActiveEditorView()->GetDocument()->GetFilename(), wxString::FromUTF8(a));
    {
        SCOPED_TRACE("first open");
        expectItems(true, cmd::ID_ENCODING_UTF8_NO_BOM, cmd::ID_EOL_DOS);
    }
    MenuCommand(cmd::ID_FILE_CLOSE_ALL);
    ASSERT_TRUE(Documents().empty());
    {
        SCOPED_TRACE("nothing open");
        expectItems(false, 0, 0);
    }
    const struct {
        std::string path;
        int encoding;
        int eol;
    } opens[] = {{a, cmd::ID_ENCODING_UTF8_NO_BOM, cmd::ID_EOL_DOS}, {b, cmd::ID_ENCODING_UTF8, cmd::ID_EOL_UNIX}};
    for (const auto& open : opens) {
        SCOPED_TRACE(open.path);
        m_box.openPaths = {wxString::FromUTF8(open.path)};
        MenuCommand(cmd::ID_FILE_OPEN);
        expectItems(true, open.encoding, open.eol);
    }
    Exit();
}
