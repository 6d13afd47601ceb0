// The Open File pane: one row per open document window, in tab order, with
// window and file commands on the selected rows.
#pragma once

#include <wx/panel.h>

#include <vector>

class wxDocument;
class wxListCtrl;
class wxListEvent;
class wxAuiMDIChildFrame;

class TalFtpProfile;

class PanOpenedDoc : public wxPanel {
public:
    // Commands of the pane's context menu.
    enum : int {
        ID_ACTIVATE = 10173,
        ID_CLOSE = 10174,
        ID_CLOSE_OTHERS = 10175,
        ID_SAVE = 10176,
        ID_SAVE_AS = 10177,
        ID_RENAME = 10178,
        ID_DELETE = 10179,
        ID_PRINT = 10180,
        ID_PRINT_PREVIEW = 10181,
        ID_OPEN_FOLDER = 10182,
        ID_COPY_PATH = 10255,
        ID_SAVE_ALL = 10183,
        ID_CLOSE_ALL = 10184,
    };

    PanOpenedDoc(wxWindow* parent, wxWindowID id);

    // The open document whose file is `path`, compared exactly (case counts);
    // untitled and remote documents are never matched by their title. With
    // `activate`, its window comes to the front. Null when none is open.
    // Works from the document manager alone, also before the pane has a window.
    static wxDocument* FindDocument(const wxString& path, bool activate);
    // The open document of the remote file `remotePath` on `server` (same host,
    // effective port and user; the path compared exactly), or null.
    static wxDocument* FindRemoteDocument(const TalFtpProfile& server, const wxString& remotePath, bool activate);

    // Lists the open document windows again. The pane also does this by itself
    // at idle time whenever a window was opened, closed or renamed.
    void RebuildList();

    // The texts the list shows, in order.
    wxArrayString GetListedTitles() const;
    wxListCtrl* GetList() const { return m_list; }
    // Selects exactly these rows.
    void SelectRows(const std::vector<long>& rows);
    // How many times the rows were made from the document windows (a test figure).
    size_t GetRowWalks() const { return m_rowWalks; }

private:
    struct Row {
        wxAuiMDIChildFrame* frame;
        wxString label;
    };
    std::vector<Row> CurrentRows() const;
    // The frames of the selected rows that are still open, in row order.
    std::vector<wxAuiMDIChildFrame*> SelectedFrames() const;
    static wxDocument* FrameDocument(wxAuiMDIChildFrame* frame);

    void OnIdle(wxIdleEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnActivated(wxListEvent& event);
    void OnRightClick(wxListEvent& event);
    void OnCommand(wxCommandEvent& event);
    void CloseOthers();
    void RenameFirst();
    void DeleteSelected();
    void CopyPaths();

    wxListCtrl* m_list;
    std::vector<Row> m_rows;
    // The document tabs as they were when the rows were last made.
    size_t m_listedGeneration = 0;
    size_t m_listedPages = 0;
    bool m_listed = false;
    mutable size_t m_rowWalks = 0;
};
