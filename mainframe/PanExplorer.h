// The Explorer pane: a tree of folders above, the files of the chosen folder
// below, and a small toolbar with Refresh, Show Hidden Items, the detail view
// switch and a file-name filter.
#pragma once

#include <wx/panel.h>
#include <wx/treectrl.h>

#include <vector>

class CAddressComboBox;
class PanFiles;
class PanDirectory;
class wxComboBox;
class wxSplitterWindow;
class wxAuiToolBar;

// A lazily filled tree of folders: a child level is read when its parent is first
// expanded. Files never appear in it.
class TovShellTreeCtrl : public wxTreeCtrl {
public:
    TovShellTreeCtrl(wxWindow* parent, wxWindowID id);

    // Starts again with these folders as the top-level items.
    void Populate(const std::vector<wxString>& roots);
    // Hidden folders (names beginning with ".") are listed or not from the next fill.
    void SetShowHidden(bool show) { m_showHidden = show; }
    // The folder of an item; empty for none.
    wxString GetItemPath(const wxTreeItemId& item) const;
    // Expands the tree down to `folder` and selects it; false when no top-level
    // folder holds it. The selection is announced once, at the end.
    bool TunnelToPath(const wxString& folder);

    // The combo box that shows the selected folder (the main window's address combo).
    void SetAddressCombo(CAddressComboBox* combo) { m_addressCombo = combo; }
    // While true, a selection change also shows the folder in the address combo.
    bool syncAddressCombo = true;

private:
    void FillChildren(const wxTreeItemId& item);
    void ReadChildren(const wxTreeItemId& item);
    void OnExpanding(wxTreeEvent& event);
    void OnSelChanged(wxTreeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void SelectionChanged(const wxTreeItemId& item);
    void AddSelectionToAddressList();

    CAddressComboBox* m_addressCombo = nullptr;
    bool m_showHidden = false;
    bool m_tunnelling = false;
};

// Hosts the folder tree and tells the file list which folder was chosen.
class PanDirectory : public wxPanel {
public:
    PanDirectory(wxWindow* parent, wxWindowID id);

    void SetFilesList(PanFiles* files) { m_files = files; }
    TovShellTreeCtrl* GetTree() const { return m_tree; }

    // Roots the tree: the folder of the settings when it is set and exists, else
    // the user's home folder and "/".
    void ShowStartFolder();
    // The file list shows the folder of `item`.
    void OnFolderSelected(const wxTreeItemId& item);
    wxString GetItemFolderPath(const wxTreeItemId& item) const { return m_tree->GetItemPath(item); }
    // Reads the tree again and returns to the folder that was selected.
    void RefreshTree();

    // While false, choosing a folder does not refill the file list.
    bool notifyFiles = true;

private:
    void OnTreeKey(wxKeyEvent& event);

    TovShellTreeCtrl* m_tree;
    PanFiles* m_files = nullptr;
};

class PanExplorer : public wxPanel {
public:
    // The narrowest the filter box gets in a narrow pane.
    static constexpr int kFilterMinWidth = 40;

    PanExplorer(wxWindow* parent, wxWindowID id);

    // Goes to a typed path: a folder is selected in the tree, a file is selected
    // in the list after the tree moved to its folder. Paths that do not exist are
    // ignored.
    void ShowPath(const wxString& path);
    void SetAddressCombo(CAddressComboBox* combo);
    // The pane activated takes the focus to its folder tree: the filter box,
    // first in the pane, would select its whole text on taking it.
    void SetFocus() override;

    PanDirectory* GetDirectory() const { return m_directory; }
    PanFiles* GetFiles() const { return m_files; }
    wxComboBox* GetFilterCombo() const { return m_filterCombo; }
    bool IsShowingHidden() const { return m_showHidden; }
    bool IsDetailView() const { return m_showDetailView; }

private:
    void OnCommand(wxCommandEvent& event);
    void OnFilterChosen(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnRefresh();
    void OnShowHidden();
    void OnDetailView();

    wxAuiToolBar* m_toolbar;
    wxComboBox* m_filterCombo;
    wxSplitterWindow* m_splitter;
    PanDirectory* m_directory;
    PanFiles* m_files;
    bool m_showHidden = false;
    bool m_showDetailView = false;
};
