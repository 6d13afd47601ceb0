// The questions and reports of documents and views go through one small interface,
// so that tests can answer them without a modal dialog.
#pragma once

#include <wx/string.h>

class wxWindow;

class IDocumentPrompt {
public:
    virtual ~IDocumentPrompt() = default;
    // A question with Yes/No or Yes/No/Cancel buttons (`style` as wxMessageDialog:
    // wxYES_NO, wxCANCEL, wxICON_*). Empty labels keep the standard captions.
    // Returns wxID_YES, wxID_NO or wxID_CANCEL.
    virtual int Ask(const wxString& message, const wxString& caption, long style, const wxString& yesLabel = wxString(),
                    const wxString& noLabel = wxString()) = 0;
    // An error, warning or information that needs only OK.
    virtual void Report(const wxString& message, const wxString& caption, long style) = 0;
    // The save-file dialog: the chosen path, or empty when cancelled.
    virtual wxString AskSavePath(const wxString& title, const wxString& folder, const wxString& fileName) = 0;
};

// The prompt in use: message boxes over the main window unless a test installed another.
IDocumentPrompt& GetDocumentPrompt();
// Installs a prompt (not owned); null restores the dialogs.
void SetDocumentPrompt(IDocumentPrompt* prompt);
