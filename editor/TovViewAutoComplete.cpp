// TovView: the auto-completion list's size and Escape.
#include "editor/TovView.h"

#include "app/AppSettings.h"

namespace {
enum : int { kAutoCCancel = 2101 };
}  // namespace

void TovView::OnAutoCListSize(wxStyledTextEvent& event) {
    // Kept for the next lists of this run (the suggestion lists send the
    // height back with SCI_AUTOCSETLISTHEIGHT); never written to the settings file.
    CAppSettings* settings = GetAppSettings();
    if (!settings) return;
    settings->autoCListWidth = event.GetX();
    settings->autoCListHeight = event.GetY();
}

void TovView::OnControlCreated() {
    CScintillaView::OnControlCreated();
    wxStyledTextCtrl* stc = GetStc();
    if (!stc) return;
    // The key hook runs before the key reaches the control, like a
    // translation of the key message before dispatch.
    stc->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && GetStc()) Send(kAutoCCancel);
        event.Skip();
    });
}
