// The status-bar texts of an editor view, read in one pass: the main window asks
// for them once per update and fills its indicator panes from the result.
#pragma once

#include <wx/string.h>

#include <vector>

class wxView;
class TovView;
class CScintillaCtrl;

namespace editor {

// The caret's column as the position pane shows it: the component's own count
// (characters from the start of the line, a tab reaching the next tab stop),
// worked out from the nearest earlier point of the line whose column is already
// known. Points are kept every so many characters along the line, so a status
// update of an unmoved caret counts nothing and one after a move or an edit
// counts at most the stretch back to such a point, however long the line.
class CaretColumns {
public:
    long Column(CScintillaCtrl& ctrl, int pos);
    // The text changed at `position`: the columns known from there on go.
    void TextChanged(int position);

private:
    struct Known {
        int pos;
        long column;
    };
    // The points known on one line; the few lines the caret was on lately are
    // kept, so that going to another line and back counts nothing again.
    struct Line {
        std::vector<Known> marks;  // ascending, the line's start first
        Known last{-1, 0};         // the latest answer on the line
    };
    Line& LineAt(int lineStart);

    const void* m_document = nullptr;
    int m_codePage = -1;
    int m_tabWidth = 0;
    std::vector<Line> m_lines;  // the latest first
};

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
