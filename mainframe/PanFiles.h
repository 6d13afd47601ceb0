// The file list of the Explorer pane: the files of the folder chosen in the
// folder tree, filtered by a wildcard, with the file commands of its context
// menu and keys (open, delete to the trash, rename, copy, cut and paste through
// the clipboard, path and favourites commands).
#pragma once

#include <wx/panel.h>

#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "controls/FocusCommands.h"
#include "core/FilePaste.h"

class wxListCtrl;
class wxListEvent;
class wxImageList;
class wxThreadEvent;

class PanFiles : public wxPanel, public IFocusCommandTarget {
public:
    enum Column { kColumnFile = 0, kColumnDate = 1, kColumnSize = 2 };

    PanFiles(wxWindow* parent, wxWindowID id);
    ~PanFiles() override;

    // Lists the files of `folder` (empty: the list is emptied).
    void FillFileList(const wxString& folder);
    // Lists the current folder again and selects the file that was selected.
    void Refresh();
    // Selects and focuses the rows of `path` (exact compare) and scrolls to them.
    void SelectFileByPath(const wxString& path);
    void ClearList();
    void SetFilter(const wxString& pattern) { m_filter = pattern.empty() ? wxString("*") : pattern; }
    const wxString& GetFilter() const { return m_filter; }
    void SetShowHidden(bool show) { m_showHidden = show; }
    // Detail (report) view or plain list; stored in the settings.
    void SetViewMode(bool detail);
    bool IsDetailView() const;
    // The first widths of the three detail columns.
    void SizeColumns(int file, int date, int size);
    bool AreColumnsSized() const { return m_columnsSized; }

    const wxString& GetCurrentFolder() const { return m_currentFolder; }
    wxListCtrl* GetListCtrl() const { return m_list; }
    // Full paths of the rows in list order, and of the selected rows.
    std::vector<wxString> GetListedPaths() const;
    std::vector<wxString> GetSelectedPaths() const;
    // Sorts by a column as a click on its heading does (alternating direction).
    void SortByColumn(int column);

    bool IsCutPending() const { return m_cutPending; }
    // True while a paste is still copying in the background.
    bool IsCopyRunning() const { return !m_workers.empty(); }
    // Called on the user-interface thread after each background copy (tests).
    void SetCopyDoneHandler(std::function<void(const PasteCopyReport&)> handler) { m_copyDone = std::move(handler); }
    // Where Tab in the list sends the focus (the folder tree).
    void SetTabTarget(wxWindow* window) { m_tabTarget = window; }

    // The list's keys (Enter, F2, Delete, Tab, Ctrl+C, Ctrl+X, Ctrl+V) and its
    // Copy, Cut, Paste and Delete for the main window's editing commands.
    bool HandleOwnKey(wxWindow* focus, const wxKeyEvent& event) override;
    bool HasEditCommand(wxWindow* focus, int command) const override;
    bool CanRunEditCommand(wxWindow* focus, int command) override;
    void RunEditCommand(wxWindow* focus, int command) override;

private:
    struct Row {
        wxString path;
        wxString name;
        wxULongLong size;
        time_t modified = 0;
    };

    static int wxCALLBACK CompareRows(wxIntPtr a, wxIntPtr b, wxIntPtr data);
    void BuildColumns();
    int IconIndexFor(const wxString& path);
    void AppendRow(Row row);
    Row* RowOfItem(long item) const;
    long SelectionMark() const;

    // The command of one of the list's keys (kTabKey for Tab), or 0.
    static constexpr int kTabKey = -1;
    int KeyCommand(const wxKeyEvent& event) const;
    void RunCommand(int command);
    bool IsListFocus(wxWindow* focus) const;
    void OnKeyDown(wxKeyEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnContextMenu(wxListEvent& event);
    void OnRightClick(wxMouseEvent& event);
    void ShowContextMenu();
    void OnCommand(wxCommandEvent& event);
    void OnCopyFinished(wxThreadEvent& event);

    void OpenSelected();
    void ShellExecuteSelected();
    void DeleteSelected();
    void RenameSelected();
    void ShowProperties();
    void CopyOrCut(bool cut);
    void Paste();
    bool PasteAsCopy(const std::vector<wxString>& paths);
    bool PasteAsMove(const std::vector<wxString>& paths);
    void ClearCutMarks();
    void CopyPathToClipboard();

    wxListCtrl* m_list = nullptr;
    wxImageList* m_images = nullptr;
    // Image index by content type, and by theme icon name ("icon:" + name).
    std::vector<std::pair<std::string, int>> m_iconCache;
    std::vector<std::unique_ptr<Row>> m_rows;
    wxString m_currentFolder;
    wxString m_filter = "*";
    bool m_showHidden = false;
    bool m_columnsSized = false;
    bool m_sortAscending[3] = {false, false, false};
    bool m_cutPending = false;
    std::vector<wxString> m_cutList;
    wxWindow* m_tabTarget = nullptr;
    std::vector<std::unique_ptr<PasteCopyWorker>> m_workers;
    std::function<void(const PasteCopyReport&)> m_copyDone;
};
