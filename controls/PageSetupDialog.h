// "Page Setup" with a "Restore to Default" button that puts 1 into each of the
// four margin boxes, in the units the dialog shows (millimetres).
#pragma once

#include <wx/cmndata.h>
#include <wx/generic/prntdlgg.h>

#include <functional>

class wxButton;

class CTovPageSetupDialog : public wxGenericPageSetupDialog {
public:
    CTovPageSetupDialog(wxWindow* parent, wxPageSetupDialogData* data);

    void OnRestoreDefault();

    wxButton* GetRestoreButton() const { return m_restore; }

    // Runs the dialog modally: wxID_OK or wxID_CANCEL.
    int DoModal();
    // Replaces the modal run (tests answer the dialog this way); an empty
    // function restores the real one.
    using ModalRunner = std::function<int(CTovPageSetupDialog& dialog)>;
    static void SetModalRunner(ModalRunner runner);

private:
    wxButton* m_restore = nullptr;
};
