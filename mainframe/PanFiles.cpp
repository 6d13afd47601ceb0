/*
 * Lists the files of one folder in a list control and runs file commands on them. FillFileList
 * reads the folder, drops ignored extensions and sorts by name; AppendRow then keeps each Row in
 * m_rows and stores a pointer to it as the item data, which RowOfItem, sorting and every command
 * read back, so items and rows must be cleared together. Icons are cached per content type in
 * m_iconCache beside the image list, and both are reset when a folder is filled. Keys, the context
 * menu and the main window's edit commands all become wxEVT_MENU events handled by OnCommand. Copy
 * pastes run on PasteCopyWorker objects that report back through EVT_PASTE_COPY_DONE, while moves
 * run at once on the UI thread.
 */
#include "mainframe/PanFiles.h"

#include "core/AppSettings.h"
#include "core/CommandIds.h"
#include "core/FileOperations.h"
#include "core/MessageBoxes.h"
#include "core/Processes.h"
#include "editor/AppHost.h"
#include "editor/FrameHost.h"
#include "editor/TovDoc.h"
#include "editor/TovView.h"
#include "mainframe/DlgFileProperties.h"
#include "mainframe/FileClipboard.h"
#include "mainframe/MainFrame.h"
#include "mainframe/PanOpenedDoc.h"
#include "platform/FileNames.h"
#include "platform/ShellItems.h"
#include "res/ResIds.h"
#include "res/ResStrings.h"

#include <wx/artprov.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include <algorithm>

namespace {

// Queued to the pane by a copy worker's completion callback, with the PasteCopyReport as payload.
wxDEFINE_EVENT(EVT_PASTE_COPY_DONE, wxThreadEvent);

// The folder without trailing separators ("/" stays "/").
wxString TrimFolder(const wxString& folder)
{
    wxString f = folder;
    // The length check keeps the root from becoming empty; e.g. "/home/a//" becomes "/home/a" and
    // "/" stays "/".
    while (f.length() > 1 && f.EndsWith("/"))
        f.RemoveLast();
    return f;
}

wxString JoinPath(const wxString& folder, const wxString& name)
{
    wxString f = TrimFolder(folder);
    // The root is joined without an extra separator: "/" and "x" give "/x", "/home/" and "a.txt"
    // give "/home/a.txt".
    return f == "/" ? f + name : f + "/" + name;
}

// The extensions of the ignore list: comma-separated, blanks around them dropped,
// empty tokens skipped.
std::vector<wxString> IgnoredExtensions()
{
    std::vector<wxString> result;
    // Empty tokens are returned and dropped below, so " txt,,bak " gives {"txt", "bak"}; the later
    // match against these is case-sensitive.
    wxStringTokenizer tokens(GetAppSettings()->ignoreExtensionList, ",", wxTOKEN_RET_EMPTY_ALL);
    while (tokens.HasMoreTokens()) {
        wxString token = tokens.GetNextToken();
        token.Trim(true).Trim(false);
        if (!token.empty())
            result.push_back(token);
    }
    return result;
}

// The text after the last dot, unless the dot is the name's first character.
wxString ExtensionOf(const wxString& name)
{
    // Searched from the end: "a.tar.gz" gives "gz"; -1 (no dot) and 0 (".bashrc") give an empty
    // extension, and "notes." gives an empty text after the dot.
    int dot = name.Find('.', true);
    if (dot <= 0)
        return wxString();
    return name.Mid(dot + 1);
}

wxString FormatModified(time_t t)
{
    // 0 is what FillFileList stores when the modification time is not valid, so such rows get an
    // empty cell.
    if (t == 0)
        return wxString();
    wxDateTime dt(t);
    return dt.FormatDate() + " " + dt.Format("%H:%M");
}

wxWindow* DialogParent(wxWindow* pane)
{
    // Without a main frame, dialogs hang off the pane's own top-level window.
    if (CMainFrame* frame = GetMainFrame())
        return frame;
    return wxGetTopLevelParent(pane);
}

}  // namespace

PanFiles::PanFiles(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN)
{
    // 16x16 with masks, starting empty; the pane deletes it in its destructor, since the list does
    // not own it.
    m_images = new wxImageList(16, 16, true, 0);
    long style = wxBORDER_NONE | wxWANTS_CHARS;
    // The first view follows the settings; report view also gets its three columns from
    // BuildColumns.
    style |= GetAppSettings()->showDetailFileView ? wxLC_REPORT : wxLC_LIST;
    m_list = new wxListCtrl(this, 208, wxDefaultPosition, wxDefaultSize, style);
    m_list->SetImageList(m_images, wxIMAGE_LIST_SMALL);
    BuildColumns();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);

    // Key and click handlers sit on the list; menu commands are bound on the pane, which is where
    // RunCommand and PopupMenu send them.
    m_list->Bind(wxEVT_KEY_DOWN, &PanFiles::OnKeyDown, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &PanFiles::OnItemActivated, this);
    m_list->Bind(wxEVT_LIST_COL_CLICK, &PanFiles::OnColumnClick, this);
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &PanFiles::OnContextMenu, this);
    m_list->Bind(wxEVT_RIGHT_UP, &PanFiles::OnRightClick, this);
    Bind(wxEVT_MENU, &PanFiles::OnCommand, this);
    Bind(EVT_PASTE_COPY_DONE, &PanFiles::OnCopyFinished, this);
}

PanFiles::~PanFiles()
{
    // Running copies stop at the next entry; their completion events die with us.
    m_workers.clear();
    delete m_images;
}

void PanFiles::BuildColumns()
{
    // Columns exist only in report view and are added once; view switches and SizeColumns call
    // this again safely.
    if (!m_list->InReportView() || m_list->GetColumnCount() > 0)
        return;
    m_list->AppendColumn("File");
    m_list->AppendColumn("Date Modified");
    m_list->AppendColumn("Size");
}

bool PanFiles::IsDetailView() const { return m_list->InReportView(); }

void PanFiles::SizeColumns(int file, int date, int size)
{
    // In list view the widths are ignored and m_columnsSized stays as it was.
    if (!m_list->InReportView())
        return;
    BuildColumns();
    m_list->SetColumnWidth(kColumnFile, file);
    m_list->SetColumnWidth(kColumnDate, date);
    m_list->SetColumnWidth(kColumnSize, size);
    m_columnsSized = true;
}

void PanFiles::SetViewMode(bool detail)
{
    // The setting is stored even when the view already matches, so it always follows the last
    // choice.
    GetAppSettings()->showDetailFileView = detail;
    if (detail == m_list->InReportView())
        return;
    // Both style bits are set so that exactly one of list and report mode is on.
    m_list->SetSingleStyle(wxLC_LIST, !detail);
    m_list->SetSingleStyle(wxLC_REPORT, detail);
    BuildColumns();
    // The rows are built again so that the detail cells are filled.
    Refresh();
    if (detail) {
        // Each column fits its content, or its header when the list has no rows.
        for (int c = 0; c < m_list->GetColumnCount(); ++c)
            m_list->SetColumnWidth(c, m_list->GetItemCount() ? wxLIST_AUTOSIZE : wxLIST_AUTOSIZE_USEHEADER);
    }
}

// ---------------------------------------------------------------------------
// Filling

void PanFiles::ClearList()
{
    // Items and rows go together: each item's data points into m_rows.
    m_list->DeleteAllItems();
    m_rows.clear();
}

int PanFiles::IconIndexFor(const wxString& path)
{
    // With file icons turned off the type stays empty, so after the first file every file hits the
    // same cache entry.
    std::string type;
    if (GetAppSettings()->showFileIcon)
        type = platform::ContentTypeOfFile(platform::PathBytes(path), false);
    // First lookup: this exact content type was already seen.
    for (const auto& cached : m_iconCache) {
        if (cached.first == type)
            return cached.second;
    }
    // Many types share a picture (most text types show the theme's generic
    // text icon): the theme is asked which of the type's names it has, and each
    // picture is loaded once.
    std::vector<std::string> names;
    if (!type.empty())
        names = platform::IconNamesOfContentType(type);
    const std::string chosen = platform::FirstThemeIconName(names);
    const std::string iconKey = chosen.empty() ? std::string() : "icon:" + chosen;
    // Second lookup: another type already loaded the same theme picture, so this type is recorded
    // as sharing its index.
    for (const auto& cached : m_iconCache) {
        if (!iconKey.empty() && cached.first == iconKey) {
            // Copied first: adding to the cache may move its elements.
            const int index = cached.second;
            m_iconCache.emplace_back(type, index);
            return index;
        }
    }
    wxBitmap bitmap;
    // Fallback order: the theme's chosen name, then each of the type's names, then the generic
    // file bitmap.
    if (!chosen.empty())
        bitmap = wxArtProvider::GetBitmap(wxString::FromUTF8(chosen.c_str()), wxART_LIST, wxSize(16, 16));
    for (size_t i = 0; !bitmap.IsOk() && i < names.size(); ++i)
        bitmap = wxArtProvider::GetBitmap(wxString::FromUTF8(names[i].c_str()), wxART_LIST, wxSize(16, 16));
    if (!bitmap.IsOk())
        bitmap = wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_LIST, wxSize(16, 16));
    int index = -1;
    if (bitmap.IsOk()) {
        // Pictures of other sizes are rescaled so they fit the 16x16 image list.
        if (bitmap.GetWidth() != 16 || bitmap.GetHeight() != 16)
            bitmap = wxBitmap(bitmap.ConvertToImage().Rescale(16, 16, wxIMAGE_QUALITY_HIGH));
        index = m_images->Add(bitmap);
    }
    // Recorded under the type and under the "icon:" key, which keeps icon names apart from type
    // strings in the same vector; -1 means no picture.
    m_iconCache.emplace_back(type, index);
    if (!iconKey.empty())
        m_iconCache.emplace_back(iconKey, index);
    return index;
}

void PanFiles::FillFileList(const wxString& folder)
{
    // Repaints are held back until the refill ends.
    wxWindowUpdateLocker noUpdates(m_list);
    ClearList();
    // The folder is recorded before the empty check, so an empty folder leaves an empty list that
    // Refresh and Paste both see as no folder.
    m_currentFolder = folder;
    if (folder.empty())
        return;
    const std::vector<wxString> ignored = IgnoredExtensions();
    // Images are dropped per folder so the image list does not grow across folders; IconIndexFor
    // loads them again as rows are added.
    m_images->RemoveAll();
    m_iconCache.clear();

    const wxString base = TrimFolder(folder);
    wxDir dir;
    {
        // A missing or unreadable folder gives an empty list without log messages.
        wxLogNull quiet;
        if (!wxDir::Exists(base) || !dir.Open(base))
            return;
    }
    std::vector<Row> rows;
    wxString name;
    // Files only, no folders; hidden files only when shown, and m_filter is the wildcard mask
    // applied by wxDir.
    int flags = wxDIR_FILES | (m_showHidden ? wxDIR_HIDDEN : 0);
    for (bool more = dir.GetFirst(&name, m_filter, flags); more; more = dir.GetNext(&name)) {
        if (name == "." || name == "..")
            continue;
        const wxString ext = ExtensionOf(name);
        // The match is exact in case: an ignore entry "txt" does not hide "A.TXT".
        if (!ext.empty() && std::find(ignored.begin(), ignored.end(), ext) != ignored.end())
            continue;
        Row row;
        row.path = JoinPath(base, name);
        row.name = name;
        wxFileName fn(row.path);
        wxLogNull quiet;
        // A size or time that cannot be read becomes 0, so the row is still listed.
        row.size = fn.GetSize();
        if (row.size == wxInvalidSize)
            row.size = 0;
        wxDateTime modified = fn.GetModificationTime();
        row.modified = modified.IsValid() ? modified.GetTicks() : 0;
        rows.push_back(std::move(row));
    }
    // Case-insensitive first, then case-sensitive for names differing only in case: "readme",
    // "Readme", "apple" become "apple", "Readme", "readme".
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const int c = a.name.CmpNoCase(b.name);
        return c != 0 ? c < 0 : a.name.Cmp(b.name) < 0;
    });
    for (Row& row : rows)
        AppendRow(std::move(row));
}

void PanFiles::AppendRow(Row row)
{
    const long index = m_list->GetItemCount();
    // The icon is looked up before the row is moved away.
    const int image = IconIndexFor(row.path);
    // The unique_ptr keeps the Row at a fixed address while m_rows grows, so the pointer stored in
    // the item stays valid until ClearList.
    m_rows.push_back(std::make_unique<Row>(std::move(row)));
    Row* stored = m_rows.back().get();
    long item = m_list->InsertItem(index, platform::DisplayPath(stored->name), image);
    m_list->SetItemPtrData(item, reinterpret_cast<wxUIntPtr>(stored));
    // Detail cells are filled only in report view; SetViewMode refills the list when switching, so
    // they appear then.
    if (m_list->InReportView()) {
        m_list->SetItem(item, kColumnDate, FormatModified(stored->modified));
        // Shown as a raw byte count, e.g. "1024 bytes".
        m_list->SetItem(item, kColumnSize, stored->size.ToString() + " bytes");
    }
    // After a refill, files still waiting to be moved by a paste are dimmed again.
    if (m_cutPending && std::find(m_cutList.begin(), m_cutList.end(), stored->path) != m_cutList.end())
        m_list->SetItemTextColour(item, wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
}

PanFiles::Row* PanFiles::RowOfItem(long item) const
{
    // Valid only for items made by AppendRow, whose data is a pointer into m_rows.
    return reinterpret_cast<Row*>(m_list->GetItemData(item));
}

long PanFiles::SelectionMark() const
{
    // The focused item wins when it is also selected; otherwise the first selected item, or -1
    // when nothing is selected.
    long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (item >= 0 && m_list->GetItemState(item, wxLIST_STATE_SELECTED))
        return item;
    return m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void PanFiles::Refresh()
{
    wxString selected;
    long mark = SelectionMark();
    // Only the mark's file is remembered, so after the refill just that one file is selected
    // again, and only if it still exists.
    if (mark >= 0)
        selected = RowOfItem(mark)->path;
    FillFileList(m_currentFolder);
    if (!selected.empty())
        SelectFileByPath(selected);
}

void PanFiles::SelectFileByPath(const wxString& path)
{
    for (long i = 0; i < m_list->GetItemCount(); ++i) {
        if (RowOfItem(i)->path == path) {
            // The loop does not stop at the first match; each row with this path is selected and
            // focused.
            m_list->SetItemState(i, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            // Scrolling waits until pending events are handled; the index is checked again because
            // the list may have been refilled in between.
            CallAfter([this, i] {
                if (i < m_list->GetItemCount())
                    m_list->EnsureVisible(i);
            });
        }
    }
}

std::vector<wxString> PanFiles::GetListedPaths() const
{
    std::vector<wxString> paths;
    for (long i = 0; i < m_list->GetItemCount(); ++i)
        paths.push_back(RowOfItem(i)->path);
    return paths;
}

std::vector<wxString> PanFiles::GetSelectedPaths() const
{
    std::vector<wxString> paths;
    for (long i = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = m_list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        paths.push_back(RowOfItem(i)->path);
    return paths;
}

// ---------------------------------------------------------------------------
// Sorting: by the values behind the cells, never by their formatted text

namespace {

// Handed to SortItems through its data argument; it lives on SortByColumn's stack, which is enough
// because the sort runs synchronously.
struct SortOrder {
    int column;
    bool ascending;
};

}  // namespace

int wxCALLBACK PanFiles::CompareRows(wxIntPtr a, wxIntPtr b, wxIntPtr data)
{
    // The item data are Row pointers from AppendRow, so sorting uses the stored values and not the
    // cell text.
    const auto* order = reinterpret_cast<const SortOrder*>(data);
    const auto* ra = reinterpret_cast<const Row*>(a);
    const auto* rb = reinterpret_cast<const Row*>(b);
    int c = 0;
    switch (order->column) {
    case kColumnDate: c = ra->modified < rb->modified ? -1 : (ra->modified > rb->modified ? 1 : 0); break;
    case kColumnSize: c = ra->size < rb->size ? -1 : (ra->size > rb->size ? 1 : 0); break;
    // The File column and any other value fall through to the name comparison.
    default: break;
    }
    // Ties fall back to the same case-insensitive then case-sensitive order as FillFileList.
    if (c == 0)
        c = ra->name.CmpNoCase(rb->name);
    if (c == 0)
        c = ra->name.Cmp(rb->name);
    // Descending negates the whole result, the name tie-break included.
    return order->ascending ? c : -c;
}

void PanFiles::SortByColumn(int column)
{
    // Only the three columns File, Date Modified and Size sort.
    if (column < 0 || column > 2)
        return;
    // Each column keeps its own direction: a click sorts with the stored direction and flips it,
    // so the next click on that column sorts the other way.
    SortOrder order{column, m_sortAscending[column]};
    m_sortAscending[column] = !m_sortAscending[column];
    m_list->SortItems(CompareRows, reinterpret_cast<wxIntPtr>(&order));
    // The header arrow exists only in report view.
    if (m_list->InReportView())
        m_list->ShowSortIndicator(column, order.ascending);
}

void PanFiles::OnColumnClick(wxListEvent& event) { SortByColumn(event.GetColumn()); }

// ---------------------------------------------------------------------------
// Keys, clicks and the context menu

int PanFiles::KeyCommand(const wxKeyEvent& event) const
{
    const int key = event.GetKeyCode();
    // Modifiers must match exactly, so Shift+Delete or Ctrl+Shift+C give 0 and fall through.
    if (event.GetModifiers() == wxMOD_NONE) {
        switch (key) {
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER: return cmd::ID_FILES_OPEN;
        case WXK_F2: return cmd::ID_FILES_RENAME;
        case WXK_DELETE:
        case WXK_NUMPAD_DELETE: return cmd::ID_FILES_DELETE;
        // Without a tab target 0 is returned, so the key is skipped and the list's default
        // handling applies.
        case WXK_TAB: return m_tabTarget ? kTabKey : 0;
        default: return 0;
        }
    }
    if (event.GetModifiers() == wxMOD_CONTROL) {
        switch (key) {
        case 'C': return cmd::ID_FILES_COPY;
        case 'X': return cmd::ID_FILES_CUT;
        case 'V': return cmd::ID_FILES_PASTE;
        default: return 0;
        }
    }
    return 0;
}

void PanFiles::RunCommand(int command)
{
    // kTabKey is not a menu command: it only moves the focus to the tab target.
    if (command == kTabKey) {
        if (m_tabTarget)
            m_tabTarget->SetFocus();
        return;
    }
    // Sent as a menu event to the pane so that keys, menus and edit commands all end in OnCommand.
    wxCommandEvent run(wxEVT_MENU, command);
    run.SetEventObject(this);
    ProcessWindowEvent(run);
}

void PanFiles::OnKeyDown(wxKeyEvent& event)
{
    // Unmapped keys such as arrows and typed letters are skipped to the list's own handling.
    if (const int command = KeyCommand(event))
        RunCommand(command);
    else
        event.Skip();
}

bool PanFiles::IsListFocus(wxWindow* focus) const
{
    // IsDescendant also accepts the list itself.
    return m_list && m_list->IsDescendant(focus);
}

bool PanFiles::HandleOwnKey(wxWindow* focus, const wxKeyEvent& event)
{
    // Returns true only when the focus is in the list and the key maps to a command, which is then
    // run.
    if (!IsListFocus(focus))
        return false;
    const int command = KeyCommand(event);
    if (command)
        RunCommand(command);
    return command != 0;
}

namespace {

// The list's own command for an editing command of the main window.
int FileCommandFor(int editCommand)
{
    switch (editCommand) {
    case cmd::ID_EDIT_COPY: return cmd::ID_FILES_COPY;
    case cmd::ID_EDIT_CUT: return cmd::ID_FILES_CUT;
    case cmd::ID_EDIT_PASTE: return cmd::ID_FILES_PASTE;
    case cmd::ID_EDIT_CLEAR: return cmd::ID_FILES_DELETE;
    default: return 0;
    }
}

}  // namespace

bool PanFiles::HasEditCommand(wxWindow* focus, int command) const
{
    return IsListFocus(focus) && FileCommandFor(command) != 0;
}

bool PanFiles::CanRunEditCommand(wxWindow* focus, int command)
{
    // Copy, cut and clear need the focus in the list and a mapped command.
    if (!HasEditCommand(focus, command))
        return false;
    // Paste looks at the clipboard itself when it runs.
    if (command == cmd::ID_EDIT_PASTE)
        return !m_currentFolder.empty();
    // Copy, cut and delete need at least one selected row.
    return m_list->GetSelectedItemCount() > 0;
}

void PanFiles::RunEditCommand(wxWindow* focus, int command)
{
    if (HasEditCommand(focus, command))
        RunCommand(FileCommandFor(command));
}

void PanFiles::OnItemActivated(wxListEvent&)
{
    // Double-click: the row at the selection mark.
    long mark = SelectionMark();
    // Opens only the row at the selection mark; without an app host nothing happens.
    if (mark >= 0 && GetAppHost())
        GetAppHost()->OpenDocumentFile(RowOfItem(mark)->path);
}

void PanFiles::OnContextMenu(wxListEvent&) { ShowContextMenu(); }

void PanFiles::OnRightClick(wxMouseEvent& event)
{
    // A click below the rows: the menu of the folder itself.
    int flags = 0;
    // A negative hit means no row is under the click; clearing every selection makes
    // ShowContextMenu offer the folder menu.
    if (m_list->HitTest(event.GetPosition(), flags) < 0) {
        for (long i = 0; i < m_list->GetItemCount(); ++i)
            m_list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
        ShowContextMenu();
    } else {
        // A click on a row is left to the list, whose item right-click event shows the menu with
        // the selection kept.
        event.Skip();
    }
}

void PanFiles::ShowContextMenu()
{
    wxMenu menu;
    // CommandToWxId gives the menu id and OnCommand maps it back with WxIdToCommand; the text
    // after the tab shows the shortcut.
    auto add = [&menu](int id, const char* text) { return menu.Append(CommandToWxId(id), text); };
    if (m_list->GetSelectedItemCount() == 0) {
        // Paste is enabled only while the clipboard holds files.
        add(cmd::ID_FILES_PASTE, "Paste\tCtrl+V")->Enable(ClipboardHasFiles());
        menu.AppendSeparator();
        add(cmd::ID_FILES_OPEN_FOLDER, "Open Containing Folder");
    } else {
        add(cmd::ID_FILES_OPEN, "Open\tEnter");
        add(cmd::ID_FILES_SHELL_EXECUTE, "Shell Execute");
        menu.AppendSeparator();
        add(cmd::ID_FILES_DELETE, "Delete\tDel");
        add(cmd::ID_FILES_COPY, "Copy\tCtrl+C");
        add(cmd::ID_FILES_CUT, "Cut\tCtrl+X");
        add(cmd::ID_FILES_RENAME, "Rename\tF2");
        menu.AppendSeparator();
        add(cmd::ID_FILES_OPEN_FOLDER, "Open Containing Folder");
        add(cmd::ID_FILES_COPY_PATH, "Copy File Path to Clipboard");
        add(cmd::ID_FILES_ADD_FAVORITE, "Add to Favorite");
        menu.AppendSeparator();
        add(cmd::ID_FILES_PROPERTIES, "Properties");
    }
    PopupMenu(&menu);
}

void PanFiles::OnCommand(wxCommandEvent& event)
{
    // An exception from any command is shown in an error box instead of leaving the event handler.
    try {
        switch (WxIdToCommand(event.GetId())) {
        case cmd::ID_FILES_OPEN: OpenSelected(); break;
        case cmd::ID_FILES_SHELL_EXECUTE: ShellExecuteSelected(); break;
        case cmd::ID_FILES_DELETE: DeleteSelected(); break;
        case cmd::ID_FILES_RENAME: RenameSelected(); break;
        case cmd::ID_FILES_PROPERTIES: ShowProperties(); break;
        case cmd::ID_FILES_COPY: CopyOrCut(false); break;
        case cmd::ID_FILES_CUT: CopyOrCut(true); break;
        case cmd::ID_FILES_PASTE: Paste(); break;
        case cmd::ID_FILES_OPEN_FOLDER:
            if (!m_currentFolder.empty())
                LaunchProcess(m_currentFolder);
            break;
        case cmd::ID_FILES_COPY_PATH: CopyPathToClipboard(); break;
        case cmd::ID_FILES_ADD_FAVORITE: {
            long mark = SelectionMark();
            if (mark >= 0)
                GetAppSettings()->AddFavorite(RowOfItem(mark)->path);
            break;
        }
        // Other ids are skipped so a parent handler can take them.
        default: event.Skip(); break;
        }
    } catch (const std::exception& e) {
        GetMessageBox().Report(platform::DisplayText(e.what()), wxICON_ERROR);
    }
}

// ---------------------------------------------------------------------------
// File commands

void PanFiles::OpenSelected()
{
    IAppHost* app = GetAppHost();
    if (!app)
        return;
    // Every selected file is opened, unlike Shell Execute, which uses only the selection mark.
    for (const wxString& path : GetSelectedPaths())
        app->OpenDocumentFile(path);
}

void PanFiles::ShellExecuteSelected()
{
    long mark = SelectionMark();
    if (mark >= 0)
        LaunchProcess(RowOfItem(mark)->path);
}

void PanFiles::DeleteSelected()
{
    const std::vector<wxString> paths = GetSelectedPaths();
    if (paths.empty())
        return;
    // Only batches of two or more are confirmed here; the second argument of RecycleFile tells it
    // whether it is part of such a batch.
    if (paths.size() >= 2 && !ConfirmRecycleItems(paths.size()))
        return;
    bool deleted = false;
    for (const wxString& path : paths)
        deleted = RecycleFile(path, paths.size() >= 2) || deleted;
    if (deleted)
        Refresh();
}

void PanFiles::RenameSelected()
{
    const std::vector<wxString> paths = GetSelectedPaths();
    if (paths.empty())
        return;
    // Only the first selected file is renamed.
    const wxString path = paths.front();
    CMainFrame* frame = GetMainFrame();
    PanOpenedDoc* opened = frame ? frame->m_panOpenedDoc : nullptr;
    // The open document is found before the rename, while it is still known under the old path.
    wxDocument* doc = frame ? PanOpenedDoc::FindDocument(path, false) : nullptr;
    wxString newPath = RenameFileWithDialog(path);
    newPath.Trim(true).Trim(false);
    // A cancelled dialog or an unchanged name does nothing more.
    if (newPath.empty() || newPath == path)
        return;
    // Only an open TovDoc is retargeted to the new path, and its bookmarks with it; other document
    // types are not.
    if (auto* tovDoc = wxDynamicCast(doc, TovDoc)) {
        tovDoc->SetPathName(newPath, true);
        if (TovView* view = tovDoc->GetTovView(); view && GetBookmarkPane())
            GetBookmarkPane()->UpdateBookmarkPaths(view, newPath);
    }
    if (opened)
        opened->RebuildList();
    // Refilled rather than refreshed, since the old selected path no longer exists; the renamed
    // file is selected instead.
    FillFileList(m_currentFolder);
    SelectFileByPath(newPath);
}

void PanFiles::ShowProperties()
{
    const std::vector<wxString> paths = GetSelectedPaths();
    if (paths.empty())
        return;
    // Shows only the first selected file.
    DlgFileProperties dialog(DialogParent(this), paths.front());
    dialog.ShowModal();
}

void PanFiles::CopyPathToClipboard()
{
    long mark = SelectionMark();
    if (mark < 0)
        return;
    wxClipboardLocker lock;
    // If the clipboard cannot be opened, nothing is copied and nothing is reported.
    if (!lock)
        return;
    if (!wxTheClipboard->SetData(new wxTextDataObject(platform::PathForPasting(RowOfItem(mark)->path))))
        GetMessageBox().Report("Error in accessing the clipboard", wxICON_ERROR);
}

// ---------------------------------------------------------------------------
// Copy, cut and paste

void PanFiles::ClearCutMarks()
{
    m_cutPending = false;
    m_cutList.clear();
    // Every row goes back to the list's text colour, not only the cut ones.
    for (long i = 0; i < m_list->GetItemCount(); ++i)
        m_list->SetItemTextColour(i, m_list->GetTextColour());
}

void PanFiles::CopyOrCut(bool cut)
{
    const std::vector<wxString> paths = GetSelectedPaths();
    {
        wxBusyCursor wait;
        // An empty selection empties the clipboard instead of putting files on it.
        if (paths.empty())
            ClearClipboard();
        else
            PutFilesOnClipboard(paths, cut);
    }
    // Any new copy or cut drops the dimming of an earlier cut.
    if (m_cutPending)
        ClearCutMarks();
    // A copy, or a cut of nothing, leaves no cut pending.
    if (!cut || paths.empty())
        return;
    m_cutPending = true;
    m_cutList = paths;
    // Cut rows are shown dimmed until the paste or the next copy.
    const wxColour dim = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    // The selected rows are exactly the paths that were just cut.
    for (long i = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = m_list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        m_list->SetItemTextColour(i, dim);
}

void PanFiles::Paste()
{
    if (m_currentFolder.empty())
        return;
    std::vector<wxString> paths;
    bool markedCut = false;
    // markedCut reports whether the clipboard list was marked as a cut by another program.
    if (!ReadFilesFromClipboard(paths, &markedCut)) {
        // No file list: the clipboard keeps whatever it holds.
        if (m_cutPending)
            ClearCutMarks();
        return;
    }
    // Our own cut moves only while the clipboard still holds exactly what was cut;
    // a cut made in the desktop file manager moves as well.
    const bool move = (m_cutPending && paths == m_cutList) || markedCut;
    // e.g. rows cut here and then replaced on the clipboard by a copy elsewhere give a plain copy,
    // as the lists no longer match.
    const bool ok = move ? PasteAsMove(paths) : PasteAsCopy(paths);
    if (ok) {
        if (move)
            ClearClipboard();  // the files are gone from where the list pointed
        Refresh();
    } else {
        // A failed or cancelled paste empties the clipboard too.
        ClearClipboard();
    }
    if (m_cutPending)
        ClearCutMarks();
}

namespace {

bool AskOverwrite(const wxString& target)
{
    // True only for the first button, Overwrite.
    return GetMessageBox().Ask(wxFileName(target).GetFullName() + " already existed.", wxString(), wxICON_QUESTION,
                               {LoadResString(IDS_BTN_OVERWRITE), LoadResString(IDS_BTN_CANCEL)}) == 0;
}

bool PathExists(const wxString& path)
{
    // A link is tested itself, not its target, so a dangling link still counts as existing.
    return wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

}  // namespace

bool PanFiles::PasteAsCopy(const std::vector<wxString>& paths)
{
    std::vector<PasteCopyWorker::Item> items;
    for (const wxString& source : paths) {
        // Every item is checked before any copy starts, so the first error or refused overwrite
        // stops the whole paste with nothing copied.
        if (IsSameOrInsideFolder(m_currentFolder, source)) {
            GetMessageBox().Report("Error: Cannot copy folder to subfolder.", wxICON_ERROR);
            return false;
        }
        // The target keeps the source's last name; TrimFolder makes "/x/dir/" give "dir" rather
        // than an empty name.
        const wxString target = JoinPath(m_currentFolder, wxFileName(TrimFolder(source)).GetFullName());
        if (IsSameOrInsideFolder(target, source)) {
            GetMessageBox().Report("Error: source and destination are the same.", wxICON_ERROR);
            return false;
        }
        if (PathExists(target) && !AskOverwrite(target))
            return false;
        items.push_back({source, target});
    }
    // An empty file list counts as success and starts no worker.
    if (items.empty())
        return true;
    // One worker copies the whole paste; the list is refreshed when it is done.
    auto done = [handler = static_cast<wxEvtHandler*>(this)](const PasteCopyReport& report) {
        // Runs on the worker's thread; wxQueueEvent posts the event to the pane and takes
        // ownership of it.
        auto* event = new wxThreadEvent(EVT_PASTE_COPY_DONE);
        event->SetPayload(report);
        wxQueueEvent(handler, event);
    };
    // The worker is owned by m_workers until OnCopyFinished erases it once finished, or the
    // destructor clears the list.
    m_workers.push_back(std::make_unique<PasteCopyWorker>(std::move(items), done));
    return true;
}

bool PanFiles::PasteAsMove(const std::vector<wxString>& paths)
{
    // Moves run one at a time on the UI thread; an error stops the rest, and files already moved
    // stay moved.
    for (const wxString& source : paths) {
        const wxString target = JoinPath(m_currentFolder, wxFileName(TrimFolder(source)).GetFullName());
        const bool exists = PathExists(target);
        // Target and source inside each other means the same path, so moving onto itself is
        // refused.
        if (exists && IsSameOrInsideFolder(target, source) && IsSameOrInsideFolder(source, target)) {
            GetMessageBox().Report("Error: source and destination are the same.", wxICON_ERROR);
            return false;
        }
        if (IsSameOrInsideFolder(m_currentFolder, source)) {
            GetMessageBox().Report("Error: Cannot copy folder to subfolder.", wxICON_ERROR);
            return false;
        }
        // Declining the overwrite stops here; earlier items are already moved.
        if (exists && !AskOverwrite(target))
            return false;
        wxString error;
        if (!MovePathReplacing(source, target, &error)) {
            // The text from MovePathReplacing follows the general message.
            GetMessageBox().Report(
                (exists ? "Error: Unable to overwrite the file.\n" : "Error: Unable to move the file.\n") + error,
                wxICON_ERROR);
            return false;
        }
    }
    return true;
}

void PanFiles::OnCopyFinished(wxThreadEvent& event)
{
    // The report is copied out of the event before the workers are pruned.
    const PasteCopyReport report = event.GetPayload<PasteCopyReport>();
    // The finished workers are joined here; their threads have ended or are ending.
    m_workers.erase(std::remove_if(m_workers.begin(), m_workers.end(),
                                   [](const std::unique_ptr<PasteCopyWorker>& w) { return w->IsFinished(); }),
                    m_workers.end());
    Refresh();
    if (CMainFrame* frame = GetMainFrame())
        frame->SetStatusText(wxString::Format("Paste finished: %zu files copied.", report.filesCopied));
    if (!report.failures.empty()) {
        wxString text = "Some files could not be copied:";
        // At most 20 failures are listed: 25 failures give 20 lines and "... and 5 more".
        const size_t shown = std::min<size_t>(report.failures.size(), 20);
        for (size_t i = 0; i < shown; ++i)
            text += "\n" + report.failures[i];
        if (report.failures.size() > shown)
            text += wxString::Format("\n... and %zu more", report.failures.size() - shown);
        GetMessageBox().Report(text, wxICON_ERROR);
    }
    // The optional callback runs last, after the list and the status bar are updated.
    if (m_copyDone)
        m_copyDone(report);
}
