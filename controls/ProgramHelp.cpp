#include "controls/ProgramHelp.h"

#include "controls/DialogsModule.h"
#include "core/MessageBoxes.h"

// Linked in by a program that builds the viewer into itself (the tests).
extern "C" bool QuilletShowHelp(wxWindow*, const wxString&, const wxString&) __attribute__((weak));
extern "C" wxHtmlHelpController* QuilletHelpController(wxWindow*) __attribute__((weak));
extern "C" void QuilletCloseHelp(wxWindow*) __attribute__((weak));

bool ShowProgramHelp(wxWindow* owner, const wxString& book, const wxString& topic)
{
    wxString error;
    auto show = DialogsEntry(&QuilletShowHelp, "QuilletShowHelp", true, &error);
    if (!show) {
        GetMessageBox().Report("The help viewer could not be loaded:\n" + error, wxICON_ERROR);
        return false;
    }
    return show(owner, book, topic);
}

wxHtmlHelpController* GetProgramHelpController(wxWindow* owner)
{
    auto controller = DialogsEntry(&QuilletHelpController, "QuilletHelpController", false);
    return controller ? controller(owner) : nullptr;
}

void CloseProgramHelp(wxWindow* owner)
{
    // Nothing to close when the viewer was never loaded.
    if (auto close = DialogsEntry(&QuilletCloseHelp, "QuilletCloseHelp", false))
        close(owner);
}
