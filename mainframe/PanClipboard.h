// The Clipboard Monitor pane: the history of cut and copied texts.
// The frame creates it at start-up and docks it. The editor views record each
// cut and copy through CaptureClipboard; the history lives in memory only.
#pragma once

#include <wx/panel.h>

#include <vector>

class wxListCtrl;
class wxTextCtrl;

class PanClipboard : public wxPanel {
public:
    PanClipboard(wxWindow* parent, wxWindowID id);

    // Appends the clipboard's text to the history (with the `clipboard` setting
    // on), unless there is none or it equals the last entry. The new row is
    // selected and its whole text shown below the list.
    void CaptureClipboard();

    size_t GetEntryCount() const { return m_entries.size(); }
    const wxString& GetEntry(size_t index) const { return m_entries[index]; }
    // The row text of an entry: its text up to the first line break.
    wxString GetEntryLabel(size_t index) const;
    // The text shown in the read-only view under the list.
    wxString GetShownText() const;

    // An entry's row text: the text up to the first carriage return or line feed.
    static wxString MakeLabel(const wxString& text);

private:
    void OnSize(wxSizeEvent& event);

    wxListCtrl* m_list = nullptr;
    wxTextCtrl* m_text = nullptr;
    std::vector<wxString> m_entries;
};
