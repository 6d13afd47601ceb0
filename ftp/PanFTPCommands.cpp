// The FTP pane's commands on list entries: create, rename, delete, move,
// download and permissions.
#include "ftp/PanFTP.h"

#include "core/MessageBoxes.h"
#include "editor/TovDoc.h"
#include "core/CommandIds.h"
#include "ftp/FtpListReader.h"
#include "ftp/FtpPaneHost.h"
#include "controls/TovListBox.h"

#include <wx/docview.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

namespace {

// One entry of a remote listing. ListEntries sets `folder` only when the listed permission text
// starts with 'd', so a link to a folder keeps `folder` false and is handled as a file.
struct RemoteEntry {
    wxString name;  // as the server names it
    bool folder;    // a real folder: links are not
};

// The entry of `name` among `entries`, or null.
const RemoteEntry* FindEntry(const std::vector<RemoteEntry>& entries, const wxString& name)
{
    // This is a linear search with an exact, case-sensitive comparison. The first match wins, and
    // an empty vector gives null.
    for (const RemoteEntry& entry : entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

// On the worker: the entries of a remote folder, hidden ones included where the
// server lists them. False when it cannot be listed, or only in part (the
// connection's error says why).
bool ListEntries(FtpConnection& connection, const wxString& folder, std::vector<RemoteEntry>& entries)
{
    // The vector is cleared first, so after a failure the caller holds no entries rather than old
    // ones. OnMove relies on this: a failed listing means no target is treated as existing.
    entries.clear();
    FtpListReader reader(&connection);
    reader.SetAskLongListing(false);
    // A first attempt with the second flag set. If it fails for a reason other than a lost
    // connection or a cancel, the listing is tried once more with the flag cleared.
    bool started = reader.StartList("*", true, folder);
    if (!started && !IsConnectionLost(connection.LastError()) && connection.LastError().code != ftperr::kCancelled)
        started = reader.StartList("*", false, folder);
    // A listing that could not start because the server reported no files counts as success with
    // no entries. Any other error is a failure.
    if (!started)
        return connection.LastError().code == ftperr::kNoMoreFiles;
    while (reader.ParseListLine()) {
        // The raw name is kept exactly as listed, because later commands send it back to the
        // server. The dots entries are dropped, so recursion never walks into the folder itself or
        // its parent.
        if (!reader.IsDotsEntry())
            entries.push_back({reader.GetListRawName(), reader.Entry().permissions[0] == 'd'});
    }
    if (reader.Error().Failed())
        return false;
    // A truncated listing is turned into a kLimitReached error carrying the reader's message. What
    // SetError returns is passed back as the result.
    if (reader.LimitReached())
        return connection.SetError(ftperr::kLimitReached, reader.LimitMessage());
    return true;
}

bool HasEntry(const std::vector<RemoteEntry>& entries, const wxString& name)
{
    return FindEntry(entries, name) != nullptr;
}

// Gives the folder a trailing slash so a name can be appended. For example, "/pub" becomes
// "/pub/", while the root "/" stays "/" rather than becoming "//".
wxString AbsoluteFolder(const wxString& folder)
{
    return folder == "/" ? folder : folder + "/";
}

// On the worker: every entry below `path`, children before their folder, so
// that deleting them in this order empties each folder before it goes. Nothing
// is deleted here: a tree that passes the bounds is refused whole.
bool CollectRemoteTree(FtpConnection& connection, const wxString& path, int depth,
                       std::vector<RemoteEntry>& order)
{
    const FtpLimits& limits = GetFtpLimits();
    // The depth starts at 1 for the folder being deleted. So with a limit of 3, a folder three
    // levels below it (depth 4) stops the whole collection before anything is removed.
    if (depth > limits.treeDepth)
        return connection.SetError(ftperr::kLimitReached,
                                   wxString::Format("\"%s\" holds folders nested more than %d levels deep (a server "
                                                    "may show a folder inside itself); nothing was deleted.",
                                                    RemoteDisplayName(path), limits.treeDepth));
    std::vector<RemoteEntry> entries;
    // A listing failure anywhere in the tree aborts the whole collection, and the connection's
    // error says why.
    if (!ListEntries(connection, path, entries))
        return false;
    for (const RemoteEntry& entry : entries) {
        if (connection.AbortRequested())
            return connection.SetError(ftperr::kCancelled, "The transfer was cancelled.");
        // `order` is shared by every level of the recursion, so this bound applies to the whole
        // tree, not to one folder.
        if (order.size() >= limits.treeEntries)
            return connection.SetError(ftperr::kLimitReached,
                                       wxString::Format("\"%s\" holds more than %zu entries; nothing was deleted.",
                                                        RemoteDisplayName(path), limits.treeEntries));
        const wxString child = AbsoluteFolder(path) + entry.name;
        // The children are collected before the folder itself is pushed. For "/a" holding file "f"
        // and folder "s" with file "g", and listed in that order, the result is "/a/f", "/a/s/g",
        // "/a/s". "/a" itself is not in it.
        if (entry.folder && !CollectRemoteTree(connection, child, depth + 1, order))
            return false;
        order.push_back({child, entry.folder});
    }
    return true;
}

// On the worker: deletes a folder and everything in it.
bool DeleteTree(FtpConnection& connection, const wxString& path)
{
    // Refused before any listing, so a request to delete "/" removes nothing.
    if (path == "/")
        return connection.SetError(ftperr::kExtendedError, "The root folder is not deleted.");
    std::vector<RemoteEntry> order;
    if (!CollectRemoteTree(connection, path, 1, order))
        return false;
    // Files (and links, which are never followed) before the folders that hold them.
    for (const RemoteEntry& entry : order) {
        if (connection.AbortRequested())
            return connection.SetError(ftperr::kCancelled, "The transfer was cancelled.");
        // Each entry holds a full path, so the removal does not depend on the server's current
        // folder. The first failure stops the loop, and whatever was already removed stays
        // removed.
        if (!(entry.folder ? connection.RemoveDirectory(entry.name) : connection.Remove(entry.name)))
            return false;
    }
    // The folder itself is removed last, once everything it held has been removed.
    return connection.RemoveDirectory(path);
}

}  // namespace

long PanFTP::GetCommandRow() const
{
    // Prefers the focused row, but only if it is also selected. Otherwise it takes the first
    // selected row, and -1 means nothing is selected.
    long focused = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (focused >= 0 && m_list->GetItemState(focused, wxLIST_STATE_SELECTED))
        return focused;
    return m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

std::vector<long> PanFTP::GetSelectedRows() const
{
    std::vector<long> rows;
    // Walks the selection from the top, so the rows come back in ascending index order.
    for (long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = m_list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    return rows;
}

void PanFTP::OnUpdateListCommand(wxUpdateUIEvent& event)
{
    using namespace cmd;
    long row = GetCommandRow();
    size_t selected = GetSelectedRows().size();
    bool one = selected == 1;
    // Row 0 is excluded from most commands (the code names this case notDots). Item data 0 marks a
    // file and nonzero marks a folder, as CreateNewEntry sets it.
    bool notDots = row > 0;
    switch (event.GetId()) {
    case ID_FTP_OPEN:
        event.Enable(row >= 0 && one);
        break;
    case ID_FTP_DOWNLOAD:
        event.Enable(notDots && one && m_list->GetItemData(row) == 0);
        break;
    case ID_FTP_RENAME:
        event.Enable(notDots && one);
        break;
    case ID_FTP_MOVE:
        // Move is enabled for any selection whose command row is not row 0, whatever the count.
        // OnMove skips a ".." entry by name.
        event.Enable(notDots);
        break;
    case ID_FTP_DELETE:
        // With two or more rows selected, Delete stays enabled even when row 0 is the command row.
        // OnDelete stops on a ".." row.
        event.Enable(notDots || selected >= 2);
        break;
    case ID_FTP_CHANGE_PERMISSIONS:
        // Column 3 holds the permission text. At least 10 characters, as in "-rw-r--r--", is what
        // OnChangePermissions needs to keep special bits.
        event.Enable(notDots && one && m_list->GetItemText(row, 3).length() >= 10);
        break;
    default:
        // Ids not handled here are skipped so that other handlers can update them.
        event.Skip();
        break;
    }
}

void PanFTP::OnListRightClick(wxListEvent&)
{
    using namespace cmd;
    // No menu appears when nothing is selected. Whether each item is enabled comes from
    // OnUpdateListCommand through the same ids.
    if (GetCommandRow() < 0)
        return;
    wxMenu menu;
    menu.Append(CommandToWxId(ID_FTP_OPEN), "Open\tEnter");
    menu.Append(CommandToWxId(ID_FTP_DOWNLOAD), "Save As...");
    menu.Append(CommandToWxId(ID_FTP_RENAME), "Rename...\tF2");
    menu.Append(CommandToWxId(ID_FTP_MOVE), "Move...");
    menu.Append(CommandToWxId(ID_FTP_DELETE), "Delete\tDel");
    menu.Append(CommandToWxId(ID_FTP_CHANGE_PERMISSIONS), "Change File Permissions...");
    menu.AppendSeparator();
    menu.AppendCheckItem(CommandToWxId(ID_FTP_SHOW_HIDDEN), "Show Hidden Files");
    menu.Append(CommandToWxId(ID_FTP_REFRESH), "Refresh");
    PopupMenu(&menu);
}

bool PanFTP::RunListKey(const wxKeyEvent& event)
{
    // Only unmodified keys are handled, so Shift+Delete or Ctrl+F2 reach other handlers.
    if (event.GetModifiers() != wxMOD_NONE)
        return false;
    // The command handlers ignore their event, so an empty menu event is enough to call them
    // directly.
    wxCommandEvent command(wxEVT_MENU);
    switch (event.GetKeyCode()) {
    case WXK_F2:
        OnRename(command);
        return true;
    case WXK_DELETE:
        OnDelete(command);
        return true;
    case WXK_TAB:
        m_locationCombo->SetFocus();
        return true;
    default:
        return false;
    }
}

void PanFTP::OnListKeyDown(wxKeyEvent& event)
{
    // Keys that RunListKey did not take are passed on with Skip.
    if (!RunListKey(event))
        event.Skip();
}

bool PanFTP::IsListFocus(wxWindow* focus) const
{
    // The list check guards against a pane whose list does not exist yet. Focus inside the list,
    // not only on it, counts.
    return m_list && m_list->IsDescendant(focus);
}

bool PanFTP::HandleOwnKey(wxWindow* focus, const wxKeyEvent& event)
{
    return IsListFocus(focus) && RunListKey(event);
}

bool PanFTP::HasEditCommand(wxWindow* focus, int command) const
{
    // While the list has focus, the only edit command the pane claims is Clear, which deletes.
    return IsListFocus(focus) && command == cmd::ID_EDIT_CLEAR;
}

bool PanFTP::CanRunEditCommand(wxWindow* focus, int command)
{
    // Besides focus, deleting needs a connection and at least one selected row.
    return HasEditCommand(focus, command) && IsConnected() && GetCommandRow() >= 0;
}

void PanFTP::RunEditCommand(wxWindow* focus, int command)
{
    if (!HasEditCommand(focus, command))
        return;
    wxCommandEvent event(wxEVT_MENU);
    OnDelete(event);
}

// ---- Create and rename -------------------------------------------------------------------

void PanFTP::OnNewFolder(wxCommandEvent&)
{
    CreateNewEntry(true);
}

void PanFTP::OnNewFile(wxCommandEvent&)
{
    CreateNewEntry(false);
}

void PanFTP::CreateNewEntry(bool folder)
{
    // This serves both new folders and new files. `folder` selects which one and is stored as the
    // provisional row's item data.
    ClearOldError();
    // m_creating blocks a second request while the name dialog is open, because it is set before
    // AskName.
    if (!IsConnected() || m_creating)
        return;
    m_list->SetFocus();
    m_creating = true;
    wxString name;
    bool ok = Host().AskName(folder ? "New Folder" : "New File", name);
    // Names with a slash or backslash are refused, because they would be read as paths on the
    // server.
    if (ok && (name.empty() || name.find_first_of("/\\") != wxString::npos)) {
        GetMessageBox().Report("A name may not be empty or contain \"/\" or \"\\\".", wxICON_ERROR);
        ok = false;
    }
    if (ok) {
        // A provisional row is added at the end. ApplyItemName reads m_creating to know this is a
        // creation, and deletes this row if the creation fails.
        long row = m_list->InsertItem(m_list->GetItemCount(), name, -1);
        m_list->SetItemData(row, folder ? 1 : 0);
        if (ApplyItemName(this, name, row)) {
            // The row is searched for by name instead of using `row`, since the folder has just
            // been refreshed after creation.
            long shown = m_list->FindItem(-1, name);
            if (shown >= 0) {
                m_list->EnsureVisible(shown);
                m_list->SetItemState(shown, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            }
        }
    }
    // Cleared on every path, including a cancelled dialog. ApplyItemName also clears it at its
    // start.
    m_creating = false;
}

bool ApplyItemName(PanFTP* pane, const wxString& newName, long row)
{
    // The create-or-rename choice is captured and then cleared at once, so a nested call cannot
    // take a rename for a creation.
    bool creating = pane->m_creating;
    pane->m_creating = false;
    wxBusyCursor wait;
    wxListCtrl* list = pane->m_list;
    FtpSession& session = pane->GetSession();
    // On any failure of a creation, the provisional row added by CreateNewEntry is removed from
    // the list.
    auto dropCreated = [&] {
        if (creating)
            list->DeleteItem(row);
    };
    if (!EnsureFtpConnection(pane)) {
        dropCreated();
        return false;
    }
    const wxString folder = pane->GetCurrentFolder();
    const wxString oldName = pane->m_editedName;
    bool exists = false;
    // The job always reports success. A listing that fails leaves `exists` false, so only a name
    // found in a complete listing blocks the command.
    session.Run("Looking up " + RemoteDisplayName(newName), [folder, newName, &exists](FtpConnection& connection) {
        std::vector<RemoteEntry> entries;
        exists = ListEntries(connection, folder, entries) && HasEntry(entries, newName);
        return true;
    });
    if (session.WasCancelled()) {
        dropCreated();
        return false;
    }
    if (exists) {
        ShowFtpError(pane, "A file with the same name exist.");
        dropCreated();
        return false;
    }
    if (creating) {
        bool folderRow = list->GetItemData(row) != 0;
        // JoinRemotePath takes the name first, then the folder.
        const wxString path = JoinRemotePath(newName, folder);
        bool ok = session.Run(folderRow ? "Creating folder" : "Creating file",
                              [folderRow, path](FtpConnection& connection) {
                                  // An upload of an empty string creates an empty remote file.
                                  return folderRow ? connection.CreateDirectory(path)
                                                   : connection.PutFile(path, std::string());
                              });
        if (!ok) {
            FtpError error = pane->GetConnection()->LastError();
            ReportFtpFailure(pane, folderRow ? "Create directory failed." : "Create file failed.", &error, path);
            dropCreated();
            return false;
        }
        pane->RefreshCurrentFolder(false);
        return true;
    }
    // The names are the folder's shown, wherever the server's own current folder is.
    if (!session.Run("Renaming " + RemoteDisplayName(oldName), [oldName, newName, folder](FtpConnection& connection) {
            // m_editedName, set by OnRename, supplies the old name. Both commands are sent in
            // order from `folder`.
            return connection.SendCommands({"RNFR " + oldName, "RNTO " + newName}, folder);
        })) {
        ShowFtpError(pane, "Rename failed.", JoinRemotePath(oldName, folder));
        return false;
    }
    // A server may answer as done and make another name of it (one that does
    // not take a name's first or last blank): the folder must show the name.
    bool shown = false;
    session.Run("Looking up " + RemoteDisplayName(newName), [folder, newName, &shown](FtpConnection& connection) {
        std::vector<RemoteEntry> entries;
        shown = ListEntries(connection, folder, entries) && HasEntry(entries, newName);
        return true;
    });
    // When this check was cancelled, the rename is taken as done and the row is updated below.
    if (!shown && !session.WasCancelled()) {
        GetMessageBox().Report("Rename failed.\nThe FTP server answered that \"" + RemoteDisplayName(oldName) +
                                   "\" was renamed to \"" + RemoteDisplayName(newName) +
                                   "\", but the folder does not show that name: the server may have given it "
                                   "another.",
                               wxICON_ERROR);
        pane->RefreshCurrentFolder(false);
        return false;
    }
    list->SetItemText(row, RemoteDisplayName(newName));
    // When the shown name differs from the raw one, the raw name is recorded under the shown name.
    if (RemoteDisplayName(newName) != newName)
        pane->m_rawNames[RemoteDisplayName(newName)] = newName;
    pane->PlaceRenamedRow(row);
    wxString oldPath = JoinRemotePath(oldName, folder);
    // An open remote document on the old path is given the new path, so that saving it does not
    // recreate the old name.
    if (auto* doc = wxDynamicCast(pane->Host().FindRemoteDocument(pane->GetCurrentProfile(), oldPath, false), TovDoc)) {
        if (doc->IsRemote())
            doc->SetPathName(JoinRemotePath(newName, folder), true);
    }
    pane->Host().DocumentsChanged();
    return true;
}

void PanFTP::OnRename(wxCommandEvent&)
{
    ClearOldError();
    long row = GetCommandRow();
    if (row < 0 || !IsConnected())
        return;
    // This name is read later by ApplyItemName as the old name to rename from.
    m_editedName = GetRowName(row);
    if (!m_creating && m_editedName == "..") {
        GetMessageBox().Report("Cannot rename this item.", wxICON_WARNING);
        return;
    }
    wxString name = m_list->GetItemText(row, 0);
    // A cancelled dialog or an unchanged name does nothing. The comparison is made with the shown
    // text in column 0.
    if (Host().AskName("Rename", name) && name != m_list->GetItemText(row, 0)) {
        if (name.empty() || name.find_first_of("/\\") != wxString::npos)
            GetMessageBox().Report("A name may not be empty or contain \"/\" or \"\\\".", wxICON_ERROR);
        else
            ApplyItemName(this, name, row);
    }
    m_list->SetFocus();
}

// ---- Delete -------------------------------------------------------------------------------

bool DeleteRemoteTree(PanFTP* pane, const wxString& folder)
{
    FtpSession& session = pane->GetSession();
    // Returns false without setting an error when there is no connection.
    if (!session.IsConnected())
        return false;
    // The folder name is resolved against the current folder, giving DeleteTree the absolute path
    // it needs to refuse "/" and build child paths.
    const wxString path = ResolveRemotePath(folder, pane->GetCurrentFolder());
    return session.Run("Deleting " + RemoteDisplayName(path),
                       [path](FtpConnection& connection) { return DeleteTree(connection, path); });
}

void PanFTP::OnDelete(wxCommandEvent&)
{
    ClearOldError();
    std::vector<long> rows = GetSelectedRows();
    if (rows.empty() || !IsConnected())
        return;
    wxString question = "Delete ";
    if (rows.size() == 1)
        question += "file \"" + m_list->GetItemText(rows[0], 0) + "\" ";
    else
        question += wxString::Format("these %zu items", rows.size());
    question += "?";
    // Ask gives the index of the chosen button, so anything but 0 ("Delete") cancels.
    if (GetMessageBox().Ask(question, wxString(), wxICON_QUESTION, {"Delete", "Cancel"}) != 0)
        return;
    {
        wxBusyCursor wait;
        if (!EnsureFtpConnection(this))
            return;
        // The list is not refreshed inside the loop, so the row indices taken before it stay valid
        // for every row.
        for (long row : rows) {
            wxString name = GetRowName(row);
            wxString shown = m_list->GetItemText(row, 0);
            // A link goes as a link (DELE on its name): what it points to stays.
            bool folder = m_list->GetItemData(row) != 0 && !IsLinkRow(row);
            bool ok = false;
            if (name == "..")
                GetConnection()->SetError(ftperr::kExtendedError, wxString());
            else if (folder)
                ok = DeleteRemoteTree(this, name);
            else
                ok = m_session->Run("Deleting " + shown, [path = JoinRemotePath(name, m_currentFolder)](
                                                               FtpConnection& connection) {
                    return connection.Remove(path);
                });
            if (!ok) {
                ShowFtpError(this, folder ? wxString::Format("Cannot delete directory \"%s\" or some items in the "
                                                             "directory. Delete operation failed.",
                                                             shown)
                                          : wxString::Format("Cannot delete file \"%s\". Delete operation failed.",
                                                             shown));
                // The first failure stops the remaining rows. Rows already deleted stay deleted,
                // and the refresh below shows this.
                break;
            }
        }
    }
    RefreshCurrentFolder(true);
}

// ---- Move --------------------------------------------------------------------------------

void PanFTP::OnMove(wxCommandEvent&)
{
    ClearOldError();
    std::vector<long> rows = GetSelectedRows();
    if (rows.empty() || !IsConnected())
        return;
    // `source` always ends in "/", so a name can be appended to it. The dialog starts from the
    // shown form of it.
    wxString source = AbsoluteFolder(m_currentFolder);
    wxString destination = RemoteDisplayName(source);
    if (!Host().AskText("Move To", "Enter destination:", false, destination) || destination.empty())
        return;
    // An unedited answer maps back to the raw folder, so a shown name that differs from the raw
    // one does not count as a move.
    if (destination == RemoteDisplayName(source))
        destination = source;
    // Relative input is taken from the current folder. For example, "old" in "/pub" becomes
    // "/pub/old", which is then resolved from the root and given a trailing slash.
    if (!destination.StartsWith("/"))
        destination = source + destination;
    destination = AbsoluteFolder(ResolveRemotePath(destination, "/"));
    if (destination == source) {
        GetMessageBox().Report("No change.", wxICON_INFORMATION);
        return;
    }
    // Why the entry could not be moved, naming it.
    auto fail = [&](const FtpError& failure, const wxString& subject) {
        GetMessageBox().Report(DescribeFtpFailure("Move file failed.", subject, failure), wxICON_ERROR);
    };
    if (!EnsureFtpConnection(this)) {
        fail(FtpError(), wxString());
        return;
    }
    FtpSession& session = *m_session;
    std::vector<RemoteEntry> existing;
    // The destination is listed once, before the loop, for the overwrite checks. If the listing
    // fails, it leaves `existing` empty.
    session.Run("Listing " + RemoteDisplayName(destination), [destination, &existing](FtpConnection& connection) {
        return ListEntries(connection, destination, existing);
    });
    if (session.WasCancelled())
        return;
    bool yesToAll = false;
    for (long row : rows) {
        wxString name = GetRowName(row);
        wxString shown = m_list->GetItemText(row, 0);
        if (name == "..")
            continue;
        bool folder = m_list->GetItemData(row) != 0;
        wxString from = source + name;
        wxString to = destination + name;
        // A folder may not go into itself or below itself.
        if (folder && (destination + "/").StartsWith(from + "/")) {
            fail(FtpError(), from);
            break;
        }
        const RemoteEntry* existingEntry = FindEntry(existing, name);
        bool exists = existingEntry != nullptr;
        // What is put aside is deleted as what it is: a link as a link.
        bool asideFolder = exists && existingEntry->folder;
        if (exists) {
            // Moving a folder onto one that holds the current folder would delete it.
            if (folder && source.StartsWith(to + "/")) {
                fail(FtpError(), from);
                return;
            }
            if (!yesToAll) {
                wxString question = folder ? wxString::Format("Directory \"%s\" already exists. Overwrite?\n\n(Remark: "
                                                              "All files and subdirectories in destination will be "
                                                              "removed.)",
                                                              shown)
                                           : wxString::Format("File \"%s\" already exists. Overwrite?", shown);
                // The answers map to 0 Overwrite, 1 Yes to All and 2 Skip. Cancel, or any other
                // result, ends the whole move after a refresh.
                int answer = GetMessageBox().Ask(question, wxString(), wxICON_QUESTION,
                                                 {"Overwrite", "Yes to All", "Skip", "Cancel"});
                if (answer == 2)
                    continue;
                if (answer != 0 && answer != 1) {
                    RefreshCurrentFolder(true);
                    return;
                }
                yesToAll = answer == 1;
            }
        }
        if (!EnsureFtpConnection(this)) {
            fail(FtpError(), wxString());
            return;
        }
        // An existing target is put aside, not deleted, until the move succeeded.
        wxString aside = exists ? destination + "." + name + ".replaced" : wxString();
        FtpError failure;
        bool asideLeft = false;
        // The steps run on the worker. The target is put aside, then the source is renamed onto
        // it. If that fails, the aside is renamed back, and the result of that is not checked.
        // Otherwise the aside is deleted as a tree or as a file.
        bool moved = session.Run("Moving " + shown, [=, &failure, &asideLeft](FtpConnection& connection) {
            if (!aside.empty() && !connection.Rename(to, aside)) {
                failure = connection.LastError();
                return false;
            }
            if (!connection.Rename(from, to)) {
                failure = connection.LastError();
                if (!aside.empty())
                    connection.Rename(aside, to);
                return false;
            }
            // Failing to delete the aside does not undo the move. It is reported afterwards with
            // the aside's name.
            if (!aside.empty() && !(asideFolder ? DeleteTree(connection, aside) : connection.Remove(aside))) {
                asideLeft = true;
                failure = connection.LastError();
            }
            return true;
        });
        // A failed move stops the remaining rows. No report is shown when the user cancelled.
        if (!moved) {
            if (!session.WasCancelled())
                fail(failure, from);
            RefreshCurrentFolder(true);
            return;
        }
        if (asideLeft)
            fail(failure, aside);
        if (!folder) {
            // For a moved file, an open remote document on its old path is given the new one.
            if (auto* doc = wxDynamicCast(Host().FindRemoteDocument(GetCurrentProfile(), from, false), TovDoc)) {
                if (doc->IsRemote())
                    doc->SetPathName(to, true);
            }
        }
    }
    Host().DocumentsChanged();
    RefreshCurrentFolder(true);
}

// ---- Download ---------------------------------------------------------------------------------

void PanFTP::OnDownload(wxCommandEvent&)
{
    ClearOldError();
    long row = GetCommandRow();
    // Only a file row (item data 0) other than row 0 can be downloaded.
    if (row <= 0 || !IsConnected() || m_list->GetItemData(row) != 0)
        return;
    wxString name = GetRowName(row);
    wxString local = Host().AskSavePath(m_list->GetItemText(row, 0));
    // An empty path means the save dialog was cancelled.
    if (local.empty())
        return;
    wxString remote = JoinRemotePath(name, m_currentFolder);
    wxBusyCursor wait;
    if (!EnsureFtpConnection(this))
        return;
    // The local file is replaced only by a whole, confirmed copy: a failed, cut
    // or cancelled download leaves it as it was.
    if (!m_session->Run("Downloading " + RemoteDisplayName(remote), [remote, local](FtpConnection& connection) {
            return connection.GetFile(remote, local);
        })) {
        FtpError error = GetConnection()->LastError();
        ReportFtpFailure(this, "Failed to save file \"" + RemoteDisplayName(remote) + "\" from FTP server.", &error);
        return;
    }
    // A document already open on the local path is switched to that local file.
    if (auto* doc = wxDynamicCast(Host().FindDocument(local, false), TovDoc)) {
        doc->MakeLocal(local);
        Host().DocumentsChanged();
    }
    Host().SetStatusText("Remote file saved to \"" + local + "\".");
}

// ---- Permissions --------------------------------------------------------------------------------

void PanFTP::OnChangePermissions(wxCommandEvent&)
{
    ClearOldError();
    long row = GetCommandRow();
    // Row 0 is excluded, and a dialog that returns the text unchanged sends nothing.
    if (row <= 0 || !IsConnected())
        return;
    wxString permissions = m_list->GetItemText(row, 3);
    wxString name = GetRowName(row);
    wxString changed = permissions;
    if (!Host().AskPermissions(m_list->GetItemText(row, 0), changed) || changed == permissions)
        return;
    // A dialog that edits only read, write and execute keeps the special bits the
    // entry had: "SITE chmod" always sends the whole mode.
    if (changed.length() >= 10 && permissions.length() >= 10) {
        // Positions 3, 6 and 9 are the owner, group and other execute slots. For example, old
        // "-rwsr-xr-t" edited to "-rwxr-xr--" becomes "-rwsr-xr-T": 's' and 't' mean the execute
        // bit is set, 'S' and 'T' mean it is clear.
        for (int at : {3, 6, 9}) {
            wxUniChar old = permissions[at];
            bool special = old == 's' || old == 'S' || old == 't' || old == 'T';
            if (special && (changed[at] == 'x' || changed[at] == '-')) {
                bool upper = changed[at] == '-';
                wxUniChar letter = (old == 's' || old == 'S') ? 's' : 't';
                changed[at] = upper ? wxUniChar(letter == 's' ? 'S' : 'T') : letter;
            }
        }
    }
    wxString mode = FormatChmodMode(changed);
    // An empty mode means FormatChmodMode could not read the text as permissions.
    if (mode.empty()) {
        GetMessageBox().Report("\"" + changed + "\" is not a permission text.", wxICON_ERROR);
        return;
    }
    wxBusyCursor wait;
    if (!EnsureFtpConnection(this))
        return;
    if (!m_session->Run("Changing permissions", [mode, name, folder = m_currentFolder](FtpConnection& connection) {
            // The raw name is sent from the current folder, so the command does not depend on the
            // server's own current folder.
            return connection.SendCommands({"SITE chmod " + mode + " " + name}, folder);
        })) {
        FtpError error = GetConnection()->LastError();
        ReportFtpFailure(this, "Change file permissions failed.", &error, JoinRemotePath(name, m_currentFolder));
        return;
    }
    // Only on success is column 3 updated with the new text. The folder is not reloaded.
    m_list->SetItem(row, 3, changed);
}
