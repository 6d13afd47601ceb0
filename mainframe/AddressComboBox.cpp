#include "mainframe/AddressComboBox.h"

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
            ChangeValue(GetString(row));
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
    if (path.EndsWith(":"))
        path += "\\";
#endif
    return path;
}

int CAddressComboBox::FindExact(const wxString& path) const
{
    for (unsigned i = 0; i < GetCount(); ++i) {
        if (GetString(i) == path)
            return static_cast<int>(i);
    }
    return -1;
}
