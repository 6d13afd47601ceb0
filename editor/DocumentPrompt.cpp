#include "editor/DocumentPrompt.h"

#include "core/MessageBoxes.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace {

class DialogPrompt : public IDocumentPrompt {
public:
    int Ask(const wxString& message, const wxString& caption, long style, const wxString& yesLabel,
            const wxString& noLabel) override {
        wxMessageDialog dialog(GetDialogParent(), message, caption, style);
        if (!yesLabel.empty() || !noLabel.empty()) {
            wxString yes = yesLabel.empty() ? wxString("&Yes") : yesLabel;
            wxString no = noLabel.empty() ? wxString("&No") : noLabel;
            if (style & wxCANCEL)
                dialog.SetYesNoCancelLabels(yes, no, "Cancel");
            else
                dialog.SetYesNoLabels(yes, no);
        }
        switch (dialog.ShowModal()) {
        case wxID_YES: return wxID_YES;
        case wxID_NO: return wxID_NO;
        }
        return wxID_CANCEL;
    }
    void Report(const wxString& message, const wxString& caption, long style) override {
        wxMessageBox(message, caption, style | wxOK, GetDialogParent());
    }
    wxString AskSavePath(const wxString& title, const wxString& folder, const wxString& fileName) override {
        wxFileDialog dialog(GetDialogParent(), title, folder, fileName, "(*.*)|*",
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
    }
};

IDocumentPrompt* g_prompt = nullptr;

}  // namespace

IDocumentPrompt& GetDocumentPrompt() {
    static DialogPrompt dialogs;
    return g_prompt ? *g_prompt : dialogs;
}

void SetDocumentPrompt(IDocumentPrompt* prompt) { g_prompt = prompt; }
