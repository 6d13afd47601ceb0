// The status-bar texts of an editor view, read in one pass: the main window asks
// for them once per update and fills its indicator panes from the result.
#pragma once

#include <wx/string.h>

class wxView;
class TovView;

namespace editor {

struct ViewStatus {
    wxString eol;        // "Dos", "Mac", "UNIX"
    wxString readOnly;   // "RO" or "RW"
    wxString position;   // "ln 1, col 1, pos 0"
    wxString foldLevel;  // "lv 0"
    wxString encoding;   // "UTF-8", "UCS-2BE", "UCS-2LE", "ANSI"
    wxString zoom;       // "+0", "-3"
    wxString language;   // the name of the view's language
    bool hasZoom = false;      // the view fills the zoom pane
    bool hasLanguage = false;  // the view fills the language pane

    // The text of an indicator pane by its command id; false for a pane the
    // view does not fill.
    bool PaneText(int paneId, wxString& text) const;
};

// Reads the status of an editor view.
ViewStatus PullViewStatus(TovView& view);
// The same for any view: false (and nothing filled) when it is not an editor view
// or has no control yet.
bool PullViewStatus(wxView* view, ViewStatus& status);

// Texts of single values, as the panes show them.
wxString EolModeText(int mode);
wxString EncodingText(int code);

}  // namespace editor
