// "Page Setup" with a "Restore to Default" button that puts 1 into each of the
// four margin boxes, in the units the dialog shows (millimetres).
#pragma once

#include <wx/cmndata.h>
#include <wx/generic/prntdlgg.h>

#include <functional>

class wxButton;
class wxString;

class CTovPageSetupDialog : public wxGenericPageSetupDialog {
public:
    CTovPageSetupDialog(wxWindow* parent, wxPageSetupDialogData* data);

    void OnRestoreDefault();

    wxButton* GetRestoreButton() const { return m_restore; }
    // Whether "Restore to Default" was pressed: every margin box then holds
    // what the user left in it, also one that showed 1 before.
    bool RestoredToDefault() const { return m_restored; }

    // Tells why the margins of the data (paper, orientation, margins) are
    // refused, or nothing when they are accepted. OK keeps the dialog open and
    // says why while the margins are refused.
    using MarginCheck = std::function<wxString(const wxPageSetupDialogData& data)>;
    void SetMarginCheck(MarginCheck check) { m_check = std::move(check); }
    // What OK does first: true when the margins shown are accepted.
    bool AcceptMargins();

    // Runs the dialog modally: wxID_OK or wxID_CANCEL.
    int DoModal();
    // Replaces the modal run (tests answer the dialog this way); an empty
    // function restores the real one.
    using ModalRunner = std::function<int(CTovPageSetupDialog& dialog)>;
    static void SetModalRunner(ModalRunner runner);

private:
    wxButton* m_restore = nullptr;
    bool m_restored = false;
    MarginCheck m_check;
};
