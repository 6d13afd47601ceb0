// The help viewer: one help window per owner, the main window's and the one
// the dialogs share, each reading the book it was last asked for.
#include "controls/ProgramHelp.h"

#include <wx/filename.h>
#include <wx/html/helpctrl.h>

#include <map>

namespace {

struct OwnedHelp {
    wxHtmlHelpController* controller = nullptr;
    wxString book;
};

std::map<wxWindow*, OwnedHelp>& Helps()
{
    static auto* helps = new std::map<wxWindow*, OwnedHelp>;
    return *helps;
}

}  // namespace

bool ShowProgramHelp(wxWindow* owner, const wxString& book, const wxString& topic)
{
    OwnedHelp& help = Helps()[owner];
    if (!help.controller) {
        help.controller = new wxHtmlHelpController(wxHF_DEFAULT_STYLE, owner);
        if (owner)
            help.controller->SetParentWindow(owner);
    }
    if (help.book != book) {
        if (!wxFileExists(book) || !help.controller->AddBook(wxFileName(book)))
            return false;
        help.book = book;
    }
    return help.controller->Display(topic);
}

wxHtmlHelpController* GetProgramHelpController(wxWindow* owner)
{
    auto found = Helps().find(owner);
    return found == Helps().end() ? nullptr : found->second.controller;
}

void CloseProgramHelp(wxWindow* owner)
{
    auto found = Helps().find(owner);
    if (found == Helps().end())
        return;
    delete found->second.controller;
    Helps().erase(found);
}
