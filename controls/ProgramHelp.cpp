// The help viewer: one help window per owner, the main window's and the one
// the dialogs share, each reading the book it was last asked for.
#include "controls/ProgramHelp.h"

#include <wx/bookctrl.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/weakref.h>

#include <map>

namespace {

// The pages of a book control that is not shown yet.
void LayOutPages(wxWindow* window)
{
    if (auto* book = wxDynamicCast(window, wxBookCtrlBase)) {
        const wxSize size = book->GetClientSize();
        for (size_t i = 0; i < book->GetPageCount(); ++i) {
            wxWindow* page = book->GetPage(i);
            if (size.x > 0 && size.y > 0)
                page->SetSize(size);
            page->Layout();
        }
    }
    for (wxWindow* child : window->GetChildren())
        LayOutPages(child);
}

// The help window's pages (contents, index, search) are laid out before it is
// first shown. The toolkit would otherwise place the controls of the pages not
// in front at their smallest size on the first showing, until the pages' own
// size events lay them out: the index list, a few pixels wide, shows a
// horizontal scroll bar narrower than the bar's own parts, which the toolkit
// reports as a critical error at each opening.
class ProgramHelpController : public wxHtmlHelpController {
public:
    using wxHtmlHelpController::wxHtmlHelpController;

protected:
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override
    {
        wxHtmlHelpFrame* frame = wxHtmlHelpController::CreateHelpFrame(data);
        if (frame) {
            frame->Layout();
            LayOutPages(frame);
        }
        return frame;
    }
};

struct OwnedHelp {
    wxHtmlHelpController* controller = nullptr;
    wxString book;
    wxWeakRef<wxWindow> prepared;  // the help window made ready below
};

// A help window the controller has just made: Escape closes it (it may have no
// title bar to close it by, without a window manager), and it opens centred on
// its owner rather than over the owner's menu bar at the screen's corner.
void Prepare(OwnedHelp& help, wxWindow* owner)
{
    wxFrame* frame = help.controller->GetFrame();
    if (!frame || frame == help.prepared)
        return;
    help.prepared = frame;
    frame->Bind(wxEVT_CHAR_HOOK, [frame](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE) {
            frame->Close();
            return;
        }
        event.Skip();
    });
    if (owner && owner->IsShown())
        frame->CentreOnParent();
}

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
        help.controller = new ProgramHelpController(wxHF_DEFAULT_STYLE, owner);
        if (owner)
            help.controller->SetParentWindow(owner);
    }
    if (help.book != book) {
        if (!wxFileExists(book) || !help.controller->AddBook(wxFileName(book)))
            return false;
        help.book = book;
    }
    const bool shown = help.controller->Display(topic);
    Prepare(help, owner);
    // In front, with the keyboard (without a window manager nothing else
    // would give it the keyboard: Escape would go to the main window).
    if (wxFrame* frame = help.controller->GetFrame())
        frame->Raise();
    return shown;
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
