/*
 * The "Goto" dialog, built the first time DoModal needs it. It checks the typed line against
 * 1..m_lineCount before OK may close it. A test can replace the whole modal run through
 * SetModalRunner.
 */
#include "controls/DlgGotoLine.h"

#include "core/MessageBoxes.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// A function-local static, so a runner set before any dialog exists still applies to every later
// DoModal.
DlgGotoLine::ModalRunner& Runner() {
    static DlgGotoLine::ModalRunner runner;
    return runner;
}

}  // namespace

void DlgGotoLine::SetModalRunner(ModalRunner runner) { Runner() = std::move(runner); }

DlgGotoLine::DlgGotoLine() = default;

bool DlgGotoLine::Create(wxWindow* parent) {
    if (!TovDialog::Create(parent, wxID_ANY, "Goto", wxDEFAULT_DIALOG_STYLE)) return false;
    m_label = new wxStaticText(this, wxID_ANY, wxString());
    m_edit = new wxTextCtrl(this, wxID_ANY, wxString());
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    ok->SetDefault();
    SetClientSizeDlu(186, 62);
    PlaceControlDlu(m_label, 7, 7, 172, 10, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    PlaceControlDlu(m_edit, 7, 20, 172, 14, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    PlaceControlDlu(ok, 75, 41, 50, 14, 0);
    PlaceControlDlu(cancel, 129, 41, 50, 14, 0);
    m_edit->SetFocus();
    return true;
}

bool DlgGotoLine::TransferDataToWindow() {
    if (!m_edit) return true;
    m_label->SetLabel(m_prompt);
    // Shows the current m_line selected, so typing replaces it.
    m_edit->ChangeValue(wxString::Format("%d", m_line));
    m_edit->SelectAll();
    return true;
}

bool DlgGotoLine::TransferDataFromWindow() {
    if (!m_edit) return true;
    const wxString text = m_edit->GetValue().Strip(wxString::both);
    long value = 0;
    // The INT bounds matter where long is wider than int, so that the cast at the end cannot
    // truncate.
    if (text.empty() || !text.ToLong(&value) || value < INT_MIN || value > INT_MAX) {
        GetMessageBox().Report("Please enter an integer.", wxICON_EXCLAMATION);
        m_edit->SetFocus();
        // Returning false keeps the dialog open on OK.
        return false;
    }
    // For example, with m_lineCount 50, both "0" and "51" are refused, and "50" is taken.
    if (value < 1 || value > m_lineCount) {
        GetMessageBox().Report(wxString::Format("Please enter an integer between %d and %d.", 1, m_lineCount),
                               wxICON_EXCLAMATION);
        m_edit->SetFocus();
        m_edit->SelectAll();
        return false;
    }
    m_line = static_cast<int>(value);
    return true;
}

int DlgGotoLine::DoModal(wxWindow* parent) {
    // With a runner set, the window is never created; the runner alone gives the result.
    if (Runner()) return Runner()(*this);
    // m_edit doubles as the "already created" flag.
    if (!m_edit && !Create(parent)) return IDCANCEL;
    CentreOnParent();
    // Maps the toolkit's codes to the class's own IDOK and IDCANCEL.
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}
