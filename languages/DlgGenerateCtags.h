// The Generate Ctags File dialog: runs the ctags program over a source folder
// into the global tags file, shows what the program prints, and remembers the
// program, its argument and the folder (with a history of folders) in the
// settings.
#pragma once

#include "controls/TovDialog.h"

#include <functional>
#include <vector>

class wxComboBox;
class wxTextCtrl;

class DlgGenerateCtags : public TovDialog {
public:
    enum {
        IDD = 235,
        IDC_SOURCE_LABEL = 1070,
        IDC_SOURCE_DIR = 1071,
        IDC_PROGRAM_LABEL = 1072,
        IDC_PROGRAM = 1073,
        IDC_ARGUMENT_LABEL = 1074,
        IDC_ARGUMENT = 1075,
        IDC_BROWSE = 1076,
        IDC_SEPARATOR = 1077,
        IDC_OUTPUT = 10270,
    };

    explicit DlgGenerateCtags(wxWindow* parent);

    // Runs the dialog modally (through the runner when one is set).
    int DoModal();
    using ModalRunner = std::function<int(DlgGenerateCtags& dialog)>;
    static void SetModalRunner(ModalRunner runner);

    // The Generate button: checks the program and the folder, stores the
    // settings, runs ctags into a temporary file beside the tags file and puts
    // it in place only when the run succeeded (a failed run keeps the old file).
    void OnOK(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    // Stores the three texts and the folder history in the settings and in
    // settings.xml; false (nothing written) when nothing changed.
    bool SaveCtagsSettings();
    // Appends text at the end of the output box.
    void AppendOutput(const wxString& text);

    wxComboBox* GetSourceCombo() const { return m_source; }
    wxTextCtrl* GetProgramEdit() const { return m_program; }
    wxTextCtrl* GetArgumentEdit() const { return m_argument; }
    wxTextCtrl* GetOutputBox() const { return m_output; }

    // The program and arguments of a run that writes `tagsPath`.
    static std::vector<wxString> BuildCommand(const wxString& program, const wxString& argument,
                                              const wxString& tagsPath);

private:
    wxComboBox* m_source = nullptr;
    wxTextCtrl* m_program = nullptr;
    wxTextCtrl* m_argument = nullptr;
    wxTextCtrl* m_output = nullptr;
};
