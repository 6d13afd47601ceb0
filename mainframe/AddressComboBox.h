// The address box of the "Address" toolbar: Enter, or picking an entry of its
// list, goes to the file or folder it names (CMainFrame::GoToAddress); a path
// that names nothing turns the edit field light red. Paths are shown as
// platform::DisplayPath shows them; each row, and the edit field while it
// holds what the program put there, keeps the path itself.
#pragma once

#include "controls/TovListBox.h"

#include <functional>

class CAddressComboBox : public TovComboBox {
public:
    CAddressComboBox(wxWindow* parent, wxWindowID id, const wxSize& size);

    // What Enter and a picked list entry run (the frame's GoToAddress).
    void SetGoHandler(std::function<void()> handler) { m_go = std::move(handler); }

    // The light red edit field of an address that names nothing.
    void SetInvalidPath(bool invalid);
    bool IsInvalidPath() const { return m_invalidPath; }

    // The text as it is compared with the list: trailing '/' and '\\' removed,
    // a lone "/" kept (the root stays reachable).
    static wxString NormalizeAddress(const wxString& text);
    // The row holding exactly `path` (case-sensitive), or -1.
    int FindExact(const wxString& path) const;
    // Adds a row for `path` at `pos`.
    void InsertPath(const wxString& path, unsigned pos);
    // The path of the row `row`.
    wxString GetPath(unsigned row) const;
    // Puts `path` in the edit field.
    void ShowPath(const wxString& path);
    // The path the edit field names: the one shown there or in the row it
    // shows, else the text as typed.
    wxString GetAddress() const;

    static const wxColour kInvalidColour;

private:
    std::function<void()> m_go;
    bool m_invalidPath = false;
    wxString m_shownPath;
};
