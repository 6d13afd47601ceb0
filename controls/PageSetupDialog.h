// "Page Setup" with a "Restore to Default" button that puts the program's
// default margins back into the four margin boxes.
#pragma once

#include <wx/cmndata.h>
#include <wx/generic/prntdlgg.h>

#include <functional>

class wxButton;

class CTovPageSetupDialog : public wxGenericPageSetupDialog {
public:
    // `defaultMargins` are the program's margins in millimetres (left, top,
    // right, bottom), as the dialog shows them.
    CTovPageSetupDialog(wxWindow* parent, wxPageSetupDialogData* data, const wxRect& defaultMarginsMm);

    void OnRestoreDefault();
    // Whether the defaults were restored during this run.
    bool WasRestored() const { return m_restored; }

    wxButton* GetRestoreButton() const { return m_restore; }

    // Runs the dialog modally: wxID_OK or wxID_CANCEL.
    int DoModal();
    // Replaces the modal run (tests answer the dialog this way); an empty
    // function restores the real one.
    using ModalRunner = std::function<int(CTovPageSetupDialog& dialog)>;
    static void SetModalRunner(ModalRunner runner);

private:
    wxRect m_default;  // x = left, y = top, width = right, height = bottom
    wxButton* m_restore = nullptr;
    bool m_restored = false;
};
