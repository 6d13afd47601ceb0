/*
 * Implements the incremental-search box. It rechecks its not-found colour on every text change,
 * and keeps the search history most recent first.
 */
#include "mainframe/ControlComboBoxIncSearch.h"

CControlComboBoxIncSearch::CControlComboBoxIncSearch(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxComboBox(parent, id, wxString(), wxDefaultPosition, size, 0, nullptr, wxTE_PROCESS_ENTER)
{
    // Skip lets the text event still reach the handlers that run the search.
    Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        UpdateColour();
        event.Skip();
    });
}

const wxColour& CControlComboBoxIncSearch::NotFoundColour()
{
    static const wxColour colour(255, 153, 153);
    return colour;
}

void CControlComboBoxIncSearch::SetNotFound(bool notFound)
{
    m_notFound = notFound;
    UpdateColour();
}

void CControlComboBoxIncSearch::UpdateColour()
{
    long from = 0, to = 0;
    GetSelection(&from, &to);
    // An empty box or one with selected text never shows red. m_red caches the state so that the
    // box repaints only when it changes.
    const bool red = m_notFound && !GetValue().empty() && from == to;
    if (red == m_red)
        return;
    m_red = red;
    SetBackgroundColour(red ? NotFoundColour() : wxNullColour);
    Refresh();
}

void CControlComboBoxIncSearch::PushHistory(const wxString& text)
{
    if (text.empty())
        return;
    const int found = FindString(text, true);
    if (found != wxNOT_FOUND)
        Delete(static_cast<unsigned>(found));
    Insert(text, 0);
    // ChangeValue sets the text without sending a text event.
    ChangeValue(text);
}
