// The FTP pane: the remote folder browser, and the one FTP connection of the
// editor, which remote documents borrow.
//
// All server work is synchronous under the busy cursor. The saved profiles and
// the history of connections are shared by every pane and live in
// user_accounts.xml.
#pragma once

#include "controls/FocusCommands.h"
#include "ftp/FtpConnection.h"
#include "ftp/FtpProfile.h"

#include <wx/panel.h>

#include <memory>
#include <vector>

class IFtpPaneHost;
class wxComboBox;
class wxListCtrl;
class wxListEvent;
class wxToolBar;
class wxImageList;

class PanFTP : public wxPanel, public IFocusCommandTarget {
public:
    PanFTP(wxWindow* parent, wxWindowID id);
    ~PanFTP() override;

    void SetHost(IFtpPaneHost* host) { m_host = host; }
    IFtpPaneHost& Host() const;

    // ---- Connection -------------------------------------------------------------
    FtpConnection* GetConnection() const { return m_connection.get(); }
    bool IsConnected() const { return m_connection != nullptr; }
    const TalFtpProfile& GetCurrentProfile() const { return m_currentProfile; }
    TalFtpProfile& CurrentProfile() { return m_currentProfile; }
    bool GetAutoReconnect() const { return m_autoReconnect; }
    void SetAutoReconnect(bool on) { m_autoReconnect = on; }
    wxString GetHomeFolder() const { return m_homeFolder; }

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
    wxComboBox* GetLocationCombo() const { return m_locationCombo; }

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

    // The History button's menu: the history's profile names, then "Clear History".
    wxMenu* BuildHistoryMenu() const;

    // The rows of the list: name, date, size, permissions; item data 1 for folders.
    int GetSelectedRow() const;

    // ---- Shared lists -------------------------------------------------------------
    static TalFtpProfileArray& SavedProfiles();
    static TalFtpProfileArray& History();

private:
    friend bool ConnectFtp(PanFTP*, const wxString&, const wxString&, wxString, int, bool, const wxString&, bool,
                           const wxString&, wxString, bool, bool);
    friend void DisconnectFtp(PanFTP*, bool);
    friend bool ReconnectFtp(PanFTP*, bool);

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

    IFtpPaneHost* m_host = nullptr;
    wxToolBar* m_toolbar = nullptr;
    wxComboBox* m_locationCombo = nullptr;
    wxListCtrl* m_list = nullptr;
    std::unique_ptr<wxImageList> m_images;

    TalFtpProfile m_currentProfile;
    std::unique_ptr<FtpConnection> m_connection;
    wxString m_currentFolder = "/";
    wxString m_homeFolder = "/";
    bool m_creating = false;
    wxString m_editedName;  // the old name of the entry being renamed
    bool m_sortAscending[4] = {true, true, true, true};  // the next click on each header
    bool m_showHidden = false;
    bool m_hiddenSupported = true;
    bool m_plainListingFailed = false;
    bool m_autoReconnect = false;
    bool m_busy = false;  // a server exchange is running: no second one starts inside it
};

// Runs the FTP Profile Manager over the main window; its Connect connects `pane`.
void RunFtpProfileManager(PanFTP* pane);

// ---- Connection operations ----------------------------------------------------------

// Connects with a saved profile or a history entry. `useLastFolder` starts in the
// profile's last working folder (else its default path); a reconnection knows
// the password and keeps the profile's own choice about saving it.
bool ConnectFtpProfile(PanFTP* pane, const TalFtpProfile& profile, bool useLastFolder, bool isReconnect,
                       bool skipListing);
bool ConnectFtp(PanFTP* pane, const wxString& host, const wxString& user, wxString password, int port, bool passive,
                const wxString& defaultRemotePath, bool passwordKnown, const wxString& profileName,
                wxString startFolder, bool skipListing, bool savePassword);
void DisconnectFtp(PanFTP* pane, bool reportErrors);
// Replaces a dead connection by a new one with the current profile; with
// `changeBack` the new one enters the folder that was current.
bool ReconnectFtp(PanFTP* pane, bool changeBack);
wxString GetRemoteCurrentDirectory(PanFTP* pane, const wxString& fallback);
bool IsConnectionAlive(PanFTP* pane);
bool NeedsReconnect(PanFTP* pane);
// The reconnect check made before every remote operation: true when the
// operation may go on.
bool EnsureFtpConnection(PanFTP* pane);

// Error reports: the status bar says `text`; the message box says what went wrong.
void ShowFtpError(PanFTP* pane, const wxString& text);
void ReportFtpFailure(PanFTP* pane, const wxString& text, const FtpError* error);

// ---- Entries ------------------------------------------------------------------------

// Finishes a create (the pane is creating) or a rename of `row` to `newName` on
// the server. False when it did not happen (reported; a created row is removed).
bool ApplyItemName(PanFTP* pane, const wxString& newName, long row);
// Deletes a remote folder with everything in it, depth first. Symbolic links are
// deleted as links, never followed.
bool DeleteRemoteTree(PanFTP* pane, const wxString& folder);
// The "SITE chmod" mode of a permission text ("-rwsr-xr-x" -> "4755"): three octal
// digits, or four when set-user-id, set-group-id or sticky bits are set. Empty
// when the text is no permission text.
wxString FormatChmodMode(const wxString& permissions);

// Compares two rows of the FTP list for sorting. `data` is 1 for a folder, 0 for
// a file and 2 for the ".." row; `type` is 1 whole numbers (the digits of the
// text), 2 text ignoring case, 3 dates, 4 decimal numbers; a negative type sorts
// descending.
int CompareFtpItems(int data1, const wxString& text1, int data2, const wxString& text2, int type);

// ---- Remote paths ------------------------------------------------------------------
wxString JoinRemotePath(const wxString& name, const wxString& folder);
bool NormalizeRemoteFolder(wxString& folder);
