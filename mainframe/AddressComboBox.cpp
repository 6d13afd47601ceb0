/*
 * Handles Enter and picked rows for the address box, and maps between the text shown and the paths
 * themselves. Enter closes the drop-down and runs the go handler. Picking a row puts that row's
 * path in the field first, then runs the handler through CallAfter. Each row shows the display
 * form while its client data keeps the path. ShowPath remembers the path it shows, so GetAddress
 * can give the path back for as long as the field is left unchanged.
 */
#include "mainframe/AddressComboBox.h"

#include "platform/FileNames.h"

#include <wx/clntdata.h>

const wxColour CAddressComboBox::kInvalidColour(255, 153, 153);

CAddressComboBox::CAddressComboBox(wxWindow* parent, wxWindowID id, const wxSize& size)
    : TovComboBox(parent, id, wxString(), wxDefaultPosition, size, wxTE_PROCESS_ENTER)
{
    m_extraWidth = 30;
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
        Dismiss();
        if (m_go)
            m_go();
    });
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        const int row = GetSelection();
        if (row != wxNOT_FOUND)
            ShowPath(GetPath(static_cast<unsigned>(row)));
        // Run after the control has finished its own selection handling.
        CallAfter([this] {
            if (m_go)
                m_go();
        });
    });
}

void CAddressComboBox::SetInvalidPath(bool invalid)
{
    if (invalid == m_invalidPath)
        return;
    m_invalidPath = invalid;
    SetBackgroundColour(invalid ? kInvalidColour : wxNullColour);
    Refresh();
}

wxString CAddressComboBox::NormalizeAddress(const wxString& text)
{
    wxString path = text;
    while (path.length() > 1 && path.EndsWith("/"))
        path.RemoveLast();
    while (path.length() > 1 && path.EndsWith("\\"))
        path.RemoveLast();
#ifdef __WINDOWS__
    // A bare drive, such as "C:" left after stripping "C:\\", gets its backslash back so that it
    // still names the drive's root.
    if (path.EndsWith(":"))
        path += "\\";
#endif
    return path;
}

int CAddressComboBox::FindExact(const wxString& path) const
{
    for (unsigned i = 0; i < GetCount(); ++i) {
        if (GetPath(i) == path)
            return static_cast<int>(i);
    }
    return -1;
}

void CAddressComboBox::InsertPath(const wxString& path, unsigned pos)
{
    Insert(platform::DisplayPath(path), pos, new wxStringClientData(path));
}

wxString CAddressComboBox::GetPath(unsigned row) const
{
    if (row >= GetCount())
        return wxString();
    // A row added without string client data, that is not through InsertPath, falls back to its
    // label.
    const auto* data = dynamic_cast<wxStringClientData*>(GetClientObject(row));
    return data ? data->GetData() : GetString(row);
}

void CAddressComboBox::ShowPath(const wxString& path)
{
    m_shownPath = path;
    ChangeValue(platform::DisplayPath(path));
}

wxString CAddressComboBox::GetAddress() const
{
    const wxString text = GetValue();
    // The remembered path wins only while the field shows exactly its display form. Any edit falls
    // through to a matching row, then to the typed text.
    if (!m_shownPath.empty() && platform::DisplayPath(m_shownPath) == text)
        return m_shownPath;
    const int selected = GetSelection();
    if (selected != wxNOT_FOUND && GetString(static_cast<unsigned>(selected)) == text)
        return GetPath(static_cast<unsigned>(selected));
    for (unsigned i = 0; i < GetCount(); ++i)
        if (GetString(i) == text)
            return GetPath(i);
    return text;
}
