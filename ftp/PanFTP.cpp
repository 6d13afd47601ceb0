#include "ftp/PanFTP.h"

#include "core/AppSettings.h"
#include "core/MessageBoxes.h"
#include "core/TextConvert.h"
#include "ftp/DlgFtpProfiles.h"
#include "core/CommandIds.h"
#include "ftp/FtpListReader.h"
#include "ftp/FtpPaneHost.h"
#include "ftp/ProfileStore.h"
#include "ftp/RemoteDocument.h"

#include <wx/aui/aui.h>
#include <wx/artprov.h>
#include <wx/combobox.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>
#include <wx/toolbar.h>

namespace {

int g_paneCount = 0;
bool g_profilesLoaded = false;

bool IsFolderRow(wxListCtrl* list, long row)
{
    return list->GetItemData(row) != 0;
}

}  // namespace

// ---- The default host: plain wx windows ----------------------------------------------

void DefaultFtpPaneHost::SetStatusText(const wxString& text)
{
    if (auto* frame = wxDynamicCast(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxFrame)) {
        if (frame->GetStatusBar())
            frame->SetStatusText(text, 0);
    }
}

void DefaultFtpPaneHost::SetPaneTitle(wxWindow* pane, const wxString& title)
{
    if (wxAuiManager* manager = wxAuiManager::GetManager(pane)) {
        wxAuiPaneInfo& info = manager->GetPane(pane);
        if (info.IsOk()) {
            info.Caption(title);
            manager->Update();
        }
    }
}

bool DefaultFtpPaneHost::AskText(const wxString& prompt, bool password, wxString& text)
{
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (password) {
        wxPasswordEntryDialog dialog(parent, prompt, "FTP", text);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        text = dialog.GetValue();
        return true;
    }
    wxTextEntryDialog dialog(parent, prompt, "FTP", text);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    text = dialog.GetValue();
    return true;
}

bool DefaultFtpPaneHost::AskName(const wxString& caption, wxString& name)
{
    wxTextEntryDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, "Name:", caption, name);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    name = dialog.GetValue();
    return true;
}

bool DefaultFtpPaneHost::AskPermissions(const wxString& name, wxString& permissions)
{
    wxTextEntryDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, "Permissions of \"" + name + "\":",
                             "Change File Permissions", permissions);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    permissions = dialog.GetValue();
    return true;
}

wxString DefaultFtpPaneHost::AskSavePath(const wxString& fileName)
{
    wxFileDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, "Save As", wxString(), fileName,
                        wxFileSelectorDefaultWildcardStr, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

wxDocument* DefaultFtpPaneHost::FindDocument(const wxString& path, bool activate)
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager)
        return nullptr;
    for (wxDocument* doc : manager->GetDocumentsVector()) {
        if (doc->GetFilename() == path) {
            if (activate && doc->GetFirstView()) {
                doc->GetFirstView()->Activate(true);
                if (wxWindow* frame = doc->GetFirstView()->GetFrame())
                    frame->Raise();
            }
            return doc;
        }
    }
    return nullptr;
}

wxDocTemplate* DefaultFtpPaneHost::GetRemoteTemplate()
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager || manager->GetTemplates().empty())
        return nullptr;
    return static_cast<wxDocTemplate*>(manager->GetTemplates().GetFirst()->GetData());
}

IFtpPaneHost& GetDefaultFtpPaneHost()
{
    static DefaultFtpPaneHost host;
    return host;
}

// ---- Remote paths ---------------------------------------------------------------------

wxString JoinRemotePath(const wxString& name, const wxString& folder)
{
    if (name == ".")
        return folder;
    wxString result;
    if (name == "..") {
        size_t slash = folder.find_last_of("/\\");
        result = slash == wxString::npos ? wxString() : folder.substr(0, slash + 1);
    } else {
        result = folder == "/" ? folder + name : folder + "/" + name;
    }
    if (result.length() >= 2 && result.EndsWith("/"))
        result.RemoveLast();
    if (result.empty())
        result = "/";
    return result;
}

bool NormalizeRemoteFolder(wxString& folder)
{
    if (folder.empty()) {
        folder = "/";
        return true;
    }
    if (folder.length() >= 2 && folder.EndsWith("/")) {
        folder.RemoveLast();
        return true;
    }
    return false;
}

// ---- The pane -------------------------------------------------------------------------

TalFtpProfileArray& PanFTP::SavedProfiles()
{
    static TalFtpProfileArray profiles;
    return profiles;
}

TalFtpProfileArray& PanFTP::History()
{
    static TalFtpProfileArray history;
    return history;
}

PanFTP::PanFTP(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN)
{
    ++g_paneCount;
    if (!g_profilesLoaded) {
        g_profilesLoaded = true;
        LoadFtpProfiles(SavedProfiles(), false);
    }
    LoadFtpProfiles(History(), true);
    CreateControls();
}

PanFTP::~PanFTP()
{
    // The connection goes without a word (the frame disconnects before it closes).
    m_connection.reset();
    if (--g_paneCount == 0)
        g_profilesLoaded = false;
    SaveFtpProfiles(History(), true);
}

IFtpPaneHost& PanFTP::Host() const
{
    return m_host ? *m_host : GetDefaultFtpPaneHost();
}

void PanFTP::CreateControls()
{
    using namespace cmd;
    m_toolbar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    wxSize iconSize(16, 16);
    auto icon = [&](const wxArtID& id) { return wxArtProvider::GetBitmap(id, wxART_TOOLBAR, iconSize); };
    m_toolbar->AddTool(ID_FTP_PANE_PROFILE_MANAGER, "Profile Manager", icon(wxART_LIST_VIEW), "Profile Manager");
    m_toolbar->AddTool(ID_FTP_HISTORY, "History", icon(wxART_GO_DOWN), "History");
    m_toolbar->AddTool(ID_FTP_DISCONNECT, "Disconnect", icon(wxART_CLOSE), "Disconnect");
    m_toolbar->AddSeparator();
    m_toolbar->AddTool(ID_FTP_REFRESH, "Refresh", icon(wxART_REDO), "Refresh");
    m_toolbar->AddCheckTool(ID_FTP_SHOW_HIDDEN, "Show Hidden Files", icon(wxART_FIND), wxNullBitmap,
                            "Show Hidden Files");
    m_toolbar->AddTool(ID_FTP_DEFAULT_PATH, "Default Path", icon(wxART_GO_HOME), "Default Path");
    m_toolbar->AddSeparator();
    m_toolbar->AddTool(ID_FTP_CREATE_DIRECTORY, "Create Directory", icon(wxART_NEW_DIR), "Create Directory");
    m_toolbar->AddTool(ID_FTP_CREATE_FILE, "Create File", icon(wxART_NEW), "Create File");
    m_toolbar->Realize();

    m_locationCombo = new wxComboBox(this, ID_FTP_LOCATION_COMBO, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                     nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER);

    m_list = new wxListCtrl(this, ID_FTP_LIST, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxTAB_TRAVERSAL);
    m_list->InsertColumn(0, "Name", wxLIST_FORMAT_LEFT, 120);
    m_list->InsertColumn(1, "Date Modified", wxLIST_FORMAT_LEFT, 90);
    m_list->InsertColumn(2, "Size", wxLIST_FORMAT_LEFT, 70);
    m_list->InsertColumn(3, "Permissions", wxLIST_FORMAT_LEFT, 75);
    m_images = std::make_unique<wxImageList>(16, 16, true, 2);
    m_images->Add(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_OTHER, wxSize(16, 16)));
    m_images->Add(wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, wxSize(16, 16)));
    m_list->SetImageList(m_images.get(), wxIMAGE_LIST_SMALL);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_toolbar, 0, wxEXPAND);
    sizer->Add(m_locationCombo, 0, wxEXPAND | wxLEFT, 10);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);

    Bind(wxEVT_TOOL, &PanFTP::OnDisconnect, this, ID_FTP_DISCONNECT);
    Bind(wxEVT_TOOL, &PanFTP::OnRefresh, this, ID_FTP_REFRESH);
    Bind(wxEVT_TOOL, &PanFTP::OnShowHidden, this, ID_FTP_SHOW_HIDDEN);
    Bind(wxEVT_TOOL, &PanFTP::OnDefaultPath, this, ID_FTP_DEFAULT_PATH);
    Bind(wxEVT_TOOL, &PanFTP::OnHistoryDropDown, this, ID_FTP_HISTORY);
    Bind(wxEVT_MENU, &PanFTP::OnHistoryCommand, this, ID_FTP_HISTORY_FIRST, ID_FTP_HISTORY_LAST);
    Bind(wxEVT_MENU, &PanFTP::OnOpen, this, ID_FTP_OPEN);
    Bind(wxEVT_TOOL, &PanFTP::OnProfileManager, this, ID_FTP_PANE_PROFILE_MANAGER);
    Bind(wxEVT_TOOL, &PanFTP::OnNewFolder, this, ID_FTP_CREATE_DIRECTORY);
    Bind(wxEVT_TOOL, &PanFTP::OnNewFile, this, ID_FTP_CREATE_FILE);
    Bind(wxEVT_MENU, &PanFTP::OnDownload, this, ID_FTP_DOWNLOAD);
    Bind(wxEVT_MENU, &PanFTP::OnRename, this, ID_FTP_RENAME);
    Bind(wxEVT_MENU, &PanFTP::OnMove, this, ID_FTP_MOVE);
    Bind(wxEVT_MENU, &PanFTP::OnDelete, this, ID_FTP_DELETE);
    Bind(wxEVT_MENU, &PanFTP::OnChangePermissions, this, ID_FTP_CHANGE_PERMISSIONS);
    Bind(wxEVT_MENU, &PanFTP::OnShowHidden, this, ID_FTP_SHOW_HIDDEN);
    Bind(wxEVT_MENU, &PanFTP::OnRefresh, this, ID_FTP_REFRESH);
    Bind(wxEVT_UPDATE_UI, &PanFTP::OnUpdateListCommand, this, ID_FTP_OPEN, ID_FTP_MOVE);
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &PanFTP::OnListRightClick, this);
    m_list->Bind(wxEVT_KEY_DOWN, &PanFTP::OnListKeyDown, this);
    Bind(wxEVT_UPDATE_UI, &PanFTP::OnUpdateUi, this, ID_FTP_PANE_PROFILE_MANAGER, ID_FTP_DEFAULT_PATH);
    m_locationCombo->Bind(wxEVT_TEXT_ENTER, &PanFTP::OnLocationEnter, this);
    m_locationCombo->Bind(wxEVT_COMBOBOX, &PanFTP::OnLocationSelected, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &PanFTP::OnListActivated, this);
    m_list->Bind(wxEVT_LIST_COL_CLICK, &PanFTP::OnHeaderClick, this);
    Bind(wxEVT_CHAR_HOOK, &PanFTP::OnCharHook, this);
}

void PanFTP::OnUpdateUi(wxUpdateUIEvent& event)
{
    using namespace cmd;
    bool connected = IsConnected();
    switch (event.GetId()) {
    case ID_FTP_PANE_PROFILE_MANAGER:
        event.Enable(true);
        break;
    case ID_FTP_HISTORY:
        event.Enable(!History().empty());
        break;
    case ID_FTP_DISCONNECT:
        event.Enable(connected);
        break;
    case ID_FTP_REFRESH:
    case ID_FTP_DEFAULT_PATH:
    case ID_FTP_CREATE_DIRECTORY:
    case ID_FTP_CREATE_FILE:
        event.Enable(connected && !m_creating);
        break;
    case ID_FTP_SHOW_HIDDEN:
        event.Enable(connected && !m_creating && m_hiddenSupported);
        event.Check(connected && !m_creating && m_hiddenSupported && m_showHidden);
        break;
    default:
        event.Skip();
        break;
    }
}

void PanFTP::OnCharHook(wxKeyEvent& event)
{
    wxWindow* focus = wxWindow::FindFocus();
    bool inCombo = focus && (focus == m_locationCombo || focus->GetParent() == m_locationCombo);
    if (inCombo && event.GetKeyCode() == WXK_ESCAPE) {
        OnLocationCancel();
        return;
    }
    // Tab moves between the location combo and the list.
    if (inCombo && event.GetKeyCode() == WXK_TAB) {
        m_locationCombo->SelectNone();
        SelectListRow(true);
        return;
    }
    event.Skip();
}

int PanFTP::GetSelectedRow() const
{
    return static_cast<int>(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

// ---- Listing ----------------------------------------------------------------------------

namespace {

struct ListRow {
    wxString name;
    wxString date;
    wxString size;
    wxString permissions;
    bool folder;
};

}  // namespace

bool PanFTP::ListRemoteDirectory(const wxString& folder, bool noAutoReconnect)
{
    if (!m_connection || m_busy)
        return false;
    wxBusyCursor wait;
    if (!folder.empty() && !m_connection->SetCurrentDirectory(folder)) {
        bool retried = false;
        if (!noAutoReconnect && m_autoReconnect && IsConnectionLost(m_connection->LastError())) {
            if (!ReconnectFtp(this, false))
                return false;
            retried = m_connection->SetCurrentDirectory(folder);
        }
        if (!retried) {
            ShowFtpError(this, "Change directory to \"" + folder + "\" failed");
            return false;
        }
    }

    FtpListReader reader(m_connection.get());
    bool started = reader.StartList("*", m_showHidden);
    if (!started && m_showHidden && !m_plainListingFailed && !IsConnectionLost(m_connection->LastError())) {
        started = reader.StartList("*", false);
        if (started) {
            m_hiddenSupported = false;
            m_plainListingFailed = false;
            m_showHidden = false;
            GetMessageBox().Report("This connection does not support showing hidden files.", wxICON_EXCLAMATION);
        } else {
            m_hiddenSupported = true;
            m_plainListingFailed = true;
        }
    }
    std::vector<ListRow> rows;
    if (!started && m_connection->LastError().code != ftperr::kNoMoreFiles) {
        ShowFtpError(this, "FindFile()");
        return false;
    }
    if (started) {
        while (reader.ParseListLine()) {
            if (reader.IsDotsEntry())
                continue;
            bool isFolder = reader.IsDirectoryEntry();
            rows.push_back({reader.GetListName(), reader.FormatListDate(),
                            isFolder ? wxString() : reader.GetListSizeText(), reader.GetListPermissions(), isFolder});
        }
        if (reader.Error().Failed()) {
            // The rows shown stay as they were: a broken listing replaces nothing.
            FtpError error = reader.Error();
            ReportFtpFailure(this, "List directory failed.", &error);
            return false;
        }
    }

    m_list->Freeze();
    m_list->DeleteAllItems();
    long dots = m_list->InsertItem(0, "..", 0);
    m_list->SetItemData(dots, 1);
    // Folders follow ".." in arrival order, then the files.
    long folders = 0;
    for (const ListRow& row : rows) {
        long at = row.folder ? 1 + folders++ : m_list->GetItemCount();
        long item = m_list->InsertItem(at, row.name, row.folder ? 0 : 1);
        m_list->SetItemData(item, row.folder ? 1 : 0);
        m_list->SetItem(item, 1, row.date);
        m_list->SetItem(item, 2, row.size);
        m_list->SetItem(item, 3, row.permissions);
    }
    m_list->Thaw();
    m_list->Refresh();
    return true;
}

void PanFTP::SetCurrentFolder(const wxString& folder)
{
    wxString normal = folder;
    NormalizeRemoteFolder(normal);
    m_currentFolder = normal;
    for (unsigned i = 0; i < m_locationCombo->GetCount(); ++i) {
        if (m_locationCombo->GetString(i).IsSameAs(normal, false)) {
            m_locationCombo->Delete(i);
            break;
        }
    }
    m_locationCombo->Insert(normal, 0);
    m_locationCombo->SetSelection(0);
    if (m_list->GetItemCount() > 0) {
        m_list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
}

void PanFTP::GoToFolder(const wxString& folder, bool force)
{
    wxString normal = folder;
    NormalizeRemoteFolder(normal);
    if (!force && normal == m_currentFolder)
        return;
    if (ListRemoteDirectory(folder, false))
        SetCurrentFolder(folder);
}

void PanFTP::RefreshCurrentFolder(bool selectFirst)
{
    m_locationCombo->SetValue(m_currentFolder);
    ListRemoteDirectory(m_currentFolder, false);
    if (selectFirst)
        SelectListRow(true);
}

void PanFTP::RefreshIfInCurrentFolder(const wxString& remotePath, wxWindow* focus)
{
    size_t slash = remotePath.find_last_of("/\\");
    wxString folderPart = slash == wxString::npos ? wxString() : remotePath.substr(0, slash + 1);
    wxString shown = m_currentFolder == "/" ? m_currentFolder : m_currentFolder + "/";
    if (folderPart.IsSameAs(shown, false)) {
        m_locationCombo->SetValue(m_currentFolder);
        ListRemoteDirectory(m_currentFolder, false);
    }
    if (focus)
        focus->SetFocus();
}

void PanFTP::SelectRemoteFile(const wxString& remotePath)
{
    size_t slash = remotePath.find_last_of('/');
    wxString folder = slash == wxString::npos ? wxString() : remotePath.substr(0, slash + 1);
    wxString name = slash == wxString::npos ? remotePath : remotePath.substr(slash + 1);
    GoToFolder(folder, false);
    long mark = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (mark >= 0)
        m_list->SetItemState(mark, 0, wxLIST_STATE_SELECTED);
    long row = m_list->FindItem(-1, name);
    if (row >= 0) {
        m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_list->EnsureVisible(row);
    }
    if (wxAuiManager* manager = wxAuiManager::GetManager(this)) {
        wxAuiPaneInfo& info = manager->GetPane(this);
        if (info.IsOk() && !info.IsShown()) {
            info.Show();
            manager->Update();
        }
    }
}

void PanFTP::SelectListRow(bool focus)
{
    if (m_list->GetItemCount() == 0)
        return;
    long row = 0;
    if (focus) {
        m_list->SetFocus();
        long selected = GetSelectedRow();
        if (selected >= 0)
            row = selected;
    }
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

// ---- Commands ------------------------------------------------------------------------

void PanFTP::OnProfileManager(wxCommandEvent&)
{
    RunFtpProfileManager(this);
}

void RunFtpProfileManager(PanFTP* pane)
{
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    DlgFtpProfiles dialog(parent, pane);
    dialog.ShowModal();
}

void PanFTP::OnDisconnect(wxCommandEvent&)
{
    DisconnectFtp(this, true);
}

void PanFTP::OnRefresh(wxCommandEvent&)
{
    RefreshCurrentFolder(true);
}

void PanFTP::OnShowHidden(wxCommandEvent&)
{
    m_showHidden = m_hiddenSupported ? !m_showHidden : false;
    m_locationCombo->SetValue(m_currentFolder);
    ListRemoteDirectory(m_currentFolder, false);
    SelectListRow(true);
}

void PanFTP::OnDefaultPath(wxCommandEvent&)
{
    wxString target = m_currentProfile.GetDefaultRemotePath();
    if (target.empty())
        target = m_homeFolder;
    if (target != m_currentFolder) {
        if (ListRemoteDirectory(target, false))
            SetCurrentFolder(target);
    } else {
        m_locationCombo->SetValue(m_currentFolder);
    }
}

namespace {

struct SortItem {
    wxUIntPtr data;
    wxString text;
};

struct SortContext {
    std::vector<SortItem>* items;
    int type;
};

int wxCALLBACK CompareRows(wxIntPtr item1, wxIntPtr item2, wxIntPtr context)
{
    auto* sort = reinterpret_cast<SortContext*>(context);
    const SortItem& a = (*sort->items)[static_cast<size_t>(item1)];
    const SortItem& b = (*sort->items)[static_cast<size_t>(item2)];
    return CompareFtpItems(static_cast<int>(a.data), a.text, static_cast<int>(b.data), b.text, sort->type);
}

unsigned long long DigitsValue(const wxString& text)
{
    unsigned long long value = 0;
    for (wxUniChar c : text) {
        if (c >= '0' && c <= '9')
            value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

wxDateTime ParseListDate(const wxString& text)
{
    wxDateTime date;
    wxString::const_iterator end;
    if (date.ParseFormat(text, "%x %H:%M", &end) || date.ParseFormat(text, "%x", &end))
        return date;
    return wxDateTime();
}

}  // namespace

int CompareFtpItems(int data1, const wxString& text1, int data2, const wxString& text2, int type)
{
    int direction = type >= 0 ? 1 : -1;
    type = type < 0 ? -type : type;
    if (data1 == 2)
        return -1;
    if (data2 == 2)
        return 1;
    if (data1 != data2)
        return data1 == 1 ? -direction : direction;
    switch (type) {
    case 1: {
        unsigned long long a = DigitsValue(text1), b = DigitsValue(text2);
        return a == b ? 0 : (a < b ? -direction : direction);
    }
    case 2:
        return text1.CmpNoCase(text2) * direction;
    case 3: {
        wxDateTime a = ParseListDate(text1), b = ParseListDate(text2);
        if (!a.IsValid() || !b.IsValid())
            return 0;
        return a < b ? -direction : direction;
    }
    case 4: {
        double a = 0, b = 0;
        text1.ToCDouble(&a);
        text2.ToCDouble(&b);
        return a < b ? -direction : direction;
    }
    default:
        return 0;
    }
}

void PanFTP::SortList(int column, bool ascending)
{
    static const int kTypes[4] = {2, 3, 1, 2};
    if (column < 0 || column > 3)
        return;
    // The rows' own data is swapped for an index into the sort items while the
    // list sorts, and put back afterwards.
    std::vector<SortItem> items;
    for (long row = 0; row < m_list->GetItemCount(); ++row) {
        wxUIntPtr data = m_list->GetItemData(row);
        if (row == 0 && m_list->GetItemText(0, 0) == "..")
            data = 2;
        items.push_back({data, m_list->GetItemText(row, column)});
        m_list->SetItemPtrData(row, static_cast<wxUIntPtr>(row));
    }
    SortContext context{&items, ascending ? kTypes[column] : -kTypes[column]};
    m_list->SortItems(CompareRows, reinterpret_cast<wxIntPtr>(&context));
    for (long row = 0; row < m_list->GetItemCount(); ++row) {
        const SortItem& item = items[m_list->GetItemData(row)];
        m_list->SetItemPtrData(row, item.data == 2 ? 1 : item.data);
    }
}

void PanFTP::OnHeaderClick(wxListEvent& event)
{
    int column = event.GetColumn();
    if (column < 0 || column > 3)
        return;
    SortList(column, m_sortAscending[column]);
    m_sortAscending[column] = !m_sortAscending[column];
}

wxMenu* PanFTP::BuildHistoryMenu() const
{
    auto* menu = new wxMenu;
    const TalFtpProfileArray& history = History();
    int count = 0;
    for (const TalFtpProfile& entry : history) {
        int id = cmd::ID_FTP_HISTORY_FIRST + count;
        if (id > cmd::ID_FTP_HISTORY_LAST)
            break;
        menu->Append(id, entry.GetProfileName());
        ++count;
    }
    if (!history.empty() && static_cast<size_t>(count) == history.size() &&
        cmd::ID_FTP_HISTORY_FIRST + count <= cmd::ID_FTP_HISTORY_LAST)
        menu->Append(cmd::ID_FTP_HISTORY_FIRST + count, "Clear History");
    return menu;
}

void PanFTP::OnHistoryDropDown(wxCommandEvent&)
{
    if (History().empty())
        return;
    std::unique_ptr<wxMenu> menu(BuildHistoryMenu());
    PopupMenu(menu.get());
}

void PanFTP::OnHistoryCommand(wxCommandEvent& event)
{
    size_t index = static_cast<size_t>(event.GetId() - cmd::ID_FTP_HISTORY_FIRST);
    TalFtpProfileArray& history = History();
    if (index == history.size()) {
        if (GetMessageBox().Ask("Clear History?", wxString(), wxICON_QUESTION, {"Clear", "Cancel"}) == 0) {
            history.clear();
            SaveFtpProfiles(history, true);
        }
        return;
    }
    if (index < history.size()) {
        TalFtpProfile entry = history[index];
        ConnectFtpProfile(this, entry, true, false, false);
    }
}

void PanFTP::OnListActivated(wxListEvent&)
{
    wxCommandEvent open(wxEVT_MENU, cmd::ID_FTP_OPEN);
    OnOpen(open);
}

void PanFTP::OnOpen(wxCommandEvent&)
{
    long row = GetCommandRow();
    if (row < 0 || !IsConnected() || GetSelectedRows().size() != 1)
        return;
    wxString name = m_list->GetItemText(row, 0);
    if (IsFolderRow(m_list, row)) {
        wxString folder = JoinRemotePath(name, m_currentFolder);
        if (ListRemoteDirectory(folder, false))
            SetCurrentFolder(folder);
        return;
    }
    wxDocTemplate* docTemplate = Host().GetRemoteTemplate();
    if (!docTemplate)
        return;
    // The document reconnects, when it must, to the folder its file came from.
    m_currentProfile.SetLastWorkingDir(m_currentFolder);
    OpenRemoteDocument(docTemplate, JoinRemotePath(name, m_currentFolder), true, false, m_currentProfile, this);
}

void PanFTP::OnLocationEnter(wxCommandEvent&)
{
    wxString text = m_locationCombo->GetValue();
    if (!text.StartsWith("/"))
        text = JoinRemotePath(text, m_currentFolder);
    NormalizeRemoteFolder(text);
    if (text == m_currentFolder)
        return;
    if (ListRemoteDirectory(text, false)) {
        SetCurrentFolder(text);
        SelectListRow(true);
    } else {
        m_locationCombo->SetValue(IsConnected() ? m_currentFolder : wxString());
        m_locationCombo->SetFocus();
    }
}

void PanFTP::OnLocationSelected(wxCommandEvent&)
{
    int selection = m_locationCombo->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    wxString text = m_locationCombo->GetString(selection);
    if (text != m_currentFolder)
        GoToFolder(text, true);
}

void PanFTP::OnLocationCancel()
{
    m_locationCombo->SetValue(IsConnected() ? m_currentFolder : wxString());
    m_locationCombo->SetFocus();
}

// ---- Connection operations ------------------------------------------------------------------

wxString GetRemoteCurrentDirectory(PanFTP* pane, const wxString& fallback)
{
    FtpConnection* connection = pane->GetConnection();
    if (!connection)
        return fallback;
    wxString folder = connection->GetCurrentDirectory();
    return folder.empty() ? fallback : folder;
}

bool IsConnectionAlive(PanFTP* pane)
{
    return pane->GetConnection() && pane->GetConnection()->IsAlive();
}

bool NeedsReconnect(PanFTP* pane)
{
    return pane->GetAutoReconnect() && !IsConnectionAlive(pane);
}

bool EnsureFtpConnection(PanFTP* pane)
{
    if (!pane->IsConnected())
        return false;
    if (NeedsReconnect(pane))
        return ReconnectFtp(pane, true);
    return true;
}

bool ConnectFtpProfile(PanFTP* pane, const TalFtpProfile& profile, bool useLastFolder, bool isReconnect,
                       bool skipListing)
{
    TalFtpProfile copy = profile;  // the pane's own profile may be the one passed
    int port = copy.GetPortNumber();
    bool passwordKnown = isReconnect || copy.savePassword;
    wxString startFolder = useLastFolder ? copy.GetLastWorkingDir() : wxString();
    bool ok = ConnectFtp(pane, copy.GetHostName(), copy.GetUserName(), copy.GetPassword(), port, copy.passiveMode,
                         copy.GetDefaultRemotePath(), passwordKnown, copy.GetProfileName(), startFolder, skipListing,
                         copy.savePassword);
    if (ok && !isReconnect)
        pane->SetAutoReconnect(g_ftpAutoReconnect);
    return ok;
}

bool ConnectFtp(PanFTP* pane, const wxString& host, const wxString& user, wxString password, int port, bool passive,
                const wxString& defaultRemotePath, bool passwordKnown, const wxString& profileName,
                wxString startFolder, bool skipListing, bool savePassword)
{
    if (pane->m_busy)
        return false;
    if (startFolder.empty())
        startFolder = defaultRemotePath;
    if (pane->IsConnected()) {
        if (GetMessageBox().Ask("Current connection will be disconnected. Continue?", wxString(), wxICON_QUESTION,
                                {"Disconnect", "Cancel"}) != 0)
            return false;
        DisconnectFtp(pane, false);
    }
    pane->m_homeFolder = "/";
    if (!passwordKnown && !user.empty()) {
        wxString entered;
        if (!pane->Host().AskText("Enter password for " + user + "@" + host + ":", true, entered))
            return false;
        password = entered;
    }
    pane->Host().SetStatusText(wxString::Format("Connecting to FTP server %s@%s", user, host));
    {
        wxBusyCursor wait;
        auto connection = std::make_unique<FtpConnection>();
        pane->m_busy = true;
        bool connected = connection->Connect(host, user, password, port, passive);
        pane->m_busy = false;
        if (!connected) {
            FtpError error = connection->LastError();
            ReportFtpFailure(pane, wxString::Format("Failed to connect FTP server %s@%s", user, host), &error);
            return false;
        }
        pane->m_connection = std::move(connection);
        pane->m_homeFolder = GetRemoteCurrentDirectory(pane, "/");
        if (!skipListing) {
            if (pane->ListRemoteDirectory(startFolder, true)) {
                wxString current = startFolder.empty()         ? pane->m_homeFolder
                                   : startFolder.StartsWith("/") ? startFolder
                                                                 : GetRemoteCurrentDirectory(pane, "/");
                pane->SetCurrentFolder(current);
            } else if (pane->IsConnected()) {
                pane->ListRemoteDirectory("/", true);
                pane->SetCurrentFolder("/");
            }
        }
        pane->Host().SetStatusText(wxString::Format("Connected to FTP server %s@%s", user, host));
    }
    // A reconnection keeps the profile's own choice: a password the user chose not
    // to save is never saved because the pane knew it.
    pane->m_currentProfile = TalFtpProfile(host, user, password, port, passive, defaultRemotePath,
                                           passwordKnown && savePassword, profileName);
    pane->Host().SetPaneTitle(pane, "FTP - " + (profileName.empty() ? wxString("?") : profileName));
    pane->SelectListRow(true);
    return true;
}

void DisconnectFtp(PanFTP* pane, bool reportErrors)
{
    (void)reportErrors;  // closing never fails here: QUIT goes out with the link
    pane->m_list->DeleteAllItems();
    if (pane->m_connection) {
        {
            wxBusyCursor wait;
            pane->m_connection->Close();
        }
        pane->m_connection.reset();
        pane->Host().SetStatusText("Disconnected from FTP server.");
        if (!pane->m_currentProfile.GetProfileName().empty()) {
            pane->m_currentProfile.SetLastWorkingDir(pane->m_currentFolder);
            TalFtpProfileArray& history = PanFTP::History();
            for (auto it = history.begin(); it != history.end(); ++it) {
                if (it->GetProfileName() == pane->m_currentProfile.GetProfileName()) {
                    history.erase(it);
                    break;
                }
            }
            history.insert(history.begin(), pane->m_currentProfile);
        }
    }
    pane->m_currentFolder = "/";
    pane->m_hiddenSupported = true;
    pane->m_plainListingFailed = false;
    pane->m_locationCombo->Clear();
    pane->m_locationCombo->SetValue(wxString());
    pane->Host().SetPaneTitle(pane, "FTP");
}

bool ReconnectFtp(PanFTP* pane, bool changeBack)
{
    std::unique_ptr<FtpConnection> old = std::move(pane->m_connection);
    if (!ConnectFtpProfile(pane, pane->m_currentProfile, true, true, true)) {
        pane->m_connection = std::move(old);
        return false;
    }
    if (changeBack && !pane->m_connection->SetCurrentDirectory(pane->m_currentFolder)) {
        ShowFtpError(pane, "Cannot change back to directory \"" + pane->m_currentFolder + "\" after reconnection.");
        pane->m_connection = std::move(old);
        return false;
    }
    old.reset();
    return true;
}

void ShowFtpError(PanFTP* pane, const wxString& text)
{
    wxString message = text;
    if (FtpConnection* connection = pane->GetConnection()) {
        const FtpError& error = connection->LastError();
        if (error.code == ftperr::kExtendedError && !error.response.empty())
            message = error.response;
        else if (!pane->GetAutoReconnect() && IsConnectionLost(error.code, wxString()))
            message = "Connection timeout.";
        else if (error.Failed() && !error.message.empty())
            message = error.message;
    }
    pane->Host().SetStatusText(text);
    GetMessageBox().Report(message, wxICON_ERROR);
}

void ReportFtpFailure(PanFTP* pane, const wxString& text, const FtpError* error)
{
    if (!error || !error->Failed()) {
        ShowFtpError(pane, text);
        return;
    }
    pane->Host().SetStatusText(text);
    wxString message = !error->message.empty() ? error->message : error->response;
    if (message.empty())
        message = text;
    GetMessageBox().Report(message, wxICON_ERROR);
}
