/*
 * Asks for a file extension. The dialog is built on first use and laid out by sizers. Its OK
 * button goes through OnOK, which accepts only text beginning with a dot. Unlike the Goto dialog,
 * DoModal creates the window before handing it to a test runner, so the runner sees real controls.
 */
#include "controls/DlgNewFileAssociation.h"

#include "core/MessageBoxes.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
DlgNewFileAssociation::ModalRunner& Runner()
{
    static DlgNewFileAssociation::ModalRunner runner;
    return runner;
}
}  // namespace

void DlgNewFileAssociation::SetModalRunner(ModalRunner runner)
{
    Runner() = std::move(runner);
}

bool DlgNewFileAssociation::Create(wxWindow* parent)
{
    if (!wxDialog::Create(parent, wxID_ANY, "New File Association"))
        return false;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Extension"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    // The edit starts with whatever m_extension holds beforehand.
    m_edit = new wxTextCtrl(this, wxID_ANY, m_extension);
    row->Add(m_edit, 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 0, wxEXPAND | wxALL, 10);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    // Binding OK here means OnOK decides whether the dialog closes, in place of the default
    // handler.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    return true;
}

int DlgNewFileAssociation::DoModal(wxWindow* parent)
{
    // A missing native handle means Create has not run yet.
    if (!GetHandle() && !Create(parent))
        return wxID_CANCEL;
    if (Runner())
        return Runner()(*this);
    return ShowModal();
}

void DlgNewFileAssociation::OnOK()
{
    // m_extension takes the text even when it is then refused.
    m_extension = m_edit->GetValue();
    // "txt" is refused, while ".txt" and even a bare "." are accepted.
    if (!m_extension.StartsWith(".")) {
        GetMessageBox().Report("Invalid extension.", wxICON_WARNING);
        return;
    }
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}
