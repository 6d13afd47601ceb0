// The incremental-search box of the Search toolbar: an editable combo box whose
// text is searched as it is typed and whose list holds the texts searched before.
// While its not-found mark is set, a box that holds text (and no selection)
// shows a light red background.
#pragma once

#include <wx/combobox.h>

class CControlComboBoxIncSearch : public wxComboBox {
public:
    CControlComboBoxIncSearch(wxWindow* parent, wxWindowID id, const wxSize& size);

    void SetNotFound(bool notFound);
    bool IsNotFound() const { return m_notFound; }
    // Whether the red background shows now.
    bool IsMarkedRed() const { return m_red; }
    // Puts the text first in the list (an equal entry removed first) and keeps it
    // as the box's text.
    void PushHistory(const wxString& text);

    static const wxColour& NotFoundColour();

private:
    void UpdateColour();

    bool m_notFound = false;
    bool m_red = false;
};
