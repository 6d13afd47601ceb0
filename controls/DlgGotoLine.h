// The "Goto" dialog: asks for a line number from 1 to the line count.
#pragma once

#include "controls/TovDialog.h"

#include <functional>

class wxStaticText;
class wxTextCtrl;

class DlgGotoLine : public TovDialog {
public:
    // Results of DoModal.
    enum : int { IDOK = 1, IDCANCEL = 2 };

    DlgGotoLine();

    // Set by the caller before DoModal: the text above the edit, the line shown
    // at first (and the entered one after OK) and the largest line accepted.
    wxString m_prompt;
    int m_line = -1;
    int m_lineCount = -1;

    // Creates the window and its controls; DoModal does it when needed.
    bool Create(wxWindow* parent);
    // Runs the dialog modally: IDOK with m_line set to the entered line, or IDCANCEL.
    int DoModal(wxWindow* parent);

    // The edit into m_line: false, after telling the user, unless the text is an
    // integer from 1 to the line count.
    bool TransferDataFromWindow() override;
    bool TransferDataToWindow() override;

    wxTextCtrl* GetLineEdit() const { return m_edit; }
    wxStaticText* GetPromptLabel() const { return m_label; }

    // Replaces the modal run (tests answer the dialog this way); an empty
    // function restores the real one.
    using ModalRunner = std::function<int(DlgGotoLine& dialog)>;
    static void SetModalRunner(ModalRunner runner);

private:
    wxStaticText* m_label = nullptr;
    wxTextCtrl* m_edit = nullptr;
};
