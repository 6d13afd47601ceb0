#include "editor/DocumentPrompt.h"

#include "controls/SmallDialogs.h"
#include "core/MessageBoxes.h"
#include "platform/FileNames.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <vector>

namespace {

class DialogPrompt : public IDocumentPrompt {
public:
    // The program's own message box: the program's name when there is no
    // caption, and the icon drawn from the desktop theme.
    int Ask(const wxString& message, const wxString& caption, long style, const wxString& yesLabel,
            const wxString& noLabel) override {
        std::vector<wxString> buttons = {yesLabel.empty() ? wxString("&Yes") : yesLabel,
                                         noLabel.empty() ? wxString("&No") : noLabel};
        if (style & wxCANCEL)
            buttons.push_back("Cancel");
        switch (GetMessageBox().Ask(message, caption, style & wxICON_MASK, buttons)) {
        case 0: return wxID_YES;
        case 1: return wxID_NO;
        }
        return wxID_CANCEL;
    }
    void Report(const wxString& message, const wxString& caption, long style) override {
        // Files opened together (the command line, a hand-over) tell their
        // messages in one box once all are open, not one box each while the
        // window is still being laid out.
        if (IsReportBatchOpen())
            GetMessageBox().Report(message, style & wxICON_MASK);
        else
            GetMessageBox().Ask(message, caption, style & wxICON_MASK, {"OK"});
    }
    wxString AskSavePath(const wxString& title, const wxString& folder, const wxString& fileName) override {
        // A name that is not text is proposed as the file it names.
        wxFileDialog dialog(GetDialogParent(), title, folder, platform::DisplayPath(fileName), "(*.*)|*",
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (platform::HasRawPathBytes(fileName) && !folder.empty())
            platform::ProposeSavePath(dialog, folder + "/" + fileName);
        return ChooseSavePath(dialog);
    }
};

IDocumentPrompt* g_prompt = nullptr;

}  // namespace

IDocumentPrompt& GetDocumentPrompt() {
    static DialogPrompt dialogs;
    return g_prompt ? *g_prompt : dialogs;
}

void SetDocumentPrompt(IDocumentPrompt* prompt) { g_prompt = prompt; }
