// The Explorer pane on real folders of the sandbox: browsing through the tree,
// the filter and the ignore list, sorting, the file commands as the context menu
// sends them, and copy, cut and paste of files through the clipboard.
#include "tests/mainframe/AppFixture.h"

#include "core/AppSettings.h"
#include "core/CommandIds.h"
#include "core/FilePaste.h"
#include "editor/DocEnumeration.h"
#include "editor/TovView.h"
#include "mainframe/DlgFileProperties.h"
#include "mainframe/FileClipboard.h"
#include "mainframe/PanExplorer.h"
#include "mainframe/PanFiles.h"
#include "platform/FileNames.h"
#include "platform/ShellItems.h"

#include <gio/gio.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <wx/aui/auibar.h>
#include <wx/artprov.h>
#include <wx/clipbrd.h>
#include <wx/imaglist.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/filename.h>
#include <wx/listctrl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Answers the rename dialog with a fixed name.
class RenamingMessageBox : public ScriptedMessageBox {
public:
    bool AskRename(const wxString& fullPath, bool, wxString& newFullPath) override
    {
        if (newName.empty())
            return false;
        newFullPath = fullPath.BeforeLast('/') + "/" + newName;
        return true;
    }
    wxString newName;
};

wxString W(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

// Every entry below `root` as relative path -> what it is: file contents, "link:"
// target, or "folder".
std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), root).string();
        if (it->is_symlink())
            entries[rel] = "link:" + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            entries[rel] = "folder";
        else
        {
            std::ifstream in(it->path(), std::ios::binary);
            entries[rel] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return entries;
}

}  // namespace

class ExplorerTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"0\" showDetailFileView=\"1\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
        SetMessageBox(&m_renameBox);
        ASSERT_NE(Frame()->m_panExplorer, nullptr);
    }
    void TearDown() override
    {
        ClearClipboard();
        AppTest::TearDown();
    }

    PanExplorer* Pane() const { return Frame()->m_panExplorer; }
    PanFiles* Files() const { return Pane()->GetFiles(); }
    wxListCtrl* List() const { return Files()->GetListCtrl(); }

    void Browse(const std::string& folder)
    {
        Pane()->ShowPath(W(folder));
        qtest::PumpEvents();
    }
    std::vector<std::string> ListedNames() const
    {
        std::vector<std::string> names;
        for (long i = 0; i < List()->GetItemCount(); ++i)
            names.push_back(std::string(List()->GetItemText(i).utf8_str()));
        return names;
    }
    void Select(const std::vector<std::string>& names)
    {
        for (long i = 0; i < List()->GetItemCount(); ++i) {
            bool on = std::find(names.begin(), names.end(), std::string(List()->GetItemText(i).utf8_str())) !=
                      names.end();
            List()->SetItemState(i, on ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
        }
    }
    // A command of the file list's context menu.
    void Run(int command)
    {
        wxCommandEvent event(wxEVT_MENU, CommandToWxId(command));
        event.SetEventObject(Files());
        Files()->GetEventHandler()->ProcessEvent(event);
        qtest::PumpEvents();
    }
    // A click on the pane's toolbar button: pressed and released over it.
    void RunTool(int command)
    {
        auto* bar = dynamic_cast<wxAuiToolBar*>(Pane()->FindWindow("Explorer Toolbar"));
        ASSERT_NE(bar, nullptr);
        const wxRect button = bar->GetToolRect(CommandToWxId(command));
        ASSERT_FALSE(button.IsEmpty());
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent mouse(type);
            mouse.SetPosition(button.GetPosition() + wxPoint(button.width / 2, button.height / 2));
            mouse.m_leftDown = type == wxEVT_LEFT_DOWN;
            mouse.SetEventObject(bar);
            bar->GetEventHandler()->ProcessEvent(mouse);
        }
        qtest::PumpEvents();
    }
    void ClickColumn(int column)
    {
        wxListEvent event(wxEVT_LIST_COL_CLICK, List()->GetId());
        event.m_col = column;
        event.SetEventObject(List());
        List()->GetEventHandler()->ProcessEvent(event);
    }
    // Waits (bounded) until the background copies of the pastes are done.
    bool WaitForCopies()
    {
        return qtest::PumpUntil([this] { return !Files()->IsCopyRunning(); }, 60);
    }

    RenamingMessageBox m_renameBox;
};

TEST_F(ExplorerTest, TypedFolderPathSelectsTheTreeFolderAndListsItsFilesOnly)
{
    WriteFile("proj/b.txt", "b");
    WriteFile("proj/A.c", "a");
    WriteFile("proj/.hidden", "h");
    WriteFile("proj/sub/inner.txt", "i");
    WriteFile("proj/.secret/x.txt", "x");

    Browse(Path("proj") + "//");
    TovShellTreeCtrl* tree = Pane()->GetDirectory()->GetTree();
    EXPECT_EQ(tree->GetItemPath(tree->GetSelection()), W(Path("proj")));
    EXPECT_EQ(Files()->GetCurrentFolder(), W(Path("proj")));
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"A.c", "b.txt"}));
    EXPECT_EQ(Frame()->GetAddressCombo()->GetValue(), W(Path("proj")));

    // The tree holds folders only, read when first opened.
    wxTreeItemId item = tree->GetSelection();
    tree->Expand(item);
    wxTreeItemIdValue cookie;
    std::vector<wxString> children;
    for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk(); c = tree->GetNextChild(item, cookie))
        children.push_back(tree->GetItemText(c));
    EXPECT_EQ(children, std::vector<wxString>{"sub"});

    // Show Hidden Items shows the hidden file and folder; the folder stays selected.
    RunTool(cmd::ID_EXPLORER_SHOW_HIDDEN);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{".hidden", "A.c", "b.txt"}));
    EXPECT_EQ(dynamic_cast<wxAuiToolBar*>(Pane()->FindWindow("Explorer Toolbar"))
                  ->GetToolToggled(CommandToWxId(cmd::ID_EXPLORER_SHOW_HIDDEN)),
              true);
    EXPECT_EQ(tree->GetItemPath(tree->GetSelection()), W(Path("proj")));
    EXPECT_TRUE(tree->TunnelToPath(W(Path("proj/.secret"))));
    RunTool(cmd::ID_EXPLORER_SHOW_HIDDEN);
    // The hidden folder left the tree; tree and list are back at its parent.
    EXPECT_EQ(tree->GetItemPath(tree->GetSelection()), W(Path("proj")));
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"A.c", "b.txt"}));

    // A typed file path selects the file in its folder and stays in the address combo.
    Browse(Path("proj/sub/inner.txt"));
    EXPECT_EQ(Files()->GetCurrentFolder(), W(Path("proj/sub")));
    EXPECT_EQ(Files()->GetSelectedPaths(), std::vector<wxString>{W(Path("proj/sub/inner.txt"))});
    // A path that does not exist changes nothing.
    Browse(Path("nowhere"));
    EXPECT_EQ(Files()->GetCurrentFolder(), W(Path("proj/sub")));

    // Refresh reads tree and list again and keeps the folder and the file.
    WriteFile("proj/sub/new.txt", "n");
    RunTool(cmd::ID_EXPLORER_REFRESH);
    EXPECT_EQ(tree->GetItemPath(tree->GetSelection()), W(Path("proj/sub")));
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"inner.txt", "new.txt"}));
    EXPECT_EQ(Files()->GetSelectedPaths(), std::vector<wxString>{W(Path("proj/sub/inner.txt"))});

    // Tab in the tree with no file selected selects the first file.
    Select({});
    wxKeyEvent tab(wxEVT_KEY_DOWN);
    tab.m_keyCode = WXK_TAB;
    tree->GetEventHandler()->ProcessEvent(tab);
    EXPECT_EQ(Files()->GetSelectedPaths(), std::vector<wxString>{W(Path("proj/sub/inner.txt"))});
}

TEST_F(ExplorerTest, StartFolderFollowsTheSettingsWhenTheOptionsChangeThem)
{
    TovShellTreeCtrl* tree = Pane()->GetDirectory()->GetTree();
    auto roots = [tree] {
        std::vector<wxString> paths;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(tree->GetRootItem(), cookie); c.IsOk();
             c = tree->GetNextChild(tree->GetRootItem(), cookie))
            paths.push_back(tree->GetItemPath(c));
        return paths;
    };
    const std::vector<wxString> standard = {wxGetHomeDir(), "/"};
    EXPECT_EQ(roots(), standard);
    // The home folder is chosen at the start and its files are listed.
    WriteFile("home/notes.txt", "n");
    Files()->Refresh();
    EXPECT_EQ(Files()->GetCurrentFolder(), wxGetHomeDir());
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"notes.txt"});

    fs::create_directories(Path("work/projects"));
    GetAppSettings()->defaultexplorerpath = false;
    GetAppSettings()->explorerpath = W(Path("work/projects/"));
    WriteFile("work/projects/plan.txt", "p");
    Frame()->ShowExplorerStartFolder();  // what the configuration dialog calls
    EXPECT_EQ(roots(), std::vector<wxString>{W(Path("work/projects"))});
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"plan.txt"});

    // A folder that does not exist: the standard roots.
    GetAppSettings()->explorerpath = W(Path("work/missing"));
    Frame()->ShowExplorerStartFolder();
    EXPECT_EQ(roots(), standard);
}

TEST_F(ExplorerTest, FilterComboAndIgnoreListNarrowTheList)
{
    for (const char* name : {"a.bak", "a.BAK", ".bak", "b.tmp", "c.txt", "d.c", "e.tmpx"})
        WriteFile(std::string("f/") + name, "x");
    // Blank and empty tokens are skipped; the extensions after them still count.
    GetAppSettings()->ignoreExtensionList = "bak, ,, tmp";
    Browse(Path("f"));
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"a.BAK", "c.txt", "d.c", "e.tmpx"}));
    // ".bak" is a hidden file without an extension: shown with the hidden files.
    RunTool(cmd::ID_EXPLORER_SHOW_HIDDEN);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{".bak", "a.BAK", "c.txt", "d.c", "e.tmpx"}));

    wxComboBox* filter = Pane()->GetFilterCombo();
    filter->SetSelection(1);  // "Text (*.txt)"
    wxCommandEvent picked(wxEVT_COMBOBOX, filter->GetId());
    picked.SetInt(1);
    filter->GetEventHandler()->ProcessEvent(picked);
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"c.txt"});

    filter->SetValue("*.c");  // typed, then Enter
    wxCommandEvent entered(wxEVT_TEXT_ENTER, filter->GetId());
    filter->GetEventHandler()->ProcessEvent(entered);
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"d.c"});

    // A changed ignore list reaches the list through the options' refresh.
    GetAppSettings()->ignoreExtensionList = "c";
    filter->SetValue("*");
    filter->GetEventHandler()->ProcessEvent(entered);
    Frame()->RefreshFileList();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{".bak", "a.BAK", "a.bak", "b.tmp", "c.txt", "e.tmpx"}));
}

// Types that share a theme picture share one image of the list; every row still
// shows what the theme gives for the first of its type's icon names it has.
TEST_F(ExplorerTest, EachRowShowsTheThemePictureOfItsType)
{
    const std::vector<std::string> names = {"a.c",   "b.h",    "c.txt", "d.py", "e.png", "f.pdf", "g.html",
                                            "h.xml", "i.zip",  "j.sh",  "k.md", "Makefile", "noext", "l.cpp"};
    for (const std::string& name : names)
        WriteFile("icons/" + name, "x");
    GetAppSettings()->showFileIcon = true;
    Browse(Path("icons"));
    ASSERT_EQ(List()->GetItemCount(), static_cast<int>(names.size()));
    wxImageList* images = List()->GetImageList(wxIMAGE_LIST_SMALL);
    ASSERT_NE(images, nullptr);
    EXPECT_LT(images->GetImageCount(), static_cast<int>(names.size()));
    for (long i = 0; i < List()->GetItemCount(); ++i) {
        const std::string path = Path("icons/" + std::string(List()->GetItemText(i).utf8_str()));
        SCOPED_TRACE(path);
        wxBitmap expected;
        for (const std::string& icon :
             platform::IconNamesOfContentType(platform::ContentTypeOfFile(path, false))) {
            expected = wxArtProvider::GetBitmap(W(icon), wxART_LIST, wxSize(16, 16));
            if (expected.IsOk())
                break;
        }
        if (!expected.IsOk())
            expected = wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_LIST, wxSize(16, 16));
        ASSERT_TRUE(expected.IsOk());
        wxListItem item;
        item.SetId(i);
        item.SetMask(wxLIST_MASK_IMAGE);
        ASSERT_TRUE(List()->GetItem(item));
        ASSERT_GE(item.GetImage(), 0);
        const wxImage shown = images->GetBitmap(item.GetImage()).ConvertToImage();
        const wxImage want = expected.ConvertToImage();
        ASSERT_EQ(shown.GetSize(), want.GetSize());
        ASSERT_EQ(shown.HasAlpha(), want.HasAlpha());
        const size_t pixels = static_cast<size_t>(want.GetWidth() * want.GetHeight());
        EXPECT_TRUE(std::equal(shown.GetData(), shown.GetData() + pixels * 3, want.GetData()));
        if (want.HasAlpha()) {
            EXPECT_TRUE(std::equal(shown.GetAlpha(), shown.GetAlpha() + pixels, want.GetAlpha()));
        }
    }
}

TEST_F(ExplorerTest, SizeAndDateColumnsSortByValueAlternatingFromDescending)
{
    // As text "9 bytes" > "100 bytes" > "10 bytes"; as numbers the other way round.
    WriteFile("s/nine", std::string(9, 'x'));
    WriteFile("s/ten", std::string(10, 'x'));
    WriteFile("s/hundred", std::string(100, 'x'));
    WriteFile("s/empty", "");
    // Dates whose formatted text sorts the other way (month before year).
    const std::pair<const char*, int> dates[] = {{"nine", 2021}, {"ten", 2019}, {"hundred", 2020}, {"empty", 2018}};
    for (const auto& d : dates) {
        wxDateTime when(1, d.second == 2021 ? wxDateTime::Jan : wxDateTime::Dec, d.second, 10, 0);
        wxFileName(W(Path(std::string("s/") + d.first))).SetTimes(nullptr, &when, nullptr);
    }
    Browse(Path("s"));
    ASSERT_TRUE(Files()->IsDetailView());
    for (long i = 0; i < List()->GetItemCount(); ++i) {
        if (List()->GetItemText(i) == "empty") {
            EXPECT_EQ(List()->GetItemText(i, PanFiles::kColumnSize), "0 bytes");
        }
        if (List()->GetItemText(i) == "hundred") {
            EXPECT_EQ(List()->GetItemText(i, PanFiles::kColumnSize), "100 bytes");
        }
    }

    ClickColumn(PanFiles::kColumnSize);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"hundred", "ten", "nine", "empty"}));
    ClickColumn(PanFiles::kColumnSize);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"empty", "nine", "ten", "hundred"}));
    ClickColumn(PanFiles::kColumnDate);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"nine", "hundred", "ten", "empty"}));
    ClickColumn(PanFiles::kColumnFile);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"ten", "nine", "hundred", "empty"}));

    // The plain list keeps the files; the setting follows the switch.
    RunTool(cmd::ID_EXPLORER_DETAIL_VIEW);
    EXPECT_FALSE(Files()->IsDetailView());
    EXPECT_FALSE(GetAppSettings()->showDetailFileView);
    EXPECT_EQ(List()->GetItemCount(), 4);
    RunTool(cmd::ID_EXPLORER_DETAIL_VIEW);
    ASSERT_TRUE(Files()->IsDetailView());
    EXPECT_EQ(List()->GetItemText(0, PanFiles::kColumnSize), "0 bytes");  // name order again: empty first
}

// Copy Path of a file whose name is not UTF-8 puts a text on the clipboard
// that a file manager or a file dialog's location box takes back to that
// file; the file beside it, whose name is text, goes as its path.
TEST_F(ExplorerTest, CopyPathOfANameThatIsNotTextLeadsBackToTheFile)
{
    const std::string odd = WriteFile("o/caf\xE9 1.txt", "1");
    const std::string plain = WriteFile("o/plain.txt", "2");
    Browse(Path("o"));
    for (const std::string& file : {odd, plain}) {
        SCOPED_TRACE(file);
        const wxString path = platform::PathFromBytes(file);
        for (long i = 0; i < List()->GetItemCount(); ++i) {
            const bool on = List()->GetItemText(i) == platform::DisplayPath(path.AfterLast('/'));
            List()->SetItemState(i, on ? wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED : 0,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        }
        ASSERT_EQ(Files()->GetSelectedPaths(), std::vector<wxString>{path});
        Run(cmd::ID_FILES_COPY_PATH);
        gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
        const std::string copied = text ? text : "";
        g_free(text);
        GFile* named = g_file_parse_name(copied.c_str());
        gchar* back = g_file_get_path(named);
        EXPECT_EQ(back ? std::string(back) : std::string(), file) << copied;
        g_free(back);
        g_object_unref(named);
        EXPECT_EQ(copied, file == plain ? plain : "file://" + Path("o/caf%E9%201.txt"));
    }
}

TEST_F(ExplorerTest, OpenAndRenameFollowTheOpenDocument)
{
    WriteFile("o/one.c", "1");
    WriteFile("o/two.c", "2");
    WriteFile("o/three.c", "3");
    Browse(Path("o"));
    Select({"one.c", "two.c"});
    Run(cmd::ID_FILES_OPEN);
    ASSERT_EQ(Documents().size(), 2u);

    // F2 on the list renames the first selected file, and its document follows.
    Select({"one.c"});
    m_renameBox.newName = "uno.c";
    wxKeyEvent f2(wxEVT_KEY_DOWN);
    f2.m_keyCode = WXK_F2;
    List()->GetEventHandler()->ProcessEvent(f2);
    qtest::PumpEvents();
    EXPECT_FALSE(Exists(Path("o/one.c")));
    EXPECT_EQ(ReadFile(Path("o/uno.c")), "1");
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"three.c", "two.c", "uno.c"}));
    EXPECT_EQ(Files()->GetSelectedPaths(), std::vector<wxString>{W(Path("o/uno.c"))});
    std::vector<wxString> docPaths;
    for (wxDocument* doc : Documents())
        docPaths.push_back(doc->GetFilename());
    EXPECT_NE(std::find(docPaths.begin(), docPaths.end(), W(Path("o/uno.c"))), docPaths.end());

    Run(cmd::ID_FILES_COPY_PATH);
    wxTheClipboard->Open();
    wxTextDataObject text;
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    EXPECT_EQ(text.GetText(), W(Path("o/uno.c")));

    DlgFileProperties properties(Frame(), W(Path("o/uno.c")));
    EXPECT_EQ(properties.GetParent(), Frame());
    EXPECT_EQ(properties.GetValue("Name:"), "uno.c");
    EXPECT_EQ(properties.GetValue("Size:"), "1 bytes");
    EXPECT_TRUE(properties.GetValue("Type:").Contains("text/x-csrc"));
}

TEST_F(ExplorerTest, DeleteMovesTheSelectedFilesToTheTrashAfterOneQuestion)
{
    const ProcessTrash processTrash;
    ASSERT_FALSE(processTrash.FilesFolder().empty()) << g_get_user_data_dir();

    WriteFile("d/keep.txt", "k");
    WriteFile("d/old one.txt", "1");
    WriteFile("d/old two.txt", "2");
    Browse(Path("d"));
    Select({"old one.txt", "old two.txt"});
    m_renameBox.answer = 0;  // Delete
    Run(cmd::ID_FILES_DELETE);
    ASSERT_EQ(m_renameBox.questions.size(), 1u);
    EXPECT_EQ(m_renameBox.questions[0], "Move these 2 items to the Trash?");
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"keep.txt"});
    EXPECT_FALSE(Exists(Path("d/old one.txt")));
    const std::string trash = processTrash.FilesFolder();
    EXPECT_EQ(ReadFile(trash + "old one.txt"), "1");
    EXPECT_EQ(ReadFile(trash + "old two.txt"), "2");

    // Declining the question deletes nothing.
    Select({"keep.txt"});
    m_renameBox.answer = 1;
    Run(cmd::ID_FILES_DELETE);
    EXPECT_TRUE(Exists(Path("d/keep.txt")));
}

TEST_F(ExplorerTest, PastedFolderTreeWithALinkLoopIsCopiedWholeOnOneWorker)
{
    WriteFile("src/tree/top.txt", "top");
    WriteFile("src/tree/sub/deeper/leaf.txt", std::string(70000, 'L'));
    WriteFile("src/tree/sub/empty.bin", "");
    fs::create_directory(Path("src/tree/emptydir"));
    fs::create_directory_symlink("..", Path("src/tree/sub/loop"));  // points back up the tree
    fs::create_symlink("top.txt", Path("src/tree/link.txt"));
    WriteFile("src/note.txt", "note");
    fs::create_directory(Path("dst"));

    // A folder and a file put on the clipboard by the desktop's file manager.
    ASSERT_TRUE(PutFilesOnClipboard({W(Path("src/tree")), W(Path("src/note.txt"))}, false));
    Browse(Path("dst"));
    std::vector<PasteCopyReport> reports;
    Files()->SetCopyDoneHandler([&reports](const PasteCopyReport& r) { reports.push_back(r); });
    Run(cmd::ID_FILES_PASTE);
    ASSERT_TRUE(WaitForCopies());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].failures.empty());
    EXPECT_EQ(reports[0].filesCopied, 6u);  // four files, two links
    EXPECT_EQ(Snapshot(Path("dst/tree")), Snapshot(Path("src/tree")));
    EXPECT_EQ(fs::read_symlink(Path("dst/tree/sub/loop")), fs::path(".."));
    // The list was refreshed when the copy ended.
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"note.txt"});
    // The clipboard keeps its files for another paste.
    std::vector<wxString> still;
    EXPECT_TRUE(ReadFilesFromClipboard(still));
    EXPECT_EQ(still.size(), 2u);
}

TEST_F(ExplorerTest, CopyFailuresAreReportedOnceWhenThePasteEnds)
{
    WriteFile("src/box/good.txt", "g");
    ASSERT_EQ(mkfifo(Path("src/box/pipe").c_str(), 0600), 0);
    fs::create_directory(Path("dst"));
    ASSERT_TRUE(PutFilesOnClipboard({W(Path("src/box"))}, false));
    Browse(Path("dst"));
    Run(cmd::ID_FILES_PASTE);
    ASSERT_TRUE(WaitForCopies());
    EXPECT_EQ(ReadFile(Path("dst/box/good.txt")), "g");
    ASSERT_EQ(m_renameBox.questions.size(), 1u);
    EXPECT_TRUE(m_renameBox.questions[0].StartsWith("Some files could not be copied:\n" + W(Path("src/box/pipe"))))
        << m_renameBox.questions[0];
}

TEST_F(ExplorerTest, CutThenPasteMovesAndCopyAfterCutCopies)
{
    WriteFile("a/moved.txt", "m");
    WriteFile("a/copied.txt", "c");
    WriteFile("b/moved.txt", "older");
    Browse(Path("a"));
    Select({"moved.txt"});
    wxKeyEvent ctrlX(wxEVT_KEY_DOWN);
    ctrlX.m_keyCode = 'X';
    ctrlX.m_controlDown = true;
    List()->GetEventHandler()->ProcessEvent(ctrlX);
    EXPECT_TRUE(Files()->IsCutPending());

    Browse(Path("b"));
    m_renameBox.answer = 0;  // Overwrite
    Run(cmd::ID_FILES_PASTE);
    ASSERT_EQ(m_renameBox.questions.size(), 1u);
    EXPECT_EQ(m_renameBox.questions[0], "moved.txt already existed.");
    EXPECT_FALSE(Exists(Path("a/moved.txt")));
    EXPECT_EQ(ReadFile(Path("b/moved.txt")), "m");
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"moved.txt"});
    EXPECT_FALSE(Files()->IsCutPending());
    // Nothing set aside is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("b")), fs::directory_iterator()), 1);

    // Copy after Cut: the next paste copies.
    Browse(Path("a"));
    Select({"copied.txt"});
    Run(cmd::ID_FILES_CUT);
    Run(cmd::ID_FILES_COPY);
    EXPECT_FALSE(Files()->IsCutPending());
    Browse(Path("b"));
    Run(cmd::ID_FILES_PASTE);
    ASSERT_TRUE(WaitForCopies());
    EXPECT_TRUE(Exists(Path("a/copied.txt")));
    EXPECT_EQ(ReadFile(Path("b/copied.txt")), "c");
}

TEST_F(ExplorerTest, APendingCutMovesOnlyWhileTheClipboardHoldsTheCutList)
{
    WriteFile("a/cut.txt", "1");
    WriteFile("a/other.txt", "2");
    fs::create_directory(Path("b"));
    Browse(Path("a"));
    Select({"cut.txt"});
    Run(cmd::ID_FILES_CUT);
    // Another program replaces the clipboard with a copied file list.
    wxTheClipboard->Open();
    auto* files = new wxFileDataObject;
    files->AddFile(W(Path("a/other.txt")));
    wxTheClipboard->SetData(files);
    wxTheClipboard->Close();

    Browse(Path("b"));
    Run(cmd::ID_FILES_PASTE);
    ASSERT_TRUE(WaitForCopies());
    EXPECT_TRUE(Exists(Path("a/other.txt")));
    EXPECT_TRUE(Exists(Path("a/cut.txt")));
    EXPECT_EQ(ReadFile(Path("b/other.txt")), "2");
    EXPECT_FALSE(Exists(Path("b/cut.txt")));
}

TEST_F(ExplorerTest, CutAndPasteIntoTheSameFolderIsRefusedUnasked)
{
    WriteFile("a/same.txt", "s");
    Browse(Path("a"));
    Select({"same.txt"});
    Run(cmd::ID_FILES_CUT);
    Run(cmd::ID_FILES_PASTE);
    ASSERT_EQ(m_renameBox.questions.size(), 1u);
    EXPECT_EQ(m_renameBox.questions[0], "Error: source and destination are the same.");
    EXPECT_EQ(ReadFile(Path("a/same.txt")), "s");
}

TEST_F(ExplorerTest, PasteIntoTheSourcesOwnSubfolderIsRefused)
{
    WriteFile("src/file.txt", "f");
    fs::create_directories(Path("src/sub/deep"));
    WriteFile("src2/x.txt", "x");  // a sibling whose name merely begins like the source
    ASSERT_TRUE(PutFilesOnClipboard({W(Path("src"))}, false));

    for (const char* inside : {"src/sub/deep", "src"}) {
        Browse(Path(inside));
        m_renameBox.questions.clear();
        Run(cmd::ID_FILES_PASTE);
        ASSERT_EQ(m_renameBox.questions.size(), 1u) << inside;
        EXPECT_EQ(m_renameBox.questions[0], "Error: Cannot copy folder to subfolder.");
        EXPECT_FALSE(Files()->IsCopyRunning());
        EXPECT_FALSE(Exists(Path(std::string(inside) + "/src"))) << inside;
        EXPECT_FALSE(ClipboardHasFiles());  // a paste that stopped empties the clipboard
        ASSERT_TRUE(PutFilesOnClipboard({W(Path("src"))}, false));
    }

    // Through a link to the folder, the same folder is recognised.
    fs::create_directory_symlink(Path("src/sub"), Path("alias"));
    Browse(Path("alias/deep"));
    m_renameBox.questions.clear();
    Files()->FillFileList(W(Path("alias/deep")));
    Run(cmd::ID_FILES_PASTE);
    ASSERT_EQ(m_renameBox.questions.size(), 1u);
    EXPECT_EQ(m_renameBox.questions[0], "Error: Cannot copy folder to subfolder.");

    // The sibling is no subfolder: the paste copies.
    ASSERT_TRUE(PutFilesOnClipboard({W(Path("src"))}, false));
    Browse(Path("src2"));
    m_renameBox.questions.clear();
    Run(cmd::ID_FILES_PASTE);
    ASSERT_TRUE(WaitForCopies());
    EXPECT_TRUE(m_renameBox.questions.empty());
    EXPECT_EQ(ReadFile(Path("src2/src/file.txt")), "f");
}

TEST_F(ExplorerTest, PasteWithTextOnTheClipboardLeavesTheClipboardAlone)
{
    WriteFile("a/x.txt", "x");
    Browse(Path("a"));
    wxTheClipboard->Open();
    wxTheClipboard->SetData(new wxTextDataObject("just text"));
    wxTheClipboard->Close();
    Run(cmd::ID_FILES_PASTE);
    EXPECT_TRUE(m_renameBox.questions.empty());
    wxTheClipboard->Open();
    wxTextDataObject text;
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    EXPECT_EQ(text.GetText(), "just text");
}

TEST_F(ExplorerTest, AddressAndSelectInPaneNavigateTheExplorer)
{
    const std::string file = WriteFile("w/src/main.c", "int main;\n");
    WriteFile("w/src/util.c", "u");
    WriteFile("w/docs/guide.txt", "g");

    Frame()->GoToAddress(W(Path("w/docs")));
    qtest::PumpEvents();
    EXPECT_EQ(Files()->GetCurrentFolder(), W(Path("w/docs")));
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"guide.txt"});

    ASSERT_NE(m_app->OpenDocumentFile(W(file)), nullptr);
    qtest::PumpEvents();
    wxCommandEvent select(wxEVT_MENU, cmd::ID_TAB_SELECT);
    select.SetEventObject(Frame());
    Frame()->ProcessWindowEvent(select);
    qtest::PumpEvents();
    EXPECT_EQ(Files()->GetCurrentFolder(), W(Path("w/src")));
    EXPECT_EQ(Files()->GetSelectedPaths(), std::vector<wxString>{W(file)});
    EXPECT_EQ(Frame()->GetAddressCombo()->GetValue(), W(file));
}

TEST_F(ExplorerTest, FilterBoxTakesTheWidthTheButtonsLeaveAndTheListGetsItsShare)
{
    // At the default window size the file list gets a fair part of the pane.
    const int listHeight = Files()->GetSize().y;
    const int treeHeight = Pane()->GetDirectory()->GetSize().y;
    EXPECT_GE(listHeight, 80);
    EXPECT_GE(listHeight * 2, treeHeight);

    // The box reads from its first character, nothing of it selected.
    wxComboBox* filter = Pane()->GetFilterCombo();
    EXPECT_EQ(filter->GetValue(), "All Files (*)");
    long from = -1, to = -1;
    filter->GetSelection(&from, &to);
    EXPECT_EQ(from, to);
    EXPECT_EQ(filter->GetInsertionPoint(), 0);

    const int height = Pane()->GetSize().y;
    for (int width : {160, 240, 420}) {
        SCOPED_TRACE(width);
        Pane()->SetSize(width, height);
        Pane()->Layout();
        const wxRect pane = Pane()->GetScreenRect();
        const wxRect box = filter->GetScreenRect();
        EXPECT_TRUE(filter->IsShown());
        EXPECT_GE(box.GetLeft(), pane.GetLeft());
        EXPECT_LE(box.GetRight(), pane.GetRight());
        EXPECT_GE(box.GetTop(), pane.GetTop());
        // Beside the three buttons, taking the rest of the row.
        wxWindow* buttons = Pane()->FindWindow("Explorer Toolbar");
        ASSERT_NE(buttons, nullptr);
        const wxRect bar = buttons->GetScreenRect();
        EXPECT_GE(box.GetLeft(), bar.GetLeft() + bar.GetWidth() - 1);
        EXPECT_GE(box.GetWidth(), width - bar.GetWidth() - 10);
    }
}

TEST_F(ExplorerTest, FoldersMadeAfterTheTreeReadTheirParentAreShownAndListed)
{
    WriteFile("p/top.txt", "t");
    fs::create_directories(Path("p/old"));
    Browse(Path("p"));
    TovShellTreeCtrl* tree = Pane()->GetDirectory()->GetTree();
    const wxTreeItemId parent = tree->GetSelection();
    tree->Expand(parent);
    auto children = [tree, parent] {
        std::vector<wxString> names;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk(); c = tree->GetNextChild(parent, cookie))
            names.push_back(tree->GetItemText(c));
        return names;
    };
    EXPECT_EQ(children(), std::vector<wxString>{"old"});

    // Typed after it was made: tree, list and address all name the new folder,
    // so a paste lands in it.
    WriteFile("p/new/inside.txt", "i");
    Frame()->GoToAddress(W(Path("p/new")));
    qtest::PumpEvents();
    EXPECT_EQ(tree->GetItemPath(tree->GetSelection()), W(Path("p/new")));
    EXPECT_EQ(Files()->GetCurrentFolder(), W(Path("p/new")));
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"inside.txt"});
    EXPECT_EQ(Frame()->GetAddressCombo()->GetValue(), W(Path("p/new")));

    // Opened again, a folder shows what it holds now; an open sub-folder stays open.
    tree->Expand(tree->GetSelection());
    fs::create_directories(Path("p/Middle"));
    fs::remove_all(Path("p/old"));
    tree->Collapse(parent);
    tree->Expand(parent);
    EXPECT_EQ(children(), (std::vector<wxString>{"Middle", "new"}));

    // A hidden folder typed while hidden items are not shown is still listed.
    WriteFile("p/.private/secret.txt", "s");
    Frame()->GoToAddress(W(Path("p/.private")));
    qtest::PumpEvents();
    EXPECT_EQ(Files()->GetCurrentFolder(), W(Path("p/.private")));
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"secret.txt"});
    EXPECT_EQ(Frame()->GetAddressCombo()->GetValue(), W(Path("p/.private")));
}

TEST_F(ExplorerTest, RefreshScrollsTheTreeBackToTheSelectedFolder)
{
    for (int i = 0; i < 80; ++i)
        fs::create_directories(Path("many/f" + std::to_string(100 + i)));
    Browse(Path("many/f179"));
    TovShellTreeCtrl* tree = Pane()->GetDirectory()->GetTree();
    ASSERT_EQ(tree->GetItemPath(tree->GetSelection()), W(Path("many/f179")));
    RunTool(cmd::ID_EXPLORER_REFRESH);
    ASSERT_EQ(tree->GetItemPath(tree->GetSelection()), W(Path("many/f179")));
    EXPECT_TRUE(tree->IsVisible(tree->GetSelection()));
    wxRect row;
    ASSERT_TRUE(tree->GetBoundingRect(tree->GetSelection(), row, true));
    EXPECT_GE(row.GetTop(), 0);
    EXPECT_LE(row.GetBottom(), tree->GetClientSize().y);
}

// File names are bytes, and not every name is UTF-8. Folders and files of such
// names are listed in the tree and the file list with the replacement character
// for each byte that is no text; a click on such a folder lists it, and its
// files open as the files they name.
TEST_F(ExplorerTest, NamesThatAreNotUtf8AreListedShownAndOpened)
{
    const std::vector<qtest::ByteName>& names = qtest::NamesThatAreNotUtf8();
    std::set<std::string> shownFolders, files;
    for (const auto& n : names) {
        fs::create_directories(Path("n/d-" + n.name));
        WriteFile("n/d-" + n.name + "/" + n.name, "in d-" + n.shown);
        shownFolders.insert("d-" + n.shown);
    }

    Browse(Path("n"));
    TovShellTreeCtrl* tree = Pane()->GetDirectory()->GetTree();
    const wxTreeItemId parent = tree->GetSelection();
    tree->Expand(parent);
    qtest::PumpEvents();
    std::map<std::string, wxTreeItemId> children;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk(); c = tree->GetNextChild(parent, cookie))
        children[tree->GetItemText(c).utf8_string()] = c;
    std::set<std::string> shown;
    for (const auto& child : children)
        shown.insert(child.first);
    EXPECT_EQ(shown, shownFolders);

    for (const auto& n : names) {
        SCOPED_TRACE(n.shown);
        const auto child = children.find("d-" + n.shown);
        ASSERT_NE(child, children.end());
        const std::string folder = Path("n/d-" + n.name);
        EXPECT_EQ(platform::PathBytes(tree->GetItemPath(child->second)), folder);
        tree->SelectItem(child->second);
        qtest::PumpEvents();
        EXPECT_EQ(platform::PathBytes(Files()->GetCurrentFolder()), folder);
        EXPECT_EQ(ListedNames(), std::vector<std::string>{n.shown});
        Select({n.shown});
        Run(cmd::ID_FILES_OPEN);
        files.insert(folder + "/" + n.name);
    }
    std::set<std::string> opened;
    for (wxDocument* doc : Documents()) {
        opened.insert(platform::PathBytes(doc->GetFilename()));
        auto* view = wxDynamicCast(doc->GetFirstView(), TovView);
        ASSERT_NE(view, nullptr);
        // The text is the file's: "in " and its folder's name as shown.
        EXPECT_EQ(view->GetCtrl().GetTextBytes(),
                  "in " + platform::DisplayPath(wxFileName(doc->GetFilename()).GetPath().AfterLast('/')).utf8_string());
    }
    EXPECT_EQ(opened, files);
}
