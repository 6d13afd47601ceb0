#include "mainframe/PanExplorer.h"

#include "core/AppSettings.h"
#include "core/CommandIds.h"
#include "core/FilePaste.h"
#include "mainframe/AddressComboBox.h"
#include "mainframe/PanFiles.h"
#include "platform/FileNames.h"
#include "platform/ShellItems.h"

#include <wx/artprov.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/aui/auibar.h>
#include <wx/listctrl.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>
#include <wx/config.h>

#include <algorithm>

namespace {

enum Icon { kIconFolder = 0, kIconFolderOpen, kIconHome, kIconDisk };

class FolderData : public wxTreeItemData {
public:
    explicit FolderData(const wxString& path) : path(path) {}
    wxString path;
    bool loaded = false;
};

// "/a/b/" and "/a//b" become "/a/b"; "/" stays.
wxString CleanFolder(const wxString& path)
{
    wxString p = path;
    p.Replace("//", "/");
    while (p.length() > 1 && p.EndsWith("/"))
        p.RemoveLast();
    return p;
}

wxBitmap Art(const wxArtID& id, const wxArtID& fallback)
{
    wxBitmap b = wxArtProvider::GetBitmap(id, wxART_OTHER, wxSize(16, 16));
    if (!b.IsOk())
        b = wxArtProvider::GetBitmap(fallback, wxART_OTHER, wxSize(16, 16));
    if (!b.IsOk())
        b = wxBitmap(16, 16);
    if (b.GetWidth() != 16 || b.GetHeight() != 16)
        b = wxBitmap(b.ConvertToImage().Rescale(16, 16, wxIMAGE_QUALITY_HIGH));
    return b;
}

// The splitter between tree and list. wx draws the sash at every layout through
// a client drawing context as well as in the paint; drawing on a window that
// is not on screen shows nothing, so that drawing waits for the paint.
class ExplorerSplitter : public wxSplitterWindow {
public:
    using wxSplitterWindow::wxSplitterWindow;
    void DrawSash(wxDC& dc) override
    {
        if (IsShownOnScreen())
            wxSplitterWindow::DrawSash(dc);
    }
};

// True when `folder` is `root` or lies below it, compared on whole components.
bool IsUnder(const wxString& folder, const wxString& root)
{
    if (root == "/")
        return folder.StartsWith("/");
    return folder == root || folder.StartsWith(root + "/");
}

}  // namespace

// ---------------------------------------------------------------------------
// The folder tree

TovShellTreeCtrl::TovShellTreeCtrl(wxWindow* parent, wxWindowID id)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_NONE | wxWANTS_CHARS)
{
    auto* images = new wxImageList(16, 16, true, 4);
    images->Add(Art(wxART_FOLDER, wxART_FOLDER));
    images->Add(Art(wxART_FOLDER_OPEN, wxART_FOLDER));
    images->Add(Art("user-home", wxART_GO_HOME));
    images->Add(Art(wxART_HARDDISK, wxART_FOLDER));
    AssignImageList(images);
    Bind(wxEVT_TREE_ITEM_EXPANDING, &TovShellTreeCtrl::OnExpanding, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &TovShellTreeCtrl::OnSelChanged, this);
    Bind(wxEVT_LEFT_DOWN, &TovShellTreeCtrl::OnLeftDown, this);
}

void TovShellTreeCtrl::Populate(const std::vector<wxString>& roots)
{
    const bool wasTunnelling = m_tunnelling;
    m_tunnelling = true;  // deleting the items changes the selection
    DeleteAllItems();
    wxTreeItemId top = AddRoot(wxString());
    const wxString home = CleanFolder(wxGetHomeDir());
    for (const wxString& root : roots) {
        const wxString path = CleanFolder(root);
        int icon = path == "/" ? kIconDisk : (path == home ? kIconHome : kIconFolder);
        wxString label = path == "/"   ? wxString("File System")
                         : path == home ? wxString("Home")
                                        : platform::DisplayPath(path);
        wxTreeItemId item = AppendItem(top, label, icon, icon, new FolderData(path));
        SetItemHasChildren(item, true);
    }
    m_tunnelling = wasTunnelling;
}

wxString TovShellTreeCtrl::GetItemPath(const wxTreeItemId& item) const
{
    if (!item.IsOk())
        return wxString();
    auto* data = static_cast<FolderData*>(GetItemData(item));
    return data ? data->path : wxString();
}

void TovShellTreeCtrl::FillChildren(const wxTreeItemId& item)
{
    auto* data = static_cast<FolderData*>(GetItemData(item));
    if (data && !data->loaded)
        ReadChildren(item);
}

// Reads the folder of `item` again and makes its child items match it: folders
// that went are removed, new ones are inserted in name order, and the others
// keep their items (and so whether they are open).
void TovShellTreeCtrl::ReadChildren(const wxTreeItemId& item)
{
    auto* data = static_cast<FolderData*>(GetItemData(item));
    if (!data)
        return;
    data->loaded = true;
    std::vector<wxString> names;
    {
        wxLogNull quiet;
        wxDir dir;
        if (wxDir::Exists(data->path) && dir.Open(data->path)) {
            wxString name;
            const int flags = wxDIR_DIRS | (m_showHidden ? wxDIR_HIDDEN : 0);
            for (bool more = dir.GetFirst(&name, wxString(), flags); more; more = dir.GetNext(&name)) {
                if (name != "." && name != ".." && (m_showHidden || !platform::IsHiddenName(platform::PathBytes(name))))
                    names.push_back(name);
            }
        }
    }
    std::sort(names.begin(), names.end(), [](const wxString& a, const wxString& b) {
        const int byName = a.CmpNoCase(b);
        return byName != 0 ? byName < 0 : a.Cmp(b) < 0;
    });

    const bool wasTunnelling = m_tunnelling;
    const wxString selected = GetItemPath(GetSelection());
    m_tunnelling = true;  // removing the selected folder moves the selection
    std::vector<wxString> kept;
    std::vector<wxTreeItemId> gone;
    wxTreeItemIdValue cookie;
    // Items are matched by the name in their path: the text shown is not the
    // name where that holds bytes that are no text.
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie)) {
        const wxString name = GetItemPath(child).AfterLast('/');
        if (std::find(names.begin(), names.end(), name) == names.end())
            gone.push_back(child);
        else
            kept.push_back(name);
    }
    for (const wxTreeItemId& child : gone)
        Delete(child);
    // The children left are in name order: the new names go between them.
    size_t next = 0;
    for (size_t index = 0; index < names.size(); ++index) {
        if (next < kept.size() && kept[next] == names[index]) {
            ++next;
            continue;
        }
        const wxString path = data->path == "/" ? "/" + names[index] : data->path + "/" + names[index];
        wxTreeItemId added = InsertItem(item, index, platform::DisplayPath(names[index]), kIconFolder, kIconFolderOpen,
                                        new FolderData(path));
        // Whether it has sub-folders is found out when it is first opened.
        SetItemHasChildren(added, true);
    }
    SetItemHasChildren(item, !names.empty());
    m_tunnelling = wasTunnelling;
    if (!m_tunnelling && GetItemPath(GetSelection()) != selected)
        SelectionChanged(GetSelection());
}

void TovShellTreeCtrl::OnExpanding(wxTreeEvent& event)
{
    // A folder opened again shows what it holds now (a tunnel has just read it).
    if (!m_tunnelling)
        ReadChildren(event.GetItem());
    else
        FillChildren(event.GetItem());
}

bool TovShellTreeCtrl::TunnelToPath(const wxString& folder)
{
    const wxString target = CleanFolder(folder);
    wxTreeItemId root = GetRootItem();
    if (!root.IsOk())
        return false;
    // The top-level folder holding the target most closely (home before "/").
    wxTreeItemIdValue cookie;
    wxTreeItemId item;
    size_t bestLength = 0;
    for (wxTreeItemId top = GetFirstChild(root, cookie); top.IsOk(); top = GetNextChild(root, cookie)) {
        const wxString path = GetItemPath(top);
        if (IsUnder(target, path) && (!item.IsOk() || path.length() > bestLength)) {
            item = top;
            bestLength = path.length();
        }
    }
    if (!item.IsOk())
        return false;
    m_tunnelling = true;
    while (GetItemPath(item) != target) {
        // Folders made since the tree last read this one are found too.
        ReadChildren(item);
        wxTreeItemIdValue c;
        wxTreeItemId next;
        for (wxTreeItemId child = GetFirstChild(item, c); child.IsOk(); child = GetNextChild(item, c)) {
            if (IsUnder(target, GetItemPath(child))) {
                next = child;
                break;
            }
        }
        if (!next.IsOk())
            break;  // a hidden or vanished folder on the way: stop at its parent
        Expand(item);
        item = next;
    }
    SelectItem(item);
    m_tunnelling = false;
    SelectionChanged(item);
    return GetItemPath(item) == target;
}

void TovShellTreeCtrl::OnSelChanged(wxTreeEvent& event)
{
    if (!m_tunnelling)
        SelectionChanged(event.GetItem());
}

void TovShellTreeCtrl::SelectionChanged(const wxTreeItemId& item)
{
    auto* host = wxDynamicCast(GetParent(), PanDirectory);
    if (!host)
        return;
    if (syncAddressCombo && item.IsOk() && m_addressCombo) {
        const wxString path = GetItemPath(item);
        // Folder names differ by case: the list compares them exactly.
        const int found = m_addressCombo->FindExact(path);
        if (found != wxNOT_FOUND)
            m_addressCombo->SetSelection(found);
        m_addressCombo->ShowPath(path);
    }
    host->OnFolderSelected(item);
}

void TovShellTreeCtrl::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    CallAfter([this] { AddSelectionToAddressList(); });
}

void TovShellTreeCtrl::AddSelectionToAddressList()
{
    const wxString path = GetItemPath(GetSelection());
    if (path.empty() || !m_addressCombo)
        return;
    // Folder names differ by case: the list compares them exactly.
    int found = m_addressCombo->FindExact(path);
    if (found == wxNOT_FOUND) {
        m_addressCombo->InsertPath(path, 0);
        found = 0;
    }
    m_addressCombo->SetSelection(found);
    m_addressCombo->ShowPath(path);
}

// ---------------------------------------------------------------------------
// The tree host

PanDirectory::PanDirectory(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN)
{
    m_tree = new TovShellTreeCtrl(this, 203);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tree, 1, wxEXPAND);
    SetSizer(sizer);
    m_tree->Bind(wxEVT_KEY_DOWN, &PanDirectory::OnTreeKey, this);
    ShowStartFolder();
}

void PanDirectory::ShowStartFolder()
{
    const CAppSettings* settings = GetAppSettings();
    std::vector<wxString> roots;
    if (!settings->defaultexplorerpath && !settings->explorerpath.empty()) {
        wxFileName fn = wxFileName::DirName(wxExpandEnvVars(settings->explorerpath));
        fn.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE);
        if (fn.DirExists())
            roots.push_back(CleanFolder(fn.GetPath()));
    }
    if (roots.empty())
        roots = {CleanFolder(wxGetHomeDir()), "/"};
    m_tree->Populate(roots);
    // The first top-level folder is chosen, so the list shows its files.
    m_tree->TunnelToPath(roots.front());
}

void PanDirectory::OnFolderSelected(const wxTreeItemId& item)
{
    if (!notifyFiles || !m_files || !item.IsOk())
        return;
    m_files->FillFileList(GetItemFolderPath(item));
}

void PanDirectory::RefreshTree()
{
    {
        wxWindowUpdateLocker noUpdates(this);
        const wxString selected = m_tree->GetItemPath(m_tree->GetSelection());
        std::vector<wxString> roots;
        wxTreeItemIdValue cookie;
        wxTreeItemId root = m_tree->GetRootItem();
        if (root.IsOk()) {
            for (wxTreeItemId top = m_tree->GetFirstChild(root, cookie); top.IsOk();
                 top = m_tree->GetNextChild(root, cookie))
                roots.push_back(m_tree->GetItemPath(top));
        }
        if (roots.empty()) {
            ShowStartFolder();
            return;
        }
        m_tree->Populate(roots);
        if (selected.empty())
            return;
        notifyFiles = false;
        m_tree->syncAddressCombo = false;
        const bool back = m_tree->TunnelToPath(selected);
        notifyFiles = true;
        m_tree->syncAddressCombo = true;
        // The folder is gone (or now hidden): the list follows the folder reached.
        if (!back)
            OnFolderSelected(m_tree->GetSelection());
    }
    // Scrolled once the tree is laid out again: while it is frozen it has no
    // item positions to scroll by.
    if (m_tree->GetSelection().IsOk())
        m_tree->EnsureVisible(m_tree->GetSelection());
}

void PanDirectory::OnTreeKey(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_TAB || event.GetModifiers() != wxMOD_NONE || !m_files) {
        event.Skip();
        return;
    }
    wxListCtrl* list = m_files->GetListCtrl();
    if (list->GetSelectedItemCount() == 0 && list->GetItemCount() > 0)
        list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list->SetFocus();
}

// ---------------------------------------------------------------------------
// The pane

PanExplorer::PanExplorer(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN)
{
    // The buttons sit in a toolbar of their own and the filter box beside it, so
    // that the box takes whatever width the buttons leave at any pane width.
    // Drawn by the docking library like the main toolbars: one window, where
    // the native toolbar makes and styles a widget for every button.
    m_toolbar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORZ_LAYOUT);
    m_toolbar->SetName("Explorer Toolbar");
    m_toolbar->SetToolBitmapSize(wxSize(16, 16));
    m_toolbar->AddTool(CommandToWxId(cmd::ID_EXPLORER_REFRESH), "Refresh", Art("view-refresh", wxART_REDO),
                       "Refresh", wxITEM_NORMAL);
    m_toolbar->SetToolLongHelp(CommandToWxId(cmd::ID_EXPLORER_REFRESH), "Refresh file view");
    m_toolbar->AddTool(CommandToWxId(cmd::ID_EXPLORER_SHOW_HIDDEN), "Show Hidden Items",
                       Art("view-hidden", wxART_FIND), "Show Hidden Items", wxITEM_CHECK);
    m_toolbar->SetToolLongHelp(CommandToWxId(cmd::ID_EXPLORER_SHOW_HIDDEN), "Show hidden items");
    m_toolbar->AddTool(CommandToWxId(cmd::ID_EXPLORER_DETAIL_VIEW), "Show Detail File View",
                       Art(wxART_REPORT_VIEW, wxART_LIST_VIEW), "Show Detail File View", wxITEM_CHECK);
    m_toolbar->Realize();
    m_filterCombo = new wxComboBox(this, CommandToWxId(cmd::ID_EXPLORER_FILTER), wxString(), wxDefaultPosition,
                                   wxDefaultSize, 0, nullptr, wxTE_PROCESS_ENTER);
    m_filterCombo->Append("All Files (*)", new wxStringClientData("*"));
    m_filterCombo->Append("Text (*.txt)", new wxStringClientData("*.txt"));
    m_filterCombo->SetSelection(0);
    // The box may shrink below its natural width; it never pushes the pane wider.
    m_filterCombo->SetMinSize(wxSize(kFilterMinWidth, -1));
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    bar->Add(m_toolbar, 0, wxALIGN_CENTER_VERTICAL);
    bar->Add(m_filterCombo, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);

    m_splitter = new ExplorerSplitter(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_LIVE_UPDATE | wxSP_3DSASH);
    m_splitter->SetMinimumPaneSize(40);
    // Tree and list share the height, and share every change of it.
    m_splitter->SetSashGravity(0.5);
    m_files = new PanFiles(m_splitter, 207);
    m_directory = new PanDirectory(m_splitter, 201);
    m_directory->SetFilesList(m_files);
    m_files->SetTabTarget(m_directory->GetTree());
    m_splitter->SplitHorizontally(m_directory, m_files, 0);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bar, 0, wxEXPAND);
    sizer->Add(m_splitter, 1, wxEXPAND);
    SetSizer(sizer);

    m_directory->OnFolderSelected(m_directory->GetTree()->GetSelection());
    m_showDetailView = GetAppSettings()->showDetailFileView;
    m_files->SetViewMode(m_showDetailView);
    m_toolbar->ToggleTool(CommandToWxId(cmd::ID_EXPLORER_DETAIL_VIEW), m_showDetailView);

    Bind(wxEVT_TOOL, &PanExplorer::OnCommand, this);
    m_filterCombo->Bind(wxEVT_COMBOBOX, &PanExplorer::OnFilterChosen, this);
    m_filterCombo->Bind(wxEVT_TEXT_ENTER, &PanExplorer::OnFilterChosen, this);
    Bind(wxEVT_SIZE, &PanExplorer::OnSize, this);
}

void PanExplorer::SetFocus() { m_directory->GetTree()->SetFocus(); }

void PanExplorer::SetAddressCombo(CAddressComboBox* combo) { m_directory->GetTree()->SetAddressCombo(combo); }

void PanExplorer::OnCommand(wxCommandEvent& event)
{
    switch (WxIdToCommand(event.GetId())) {
    case cmd::ID_EXPLORER_REFRESH: OnRefresh(); break;
    case cmd::ID_EXPLORER_SHOW_HIDDEN: OnShowHidden(); break;
    case cmd::ID_EXPLORER_DETAIL_VIEW: OnDetailView(); break;
    default: event.Skip(); break;
    }
}

void PanExplorer::OnRefresh()
{
    m_directory->RefreshTree();
    m_files->Refresh();
}

void PanExplorer::OnShowHidden()
{
    m_showHidden = !m_showHidden;
    m_toolbar->ToggleTool(CommandToWxId(cmd::ID_EXPLORER_SHOW_HIDDEN), m_showHidden);
    m_directory->GetTree()->SetShowHidden(m_showHidden);
    m_directory->RefreshTree();
    m_files->SetShowHidden(m_showHidden);
    m_files->Refresh();
}

void PanExplorer::OnDetailView()
{
    m_showDetailView = !m_showDetailView;
    m_toolbar->ToggleTool(CommandToWxId(cmd::ID_EXPLORER_DETAIL_VIEW), m_showDetailView);
    m_files->SetViewMode(m_showDetailView);
}

void PanExplorer::OnFilterChosen(wxCommandEvent&)
{
    wxString pattern;
    const int selected = m_filterCombo->GetSelection();
    if (selected != wxNOT_FOUND && m_filterCombo->GetStringSelection() == m_filterCombo->GetValue()) {
        if (auto* data = dynamic_cast<wxStringClientData*>(m_filterCombo->GetClientObject(selected)))
            pattern = data->GetData();
    }
    if (pattern.empty())
        pattern = m_filterCombo->GetValue();
    m_files->SetFilter(pattern);
    m_files->Refresh();
}

void PanExplorer::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (m_showDetailView && !m_files->AreColumnsSized())
        m_files->SizeColumns(120, 100, 80);
}

void PanExplorer::ShowPath(const wxString& typed)
{
    wxString path = typed;
    path.Trim(true).Trim(false);
    while (path.length() > 1 && (path.EndsWith("/") || path.EndsWith("\\")))
        path.RemoveLast();
    if (path.empty())
        return;
    TovShellTreeCtrl* tree = m_directory->GetTree();
    if (wxFileName::DirExists(path)) {
        // A folder the tree does not list (a hidden one) is still the folder
        // the list shows: the tree stops at the nearest folder it lists.
        if (!tree->TunnelToPath(path))
            m_files->FillFileList(path);
        CallAfter([tree] {
            if (tree->GetSelection().IsOk())
                tree->EnsureVisible(tree->GetSelection());
        });
    } else if (wxFileName::FileExists(path)) {
        wxFileName fn(path);
        tree->syncAddressCombo = false;
        const bool reached = tree->TunnelToPath(fn.GetPath());
        tree->syncAddressCombo = true;
        if (!reached)
            m_files->FillFileList(fn.GetPath());
        if (tree->GetSelection().IsOk())
            tree->EnsureVisible(tree->GetSelection());
        m_files->SelectFileByPath(path);
    }
}
