// The Clipboard Monitor pane: the history of the texts cut and copied in the
// editor windows while the program runs. Picking a row puts its text back on the
// clipboard; a double click also pastes it into the active editor window. The
// history lives in memory only.
#pragma once

#include <wx/panel.h>

#include <cstddef>
#include <vector>

class wxListCtrl;
class wxListEvent;
class wxTextCtrl;
class wxAuiToolBar;

// The recorded texts, oldest first. The frame keeps one from the start, so that
// copies made before the pane is first shown are listed when it is.
class ClipboardHistory {
public:
    // Records `copied` (up to its first NUL) while the `clipboard` setting is
    // on, unless it is empty or equals the last entry. True when recorded.
    bool Record(const wxString& copied);
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const wxString& operator[](size_t index) const { return m_entries[index]; }
    void Erase(size_t index) { m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index)); }
    void Clear() { m_entries.clear(); }

private:
    std::vector<wxString> m_entries;
};

class PanClipboard : public wxPanel {
public:
    enum : int { ID_ENABLE = 10146, ID_DELETE = 10147, ID_DELETE_ALL = 10148 };

    // Shows `history` (kept by the caller, who records into it while the pane
    // does not exist); without one the pane keeps its own.
    PanClipboard(wxWindow* parent, wxWindowID id, ClipboardHistory* history = nullptr);

    // Records `text`, which an editor window has just cut or copied (with the
    // `clipboard` setting on), unless it is empty or equals the last entry. The
    // new row is selected and its whole text shown below the list.
    void CaptureClipboard(const wxString& text);
    // Puts the text of the selected row on the system clipboard and shows it.
    // With no row selected the system clipboard is emptied and the text view
    // cleared.
    void CopySelectedToClipboard();

    size_t GetEntryCount() const { return m_history->size(); }
    const wxString& GetEntry(size_t index) const { return (*m_history)[index]; }
    // The row text of an entry: its text up to the first line break.
    wxString GetEntryLabel(size_t index) const;
    // The text shown in the read-only view under the list.
    wxString GetShownText() const;
    wxListCtrl* GetList() const { return m_list; }
    // The selected row, or -1.
    long GetSelectedRow() const;

    // An entry's row text: the text up to the first carriage return or line feed.
    static wxString MakeLabel(const wxString& text);

private:
    void OnSize(wxSizeEvent& event);
    void OnRowPicked(wxListEvent& event);
    void OnRowActivated(wxListEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnUpdate(wxUpdateUIEvent& event);
    // Adds the row of the last entry, selected, its text shown below.
    void AppendLastRow();
    void EmptySystemClipboard();

    wxAuiToolBar* m_toolbar = nullptr;
    wxListCtrl* m_list = nullptr;
    wxTextCtrl* m_text = nullptr;
    ClipboardHistory m_ownHistory;
    ClipboardHistory* m_history;
    bool m_capturing = false;
};
