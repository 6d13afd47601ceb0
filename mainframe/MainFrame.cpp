#include "mainframe/MainFrame.h"
#include "platform/KeyInput.h"
#include "platform/Memory.h"
#include "platform/MenuBar.h"
#include "platform/PaintArea.h"
#include "platform/WindowTeardown.h"
#include "mainframe/PaneTabBook.h"
#include "mainframe/DocumentTabs.h"

#include <wx/eventfilter.h>
#include <wx/dcclient.h>

#include "mainframe/AddressComboBox.h"

#include "controls/FocusCommands.h"
#include "core/AppSettings.h"
#include "core/BookmarksFile.h"
#include "core/MessageBoxes.h"
#include "editor/TovDoc.h"
#include "editor/DocEnumeration.h"
#include "editor/DocumentFileCheck.h"
#include "core/Paths.h"
#include "res/ResStrings.h"
#include "editor/AppHost.h"
#include "editor/FileDrop.h"
#include "editor/PrintDocument.h"
#include "editor/ScintillaView.h"
#include "editor/TovView.h"
#include "editor/ViewBookmarks.h"
#include "editor/ViewStatus.h"
#include "languages/DlgGenerateCtags.h"
#include "languages/TagsFileCache.h"
#include "core/CommandIds.h"
#include "mainframe/ControlComboBoxIncSearch.h"
#include "mainframe/Icons.h"
#include "mainframe/PanClipboard.h"
#include "mainframe/PanExplorer.h"
#include "mainframe/PanFiles.h"
#include "ftp/PanFTP.h"
#include "ftp/RemoteDocument.h"
#include "mainframe/PanOpenedDoc.h"
#include "mainframe/PanOutline.h"
#include "search/PanOutputSearch.h"
#include "search/SearchTxtUtil.h"
#include "search/TovDlgFindBase.h"
#include "mainframe/TovPanBookmark.h"
#include "mainframe/TovStatusBar.h"
#include "options/DlgKeyMapper.h"
#include "options/OptionsDialogEntry.h"
#include "options/DlgSnippet.h"
#include "options/DlgSyntaxColor.h"

#include <wx/evtloop.h>
#include <wx/artprov.h>
#include <wx/config.h>
#include <wx/aui/auibar.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>

namespace {

CMainFrame* s_mainFrame = nullptr;

// The menu text of a command: its table text, the first default shortcut shown
// after a tab.
wxString MenuLabel(int id, const char* overrideText)
{
    const CommandInfo* info = FindCommand(id);
    wxString text = overrideText ? wxString::FromUTF8(overrideText)
                                 : (info ? wxString::FromUTF8(info->text) : wxString::Format("%d", id));
    for (const auto& acc : DefaultAccelerators()) {
        if (acc.id != id)
            continue;
        // Keys that GTK menus cannot show stay in the accelerator table only.
        bool showable = (acc.key >= 'A' && acc.key <= 'Z') || (acc.key >= WXK_F1 && acc.key <= WXK_F4);
        if (showable)
            text += "\t" + AcceleratorText(acc);
        break;
    }
    return text;
}

wxString PromptText(int id)
{
    const CommandInfo* info = FindCommand(id);
    if (!info)
        return wxString();
    return wxString::FromUTF8(info->prompt).BeforeFirst('\n');
}

wxString TooltipText(int id)
{
    const CommandInfo* info = FindCommand(id);
    if (!info)
        return wxString();
    wxString tip = wxString::FromUTF8(info->prompt).AfterFirst('\n');
    if (tip.empty()) {
        tip = wxString::FromUTF8(info->text);
        tip.Replace("&", "");
        tip.Replace("...", "");
    }
    return tip;
}

// The picture of a toolbar button, at each screen scale's own size: the
// theme's or our own symbol; a command without either (a customised toolbar)
// gets the theme's generic one.
wxBitmapBundle ToolIcon(int id)
{
    const wxSize size(16, 16);
    wxBitmapBundle bundle = GetToolIconBundle(id, size);
    if (bundle.IsOk())
        return bundle;
    bundle = wxArtProvider::GetBitmapBundle(wxART_EXECUTABLE_FILE, wxART_TOOLBAR, size);
    return bundle.IsOk() ? bundle : wxArtProvider::GetBitmapBundle(wxART_MISSING_IMAGE, wxART_TOOLBAR, size);
}

// Commands the frame or the application answers itself; every other command
// belongs to the active view or document and is offered only while one exists.
const std::set<int>& FrameCommands()
{
    static const std::set<int> ids = {
        cmd::ID_FILE_NEW, cmd::ID_FILE_OPEN, cmd::ID_FILE_CLOSE, cmd::ID_FILE_SAVE, cmd::ID_FILE_SAVE_AS,
        cmd::ID_FILE_CLOSE_ALL, cmd::ID_FILE_SAVE_ALL, cmd::ID_APP_EXIT, cmd::ID_APP_ABOUT,
        cmd::ID_PANE_EXPLORER, cmd::ID_PANE_OPEN_FILE, cmd::ID_PANE_OUTLINE, cmd::ID_PANE_SEARCH,
        cmd::ID_PANE_BOOKMARKS, cmd::ID_PANE_FTP, cmd::ID_PANE_CLIPBOARD, cmd::ID_RESTORE_TOOLBARS,
        cmd::ID_RESTORE_PANES, cmd::ID_HIDE_ALL_PANES, cmd::ID_NEXT_WINDOW, cmd::ID_PREVIOUS_WINDOW,
        cmd::ID_ALWAYS_ON_TOP, cmd::ID_INDICATOR_VIEW, cmd::ID_INDICATOR_OVR, cmd::ID_CONFIGURATION,
        cmd::ID_REFORMAT_OPTION, cmd::ID_SHORTCUT_MAPPER, cmd::ID_HIGHLIGHT_SETTINGS, cmd::ID_SNIPPET_EDITOR,
        cmd::ID_GENERATE_CTAGS, cmd::ID_PAGE_SETUP, cmd::ID_FILE_PRINT_SETUP, cmd::ID_FTP_PROFILE_MANAGER,
        cmd::ID_CUSTOMIZE,
    };
    return ids;
}

int AuiDockSide(wxDirection place)
{
    switch (place) {
    case wxLEFT: return wxAUI_DOCK_LEFT;
    case wxRIGHT: return wxAUI_DOCK_RIGHT;
    case wxTOP: return wxAUI_DOCK_TOP;
    default: return wxAUI_DOCK_BOTTOM;
    }
}

// Menu commands of the panes' toggles, by pane id.
int PaneForToggle(int command)
{
    for (const auto& pane : CMainFrame::PaneTable()) {
        if (pane.toggleCommand == command)
            return pane.id;
    }
    return 0;
}

}  // namespace

CMainFrame* GetMainFrame()
{
    return s_mainFrame;
}

wxFrame* CreateDocumentChildFrame(wxDocument* doc, wxView* view)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || !view)
        return nullptr;
    if (!CChildFrame::HostView(*view, doc, frame))
        return nullptr;
    return wxDynamicCast(view->GetFrame(), wxFrame);
}

void ActivateDocumentFrame(wxDocument* doc)
{
    if (!doc)
        return;
    wxView* view = doc->GetFirstView();
    if (!view)
        return;
    if (auto* child = wxDynamicCast(view->GetFrame(), wxAuiMDIChildFrame))
        child->Activate();
    else if (wxWindow* frame = view->GetFrame())
        frame->Raise();
}

const std::vector<PaneDef>& CMainFrame::PaneTable()
{
    // Pane-id list order. Panes sharing a side share its dock, side by side.
    static const std::vector<PaneDef> panes = {
        {cmd::ID_PANE_ID_EXPLORER, "Explorer", wxLEFT, 200, 200, 0, true, cmd::ID_PANE_EXPLORER},
        {cmd::ID_PANE_ID_OPEN_FILE, "Open File", wxLEFT, 200, 200, 1, true, cmd::ID_PANE_OPEN_FILE},
        {cmd::ID_PANE_ID_BOOKMARKS, "Bookmarks", wxBOTTOM, 150, 150, 1, true, cmd::ID_PANE_BOOKMARKS},
        {cmd::ID_PANE_ID_SEARCH, "Search", wxBOTTOM, 150, 150, 0, true, cmd::ID_PANE_SEARCH},
        {cmd::ID_PANE_ID_OUTLINE, "Outline", wxLEFT, 200, 200, 2, true, cmd::ID_PANE_OUTLINE},
        {cmd::ID_PANE_ID_FTP, "FTP", wxLEFT, 200, 200, 3, false, cmd::ID_PANE_FTP},
        {cmd::ID_PANE_ID_CLIPBOARD, "Clipboard Monitor", wxRIGHT, 200, 200, 0, false, cmd::ID_PANE_CLIPBOARD},
    };
    return panes;
}

namespace {

// Checking a radio item clears the one checked before in its group. The
// toolkit tells the menu of the cleared one only while that item is enabled
// and no dialog is up: otherwise the menu goes on believing it is checked,
// takes a later check of it for done, and keeps showing the other one (and a
// click on it sends nothing). Before any menu asks for the state of one of its
// radio items, whatever route the question then takes, it learns what it shows.
class RadioItemStateFilter : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_UPDATE_UI)
            return Event_Skip;
        auto* menu = wxDynamicCast(event.GetEventObject(), wxMenu);
        if (!menu)
            return Event_Skip;
        // The id may be the command's already, or still the menu item's.
        wxMenuItem* item = menu->FindItem(event.GetId());
        if (!item)
            item = menu->FindItem(CommandToWxId(event.GetId()));
        if (item && item->GetKind() == wxITEM_RADIO)
            item->wxMenuItemBase::Check(item->IsChecked());
        return Event_Skip;
    }
};

}  // namespace

CMainFrame::CMainFrame() : m_radioItemFilter(std::make_unique<RadioItemStateFilter>()), m_timer(this, cmd::ID_FRAME_TIMER)
{
    wxEvtHandler::AddFilter(m_radioItemFilter.get());
}

CMainFrame::~CMainFrame()
{
    wxEvtHandler::RemoveFilter(m_radioItemFilter.get());
    // The incremental-search box calls back into this window from its focus and
    // text handlers. The children are destroyed after this destructor, when this
    // is no longer a main frame, and a box that has the keyboard focus loses it
    // then: from here on the box hears nothing.
    if (m_incSearchBox) {
        m_incSearchBox->SetEvtHandlerEnabled(false);
        m_incSearchBox = nullptr;
    }
    CloseProgramHelp(this);
    // A check of the files still reading is let go; its answers are dropped.
    m_fileCheck.reset();
    m_timer.Stop();
    if (m_paintFilter) {
        RemoveEventHandler(m_paintFilter);
        delete m_paintFilter;
    }
    if (m_clientPaintFilter) {
        if (m_pClientWindow)
            m_pClientWindow->RemoveEventHandler(m_clientPaintFilter);
        delete m_clientPaintFilter;
    }
    m_mgr.UnInit();
    if (GetFindDialogHost() == this) {
        SetFindDialogHost(nullptr);
        TovView::SetFindSelectedHandler(nullptr);
        CScintillaView::SetFindDialogOpener(nullptr);
    }
    if (s_mainFrame == this) {
        s_mainFrame = nullptr;
        SetFrameHost(nullptr);
        SetOptionsHost(nullptr);
        CScintillaView::SetFrameFactory(nullptr);
        editor::SetBookmarkListProvider(nullptr);
        editor::SetFileDropHandler(nullptr);
    }
    if (GetBookmarkPane() == &m_bookmarkForwarder) {
        SetBookmarkPane(nullptr);
        editor::SetLostBookmarkHandler(nullptr);
    }
}

bool CMainFrame::LoadFrame(wxDocManager* manager)
{
    // The menu bar has its own Window menu: the tabbed parent makes none of its own.
    if (!Create(manager, nullptr, wxID_ANY, GetApplicationName(), wxDefaultPosition, wxSize(1000, 760),
                wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN | wxFRAME_NO_WINDOW_MENU)) {
        return false;
    }
    s_mainFrame = this;
    SetFrameHost(this);
    SetOptionsHost(this);
    // The tabs take their document's colour; set before the first tab so the tab
    // bar is sized by this art.
    SetArtProvider(new ChildFrameTabArt);
    // Every editor view opens in a tab of this frame.
    editor::SetBookmarkListProvider([this] { return &m_bookmarkList; });
    // Files dropped on an editor open like files dropped on the frame.
    editor::SetFileDropHandler([this](const wxArrayString& paths) { OpenDroppedFiles(paths); });
    CScintillaView::SetFrameFactory([](CScintillaView& view, wxDocument* doc, long) -> wxWindow* {
        CMainFrame* frame = GetMainFrame();
        if (!frame)
            return nullptr;
        // The editor pane of a new document window (or of the window whose
        // pane is being replaced).
        return CChildFrame::HostView(view, doc, frame);
    });
    if (!OnCreate()) {
        s_mainFrame = nullptr;
        SetFrameHost(nullptr);
        return false;
    }
    DragAcceptFiles(true);
    return true;
}

namespace {

// Sits before the docking manager on the frame (and on the document tabs,
// which lay out their pages with a manager of their own). The manager draws
// all of its borders and sashes on every paint of its window, and on GTK a
// child that changes (the text and the status bar after each keystroke) is
// painted through its parents: a paint wholly under the children has nothing
// of the manager's to show, and goes no further.
class ChildAreaPaintFilter : public wxEvtHandler {
public:
    explicit ChildAreaPaintFilter(wxWindow* frame) : m_frame(frame)
    {
        Bind(wxEVT_PAINT, &ChildAreaPaintFilter::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent& event)
    {
        // The update region may be only the bounding box of what was
        // invalidated: the text and the status bar changing together would
        // make it span every caption and sash between them.
        wxRegion uncovered;
        std::vector<wxRect> rects;
        if (platform::GetPaintRectangles(m_frame, rects)) {
            for (const wxRect& rect : rects)
                uncovered.Union(rect);
            uncovered.Intersect(m_frame->GetUpdateRegion());
        } else {
            uncovered = m_frame->GetUpdateRegion();
        }
        // The document tabs list the windows on top of them without the
        // thousands of documents behind their tabs.
        auto* tabs = dynamic_cast<DocumentTabs*>(m_frame);
        const std::vector<wxWindow*> children =
            tabs ? tabs->GetChildrenInView()
                 : std::vector<wxWindow*>(m_frame->GetChildren().begin(), m_frame->GetChildren().end());
        for (wxWindow* child : children) {
            if (child->IsShown() && !child->IsTopLevel())
                uncovered.Subtract(child->GetRect());
        }
        if (!uncovered.IsEmpty()) {
            event.Skip();
            return;
        }
#ifndef __WXGTK__
        // Elsewhere the area counts as painted only once a paint DC was made.
        wxPaintDC dc(m_frame);
#endif
    }

    wxWindow* m_frame;
};

}  // namespace

wxAuiMDIClientWindow* CMainFrame::OnCreateClient()
{
    m_pClientWindow = new DocumentTabs(this);
    // The tabs' docking manager takes every erase and draws nothing in it:
    // a repaint makes no drawing context and erase event for it.
    m_pClientWindow->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_clientPaintFilter = new ChildAreaPaintFilter(m_pClientWindow);
    m_pClientWindow->PushEventHandler(m_clientPaintFilter);
    return m_pClientWindow;
}

bool CMainFrame::OnCreate()
{
    // wx window ids stay below 32767, so the bar takes an automatic id.
    m_statusBar = new TovStatusBar(this, wxID_ANY);
    SetStatusBar(m_statusBar);

    m_mgr.SetManagedWindow(this);
    m_mgr.SetFlags(wxAUI_MGR_DEFAULT | wxAUI_MGR_TRANSPARENT_DRAG);
    // A side group may take a little more than its usual third of the
    // window: the left group's four tabs show their pictures and titles whole.
    m_mgr.SetDockSizeConstraint(0.35, 0.3);
    // A floating group let go over another group's tabs or caption joins it,
    // near an edge of the window it docks there;
    // not from inside the docking manager's own handlers.
    m_mgr.onFloatingDropped = [this](wxWindow* groupWindow, const wxPoint& where) {
        CallAfter([this, groupWindow, where] { FloatingGroupDropped(groupWindow, where); });
    };
    // The docking manager lays the frame's sizer out on each size change; the
    // frame's own handler would lay the same sizer out a second time.
    Bind(wxEVT_SIZE, [](wxSizeEvent&) {});
    m_paintFilter = new ChildAreaPaintFilter(this);
    PushEventHandler(m_paintFilter);
    // The same on the frame: its manager takes every erase and draws nothing.
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    SetIcons(GetProgramIcons());
    // The layout file, read once: the toolbars' controls, the layout, and the
    // check whether it needs writing again.
    WindowLayout saved;
    const bool haveSaved = ReadLayoutFile(GetLayoutFilePath(), saved);
    CreateToolbars(haveSaved ? &saved : nullptr);
    SetDefaultAccelerators();
    CreatePanes();
    CreateSearchEngine();

    // The panes the layout shows are hidden again at once when all panes are
    // hidden: their windows wait for their first showing.
    m_holdPaneWindows = GetAppSettings()->hideAllPanes;
    if (haveSaved && ApplyLayout(saved)) {
        // ApplyLayout has put the captions right and laid the frame out.
        // Written again only when the layout came out different from the file
        // (a pane or caption put right): rewriting an unchanged file would keep
        // the first window waiting for the disk.
        if (!SameLayout(saved, CaptureLayout()))
            SaveLayout();
    } else {
        OnRestoreDefaultToolbars();
        OnRestoreDefaultPanes();
    }

    m_paneIds.clear();
    for (const auto& pane : PaneTable())
        m_paneIds.push_back(pane.id);

    if (GetAppSettings()->hideAllPanes)
        HidePanesKeepingTheirLayout();
    m_holdPaneWindows = false;

    // The search engine, the bookmark list (bookmarks.xml) and the find dialog join
    // the frame here as their modules land.
    LoadBookmarks(m_bookmarkList);
    if (m_panBookmark) {
        m_panBookmark->SetBookmarkList(&m_bookmarkList);
    } else {
        SetBookmarkPane(&m_bookmarkForwarder);
        // A bookmark whose line went away leaves the list, also before the pane shows.
        editor::SetLostBookmarkHandler([this](TALBOOKMARK* bookmark) {
            if (auto* pane = static_cast<TovPanBookmark*>(EnsurePaneWindow(cmd::ID_PANE_ID_BOOKMARKS)))
                pane->RemoveLostBookmark(bookmark);
        });
    }

    m_timer.Start(5000);

    Bind(wxEVT_MENU, &CMainFrame::OnCommand, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    Bind(wxEVT_TIMER, &CMainFrame::OnTimer, this, cmd::ID_FRAME_TIMER);
    Bind(wxEVT_AUI_PANE_CLOSE, &CMainFrame::OnPaneClose, this);
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        event.Skip();
        // A menu opened some other way (an accessibility tool) gets its items
        // as it shows.
        FillMenus();
        if (event.GetMenu() && event.GetMenu() == m_advancedMenu)
            RebuildSnippetMenu();
    });
    Bind(wxEVT_DROP_FILES, [this](wxDropFilesEvent& event) {
        wxArrayString paths;
        for (int i = 0; i < event.GetNumberOfFiles(); ++i)
            paths.push_back(event.GetFiles()[i]);
        OpenDroppedFiles(paths);
    });
    Bind(wxEVT_MENU_OPEN, &CMainFrame::OnMenuOpen, this);
    Bind(wxEVT_ACTIVATE, &CMainFrame::OnActivate, this);
    // Floating groups made before the frame showed would lie behind it.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            CallAfter([this] { RaiseFloatingPanes(); });
    });
    // A minimised window has no room: what was laid out meanwhile (a hand-over
    // opening files, a pane caption) got none and would stay blank until the
    // next resize. Laid out again as the window comes back.
    Bind(wxEVT_ICONIZE, [this](wxIconizeEvent& event) {
        event.Skip();
        if (!event.IsIconized() && !m_closing)
            m_mgr.Update();
    });
    Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &CMainFrame::OnOpenDropDown, this);
    if (wxAuiMDIClientWindow* client = GetClientWindow()) {
        client->Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_DOWN, &CMainFrame::OnTabMouse, this);
        client->Bind(wxEVT_AUINOTEBOOK_TAB_MIDDLE_DOWN, &CMainFrame::OnTabMouse, this);
        client->Bind(wxEVT_AUINOTEBOOK_TAB_MIDDLE_UP, &CMainFrame::OnTabMouse, this);
    }
    // With no control to type in (the last document closed, no pane shown),
    // the keys still reach the hook below and the shortcuts: Escape leaves
    // full screen mode, Ctrl+N makes a document.
    platform::TakeKeysWithoutFocus(this);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // The keys that open a menu (Alt with a title's letter, F10) reach this
        // hook before the toolkit opens the menu.
        if (!m_menusFilled && (event.AltDown() || event.GetKeyCode() == WXK_ALT || event.GetKeyCode() == WXK_F10))
            FillMenus();
        // Esc leaves full screen mode; otherwise it stays with the editor.
        if (m_fullScreen && event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE) {
            LeaveFullScreen();
            return;
        }
        if (CycleDocumentsByKey(event))
            return;
        // A pane list's own keys (F2, Delete, Ctrl+C, ...) reach it before the
        // shortcut table turns them into the frame's commands.
        auto* focus = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (focus_commands::HandleOwnKey(focus ? focus : FindFocus(), GetClientWindow(), event))
            return;
        event.Skip();
    });
    return true;
}

bool CMainFrame::CycleDocumentsByKey(const wxKeyEvent& event)
{
    // Ctrl+Tab and Ctrl+F6 go to the next document, with Shift to the
    // previous one, and Ctrl+PageDown / Ctrl+PageUp likewise, as a window of
    // documents does by itself: they are the frame's own keys, not the
    // shortcut table's, and a key the user gave a command keeps that command.
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    int step = 0;
    if (key == WXK_TAB || key == WXK_F6) {
        if (modifiers == wxMOD_CONTROL)
            step = 1;
        else if (modifiers == (wxMOD_CONTROL | wxMOD_SHIFT))
            step = -1;
    } else if ((key == WXK_PAGEDOWN || key == WXK_PAGEUP) && modifiers == wxMOD_CONTROL) {
        step = key == WXK_PAGEDOWN ? 1 : -1;
    }
    wxAuiMDIClientWindow* client = GetClientWindow();
    if (!step || !client || client->GetPageCount() == 0)
        return false;
    const ShortcutEntry pressed = ShortcutFromKeyEvent(event);
    for (const ShortcutEntry& entry : m_shortcuts.GetTable()) {
        if (entry.key == pressed.key && (entry.flags & ~ACCEL_FNOINVERT) == (pressed.flags & ~ACCEL_FNOINVERT))
            return false;
    }
    // Only where the documents are: the panes and boxes keep these keys.
    wxWindow* focus = FindFocus();
    bool inDocuments = !focus || focus == this;
    for (wxWindow* w = focus; w && !inDocuments; w = w->GetParent())
        inDocuments = w == client;
    if (!inDocuments)
        return false;
    if (step > 0)
        ActivateNext();
    else
        ActivatePrevious();
    return true;
}

void CMainFrame::SetDefaultAccelerators()
{
    // The default table, then the user's profile over it.
    std::vector<ShortcutEntry> defaults;
    for (const auto& row : DefaultAccelerators())
        defaults.push_back(ShortcutFromWx(row.flags, row.key, row.id));
    m_shortcuts.SetChangeHandler(nullptr);
    m_shortcuts.SetOriginalTable(defaults);
    m_shortcuts.LoadProfile(wxConfigBase::Get(false));
    m_shortcuts.SetChangeHandler([this] { ApplyShortcuts(); });
    ApplyShortcuts();
}

void CMainFrame::ApplyShortcuts()
{
    std::vector<wxAcceleratorEntry> entries;
    for (const ShortcutEntry& entry : m_shortcuts.GetTable()) {
        // Esc stays with the editor (auto-completion, call tips) unless full
        // screen mode is on; the frame watches for it there.
        if (entry.command == cmd::ID_LEAVE_FULL_SCREEN || entry.key == 0)
            continue;
        const wxAcceleratorEntry accel = ShortcutToWx(entry);
        entries.emplace_back(accel.GetFlags(), accel.GetKeyCode(), CommandToWxId(entry.command));
    }
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));

    LabelMenuShortcuts();
}

void CMainFrame::LabelMenuShortcuts()
{
    // The menus show each command's first key; keys that GTK menus cannot show
    // stay in the accelerator table only.
    wxMenuBar* bar = CMainFrameBase::GetMenuBar();
    if (!bar || !m_menusFilled)
        return;
    std::function<void(wxMenu*)> relabel = [&](wxMenu* menu) {
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSeparator())
                continue;
            if (item->IsSubMenu()) {
                relabel(item->GetSubMenu());
                continue;
            }
            wxString text = item->GetItemLabel().BeforeFirst('\t');
            for (const ShortcutEntry& entry : m_shortcuts.GetTable()) {
                if (entry.command != WxIdToCommand(item->GetId()))
                    continue;
                const wxAcceleratorEntry accel = ShortcutToWx(entry);
                const int key = accel.GetKeyCode();
                if ((key >= 'A' && key <= 'Z') || (key >= WXK_F1 && key <= WXK_F4))
                    text += "\t" + accel.ToString();
                break;
            }
            if (text != item->GetItemLabel())
                item->SetItemLabel(text);
        }
    };
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        relabel(bar->GetMenu(i));
}

void CMainFrame::ApplyTabSettings()
{
    // The tab art reads the colours from the settings as it draws.
    if (wxAuiMDIClientWindow* client = GetClientWindow())
        client->Refresh();
}

void CMainFrame::ApplyToolbarCustomization(bool on)
{
    for (wxAuiToolBar* tb : m_toolbars) {
        long style = tb->GetWindowStyleFlag();
        style = on ? (style | wxAUI_TB_OVERFLOW) : (style & ~wxAUI_TB_OVERFLOW);
        if (style != tb->GetWindowStyleFlag()) {
            tb->SetWindowStyleFlag(style);
            tb->Realize();
        }
    }
    UpdateDocking();
}

void CMainFrame::ExplorerShowPath(const wxString& path)
{
    if (m_panExplorer)
        m_panExplorer->ShowPath(path);
    else
        m_pendingExplorerPath = path;
}

void CMainFrame::RefreshFileList()
{
    if (m_panExplorer)
        m_panExplorer->GetFiles()->Refresh();
}

void CMainFrame::ShowExplorerStartFolder()
{
    if (m_panExplorer)
        m_panExplorer->GetDirectory()->ShowStartFolder();
}

void CMainFrame::OnConfiguration(const wxString& startPage)
{
    RunOptionsDialog(this, startPage);
}

void CMainFrame::OnShortcutMapper()
{
    DlgKeyMapper dialog(m_shortcuts);
    dialog.AddExcludedMenu("Language");
    dialog.LoadCategoriesFromMenu(GetMenuBar());
    dialog.DoModal(this);
}

void CMainFrame::OnHighlightSettings()
{
    DlgSyntaxColor dialog;
    dialog.DoModal(this);
}

void CMainFrame::OnSnippetEditor()
{
    DlgSnippet dialog;
    dialog.DoModal(this);
}

wxMenuBar* CMainFrame::BuildMenuBar()
{
    // The bar shows its titles from the start; the ~400 items under them are
    // made when a menu is first wanted (FillMenus).
    auto* bar = new wxMenuBar;
    int depth = 0;
    for (const auto& row : MainMenuRows()) {
        if (row.kind == MenuRowKind::Popup && depth++ == 0) {
            const wxString title = wxString::FromUTF8(row.text);
            auto* menu = new wxMenu;
            if (title == "&Language")
                m_languageMenu = menu;
            if (title == "&Advanced")
                m_advancedMenu = menu;
            bar->Append(menu, title);
        } else if (row.kind == MenuRowKind::EndPopup) {
            --depth;
        }
    }
    m_menusFilled = false;
    m_toolbarsMenu = nullptr;
    // The pointer coming onto the bar, a press on it, and the keys that open
    // a menu (Alt with a title's letter, F10) come before the toolkit opens the
    // menu: it opens whole.
    platform::CallOnMenuBarPress(bar, [this] { FillMenus(); });
    bar->Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) {
        FillMenus();
        event.Skip();
    });
    return bar;
}

wxMenuBar* CMainFrame::GetMenuBar() const
{
    // Whoever reads the menus finds them whole. The frame's own idle-time
    // update only asks whether there is a bar, and the documents closed on the
    // way out put the same bar back: none of these fills anything.
    if (!m_menusFilled && m_menuFillHeld == 0 && !m_closing)
        const_cast<CMainFrame*>(this)->FillMenus();
    return CMainFrameBase::GetMenuBar();
}

void CMainFrame::UpdateWindowUI(long flags)
{
    ++m_menuFillHeld;
    CMainFrameBase::UpdateWindowUI(flags);
    --m_menuFillHeld;
}

void CMainFrame::FillMenus()
{
    wxMenuBar* bar = CMainFrameBase::GetMenuBar();
    if (m_menusFilled || !bar)
        return;
    m_menusFilled = true;
    size_t top = 0;
    std::vector<std::pair<wxMenu*, wxString>> stack;
    for (const auto& row : MainMenuRows()) {
        switch (row.kind) {
        case MenuRowKind::Popup:
            if (stack.empty())
                stack.emplace_back(bar->GetMenu(top++), wxString::FromUTF8(row.text));
            else
                stack.emplace_back(new wxMenu, wxString::FromUTF8(row.text));
            break;
        case MenuRowKind::EndPopup: {
            auto [menu, title] = stack.back();
            stack.pop_back();
            if (menu == m_advancedMenu) {
                // Insert Snippet, rebuilt each time the menu opens, before the suggestion commands.
                int at = menu->FindChildItem(CommandToWxId(cmd::ID_SNIPPET_SUGGESTION)) ? 0 : -1;
                for (size_t i = 0; at == 0 && i < menu->GetMenuItemCount(); ++i) {
                    if (WxIdToCommand(menu->FindItemByPosition(i)->GetId()) == cmd::ID_SNIPPET_SUGGESTION)
                        at = static_cast<int>(i);
                }
                if (at >= 0)
                    menu->Insert(static_cast<size_t>(at), wxID_ANY, "Insert Snippet", BuildSnippetMenu());
                else
                    menu->AppendSubMenu(BuildSnippetMenu(), "Insert Snippet");
            }
            if (title == "T&oolbars")
                m_toolbarsMenu = menu;
            if (!stack.empty())
                stack.back().first->AppendSubMenu(menu, title);
            break;
        }
        case MenuRowKind::Separator:
            stack.back().first->AppendSeparator();
            break;
        case MenuRowKind::Item:
        case MenuRowKind::CheckItem:
        case MenuRowKind::RadioItem: {
            wxItemKind kind = row.kind == MenuRowKind::CheckItem   ? wxITEM_CHECK
                              : row.kind == MenuRowKind::RadioItem ? wxITEM_RADIO
                                                                   : wxITEM_NORMAL;
            stack.back().first->Append(CommandToWxId(row.id), MenuLabel(row.id, row.text), PromptText(row.id), kind);
            break;
        }
        }
    }
    FillLanguageMenu();
    RebuildToolbarsMenu();
    LabelMenuShortcuts();
}

wxAuiToolBar* CMainFrame::CreateToolbar(const ToolbarDef& def, const std::vector<int>& controls)
{
    long style = wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORZ_LAYOUT | wxAUI_TB_GRIPPER;
    if (GetAppSettings()->customizeToolbar)
        style |= wxAUI_TB_OVERFLOW;
    auto* tb = new SharedThemeAttributes<wxAuiToolBar>(this, def.id, wxDefaultPosition, wxDefaultSize, style);
    tb->SetName(def.name);
    tb->SetToolBitmapSize(wxSize(16, 16));
    tb->Bind(wxEVT_AUITOOLBAR_OVERFLOW_CLICK, &CMainFrame::OnToolbarOverflow, this);
    FillToolbar(tb, controls);
    m_toolbarControls[def.id] = controls;
    return tb;
}

void CMainFrame::FillToolbar(wxAuiToolBar* tb, const std::vector<int>& controls)
{
    // The toolbar's own boxes stay its children: they are put back, or hidden
    // when the new set has no place for them.
    tb->Clear();
    if (m_incSearchBox && m_incSearchBox->GetParent() == tb)
        m_incSearchBox->Hide();
    if (m_addressCombo && m_addressCombo->GetParent() == tb)
        m_addressCombo->Hide();
    // A separator is drawn only between two buttons: one whose neighbour was
    // taken off waits, unseen, for it to come back. Each item keeps its place
    // in the list.
    std::vector<size_t> places;
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == 0 && (places.empty() || controls[places.back()] == 0))
            continue;
        places.push_back(i);
    }
    while (!places.empty() && controls[places.back()] == 0)
        places.pop_back();
    auto addItem = [this, tb](int id) {
        if (id == 0) {
            tb->AddSeparator();
        } else if (id == TOOL_LABEL_LOCATION) {
            tb->AddLabel(wxID_ANY, "Location:");
        } else if (id == TOOL_INC_SEARCH_COMBO) {
            if (m_incSearchBox) {
                if (m_incSearchBox->GetParent() == tb) {
                    m_incSearchBox->Show();
                    tb->AddControl(m_incSearchBox);
                }
                return;
            }
            m_incSearchBox = new CControlComboBoxIncSearch(tb, cmd::ID_INC_SEARCH_BOX, wxSize(150, -1));
            m_incSearchBox->SetToolTip("Incremental Search");
            m_incSearchBox->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
                OnIncSearchSetFocus();
                e.Skip();
            });
            m_incSearchBox->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
                OnIncSearchKillFocus();
                e.Skip();
            });
            m_incSearchBox->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
                OnIncSearchTextChanged();
                e.Skip();
            });
            m_incSearchBox->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { IncrementalFind(true, m_incSearchAnchor); });
            // Enter searches on, Escape goes back to the text.
            m_incSearchBox->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { IncrementalFind(true, -1); });
            m_incSearchBox->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
                if (e.GetKeyCode() == WXK_ESCAPE) {
                    if (TovView* view = GetActiveEditorView(); view && view->GetStc())
                        view->GetStc()->SetFocus();
                    return;
                }
                e.Skip();
            });
            tb->AddControl(m_incSearchBox);
        } else if (id == TOOL_ADDRESS_COMBO) {
            if (m_addressCombo) {
                if (m_addressCombo->GetParent() == tb) {
                    m_addressCombo->Show();
                    tb->AddControl(m_addressCombo);
                }
                return;
            }
            m_addressCombo = new CAddressComboBox(tb, cmd::ID_ADDRESS_COMBO, wxSize(400, -1));
            m_addressCombo->SetGoHandler([this] { GoToAddress(); });
            tb->AddControl(m_addressCombo);
        } else {
            const CommandInfo* info = FindCommand(id);
            if (!info)
                return;
            wxString label = wxString::FromUTF8(info->text);
            label.Replace("&", "");
            bool toggle = id == cmd::ID_INC_MATCH_CASE || id == cmd::ID_INC_WRAP || id == cmd::ID_LINE_NUMBER ||
                          id == cmd::ID_TABS_AND_SPACES || id == cmd::ID_LINE_BREAKS ||
                          id == cmd::ID_INDENT_GUIDE || id == cmd::ID_HIDE_ALL_PANES;
            const int toolId = CommandToWxId(id);
            tb->AddTool(toolId, label, ToolIcon(id), TooltipText(id), toggle ? wxITEM_CHECK : wxITEM_NORMAL);
            tb->SetToolLongHelp(toolId, PromptText(id));
            // Open and Add to Favorites carry a drop-down list (recent files, favourites).
            if (id == cmd::ID_FILE_OPEN || id == cmd::ID_ADD_TO_FAVORITES)
                tb->SetToolDropDown(toolId, true);
        }
    };
    for (size_t place : places) {
        const size_t before = tb->GetToolCount();
        addItem(controls[place]);
        if (tb->GetToolCount() > before)
            tb->FindToolByIndex(static_cast<int>(before))->SetUserData(static_cast<long>(place));
    }
    tb->Realize();
}

void CMainFrame::CreateToolbars(const WindowLayout* saved)
{
    SetMenuBar(BuildMenuBar());
    // A global menu shows the items as they are: there they are made at once.
    if (platform::MenusShownOutsideWindow())
        FillMenus();

    // A layout file may carry a customised set of controls per toolbar.
    for (const auto& def : MainToolbars()) {
        std::vector<int> controls = def.commands;
        if (saved) {
            for (const auto& tb : saved->toolbars) {
                if (tb.name == def.name && !tb.controls.empty())
                    controls = tb.controls;
            }
        }
        // The Search bar always carries its incremental-search box.
        if (def.id == cmd::ID_TOOLBAR_SEARCH &&
            std::find(controls.begin(), controls.end(), TOOL_INC_SEARCH_COMBO) == controls.end())
            controls = def.commands;
        wxAuiToolBar* tb = CreateToolbar(def, controls);
        m_toolbars.push_back(tb);
        m_mgr.AddPane(tb, wxAuiPaneInfo().Name(def.name).Caption(def.name).ToolbarPane().Top());
    }
    // The user's own toolbars follow, as the layout file lists them.
    if (saved) {
        for (const auto& tb : saved->toolbars) {
            if (tb.user)
                CreateUserToolbar(tb.name, tb.id, tb.controls);
        }
    }
    RebuildToolbarsMenu();
}

const std::vector<PaneGroupDef>& CMainFrame::PaneGroupTable()
{
    static const std::vector<PaneGroupDef> groups = {
        // Wide enough for the titles of the four tabs whole, with their pictures.
        {"PaneGroup0", wxLEFT, 320, 200,
         {cmd::ID_PANE_ID_EXPLORER, cmd::ID_PANE_ID_OPEN_FILE, cmd::ID_PANE_ID_OUTLINE, cmd::ID_PANE_ID_FTP}},
        {"PaneGroup1", wxBOTTOM, 150, 150, {cmd::ID_PANE_ID_SEARCH, cmd::ID_PANE_ID_BOOKMARKS}},
        {"PaneGroup2", wxRIGHT, 200, 200, {cmd::ID_PANE_ID_CLIPBOARD}},
    };
    return groups;
}

void CMainFrame::CreatePanes()
{
    m_ftpHost = std::make_unique<FrameFtpHost>(this);

    m_mgr.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("Documents").CenterPane().PaneBorder(false));
    for (const auto& pane : PaneTable())
        m_paneTitles[pane.id] = wxString::FromUTF8(pane.title);
    for (const auto& def : PaneGroupTable()) {
        // The tabs sit at the bottom of the group. Building every pane would
        // cost as much as the rest of the window: each tab holds an empty
        // page until it is first selected.
        PaneGroup& group = AddPaneGroup(def.name,
                                        wxAuiPaneInfo()
                                            .Direction(AuiDockSide(def.place))
                                            .BestSize(def.width, def.height)
                                            .FloatingSize(def.width, def.height),
                                        wxSize(def.width, def.height));
        group.members = def.members;
        group.selected = def.members.front();
        for (int id : def.members) {
            // A stand-in until the pane's window is made, which then takes its place.
            m_panePages[id] = new wxWindow(group.book, wxID_ANY, wxDefaultPosition, wxSize(def.width, def.height));
            m_panePages[id]->Hide();
        }
        m_mgr.GetPane(group.book).Caption(m_paneTitles[group.selected]);
    }
}

PaneGroup& CMainFrame::AddPaneGroup(const wxString& name, wxAuiPaneInfo info, const wxSize& size)
{
    auto group = std::make_unique<PaneGroup>();
    group->name = name;
    group->book = new PaneTabBook(this, size);
    group->book->Hide();
    m_mgr.AddPane(group->book, info.Name(name).Hide());
    PaneGroup* added = group.get();
    group->book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [this, added](wxBookCtrlEvent& event) {
        event.Skip();
        if (event.GetEventObject() == added->book)
            OnPaneGroupPageChanged(*added);
    });
    // A tab dragged out of the strip and let go over another group's tabs or
    // caption joins that group; anywhere else its pane floats alone there.
    group->book->SetTabDropped([this, added](wxWindow* page, const wxPoint& where) {
        for (int id : added->members) {
            if (m_panePages[id] != page)
                continue;
            // Not from inside the strip's own mouse handler: the move may
            // destroy the strip.
            CallAfter([this, id, where] {
                PaneGroup* source = FindPaneGroup(id);
                if (!source || m_closing)
                    return;
                if (PaneGroup* target = GroupDropTarget(where, source))
                    MovePaneToGroup(id, *target);
                else if (!m_mgr.GetPane(source->book).IsFloating() || source->members.size() > 1)
                    FloatPane(id, where);
            });
            return;
        }
    });
    m_paneGroups.push_back(std::move(group));
    return *added;
}

void CMainFrame::RemovePaneGroup(PaneGroup& group)
{
    auto it = std::find_if(m_paneGroups.begin(), m_paneGroups.end(),
                           [&group](const std::unique_ptr<PaneGroup>& g) { return g.get() == &group; });
    if (it == m_paneGroups.end() || !group.members.empty())
        return;
    // The book goes before its group, which its handlers reach.
    m_mgr.DetachPane(group.book);
    group.book->Hide();
    group.book->Destroy();
    m_paneGroups.erase(it);
}

PaneGroup& CMainFrame::PaneGroupNamed(const wxString& name)
{
    for (auto& group : m_paneGroups) {
        if (group->name == name)
            return *group;
    }
    for (const auto& def : PaneGroupTable()) {
        if (name == def.name)
            return AddPaneGroup(name,
                                wxAuiPaneInfo()
                                    .Direction(AuiDockSide(def.place))
                                    .BestSize(def.width, def.height)
                                    .FloatingSize(def.width, def.height),
                                wxSize(def.width, def.height));
    }
    return AddPaneGroup(name, wxAuiPaneInfo().Float().BestSize(200, 200).FloatingSize(200, 200), wxSize(200, 200));
}

void CMainFrame::MovePaneToGroup(int paneId, PaneGroup& target, int index, bool select)
{
    PaneGroup* source = FindPaneGroup(paneId);
    wxWindow* page = PanePage(paneId);
    if (!source || !page || source == &target)
        return;
    const bool wasShown = source->shown.count(paneId) != 0;
    m_syncingGroups = true;
    const int at = source->book->FindPage(page);
    if (at != wxNOT_FOUND)
        source->book->RemovePage(at);
    m_syncingGroups = false;
    source->members.erase(std::find(source->members.begin(), source->members.end(), paneId));
    source->shown.erase(paneId);
    page->Hide();
    page->Reparent(target.book);
    if (index < 0 || index > static_cast<int>(target.members.size()))
        index = static_cast<int>(target.members.size());
    target.members.insert(target.members.begin() + index, paneId);
    if (wasShown || select)
        target.shown.insert(paneId);
    if (source->members.empty())
        RemovePaneGroup(*source);
    if (!select)
        return;
    target.selected = paneId;
    wxAuiPaneInfo& info = m_mgr.GetPane(target.book);
    if (info.IsOk())
        info.Show();
    UpdateDocking();
}

void CMainFrame::FloatPane(int paneId, const wxPoint& where)
{
    PaneGroup* source = FindPaneGroup(paneId);
    if (!source || m_closing)
        return;
    const wxSize size = source->book->GetSize();
    if (source->members.size() == 1) {
        m_mgr.GetPane(source->book).Float().FloatingPosition(where).Show();
        UpdateDocking();
        return;
    }
    // A name no group has.
    wxString name;
    for (int n = static_cast<int>(PaneGroupTable().size());; ++n) {
        name = wxString::Format("PaneGroup%d", n);
        if (std::none_of(m_paneGroups.begin(), m_paneGroups.end(),
                         [&name](const std::unique_ptr<PaneGroup>& g) { return g->name == name; }))
            break;
    }
    // Docked again, it goes where its group is.
    wxAuiPaneInfo info = m_mgr.GetPane(source->book);
    info.window = nullptr;
    info.frame = nullptr;
    info.Float().FloatingPosition(where).FloatingSize(size).BestSize(size).Show();
    PaneGroup& group = AddPaneGroup(name, info, size);
    group.selected = paneId;
    MovePaneToGroup(paneId, group);
}

PaneGroup* CMainFrame::GroupDropTarget(const wxPoint& where, const PaneGroup* except)
{
    wxAuiDockArt* art = m_mgr.GetArtProvider();
    const int caption = art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    for (auto& group : m_paneGroups) {
        if (group.get() == except || !group->book->IsShownOnScreen())
            continue;
        // The caption above the group's window (a floating group's runs above
        // it in its own frame), and the tab strip.
        const wxRect window = group->book->GetScreenRect();
        wxRect captionRect(window.x, window.y - caption - 2, window.width, caption + 2);
        wxRect strip = group->book->GetTabStrip()->IsShown() ? group->book->GetTabStrip()->GetScreenRect()
                                                              : wxRect();
        if (captionRect.Contains(where) || strip.Contains(where))
            return group.get();
    }
    return nullptr;
}

void CMainFrame::FloatingGroupDropped(wxWindow* groupWindow, const wxPoint& where)
{
    PaneGroup* dropped = nullptr;
    for (auto& group : m_paneGroups) {
        if (group->book == groupWindow)
            dropped = group.get();
    }
    if (!dropped || m_closing)
        return;
    PaneGroup* target = GroupDropTarget(where, dropped);
    if (!target) {
        // Let go near an edge of the window: docked along it.
        if (m_mgr.DockAtEdge(groupWindow, where))
            UpdateDocking();
        return;
    }
    // Every pane of the dropped group joins the target, in its order, with
    // its tab as it was; the dropped group's selected pane is selected there.
    const int selected = dropped->selected;
    const std::vector<int> members = dropped->members;
    for (int id : members)
        MovePaneToGroup(id, *target, -1, false);
    if (target->shown.count(selected))
        target->selected = selected;
    m_mgr.GetPane(target->book).Show(!target->shown.empty());
    UpdateDocking();
}

void CMainFrame::RaiseFloatingPanes()
{
    for (auto& group : m_paneGroups) {
        wxAuiPaneInfo& info = m_mgr.GetPane(group->book);
        if (info.IsOk() && info.IsFloating() && info.IsShown() && info.frame)
            info.frame->Raise();
    }
}

wxWindow* CMainFrame::PaneParent(int paneId)
{
    PaneGroup* group = FindPaneGroup(paneId);
    return group ? static_cast<wxWindow*>(group->book) : this;
}

wxWindow* CMainFrame::PanePage(int paneId) const
{
    auto page = m_panePages.find(paneId);
    return page == m_panePages.end() ? nullptr : page->second;
}

PaneGroup* CMainFrame::FindPaneGroup(int paneId)
{
    for (auto& group : m_paneGroups) {
        if (std::find(group->members.begin(), group->members.end(), paneId) != group->members.end())
            return group.get();
    }
    return nullptr;
}

void CMainFrame::SyncPaneGroup(PaneGroup& group)
{
    wxAuiPaneInfo& info = m_mgr.GetPane(group.book);
    if (!group.shown.count(group.selected)) {
        // The selection moves to a neighbour of the tab that closed.
        auto at = std::find(group.members.begin(), group.members.end(), group.selected);
        int next = 0;
        for (auto it = at; it != group.members.end() && !next; ++it)
            next = group.shown.count(*it) ? *it : 0;
        for (auto it = at; it != group.members.begin() && !next;)
            next = group.shown.count(*--it) ? *it : 0;
        if (next)
            group.selected = next;
    }
    if (group.book) {
        std::vector<wxWindow*> pages;
        for (int id : group.members) {
            if (group.shown.count(id))
                pages.push_back(m_panePages[id]);
        }
        bool same = pages.size() == group.book->GetPageCount();
        for (size_t i = 0; same && i < pages.size(); ++i)
            same = group.book->GetPage(i) == pages[i];
        m_syncingGroups = true;
        if (!same) {
            while (group.book->GetPageCount())
                group.book->RemovePage(0);
            for (int id : group.members) {
                if (group.shown.count(id)) {
                    m_panePages[id]->Show();
                    group.book->AddPage(m_panePages[id], m_paneTitles[id], false);
                }
                else
                    m_panePages[id]->Hide();
            }
        }
        for (size_t i = 0; i < group.book->GetPageCount(); ++i) {
            if (group.book->GetPage(i) == m_panePages[group.selected] &&
                group.book->GetSelection() != static_cast<int>(i))
                group.book->ChangeSelection(i);
        }
        m_syncingGroups = false;
    }
    // Each pane's picture on its tab and, while selected, on the group's caption.
    const bool icons = GetAppSettings()->showPanesIcon;
    auto icon = [this, icons](int id) {
        if (!icons)
            return wxBitmapBundle();
        auto found = m_paneIcons.find(id);
        if (found == m_paneIcons.end())
            found = m_paneIcons.emplace(id, GetPaneIconBundle(id)).first;
        return found->second;
    };
    if (group.book) {
        for (int id : group.members)
            group.book->SetPageIcon(m_panePages[id], icon(id));
    }
    if (info.IsOk()) {
        info.Caption(m_paneTitles[group.selected]).Icon(icon(group.selected));
        if (group.shown.empty())
            info.Hide();
    }
}

void CMainFrame::OnPaneGroupPageChanged(PaneGroup& group)
{
    if (m_syncingGroups || !group.book)
        return;
    const int index = group.book->GetSelection();
    if (index == wxNOT_FOUND)
        return;
    wxWindow* page = group.book->GetPage(index);
    for (int id : group.members) {
        if (m_panePages[id] != page)
            continue;
        group.selected = id;
        // A tab selected for the first time gets its pane's window now.
        const bool made = PaneWindow(id) != nullptr;
        EnsurePaneWindow(id);
        SyncPaneGroup(group);
        m_mgr.Update();
        // The Outline, behind another tab while documents changed, shows the
        // active document's outline again.
        if (made && id == cmd::ID_PANE_ID_OUTLINE && GetActiveChild() && GetAppSettings()->autoShow)
            m_panOutline->OnRefresh();
        return;
    }
}

wxWindow* CMainFrame::PaneWindow(int paneId) const
{
    switch (paneId) {
    case cmd::ID_PANE_ID_EXPLORER: return m_panExplorer;
    case cmd::ID_PANE_ID_OPEN_FILE: return m_panOpenedDoc;
    case cmd::ID_PANE_ID_BOOKMARKS: return m_panBookmark;
    case cmd::ID_PANE_ID_SEARCH: return m_panOutputSearch;
    case cmd::ID_PANE_ID_OUTLINE: return m_panOutline;
    case cmd::ID_PANE_ID_FTP: return m_panFTP;
    case cmd::ID_PANE_ID_CLIPBOARD: return m_panClipboard;
    default: return nullptr;
    }
}

wxWindow* CMainFrame::EnsurePaneWindow(int paneId)
{
    if (wxWindow* window = PaneWindow(paneId))
        return window;
    wxWindow* window = nullptr;
    switch (paneId) {
    case cmd::ID_PANE_ID_FTP:
        m_panFTP = new PanFTP(PaneParent(paneId), wxID_ANY);
        m_panFTP->SetHost(m_ftpHost.get());
        window = m_panFTP;
        break;
    case cmd::ID_PANE_ID_CLIPBOARD:
        m_panClipboard = new PanClipboard(PaneParent(paneId), wxID_ANY, &m_clipboardHistory);
        window = m_panClipboard;
        break;
    case cmd::ID_PANE_ID_EXPLORER:
        m_panExplorer = new PanExplorer(PaneParent(paneId), wxID_ANY);
        m_panExplorer->SetAddressCombo(m_addressCombo);
        if (!m_pendingExplorerPath.empty()) {
            m_panExplorer->ShowPath(m_pendingExplorerPath);
            m_pendingExplorerPath.clear();
        }
        window = m_panExplorer;
        break;
    case cmd::ID_PANE_ID_OUTLINE:
        m_panOutline = new PanOutline(PaneParent(paneId), wxID_ANY);
        window = m_panOutline;
        break;
    case cmd::ID_PANE_ID_OPEN_FILE:
        m_panOpenedDoc = new PanOpenedDoc(PaneParent(paneId), cmd::ID_PANE_ID_OPEN_FILE);
        window = m_panOpenedDoc;
        break;
    case cmd::ID_PANE_ID_BOOKMARKS:
        m_panBookmark = new TovPanBookmark(PaneParent(paneId), wxID_ANY);  // 36089 is beyond wx window ids
        // Until the frame has loaded the list, the pane waits for it as before.
        if (GetBookmarkPane() == &m_bookmarkForwarder)
            m_panBookmark->SetBookmarkList(&m_bookmarkList);
        window = m_panBookmark;
        break;
    case cmd::ID_PANE_ID_SEARCH:
        m_panOutputSearch = new PanOutputSearch(PaneParent(paneId), cmd::ID_PANE_ID_SEARCH);
        window = m_panOutputSearch;
        break;
    default:
        return nullptr;
    }
    // The window takes its stand-in's place: its tab, or the docked window of
    // a group of one.
    wxWindow* placeholder = PanePage(paneId);
    m_panePages[paneId] = window;
    PaneGroup* group = FindPaneGroup(paneId);
    if (group) {
        const int index = group->book->FindPage(placeholder);
        if (index != wxNOT_FOUND) {
            // Laid out at its page's size before the tabs take it: the toolkit
            // sizes a page's children as they stand when it first sizes the
            // page, and a scrolled list left at its made-up size is smaller
            // than its own scroll bars.
            window->SetSize(placeholder->GetSize());
            window->Layout();
            m_syncingGroups = true;
            const bool selected = group->book->GetSelection() == index;
            group->book->RemovePage(index);
            group->book->InsertPage(index, window, m_paneTitles[paneId], selected);
            m_syncingGroups = false;
        } else {
            window->Hide();
        }
    }
    if (placeholder)
        placeholder->Destroy();
    FitGroupToPane(paneId, window);
    // A new Outline pane says "no outline"; the other empty state is passed on.
    if (paneId == cmd::ID_PANE_ID_OUTLINE && m_outlineDisabled)
        m_panOutline->ShowEmpty(true);
    // Made after the active document came to the front (its tab clicked
    // later), the Outline shows that document's outline at once.
    else if (paneId == cmd::ID_PANE_ID_OUTLINE && GetActiveChild() && GetAppSettings()->autoShow)
        m_panOutline->OnRefresh();
    return window;
}

void CMainFrame::FitGroupToPane(int paneId, wxWindow* window)
{
    PaneGroup* group = FindPaneGroup(paneId);
    wxAuiPaneInfo* info = FindPane(paneId);
    const wxSize own = window->GetMinSize();
    if (!group || !info || (own.x <= 0 && own.y <= 0))
        return;
    wxSize need = own;
    if (group->book) {
        const wxSize book = group->book->CalcSizeFromPage(wxSize(std::max(own.x, 0), std::max(own.y, 0)));
        if (own.x > 0)
            need.x = book.x;
        if (own.y > 0)
            need.y = book.y;
    }
    const wxSize min(std::max(info->min_size.x, need.x), std::max(info->min_size.y, need.y));
    if (min == info->min_size)
        return;
    info->MinSize(min);
    info->BestSize(std::max(info->best_size.x, min.x), std::max(info->best_size.y, min.y));
    // A floating group's window too (one still to float grows as it floats).
    m_mgr.FitFloatingFrame(group->book);
    // A group already on screen grows now; one still to be shown, when it is.
    if (info->IsShown() && !m_holdPaneWindows)
        m_mgr.Update();
}

void CMainFrame::UpdateDocking()
{
    for (auto& group : m_paneGroups) {
        SyncPaneGroup(*group);
        // Only the selected tab of a showing group needs its window.
        if (!m_holdPaneWindows && !IsPaneClosed(group->selected))
            EnsurePaneWindow(group->selected);
    }
    m_mgr.Update();
}

wxAuiPaneInfo* CMainFrame::FindPane(int paneId)
{
    PaneGroup* group = FindPaneGroup(paneId);
    if (!group)
        return nullptr;
    wxAuiPaneInfo& info = m_mgr.GetPane(group->book);
    return info.IsOk() ? &info : nullptr;
}

wxAuiToolBar* CMainFrame::FindToolbar(const wxString& name) const
{
    for (wxAuiToolBar* tb : m_toolbars) {
        if (tb->GetName() == name)
            return tb;
    }
    return nullptr;
}

WindowLayout CMainFrame::CaptureLayout()
{
    WindowLayout layout;
    for (const auto& def : MainToolbars()) {
        wxAuiPaneInfo& info = m_mgr.GetPane(def.name);
        if (!info.IsOk())
            continue;
        ToolbarLayout tb;
        tb.name = def.name;
        tb.id = def.id;
        // Full screen mode hides the toolbars only for its time.
        wxAuiPaneInfo kept = info;
        if (m_fullScreen && std::count(m_fullScreenToolbars.begin(), m_fullScreenToolbars.end(), def.id))
            kept.Show();
        tb.paneInfo = m_mgr.SavePaneInfo(kept);
        tb.controls = m_toolbarControls[def.id];
        layout.toolbars.push_back(std::move(tb));
    }
    for (const auto& [id, name] : m_userToolbarNames) {
        wxAuiPaneInfo& info = m_mgr.GetPane(UserToolbarPaneName(id));
        if (!info.IsOk())
            continue;
        ToolbarLayout tb;
        tb.name = name;
        tb.id = id;
        tb.user = true;
        wxAuiPaneInfo kept = info;
        if (m_fullScreen && std::count(m_fullScreenToolbars.begin(), m_fullScreenToolbars.end(), id))
            kept.Show();
        tb.paneInfo = m_mgr.SavePaneInfo(kept);
        tb.controls = m_toolbarControls[id];
        layout.toolbars.push_back(std::move(tb));
    }
    layout.dockingPerspective = m_mgr.SavePerspective();
    for (const auto& group : m_paneGroups) {
        PaneGroupLayout g;
        g.name = group->name;
        g.members = group->members;
        for (int id : group->members)
            g.shown.push_back(group->shown.count(id) != 0);
        g.selected = group->selected;
        layout.groups.push_back(std::move(g));
    }
    return layout;
}

bool CMainFrame::LoadLayout()
{
    WindowLayout layout;
    return ReadLayoutFile(GetLayoutFilePath(), layout) && ApplyLayout(layout);
}

bool CMainFrame::ApplyLayout(const WindowLayout& layout)
{
    // The groups of the file hold the frame's panes, each pane in one group at
    // most and each group named once; anything else is not a layout of this
    // frame. A pane the file does not place stays in its group. A file from
    // before the panes were grouped keeps its toolbars; its panes, which it
    // docked one by one, take the default layout.
    const bool ungrouped = layout.groups.empty();
    std::set<int> placed;
    std::set<wxString> names;
    for (const auto& g : layout.groups) {
        if (g.name.empty() || !names.insert(g.name).second || g.members.empty())
            return false;
        for (int id : g.members) {
            if (!PanePage(id) || !placed.insert(id).second)
                return false;
        }
    }
    // The groups are made and filled before the docking manager places them.
    FillPaneGroups(layout.groups);
    if (!m_mgr.LoadPerspective(layout.dockingPerspective, false))
        return false;
    for (const auto& g : layout.groups) {
        PaneGroup& group = PaneGroupNamed(g.name);
        group.members = g.members;
        group.shown.clear();
        for (size_t k = 0; k < group.members.size(); ++k) {
            if (k < g.shown.size() && g.shown[k])
                group.shown.insert(group.members[k]);
        }
        group.selected = std::count(group.members.begin(), group.members.end(), g.selected) ? g.selected
                                                                                         : group.members.front();
        // The manager's own part for a group the perspective does not know.
        if (group.shown.empty())
            m_mgr.GetPane(group.book).Hide();
    }
    std::vector<wxWindow*> stretched;
    for (const auto& tb : layout.toolbars) {
        // A user toolbar the frame did not take under that id (taken twice, out of range) keeps its place.
        auto user = m_userToolbarNames.find(tb.id);
        if (tb.user && (user == m_userToolbarNames.end() || user->second != tb.name))
            continue;
        wxAuiPaneInfo& info = m_mgr.GetPane(tb.user ? UserToolbarPaneName(tb.id) : tb.name);
        if (info.IsOk() && info.IsToolbar() && !tb.paneInfo.empty()) {
            m_mgr.LoadPaneInfo(tb.paneInfo, info);
            // The toolbar keeps its own pane name and caption, whatever the
            // text holds, and the size of the buttons it has.
            info.Name(tb.user ? UserToolbarPaneName(tb.id) : tb.name).Caption(tb.name);
            if (info.min_size != wxDefaultSize)
                stretched.push_back(info.window);
            FitToolbarPane(info);
        }
    }
    // A toolbar saved with a minimum of its own was drawn stretched over its
    // row, and the next one pushed along: that one comes back to its end.
    for (wxWindow* window : stretched) {
        const wxAuiPaneInfo& info = m_mgr.GetPane(window);
        if (!info.IsDocked())
            continue;
        int next = -1;
        const wxAuiPaneInfoArray& panes = m_mgr.GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i) {
            const wxAuiPaneInfo& other = panes.Item(i);
            if (other.window != window && other.IsToolbar() && other.IsDocked() &&
                other.dock_direction == info.dock_direction && other.dock_layer == info.dock_layer &&
                other.dock_row == info.dock_row && other.dock_pos > info.dock_pos && (next < 0 || other.dock_pos < next))
                next = other.dock_pos;
        }
        // Positions come from the file: counted wide enough for any of them.
        const long long end = static_cast<long long>(info.dock_pos) + AlongRow(info, info.best_size);
        if (next > end)
            MoveToolbarsAfter(info, static_cast<int>(std::max(end - next, static_cast<long long>(INT_MIN))));
    }
    if (ungrouped) {
        OnRestoreDefaultPanes();
        return true;
    }
    // Captions come from the pane table (through the selected tab), whatever
    // the file holds.
    UpdateDocking();
    return true;
}

WindowLayout CMainFrame::LayoutToSave()
{
    WindowLayout layout = CaptureLayout();
    // The docking perspective and the groups are the panes' part; the
    // toolbars' own entries, applied after the perspective, carry them.
    if (GetAppSettings()->hideAllPanes && m_panesBeforeHiding) {
        layout.dockingPerspective = m_panesBeforeHiding->dockingPerspective;
        layout.groups = m_panesBeforeHiding->groups;
    }
    return layout;
}

bool CMainFrame::SaveLayout()
{
    const WindowLayout layout = LayoutToSave();
    wxString error;
    if (!WriteLayoutFile(GetLayoutFilePath(), layout, &error)) {
        GetMessageBox().Report("The window layout could not be saved: " + error, wxICON_ERROR);
        return false;
    }
    if (GetAppSettings()->hideAllPanes && m_panesBeforeHiding)
        *m_panesBeforeHiding = layout;
    return true;
}

void CMainFrame::HidePanesKeepingTheirLayout()
{
    m_panesBeforeHiding = std::make_unique<WindowLayout>(CaptureLayout());
    HideAllPanes();
}

void CMainFrame::OnRestoreDefaultToolbars()
{
    // The user's toolbars go, the default ones get their default buttons back.
    while (!m_userToolbarNames.empty())
        DeleteUserToolbar(m_userToolbarNames.begin()->first);
    for (const auto& def : MainToolbars()) {
        if (m_toolbarControls[def.id] != def.commands)
            SetToolbarControls(def.id, def.commands);
    }
    static const char* const row1[] = {"File", "Edit", "Search", "View"};
    static const char* const row2[] = {"Address", "Format", "Window"};
    int pos = 0;
    for (const char* name : row1) {
        wxAuiPaneInfo& info = m_mgr.GetPane(name);
        if (info.IsOk()) {
            info.ToolbarPane().Top().Layer(10).Row(0).Position(pos++).Show();
            FitToolbarPane(info);
        }
    }
    pos = 0;
    for (const char* name : row2) {
        wxAuiPaneInfo& info = m_mgr.GetPane(name);
        if (info.IsOk()) {
            info.ToolbarPane().Top().Layer(10).Row(1).Position(pos++).Show();
            FitToolbarPane(info);
        }
    }
    UpdateDocking();
}

void CMainFrame::OnRestoreDefaultPanes()
{
    Freeze();
    // The default groups come back with their panes, in their order; groups
    // the user made go away.
    FillPaneGroups(PaneGroupTable());
    for (const auto& def : PaneGroupTable()) {
        PaneGroup& group = PaneGroupNamed(def.name);
        group.members = def.members;
        group.selected = def.members.front();
        wxAuiPaneInfo& info = m_mgr.GetPane(group.book);
        if (!info.IsOk())
            continue;
        info.Dock()
            .Direction(AuiDockSide(def.place))
            .Layer(0)
            .Row(0)
            .Position(0)
            .BestSize(def.width, def.height)
            .FloatingSize(def.width, def.height);
    }
    ShowDefaultPanes();
    Thaw();
    Refresh();
    // The Explorer shows, its tab selected, and takes the focus.
    if (!GetAppSettings()->hideAllPanes) {
        if (PaneGroup* group = FindPaneGroup(cmd::ID_PANE_ID_EXPLORER))
            group->selected = cmd::ID_PANE_ID_EXPLORER;
        UpdateDocking();
        if (m_panExplorer)
            m_panExplorer->SetFocus();
    }
}

void CMainFrame::ShowDefaultPanes()
{
    for (auto& owned : m_paneGroups) {
        PaneGroup& group = *owned;
        group.shown.clear();
        for (const auto& pane : PaneTable()) {
            if (pane.openByDefault && FindPaneGroup(pane.id) == &group)
                group.shown.insert(pane.id);
        }
        if (!group.shown.count(group.selected) && !group.shown.empty())
            group.selected = *std::find_if(group.members.begin(), group.members.end(),
                                           [&group](int id) { return group.shown.count(id) != 0; });
        wxAuiPaneInfo& info = m_mgr.GetPane(group.book);
        if (info.IsOk())
            info.Show(!group.shown.empty());
    }
    UpdateDocking();
}

void CMainFrame::HideAllPanes()
{
    // Every pane closes: one shown later joins its group alone. The layout file
    // keeps what was shown for the way back.
    for (auto& group : m_paneGroups)
        group->shown.clear();
    UpdateDocking();
}

void CMainFrame::ShowPane(int paneId)
{
    PaneGroup* group = FindPaneGroup(paneId);
    wxAuiPaneInfo* info = FindPane(paneId);
    if (!group || !info)
        return;
    // Any pane shown ends the hidden-panes state.
    GetAppSettings()->hideAllPanes = false;
    group->shown.insert(paneId);
    group->selected = paneId;
    info->Show();
    UpdateDocking();
}

void CMainFrame::ClosePane(int paneId)
{
    PaneGroup* group = FindPaneGroup(paneId);
    wxAuiPaneInfo* info = FindPane(paneId);
    if (!group || !info)
        return;
    group->shown.erase(paneId);
    UpdateDocking();
}

bool CMainFrame::IsPaneClosed(int paneId)
{
    PaneGroup* group = FindPaneGroup(paneId);
    wxAuiPaneInfo* info = FindPane(paneId);
    return !group || !info || !info->IsShown() || !group->shown.count(paneId);
}

bool CMainFrame::IsPaneSelected(int paneId)
{
    PaneGroup* group = FindPaneGroup(paneId);
    return group && group->selected == paneId && !IsPaneClosed(paneId);
}

void CMainFrame::OnPaneClose(wxAuiManagerEvent& event)
{
    // A group's close button closes its selected tab only; the other tabs stay.
    for (auto& group : m_paneGroups) {
        if (event.GetPane() && event.GetPane()->window == group->book) {
            event.Veto();
            ClosePane(group->selected);
            return;
        }
    }
    event.Skip();
}

void CMainFrame::SetOutlinePaneTitle(const wxString& text)
{
    SetPaneTitle(cmd::ID_PANE_ID_OUTLINE, text);
}

void CMainFrame::SetPaneTitle(int paneId, const wxString& text)
{
    // Laying the panes out again costs a good part of a start-up: only for a
    // caption that changes.
    if (m_paneTitles[paneId] == text)
        return;
    m_paneTitles[paneId] = text;
    PaneGroup* group = FindPaneGroup(paneId);
    if (group) {
        const int index = group->book->FindPage(PanePage(paneId));
        if (index != wxNOT_FOUND)
            group->book->SetPageText(index, text);
    }
    if (group && group->selected == paneId)
        UpdateDocking();
}

void CMainFrame::FrameFtpHost::SetPaneTitle(wxWindow*, const wxString& title)
{
    // The pane is a tab of its group: the group's caption follows its selected tab.
    m_frame->SetPaneTitle(cmd::ID_PANE_ID_FTP, title);
}

// ---------------------------------------------------------------------------
// What documents and views ask of the frame

wxAuiMDIParentFrame* CMainFrame::GetDocumentParent()
{
    return this;
}

wxWindow* CMainFrame::GetActiveDocumentWindow()
{
    return GetActiveChild();
}

void CMainFrame::GoToAddress()
{
    if (!m_addressCombo)
        return;
    const wxString text = m_addressCombo->GetAddress();
    if (text.empty())
        return;
    const wxString path = CAddressComboBox::NormalizeAddress(text);
    const bool isFolder = wxDirExists(path);
    if (!isFolder && !wxFileExists(path)) {
        SetStatusText(LoadResString(IDS_INVALID_PATH), 0);
        m_addressCombo->SetInvalidPath(true);
        m_addressCombo->SetFocus();
        return;
    }
    if (isFolder) {
        ShowPane(cmd::ID_PANE_ID_EXPLORER);
        if (m_panExplorer)
            m_panExplorer->SetFocus();
    } else {
        OpenDocumentFile(text);
    }
    // The Explorer pane shows the folder, or the file's folder with the file
    // selected in its list.
    ExplorerShowPath(text);
    // An earlier "Invalid Path" no longer applies.
    if (m_addressCombo->IsInvalidPath() ||
        (GetStatusBar() && GetStatusBar()->GetStatusText(0) == LoadResString(IDS_INVALID_PATH)))
        SetStatusText(wxString(), 0);
    m_addressCombo->SetInvalidPath(false);
    int row = m_addressCombo->FindExact(path);
    if (row < 0) {
        m_addressCombo->InsertPath(path, 0);
        row = 0;
    }
    m_addressCombo->SetSelection(row);
    m_addressCombo->ShowPath(path);
}

void CMainFrame::ShowProgress(const wxString& text)
{
    if (!m_statusBar)
        return;
    m_statusBar->SetStatusText(text, 0);
    if (m_statusBar->GetCancelButton())
        m_statusBar->PlaceCancelButton();
    // Without an event loop to paint it (start-up, tests), the text shows now.
    if (!wxEventLoopBase::GetActive())
        m_statusBar->Update();
}

wxWindow* CMainFrame::ShowProgressCancel(std::function<void()> onCancel)
{
    return m_statusBar ? m_statusBar->ShowCancelButton(std::move(onCancel)) : nullptr;
}

wxDocument* CMainFrame::OpenDocumentFile(const wxString& path)
{
    IAppHost* app = GetAppHost();
    return app ? app->OpenDocumentFile(path) : nullptr;
}

bool CMainFrame::IsOutlinePaneShown()
{
    // A tab behind another runs no ctags: it is brought up to date when chosen.
    return m_panOutline && IsPaneSelected(cmd::ID_PANE_ID_OUTLINE);
}

void CMainFrame::ShowOutlineEmpty(bool disabled)
{
    m_outlineDisabled = disabled;
    if (m_panOutline)
        m_panOutline->ShowEmpty(disabled);
}

void CMainFrame::ShowOutlineTags(DocumentTags& tags)
{
    if (m_panOutline)
        m_panOutline->ShowCtagsResult(tags);
}

void CMainFrame::ShowOutlineXml(const wxString& path)
{
    if (m_panOutline)
        m_panOutline->ShowXmlTree(path);
}

void CMainFrame::CaptureClipboard(const wxString& text)
{
    if (m_panClipboard)
        m_panClipboard->CaptureClipboard(text);
    else
        m_clipboardHistory.Record(text);
}

void CMainFrame::OnUpdateFrameTitle()
{
    wxDocument* doc = GetActiveChildDocument();
    wxString title = GetApplicationName();
    if (doc) {
        auto* shown = wxDynamicCast(doc, TovDoc);
        wxString name = shown ? shown->GetDisplayFilename() : doc->GetFilename();
        if (!GetAppSettings()->showFullPath)
            name = GetPathFileName(name);
        if (name.empty())
            name = doc->GetTitle();
        // A remote file is named with its server: two servers may hold the same path.
        if (auto* tov = wxDynamicCast(doc, TovDoc); tov && tov->IsRemote())
            name = tov->GetRemoteLocation();
        title = wxString::Format("%s - %s", GetApplicationName(), name);
    }
    m_titleDoc = doc;
    m_titleText = doc ? doc->GetFilename() + "\n" + doc->GetTitle() : wxString();
    if (GetTitle() != title)
        SetTitle(title);
}

void CMainFrame::BuildLanguageList()
{
    m_languages.clear();
    CAppSettings* settings = GetAppSettings();
    for (int id = 2; id < kLanguageCount; ++id) {
        ScintillaLexer& lexer = settings->lexers[id];
        if (lexer.loaded && lexer.shown)
            m_languages.push_back(&lexer);
    }
    std::stable_sort(m_languages.begin(), m_languages.end(),
                     [](const ScintillaLexer* a, const ScintillaLexer* b) { return a->name.CmpNoCase(b->name) < 0; });
    FillLanguageMenu();
}

void CMainFrame::FillLanguageMenu()
{
    if (!m_languageMenu || !m_menusFilled)
        return;
    CAppSettings* settings = GetAppSettings();
    while (m_languageMenu->GetMenuItemCount() > 0)
        m_languageMenu->Destroy(m_languageMenu->FindItemByPosition(0));
    // "No highlight" (the null lexer) first, then the languages by name; a
    // language without a name shows its number.
    m_languageMenu->AppendCheckItem(CommandToWxId(cmd::ID_LANGUAGE_FIRST + kGeneralLanguageId), "No highlight");
    for (const ScintillaLexer* lexer : m_languages) {
        const int index = static_cast<int>(lexer - &settings->lexers[0]);
        wxString caption = lexer->name.empty() ? wxString::Format("%d", index) : lexer->name;
        caption.Replace("&", "&&");
        m_languageMenu->AppendCheckItem(CommandToWxId(cmd::ID_LANGUAGE_FIRST + index), caption);
    }
}

namespace {

// Before the documents close together: their windows let go of their links to
// the display first, oldest first, so that destroying each one does not search
// the links of all the others still open.
void ReleaseDocumentWindows(wxAuiMDIClientWindow* client)
{
    if (!client)
        return;
    for (size_t i = 0; i < client->GetPageCount(); ++i)
        platform::ReleaseDisplayLinks(client->GetPage(i));
}

}  // namespace

void CMainFrame::CloseAllDocuments()
{
    wxDocManager* manager = GetDocumentManager();
    if (!manager)
        return;
    auto* tabs = dynamic_cast<DocumentTabs*>(GetClientWindow());
    Freeze();
    ReleaseDocumentWindows(GetClientWindow());
    if (tabs)
        tabs->BeginRemovingMany();
    manager->CloseDocuments(true);
    if (tabs)
        tabs->EndRemovingMany();
    Thaw();
    if (m_panOpenedDoc)
        m_panOpenedDoc->RebuildList();
    // The closed documents' windows are deleted at idle time; what they and
    // their documents held is handed back after that.
    m_returnMemory = true;
}

void CMainFrame::BeginOpeningMany()
{
    if (m_openingMany++ == 0)
        GetClientWindow()->Freeze();
}

void CMainFrame::EndOpeningMany(wxDocument* front)
{
    if (m_openingMany == 0 || --m_openingMany > 0)
        return;
    GetClientWindow()->Thaw();
    if (front)
        ActivateDocumentFrame(front);
    if (m_panOpenedDoc)
        m_panOpenedDoc->RebuildList();
    OnUpdateFrameTitle();
}

void CMainFrame::StorePlacement()
{
    WindowPlacement& placement = GetAppSettings()->startupWindowPlacement;
    // A minimised window is stored as a normal one.
    placement.showCmd = IsMaximized() ? 3 : 1;
    if (!IsMaximized() && !IsIconized()) {
        wxRect r = GetRect();
        placement.rcNormalPosition = {r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1};
    }
}

bool CMainFrame::CloseFrame()
{
    IAppHost* app = GetAppHost();
    ++m_menuFillHeld;
    const bool saved = !app || app->SaveModifiedDocuments(false, nullptr);
    --m_menuFillHeld;
    if (!saved)
        return false;
    m_closing = true;
    ReleaseDocumentWindows(GetClientWindow());
    // What cannot be saved from here on is told in one message when the
    // application has finished its own saving (it ends this batch).
    BeginReportBatch();

    if (app)
        app->SaveSession();

    if (!m_fullScreen)
        StorePlacement();

    m_shortcuts.SaveProfile(wxConfigBase::Get(false));

    CloseAllDocuments();

    if (m_panFTP)
        DisconnectFtp(m_panFTP, false);
    if (GetAppSettings()->saveBmExitApp)
        SaveBookmarks(m_bookmarkList);
    if (m_panBookmark) {
        m_panBookmark->SetBookmarkList(nullptr);
    } else if (GetBookmarkPane() == &m_bookmarkForwarder) {
        SetBookmarkPane(nullptr);
        editor::SetLostBookmarkHandler(nullptr);
    }
    m_bookmarkList.Clear();

    // With every pane hidden the file is written only for a change of the
    // toolbars: a file that was never written keeps the default panes for
    // the way back.
    if (!GetAppSettings()->hideAllPanes ||
        (m_panesBeforeHiding && !SameLayout(LayoutToSave(), *m_panesBeforeHiding)))
        SaveLayout();
    m_timer.Stop();
    return true;
}

bool CMainFrame::TryBefore(wxEvent& event)
{
    // The close request runs the shut-down sequence before the document manager's
    // own close handling, so that the save question comes first and is the only one.
    if (event.GetEventType() == wxEVT_CLOSE_WINDOW && event.GetEventObject() == this) {
        auto& close = static_cast<wxCloseEvent&>(event);
        if (!m_closing && !CloseFrame() && close.CanVeto()) {
            close.Veto();
            return true;
        }
        Destroy();
        return true;
    }
    return CMainFrameBase::TryBefore(event);
}

bool CMainFrame::ProcessEvent(wxEvent& event)
{
    // At idle time every window asks for an update of itself under its own
    // id; one that wx made up names no command, so the command route (the
    // active document window, its view and document, the document manager)
    // has no answer for it. Commands and the windows that answer for their
    // own id have ids of their own.
    if (event.GetEventType() == wxEVT_UPDATE_UI && IsMadeUpWindowId(event.GetId()))
        return false;
    // Editing commands (from the shortcut table, the menu or a toolbar button)
    // act on the focused text box or pane list; only the document window edits
    // the document. Asked before the tabbed frame hands command events to the
    // active document window.
    if (event.GetEventType() == wxEVT_MENU && m_commandDepth == 0 && m_statusBar &&
        !m_statusBar->GetCancelButton()) {
        // A message on the status bar speaks of what the last command did: the
        // next command takes it away (and may leave its own).
        if (!m_statusBar->GetStatusText(0).empty())
            m_statusBar->SetStatusText(wxString(), 0);
        // Nor does a menu that closes bring back the text it covered.
        m_oldStatusText.clear();
    }
    if (event.GetEventType() == wxEVT_MENU) {
        ++m_commandDepth;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{m_commandDepth};
        if (focus_commands::RunEditCommand(FindFocus(), GetClientWindow(), event.GetId()))
            return true;
        return CMainFrameBase::ProcessEvent(event);
    }
    if (event.GetEventType() == wxEVT_UPDATE_UI &&
        focus_commands::UpdateEditCommand(FindFocus(), GetClientWindow(), static_cast<wxUpdateUIEvent&>(event)))
        return true;
    return CMainFrameBase::ProcessEvent(event);
}

void CMainFrame::FrameFtpHost::ShowPane(wxWindow*)
{
    m_frame->ShowPane(cmd::ID_PANE_ID_FTP);
}

wxDocument* CMainFrame::FrameFtpHost::FindDocument(const wxString& path, bool activate)
{
    return PanOpenedDoc::FindDocument(path, activate);
}

wxDocument* CMainFrame::FrameFtpHost::FindRemoteDocument(const TalFtpProfile& server, const wxString& remotePath,
                                                         bool activate)
{
    return PanOpenedDoc::FindRemoteDocument(server, remotePath, activate);
}

void CMainFrame::FrameFtpHost::DocumentsChanged()
{
    if (m_frame->m_panOpenedDoc)
        m_frame->m_panOpenedDoc->RebuildList();
}

void CMainFrame::OnCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    IAppHost* app = GetAppHost();
    if (int paneId = PaneForToggle(id)) {
        if (IsPaneClosed(paneId)) {
            ShowPane(paneId);
            // Shown and activated: the keyboard goes to its tab.
            if (PaneGroup* group = FindPaneGroup(paneId); group && group->book)
                group->book->FocusTabs();
            else if (wxWindow* window = PaneWindow(paneId))
                window->SetFocus();
        } else {
            ClosePane(paneId);
        }
        return;
    }
    if (OnFileCommand(id) || OnViewCommand(id))
        return;
    if (OnSearchCommand(id))
        return;
    if (id >= cmd::ID_LANGUAGE_FIRST && id <= cmd::ID_LANGUAGE_LAST) {
        OnLanguageCommand(id);
        return;
    }
    if (id >= cmd::ID_SNIPPET_ITEM_FIRST && id <= cmd::ID_SNIPPET_ITEM_LAST) {
        OnInsertSnippet(id);
        return;
    }
    if (id >= cmd::ID_TOOLBAR_TOGGLE_FIRST && id <= cmd::ID_TOOLBAR_TOGGLE_LAST) {
        const size_t index = static_cast<size_t>(id - cmd::ID_TOOLBAR_TOGGLE_FIRST);
        if (index < m_toolbars.size())
            ShowToolbar(m_toolbars[index]->GetId(), !IsToolbarShown(m_toolbars[index]->GetId()));
        return;
    }
    switch (id) {
    case cmd::ID_CUSTOMIZE:
        OnCustomize();
        break;
    case cmd::ID_FRAME_IGNORED:
        break;
    case cmd::ID_FILE_NEW:
        if (app)
            app->NewDocument();
        if (m_panOpenedDoc)
            m_panOpenedDoc->RebuildList();
        break;
    case cmd::ID_FTP_PROFILE_MANAGER:
        RunFtpProfileManager(static_cast<PanFTP*>(EnsurePaneWindow(cmd::ID_PANE_ID_FTP)));
        break;
    case cmd::ID_FILE_SAVE_TO_FTP:
        if (wxDocument* doc = GetActiveChildDocument())
            SaveDocumentToFtp(m_panFTP, doc);
        break;
    case cmd::ID_PAGE_SETUP:
        // The margins are kept with the view settings of settings.xml.
        if (editor::RunPageSetup(this)) {
            wxString error;
            if (!GetAppSettings()->SaveViewSettings(&error))
                GetMessageBox().Report(error, wxICON_ERROR);
        }
        break;
    case cmd::ID_FILE_PRINT_SETUP:
        editor::RunPrintSetup(this);
        break;
    case cmd::ID_LINE_NUMBER: {
        CAppSettings* settings = GetAppSettings();
        settings->showLineNumber = !settings->showLineNumber;
        ShowLineNumbersInAllViews(settings->showLineNumber);
        break;
    }
    // Close, Save and Save As reach the frame only when the document did not take them.
    case cmd::ID_FILE_CLOSE:
        if (wxDocument* doc = GetActiveChildDocument())
            doc->GetDocumentManager()->CloseDocument(doc);
        if (m_panOpenedDoc)
            m_panOpenedDoc->RebuildList();
        break;
    case cmd::ID_FILE_SAVE:
        if (wxDocument* doc = GetActiveChildDocument())
            doc->Save();
        break;
    case cmd::ID_FILE_SAVE_AS:
        if (wxDocument* doc = GetActiveChildDocument())
            doc->SaveAs();
        break;
    case cmd::ID_FILE_CLOSE_ALL:
        if (!app || app->SaveModifiedDocuments(false, nullptr))
            CloseAllDocuments();
        break;
    case cmd::ID_APP_EXIT:
        Close();
        break;
    case cmd::ID_APP_ABOUT:
        if (app)
            app->OnAppAbout();
        break;
    case cmd::ID_RESTORE_TOOLBARS:
        OnRestoreDefaultToolbars();
        break;
    case cmd::ID_RESTORE_PANES:
        GetAppSettings()->hideAllPanes = false;
        OnRestoreDefaultPanes();
        break;
    case cmd::ID_NEXT_WINDOW:
        ActivateNext();
        break;
    case cmd::ID_PREVIOUS_WINDOW:
        ActivatePrevious();
        break;
    case cmd::ID_CONFIGURATION:
        OnConfiguration();
        break;
    case cmd::ID_REFORMAT_OPTION:
        OnConfiguration("reformat");
        break;
    case cmd::ID_SHORTCUT_MAPPER:
        OnShortcutMapper();
        break;
    case cmd::ID_HIGHLIGHT_SETTINGS:
        OnHighlightSettings();
        break;
    case cmd::ID_SNIPPET_EDITOR:
        OnSnippetEditor();
        break;
    case cmd::ID_GENERATE_CTAGS: {
        DlgGenerateCtags dialog(this);
        dialog.DoModal();
        break;
    }
    case cmd::ID_ALWAYS_ON_TOP:
        m_alwaysOnTop = !m_alwaysOnTop;
        SetWindowStyleFlag(m_alwaysOnTop ? GetWindowStyleFlag() | wxSTAY_ON_TOP
                                         : GetWindowStyleFlag() & ~wxSTAY_ON_TOP);
        break;
    default:
        event.Skip();
        break;
    }
}

void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event)
{
    const int id = event.GetId();
    if (int paneId = PaneForToggle(id)) {
        event.Check(!IsPaneClosed(paneId));
        return;
    }
    if (OnUpdateFileCommand(event) || OnUpdateViewCommand(event) || OnUpdateSearchCommand(event))
        return;
    if (id >= cmd::ID_TOOLBAR_TOGGLE_FIRST && id <= cmd::ID_TOOLBAR_TOGGLE_LAST) {
        const size_t index = static_cast<size_t>(id - cmd::ID_TOOLBAR_TOGGLE_FIRST);
        event.Check(index < m_toolbars.size() && IsToolbarShown(m_toolbars[index]->GetId()));
        return;
    }
    switch (id) {
    case cmd::ID_LINE_NUMBER:
        event.Check(GetAppSettings()->showLineNumber);
        return;
    case cmd::ID_FILE_CLOSE_ALL:
    case cmd::ID_FILE_CLOSE:
    case cmd::ID_FILE_SAVE_AS:
        event.Enable(GetActiveChildDocument() != nullptr);
        return;
    case cmd::ID_FILE_SAVE: {
        wxDocument* doc = GetActiveChildDocument();
        event.Enable(doc && doc->IsModified());
        return;
    }
    case cmd::ID_FILE_SAVE_ALL:
        event.Enable(AnyDocumentModified());
        return;
    case cmd::ID_NEXT_WINDOW:
    case cmd::ID_PREVIOUS_WINDOW:
        event.Enable(GetClientWindow() && GetClientWindow()->GetPageCount() > 0);
        return;
    case cmd::ID_ALWAYS_ON_TOP:
        event.Check(m_alwaysOnTop);
        return;
    case cmd::ID_INDICATOR_VIEW:
        event.SetText(wxString());
        return;
    case cmd::ID_INDICATOR_OVR: {
        event.SetText(OvertypePaneText());
        return;
    }
    default:
        break;
    }
    if (FrameCommands().count(id) || FindCommand(id) == nullptr) {
        event.Skip();
        return;
    }
    // A view or document command that no view answered: offered only while a
    // document window is active.
    event.Enable(GetActiveChildView() != nullptr);
}

wxString CMainFrame::OvertypePaneText() const
{
    // The focused editing control's mode; with the focus outside any (another
    // program, a pane), the active document's, so the pane does not flip to
    // "INS" whenever the window loses the focus.
    auto* stc = wxDynamicCast(FindFocus(), wxStyledTextCtrl);
    if (!stc) {
        if (TovView* view = const_cast<CMainFrame*>(this)->GetActiveEditorView())
            stc = view->GetStc();
    }
    return stc && stc->GetOvertype() ? "OVR" : "INS";
}

void CMainFrame::UpdateStatusPanes()
{
    if (!m_statusBar)
        return;
    // The active editor view's texts, read once for all its panes.
    editor::ViewStatus viewStatus;
    wxDocManager* manager = GetDocumentManager();
    const bool haveView = manager && editor::PullViewStatus(manager->GetCurrentView(), viewStatus);
    for (const auto& pane : TovStatusBar::Indicators()) {
        // Nobody updates the caps pane: it keeps its text.
        if (pane.id == cmd::ID_SEPARATOR || pane.id == cmd::ID_INDICATOR_CAPS)
            continue;
        wxString text;
        // The frame alone answers for the overtype pane: asked here rather
        // than along the whole command route after every keystroke.
        if (pane.id == cmd::ID_INDICATOR_OVR) {
            m_statusBar->SetPaneTextById(pane.id, OvertypePaneText());
            m_statusBar->EnablePane(pane.id, true);
            continue;
        }
        if (haveView && viewStatus.PaneText(pane.id, text)) {
            m_statusBar->SetPaneTextById(pane.id, text);
            m_statusBar->EnablePane(pane.id, true);
            continue;
        }
        wxUpdateUIEvent event(pane.id);
        event.SetEventObject(this);
        ProcessWindowEvent(event);
        m_statusBar->SetPaneTextById(pane.id, event.GetSetText() ? event.GetText() : wxString());
        m_statusBar->EnablePane(pane.id, !event.GetSetEnabled() || event.GetEnabled());
    }
}

void CMainFrame::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (m_returnMemory) {
        if (wxPendingDelete.IsEmpty()) {
            m_returnMemory = false;
            platform::ReturnFreedMemory();
        } else {
            event.RequestMore();
        }
    }
    if (m_closing)
        return;
    UpdateStatusPanes();
    BindTabBars();
    // A newly active document window becomes the current-document search target.
    if (wxView* active = GetActiveChildView(); active != m_searchTargetView) {
        m_searchTargetView = active;
        UpdateSearchTarget();
    }
    wxDocument* doc = GetActiveChildDocument();
    wxString key = doc ? doc->GetFilename() + "\n" + doc->GetTitle() : wxString();
    if (doc != m_titleDoc || key != m_titleText)
        OnUpdateFrameTitle();
}

void CMainFrame::OnTimer(wxTimerEvent&)
{
    TagsFileCache::Instance().Sweep(GetTickCount32());
}

// ---------------------------------------------------------------------------
// Panes reached before their window is made

ISearchResultsOutput& CMainFrame::SearchResultsForwarder::Pane()
{
    return *static_cast<PanOutputSearch*>(m_frame->EnsurePaneWindow(cmd::ID_PANE_ID_SEARCH));
}

void CMainFrame::SearchResultsForwarder::BeginSearchResults(const wxString& banner, std::function<void()> cancel)
{
    Pane().BeginSearchResults(banner, std::move(cancel));
}
void CMainFrame::SearchResultsForwarder::AddSearchHits(std::unique_ptr<SearchFileHits> hits)
{
    Pane().AddSearchHits(std::move(hits));
}
void CMainFrame::SearchResultsForwarder::ShowSearchProgress(long filesSearched, long hits)
{
    Pane().ShowSearchProgress(filesSearched, hits);
}
void CMainFrame::SearchResultsForwarder::EndSearchResults(const wxString& summary) { Pane().EndSearchResults(summary); }

IBookmarkPane& CMainFrame::BookmarkForwarder::Pane()
{
    return *static_cast<TovPanBookmark*>(m_frame->EnsurePaneWindow(cmd::ID_PANE_ID_BOOKMARKS));
}

BookmarkList* CMainFrame::BookmarkForwarder::GetBookmarkList() const { return &m_frame->m_bookmarkList; }

TALBOOKMARK* CMainFrame::BookmarkForwarder::AddBookmark(const wxString& path, int line, TovView* view)
{
    return Pane().AddBookmark(path, line, view);
}

// With no bookmark in the list there is nothing to change, and no reason to
// make the pane (documents close and get renamed without one).
void CMainFrame::BookmarkForwarder::RemoveBookmarkAt(const wxString& path, int line)
{
    if (!m_frame->m_bookmarkList.empty())
        Pane().RemoveBookmarkAt(path, line);
}

void CMainFrame::BookmarkForwarder::RemoveViewBookmarks(TovView* view)
{
    if (!m_frame->m_bookmarkList.empty())
        Pane().RemoveViewBookmarks(view);
}

void CMainFrame::BookmarkForwarder::UpdateBookmarkPaths(TovView* view, const wxString& path)
{
    if (!m_frame->m_bookmarkList.empty())
        Pane().UpdateBookmarkPaths(view, path);
}

void CMainFrame::BookmarkForwarder::RefreshBookmarkRow(TALBOOKMARK* bookmark)
{
    if (!m_frame->m_bookmarkList.empty())
        Pane().RefreshBookmarkRow(bookmark);
}

