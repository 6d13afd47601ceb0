#include "options/OptionsDialogEntry.h"

#include "controls/DialogsModule.h"
#include "core/MessageBoxes.h"

#include <wx/defs.h>

// Linked in by a program that builds the dialog into itself (the tests).
extern "C" int QuilletRunOptionsDialog(wxWindow*, const wxString&) __attribute__((weak));

int RunOptionsDialog(wxWindow* parent, const wxString& startPage)
{
    wxString error;
    auto run = DialogsEntry(&QuilletRunOptionsDialog, "QuilletRunOptionsDialog", true, &error);
    if (!run) {
        GetMessageBox().Report("The configuration dialog could not be loaded:\n" + error, wxICON_ERROR);
        return wxID_CANCEL;
    }
    return run(parent, startPage);
}
