// The questions and reports of the file operations and of the save-before-close
// walk go through this one interface, so that tests can answer them.
#pragma once

#include <wx/defs.h>
#include <wx/string.h>

#include <vector>

class wxWindow;

class IMessageBox {
public:
    virtual ~IMessageBox() = default;

    // Shows `text` with one button per caption (left to right) and returns the
    // index of the button chosen, or -1 when the box was closed without one
    // (Escape, the window's close box). `icon` is one of wxICON_*; an empty caption
    // shows the program's name.
    virtual int Ask(const wxString& text, const wxString& caption, long icon, const std::vector<wxString>& buttons) = 0;

    // The rename dialog: shows the file name of `fullPath` for editing. Returns
    // false when cancelled; else `newFullPath` is the folder of `fullPath` joined
    // with the entered name. In remote mode the name is not checked on the local disk.
    virtual bool AskRename(const wxString& fullPath, bool remote, wxString& newFullPath) = 0;

    // The Save Files dialog: one row per title, all checked at first. Returns
    // wxID_OK with `checked` set per row ("Discard All" clears every row), or
    // wxID_CANCEL.
    virtual int ChooseFilesToSave(const std::vector<wxString>& titles, const std::vector<wxString>& paths,
                                  std::vector<bool>& checked) = 0;

    // The Open dialog: several existing files, the read-only check box shown.
    // False when cancelled (and by default); else `paths` in the dialog's order
    // and `readOnly` as the check box was left.
    virtual bool AskOpenFiles(const wxString& folder, std::vector<wxString>& paths, bool& readOnly);

    // A message with an OK button only; held back while a report batch is open.
    void Report(const wxString& text, long icon = wxICON_WARNING);
};

// The message boxes in use: the default box unless a test installed its own.
IMessageBox& GetMessageBox();
// Installs `box` (not owned); null restores the default box.
void SetMessageBox(IMessageBox* box);

// The box used when no other is installed: the program's own dialogs, which
// live in a layer above this one and are installed at start-up (not owned).
// Until then every question is answered as a box closed without an answer.
void SetDefaultMessageBox(IMessageBox* box);

// The window every dialog is parented to: the main frame once it exists (set by
// the application while it lives), else the application's top window.
wxWindow* GetDialogParent();
void SetDialogParent(wxWindow* window);

// A report batch gathers the reports of a sequence of steps (start-up, shut-down)
// so that a cause shared by several of them, such as a read-only user folder, is
// told once: between Begin and End every Report is held; End shows them together
// in one message (when there are any). Batches nest; the outermost End shows.
void BeginReportBatch();
void EndReportBatch();
// Ends the open batches without showing what they hold.
void DiscardReportBatch();
bool IsReportBatchOpen();
