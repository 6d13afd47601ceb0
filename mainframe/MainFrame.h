// The main window: a tabbed document frame with the menu bar, seven toolbars,
// the status bar and seven docking panes. It is the hub the other modules reach
// through GetMainFrame(); documents and views reach it as their IFrameHost.
#pragma once

#include <wx/aui/aui.h>
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>
#include <wx/timer.h>
#include <wx/datetime.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "controls/ProgramHelp.h"
#include "controls/ShortcutManager.h"
#include "controls/ThemeAttributes.h"
#include "core/BookmarkList.h"
#include "editor/ChildFrame.h"
#include "editor/FrameHost.h"
#include "mainframe/AddressComboBox.h"
#include "ftp/FtpPaneHost.h"
#include "mainframe/LayoutFile.h"
#include "mainframe/PanClipboard.h"
#include "mainframe/PaneTabBook.h"
#include "options/OptionsHost.h"
#include "search/FindDialogHost.h"
#include "search/SearchResultsOutput.h"
#include "core/SearchOptions.h"

#include <memory>

class PanExplorer;
class PanOpenedDoc;
class TovPanBookmark;
class PanOutputSearch;
class PanOutline;
class PanFTP;
class TovDoc;
class TovStatusBar;
class wxAuiToolBar;
class wxComboBox;
class CControlComboBoxIncSearch;
class DocumentFileCheck;
class SearchTxtUtil;
class TovDlgFindBase;
class TovView;
struct ScintillaLexer;

using CMainFrameBase = ThemeAttributes<wxDocParentFrameAny<wxAuiMDIParentFrame>>;

// The frame of one document window, a tab of the main frame.
using CDocumentChildFrame = CChildFrame;

// One row of the pane table.
struct PaneDef {
    int id;
    const char* title;
    wxDirection place;  // default dock side
    int width;
    int height;
    int position;       // order inside its dock
    bool openByDefault;
    int toggleCommand;  // the View menu item
};

// Panes docked together: one docked (or floating) window whose tabs (at its
// bottom) are the group's shown members; a group showing one pane shows no tab.
// The default layout has three groups; the user makes more by dragging a tab
// out of its group, and a group whose last pane leaves it goes away.
class PaneTabBook;

struct PaneGroupDef {
    const char* name;   // the docking manager's name of the group
    wxDirection place;  // default dock side
    int width;
    int height;
    std::vector<int> members;  // default tab order; the first is selected by default
};

// A group as it stands: its tab order, which members have a tab, the selected one.
struct PaneGroup {
    wxString name;  // the docking manager's name of the group's window
    std::vector<int> members;
    std::set<int> shown;
    int selected = 0;
    PaneTabBook* book = nullptr;
};

class CMainFrame : public CMainFrameBase, public IFrameHost, public IOptionsHost, public IFindDialogHost {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Creates the window and everything in it (status bar, menu bar, toolbars,
    // panes, layout). False when the window could not be created; the caller
    // then deletes the object.
    bool LoadFrame(wxDocManager* manager);

    // The seven panes, in the order of the pane-id list.
    static const std::vector<PaneDef>& PaneTable();
    const std::vector<int>& GetPaneIds() const { return m_paneIds; }

    // Layout file
    bool LoadLayout();
    // Puts the frame in the layout read from the file; false when its docking
    // part cannot be used.
    bool ApplyLayout(const WindowLayout& layout);
    // Writes the layout file: the frame as it is, except that while every
    // pane is hidden the panes are written as they were before they were hidden.
    bool SaveLayout();
    WindowLayout CaptureLayout();

    // Default layouts and pane visibility
    void OnRestoreDefaultToolbars();
    void OnRestoreDefaultPanes();
    void ShowDefaultPanes();
    void HideAllPanes();
    void ShowPane(int paneId);
    void ClosePane(int paneId);
    bool IsPaneClosed(int paneId);
    // The docked window holding the pane: its group's.
    wxAuiPaneInfo* FindPane(int paneId);
    static const std::vector<PaneGroupDef>& PaneGroupTable();
    PaneGroup* FindPaneGroup(int paneId);
    size_t GetPaneGroupCount() const { return m_paneGroups.size(); }
    // The pane leaves its group and floats alone, its window's top left corner
    // at `where` (screen); a pane alone in its group floats with the group.
    void FloatPane(int paneId, const wxPoint& where);
    // The pane leaves its group and becomes a tab of `target` (at `index`, or
    // last); with `select`, shown and selected there, and laid out at once.
    void MovePaneToGroup(int paneId, PaneGroup& target, int index = -1, bool select = true);
    // The group whose tab strip or caption is at `where` (screen), not counting
    // `except`; null where there is none.
    PaneGroup* GroupDropTarget(const wxPoint& where, const PaneGroup* except);
    // A floating group's window was let go at `where` (screen): over another
    // group's tabs or caption, its panes join that group.
    void FloatingGroupDropped(wxWindow* groupWindow, const wxPoint& where);
    // The pane whose tab is selected in its group and whose group shows.
    bool IsPaneSelected(int paneId);
    // A pane's tab page (or the docked window of a group of one): its window,
    // or an empty stand-in until the window is made.
    wxWindow* PanePage(int paneId) const;
    wxWindow* PaneParent(int paneId);
    // The window of a pane, created now when the pane has not been shown yet
    // (the FTP and Clipboard Monitor panes start without one).
    wxWindow* EnsurePaneWindow(int paneId);
    // The docking group of a pane is made at least as large as the pane's own
    // minimum (its toolbar in the font in use), with the group's tabs.
    void FitGroupToPane(int paneId, wxWindow* window);
    // Lays the docking panes out again; a pane about to show gets its window first.
    void UpdateDocking();
    wxAuiToolBar* FindToolbar(const wxString& name) const;

    // ---- Toolbars the user arranges (MainFrameToolbars.cpp) ---------------
    // Every toolbar in the order of View > Toolbars: the default ones, then the
    // user's; each with its name, id, buttons and whether the user made it.
    std::vector<ToolbarLayout> ToolbarList();
    wxAuiToolBar* ToolbarById(int id) const;
    bool IsToolbarShown(int id);
    void ShowToolbar(int id, bool show);
    // A new user toolbar without buttons, docked at the end of the second row;
    // its id, or 0 when there is no room for another.
    int AddUserToolbar(const wxString& name);
    // False for a default toolbar, an empty name or one another toolbar has.
    bool RenameUserToolbar(int id, const wxString& name);
    void DeleteUserToolbar(int id);
    // A default toolbar's default buttons; none for a user toolbar.
    std::vector<int> DefaultToolbarControls(int id) const;
    void SetToolbarControls(int id, const std::vector<int>& controls);
    // A toolbar's docking part takes the size of the toolbar's buttons.
    void FitToolbarPane(wxAuiPaneInfo& info);
    // The toolbars after a docked one in its row move by `by` pixels along it.
    void MoveToolbarsAfter(const wxAuiPaneInfo& info, int by);
    // The width of `size` along the toolbar row of a docked part (its height
    // at the left or right edge).
    static int AlongRow(const wxAuiPaneInfo& info, const wxSize& size);
    // Customize (Advanced menu): the dialog over the toolbars and the menus' commands.
    void OnCustomize();
    static constexpr int kFirstUserToolbarId = 1001;
    static constexpr int kMaxUserToolbars = 90;

    // The title: "<frame title> - <document name>" while a document is active.
    void OnUpdateFrameTitle();
    void SetOutlinePaneTitle(const wxString& text) override;
    // A pane's title: its tab's text, and its group's caption while its tab is selected.
    void SetPaneTitle(int paneId, const wxString& text);

    // IFrameHost: what documents and views ask of the main window.
    wxAuiMDIParentFrame* GetDocumentParent() override;
    wxWindow* GetActiveDocumentWindow() override;
    wxDocument* OpenDocumentFile(const wxString& path) override;
    void ShowProgress(const wxString& text) override;
    wxWindow* ShowProgressCancel(std::function<void()> onCancel) override;
    bool IsOutlinePaneShown() override;
    void ShowOutlineEmpty(bool disabled) override;
    void ShowOutlineTags(DocumentTags& tags) override;
    void ShowOutlineXml(const wxString& path) override;
    void CaptureClipboard(const wxString& text) override;

    // The enabled languages sorted by name, and the Language menu built from them.
    void BuildLanguageList();
    // The menu bar, its menus whole (they are filled on first use).
    wxMenuBar* GetMenuBar() const override;
    void UpdateWindowUI(long flags = wxUPDATE_UI_NONE) override;
    const std::vector<ScintillaLexer*>& GetLanguages() const { return m_languages; }

    // Closes every document window without asking.
    void CloseAllDocuments();

    // A list of files opened at once (command line, hand-over, drop): between
    // these calls a new document goes in behind the front tab, the document
    // area is not drawn and the Open File pane and the title wait; the end
    // brings `front` (the last one opened, when given) to the front once.
    // Calls nest.
    void BeginOpeningMany();
    void EndOpeningMany(wxDocument* front);
    bool IsOpeningMany() const override { return m_openingMany > 0; }

    // ---- File, window and help commands (MainFrameFile.cpp) ---------------
    // Every modified document is saved (untitled ones ask for a name).
    void SaveAll();
    // The recent-files and favourites items of a menu about to show.
    void FillRecentFileItems(wxMenu* menu);
    void FillFavoriteItems(wxMenu* menu);
    // The active document's path in the Explorer pane (or the FTP pane).
    void SelectInPane(bool focus);
    // Puts `address` into the address box and goes there (GoToAddress()).
    void GoToAddress(const wxString& address);
    // The help book of our own pages, at `topic` ("Welcome.html").
    void ShowHelpTopic(const wxString& topic);
    class wxHtmlHelpController* GetHelpController() { return GetProgramHelpController(this); }
    // The document-tab menu for the tab of `page` at the client point `pos`.
    void ShowTabMenu(wxWindow* page, const wxPoint& pos);
    // Closes a document whose file the user has just deleted: the editor's own
    // delete is no outside change, so nothing is asked and nothing written back.
    void CloseDeletedDocument(wxDocument* doc);
    // Double click on a tab (Select) and right click beside the tabs (Close All).
    void BindTabBars();
    // The document tabs' panes and number of children when their bars were last bound.
    std::vector<wxWindow*> m_tabBarPanes;
    size_t m_tabBarChildren = 0;
    // Opens each path, the first instance of a hand-over or a drop.
    void OpenDroppedFiles(const wxArrayString& paths);
    // Edit Favorites: reorder, edit and remove the favourites.
    void EditFavorites();

    // ---- View, window and tool commands (MainFrameView.cpp) ---------------
    // Every open document checks its file on disk (changed, deleted,
    // read-only); the files are read on a worker, the answers come later.
    void CheckFileChanges();
    // CheckFileChanges for an activation: its answers come once the
    // activation has finished.
    void PostFileCheck();
    // A check of the files is asked for or under way.
    bool IsCheckingFiles() const;
    void ToggleHideAllPanes();
    void EnterFullScreen();
    void LeaveFullScreen();
    // The date-and-time text of an Insert Date/Time item, for the current time.
    static wxString DateTimeItemText(int id, const wxDateTime& when);

    // The shut-down sequence of a close request; false when the user cancelled.
    bool CloseFrame();

    // The live shortcut table; every change reaches the frame's accelerators and
    // the menu texts at once.
    CShortcutManager& GetShortcutManager() { return m_shortcuts; }

    // The configuration dialog (on the named start page) and the shortcut mapper.
    void OnConfiguration(const wxString& startPage = wxString());
    void OnShortcutMapper();
    void OnHighlightSettings();
    void OnSnippetEditor();

    // What the option pages change at once.
    void ApplyTabSettings() override;
    void RefreshFrameTitle() override { OnUpdateFrameTitle(); }
    void ApplyToolbarCustomization(bool on) override;
    void RefreshFileList() override;
    void ShowExplorerStartFolder() override;
    void RebuildLanguageList() override { BuildLanguageList(); }
    // The panes' pictures on their tabs and captions follow the "Views Icon" switch.
    void ApplyPaneIcons() override { UpdateDocking(); }

    wxAuiManager& GetDockingPaneManager() { return m_mgr; }
    TovStatusBar* GetTovStatusBar() const { return m_statusBar; }
    CAddressComboBox* GetAddressCombo() const { return m_addressCombo; }

    // Goes to what the address box names: a folder shows the Explorer pane, a
    // file is opened; a path that names nothing shows "Invalid Path" and turns
    // the box red. A new address joins the top of the box's list.
    void GoToAddress();

    // Search commands (MainFrameSearch.cpp).
    // Opens the Search dialog on page 0 (Find) or 1 (Replace) with the find text
    // taken from the active view.
    void OpenFindDialog(int page);
    TovDlgFindBase* CreateFindDialog();
    TovDlgFindBase* GetFindDialog() const { return m_findDialog; }
    void OnFindNextCommand(bool previous);
    void OnFindSelectedNext() { FindSelected(false); }
    void OnFindSelectedPrevious() { FindSelected(true); }
    // Under the current-document scope the newly active editor view becomes the
    // engine's only target.
    void UpdateSearchTarget();
    // One incremental step in the active editor view from `start` (-1: from the
    // selection end forward, from the selection start backward).
    void IncrementalFind(bool forward, int start);
    // Notifications of the incremental-search box.
    void OnIncSearchSetFocus();
    void OnIncSearchTextChanged();
    void OnIncSearchKillFocus();
    CControlComboBoxIncSearch* GetIncSearchBox() const { return m_incSearchBox; }
    SearchTxtUtil* GetSearchEngine() const { return m_searchEngine.get(); }
    SearchOptions& GetSearchOptions() { return m_searchOptions; }
    const SearchOptions& GetLastFindOptions() const { return m_lastFindOptions; }

    // The active view of the active document window when it is an editor view.
    TovView* GetActiveEditorView();

    // IFindDialogHost
    wxWindow* GetSearchWindow() override { return this; }
    void SetLastFindOptions(SearchOptions& options) override;
    void ShowSearchResultsPane() override;

    // The Language menu's command (300 + language id) for the active document's
    // first view, and the Advanced menu's Insert Snippet items.
    void OnLanguageCommand(int id);
    void RebuildSnippetMenu();
    wxMenu* GetSnippetMenu() const { return m_snippetMenu; }
    void OnInsertSnippet(int id);

    // Every pane window is null until the pane is first shown (or something
    // needs its window); EnsurePaneWindow() makes it.
    PanExplorer* m_panExplorer = nullptr;
    PanOpenedDoc* m_panOpenedDoc = nullptr;
    TovPanBookmark* m_panBookmark = nullptr;
    PanOutputSearch* m_panOutputSearch = nullptr;
    PanOutline* m_panOutline = nullptr;
    // Shows `path` in the Explorer pane, or keeps it for the pane's first showing.
    void ExplorerShowPath(const wxString& path);
    PanFTP* m_panFTP = nullptr;
    // What the FTP pane asks of the frame: the Open File pane finds and lists
    // the documents, the rest is the default.
    class FrameFtpHost : public DefaultFtpPaneHost {
    public:
        explicit FrameFtpHost(CMainFrame* frame) : m_frame(frame) {}
        wxDocument* FindDocument(const wxString& path, bool activate) override;
        wxDocument* FindRemoteDocument(const TalFtpProfile& server, const wxString& remotePath,
                                       bool activate) override;
        void DocumentsChanged() override;
        void SetPaneTitle(wxWindow* pane, const wxString& title) override;
        void ShowPane(wxWindow* pane) override;

    private:
        CMainFrame* m_frame;
    };
    std::unique_ptr<FrameFtpHost> m_ftpHost;
    // Null until the Clipboard Monitor pane is first shown; the history records
    // from the start.
    PanClipboard* m_panClipboard = nullptr;
    ClipboardHistory m_clipboardHistory;
    // Every bookmark, shown by the Bookmarks pane; kept in bookmarks.xml.
    BookmarkList m_bookmarkList;

    // Full screen and always-on-top state, shared with the window commands.
    bool m_fullScreen = false;
    bool m_alwaysOnTop = false;
    // Incremental search switches.
    bool m_incMatchCase = false;
    bool m_incWrap = true;
    int m_incSearchAnchor = -1;
    int m_lastFindKind = 0;
    int m_mainMenuId = 200;

    bool ProcessEvent(wxEvent& event) override;

protected:
    bool TryBefore(wxEvent& event) override;
    // The document tabs' window, which a keystroke repaints through.
    wxAuiMDIClientWindow* OnCreateClient() override;

private:
    bool OnCreate();
    // `saved`: the layout file's content, when it was read.
    void CreateToolbars(const WindowLayout* saved);
    wxAuiToolBar* CreateToolbar(const struct ToolbarDef& def, const std::vector<int>& controls);
    // Puts the buttons of `controls` on the toolbar in place of the ones it has.
    void FillToolbar(wxAuiToolBar* tb, const std::vector<int>& controls);
    // A user toolbar as the layout file or the Customize dialog names it; its id
    // (a free one when `id` is taken or out of range), 0 when none is left.
    int CreateUserToolbar(const wxString& name, int id, const std::vector<int>& controls);
    static wxString UserToolbarPaneName(int id) { return wxString::Format("UserToolbar%d", id); }
    // View > Toolbars: a check item per toolbar.
    void RebuildToolbarsMenu();
    void OnToolbarOverflow(wxAuiToolBarEvent& event);
    // The "Add or Remove Buttons" item of a toolbar's drop-down: takes the
    // button off, or puts it back at its default place.
    void ToggleToolbarButton(int toolbarId, int command);
    wxMenuBar* BuildMenuBar();
    // Puts the items into the menus of the bar, once: the first time a menu is
    // opened or read.
    void FillMenus();
    void FillLanguageMenu();
    void LabelMenuShortcuts();
    void SetDefaultAccelerators();
    void ApplyShortcuts();
    void CreatePanes();
    wxWindow* PaneWindow(int paneId) const;
    // Every pane's page: its tab in its group (or the docked window of a group of
    // one); the pane's window is made inside it when the pane first shows.
    std::map<int, wxWindow*> m_panePages;
    std::map<int, wxString> m_paneTitles;
    std::map<int, wxBitmapBundle> m_paneIcons;  // each pane's picture, once looked up
    std::vector<std::unique_ptr<PaneGroup>> m_paneGroups;
    // A new group's docked window, under the docking manager with `info`.
    PaneGroup& AddPaneGroup(const wxString& name, wxAuiPaneInfo info, const wxSize& size);
    // Removes a group without members from the docking manager and the frame.
    void RemovePaneGroup(PaneGroup& group);
    // The group of this name, made when missing (docked at the default place
    // for a default group's name, else floating).
    PaneGroup& PaneGroupNamed(const wxString& name);
    // Puts each listed group's members in it, in order (a group of
    // `PaneGroupDef` or `PaneGroupLayout`), then removes the groups left empty.
    template <typename Groups>
    void FillPaneGroups(const Groups& groups)
    {
        for (const auto& g : groups) {
            PaneGroup& group = PaneGroupNamed(g.name);
            for (size_t k = 0; k < g.members.size(); ++k)
                MovePaneToGroup(g.members[k], group, static_cast<int>(k), false);
        }
        for (size_t i = 0; i < m_paneGroups.size();) {
            if (m_paneGroups[i]->members.empty())
                RemovePaneGroup(*m_paneGroups[i]);
            else
                ++i;
        }
    }
    // Raises floating groups above the frame once it shows.
    void RaiseFloatingPanes();
    // Puts a group's tabs, selection and caption in line with its state.
    void SyncPaneGroup(PaneGroup& group);
    void OnPaneGroupPageChanged(PaneGroup& group);
    bool m_syncingGroups = false;
    // Set while start-up lays out panes that it hides again before the window shows.
    bool m_holdPaneWindows = false;
    // While every pane is hidden: the layout with the panes as they were
    // before (what the file holds for them), its toolbars as last written.
    std::unique_ptr<WindowLayout> m_panesBeforeHiding;
    // Keeps the menus' radio items true to what they show.
    std::unique_ptr<wxEventFilter> m_radioItemFilter;
    // Hides every pane, keeping the layout they had for the way back.
    void HidePanesKeepingTheirLayout();
    // The layout the file is to hold now (see SaveLayout).
    WindowLayout LayoutToSave();
    // What the panes without a window yet were last told, handed over when
    // their window is made.
    wxString m_pendingExplorerPath;
    bool m_outlineDisabled = false;
    // The search engine writes Find in Files results here; the results pane is
    // made on the first write.
    class SearchResultsForwarder : public ISearchResultsOutput {
    public:
        explicit SearchResultsForwarder(CMainFrame* frame) : m_frame(frame) {}
        void BeginSearchResults(const wxString& banner, std::function<void()> cancel) override;
        void AddSearchHits(std::unique_ptr<SearchFileHits> hits) override;
        void ShowSearchProgress(long filesSearched, long hits) override;
        void EndSearchResults(const wxString& summary) override;

    private:
        ISearchResultsOutput& Pane();
        CMainFrame* m_frame;
    };
    SearchResultsForwarder m_searchResults{this};
    // The views reach the bookmark list through this until the Bookmarks pane
    // is made; any change to the list makes the pane, which then takes over.
    class BookmarkForwarder : public IBookmarkPane {
    public:
        explicit BookmarkForwarder(CMainFrame* frame) : m_frame(frame) {}
        BookmarkList* GetBookmarkList() const override;
        TALBOOKMARK* AddBookmark(const wxString& path, int line, TovView* view = nullptr) override;
        void RemoveBookmarkAt(const wxString& path, int line) override;
        void RemoveViewBookmarks(TovView* view) override;
        void UpdateBookmarkPaths(TovView* view, const wxString& path) override;
        void RefreshBookmarkRow(TALBOOKMARK* bookmark) override;

    private:
        IBookmarkPane& Pane();
        CMainFrame* m_frame;
    };
    BookmarkForwarder m_bookmarkForwarder{this};
    void StorePlacement();

    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    bool OnFileCommand(int id);
    bool OnUpdateFileCommand(wxUpdateUIEvent& event);
    bool OnViewCommand(int id);
    bool OnUpdateViewCommand(wxUpdateUIEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnTabMouse(wxAuiNotebookEvent& event);
    // Ctrl+Tab, Ctrl+F6 and Ctrl+PageDown (with Shift, or PageUp: backwards)
    // between documents; true when the key was taken.
    bool CycleDocumentsByKey(const wxKeyEvent& event);
    void OnOpenDropDown(wxAuiToolBarEvent& event);
    void ReloadActiveDocument();
    void RenameActiveDocument();
    void RenameRemoteDocument(TovDoc* doc);
    void DeleteActiveDocument();
    void CloseOthers();
    void OpenContainingFolder();
    void CopyFilePath();
    void OnIdle(wxIdleEvent& event);
    bool m_returnMemory = false;  // Close All ran: freed memory goes back once its windows are deleted
    void OnTimer(wxTimerEvent& event);
    void OnPaneClose(wxAuiManagerEvent& event);
    void UpdateStatusPanes();
    // "OVR" while the focused editing control overwrites, else "INS".
    wxString OvertypePaneText() const;
    void CreateSearchEngine();
    bool OnSearchCommand(int id);
    bool OnUpdateSearchCommand(wxUpdateUIEvent& event);
    void FindSelected(bool backward);
    wxMenu* BuildSnippetMenu();

    PaneDockManager m_mgr;
    wxEvtHandler* m_paintFilter = nullptr;  // before the manager's own handler
    wxEvtHandler* m_clientPaintFilter = nullptr;  // the same on the document tabs
    CShortcutManager m_shortcuts;
    TovStatusBar* m_statusBar = nullptr;
    CAddressComboBox* m_addressCombo = nullptr;
    std::vector<wxAuiToolBar*> m_toolbars;
    std::map<int, std::vector<int>> m_toolbarControls;  // toolbar id -> command ids
    std::map<int, wxString> m_userToolbarNames;  // the user's toolbars, by id
    wxMenu* m_toolbarsMenu = nullptr;  // View > Toolbars
    std::vector<int> m_fullScreenToolbars;  // the toolbars full screen hid
    std::vector<int> m_paneIds;
    std::vector<ScintillaLexer*> m_languages;
    bool m_menusFilled = false;
    int m_menuFillHeld = 0;
    wxMenu* m_languageMenu = nullptr;
    wxTimer m_timer;
    wxDocument* m_titleDoc = nullptr;
    wxString m_titleText;
    bool m_closing = false;
    int m_commandDepth = 0;  // commands being processed (one inside another)
    bool m_fileCheckPosted = false;
    std::unique_ptr<DocumentFileCheck> m_fileCheck;
    int m_openingMany = 0;
    // The document window whose tab the middle button went down on.
    wxWindow* m_middlePressedTab = nullptr;

    // Search state: the record the Search dialog edits, the last find (what F3
    // repeats), the engine and the dialog.
    SearchOptions m_searchOptions;
    SearchOptions m_lastFindOptions;
    bool m_lastFindSet = false;
    std::unique_ptr<SearchTxtUtil> m_searchEngine;
    TovDlgFindBase* m_findDialog = nullptr;
    CControlComboBoxIncSearch* m_incSearchBox = nullptr;
    wxView* m_searchTargetView = nullptr;
    wxMenu* m_snippetMenu = nullptr;
    wxMenu* m_advancedMenu = nullptr;
    std::vector<wxString> m_snippetTexts;   // by item id - ID_SNIPPET_ITEM_FIRST
};

// The application's main frame, or null before it exists and after it closed.
CMainFrame* GetMainFrame();

// Brings the window of `doc` to the front (its first view's frame).
void ActivateDocumentFrame(wxDocument* doc);

// Used by the views: creates the tab frame that shows `view` of `doc`.
wxFrame* CreateDocumentChildFrame(wxDocument* doc, wxView* view);
