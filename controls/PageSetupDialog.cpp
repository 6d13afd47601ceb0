/*
 * Extends the generic page-setup dialog with a button, appended under its controls, that fills the
 * four margins with 1, and with an optional margin check that OK runs first and that can keep the
 * dialog open. DoModal goes through a static runner when one is set, so a test can answer the
 * dialog without showing it.
 */
#include "controls/PageSetupDialog.h"

#include "core/MessageBoxes.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

CTovPageSetupDialog::ModalRunner& Runner()
{
    static CTovPageSetupDialog::ModalRunner runner;
    return runner;
}

}  // namespace

void CTovPageSetupDialog::SetModalRunner(ModalRunner runner) { Runner() = std::move(runner); }

int CTovPageSetupDialog::DoModal()
{
    // A runner set by SetModalRunner takes over the whole run, and the dialog is then neither
    // centred nor shown.
    if (Runner())
        return Runner()(*this);
    CentreOnParent();
    return ShowModal() == wxID_OK ? wxID_OK : wxID_CANCEL;
}

CTovPageSetupDialog::CTovPageSetupDialog(wxWindow* parent, wxPageSetupDialogData* data)
    : wxGenericPageSetupDialog(parent, data)
{
    SetTitle("Page Setup");
    m_restore = new wxButton(this, wxID_ANY, "Restore to Default");
    if (wxSizer* sizer = GetSizer()) {
        sizer->Add(m_restore, 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
        sizer->Fit(this);
    }
    m_restore->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRestoreDefault(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        // Skip lets the base class handle OK and close the dialog; a refused check leaves it open.
        if (AcceptMargins())
            event.Skip();
    }, wxID_OK);
}

bool CTovPageSetupDialog::AcceptMargins()
{
    if (!m_check || !TransferDataFromWindow())
        return true;
    const wxString refused = m_check(GetPageSetupDialogData());
    if (refused.empty())
        return true;
    GetMessageBox().Report(refused, wxICON_WARNING);
    return false;
}

void CTovPageSetupDialog::OnRestoreDefault()
{
    for (wxTextCtrl* margin : {m_marginLeftText, m_marginTopText, m_marginRightText, m_marginBottomText}) {
        if (margin)
            margin->SetValue("1");
    }
    m_restored = true;
    TransferDataFromWindow();
}
