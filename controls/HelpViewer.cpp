// The help viewer, built into the dialogs module (it alone needs the toolkit's
// HTML library): one help window per owner, the main window's and the one the
// dialogs share, each reading the book it was last asked for.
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

extern "C" bool QuilletShowHelp(wxWindow* owner, const wxString& book, const wxString& topic)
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

extern "C" wxHtmlHelpController* QuilletHelpController(wxWindow* owner)
{
    auto found = Helps().find(owner);
    return found == Helps().end() ? nullptr : found->second.controller;
}

extern "C" void QuilletCloseHelp(wxWindow* owner)
{
    auto found = Helps().find(owner);
    if (found == Helps().end())
        return;
    delete found->second.controller;
    Helps().erase(found);
}
