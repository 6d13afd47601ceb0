// The frame's File, Window and Help commands that are not a document's own: Open
// with its read-only choice, the recent-files and favourites lists, Reload,
// Rename, Delete, Save All, the document-tab menu, the window commands and help.
#include "mainframe/MainFrame.h"

#include "ftp/PanFTP.h"
#include "ftp/RemoteDocument.h"

#include "mainframe/AddressComboBox.h"

#include "controls/EditDialogs.h"
#include "core/AppSettings.h"
#include "editor/DocEnumeration.h"
#include "core/FileOperations.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "editor/AppHost.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/TovView.h"
#include "core/CommandIds.h"
#include "mainframe/PanExplorer.h"
#include "mainframe/PanFiles.h"
#include "mainframe/PanOpenedDoc.h"
#include "mainframe/TovPanBookmark.h"
#include "platform/FileNames.h"

#include <wx/aui/auibar.h>
#include <wx/weakref.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include "controls/HelpBook.h"
#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>

namespace {


// The addresses of the Help menu's web pages.
const char* const kSupportPage = "https://quillet-editor.org/support";
const char* const kBugReportPage = "https://quillet-editor.org/bugs";
const char* const kFeedbackPage = "https://quillet-editor.org/feedback";

TovDoc* ActiveEditorDocument()
{
    return wxDynamicCast(GetActiveChildDocument(), TovDoc);
}

wxFileHistory* RecentFiles()
{
    IAppHost* app = GetAppHost();
    return app ? app->GetRecentFileList() : nullptr;
}

// The number of leading non-empty entries of the recent-file list.
size_t RecentFileCount()
{
    wxFileHistory* history = RecentFiles();
    if (!history)
        return 0;
    size_t n = 0;
    while (n < history->GetCount() && !history->GetHistoryFile(n).empty())
        ++n;
    return n;
}

// "&" in a path shown as a menu caption is a literal ampersand; a byte of a
// file name that is no text shows as the replacement character.
wxString MenuCaption(const wxString& text)
{
    wxString caption = platform::DisplayPath(text);
    caption.Replace("&", "&&");
    return caption;
}

// Removes the items of the commands [first, last] of `menu` except `keep`.
void RemoveItems(wxMenu* menu, int keep, int first, int last)
{
    for (int id = first; id <= last; ++id) {
        if (id == keep)
            continue;
        if (wxMenuItem* item = menu->FindChildItem(CommandToWxId(id)))
            menu->Destroy(item);
    }
}

// Opens a folder with the desktop's default program, the path handed over as
// one argument.
void OpenFolderWithDesktop(const wxString& folder)
{
    // The argument array is passed straight to the program without a shell, so a path with spaces
    // or quotes reaches it as one unchanged argument; the call returns at once without waiting.
    const wxString opener = "xdg-open";
    const wchar_t* argv[] = {opener.wc_str(), folder.wc_str(), nullptr};
    wxExecute(argv, wxEXEC_ASYNC | wxEXEC_NOEVENTS);
}

}  // namespace

// ---------------------------------------------------------------------------
// Lists in menus

void CMainFrame::FillRecentFileItems(wxMenu* menu)
{
    // The list lives in whichever submenu holds the first recent-file item; FindItem searches
    // submenus and reports that submenu through `owner`, so the list is rebuilt there and nothing
    // happens when the item is absent.
    const int firstId = CommandToWxId(cmd::ID_FILE_MRU_FIRST);
    wxMenu* owner = nullptr;
    if (!menu || !menu->FindItem(firstId, &owner) || !owner)
        return;
    // The first item is kept and reused so it holds its place in the menu; only the items after it
    // are destroyed and appended again on each fill.
    RemoveItems(owner, cmd::ID_FILE_MRU_FIRST, cmd::ID_FILE_MRU_FIRST + 1, cmd::ID_FILE_MRU_LAST);
    wxMenuItem* first = owner->FindChildItem(firstId);
    // With no usable entries the first item stays as a disabled placeholder rather than being
    // removed, so the next fill still finds it.
    const size_t n = RecentFileCount();
    if (n == 0) {
        first->SetItemLabel("Recent File");
        first->SetHelp(wxString());
        owner->Enable(firstId, false);
        return;
    }
    // A setting of zero or less still shows one entry; the loop also stops at the count of leading
    // non-empty entries and at 16 items.
    const int shown = std::max(GetAppSettings()->recentFileNum, 1);
    wxFileHistory* history = RecentFiles();
    for (size_t i = 0; i < n && static_cast<int>(i) < shown && i < 16; ++i) {
        const wxString path = history->GetHistoryFile(i);
        const int id = CommandToWxId(cmd::ID_FILE_MRU_FIRST + static_cast<int>(i));
        // For i = 2 the label starts with "&3 ", so the digit 3 is the item's keyboard mnemonic;
        // only the name and extension are shown, while the full path goes into the help text.
        const wxString caption =
            wxString::Format("&%d %s", static_cast<int>(i) + 1, MenuCaption(GetPathTitle(path) + GetPathExtension(path)));
        wxMenuItem* item = i == 0 ? first : owner->Append(id, caption, platform::DisplayPath(path));
        item->SetItemLabel(caption);
        item->SetHelp(platform::DisplayPath(path));
        owner->Enable(id, true);
    }
}

void CMainFrame::FillFavoriteItems(wxMenu* menu)
{
    const int firstId = CommandToWxId(cmd::ID_FAVORITE_FIRST);
    wxMenu* owner = nullptr;
    // As with the recent files, the list is rebuilt in the submenu that holds the first favourite
    // item.
    if (!menu || !menu->FindItem(firstId, &owner) || !owner)
        return;
    RemoveItems(owner, cmd::ID_FAVORITE_FIRST, cmd::ID_FAVORITE_FIRST + 1, cmd::ID_FAVORITE_LAST);
    wxMenuItem* first = owner->FindChildItem(firstId);
    const std::vector<wxString>& favorites = GetAppSettings()->favorites;
    if (favorites.empty()) {
        first->SetItemLabel("(Favorite Files/Paths)");
        first->SetHelp(wxString());
        owner->Enable(firstId, false);
        return;
    }
    // The loop is bounded by both the list and the command-ID range, so favourites past
    // ID_FAVORITE_LAST get no menu item.
    for (size_t i = 0; i < favorites.size() && cmd::ID_FAVORITE_FIRST + static_cast<int>(i) <= cmd::ID_FAVORITE_LAST;
         ++i) {
        const int id = CommandToWxId(cmd::ID_FAVORITE_FIRST + static_cast<int>(i));
        wxMenuItem* item = i == 0 ? first : owner->Append(id, MenuCaption(favorites[i]), platform::DisplayPath(favorites[i]));
        item->SetItemLabel(MenuCaption(favorites[i]));
        item->SetHelp(platform::DisplayPath(favorites[i]));
        owner->Enable(id, true);
    }
}

void CMainFrame::OnMenuOpen(wxMenuEvent& event)
{
    // Skipped first so other handlers of the menu-open event still run after the lists are filled.
    event.Skip();
    FillMenus();
    wxMenu* menu = event.GetMenu();
    if (!menu)
        return;
    // Only a menu that actually contains the first item of a list gets that list rebuilt; other
    // menus pass through untouched.
    if (menu->FindItem(CommandToWxId(cmd::ID_FILE_MRU_FIRST)))
        FillRecentFileItems(menu);
    if (menu->FindItem(CommandToWxId(cmd::ID_FAVORITE_FIRST)))
        FillFavoriteItems(menu);
}

void CMainFrame::OnOpenDropDown(wxAuiToolBarEvent& event)
{
    // A plain click on the tool body is skipped, so the tool's normal command runs; only the
    // drop-down arrow shows a menu.
    if (!event.IsDropDownClicked()) {
        event.Skip();
        return;
    }
    auto* toolbar = wxDynamicCast(event.GetEventObject(), wxAuiToolBar);
    if (!toolbar)
        return;
    wxMenu menu;
    const int command = WxIdToCommand(event.GetId());
    if (command == cmd::ID_FILE_OPEN) {
        // The temporary menu gets a placeholder first item because the fill functions need that
        // item to find where to build the list.
        menu.Append(CommandToWxId(cmd::ID_FILE_MRU_FIRST), "Recent File");
        FillRecentFileItems(&menu);
    } else if (command == cmd::ID_ADD_TO_FAVORITES) {
        menu.Append(CommandToWxId(cmd::ID_FAVORITE_FIRST), "(Favorite Files/Paths)");
        FillFavoriteItems(&menu);
    } else {
        event.Skip();
        return;
    }
    // The menu drops down from the bottom-left corner of the clicked tool.
    const wxRect rect = toolbar->GetToolRect(event.GetId());
    toolbar->PopupMenu(&menu, rect.GetBottomLeft());
}

// ---------------------------------------------------------------------------
// Opening

void CMainFrame::OpenDroppedFiles(const wxArrayString& paths)
{
    // The frame is brought to the front, since files are usually dropped on it from another
    // program.
    Raise();
    IAppHost* app = GetAppHost();
    if (!app)
        return;
    // Many files dropped together go in behind the front tab, the last to the front.
    const bool many = paths.size() > 1;
    // A weak reference, so if the last opened document is destroyed before the loop ends,
    // EndOpeningMany receives null instead of a dangling pointer.
    wxWeakRef<wxDocument> last;
    if (many)
        BeginOpeningMany();
    for (const wxString& path : paths) {
        // A file that fails to open does not replace the previously opened document as `last`.
        if (wxDocument* doc = app->OpenDocumentFile(path))
            last = doc;
    }
    if (many)
        EndOpeningMany(last.get());
}

void CMainFrame::GoToAddress(const wxString& address)
{
    if (!m_addressCombo) {
        // Without an address box, an existing folder is shown in the Explorer pane and anything
        // else is handed to the application to open as a file.
        if (wxDirExists(address)) {
            ShowPane(cmd::ID_PANE_ID_EXPLORER);
            ExplorerShowPath(address);
        } else if (IAppHost* app = GetAppHost()) {
            app->OpenDocumentFile(address);
        }
        return;
    }
    // The address goes through the address box, as if typed there.
    m_addressCombo->ShowPath(address);
    GoToAddress();
}

namespace {

// True when the FTP pane is connected to the server `doc` came from.
bool IsRemoteLinkConnected(PanFTP* pane, wxDocument* doc)
{
    // All four conditions are needed: a remote-document record, the pane, a live connection, and a
    // profile on the same server as the document's.
    RealRemoteDocumentInfo* info = GetRemoteDocumentInfo(doc);
    return info && pane && pane->IsConnected() && pane->GetCurrentProfile().IsSameServer(info->GetProfile());
}

wxString RemoteFolderOf(const wxString& remotePath)
{
    // "/pub/a.txt" gives "/pub"; both "/a.txt" and a path with no slash give an empty string,
    // which becomes the root "/".
    wxString folder = remotePath.BeforeLast('/');
    return folder.empty() ? wxString("/") : folder;
}

}  // namespace

void CMainFrame::SelectInPane(bool focus)
{
    TovDoc* doc = ActiveEditorDocument();
    // A remote document is only shown when the FTP pane is connected to its server; otherwise
    // nothing happens.
    if (doc && doc->IsRemote()) {
        if (!IsRemoteLinkConnected(m_panFTP, doc))
            return;
        ShowPane(cmd::ID_PANE_ID_FTP);
        m_panFTP->SelectRemoteFile(doc->GetFilename());
        if (focus)
            m_panFTP->SelectListRow(true);
        return;
    }
    // A document without a file name has no place to show in the Explorer.
    if (!doc || doc->GetFilename().empty())
        return;
    ShowPane(cmd::ID_PANE_ID_EXPLORER);
    // The path also goes through the address box, so the box and the Explorer both show the
    // document's location.
    GoToAddress(doc->GetFilename());
    ExplorerShowPath(doc->GetFilename());
    if (focus && m_panExplorer)
        m_panExplorer->SetFocus();
}

// ---------------------------------------------------------------------------
// Commands on the active document

void CMainFrame::SaveAll()
{
    std::vector<wxDocument*> docs;
    GetAllDocuments(docs);
    for (wxDocument* doc : docs) {
        // Editor documents report their changes through GetModifiedState, where any nonzero value
        // means there is something to save; other documents use the document framework's own flag.
        if (auto* tov = wxDynamicCast(doc, TovDoc)) {
            if (tov->GetModifiedState() != 0)
                tov->DoFileSave();
        } else if (doc->IsModified()) {
            doc->Save();
        }
    }
    if (m_panOpenedDoc)
        m_panOpenedDoc->RebuildList();
}

void CMainFrame::ReloadActiveDocument()
{
    TovDoc* doc = ActiveEditorDocument();
    if (!doc)
        return;
    const wxString path = doc->GetFilename();
    // Remote documents skip the disk check, because their path is not a local file.
    if (!doc->IsRemote() && (path.empty() || !wxFileExists(path))) {
        GetMessageBox().Report("In memory file cannot be reloaded.", wxICON_INFORMATION);
        return;
    }
    // Ask returns the index of the button that was pressed, so only 0, "Reload", goes ahead;
    // Cancel or closing the box leaves the document as it is.
    if (GetMessageBox().Ask("Are you sure to reload\n" + doc->GetDisplayFilename() + " ?", wxString(), wxICON_QUESTION,
                            {"Reload", "Cancel"}) != 0)
        return;
    TovView* view = doc->GetTovView();
    // The editor's read-only flag is cleared first, since a read-only editor rejects the text that
    // the reload puts in.
    if (view)
        view->Send(SCI_SETREADONLY, 0);
    // The line-ending mode is detected again only after a successful load, because the file on
    // disk may use different line endings.
    if (doc->OnOpenDocument(path) && view)
        view->DetectEolMode();
}

void CMainFrame::RenameActiveDocument()
{
    TovDoc* doc = ActiveEditorDocument();
    if (!doc)
        return;
    if (doc->IsRemote()) {
        RenameRemoteDocument(doc);
        return;
    }
    const wxString path = doc->GetFilename();
    if (path.empty()) {
        GetMessageBox().Report("Cannot rename in memory file.", wxICON_INFORMATION);
        return;
    }
    // Empty: cancelled, or the failure was shown already.
    const wxString renamed = RenameFileWithDialog(path);
    if (renamed.empty() || renamed == path)
        return;
    doc->SetPathName(renamed, false);
    // Bookmarks store paths, so they are moved to the new name; otherwise they would still point
    // at the old file.
    if (TovView* view = doc->GetTovView(); view && GetBookmarkPane())
        GetBookmarkPane()->UpdateBookmarkPaths(view, renamed);
    // The Explorer's list shows the new name.
    if (m_panExplorer)
        m_panExplorer->GetFiles()->Refresh();
    if (m_panOpenedDoc)
        m_panOpenedDoc->RebuildList();
    // Called last, after the path has changed, so the window title shows the new name.
    OnUpdateFrameTitle();
}

void CMainFrame::RenameRemoteDocument(TovDoc* doc)
{
    const wxString path = doc->GetFilename();
    RealRemoteDocumentInfo* info = GetRemoteDocumentInfo(doc);
    // Without a live session of the document's own connection the rename cannot be attempted, so
    // it is reported as failed straight away.
    FtpSession* connection = info ? info->GetConnection() : nullptr;
    if (!connection) {
        GetMessageBox().Report("Rename file failed.", wxICON_WARNING);
        return;
    }
    FtpFileOperations operations(connection);
    const wxString renamed = RenameFtpFileWithDialog(&operations, path);
    if (renamed.empty()) {
        // A cancelled dialog or an unchanged name is no failure; a name that is
        // taken has been reported already.
        if (operations.Failed())
            GetMessageBox().Report("Rename file failed.", wxICON_WARNING);
        return;
    }
    // Called only when the dialog returned a new name, so the document and the panes change only
    // after the server side succeeded.
    doc->SetPathName(renamed, true);
    if (TovView* view = doc->GetTovView(); view && GetBookmarkPane())
        GetBookmarkPane()->UpdateBookmarkPaths(view, renamed);
    // The FTP list is refreshed only if it is showing the folder that holds the renamed file.
    if (m_panFTP)
        m_panFTP->RefreshIfInCurrentFolder(renamed, nullptr);
    if (m_panOpenedDoc)
        m_panOpenedDoc->RebuildList();
    OnUpdateFrameTitle();
}

void CMainFrame::DeleteActiveDocument()
{
    TovDoc* doc = ActiveEditorDocument();
    if (!doc)
        return;
    if (doc->IsRemote()) {
        const wxString path = doc->GetFilename();
        RealRemoteDocumentInfo* info = GetRemoteDocumentInfo(doc);
        FtpSession* connection = info ? info->GetConnection() : nullptr;
        // The operations object may be built around a null session, but the short-circuit check
        // below makes sure it is never used in that case.
        FtpFileOperations operations(connection);
        if (!connection || !DeleteFtpFile(&operations, path))
            return;
        // The document is closed only after DeleteFtpFile reports success; a cancelled or failed
        // delete leaves it open.
        CloseDeletedDocument(doc);
        if (m_panFTP)
            m_panFTP->RefreshIfInCurrentFolder(path, nullptr);
        if (m_panOpenedDoc)
            m_panOpenedDoc->RebuildList();
        return;
    }
    const wxString path = doc->GetFilename();
    if (path.empty() || !wxFileExists(path)) {
        GetMessageBox().Report("In memory file cannot be deleted.", wxICON_INFORMATION);
        return;
    }
    // Moves the file to the recycle bin rather than erasing it; when that fails or is cancelled,
    // the document stays open.
    if (!RecycleFile(path))
        return;
    CloseDeletedDocument(doc);
    if (m_panOpenedDoc)
        m_panOpenedDoc->RebuildList();
}

void CMainFrame::CloseDeletedDocument(wxDocument* doc)
{
    // The user confirmed the delete: the text goes with its file. Asking to save
    // it would write the file back.
    if (auto* tov = wxDynamicCast(doc, TovDoc))
        tov->SetModified(0);
    else
        doc->Modify(false);
    // Passing true forces the close, so the document goes even though it no longer has a file
    // behind it.
    doc->GetDocumentManager()->CloseDocument(doc, true);
}

void CMainFrame::CloseOthers()
{
    wxDocument* active = GetActiveChildDocument();
    if (!active)
        return;
    IAppHost* app = GetAppHost();
    std::vector<wxDocument*> docs;
    GetAllDocuments(docs);
    std::vector<wxDocument*> others;
    for (wxDocument* doc : docs) {
        if (doc != active)
            others.push_back(doc);
    }
    // Only the other documents are offered for saving, and a cancel stops the whole command with
    // nothing closed.
    if (app && !app->SaveModifiedDocuments(true, &others))
        return;
    // Freezing the frame avoids repainting once for each tab that closes.
    Freeze();
    docs.clear();
    // The list is fetched again because saving may have changed the open documents; only those
    // that are still open and were in the saved set get closed, each forced, since the save
    // question was already answered.
    GetAllDocuments(docs);
    for (wxDocument* doc : docs) {
        if (doc != active && std::find(others.begin(), others.end(), doc) != others.end())
            doc->GetDocumentManager()->CloseDocument(doc, true);
    }
    Thaw();
    if (m_panOpenedDoc)
        m_panOpenedDoc->RebuildList();
}

void CMainFrame::OpenContainingFolder()
{
    TovDoc* doc = ActiveEditorDocument();
    if (doc && doc->IsRemote()) {
        if (!IsRemoteLinkConnected(m_panFTP, doc))
            return;
        m_panFTP->GoToFolder(RemoteFolderOf(doc->GetFilename()), true);
        ShowPane(cmd::ID_PANE_ID_FTP);
        m_panFTP->SelectListRow(true);
        return;
    }
    if (!doc || doc->GetFilename().empty())
        return;
    // The folder is opened in the desktop's file manager, not in the Explorer pane.
    OpenFolderWithDesktop(GetPathFolder(doc->GetFilename()));
}

void CMainFrame::CopyFilePath()
{
    wxDocument* doc = GetActiveChildDocument();
    auto* tov = wxDynamicCast(doc, TovDoc);
    // With no active document an empty string is still copied, which clears the clipboard's text.
    wxString path = doc ? doc->GetFilename() : wxString();
    // A local name that is not text goes as the desktop's form of it, which
    // a file manager or a file dialog takes back to the same file.
    if (!(tov && tov->IsRemote()))
        path = platform::PathForPasting(path);
    bool ok = false;
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        // SetData hands ownership of the data object to the clipboard, and false means the text
        // was not placed there.
        ok = wxTheClipboard->SetData(new wxTextDataObject(path));
        wxTheClipboard->Close();
    }
    if (!ok)
        GetMessageBox().Report("Error in accessing the clipboard", wxICON_ERROR);
}

// ---------------------------------------------------------------------------
// The document-tab menu

void CMainFrame::ShowTabMenu(wxWindow* page, const wxPoint& pos)
{
    auto* child = wxDynamicCast(page, wxAuiMDIChildFrame);
    if (!child)
        return;
    // The clicked tab becomes the active child first, so the menu's commands act on that tab's
    // document.
    child->Activate();
    wxMenu menu;
    // The label comes from the explicit text if one is given, otherwise from the command table's
    // UTF-8 text, otherwise it is empty.
    auto add = [&menu](int id, const char* text = nullptr) {
        const CommandInfo* info = FindCommand(id);
        menu.Append(CommandToWxId(id),
                    text ? wxString(text) : info ? wxString::FromUTF8(info->text) : wxString());
    };
    add(cmd::ID_TAB_SELECT);
    menu.AppendSeparator();
    add(cmd::ID_TAB_CLOSE);
    add(cmd::ID_CLOSE_OTHERS);
    menu.AppendSeparator();
    add(cmd::ID_FILE_SAVE, "Save");
    add(cmd::ID_FILE_SAVE_AS, "Save as...");
    add(cmd::ID_FILE_SAVE_TO_FTP);
    menu.AppendSeparator();
    add(cmd::ID_FILE_RELOAD, "Reload from Disk");
    add(cmd::ID_FILE_RENAME, "Rename...");
    add(cmd::ID_FILE_DELETE, "Delete");
    menu.AppendSeparator();
    add(cmd::ID_FILE_PRINT, "Print");
    add(cmd::ID_FILE_PRINT_PREVIEW, "Print Preview");
    menu.AppendSeparator();
    add(cmd::ID_OPEN_CONTAINING_FOLDER);
    add(cmd::ID_COPY_FILE_PATH);
    add(cmd::ID_ADD_TO_FAVORITE);
    // `pos` is in the notebook's coordinates, so it goes through screen coordinates to the frame's
    // client coordinates that PopupMenu expects.
    PopupMenu(&menu, ScreenToClient(GetClientWindow()->ClientToScreen(pos)));
}

void CMainFrame::OnTabMouse(wxAuiNotebookEvent& event)
{
    auto* client = GetClientWindow();
    const int page = event.GetSelection();
    // An index outside the notebook's pages is passed on untouched.
    if (!client || page < 0 || page >= static_cast<int>(client->GetPageCount())) {
        event.Skip();
        return;
    }
    // The tab bar numbers the tabs it shows; the notebook all of them.
    auto* tabs = wxDynamicCast(event.GetEventObject(), wxAuiTabCtrl);
    // A tab bar's index is converted with the bar's own mapping; without a tab bar, the index is
    // taken as a notebook page.
    wxWindow* window = tabs ? tabs->GetWindowFromIdx(static_cast<size_t>(page)) : client->GetPage(static_cast<size_t>(page));
    // A middle click closes the tab it went down and came up on, once, at the
    // release. The notebook's own middle-click close is not run: it would close
    // whichever tab slid under the pointer after the first one went.
    if (event.GetEventType() == wxEVT_AUINOTEBOOK_TAB_MIDDLE_DOWN) {
        m_middlePressedTab = window;
        return;
    }
    if (event.GetEventType() == wxEVT_AUINOTEBOOK_TAB_MIDDLE_UP) {
        wxWindow* pressed = m_middlePressedTab;
        m_middlePressedTab = nullptr;
        // Release over a different tab, or over no tab, closes nothing and clears the press either
        // way.
        if (window && window == pressed)
            window->Close();
        return;
    }
    // The menu is placed at the current mouse position converted to the notebook's coordinates.
    if (event.GetEventType() == wxEVT_AUINOTEBOOK_TAB_RIGHT_DOWN)
        ShowTabMenu(window, client->ScreenToClient(wxGetMousePosition()));
}

// ---------------------------------------------------------------------------
// Favourites

void CMainFrame::EditFavorites()
{
    DlgEditFavorite dialog;
    dialog.DoModal(this);
}

void CMainFrame::BindTabBars()
{
    wxAuiMDIClientWindow* client = GetClientWindow();
    if (!client)
        return;
    // The notebook makes its tab bars as it needs them, one for each of its
    // docking panes; each is bound once. Its children are every document's
    // window too: they are looked through only when its panes or the number
    // of its children have changed, not at every idle moment.
    std::vector<wxWindow*> panes;
    // const_cast is used because the client exposes its manager only as const, while GetAllPanes
    // is called through a non-const reference.
    const wxAuiPaneInfoArray& all = const_cast<wxAuiManager&>(client->GetAuiManager()).GetAllPanes();
    for (size_t i = 0; i < all.GetCount(); ++i)
        panes.push_back(all.Item(i).window);
    const size_t children = client->GetChildren().GetCount();
    if (panes == m_tabBarPanes && children == m_tabBarChildren)
        return;
    m_tabBarPanes.swap(panes);
    m_tabBarChildren = children;
    for (wxWindow* child : client->GetChildren()) {
        auto* tabs = wxDynamicCast(child, wxAuiTabCtrl);
        // The name marks a tab bar that was already bound, so the handlers are never attached
        // twice.
        if (!tabs || tabs->GetName() == "DocumentTabs")
            continue;
        tabs->SetName("DocumentTabs");
        tabs->Bind(wxEVT_LEFT_DCLICK, [this, tabs](wxMouseEvent& event) {
            wxWindow* page = nullptr;
            // A double click on a tab shows the document in its pane without moving focus; a
            // double click elsewhere on the bar keeps its default handling.
            if (tabs->TabHitTest(event.GetX(), event.GetY(), &page) && page) {
                SelectInPane(false);
                return;
            }
            event.Skip();
        });
        tabs->Bind(wxEVT_RIGHT_DOWN, [this, tabs](wxMouseEvent& event) {
            wxWindow* page = nullptr;
            if (tabs->TabHitTest(event.GetX(), event.GetY(), &page) && page) {
                event.Skip();  // the tab's own menu
                return;
            }
            // A right click on the empty part of the bar offers only Close All.
            wxMenu menu;
            menu.Append(CommandToWxId(cmd::ID_FILE_CLOSE_ALL), "&Close All");
            PopupMenu(&menu, ScreenToClient(tabs->ClientToScreen(event.GetPosition())));
        });
    }
}

// ---------------------------------------------------------------------------
// Help

void CMainFrame::ShowHelpTopic(const wxString& topic)
{
    // The help file system is registered before the book is opened so the book's contents can be
    // read.
    RegisterHelpBookFileSystem();
    // A book that cannot be read is not reported.
    ShowProgramHelp(this, GetExecutableFolder() + "/quillet_editor.htb", topic.empty() ? wxString("Welcome.html") : topic);
}

// ---------------------------------------------------------------------------
// Dispatch

bool CMainFrame::OnFileCommand(int id)
{
    IAppHost* app = GetAppHost();
    if (id >= cmd::ID_FILE_MRU_FIRST && id <= cmd::ID_FILE_MRU_LAST) {
        wxFileHistory* history = RecentFiles();
        // A slot past the end of the history, a missing history or a missing application still
        // counts as handled, so nothing else acts on the ID.
        const size_t slot = static_cast<size_t>(id - cmd::ID_FILE_MRU_FIRST);
        if (!history || slot >= history->GetCount() || !app)
            return true;
        const wxString path = history->GetHistoryFile(slot);
        // Every entry naming the file goes; opening or closing puts it back on top.
        for (size_t i = history->GetCount(); i-- > 0;) {
            if (history->GetHistoryFile(i) == path)
                history->RemoveFileFromHistory(i);
        }
        app->OpenDocumentFile(path);
        return true;
    }
    if (id >= cmd::ID_FAVORITE_FIRST && id <= cmd::ID_FAVORITE_LAST) {
        const std::vector<wxString>& favorites = GetAppSettings()->favorites;
        const size_t index = static_cast<size_t>(id - cmd::ID_FAVORITE_FIRST);
        // An index past the list does nothing; a valid favourite goes through GoToAddress, so a
        // folder is shown in the Explorer and a file is opened.
        if (index < favorites.size())
            GoToAddress(favorites[index]);
        return true;
    }
    switch (id) {
    case cmd::ID_FILE_OPEN: {
        std::vector<wxString> paths;
        bool readOnly = false;
        // A false return means the dialog was cancelled; the dialog starts in the folder chosen by
        // the settings, which is given the active document's folder.
        if (!GetMessageBox().AskOpenFiles(GetAppSettings()->GetInitialDialogFolder(GetActiveDocumentFolder()), paths, readOnly) || !app)
            return true;
        for (const wxString& path : paths) {
            // The result is cast so the read-only choice is applied only to editor documents; a
            // failed open gives null and is skipped.
            auto* doc = wxDynamicCast(app->OpenDocumentFile(path), CQuilletEditorDoc);
            TovView* view = doc ? doc->GetTovView() : nullptr;
            // Unchecked, a file that is read-only on disk stays read-only.
            if (view && readOnly)
                view->Send(SCI_SETREADONLY, 1);
        }
        // The notebook is repainted once after all the files are opened.
        if (auto* client = GetClientWindow())
            client->Refresh();
        return true;
    }
    case cmd::ID_FILE_SAVE_ALL:
        SaveAll();
        return true;
    case cmd::ID_FILE_RELOAD:
        ReloadActiveDocument();
        return true;
    case cmd::ID_FILE_RENAME:
        RenameActiveDocument();
        return true;
    case cmd::ID_FILE_DELETE:
        DeleteActiveDocument();
        return true;
    case cmd::ID_TAB_SELECT:
        SelectInPane(true);
        return true;
    case cmd::ID_TAB_CLOSE:
        if (wxDocument* doc = GetActiveChildDocument())
            doc->GetDocumentManager()->CloseDocument(doc);
        if (m_panOpenedDoc)
            m_panOpenedDoc->RebuildList();
        return true;
    case cmd::ID_CLOSE_OTHERS:
        CloseOthers();
        return true;
    case cmd::ID_OPEN_CONTAINING_FOLDER:
        OpenContainingFolder();
        return true;
    case cmd::ID_COPY_FILE_PATH:
        CopyFilePath();
        return true;
    case cmd::ID_ADD_TO_FAVORITE: {
        TovDoc* doc = ActiveEditorDocument();
        // Remote documents cannot be favourites, which matches the way the update handler disables
        // the command for them.
        if (!doc || doc->IsRemote())
            return true;
        if (doc->GetFilename().empty())
            GetMessageBox().Report("Error: Cannot add memory file into favorite.", wxICON_WARNING);
        else
            GetAppSettings()->AddFavorite(doc->GetFilename());
        return true;
    }
    case cmd::ID_ADD_TO_FAVORITES: {
        const wxString address = m_addressCombo ? m_addressCombo->GetValue() : wxString();
        // The address box's current text is only added when it names something that exists.
        if (address.empty() || !FileExists(address))
            GetMessageBox().Report("Specific location does not exist.", wxICON_WARNING);
        else
            GetAppSettings()->AddFavorite(address);
        return true;
    }
    case cmd::ID_EDIT_FAVORITES:
        EditFavorites();
        return true;
    case cmd::ID_MINIMIZE_ALL:
        // Document windows are tabs of this window: they go out of sight with it.
        Iconize(true);
        return true;
    case cmd::ID_MAXIMIZE_WINDOW:
        Maximize(true);
        return true;
    case cmd::ID_HELP_CONTENTS:
        ShowHelpTopic("Welcome.html");
        return true;
    case cmd::ID_SUPPORT_CENTER:
        wxLaunchDefaultBrowser(kSupportPage);
        return true;
    case cmd::ID_REPORT_BUG:
        wxLaunchDefaultBrowser(kBugReportPage);
        return true;
    case cmd::ID_SEND_FEEDBACK:
        wxLaunchDefaultBrowser(kFeedbackPage);
        return true;
    // False tells the caller that this ID is not one of these commands, so another handler can
    // take it.
    default:
        return false;
    }
}

bool CMainFrame::OnUpdateFileCommand(wxUpdateUIEvent& event)
{
    const int id = event.GetId();
    if (id >= cmd::ID_FILE_MRU_FIRST && id <= cmd::ID_FILE_MRU_LAST) {
        // A recent-file item is enabled only within the leading non-empty entries; for a count of
        // 3, slots 0 to 2 are enabled.
        event.Enable(static_cast<size_t>(id - cmd::ID_FILE_MRU_FIRST) < RecentFileCount());
        return true;
    }
    if (id >= cmd::ID_FAVORITE_FIRST && id <= cmd::ID_FAVORITE_LAST) {
        // A favourite item is enabled only while its index is inside the favourites list.
        event.Enable(static_cast<size_t>(id - cmd::ID_FAVORITE_FIRST) < GetAppSettings()->favorites.size());
        return true;
    }
    TovDoc* doc = ActiveEditorDocument();
    switch (id) {
    case cmd::ID_FILE_RELOAD:
    case cmd::ID_FILE_RENAME:
    case cmd::ID_FILE_DELETE:
        // These three commands only need an active editor document here; the in-memory and remote
        // cases are dealt with when the command runs.
        event.Enable(doc != nullptr);
        return true;
    case cmd::ID_FILE_SAVE_TO_FTP:
        // Needs a connection of the FTP pane.
        event.Enable(doc != nullptr && m_panFTP && m_panFTP->IsConnected());
        return true;
    case cmd::ID_CLOSE_OTHERS:
        // Closing the others needs at least two tabs.
        event.Enable(GetClientWindow() && GetClientWindow()->GetPageCount() > 1);
        return true;
    case cmd::ID_OPEN_CONTAINING_FOLDER:
        // This checks any active document for a file name, not only editor documents, unlike the
        // other cases above.
        event.Enable(GetActiveChildDocument() && !GetActiveChildDocument()->GetFilename().empty());
        return true;
    case cmd::ID_ADD_TO_FAVORITE:
        event.Enable(doc && !doc->IsRemote());
        return true;
    case cmd::ID_TAB_SELECT:
    case cmd::ID_TAB_CLOSE:
    case cmd::ID_COPY_FILE_PATH:
    case cmd::ID_ADD_TO_FAVORITES:
    case cmd::ID_EDIT_FAVORITES:
    case cmd::ID_MINIMIZE_ALL:
    case cmd::ID_MAXIMIZE_WINDOW:
    case cmd::ID_HELP_CONTENTS:
    case cmd::ID_SUPPORT_CENTER:
    case cmd::ID_REPORT_BUG:
    case cmd::ID_SEND_FEEDBACK:
        event.Enable(true);
        return true;
    default:
        // False lets another update handler set the state of this ID.
        return false;
    }
}
