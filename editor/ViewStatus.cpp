#include "editor/ViewStatus.h"

#include "editor/QuilletEditorView.h"
#include "core/CommandIds.h"

#include <cstdio>

namespace editor {

namespace {
}  // namespace

wxString EolModeText(int mode) {
    switch (mode) {
    case 0: return "Dos";
    case 1: return "Mac";
    case 2: return "UNIX";
    default: return wxString();
    }
}

wxString EncodingText(int code) {
    switch (code) {
    case 1: return "UCS-2BE";
    case 2: return "UCS-2LE";
    case 3:
    case 4: return "UTF-8";
    default: return "ANSI";
    }
}

bool ViewStatus::PaneText(int paneId, wxString& text) const {
    switch (paneId) {
    case cmd::ID_INDICATOR_EOL: text = eol; return true;
    case cmd::ID_INDICATOR_READ_ONLY: text = readOnly; return true;
    case cmd::ID_INDICATOR_POSITION: text = position; return true;
    case cmd::ID_INDICATOR_FOLD_LEVEL: text = foldLevel; return true;
    case cmd::ID_INDICATOR_ENCODING: text = encoding; return true;
    case cmd::ID_INDICATOR_ZOOM:
        if (!hasZoom) return false;
        text = zoom;
        return true;
    case cmd::ID_INDICATOR_VIEW:
        if (!hasLanguage) return false;
        text = language;
        return true;
    default: return false;
    }
}

ViewStatus PullViewStatus(TovView& view) {
    ViewStatus status;
    if (!view.GetStc()) return status;
    CScintillaCtrl& ctrl = view.GetCtrl();
    status.eol = EolModeText(ctrl.GetEOLMode());
    status.readOnly = ctrl.SendMessage(SCI_GETREADONLY) ? "RO" : "RW";
    const int pos = ctrl.GetCurrentPos();
    const int line = ctrl.LineFromPosition(pos);
    const long column = static_cast<long>(ctrl.SendMessage(SCI_GETCOLUMN, pos));
    // Read after every keystroke: formatted without wx's wide-string printf.
    char text[96];
    std::snprintf(text, sizeof text, "ln %ld, col %ld, pos %ld", static_cast<long>(line) + 1, column + 1,
                  static_cast<long>(pos));
    status.position = wxString::FromAscii(text);
    const int level = static_cast<int>(ctrl.SendMessage(SCI_GETFOLDLEVEL, line)) & 0xFFF;
    std::snprintf(text, sizeof text, "lv %d", level - 1024);
    status.foldLevel = wxString::FromAscii(text);
    status.encoding = EncodingText(view.GetEncoding());
    // The zoom and language panes are the view's own update handlers.
    wxUpdateUIEvent zoomEvent(cmd::ID_INDICATOR_ZOOM);
    view.OnUpdateZoomPane(zoomEvent);
    status.hasZoom = zoomEvent.GetSetText();
    status.zoom = zoomEvent.GetText();
    if (auto* editorView = wxDynamicCast(&view, CQuilletEditorView)) {
        wxUpdateUIEvent languageEvent(cmd::ID_INDICATOR_VIEW);
        editorView->OnUpdateLanguagePane(languageEvent);
        status.hasLanguage = languageEvent.GetSetText();
        status.language = languageEvent.GetText();
    }
    return status;
}

bool PullViewStatus(wxView* view, ViewStatus& status) {
    auto* tov = wxDynamicCast(view, TovView);
    if (!tov || !tov->GetStc()) return false;
    status = PullViewStatus(*tov);
    return true;
}

}  // namespace editor
