// Asks for a file extension (".txt") to add to a group of file types.
#pragma once

#include <wx/dialog.h>

#include <functional>

class wxTextCtrl;

class DlgNewFileAssociation : public wxDialog {
public:
    DlgNewFileAssociation() = default;
    bool Create(wxWindow* parent);
    // Creates the dialog when needed and runs it: wxID_OK with the extension set.
    int DoModal(wxWindow* parent);

    // OK: closes when the text starts with a dot, else says "Invalid extension.".
    void OnOK();

    wxString m_extension;
    wxTextCtrl* GetEdit() const { return m_edit; }

    using ModalRunner = std::function<int(DlgNewFileAssociation& dialog)>;
    static void SetModalRunner(ModalRunner runner);

private:
    wxTextCtrl* m_edit = nullptr;
};
