/*
 * Runs the FTP pane and the free functions that connect, reconnect, disconnect and report errors
 * on the shared FtpSession, plus a default host that puts status text, titles and questions on
 * plain wx windows. A pane command usually clears the old error, calls ListRemoteDirectory, which
 * changes folder and lists through session.Run (ReadListing on the worker), fills the rows with
 * FillList, and only after that success records the folder with SetCurrentFolder. Shown names that
 * differ from the server's bytes are mapped back through m_rawNames, so every server request uses
 * GetRowName rather than the row text. Connection work takes the connection out of the session and
 * puts it back, or hands it to CloseLater, so the session never holds two links at once. Saved
 * profiles and history are function-local statics shared by every pane.
 */
#include "ftp/PanFTP.h"

#include "core/AppSettings.h"
#include "core/MessageBoxes.h"
#include "core/TextConvert.h"
#include "controls/EditDialogs.h"
#include "controls/SmallDialogs.h"
#include "editor/TovDoc.h"
#include "ftp/DlgFtpProfiles.h"
#include "core/CommandIds.h"
#include "ftp/FtpListReader.h"
#include "ftp/FtpPaneHost.h"
#include "ftp/ProfileStore.h"
#include "ftp/RemoteDocument.h"
#include "controls/TovListBox.h"

#include <wx/aui/aui.h>
#include <wx/artprov.h>
#include <wx/combobox.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <set>

namespace {

// Live PanFTP objects; when it drops to zero the saved profiles are read again by the next pane
// built.
int g_paneCount = 0;
// Whether SavedProfiles() has been loaded since the first of the live panes was built.
bool g_profilesLoaded = false;

bool IsFolderRow(wxListCtrl* list, long row)
{
    // Item data is 1 for folders (and for the ".." row) and 0 for files, as FillList and SortList
    // leave it.
    return list->GetItemData(row) != 0;
}

// A link's icon: a page with the arrow of a shortcut in its lower left corner,
// neither a folder nor a plain file, since the listing cannot tell which it
// leads to.
wxBitmap LinkIcon()
{
    // A missing theme bitmap falls back to a blank 16x16 image so the overlay below still draws.
    wxBitmap page = wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, wxSize(16, 16));
    wxImage image = page.IsOk() ? page.ConvertToImage() : wxImage(16, 16);
    // The white box and the arrow are written with full alpha, so the image needs an alpha channel
    // even when the theme's page has none.
    if (!image.HasAlpha())
        image.InitAlpha();
    const unsigned char ink[3] = {0x1a, 0x5f, 0xb4};
    // Paints a 2x2 opaque block whose top left is (x, y); the largest call, dot(6, 11), reaches
    // (7, 12), inside the box.
    auto dot = [&](int x, int y) {
        for (int dx = 0; dx < 2; ++dx) {
            for (int dy = 0; dy < 2; ++dy) {
                image.SetRGB(x + dx, y + dy, ink[0], ink[1], ink[2]);
                image.SetAlpha(x + dx, y + dy, 255);
            }
        }
    };
    // A white box under an arrow pointing up and right.
    for (int x = 0; x < 9; ++x) {
        // Covers x 0..8 and y 7..15, the lower left 9x9 corner of the page, so the arrow reads
        // against white.
        for (int y = 7; y < 16; ++y) {
            image.SetRGB(x, y, 255, 255, 255);
            image.SetAlpha(x, y, 255);
        }
    }
    // The shaft: six blocks climbing from (1, 13) to (6, 8), one pixel right and one up per step.
    for (int i = 0; i < 6; ++i)
        dot(1 + i, 13 - i);
    // The head meets at (6, 8): a row from x 3 to 6 along the top and a column from y 8 to 11 down
    // the right side.
    for (int i = 0; i < 4; ++i) {
        dot(3 + i, 8);
        dot(6, 8 + i);
    }
    return wxBitmap(image);
}

}  // namespace

// ---- The default host: plain wx windows ----------------------------------------------

void DefaultFtpPaneHost::SetStatusText(const wxString& text)
{
    // Text is dropped when the top window is no wxFrame or has no status bar.
    if (auto* frame = wxDynamicCast(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxFrame)) {
        if (frame->GetStatusBar())
            frame->SetStatusText(text, 0);
    }
}

void DefaultFtpPaneHost::ClearStatusText()
{
    if (auto* frame = wxDynamicCast(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxFrame)) {
        if (frame->GetStatusBar()) {
            // Forgets the text the help of a tool or menu item covers.
            frame->DoGiveHelp(wxString(), false);
            // Cleared after the help reset so that field 0 ends empty whatever that reset put
            // back.
            frame->SetStatusText(wxString(), 0);
        }
    }
}

void DefaultFtpPaneHost::SetPaneTitle(wxWindow* pane, const wxString& title)
{
    // Only a pane managed by a wxAuiManager gets a caption; Update makes the change visible.
    if (wxAuiManager* manager = wxAuiManager::GetManager(pane)) {
        wxAuiPaneInfo& info = manager->GetPane(pane);
        if (info.IsOk()) {
            info.Caption(title);
            manager->Update();
        }
    }
}

void DefaultFtpPaneHost::ShowPane(wxWindow* pane)
{
    if (wxAuiManager* manager = wxAuiManager::GetManager(pane)) {
        wxAuiPaneInfo& info = manager->GetPane(pane);
        // Update runs only when the pane was hidden, so a shown pane is left as it is.
        if (info.IsOk() && !info.IsShown()) {
            info.Show();
            manager->Update();
        }
    }
}

bool DefaultFtpPaneHost::AskText(const wxString& caption, const wxString& prompt, bool password, wxString& text)
{
    // `text` is both the initial value and, on OK, the answer; on Cancel it keeps what it held and
    // false comes back.
    DlgInputBox dialog(caption, prompt, text, password);
    if (dialog.DoModal(wxTheApp ? wxTheApp->GetTopWindow() : nullptr) != wxID_OK)
        return false;
    text = dialog.GetText();
    return true;
}

bool DefaultFtpPaneHost::AskName(const wxString& caption, wxString& name)
{
    // Remote names are checked as names only: the local disk is never asked.
    DlgRename dialog;
    dialog.m_nameOnly = true;
    // The caption picks the dialog's mode: exactly "New File" or "New Folder" sets that flag, any
    // other caption (a rename) sets neither.
    dialog.m_newFile = caption == "New File";
    dialog.m_newFolder = caption == "New Folder";
    // `name` goes in as the current name and comes back as the new one only on OK.
    dialog.SetFullPath(name);
    if (dialog.DoModal(wxTheApp ? wxTheApp->GetTopWindow() : nullptr) != wxID_OK)
        return false;
    name = dialog.GetName();
    return true;
}

bool DefaultFtpPaneHost::AskPermissions(const wxString& name, wxString& permissions)
{
    // `permissions` is the starting value and, on OK, the result.
    DlgChmod dialog(permissions, name);
    if (dialog.DoModal(wxTheApp ? wxTheApp->GetTopWindow() : nullptr) != wxID_OK)
        return false;
    permissions = dialog.GetPermissions();
    return true;
}

wxString DefaultFtpPaneHost::AskSavePath(const wxString& fileName)
{
    wxFileDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, "Save As", wxString(), fileName,
                        wxFileSelectorDefaultWildcardStr, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    return ChooseSavePath(dialog);
}

namespace {

void ActivateFound(wxDocument* doc, bool activate)
{
    // Nothing is activated when the document has no view; the view's frame is raised besides being
    // activated.
    if (activate && doc->GetFirstView()) {
        doc->GetFirstView()->Activate(true);
        if (wxWindow* frame = doc->GetFirstView()->GetFrame())
            frame->Raise();
    }
}

}  // namespace

wxDocument* DefaultFtpPaneHost::FindDocument(const wxString& path, bool activate)
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    // An empty path never matches, so it returns null without walking the documents.
    if (!manager || path.empty())
        return nullptr;
    for (wxDocument* doc : manager->GetDocumentsVector()) {
        auto* tov = wxDynamicCast(doc, TovDoc);
        // Remote TovDocs are skipped: only local documents are matched by file name, remote ones
        // go through FindRemoteDocument.
        if ((!tov || !tov->IsRemote()) && doc->GetFilename() == path) {
            ActivateFound(doc, activate);
            return doc;
        }
    }
    return nullptr;
}

wxDocument* DefaultFtpPaneHost::FindRemoteDocument(const TalFtpProfile& server, const wxString& remotePath,
                                                   bool activate)
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager)
        return nullptr;
    for (wxDocument* doc : manager->GetDocumentsVector()) {
        // The first document that IsRemoteDocumentOf ties to this server and path wins.
        if (IsRemoteDocumentOf(doc, server, remotePath)) {
            ActivateFound(doc, activate);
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
    // Remote files open with the first template the document manager holds; null when there is
    // none.
    return static_cast<wxDocTemplate*>(manager->GetTemplates().GetFirst()->GetData());
}

IFtpPaneHost& GetDefaultFtpPaneHost()
{
    // One host for the whole program, built on first use, used whenever a pane or session has no
    // host of its own.
    static DefaultFtpPaneHost host;
    return host;
}

// ---- Remote paths ---------------------------------------------------------------------

wxString JoinRemotePath(const wxString& name, const wxString& folder)
{
    // Examples: ".." in "/pub/docs" cuts at the last slash to "/pub/" and then "/pub"; ".." in
    // "/pub" or "/" gives "/"; "a" in "/" gives "/a", in "/pub" gives "/pub/a".
    if (name == ".")
        return folder;
    wxString result;
    if (name == "..") {
        // Backslashes count as separators for ".." too; a folder without any separator goes up to
        // "" and ends as "/".
        size_t slash = folder.find_last_of("/\\");
        result = slash == wxString::npos ? wxString() : folder.substr(0, slash + 1);
    } else {
        result = folder == "/" ? folder + name : folder + "/" + name;
    }
    // A single trailing slash is dropped except on "/" itself, so "dir/" in "/pub" gives
    // "/pub/dir".
    if (result.length() >= 2 && result.EndsWith("/"))
        result.RemoveLast();
    if (result.empty())
        result = "/";
    return result;
}

bool NormalizeRemoteFolder(wxString& folder)
{
    // Returns whether it changed anything: "" becomes "/", "/pub/" becomes "/pub"; only one slash
    // goes, so "/pub//" becomes "/pub/".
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
    // Profiles from the profile store, shared by all panes and the profile dialog.
    static TalFtpProfileArray profiles;
    return profiles;
}

TalFtpProfileArray& PanFTP::History()
{
    // Recent connections, newest first (DisconnectFtp puts the closed one at the front); shared by
    // all panes and saved as the history set.
    static TalFtpProfileArray history;
    return history;
}

PanFTP::PanFTP(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN),
      m_session(FtpSession::Get())
{
    // Counted before the check so the destructor's matching decrement can reset the load flag.
    ++g_paneCount;
    if (!g_profilesLoaded) {
        g_profilesLoaded = true;
        // Saved profiles are read once per run of live panes; history is read by every pane built.
        LoadFtpProfiles(SavedProfiles(), false);
    }
    LoadFtpProfiles(History(), true);
    // The newest pane becomes the session's pane, replacing any earlier one.
    m_session->SetPane(this);
    CreateControls();
}

PanFTP::~PanFTP()
{
    // The session stays with the documents that share it; without them it goes
    // with the pane (the frame disconnects before it closes).
    if (m_session->GetPane() == this) {
        m_session->SetPane(nullptr);
        m_session->SetHost(nullptr);
    }
    // With the last pane gone, the next pane built reads the saved profiles afresh.
    if (--g_paneCount == 0)
        g_profilesLoaded = false;
    // History is written by every pane destroyed, not only the last.
    SaveFtpProfiles(History(), true);
}

void PanFTP::SetHost(IFtpPaneHost* host)
{
    m_host = host;
    // The session's questions, status text and titles then go to the same host as the pane's.
    m_session->SetHost(host);
}

IFtpPaneHost& PanFTP::Host() const
{
    // Without a host of its own the pane uses the shared DefaultFtpPaneHost.
    return m_host ? *m_host : GetDefaultFtpPaneHost();
}

void PanFTP::CreateControls()
{
    using namespace cmd;
    m_toolbar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    wxSize iconSize(16, 16);
    // Each screen scale gets the theme's picture of its own size.
    auto icon = [&](const wxArtID& id) { return wxArtProvider::GetBitmapBundle(id, wxART_TOOLBAR, iconSize); };
    m_toolbar->AddTool(CommandToWxId(ID_FTP_PANE_PROFILE_MANAGER), "Profile Manager", icon(wxART_LIST_VIEW), "Profile Manager");
    m_toolbar->AddTool(CommandToWxId(ID_FTP_HISTORY), "History", icon(wxART_GO_DOWN), "History");
    m_toolbar->AddTool(CommandToWxId(ID_FTP_DISCONNECT), "Disconnect", icon(wxART_CLOSE), "Disconnect");
    m_toolbar->AddSeparator();
    m_toolbar->AddTool(CommandToWxId(ID_FTP_REFRESH), "Refresh", icon(wxART_REDO), "Refresh");
    m_toolbar->AddCheckTool(CommandToWxId(ID_FTP_SHOW_HIDDEN), "Show Hidden Files", icon(wxART_FIND), wxBitmapBundle(),
                            "Show Hidden Files");
    m_toolbar->AddTool(CommandToWxId(ID_FTP_DEFAULT_PATH), "Default Path", icon(wxART_GO_HOME), "Default Path");
    m_toolbar->AddSeparator();
    m_toolbar->AddTool(CommandToWxId(ID_FTP_CREATE_DIRECTORY), "Create Directory", icon(wxART_NEW_DIR), "Create Directory");
    m_toolbar->AddTool(CommandToWxId(ID_FTP_CREATE_FILE), "Create File", icon(wxART_NEW), "Create File");
    m_toolbar->Realize();

    // The combo is not in the sizer: OnSize places it over the spacer added below.
    m_locationCombo = new TovFtpLocationCombo(this, ID_FTP_LOCATION_COMBO);

    m_list = new wxListCtrl(this, ID_FTP_LIST, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxTAB_TRAVERSAL);
    m_list->InsertColumn(0, "Name", wxLIST_FORMAT_LEFT, 120);
    m_list->InsertColumn(1, "Date Modified", wxLIST_FORMAT_LEFT, 90);
    m_list->InsertColumn(2, "Size", wxLIST_FORMAT_LEFT, 70);
    m_list->InsertColumn(3, "Permissions", wxLIST_FORMAT_LEFT, 75);
    // The list uses indices 0 (folder), 1 (file) and 2 (link); SetImageList leaves ownership with
    // m_images, which must outlive the list.
    m_images = std::make_unique<wxImageList>(16, 16, true, 2);
    m_images->Add(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_OTHER, wxSize(16, 16)));
    m_images->Add(wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, wxSize(16, 16)));
    m_images->Add(LinkIcon());
    m_list->SetImageList(m_images.get(), wxIMAGE_LIST_SMALL);

    // The combo sits on its own band below the toolbar, 10 pixels in and at most
    // 500 pixels wide (OnSize).
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_toolbar, 0, wxEXPAND);
    // Reserves the combo's height between toolbar and list.
    sizer->AddSpacer(m_locationCombo->GetBestSize().y);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_SIZE, &PanFTP::OnSize, this);

    // Toolbar and popup menu commands reach the same handlers, as do Refresh and Show Hidden from
    // both.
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
    // OnUpdateListCommand covers the list commands from ID_FTP_OPEN to ID_FTP_MOVE.
    Bind(wxEVT_UPDATE_UI, &PanFTP::OnUpdateListCommand, this, ID_FTP_OPEN, ID_FTP_MOVE);
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &PanFTP::OnListRightClick, this);
    m_list->Bind(wxEVT_KEY_DOWN, &PanFTP::OnListKeyDown, this);
    // OnUpdateUi covers the toolbar ids from ID_FTP_PANE_PROFILE_MANAGER to ID_FTP_DEFAULT_PATH;
    // others in that range pass on by Skip.
    Bind(wxEVT_UPDATE_UI, &PanFTP::OnUpdateUi, this, ID_FTP_PANE_PROFILE_MANAGER, ID_FTP_DEFAULT_PATH);
    // The location combo tells its owner of Enter, Escape and a folder picked
    // from its list.
    Bind(wxEVT_BUTTON, &PanFTP::OnLocationEnter, this, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLocationCancel(); }, wxID_CANCEL);
    Bind(EVT_COMBO_SELCHANGED, &PanFTP::OnLocationSelected, this, ID_FTP_LOCATION_COMBO);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &PanFTP::OnListActivated, this);
    m_list->Bind(wxEVT_LIST_COL_CLICK, &PanFTP::OnHeaderClick, this);
    Bind(wxEVT_CHAR_HOOK, &PanFTP::OnCharHook, this);
}

void PanFTP::OnUpdateUi(wxUpdateUIEvent& event)
{
    using namespace cmd;
    // The rest are off while m_creating is set, as well as without a connection.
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
        // Show Hidden is greyed and unchecked once the server refused "LIST -a", whatever
        // m_showHidden holds.
        event.Enable(connected && !m_creating && m_hiddenSupported);
        event.Check(connected && !m_creating && m_hiddenSupported && m_showHidden);
        break;
    default:
        event.Skip();
        break;
    }
}

void PanFTP::OnSize(wxSizeEvent&)
{
    // Layout first, so the toolbar's rectangle is current before the combo is placed below it.
    Layout();
    const int border = std::max(1, wxSystemSettings::GetMetric(wxSYS_BORDER_X, this));
    // Example: a client width of 600 with a border of 1 gives min(500, 598) - 10 = 490; a width of
    // 25 gives 13, raised to the floor of 20.
    const int width = std::max(20, std::min(500, GetClientSize().x - 2 * border) - 10);
    // The combo's top is the first row under the toolbar, where the sizer's spacer begins.
    const int top = m_toolbar->GetRect().GetBottom() + 1;
    m_locationCombo->SetSize(10, top, width, m_locationCombo->GetBestSize().y);
}

void PanFTP::OnCharHook(wxKeyEvent& event)
{
    wxWindow* focus = wxWindow::FindFocus();
    // The combo's edit control is its child, so focus in either counts.
    bool inCombo = focus && (focus == m_locationCombo || focus->GetParent() == m_locationCombo);
    // Tab moves between the location combo and the list; Ctrl+Tab is the
    // group's, between its tabs.
    if (inCombo && event.GetKeyCode() == WXK_TAB && !event.ControlDown()) {
        // The text selection is cleared so it does not stay highlighted after focus leaves;
        // Shift+Tab also goes to the list.
        m_locationCombo->SelectNone();
        SelectListRow(true);
        return;
    }
    event.Skip();
}

int PanFTP::GetSelectedRow() const
{
    // The first selected row, or -1 when none.
    return static_cast<int>(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

// ---- Listing ----------------------------------------------------------------------------

namespace {

// What the worker brings back of a listing.
struct Listing {
    // Entries exclude "." and ".." (ReadListing drops them).
    std::vector<FtpListEntry> entries;
    // Whether any LIST, hidden or plain, was accepted; false leaves `error` holding the
    // connection's refusal.
    bool started = false;
    bool hiddenRefused = false;  // "LIST -a" refused, the plain listing worked
    bool plainFailed = false;    // both refused
    wxString limit;              // why the listing stopped early
    FtpError error;
};

// On the worker: the listing of the connection's current folder.
bool ReadListing(FtpConnection& connection, FtpSession& session, bool showHidden, bool plainFailed, Listing& out)
{
    // The reader reads the listing through the connection the worker owns for the call, so it
    // lives only inside the worker's job.
    FtpListReader reader(&connection);
    // A listing too long asks the user on the user-interface thread through the session; only the
    // first button, "List", goes on.
    reader.SetLongListingQuestion([&session] {
        return session.Ask(FtpListReader::LongListingQuestion(), wxICON_EXCLAMATION, {"List", "Cancel"}) == 0;
    });
    // The first attempt uses the hidden-files request when the pane wants it.
    out.started = reader.StartList("*", showHidden);
    const FtpError& refusal = connection.LastError();
    // The plain retry happens only after a refusal: not when the plain listing already failed
    // earlier, the link is lost, or the user cancelled.
    if (!out.started && showHidden && !plainFailed && !IsConnectionLost(refusal) &&
        refusal.code != ftperr::kCancelled) {
        out.started = reader.StartList("*", false);
        // Either flag tells the pane what the server supports, so it stops asking for hidden files
        // or stops retrying plain.
        out.hiddenRefused = out.started;
        out.plainFailed = !out.started;
    }
    if (!out.started) {
        out.error = connection.LastError();
        // A refusal that means "no files" is an empty folder and counts as success with no
        // entries.
        return out.error.code == ftperr::kNoMoreFiles;
    }
    // Lines are read until the reader stops; `limit` records why it stopped early, even when it
    // also failed.
    while (reader.ParseListLine()) {
        if (!reader.IsDotsEntry())
            out.entries.push_back(reader.Entry());
    }
    out.limit = reader.LimitMessage();
    if (reader.Error().Failed()) {
        out.error = reader.Error();
        return false;
    }
    return true;
}

// A name that is not UTF-8 and shows like another one: its bytes written out.
wxString EscapedRemoteName(const wxString& raw)
{
    wxString shown;
    // Bytes below 0x80 other than CR and LF stay as characters; the rest become \xHH, so a byte
    // 0xE9 after "a" shows as "a\xE9".
    for (unsigned char byte : RemoteNameToBytes(raw)) {
        if (byte >= 0x80 || byte == '\r' || byte == '\n')
            shown += wxString::Format("\\x%02X", byte);
        else
            shown += wxUniChar(byte);
    }
    return shown;
}

}  // namespace

wxString PanFTP::GetRowName(long row) const
{
    // Row text is the shown name; m_rawNames maps substituted ones back to the server's name,
    // other rows return their text.
    wxString shown = m_list->GetItemText(row, 0);
    auto it = m_rawNames.find(shown);
    return it == m_rawNames.end() ? shown : it->second;
}

void PanFTP::ClearOldError()
{
    // A message an earlier command left (an error or not) no longer describes
    // the pane.
    m_session->SetErrorShown(false);
    // Also marks the session's error as no longer shown, so nothing later takes the bar for an
    // error.
    Host().ClearStatusText();
}

bool PanFTP::IsLinkRow(long row) const
{
    // Row 0 is ".." and never a link; a link is a row whose permissions column starts with 'l'.
    return row > 0 && m_list->GetItemText(row, 3).StartsWith("l");
}

long PanFTP::FindRowByName(const wxString& name) const
{
    // Linear search on raw names; the first match, or -1.
    for (long row = 0; row < m_list->GetItemCount(); ++row) {
        if (GetRowName(row) == name)
            return row;
    }
    return -1;
}

bool PanFTP::ListRemoteDirectory(const wxString& folder, bool noAutoReconnect)
{
    FtpSession& session = *m_session;
    // Nothing runs without a connection or while another call is under way; the caller sees false
    // and shows nothing.
    if (!session.IsConnected() || session.IsBusy())
        return false;
    wxBusyCursor wait;
    const wxString shown = RemoteDisplayName(folder);
    // The folder is captured by value for the worker; the lambda itself runs only inside this
    // call, so its references stay valid.
    auto enter = [&session, &folder, &shown] {
        return session.Run("Opening " + shown,
                           [folder](FtpConnection& connection) { return connection.SetCurrentDirectory(folder); });
    };
    // An empty folder skips the folder change and lists the server's current folder.
    if (!folder.empty() && !enter()) {
        // A cancelled change of folder reports on the status bar only, without a box and without
        // reconnecting.
        if (session.WasCancelled()) {
            Host().SetStatusText("Change directory to \"" + shown + "\" cancelled.");
            return false;
        }
        bool retried = false;
        // A link that went silent (no reply to the change of folder in time) is
        // as gone as one the server closed.
        const FtpError& failure = GetConnection()->LastError();
        // Reconnecting is allowed only when the caller permits it (ConnectFtp passes true to avoid
        // looping), the session's setting is on, and the failure was a lost or silent link.
        if (!noAutoReconnect && session.GetAutoReconnect() &&
            (IsConnectionLost(failure) || failure.code == ftperr::kTimeout)) {
            // ReconnectFtp(session, false) does not return to the old folder: the retry below
            // changes to `folder` itself.
            if (!ReconnectFtp(session, false))
                return false;
            // One retry only; a second failure falls through to the error box below.
            retried = enter();
        }
        if (!retried) {
            ShowFtpError(session, "Change directory to \"" + shown + "\" failed");
            return false;
        }
    }

    // The server's folder after the change, used as the subject of listing errors.
    const wxString listed = GetConnection()->GetCurrentDirectory();
    Listing listing;
    // Copied out because the worker must not read the pane's members while the listing runs.
    const bool showHidden = m_showHidden;
    const bool plainFailed = m_plainListingFailed;
    FtpSession* owner = &session;
    bool ok = session.Run("Listing " + (folder.empty() ? RemoteDisplayName(GetConnection()->GetCurrentDirectory())
                                                       : shown),
                          [owner, showHidden, plainFailed, &listing](FtpConnection& connection) {
                              // `listing` is filled on the worker and read here only after Run has
                              // returned.
                              return ReadListing(connection, *owner, showHidden, plainFailed, listing);
                          });
    // These flags are taken over whether or not the listing as a whole succeeded.
    if (listing.hiddenRefused) {
        m_hiddenSupported = false;
        m_plainListingFailed = false;
        m_showHidden = false;
        GetMessageBox().Report("This connection does not support showing hidden files.", wxICON_EXCLAMATION);
    } else if (listing.plainFailed) {
        // Hidden stays offered, but later listings no longer retry plain after a hidden refusal.
        m_hiddenSupported = true;
        m_plainListingFailed = true;
    }
    // A listing never started reports the connection's own error; one that broke midway reports
    // the reader's error.
    if (!ok) {
        // The rows shown stay as they were: a broken listing replaces nothing.
        if (listing.error.code == ftperr::kCancelled)
            Host().SetStatusText("Listing cancelled.");
        else if (!listing.started)
            ShowFtpError(session, "FindFile()", listed, "List directory failed.");
        else
            ReportFtpFailure(session, "List directory failed.", &listing.error, listed);
        return false;
    }
    // ListRemoteDirectory does not record the folder: callers do that with SetCurrentFolder after
    // a success.
    FillList(listing.entries);
    // An incomplete listing is still shown, with the reason on the status bar and in a warning.
    if (!listing.limit.empty()) {
        Host().SetStatusText(listing.limit);
        GetMessageBox().Report("The listing of \"" + RemoteDisplayName(GetConnection()->GetCurrentDirectory()) +
                                   "\" is incomplete. " + listing.limit,
                               wxICON_WARNING);
    }
    return true;
}

void PanFTP::FillList(const std::vector<FtpListEntry>& entries)
{
    // Folders follow ".." in arrival order, then the files.
    std::vector<const FtpListEntry*> order;
    // A reader without a connection, used only to interpret entries.
    FtpListReader shown(nullptr);
    // Pass 0 takes folders and pass 1 files, each in the server's order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const FtpListEntry& entry : entries) {
            shown.SetEntry(entry);
            if (shown.IsDirectoryEntry() == (pass == 0))
                order.push_back(&entry);
        }
    }
    // A name that is UTF-8 shows as itself; one that is not shows read as ANSI,
    // or as its bytes written out where that would look like another name.
    std::set<wxString> taken = {".."};
    // UTF-8 names and ".." are taken first, so a non-UTF-8 name read as ANSI cannot look like any
    // of them.
    for (const FtpListEntry& entry : entries) {
        shown.SetEntry(entry);
        if (!IsRawRemoteName(shown.GetListRawName()))
            taken.insert(shown.GetListRawName());
    }
    // The map is rebuilt with the rows, so it only describes the rows on show.
    m_rawNames.clear();
    // Freeze and Thaw keep the list from repainting for each row inserted.
    m_list->Freeze();
    m_list->DeleteAllItems();
    // -1 marks the rows as unsorted, which PlaceRenamedRow relies on.
    m_sortedBy = -1;
    // ".." is always row 0, shown as a folder with data 1.
    long dots = m_list->InsertItem(0, "..", 0);
    m_list->SetItemData(dots, 1);
    for (const FtpListEntry* entry : order) {
        shown.SetEntry(*entry);
        const bool folder = shown.IsDirectoryEntry();
        const wxString raw = shown.GetListRawName();
        wxString name = raw;
        // Names with unsafe characters are always escaped, whatever their encoding.
        if (HasUnsafeCommandChars(raw)) {
            // A line break cannot be shown in a row (nor sent to the server).
            name = EscapedRemoteName(raw);
            m_rawNames[name] = raw;
        } else if (IsRawRemoteName(raw)) {
            name = shown.GetListName();
            // The set's insert both tests and reserves: a second non-UTF-8 name that reads as the
            // same ANSI text is escaped instead.
            if (!taken.insert(name).second)
                name = EscapedRemoteName(raw);
            m_rawNames[name] = raw;
        }
        // The link icon takes precedence over the folder and file icons, while the item data still
        // follows the folder test.
        const bool link = shown.Entry().permissions[0] == 'l';
        long item = m_list->InsertItem(m_list->GetItemCount(), name, link ? 2 : folder ? 0 : 1);
        m_list->SetItemData(item, folder ? 1 : 0);
        m_list->SetItem(item, 1, shown.FormatListDate());
        // Folders show no size.
        m_list->SetItem(item, 2, folder ? wxString() : shown.GetListSizeText());
        m_list->SetItem(item, 3, shown.GetListPermissions());
    }
    m_list->Thaw();
    m_list->Refresh();
}

namespace {

// The location combo's entries keep the folder as the server names it.
class FolderData : public wxClientData {
public:
    // Holds the folder as the server names it, while the combo's text is its display name.
    explicit FolderData(const wxString& folder) : folder(folder) {}
    wxString folder;
};

}  // namespace

void PanFTP::ShowFolderInCombo(const wxString& folder)
{
    // Only the combo's text changes; the list and m_currentFolder stay as they were.
    m_locationCombo->SetValue(RemoteDisplayName(folder));
}

void PanFTP::SetCurrentFolder(const wxString& folder)
{
    // Normalized so "/pub/" and "/pub" count as one folder in the combo and in later comparisons.
    wxString normal = folder;
    NormalizeRemoteFolder(normal);
    m_currentFolder = normal;
    const wxString shown = RemoteDisplayName(normal);
    // A shown name equal ignoring case is removed first, so the folder moves to the top instead of
    // appearing twice.
    for (unsigned i = 0; i < m_locationCombo->GetCount(); ++i) {
        if (m_locationCombo->GetString(i).IsSameAs(shown, false)) {
            m_locationCombo->Delete(i);
            break;
        }
    }
    m_locationCombo->Insert(shown, 0, new FolderData(normal));
    m_locationCombo->SetSelection(0);
    // Row 0 (the ".." row) becomes selected and focused after a folder change.
    if (m_list->GetItemCount() > 0) {
        m_list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
}

void PanFTP::GoToFolder(const wxString& folder, bool force)
{
    wxString normal = folder;
    NormalizeRemoteFolder(normal);
    // A forced call lists the folder even when it is already the current one.
    if (!force && normal == m_currentFolder)
        return;
    if (ListRemoteDirectory(folder, false))
        SetCurrentFolder(folder);
}

void PanFTP::RefreshCurrentFolder(bool selectFirst)
{
    // The combo's text goes back to the current folder, dropping anything typed into it.
    ShowFolderInCombo(m_currentFolder);
    // The current folder stays as it was even when this listing fails.
    ListRemoteDirectory(m_currentFolder, false);
    if (selectFirst)
        SelectListRow(true);
}

void PanFTP::RefreshIfInCurrentFolder(const wxString& remotePath, wxWindow* focus)
{
    // Example: "/pub/a.txt" gives "/pub/", which matches a current "/pub" written as "/pub/";
    // "/a.txt" gives "/", matching the top folder; the compare ignores case.
    size_t slash = remotePath.find_last_of("/\\");
    wxString folderPart = slash == wxString::npos ? wxString() : remotePath.substr(0, slash + 1);
    wxString shown = m_currentFolder == "/" ? m_currentFolder : m_currentFolder + "/";
    if (folderPart.IsSameAs(shown, false)) {
        ShowFolderInCombo(m_currentFolder);
        ListRemoteDirectory(m_currentFolder, false);
    }
    // Focus returns to the given window whether or not the folder was listed again.
    if (focus)
        focus->SetFocus();
}

void PanFTP::SelectRemoteFile(const wxString& remotePath)
{
    // Example: "/pub/a.txt" gives folder "/pub/" (GoToFolder normalizes it to "/pub") and name
    // "a.txt".
    size_t slash = remotePath.find_last_of('/');
    wxString folder = slash == wxString::npos ? wxString() : remotePath.substr(0, slash + 1);
    wxString name = slash == wxString::npos ? remotePath : remotePath.substr(slash + 1);
    // No listing happens when that folder is already shown.
    GoToFolder(folder, false);
    // The focused row is unselected first, so only the file's row stays selected.
    long mark = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (mark >= 0)
        m_list->SetItemState(mark, 0, wxLIST_STATE_SELECTED);
    long row = FindRowByName(name);
    if (row >= 0) {
        m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_list->EnsureVisible(row);
    }
    // The pane is shown directly, without going through the host's ShowPane.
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
    // Without focus the first row is always chosen; with focus an existing selection is kept.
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
    // The dialog connects only after OK and when it has a connection pending.
    if (dialog.ShowModal() == wxID_OK && dialog.ConnectPending())
        dialog.ConnectPane();
}

void PanFTP::OnDisconnect(wxCommandEvent&)
{
    DisconnectFtp(this, true);
}

void PanFTP::OnRefresh(wxCommandEvent&)
{
    ClearOldError();
    RefreshCurrentFolder(true);
}

void PanFTP::OnShowHidden(wxCommandEvent&)
{
    ClearOldError();
    // Turning hidden files on is only possible while the server supports it; otherwise the flag is
    // forced off.
    m_showHidden = m_hiddenSupported ? !m_showHidden : false;
    // The folder is listed again even when the flag did not change.
    ShowFolderInCombo(m_currentFolder);
    ListRemoteDirectory(m_currentFolder, false);
    SelectListRow(true);
}

void PanFTP::OnDefaultPath(wxCommandEvent&)
{
    ClearOldError();
    // The profile's default path wins; the home folder found at login is used when the profile has
    // none.
    wxString target = GetCurrentProfile().GetDefaultRemotePath();
    if (target.empty())
        target = GetHomeFolder();
    // Already there: only the combo's text is put back.
    if (target != m_currentFolder) {
        if (ListRemoteDirectory(target, false))
            SetCurrentFolder(target);
    } else {
        ShowFolderInCombo(m_currentFolder);
    }
}

namespace {

struct SortItem {
    // The row's own item data (1 folder, 0 file, 2 for ".." while sorting) and the text of the
    // column sorted.
    wxUIntPtr data;
    wxString text;
};

struct SortContext {
    std::vector<SortItem>* items;
    int type;
};

int wxCALLBACK CompareRows(wxIntPtr item1, wxIntPtr item2, wxIntPtr context)
{
    // item1 and item2 are the row indices that SortList put into the item data for this sort.
    auto* sort = reinterpret_cast<SortContext*>(context);
    const SortItem& a = (*sort->items)[static_cast<size_t>(item1)];
    const SortItem& b = (*sort->items)[static_cast<size_t>(item2)];
    return CompareFtpItems(static_cast<int>(a.data), a.text, static_cast<int>(b.data), b.text, sort->type);
}

unsigned long long DigitsValue(const wxString& text)
{
    unsigned long long value = 0;
    // Non-digits are skipped, so "1,234" gives 1234 and "12 KB" gives 12; more than 19 digits wrap
    // modulo 2^64 as unsigned arithmetic does.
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
    // The locale's date with a time first, then the date alone; an invalid date when neither
    // reads.
    if (date.ParseFormat(text, "%x %H:%M", &end) || date.ParseFormat(text, "%x", &end))
        return date;
    return wxDateTime();
}

}  // namespace

int CompareFtpItems(int data1, const wxString& text1, int data2, const wxString& text2, int type)
{
    // The sign of `type` carries the direction: positive ascending, negative descending.
    int direction = type >= 0 ? 1 : -1;
    type = type < 0 ? -type : type;
    // Data 2 marks the ".." row, first in both directions.
    if (data1 == 2)
        return -1;
    if (data2 == 2)
        return 1;
    // Ascending puts folders (data 1) before files; descending puts them after, since the
    // direction is applied here too.
    if (data1 != data2)
        return data1 == 1 ? -direction : direction;
    switch (type) {
    // Type 1 compares the digits of the text as numbers (the size column).
    case 1: {
        unsigned long long a = DigitsValue(text1), b = DigitsValue(text2);
        return a == b ? 0 : (a < b ? -direction : direction);
    }
    case 2:
        return text1.CmpNoCase(text2) * direction;
    case 3: {
        // A date that does not parse makes the two rows compare equal.
        wxDateTime a = ParseListDate(text1), b = ParseListDate(text2);
        if (!a.IsValid() || !b.IsValid())
            return 0;
        return a < b ? -direction : direction;
    }
    case 4: {
        // Text that does not convert leaves 0; equal values still give a nonzero result.
        // SortList's column types never pass 4.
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
    // Column types: name and permissions as text (2), date (3), size by digits (1).
    static const int kTypes[4] = {2, 3, 1, 2};
    if (column < 0 || column > 3)
        return;
    // The rows' own data is swapped for an index into the sort items while the
    // list sorts, and put back afterwards.
    std::vector<SortItem> items;
    for (long row = 0; row < m_list->GetItemCount(); ++row) {
        wxUIntPtr data = m_list->GetItemData(row);
        // Only row 0 holding ".." is marked 2; every other row keeps 1 or 0.
        if (row == 0 && m_list->GetItemText(0, 0) == "..")
            data = 2;
        items.push_back({data, m_list->GetItemText(row, column)});
        // Each row's data becomes its index into `items`, which CompareRows reads back.
        m_list->SetItemPtrData(row, static_cast<wxUIntPtr>(row));
    }
    m_sortedBy = column;
    m_sortedAscending = ascending;
    // The context lives on this stack frame, and SortItems uses it only during the call.
    SortContext context{&items, ascending ? kTypes[column] : -kTypes[column]};
    m_list->SortItems(CompareRows, reinterpret_cast<wxIntPtr>(&context));
    // After the sort, each row's data holds its old index, which finds its original data.
    for (long row = 0; row < m_list->GetItemCount(); ++row) {
        const SortItem& item = items[m_list->GetItemData(row)];
        // The ".." marker 2 goes back to 1, so ".." reads again as a folder.
        m_list->SetItemPtrData(row, item.data == 2 ? 1 : item.data);
    }
}

void PanFTP::PlaceRenamedRow(long row)
{
    if (row < 0 || row >= m_list->GetItemCount())
        return;
    const wxString name = m_list->GetItemText(row, 0);
    const bool folder = m_list->GetItemData(row) != 0;
    const int sortedBy = m_sortedBy;
    // Unsorted rows are sorted by name, ascending.
    SortList(sortedBy < 0 ? 0 : sortedBy, sortedBy < 0 ? true : m_sortedAscending);
    // An unsorted list stays marked unsorted, so later renames again sort by name.
    m_sortedBy = sortedBy;
    for (long i = 0; i < m_list->GetItemCount(); ++i) {
        // Found by shown name and kind, so a folder and a file of the same name are not confused.
        if (m_list->GetItemText(i, 0) == name && (m_list->GetItemData(i) != 0) == folder) {
            m_list->SetItemState(i, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            m_list->EnsureVisible(i);
            break;
        }
    }
}

void PanFTP::OnHeaderClick(wxListEvent& event)
{
    int column = event.GetColumn();
    if (column < 0 || column > 3)
        return;
    // A column's first click uses its stored direction, and each click after flips it.
    SortList(column, m_sortAscending[column]);
    m_sortAscending[column] = !m_sortAscending[column];
}

wxMenu* PanFTP::BuildHistoryMenu() const
{
    auto* menu = new wxMenu;
    const TalFtpProfileArray& history = History();
    int count = 0;
    for (const TalFtpProfile& entry : history) {
        // Items take consecutive ids from ID_FTP_HISTORY_FIRST; entries past ID_FTP_HISTORY_LAST
        // are left out.
        int id = cmd::ID_FTP_HISTORY_FIRST + count;
        if (id > cmd::ID_FTP_HISTORY_LAST)
            break;
        menu->Append(CommandToWxId(id), entry.GetProfileName());
        ++count;
    }
    // "Clear History" gets the id just after the last entry, and only when every entry fit and one
    // id is left; OnHistoryCommand takes an index equal to the history's size as this item.
    if (!history.empty() && static_cast<size_t>(count) == history.size() &&
        cmd::ID_FTP_HISTORY_FIRST + count <= cmd::ID_FTP_HISTORY_LAST)
        menu->Append(CommandToWxId(cmd::ID_FTP_HISTORY_FIRST + count), "Clear History");
    return menu;
}

void PanFTP::OnHistoryDropDown(wxCommandEvent&)
{
    if (History().empty())
        return;
    // PopupMenu returns once the menu has closed, so the menu is deleted after its command has
    // been sent.
    std::unique_ptr<wxMenu> menu(BuildHistoryMenu());
    PopupMenu(menu.get());
}

void PanFTP::OnHistoryCommand(wxCommandEvent& event)
{
    // The menu's id back to an index: equal to the size is "Clear History", smaller is an entry,
    // anything larger does nothing.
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
        // A copy, since connecting disconnects first and DisconnectFtp reorders the history this
        // entry lives in.
        TalFtpProfile entry = history[index];
        ConnectFtpProfile(this, entry, true, false, false);
    }
}

void PanFTP::OnListActivated(wxListEvent&)
{
    // A double click or Enter on a row runs the same path as the Open command.
    wxCommandEvent open(wxEVT_MENU, cmd::ID_FTP_OPEN);
    OnOpen(open);
}

void PanFTP::OnOpen(wxCommandEvent&)
{
    ClearOldError();
    long row = GetCommandRow();
    // Open acts only on exactly one selected row with a connection.
    if (row < 0 || !IsConnected() || GetSelectedRows().size() != 1)
        return;
    wxString name = GetRowName(row);
    // ".." and folders are joined to the current folder; files open as documents.
    if (IsFolderRow(m_list, row)) {
        wxString folder = JoinRemotePath(name, m_currentFolder);
        if (IsLinkRow(row)) {
            // Only the server knows whether a link leads to a folder: one it
            // refuses to enter is opened as a file.
            bool entered = m_session->Run("Opening " + RemoteDisplayName(folder), [folder](FtpConnection& connection) {
                return connection.SetCurrentDirectory(folder);
            });
            // Only a link row the listing counted as a folder reaches this test; a 5xx refusal
            // opens it as a file, while a cancel or a lost link falls through to the listing
            // below.
            const FtpError& error = GetConnection()->LastError();
            if (!entered && !m_session->WasCancelled() && error.code == ftperr::kExtendedError &&
                error.replyCode >= 500) {
                OpenRemoteFile(name);
                return;
            }
        }
        // Even after the link test entered the folder, ListRemoteDirectory changes to it again and
        // may reconnect.
        if (ListRemoteDirectory(folder, false))
            SetCurrentFolder(folder);
        return;
    }
    OpenRemoteFile(name);
}

void PanFTP::OpenRemoteFile(const wxString& name)
{
    wxDocTemplate* docTemplate = Host().GetRemoteTemplate();
    if (!docTemplate)
        return;
    // The document reconnects, when it must, to the folder its file came from.
    CurrentProfile().SetLastWorkingDir(m_currentFolder);
    // The document gets the pane's profile with the folder just recorded.
    OpenRemoteDocument(docTemplate, JoinRemotePath(name, m_currentFolder), true, false, GetCurrentProfile(), this);
}

void PanFTP::OnLocationEnter(wxCommandEvent&)
{
    ClearOldError();
    wxString text = m_locationCombo->GetValue();
    // The folder shown is the server's own (its name may not be UTF-8).
    if (text == RemoteDisplayName(m_currentFolder))
        text = m_currentFolder;
    // Text not starting with "/" is taken relative to the current folder, so "sub" in "/pub"
    // becomes "/pub/sub".
    if (!text.StartsWith("/"))
        text = JoinRemotePath(text, m_currentFolder);
    NormalizeRemoteFolder(text);
    // An unchanged folder is neither listed nor recorded again.
    if (text == m_currentFolder)
        return;
    if (ListRemoteDirectory(text, false)) {
        SetCurrentFolder(text);
        m_locationCombo->SelectNone();
        SelectListRow(true);
    } else {
        // On failure the combo shows the current folder again (empty without a connection) and
        // keeps focus for another try.
        m_locationCombo->SetValue(IsConnected() ? RemoteDisplayName(m_currentFolder) : wxString());
        m_locationCombo->SetFocus();
    }
}

void PanFTP::OnLocationSelected(wxCommandEvent&)
{
    ClearOldError();
    int selection = m_locationCombo->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    // Entries inserted by SetCurrentFolder carry the server's folder; others fall back to their
    // text.
    auto* data = dynamic_cast<FolderData*>(m_locationCombo->GetClientObject(selection));
    wxString folder = data ? data->folder : m_locationCombo->GetString(selection);
    // Forced, since the comparison with the current folder has been made here.
    if (folder != m_currentFolder)
        GoToFolder(folder, true);
}

void PanFTP::OnLocationCancel()
{
    // Drops what was typed, as OnLocationEnter does after a failure.
    m_locationCombo->SetValue(IsConnected() ? RemoteDisplayName(m_currentFolder) : wxString());
    m_locationCombo->SetFocus();
}

// ---- Connection operations ------------------------------------------------------------------

wxString GetRemoteCurrentDirectory(FtpSession& session, const wxString& fallback)
{
    FtpConnection* connection = session.GetConnection();
    // The fallback is returned without a connection or when the connection reports an empty
    // folder.
    if (!connection)
        return fallback;
    wxString folder = connection->GetCurrentDirectory();
    return folder.empty() ? fallback : folder;
}

wxString GetRemoteCurrentDirectory(PanFTP* pane, const wxString& fallback)
{
    return GetRemoteCurrentDirectory(pane->GetSession(), fallback);
}

bool IsConnectionAlive(FtpSession& session)
{
    // False without a connection, while another call runs, on a cancelled check, or when the link
    // does not answer.
    return session.IsConnected() &&
           session.Run("Checking the connection", [](FtpConnection& connection) { return connection.IsAlive(); });
}

bool IsConnectionAlive(PanFTP* pane)
{
    return IsConnectionAlive(pane->GetSession());
}

bool EnsureFtpConnection(FtpSession& session)
{
    if (!session.IsConnected())
        return false;
    // Without auto reconnect a connected session is used as it is, with no check of the link.
    if (!session.GetAutoReconnect() || IsConnectionAlive(session))
        return true;
    // A check the user cancelled is no dead link: the operation just ends.
    return !session.WasCancelled() && ReconnectFtp(session, true);
}

bool EnsureFtpConnection(PanFTP* pane)
{
    return EnsureFtpConnection(pane->GetSession());
}

bool ConnectFtpProfile(FtpSession& session, const TalFtpProfile& profile, bool useLastFolder, bool isReconnect,
                       bool skipListing)
{
    TalFtpProfile copy = profile;  // the session's own profile may be the one passed
    int port = copy.GetPortNumber();
    // A reconnection reuses the password the profile holds; otherwise only a saved password counts
    // as known and the user is asked.
    bool passwordKnown = isReconnect || copy.savePassword;
    // The last working folder is used only when asked for; an empty one falls back to the default
    // path in ConnectFtp.
    wxString startFolder = useLastFolder ? copy.GetLastWorkingDir() : wxString();
    bool ok = ConnectFtp(session, copy.GetHostName(), copy.GetUserName(), copy.GetPassword(), port, copy.passiveMode,
                         copy.GetDefaultRemotePath(), passwordKnown, copy.GetProfileName(), startFolder, skipListing,
                         copy.savePassword);
    // A reconnection keeps the session's current auto-reconnect setting; a new connection takes
    // the global one.
    if (ok && !isReconnect)
        session.SetAutoReconnect(g_ftpAutoReconnect);
    return ok;
}

bool ConnectFtpProfile(PanFTP* pane, const TalFtpProfile& profile, bool useLastFolder, bool isReconnect,
                       bool skipListing)
{
    return ConnectFtpProfile(pane->GetSession(), profile, useLastFolder, isReconnect, skipListing);
}

bool ConnectFtp(FtpSession& session, const wxString& host, const wxString& user, wxString password, int port,
                bool passive, const wxString& defaultRemotePath, bool passwordKnown, const wxString& profileName,
                wxString startFolder, bool skipListing, bool savePassword)
{
    // Nothing is connected while another call runs.
    if (session.IsBusy())
        return false;
    // Example: no last folder and a default path "/www" starts in "/www"; with neither, the
    // listing starts where the server puts the user.
    if (startFolder.empty())
        startFolder = defaultRemotePath;
    if (session.IsConnected()) {
        // A link the server has closed is no connection to keep: it goes unasked.
        if (session.GetConnection()->PeekLink() &&
            GetMessageBox().Ask("Current connection will be disconnected. Continue?", wxString(), wxICON_QUESTION,
                                {"Disconnect", "Cancel"}) != 0)
            return false;
        // Disconnecting records the old profile in the history before the new login begins.
        DisconnectFtp(session, false);
    }
    // Reset here so a failed login leaves no home folder of the old server.
    session.SetHomeFolder("/");
    // An empty user name logs in without asking for a password.
    if (!passwordKnown && !user.empty()) {
        wxString entered;
        if (!session.Host().AskText("FTP", "Enter password for " + user + "@" + host + ":", true, entered))
            return false;
        password = entered;
    }
    IFtpPaneHost& ui = session.Host();
    ui.SetStatusText(wxString::Format("Connecting to FTP server %s@%s", user, host));
    {
        wxBusyCursor wait;
        // The new connection stays outside the session until it has logged in, so a failed login
        // leaves the session without any connection.
        auto connection = std::make_unique<FtpConnection>();
        // Host, user and password are copied into the job, which runs on the worker while this
        // thread waits.
        bool connected = session.RunWith(*connection, "Connecting to " + host,
                                         [host, user, password, port, passive](FtpConnection& link) {
                                             return link.Connect(host, user, password, port, passive,
                                                                 GetFtpTimeOuts());
                                         });
        if (!connected) {
            // Copied before `connection` is destroyed at the end of this block.
            FtpError error = connection->LastError();
            ReportFtpFailure(session, wxString::Format("Failed to connect FTP server %s@%s", user, host), &error);
            return false;
        }
        session.SetConnection(std::move(connection));
        // The server's folder right after login becomes the home folder, "/" when it reports none.
        session.SetHomeFolder(GetRemoteCurrentDirectory(session, "/"));
        PanFTP* pane = session.GetPane();
        if (pane && !skipListing) {
            // No reconnection from inside a connection: the listing is told not to reconnect.
            if (pane->ListRemoteDirectory(startFolder, true)) {
                // An empty start is the home folder, an absolute one is kept as written, a
                // relative one is whatever folder the server ended in.
                wxString current = startFolder.empty()         ? session.GetHomeFolder()
                                   : startFolder.StartsWith("/") ? startFolder
                                                                 : GetRemoteCurrentDirectory(session, "/");
                pane->SetCurrentFolder(current);
            } else if (session.IsConnected() && !session.WasCancelled()) {
                // Neither a cancelled listing nor a lost connection changes the pane's folder.
                const wxString wanted = ResolveRemotePath(startFolder, session.GetHomeFolder());
                if (session.GetConnection()->GetCurrentDirectory() == wanted) {
                    // The folder is there, its listing could not be had (no
                    // data connection): it stays the pane's folder.
                    pane->SetCurrentFolder(wanted);
                } else {
                    // The start folder is not there: the top folder instead. A
                    // cancelled listing stays cancelled.
                    pane->ListRemoteDirectory("/", true);
                    pane->SetCurrentFolder("/");
                }
            }
        }
        ui.SetStatusText(wxString::Format("Connected to FTP server %s@%s", user, host));
        session.SetErrorShown(false);
    }
    // A reconnection keeps the profile's own choice: a password the user chose not
    // to save is never saved because the pane knew it.
    session.CurrentProfile() = TalFtpProfile(host, user, password, port, passive, defaultRemotePath,
                                             passwordKnown && savePassword, profileName);
    // The title shows "?" when the profile has no name; the first row is selected once the list is
    // shown.
    if (PanFTP* pane = session.GetPane()) {
        ui.SetPaneTitle(pane, "FTP - " + (profileName.empty() ? wxString("?") : profileName));
        pane->SelectListRow(true);
    }
    return true;
}

void DisconnectFtp(FtpSession& session, bool reportErrors)
{
    (void)reportErrors;  // closing never fails here: QUIT goes out with the link
    PanFTP* pane = session.GetPane();
    // The rows go even when there is no connection to close.
    if (pane)
        pane->GetList()->DeleteAllItems();
    // TakeConnection leaves the session without a connection at once; QUIT is sent later on the
    // worker.
    if (session.IsConnected()) {
        // QUIT goes out on the worker; nobody waits for the answer.
        session.CloseLater(session.TakeConnection());
        if (pane)
            session.Host().SetStatusText("Disconnected from FTP server.");
        TalFtpProfile& current = session.CurrentProfile();
        // Only named profiles enter the history.
        if (!current.GetProfileName().empty()) {
            // The folder the pane showed is what a later connection from history starts in.
            if (pane)
                current.SetLastWorkingDir(pane->GetCurrentFolder());
            TalFtpProfileArray& history = PanFTP::History();
            // The earlier entry with the same name goes first, so each name appears once.
            for (auto it = history.begin(); it != history.end(); ++it) {
                if (it->GetProfileName() == current.GetProfileName()) {
                    history.erase(it);
                    break;
                }
            }
            // The closed profile becomes the newest entry.
            history.insert(history.begin(), current);
        }
    }
    // The pane's state is reset even when the session had no connection.
    if (pane)
        pane->OnDisconnected();
}

void DisconnectFtp(PanFTP* pane, bool reportErrors)
{
    DisconnectFtp(pane->GetSession(), reportErrors);
}

void PanFTP::OnDisconnected()
{
    // Back to the defaults of a pane with no server, so the next server's hidden-files support is
    // tried afresh.
    m_currentFolder = "/";
    m_hiddenSupported = true;
    m_plainListingFailed = false;
    m_rawNames.clear();
    m_locationCombo->Clear();
    m_locationCombo->SetValue(wxString());
    Host().SetPaneTitle(this, "FTP");
}

// A link that is gone and could not be restored: the pane stops showing the
// server's folder, and the next connection asks nothing about the old one.
// (Done once the call that found it has returned: its caller may still read
// the connection's error.)
void ForgetLostConnection(FtpSession& session)
{
    PanFTP* pane = session.GetPane();
    if (!pane)
        return;
    // The pane is asked again when the deferred call runs, and the session is disconnected only if
    // it is still connected, idle and its link is not open; a reconnection made meanwhile keeps
    // it.
    pane->CallAfter([pane] {
        FtpSession& current = pane->GetSession();
        if (current.IsConnected() && !current.IsBusy() && !current.GetConnection()->IsOpen())
            DisconnectFtp(current, false);
    });
}

bool ReconnectFtp(FtpSession& session, bool changeBack)
{
    PanFTP* pane = session.GetPane();
    // The folder to return to: the pane's, or the server's last folder without a pane.
    const wxString folder = pane ? pane->GetCurrentFolder() : GetRemoteCurrentDirectory(session, "/");
    // Taking the old link out lets ConnectFtp find no connection, so it neither asks nor
    // disconnects, which would have rewritten the history and cleared the pane.
    std::unique_ptr<FtpConnection> old = session.TakeConnection();
    if (!ConnectFtpProfile(session, session.GetCurrentProfile(), true, true, true)) {
        // The old connection goes back so the caller can still read its error; the pane forgets it
        // later.
        session.SetConnection(std::move(old));
        ForgetLostConnection(session);
        return false;
    }
    // Only a caller that asks returns to the folder it had; the new connection otherwise stays
    // where the server put it.
    if (changeBack && !session.Run("Opening " + RemoteDisplayName(folder), [folder](FtpConnection& connection) {
            return connection.SetCurrentDirectory(folder);
        })) {
        ShowFtpError(session, "Cannot change back to directory \"" + RemoteDisplayName(folder) +
                                  "\" after reconnection.");
        // The new connection's error has been shown, so it is closed and the old one restored, as
        // in a failed login.
        session.CloseLater(session.TakeConnection());
        session.SetConnection(std::move(old));
        ForgetLostConnection(session);
        return false;
    }
    // The old link is dead or silent: it goes without a QUIT that nobody answers.
    if (old)
        old->Abandon();
    // The old connection is handed to the worker to close, after Abandon has been called on it.
    session.CloseLater(std::move(old));
    return true;
}

bool ReconnectFtp(PanFTP* pane, bool changeBack)
{
    return ReconnectFtp(pane->GetSession(), changeBack);
}

void ShowFtpError(FtpSession& session, const wxString& text, const wxString& subject, const wxString& boxText)
{
    const wxString what = boxText.empty() ? text : boxText;
    // The fallback text, built from an empty error, for when the connection tells nothing better.
    wxString message = DescribeFtpFailure(what, subject, FtpError());
    if (FtpConnection* connection = session.GetConnection()) {
        const FtpError& error = connection->LastError();
        // A cancelled call only reports on the status bar: no box, and the error is not marked as
        // shown.
        if (error.code == ftperr::kCancelled) {
            session.Host().SetStatusText(text + " (cancelled)");
            return;
        }
        if (error.code == ftperr::kExtendedError && !error.response.empty()) {
            // A server refusal is described by its reply, without the error's own message text.
            FtpError refusal = error;
            refusal.message.clear();
            message = DescribeFtpFailure(what, subject, refusal);
        } else if (!session.GetAutoReconnect() && IsConnectionLost(error.code, wxString())) {
            // A lost link with no reconnection to follow is reported as a timeout.
            message = "Connection timeout.";
        } else if (error.Failed() && !error.message.empty()) {
            message = DescribeFtpFailure(what, subject, error);
        }
    }
    session.Host().SetStatusText(text);
    // The status bar now holds an error, which ClearOldError or the next success clears.
    session.SetErrorShown(true);
    GetMessageBox().Report(message, wxICON_ERROR);
    // Without auto reconnect a dead link is dropped once this returns; ForgetLostConnection leaves
    // an open link alone.
    if (!session.GetAutoReconnect())
        ForgetLostConnection(session);
}

void ShowFtpError(PanFTP* pane, const wxString& text, const wxString& subject)
{
    ShowFtpError(pane->GetSession(), text, subject);
}

void ReportFtpFailure(FtpSession& session, const wxString& text, const FtpError* error, const wxString& subject)
{
    // The error is passed in when the session's connection no longer holds it (a failed login or
    // the reader's error); without a failed error it falls back to the connection's.
    if (!error || !error->Failed()) {
        ShowFtpError(session, text, subject);
        return;
    }
    // Cancelled calls again only reach the status bar.
    if (error->code == ftperr::kCancelled) {
        session.Host().SetStatusText(text + " (cancelled)");
        return;
    }
    session.Host().SetStatusText(text);
    session.SetErrorShown(true);
    GetMessageBox().Report(DescribeFtpFailure(text, subject, *error), wxICON_ERROR);
    // As in ShowFtpError, a dead link is dropped later only when the session will not reconnect.
    if (!session.GetAutoReconnect())
        ForgetLostConnection(session);
}

void ReportFtpFailure(PanFTP* pane, const wxString& text, const FtpError* error, const wxString& subject)
{
    ReportFtpFailure(pane->GetSession(), text, error, subject);
}
