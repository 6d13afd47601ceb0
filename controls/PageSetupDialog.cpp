#include "controls/PageSetupDialog.h"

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
    if (Runner())
        return Runner()(*this);
    CentreOnParent();
    return ShowModal() == wxID_OK ? wxID_OK : wxID_CANCEL;
}

CTovPageSetupDialog::CTovPageSetupDialog(wxWindow* parent, wxPageSetupDialogData* data,
                                         const wxRect& defaultMarginsMm)
    : wxGenericPageSetupDialog(parent, data), m_default(defaultMarginsMm)
{
    SetTitle("Page Setup");
    m_restore = new wxButton(this, wxID_ANY, "Restore to Default");
    if (wxSizer* sizer = GetSizer()) {
        sizer->Add(m_restore, 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
        sizer->Fit(this);
    }
    m_restore->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRestoreDefault(); });
}

void CTovPageSetupDialog::OnRestoreDefault()
{
    if (m_marginLeftText)
        m_marginLeftText->SetValue(wxString::Format("%d", m_default.x));
    if (m_marginTopText)
        m_marginTopText->SetValue(wxString::Format("%d", m_default.y));
    if (m_marginRightText)
        m_marginRightText->SetValue(wxString::Format("%d", m_default.width));
    if (m_marginBottomText)
        m_marginBottomText->SetValue(wxString::Format("%d", m_default.height));
    m_restored = true;
    TransferDataFromWindow();
}
