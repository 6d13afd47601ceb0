// A small dialog with what the desktop knows of a file: name, folder, type,
// size, modification time and access rights.
#pragma once

#include <wx/dialog.h>

#include <utility>
#include <vector>

class DlgFileProperties : public wxDialog {
public:
    DlgFileProperties(wxWindow* parent, const wxString& path);

    // The value shown beside a label ("Size:"); empty when there is no such row.
    wxString GetValue(const wxString& label) const;

private:
    std::vector<std::pair<wxString, wxString>> m_rows;
};
