// The FTP pane: the remote folder browser over the editor's FTP session, which
// the documents opened from it share (FtpSession).
//
// Every exchange with the server runs on the session's worker while the window
// stays alive, with progress and Cancel once it takes more than a moment. The
// saved profiles and the history of connections are shared by every pane and
// live in user_accounts.xml.
#pragma once

#include "controls/FocusCommands.h"
#include "ftp/FtpConnection.h"
#include "ftp/FtpListReader.h"
#include "ftp/FtpProfile.h"
#include "ftp/FtpSession.h"

#include <wx/panel.h>

#include <map>
#include <memory>
#include <vector>

class IFtpPaneHost;
class TovFtpLocationCombo;
class wxListCtrl;
class wxListEvent;
class wxToolBar;
class wxImageList;

class PanFTP : public wxPanel, public IFocusCommandTarget {
public:
    PanFTP(wxWindow* parent, wxWindowID id);
    ~PanFTP() override;

    void SetHost(IFtpPaneHost* host);
    IFtpPaneHost& Host() const;

    // ---- Connection -------------------------------------------------------------
    FtpSession& GetSession() const { return *m_session; }
    const std::shared_ptr<FtpSession>& GetSessionPtr() const { return m_session; }
    FtpConnection* GetConnection() const { return m_session->GetConnection(); }
    bool IsConnected() const { return m_session->IsConnected(); }
    const TalFtpProfile& GetCurrentProfile() const { return m_session->GetCurrentProfile(); }
    TalFtpProfile& CurrentProfile() { return m_session->CurrentProfile(); }
    bool GetAutoReconnect() const { return m_session->GetAutoReconnect(); }
    void SetAutoReconnect(bool on) { m_session->SetAutoReconnect(on); }
    wxString GetHomeFolder() const { return m_session->GetHomeFolder(); }

    // ---- Listing and navigation -------------------------------------------------
    wxString GetCurrentFolder() const { return m_currentFolder; }
    // Lists `folder` into the list ("" : the server's current folder). False when
    // it cannot be entered or listed (reported); the list then keeps its rows.
    bool ListRemoteDirectory(const wxString& folder, bool noAutoReconnect);
    void SetCurrentFolder(const wxString& folder);
    void GoToFolder(const wxString& folder, bool force);
    void RefreshCurrentFolder(bool selectFirst);
    // Re-lists the folder shown when `remotePath` lies in it; then gives `focus` the focus.
    void RefreshIfInCurrentFolder(const wxString& remotePath, wxWindow* focus);
    void SelectRemoteFile(const wxString& remotePath);
    void SelectListRow(bool focus);
    bool GetShowHidden() const { return m_showHidden; }
    bool IsHiddenSupported() const { return m_hiddenSupported; }

    wxListCtrl* GetList() const { return m_list; }
    wxToolBar* GetToolBar() const { return m_toolbar; }
    TovFtpLocationCombo* GetLocationCombo() const { return m_locationCombo; }
    // The name of a row as the server knows it (the list shows names that are
    // not UTF-8 read in the ANSI code page).
    wxString GetRowName(long row) const;
    // The row of the entry the server calls `name`, or -1.
    long FindRowByName(const wxString& name) const;
    // A symbolic link: its listing does not tell whether it leads to a folder.
    bool IsLinkRow(long row) const;

    // ---- Commands (also reached through the toolbar and the list) -------------------
    void OnProfileManager(wxCommandEvent& event);
    void OnDisconnect(wxCommandEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnShowHidden(wxCommandEvent& event);
    void OnDefaultPath(wxCommandEvent& event);
    void OnHistoryCommand(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    // Enter in the location combo.
    void OnLocationEnter(wxCommandEvent& event);
    // A folder chosen from the combo's list.
    void OnLocationSelected(wxCommandEvent& event);
    // Esc in the location combo.
    void OnLocationCancel();
    // Shows `folder` as the location combo's text.
    void ShowFolderInCombo(const wxString& folder);

    // Entries (list commands on the selected rows).
    void OnNewFolder(wxCommandEvent& event);
    void OnNewFile(wxCommandEvent& event);
    void OnRename(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnMove(wxCommandEvent& event);
    void OnDownload(wxCommandEvent& event);
    void OnChangePermissions(wxCommandEvent& event);
    // The list's keys (F2, Delete, Tab) and its Delete for the main window's
    // Delete, while the list has the keyboard focus.
    bool HandleOwnKey(wxWindow* focus, const wxKeyEvent& event) override;
    bool HasEditCommand(wxWindow* focus, int command) const override;
    bool CanRunEditCommand(wxWindow* focus, int command) override;
    void RunEditCommand(wxWindow* focus, int command) override;

    // The row the list commands act on: the focused row when it is selected, else
    // the first selected row; -1 when none is selected.
    long GetCommandRow() const;
    std::vector<long> GetSelectedRows() const;
    bool IsCreating() const { return m_creating; }

    // Sorts the list by a column (0 name, 1 date, 2 size, 3 permissions), as a
    // click on its header does: ".." stays first, folders come before files when
    // ascending and after them when descending.
    void SortList(int column, bool ascending);
    // Moves a row whose name changed to its place: the order of the last sort,
    // or, as listed, by name among the folders or the files.
    void PlaceRenamedRow(long row);

    // The History button's menu: the history's profile names, then "Clear History".
    wxMenu* BuildHistoryMenu() const;

    // The rows of the list: name, date, size, permissions; item data 1 for folders.
    int GetSelectedRow() const;

    // ---- Shared lists -------------------------------------------------------------
    static TalFtpProfileArray& SavedProfiles();
    static TalFtpProfileArray& History();

    // The session's connection went: the pane shows no folder.
    void OnDisconnected();

private:
    friend bool ApplyItemName(PanFTP*, const wxString&, long);

    void CreateControls();
    void CreateNewEntry(bool folder);
    void OnListRightClick(wxListEvent& event);
    bool RunListKey(const wxKeyEvent& event);
    bool IsListFocus(wxWindow* focus) const;
    void OnListKeyDown(wxKeyEvent& event);
    void OnUpdateListCommand(wxUpdateUIEvent& event);
    void OnUpdateUi(wxUpdateUIEvent& event);
    void OnHistoryDropDown(wxCommandEvent& event);
    void OnListActivated(wxListEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnHeaderClick(wxListEvent& event);

    void OnSize(wxSizeEvent& event);
    // Each user command starts by taking the message of an earlier one off the
    // status bar.
    void ClearOldError();
    // Opens the file of `name` in the current folder as a document.
    void OpenRemoteFile(const wxString& name);
    // The rows of a listing, folders after "..", then files, in arrival order.
    void FillList(const std::vector<FtpListEntry>& entries);

    IFtpPaneHost* m_host = nullptr;
    std::shared_ptr<FtpSession> m_session;
    wxToolBar* m_toolbar = nullptr;
    TovFtpLocationCombo* m_locationCombo = nullptr;
    wxListCtrl* m_list = nullptr;
    std::unique_ptr<wxImageList> m_images;
    // The names shown in the list that differ from the server's names.
    std::map<wxString, wxString> m_rawNames;

    wxString m_currentFolder = "/";
    bool m_creating = false;
    wxString m_editedName;  // the old name of the entry being renamed
    bool m_sortAscending[4] = {true, true, true, true};  // the next click on each header
    int m_sortedBy = -1;             // the column the list was last sorted by (-1: as listed)
    bool m_sortedAscending = true;
    bool m_showHidden = false;
    bool m_hiddenSupported = true;
    bool m_plainListingFailed = false;
};

// Runs the FTP Profile Manager over the main window; its Connect connects `pane`.
void RunFtpProfileManager(PanFTP* pane);

// ---- Connection operations ----------------------------------------------------------
// Each works on the session; the pane that shows it (if any) follows. The forms
// taking a pane work on the pane's session.

// Connects with a saved profile or a history entry. `useLastFolder` starts in the
// profile's last working folder (else its default path); a reconnection knows
// the password and keeps the profile's own choice about saving it.
bool ConnectFtpProfile(FtpSession& session, const TalFtpProfile& profile, bool useLastFolder, bool isReconnect,
                       bool skipListing);
bool ConnectFtpProfile(PanFTP* pane, const TalFtpProfile& profile, bool useLastFolder, bool isReconnect,
                       bool skipListing);
bool ConnectFtp(FtpSession& session, const wxString& host, const wxString& user, wxString password, int port,
                bool passive, const wxString& defaultRemotePath, bool passwordKnown, const wxString& profileName,
                wxString startFolder, bool skipListing, bool savePassword);
void DisconnectFtp(FtpSession& session, bool reportErrors);
void DisconnectFtp(PanFTP* pane, bool reportErrors);
// Replaces a dead connection by a new one with the current profile; with
// `changeBack` the new one enters the folder that was current.
bool ReconnectFtp(FtpSession& session, bool changeBack);
bool ReconnectFtp(PanFTP* pane, bool changeBack);
wxString GetRemoteCurrentDirectory(FtpSession& session, const wxString& fallback);
wxString GetRemoteCurrentDirectory(PanFTP* pane, const wxString& fallback);
bool IsConnectionAlive(FtpSession& session);
bool IsConnectionAlive(PanFTP* pane);
// The reconnect check made before every remote operation: true when the
// operation may go on.
bool EnsureFtpConnection(FtpSession& session);
bool EnsureFtpConnection(PanFTP* pane);

// Error reports: the status bar says `text`; the message box says `text`,
// naming `subject` (the remote file or folder) when the text does not, and what
// went wrong (see DescribeFtpFailure). A call the user cancelled is only noted
// in the status bar.
// `boxText`, when given, stands for `text` in the box.
void ShowFtpError(FtpSession& session, const wxString& text, const wxString& subject = wxString(),
                  const wxString& boxText = wxString());
void ShowFtpError(PanFTP* pane, const wxString& text, const wxString& subject = wxString());
void ReportFtpFailure(FtpSession& session, const wxString& text, const FtpError* error,
                      const wxString& subject = wxString());
void ReportFtpFailure(PanFTP* pane, const wxString& text, const FtpError* error, const wxString& subject = wxString());

// ---- Entries ------------------------------------------------------------------------

// Finishes a create (the pane is creating) or a rename of `row` to `newName` on
// the server. False when it did not happen (reported; a created row is removed).
bool ApplyItemName(PanFTP* pane, const wxString& newName, long row);
// Deletes a remote folder with everything in it, depth first. Symbolic links are
// deleted as links, never followed. The whole tree is listed before anything is
// deleted: a tree deeper or larger than the bounds of FtpLimits (a server that
// shows a folder inside itself) is left as it is and the error says why.
bool DeleteRemoteTree(PanFTP* pane, const wxString& folder);

// Compares two rows of the FTP list for sorting. `data` is 1 for a folder, 0 for
// a file and 2 for the ".." row; `type` is 1 whole numbers (the digits of the
// text), 2 text ignoring case, 3 dates, 4 decimal numbers; a negative type sorts
// descending.
int CompareFtpItems(int data1, const wxString& text1, int data2, const wxString& text2, int type);

// ---- Remote paths ------------------------------------------------------------------
wxString JoinRemotePath(const wxString& name, const wxString& folder);
bool NormalizeRemoteFolder(wxString& folder);
