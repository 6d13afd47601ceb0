// Keys typed on the real main frame reach the control that has the keyboard
// focus: the frame's shortcuts for editing commands act on a focused text box or
// pane list, never on the document behind it. Every key here goes through the
// toolkit's own key handling (window key hooks, the shortcut table, the
// control), as a typed key does.
#include "tests/mainframe/AppFixture.h"

#include "core/CommandIds.h"
#include "editor/QuilletEditorView.h"
#include "mainframe/AddressComboBox.h"
#include "mainframe/ControlComboBoxIncSearch.h"
#include "mainframe/PanExplorer.h"
#include "mainframe/PanFiles.h"
#include "mainframe/TovPanBookmark.h"
#include "search/PanOutputSearch.h"
#include "platform/KeyInput.h"

#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/grid.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

// Presses Escape in every modal dialog as soon as it runs, as a user would, and
// records the dialog's buttons. A dialog that Escape does not end is ended
// without an answer, so that the test goes on.
class EscapeInModalDialogs : public wxModalDialogHook {
public:
    EscapeInModalDialogs() { Register(); }
    ~EscapeInModalDialogs() override { Unregister(); }

    std::vector<wxString> buttons;
    int dialogs = 0;
    bool escapeEnded = false;

protected:
    int Enter(wxDialog* dialog) override
    {
        ++dialogs;
        dialog->CallAfter([this, dialog] {
            for (wxWindow* child : dialog->GetChildren()) {
                if (auto* button = wxDynamicCast(child, wxButton))
                    buttons.push_back(button->GetLabel());
            }
            platform::SendKeyPress(dialog, WXK_ESCAPE);
            escapeEnded = !dialog->IsModal();
            if (!escapeEnded)
                dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

const char kText[] = "alpha\nbeta\ngamma\n";
// The document as the tests leave it: the file's text and one edit that Undo
// in the document would take back.
const char kEdited[] = "alpha\nbeta\ngamma\ndelta\n";

}  // namespace

class KeyRoutingTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
        Frame()->ShowPane(cmd::ID_PANE_ID_BOOKMARKS);
        wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("doc.txt", kText)));
        ASSERT_NE(doc, nullptr);
        view = wxDynamicCast(doc->GetFirstView(), CQuilletEditorView);
        ASSERT_NE(view, nullptr);
        qtest::PumpEvents();
        view->GetStc()->AppendText("delta\n");
        // A bookmark on the first line: cutting the whole text would take it away.
        view->GetStc()->GotoPos(0);
        FrameCommand(cmd::ID_TOGGLE_BOOKMARK);
        ASSERT_EQ(Frame()->m_bookmarkList.size(), 1u);
    }

    void FrameCommand(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        Frame()->ProcessWindowEvent(event);
        qtest::PumpEvents();
    }
    // A key typed while `focus` has the keyboard focus. Nothing runs between
    // giving the focus and the key: on a display shared with other programs the
    // focus could be gone again.
    void Press(wxWindow* focus, int key, int modifiers = 0)
    {
        focus->SetFocus();
        ASSERT_TRUE(platform::SendKeyPress(focus, key, modifiers));
    }
    std::string DocumentText() const { return view->GetCtrl().GetTextBytes(); }
    // The document as it must stay: its text, its bookmark and its marker.
    void ExpectDocumentUntouched(const std::string& where)
    {
        qtest::PumpEvents();
        EXPECT_EQ(DocumentText(), kEdited) << where;
        EXPECT_EQ(Frame()->m_bookmarkList.size(), 1u) << where;
        EXPECT_NE(view->GetStc()->MarkerGet(0) & 2, 0) << where;
        EXPECT_EQ(view->GetStc()->GetSelectionStart(), view->GetStc()->GetSelectionEnd()) << where;
    }

    CQuilletEditorView* view = nullptr;
};

// Select All, Cut and Undo typed in each text box of the frame edit that box.
TEST_F(KeyRoutingTest, EditingKeysInATextBoxEditTheBox)
{
    struct Box {
        const char* name;
        std::function<wxTextEntry*(CMainFrame*)> open;  // gives the box its text, returns it
    };
    // The rename cell first: it needs the bookmark, which a cut of the whole
    // document would take away.
    const Box boxes[] = {
        {"bookmark rename cell",
         [](CMainFrame* frame) -> wxTextEntry* {
             TovPanBookmark* pane = frame->m_panBookmark;
             pane->SelectRow(0);
             wxCommandEvent rename(wxEVT_MENU, TovPanBookmark::ID_RENAME);
             pane->ProcessWindowEvent(rename);
             wxGrid* grid = pane->GetGrid();
             if (!grid->IsCellEditControlEnabled())
                 return nullptr;
             wxGridCellEditor* editor = grid->GetCellEditor(0, 0);
             auto* edit = wxDynamicCast(editor->GetWindow(), wxTextCtrl);
             editor->DecRef();
             return edit;
         }},
        {"address box",
         [](CMainFrame* frame) -> wxTextEntry* {
             CAddressComboBox* box = frame->GetAddressCombo();
             box->ChangeValue("/tmp/somewhere");
             return box;
         }},
        {"incremental-search box",
         [](CMainFrame* frame) -> wxTextEntry* {
             CControlComboBoxIncSearch* box = frame->GetIncSearchBox();
             box->ChangeValue("beta");
             return box;
         }},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.name);
        wxTextEntry* entry = box.open(Frame());
        ASSERT_NE(entry, nullptr);
        auto* window = dynamic_cast<wxWindow*>(entry);
        const wxString before = entry->GetValue();
        ASSERT_FALSE(before.empty());

        entry->SetInsertionPointEnd();
        Press(window, 'A', wxMOD_CONTROL);
        long from = 0, to = 0;
        entry->GetSelection(&from, &to);
        EXPECT_EQ(from, 0);
        EXPECT_EQ(to, static_cast<long>(before.length()));
        Press(window, 'Z', wxMOD_CONTROL);
        Press(window, 'X', wxMOD_CONTROL);
        EXPECT_EQ(entry->GetValue(), "");
        ExpectDocumentUntouched(box.name);
    }
}

// The Explorer's file list runs its own commands for the keys its context menu
// shows: Ctrl+C and Ctrl+V copy files, F2 renames, and the document stays as it was.
TEST_F(KeyRoutingTest, ExplorerListKeysRunTheListsFileCommands)
{
    WriteFile("files/a/one.txt", "1");
    std::filesystem::create_directories(Path("files/b"));
    PanExplorer* explorer = Frame()->m_panExplorer;
    ASSERT_NE(explorer, nullptr);
    PanFiles* files = explorer->GetFiles();
    wxListCtrl* list = files->GetListCtrl();
    auto browse = [&](const std::string& folder) {
        explorer->ShowPath(wxString::FromUTF8(Path(folder)));
        qtest::PumpEvents();
    };
    auto selectFirst = [&] {
        ASSERT_GT(list->GetItemCount(), 0);
        list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    };

    browse("files/a");
    selectFirst();
    Press(list, 'C', wxMOD_CONTROL);
    ExpectDocumentUntouched("Ctrl+C");
    ASSERT_TRUE(wxTheClipboard->Open());
    wxFileDataObject copied;
    const bool haveFiles = wxTheClipboard->GetData(copied);
    wxTheClipboard->Close();
    ASSERT_TRUE(haveFiles);
    EXPECT_EQ(copied.GetFilenames(), wxArrayString(1, wxString::FromUTF8(Path("files/a/one.txt"))));

    browse("files/b");
    Press(list, 'V', wxMOD_CONTROL);
    qtest::PumpUntil([&] { return !files->IsCopyRunning(); }, 60);
    EXPECT_EQ(ReadFile(Path("files/b/one.txt")), "1");
    ExpectDocumentUntouched("Ctrl+V");

    selectFirst();
    m_box.renameTo = "uno.txt";
    Press(list, WXK_F2);
    qtest::PumpEvents();
    EXPECT_EQ(m_box.renameDialogs, 1);
    EXPECT_TRUE(Exists(Path("files/b/uno.txt")));
    EXPECT_FALSE(Exists(Path("files/b/one.txt")));
    ExpectDocumentUntouched("F2");

    // Away from the list, F2 is the frame's Next Bookmark again.
    view->GetStc()->GotoPos(view->GetStc()->GetLength());
    Press(view->GetStc(), WXK_F2);
    qtest::PumpEvents();
    EXPECT_EQ(view->GetStc()->GetCurrentLine(), 0);
    EXPECT_EQ(m_box.renameDialogs, 1);
}

// In the Search pane's rows, Ctrl+A selects every row and Ctrl+C copies the
// selected ones, as the rows' context menu does; the document stays as it was.
TEST_F(KeyRoutingTest, SearchPaneRowsTakeSelectAllAndCopy)
{
    Frame()->ShowPane(cmd::ID_PANE_ID_SEARCH);
    PanOutputSearch* pane = Frame()->m_panOutputSearch;
    ASSERT_NE(pane, nullptr);
    auto hits = std::make_unique<SearchFileHits>();
    hits->path = "/tmp/found.txt";
    hits->text = "one hit\nanother hit\n";
    hits->hits = {{4, 3, 0, 4, 0, 7}, {16, 3, 1, 8, 8, 11}};
    pane->BeginSearchResults("Search \"hit\"", nullptr);
    pane->AddSearchHits(std::move(hits));
    pane->EndSearchResults("2 hits");
    qtest::PumpEvents();
    SearchResultsList* list = pane->GetResultsList();
    ASSERT_EQ(list->GetItemCount(), 4);

    Press(list, 'A', wxMOD_CONTROL);
    EXPECT_EQ(list->GetSelectedItemCount(), 4);
    ExpectDocumentUntouched("Ctrl+A");

    for (long row = 0; row < 4; ++row)
        list->SetItemState(row, row == 1 ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject("before"));
    wxTheClipboard->Close();
    Press(list, 'C', wxMOD_CONTROL);
    ExpectDocumentUntouched("Ctrl+C");
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject copied;
    wxTheClipboard->GetData(copied);
    wxTheClipboard->Close();
    EXPECT_EQ(copied.GetText(), pane->GetRowText(1));
    EXPECT_NE(copied.GetText().Find("one hit"), wxNOT_FOUND) << copied.GetText();
}

// After File > New, from its shortcut or from the menu, typing goes into the
// new document.
TEST_F(KeyRoutingTest, TypingAfterFileNewGoesIntoTheNewDocument)
{
    Press(view->GetStc(), 'N', wxMOD_CONTROL);
    qtest::PumpEvents();
    ASSERT_EQ(Documents().size(), 2u);
    ASSERT_TRUE(platform::SendText(Frame(), "abc"));
    qtest::PumpEvents();
    auto textOf = [](wxDocument* doc) {
        return wxDynamicCast(doc->GetFirstView(), CQuilletEditorView)->GetCtrl().GetTextBytes();
    };
    EXPECT_EQ(textOf(Documents().back()), "abc");

    FrameCommand(cmd::ID_FILE_NEW);
    ASSERT_EQ(Documents().size(), 3u);
    ASSERT_TRUE(platform::SendText(Frame(), "xyz"));
    qtest::PumpEvents();
    EXPECT_EQ(textOf(Documents().back()), "xyz");
    EXPECT_EQ(textOf(Documents()[1]), "abc");
    ExpectDocumentUntouched("File > New");
}

// File > Exit with a modified untitled document asks with a Cancel button, and
// Escape presses it: the editor stays open with the text.
TEST_F(KeyRoutingTest, EscapeInTheExitQuestionKeepsTheEditorOpen)
{
    FrameCommand(cmd::ID_FILE_NEW);
    wxDocument* untitled = Documents().back();
    ASSERT_TRUE(platform::SendText(Frame(), "unsaved words"));
    qtest::PumpEvents();
    auto* untitledView = wxDynamicCast(untitled->GetFirstView(), CQuilletEditorView);
    ASSERT_EQ(untitledView->GetCtrl().GetTextBytes(), "unsaved words");

    SetMessageBox(nullptr);  // the real question box
    {
        EscapeInModalDialogs escape;
        FrameCommand(cmd::ID_APP_EXIT);
        EXPECT_EQ(escape.dialogs, 1);
        EXPECT_NE(std::find(escape.buttons.begin(), escape.buttons.end(), "Cancel"), escape.buttons.end());
        EXPECT_TRUE(escape.escapeEnded);
    }
    SetMessageBox(&m_box);
    ASSERT_NE(Frame(), nullptr);
    ASSERT_EQ(Documents().size(), 2u);
    EXPECT_EQ(untitledView->GetCtrl().GetTextBytes(), "unsaved words");
    ExpectDocumentUntouched("Exit cancelled");
}
