// CQuilletEditorView: the auto-completion list's size and Escape.
#include "editor/QuilletEditorView.h"

#include "core/AppSettings.h"

namespace {
}  // namespace

void CQuilletEditorView::OnAutoCListSize(wxStyledTextEvent& event) {
    // Kept for the next lists of this run (the suggestion lists send the
    // height back with SCI_AUTOCSETLISTHEIGHT); never written to the settings file.
    CAppSettings* settings = GetAppSettings();
    if (!settings) return;
    settings->autoCListWidth = event.GetX();
    settings->autoCListHeight = event.GetY();
}

void CQuilletEditorView::OnControlCreated() {
    TovView::OnControlCreated();
    wxStyledTextCtrl* stc = GetStc();
    if (!stc) return;
    // The key hook sees the key before the control does, like a translation
    // of the key message before it is dispatched.
    stc->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && GetStc()) Send(SCI_AUTOCCANCEL);
        event.Skip();
    });
}
