// Every menu the editor builds gives the toolkit item ids it takes: the main
// menus and their sub-menus filled from long lists (recent files, favourites,
// languages, snippets), and the context menus of the panes and the editor.
// A refused id is a failed assertion of the toolkit, which ends an editor
// whose faults are fatal.
#include "tests/mainframe/AppFixture.h"

#include "core/AppSettings.h"
#include "core/CommandIds.h"
#include "editor/QuilletEditorView.h"
#include "ftp/FtpProfile.h"
#include "ftp/PanFTP.h"
#include "mainframe/PanExplorer.h"
#include "mainframe/PanFiles.h"
#include "mainframe/PanOpenedDoc.h"
#include "mainframe/TovPanBookmark.h"
#include "mainframe/TovStatusBar.h"
#include "search/PanOutputSearch.h"

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/grid.h>
#include <wx/toolbar.h>
#include <wx/aui/tabmdi.h>
#include <wx/eventfilter.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stc/stc.h>

#include <gtk/gtk.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The toolkit's failed assertions while alive, in place of its own handler.
class AssertionRecorder {
public:
    // Installing Record saves whichever handler was in place so the destructor can put it back;
    // the list is cleared because it is one static shared by every recorder, so each recorder
    // reports only what failed while it lived.
    AssertionRecorder() : m_previous(wxSetAssertHandler(&AssertionRecorder::Record)) { Failures().clear(); }
    ~AssertionRecorder() { wxSetAssertHandler(m_previous); }
    static std::vector<std::string>& Failures()
    {
        // A function-local static, because Record is a plain function pointer handed to the
        // toolkit and has no instance to hold the list.
        static std::vector<std::string> failures;
        return failures;
    }

private:
    // Its signature matches wxAssertHandler_t. It records the failure and returns instead of
    // stopping, so the test goes on and can report each refused id at the end.
    static void Record(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
    {
        // Gives one line per failure, e.g. "menu.cpp:120 Append: id ok message", as UTF-8 so gtest
        // can compare and print the list as std::string values.
        Failures().push_back(wxString::Format("%s:%d %s: %s %s", file, line, func, cond, msg).utf8_string());
    }
    wxAssertHandler_t m_previous;
};

// Closes each pop-up menu once it shows, so that the loop that waits on it
// ends; counts the pop-ups shown.
class PopupCloser : public wxEventFilter {
public:
    PopupCloser() { wxEvtHandler::AddFilter(this); }
    ~PopupCloser() override { wxEvtHandler::RemoveFilter(this); }

    // A filter sees every event before any handler does. It always returns Event_Skip, so the
    // event still goes on to its usual handlers.
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_MENU_OPEN && type != wxEVT_MENU_CLOSE)
            return Event_Skip;
        auto& menuEvent = static_cast<wxMenuEvent&>(event);
        wxMenu* menu = menuEvent.GetMenu();
        // Only pop-up menus are tracked; the menu bar's menus opened by OpenMenuTree pass straight
        // through.
        if (!menu || !menuEvent.IsPopup())
            return Event_Skip;
        if (type == wxEVT_MENU_CLOSE) {
            // A menu that has closed leaves the set, so the deferred pop-down below does nothing
            // to a menu that is no longer open.
            m_open.erase(menu);
            return Event_Skip;
        }
        ++shown;
        m_open.insert(menu);
        // Deferred to run once control reaches the loop that waits on the shown menu. Hiding the
        // GTK menu there ends that wait, so the call that showed it can return. The lambda checks
        // the set and the native widget first, since the menu may have closed in between.
        wxTheApp->CallAfter([this, menu] {
            if (m_open.count(menu) && menu->m_menu)
                gtk_menu_popdown(GTK_MENU(menu->m_menu));
        });
        return Event_Skip;
    }

    // Read by the test before and after each context menu, to check that exactly one pop-up
    // showed.
    int shown = 0;

private:
    // Pop-up menus that have been shown and have not closed yet.
    std::set<wxMenu*> m_open;
};

// Opens `menu` as the toolkit does, then each of its sub-menus as it then
// stands (opening a menu may build its items afresh); `visit` sees each menu
// once it is open.
void OpenMenuTree(wxWindow* frame, wxMenu* menu, const std::function<void(wxMenu*)>& visit)
{
    // Id 0 and the menu as event object, sent through the frame as if the toolkit had opened it.
    // This lets the frame's handlers refill the long lists before the items are read.
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, menu);
    open.SetEventObject(menu);
    frame->ProcessWindowEvent(open);
    // Called after the open event, so it sees the items as they stand once the menu has been
    // rebuilt.
    visit(menu);
    // The count is read again on each pass, because opening the menu may have changed its items.
    for (size_t i = 0; i < menu->GetMenuItemCount(); ++i) {
        if (wxMenu* sub = menu->FindItemByPosition(i)->GetSubMenu())
            OpenMenuTree(frame, sub, visit);
    }
}

// The main toolbar that holds the button of `command`.
wxAuiToolBar* ToolbarWith(CMainFrame* frame, int command)
{
    // Walks the toolbar ids from ID_TOOLBAR_FILE to ID_TOOLBAR_ADDRESS, both included, and returns
    // the first one that has the button; it returns nullptr if none has it.
    for (int id = cmd::ID_TOOLBAR_FILE; id <= cmd::ID_TOOLBAR_ADDRESS; ++id) {
        wxAuiToolBar* tb = frame->ToolbarById(id);
        if (tb && tb->FindTool(CommandToWxId(command)))
            return tb;
    }
    return nullptr;
}

// A click on the arrow beside a main toolbar's button.
void ClickDropDown(CMainFrame* frame, int command)
{
    wxAuiToolBar* tb = ToolbarWith(frame, command);
    // An ASSERT in a void helper returns only from the helper. The failure still counts, and the
    // later check that one menu was shown also fails.
    ASSERT_NE(tb, nullptr) << command;
    wxAuiToolBarEvent event(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, CommandToWxId(command));
    // Gives the arrow flag, click point, item rect and tool id a real click on the arrow carries,
    // so a handler that reads any of them finds values taken from the button itself.
    event.SetDropDownClicked(true);
    event.SetClickPoint(tb->GetToolRect(CommandToWxId(command)).GetBottomRight());
    event.SetItemRect(tb->GetToolRect(CommandToWxId(command)));
    event.SetToolId(CommandToWxId(command));
    event.SetEventObject(tb);
    tb->GetEventHandler()->ProcessEvent(event);
}

}  // namespace

TEST_F(AppTest, EveryMenuAndContextMenuGivesIdsTheToolkitTakes)
{
    // Settings are written before Start so that every pane is shown from the first frame on.
    WriteSettings("hideAllPanes=\"0\"");
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->Show();
    // Pop-up menus need the frame to be on screen, so the test waits for that before going on.
    ASSERT_TRUE(qtest::PumpUntil([&] { return frame->IsShownOnScreen(); }, 30.0));

    // Lists longer than any menu shows.
    wxFileHistory* recent = m_app->GetRecentFileList();
    ASSERT_NE(recent, nullptr);
    // Forty recent files, more than the at most 16 the File menu is expected to list below.
    for (int i = 0; i < 40; ++i)
        recent->AddFileToHistory(wxString::FromUTF8(WriteFile("recent" + std::to_string(i) + ".txt", "x\n")));
    std::vector<wxString>& favorites = GetAppSettings()->favorites;
    // 1100 favourites, which the check below expects to be more than the favourite id range holds.
    for (int i = 0; i < 1100; ++i)
        favorites.push_back(wxString::Format("/tmp/favourite%d.txt", i));
    // An open document gives the editor, its tab and the Open File pane something to act on.
    wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("open.cpp", "int main() { return 0; }\n")));
    ASSERT_NE(doc, nullptr);
    auto* view = wxDynamicCast(doc->GetFirstView(), CQuilletEditorView);
    ASSERT_NE(view, nullptr);
    qtest::PumpEvents();

    // Both are set up only after startup, so only the menus opened below count toward the failures
    // and the pop-ups shown.
    AssertionRecorder assertions;
    PopupCloser closer;

    // The main menus and every sub-menu, opened as the toolkit opens them.
    // The long lists are there, cut where the menu's own ids end.
    int menus = 0;
    int recentItems = 0;
    int favoriteItems = 0;
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        OpenMenuTree(frame, bar->GetMenu(i), [&](wxMenu* menu) {
            ++menus;
            for (wxMenuItem* item : menu->GetMenuItems()) {
                const int command = WxIdToCommand(item->GetId());
                // Each comparison is a bool that adds 0 or 1, counting the items whose command
                // falls in the recent-file or favourite range.
                recentItems += command >= cmd::ID_FILE_MRU_FIRST && command <= cmd::ID_FILE_MRU_LAST;
                favoriteItems += command >= cmd::ID_FAVORITE_FIRST && command <= cmd::ID_FAVORITE_LAST;
            }
        });
    }
    EXPECT_GT(menus, 15);
    // With 40 files in the history, the menu lists the smaller of 16 and the configured count. A
    // setting of 10 gives 10, and a setting of 25 gives 16.
    EXPECT_EQ(recentItems, std::min(16, GetAppSettings()->recentFileNum));
    // The favourites fill their id range exactly. A range of N ids shows N of the 1100, and the
    // rest have no id to take.
    EXPECT_EQ(favoriteItems, cmd::ID_FAVORITE_LAST - cmd::ID_FAVORITE_FIRST + 1);

    // The context menus, each opened by the event its window answers.
    struct ContextMenu {
        const char* name;
        std::function<void()> open;
    };
    wxStyledTextCtrl* stc = view->GetStc();
    // EnsurePaneWindow creates the pane if it does not exist yet; a failed dynamic_cast yields
    // null, which the asserts below catch.
    auto* search = dynamic_cast<PanOutputSearch*>(frame->EnsurePaneWindow(cmd::ID_PANE_ID_SEARCH));
    auto* openFiles = dynamic_cast<PanOpenedDoc*>(frame->EnsurePaneWindow(cmd::ID_PANE_ID_OPEN_FILE));
    auto* bookmarks = dynamic_cast<TovPanBookmark*>(frame->EnsurePaneWindow(cmd::ID_PANE_ID_BOOKMARKS));
    ASSERT_NE(frame->EnsurePaneWindow(cmd::ID_PANE_ID_EXPLORER), nullptr);
    PanFiles* explorer = frame->m_panExplorer->GetFiles();
    auto* ftp = dynamic_cast<PanFTP*>(frame->EnsurePaneWindow(cmd::ID_PANE_ID_FTP));
    ASSERT_NE(search, nullptr);
    ASSERT_NE(openFiles, nullptr);
    ASSERT_NE(bookmarks, nullptr);
    ASSERT_NE(explorer, nullptr);
    ASSERT_NE(ftp, nullptr);
    // Puts a bookmark on the open document, so the Bookmarks grid has the row its context menu
    // needs.
    MenuCommand(cmd::ID_TOGGLE_BOOKMARK);
    TalFtpProfile visited;
    visited.SetProfileName("visited before");
    // One earlier profile gives the FTP history drop-down an entry. It is popped again before
    // Exit.
    PanFTP::History().push_back(visited);
    // A row in the FTP list as a listing leaves it, selected.
    wxListCtrl* ftpList = ftp->GetList();
    // Adds a row only when the list is empty, then selects row 0, so the right click on item 0
    // below refers to a real, selected row.
    if (ftpList->GetItemCount() == 0)
        ftpList->InsertItem(0, "listed.txt");
    ftpList->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    qtest::PumpEvents();
    std::vector<ContextMenu> contextMenus = {
        {"the editor's",
         [&] {
             // The point is given in screen coordinates, as the toolkit gives it for a
             // context-menu event.
             wxContextMenuEvent event(wxEVT_CONTEXT_MENU, stc->GetId(), stc->ClientToScreen(wxPoint(20, 5)));
             event.SetEventObject(stc);
             stc->GetEventHandler()->ProcessEvent(event);
         }},
        {"the document tab's",
         [&] {
             auto* client = frame->GetClientWindow();
             wxAuiNotebookEvent event(wxEVT_AUINOTEBOOK_TAB_RIGHT_DOWN, client->GetId());
             event.SetSelection(client->GetSelection());
             event.SetEventObject(client);
             client->GetEventHandler()->ProcessEvent(event);
         }},
        {"the tab bar's, beside the tabs",
         [&] {
             wxAuiTabCtrl* tabs = nullptr;
             // Keeps the first tab control among the client window's children.
             for (wxWindow* child : frame->GetClientWindow()->GetChildren())
                 if (!tabs)
                     tabs = wxDynamicCast(child, wxAuiTabCtrl);
             ASSERT_NE(tabs, nullptr);
             wxMouseEvent event(wxEVT_RIGHT_DOWN);
             // Four pixels from the right edge and halfway down, past the tabs on the bare part of
             // the bar.
             event.SetPosition(wxPoint(tabs->GetClientSize().x - 4, tabs->GetClientSize().y / 2));
             event.SetEventObject(tabs);
             tabs->GetEventHandler()->ProcessEvent(event);
         }},
        {"the Search results'",
         [&] {
             wxWindow* list = search->GetResultsList();
             wxContextMenuEvent event(wxEVT_CONTEXT_MENU, list->GetId(), list->ClientToScreen(wxPoint(10, 10)));
             event.SetEventObject(list);
             list->GetEventHandler()->ProcessEvent(event);
         }},
        {"the Open File pane's",
         [&] {
             wxListCtrl* list = openFiles->GetList();
             // Row 0 is the document opened above; the event's index is set to match it.
             list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
             wxListEvent event(wxEVT_LIST_ITEM_RIGHT_CLICK, list->GetId());
             event.m_itemIndex = 0;
             event.m_pointDrag = wxPoint(10, 10);
             event.SetEventObject(list);
             list->GetEventHandler()->ProcessEvent(event);
         }},
        {"the Bookmarks pane's",
         [&] {
             wxGrid* grid = bookmarks->GetGrid();
             ASSERT_GT(grid->GetNumberRows(), 0);
             // A right click on the grid's first cell, row 0 and column 0.
             wxGridEvent event(grid->GetId(), wxEVT_GRID_CELL_RIGHT_CLICK, grid, 0, 0);
             grid->GetEventHandler()->ProcessEvent(event);
         }},
        {"the Explorer's",
         [&] {
             wxListCtrl* list = explorer->GetListCtrl();
             wxListEvent event(wxEVT_LIST_ITEM_RIGHT_CLICK, list->GetId());
             // Index -1 is a right click on no item, on the list's empty space.
             event.m_itemIndex = -1;
             event.SetEventObject(list);
             list->GetEventHandler()->ProcessEvent(event);
         }},
        {"the FTP list's",
         [&] {
             wxListEvent event(wxEVT_LIST_ITEM_RIGHT_CLICK, ftpList->GetId());
             event.m_itemIndex = 0;
             event.SetEventObject(ftpList);
             ftpList->GetEventHandler()->ProcessEvent(event);
         }},
        {"the FTP history drop-down",
         [&] {
             wxToolBar* bar = ftp->GetToolBar();
             wxCommandEvent event(wxEVT_TOOL, CommandToWxId(cmd::ID_FTP_HISTORY));
             event.SetEventObject(bar);
             bar->GetEventHandler()->ProcessEvent(event);
         }},
        {"the status bar's line ends",
         [&] {
             TovStatusBar* status = frame->GetTovStatusBar();
             wxRect field;
             // The click lands two pixels inside the line-ends field of the status bar, taken from
             // the field's own rect.
             ASSERT_TRUE(status->GetFieldRect(status->CommandToIndex(cmd::ID_INDICATOR_EOL), field));
             wxMouseEvent event(wxEVT_LEFT_DOWN);
             event.SetPosition(field.GetPosition() + wxPoint(2, 2));
             event.SetEventObject(status);
             status->GetEventHandler()->ProcessEvent(event);
         }},
        {"the Open button's drop-down", [&] { ClickDropDown(frame, cmd::ID_FILE_OPEN); }},
        {"the Add to Favorites button's drop-down", [&] { ClickDropDown(frame, cmd::ID_ADD_TO_FAVORITES); }},
    };
    // Each toolbar's overflow menu, with buttons that found no room on it.
    for (int id = cmd::ID_TOOLBAR_FILE; id <= cmd::ID_TOOLBAR_ADDRESS; ++id) {
        wxAuiToolBar* tb = frame->ToolbarById(id);
        if (!tb || tb->GetToolCount() == 0)
            continue;
        // The toolbar is captured by value, since the loop variable is gone by the time the lambda
        // runs.
        contextMenus.push_back({"a toolbar's overflow", [tb] {
            // At a width of two pixels no button fits, so the overflow menu has buttons to list;
            // the next line checks that the last one does not fit.
            tb->SetSize(wxSize(2, tb->GetSize().y));
            EXPECT_FALSE(tb->GetToolFitsByIndex(static_cast<int>(tb->GetToolCount()) - 1)) << tb->GetName();
            wxAuiToolBarEvent event(wxEVT_AUITOOLBAR_OVERFLOW_CLICK, tb->GetId());
            event.SetEventObject(tb);
            tb->GetEventHandler()->ProcessEvent(event);
        }});
    }
    for (const ContextMenu& menu : contextMenus) {
        SCOPED_TRACE(menu.name);
        // Counts are taken before each menu, so a failure is blamed on the menu that caused it.
        const size_t failures = AssertionRecorder::Failures().size();
        const int shown = closer.shown;
        menu.open();
        // Lets the deferred pop-down and any events it leaves run before the counts are checked.
        qtest::PumpEvents();
        EXPECT_EQ(AssertionRecorder::Failures().size(), failures);
        EXPECT_EQ(closer.shown, shown + 1) << "no menu shown";
    }
    // Compares the whole list so that, on failure, every recorded assertion is printed.
    EXPECT_EQ(AssertionRecorder::Failures(), std::vector<std::string>());
    // Removes the profile pushed earlier from the FTP history, since that history is shared beyond
    // this test.
    PanFTP::History().pop_back();
    Exit();
}
