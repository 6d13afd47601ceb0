/*
 * Fills a report list with one row per definition, in the order given. When OK is pressed or a row
 * is activated, it stores the selected row's index in selectedIndex and ends the dialog with
 * wxID_OK. Cancel has no handler here, so after it selectedIndex keeps its -1.
 */
#include "languages/DlgGotoDefinition.h"
#include "platform/FileNames.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/window.h>

// The dialog belongs to the main window, whichever view asks.
DlgGotoDefinition::DlgGotoDefinition(wxWindow* parent, const std::vector<TagDefinition*>& definitions)
    : TovDialog(parent ? wxGetTopLevelParent(parent) : nullptr, IDD, "Goto Definition"), m_definitions(definitions) {
    SetClientSizeDlu(350, 150);
    m_list = new wxListCtrl(this, IDC_LIST, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    ok->SetDefault();
    const int all = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM;
    PlaceControlDlu(m_list, 4, 4, 342, 128, all);
    PlaceControlDlu(ok, 242, 134, 50, 14, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    PlaceControlDlu(cancel, 296, 134, 50, 14, ANCHOR_RIGHT | ANCHOR_BOTTOM);

    m_list->AppendColumn("Path", wxLIST_FORMAT_LEFT, 200);
    m_list->AppendColumn("Source", wxLIST_FORMAT_LEFT, 200);
    m_list->AppendColumn("Line", wxLIST_FORMAT_LEFT, 40);
    // Row i is inserted at index i and the list is unsorted, so the caller can read selectedIndex
    // straight back as an index into its own vector.
    for (size_t i = 0; i < m_definitions.size(); ++i) {
        const TagDefinition& d = *m_definitions[i];
        const long row = m_list->InsertItem(static_cast<long>(i), platform::DisplayPath(platform::PathFromBytes(d.path)));
        m_list->SetItem(row, 1, wxString::FromUTF8(d.pattern));
        m_list->SetItem(row, 2, wxString::FromUTF8(d.line));
    }
    m_list->SetFocus();

    Bind(wxEVT_BUTTON, &DlgGotoDefinition::OnOK, this, wxID_OK);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &DlgGotoDefinition::OnDblClkList, this);
}

void DlgGotoDefinition::TakeSelection() {
    // Searching from -1 gives the first selected row, or -1 when none is selected; with single
    // selection there is at most one.
    selectedIndex = static_cast<int>(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void DlgGotoDefinition::OnOK(wxCommandEvent&) {
    TakeSelection();
    EndModal(wxID_OK);
}

void DlgGotoDefinition::OnDblClkList(wxListEvent&) {
    TakeSelection();
    EndModal(wxID_OK);
}
