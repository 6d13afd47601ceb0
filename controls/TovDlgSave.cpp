/*
 * Implements the Save Files dialog. SetRows stores the titles and paths before Create builds a
 * check list with one checked row per title and binds the buttons; the buttons change the checks,
 * and Confirm copies them into the vector that GetChecked returns. Mouse motion over the list sets
 * its tooltip to the path of the row under the pointer. ShowSaveFilesDialog runs the dialog over
 * the application's top window and returns the checks only on OK.
 */
#include "controls/TovDlgSave.h"

#include "platform/FileNames.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/tooltip.h>

TovDlgSave::TovDlgSave() = default;

void TovDlgSave::SetRows(const std::vector<wxString>& titles, const std::vector<wxString>& paths)
{
    m_titles = titles;
    m_paths = paths;
    // The paths are padded or cut to the number of titles, so each row has a path (empty when
    // missing); the checks start all true, so a result read before Confirm keeps every document.
    m_paths.resize(m_titles.size());
    m_checked.assign(m_titles.size(), true);
}

bool TovDlgSave::Create(wxWindow* parent)
{
    if (!TovDialog::Create(parent, wxID_ANY, "Save Files"))
        return false;
    m_list = new wxCheckListBox(this, wxID_ANY);
    auto* selectAll = new wxButton(this, wxID_ANY, "Select All");
    auto* deselectAll = new wxButton(this, wxID_ANY, "Deselect All");
    auto* discardAll = new wxButton(this, wxID_ANY, "Discard All");
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    ok->SetDefault();

    const int stretch = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM;
    SetClientSizeDlu(300, 150);
    PlaceControlDlu(m_list, 4, 4, 238, 142, stretch);
    PlaceControlDlu(selectAll, 246, 4, 50, 14, stretch);
    PlaceControlDlu(deselectAll, 246, 22, 50, 14, stretch);
    PlaceControlDlu(discardAll, 246, 40, 50, 14, stretch);
    PlaceControlDlu(ok, 246, 114, 50, 14, stretch);
    PlaceControlDlu(cancel, 246, 132, 50, 14, stretch);

    for (size_t i = 0; i < m_titles.size(); ++i) {
        m_list->Append(m_titles[i]);
        m_list->Check(static_cast<unsigned>(i), true);
    }
    m_list->SetToolTip(wxString());

    selectAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(); });
    deselectAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeselectAll(); });
    discardAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DiscardAll(); });
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // EndModal runs only inside a modal loop, so a test runner that presses OK without one
        // just gets the checks confirmed.
        if (Confirm() && IsModal())
            EndModal(wxID_OK);
    });
    m_list->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        UpdateTooltip(event.GetPosition());
        event.Skip();
    });
    m_list->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        m_lastTipRow = -1;
        event.Skip();
    });
    return true;
}

void TovDlgSave::SelectAll()
{
    for (unsigned i = 0; i < m_list->GetCount(); ++i)
        m_list->Check(i, true);
}

void TovDlgSave::DeselectAll()
{
    for (unsigned i = 0; i < m_list->GetCount(); ++i)
        m_list->Check(i, false);
}

void TovDlgSave::DiscardAll()
{
    // The checks are cleared and then confirmed, so the dialog ends as with OK and GetChecked
    // holds false for every row.
    DeselectAll();
    if (Confirm() && IsModal())
        EndModal(wxID_OK);
}

bool TovDlgSave::Confirm()
{
    // Sized by the titles and bounded by both counts: a row missing from the list stays false.
    m_checked.assign(m_titles.size(), false);
    for (unsigned i = 0; i < m_list->GetCount() && i < m_checked.size(); ++i)
        m_checked[i] = m_list->IsChecked(i);
    return true;
}

int TovDlgSave::UpdateTooltip(const wxPoint& point)
{
    const int row = m_list->HitTest(point);
    // Rows past the last path, like space below the last row, clear the tooltip.
    if (row == wxNOT_FOUND || row >= static_cast<int>(m_paths.size())) {
        m_lastTipRow = -1;
        if (!m_tipText.empty()) {
            m_tipText.clear();
            m_list->SetToolTip(m_tipText);
        }
        return -1;
    }
    // The tooltip is set only when the row changes, not on every motion event; leaving the list
    // resets the row, so coming back over the same row sets it again.
    if (row != m_lastTipRow) {
        m_lastTipRow = row;
        m_tipText = platform::DisplayPath(m_paths[row]);
        m_list->SetToolTip(m_tipText);
    }
    return row;
}

int TovDlgSave::DoModal(wxWindow* parent)
{
    // A set list means Create already ran; a failed Create counts as Cancel, and so does any end
    // other than OK.
    if (!m_list && !Create(parent))
        return wxID_CANCEL;
    return RunDialog() == wxID_OK ? wxID_OK : wxID_CANCEL;
}

int ShowSaveFilesDialog(const std::vector<wxString>& titles, const std::vector<wxString>& paths,
                       std::vector<bool>& checked)
{
    TovDlgSave dialog;
    dialog.SetRows(titles, paths);
    // Without an application object the dialog has no parent.
    if (dialog.DoModal(wxTheApp ? wxTheApp->GetTopWindow() : nullptr) != wxID_OK)
        return wxID_CANCEL;
    checked = dialog.GetChecked();
    return wxID_OK;
}
