// Line commands of the editor view: indent and unindent, trimming trailing
// blanks, removing blank lines, duplicating and moving lines.
#include "core/AppSettings.h"
#include "editor/TovView.h"
#include "editor/TovViewCommon.h"

#include <string>

using namespace tovcmd;

void TovView::GetCommandLineRange(int& first, int& last) {
    CScintillaCtrl& ctrl = GetCtrl();
    const int s = ctrl.GetSelectionStart();
    if (s == ctrl.GetSelectionEnd()) {
        first = 0;
        last = -1;
        return;
    }
    first = ctrl.LineFromPosition(s);
    last = GetSelectionEndLine(ctrl);
}

void TovView::IncreaseIndent() {
    if (!GetStc()) return;
    CScintillaCtrl& ctrl = GetCtrl();
    if (ctrl.LineFromPosition(ctrl.GetSelectionStart()) == ctrl.LineFromPosition(ctrl.GetSelectionEnd()))
        Send(SCI_GOTOLINE, static_cast<uptr_t>(GetCurrentLine()));
    Send(SCI_TAB);
}

void TovView::DecreaseIndent() {
    if (!GetStc()) return;
    CScintillaCtrl& ctrl = GetCtrl();
    if (ctrl.LineFromPosition(ctrl.GetSelectionStart()) == ctrl.LineFromPosition(ctrl.GetSelectionEnd()))
        Send(SCI_GOTOPOS, static_cast<uptr_t>(Send(SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(GetCurrentLine()))));
    Send(SCI_BACKTAB);
}

void TovView::TrimTrailingBlanks(int first, int last, bool tabs, bool spaces) {
    if (!GetStc()) return;
    CScintillaCtrl& ctrl = GetCtrl();
    if (last < 0 || last >= ctrl.GetLineCount()) last = ctrl.GetLineCount() - 1;
    if (first < 0) first = 0;
    UndoAction undo(ctrl);
    for (int line = last; line >= first; --line) {
        const int start = ctrl.PositionFromLine(line);
        const int end = ctrl.GetLineEndPosition(line);
        int p = end;
        while (p > start) {
            const int c = ctrl.GetCharAt(p - 1);
            if ((tabs && c == '\t') || (spaces && c == ' ') || c == '\r' || c == '\n')
                --p;
            else
                break;
        }
        if (p < end) {
            Send(SCI_SETTARGETSTART, static_cast<uptr_t>(p));
            Send(SCI_SETTARGETEND, static_cast<uptr_t>(end));
            ctrl.ReplaceTarget(wxString());
        }
    }
}

void TovView::RemoveBlankLines(int first, int last, bool duplicatesOnly) {
    if (!GetStc()) return;
    CScintillaCtrl& ctrl = GetCtrl();
    const CAppSettings* settings = GetAppSettings();
    const bool includeTabSpace = settings ? settings->includeTabSpace : true;
    const int keep = settings ? settings->duplicateLineNum : 1;
    if (last < 0 || last >= ctrl.GetLineCount()) last = ctrl.GetLineCount() - 1;
    if (first < 0) first = 0;
    static const char* const kLineEnds[] = {"\r\n", "\r", "\n"};
    const int eolMode = ctrl.GetEOLMode();
    const std::string eol = kLineEnds[eolMode >= 0 && eolMode <= 2 ? eolMode : 0];
    UndoAction undo(ctrl);
    int run = 0;
    for (int line = last; line >= first; --line) {
        const int start = ctrl.PositionFromLine(line);
        const int length = static_cast<int>(Send(SCI_LINELENGTH, static_cast<uptr_t>(line)));
        const std::string text = ctrl.GetTextRangeBytes(start, start + length);
        bool blank;
        if (includeTabSpace)
            blank = text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
        else
            blank = text == eol;
        if (!blank) {
            run = 0;
            continue;
        }
        if (duplicatesOnly && ++run <= keep) continue;
        Send(SCI_SETTARGETSTART, static_cast<uptr_t>(start));
        Send(SCI_SETTARGETEND, static_cast<uptr_t>(start + length));
        ctrl.ReplaceTarget(wxString());
    }
}

void TovView::DuplicateLine() {
    if (GetStc()) Send(SCI_LINEDUPLICATE);
}

void TovView::DuplicateSelection() {
    if (GetStc()) Send(SCI_SELECTIONDUPLICATE);
}

void TovView::MoveLineUp() {
    if (!GetStc()) return;
    const int line = GetCurrentLine();
    if (line <= 0) return;
    Send(SCI_LINETRANSPOSE);
    Send(SCI_GOTOLINE, static_cast<uptr_t>(line - 1));
}

void TovView::MoveLineDown() {
    if (!GetStc()) return;
    const int line = GetCurrentLine();
    if (line >= GetCtrl().GetLineCount() - 1) return;
    Send(SCI_GOTOLINE, static_cast<uptr_t>(line + 1));
    Send(SCI_LINETRANSPOSE);
}
