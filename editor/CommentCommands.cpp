/*
 * Comments and uncomments text in the editing component. OnComment picks CommentLines or
 * CommentBlock from the comment strings the language has and from whether the selection covers
 * whole lines. OnUncomment picks UncommentLines or UncommentBlock from the character at the
 * selection start. Every edit runs inside an UndoGroup, so one undo reverts the whole command.
 * Positions are the component's byte offsets, so marker lengths are measured in its code page
 * rather than in characters.
 */
#include "editor/CommentCommands.h"

#include "core/AppSettings.h"
#include "component/ScintillaCtrl.h"

namespace editor {

namespace {


// The value SCI_GETSELECTIONMODE returns for a rectangular selection.
constexpr int kSelectionRectangle = 1;

// Length of a text in the component's bytes (its code page).
int ByteLength(CScintillaCtrl& ctrl, const wxString& text) {
    // A marker with a character that takes two bytes in the document's code page counts 2 here,
    // matching how the component advances positions.
    return static_cast<int>(ctrl.WideToCodePage(text).size());
}

// The position of the first character after the line's indentation; for a blank or empty line it
// equals the line's end position.
int IndentPosition(CScintillaCtrl& ctrl, int line) {
    return static_cast<int>(ctrl.Call(SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(line)));
}

// The document's text from `start` for `length` bytes (clipped to the document),
// compared with `marker` without regard to case.
bool TextMatches(CScintillaCtrl& ctrl, int start, int length, const wxString& marker) {
    // An empty range, or one outside the document, never matches, so callers may pass a start
    // computed as s - length even when it is negative.
    if (start < 0 || length <= 0 || start + length > ctrl.GetLength()) return false;
    const std::string bytes = ctrl.GetTextRangeBytes(start, start + length);
    return ctrl.CodePageToWide(bytes.data(), static_cast<int>(bytes.size())).CmpNoCase(marker) == 0;
}

// Moves the selection to the deleted range, which collapses it at `start`; callers that care set
// the selection again afterwards.
void DeleteRange(CScintillaCtrl& ctrl, int start, int end) {
    ctrl.SetSel(start, end);
    ctrl.ReplaceSel(wxString());
}

// Groups every edit made while it lives into one undo step, and ends the group on every return
// path.
class UndoGroup {
public:
    explicit UndoGroup(CScintillaCtrl& ctrl) : m_ctrl(ctrl) { m_ctrl.Call(SCI_BEGINUNDOACTION); }
    ~UndoGroup() { m_ctrl.Call(SCI_ENDUNDOACTION); }

private:
    CScintillaCtrl& m_ctrl;
};

}  // namespace

CommentStrings CommentStringsOf(const ScintillaLexer& language) {
    return {language.lineComment, language.blockCommentStart, language.blockCommentEnd};
}

int GetSelectionStartLine(CScintillaCtrl& ctrl) { return ctrl.LineFromPosition(ctrl.GetSelectionStart()); }

void OnComment(CScintillaCtrl& ctrl, const CommentStrings& strings) {
    if (ctrl.Call(SCI_GETSELECTIONMODE) == kSelectionRectangle) return;
    const bool hasLine = !strings.line.empty();
    const bool hasBlock = !strings.blockStart.empty();
    if (hasLine && !hasBlock) {
        CommentLines(ctrl, strings);
    } else if (hasBlock && !hasLine) {
        CommentBlock(ctrl, strings);
    } else if (hasLine && hasBlock) {
        const int start = ctrl.GetSelectionStart();
        const int end = ctrl.GetSelectionEnd();
        const bool wholeLines = ctrl.PositionFromLine(GetSelectionStartLine(ctrl)) == start &&
                                ctrl.GetLineEndPosition(GetSelectionEndLine(ctrl)) <= end;
        // A caret with no selection comments its own line. A language with neither string falls
        // through every branch and changes nothing.
        if (start == end || wholeLines) {
            CommentLines(ctrl, strings);
        } else {
            CommentBlock(ctrl, strings);
        }
    }
}

void CommentLines(CScintillaCtrl& ctrl, const CommentStrings& strings) {
    const int start = ctrl.GetSelectionStart();
    const bool hadSelection = start != ctrl.GetSelectionEnd();
    const int first = GetSelectionStartLine(ctrl);
    const int last = GetSelectionEndLine(ctrl);
    UndoGroup undo(ctrl);
    for (int line = first; line <= last; ++line) {
        // Blank and empty lines stay as they are, so uncommenting restores them.
        if (IndentPosition(ctrl, line) == ctrl.GetLineEndPosition(line)) continue;
        // The line's start is computed again for each line, so the markers inserted on earlier
        // lines are accounted for.
        ctrl.InsertText(ctrl.PositionFromLine(line), strings.line);
    }
    // Selects from the old start to the new end of the last line, so the commented lines stay
    // selected; a bare caret is left where the insertions put it.
    if (hadSelection) ctrl.SetSel(start, ctrl.GetLineEndPosition(last));
}

void CommentBlock(CScintillaCtrl& ctrl, const CommentStrings& strings) {
    int s = ctrl.GetSelectionStart();
    int e = ctrl.GetSelectionEnd();
    if (s == e) {
        const int line = ctrl.LineFromPosition(ctrl.GetCurrentPos());
        s = IndentPosition(ctrl, line);
        e = ctrl.GetLineEndPosition(line);
    }
    const int startLength = ByteLength(ctrl, strings.blockStart);
    UndoGroup undo(ctrl);
    ctrl.InsertText(e, strings.blockEnd);
    ctrl.InsertText(s, strings.blockStart);
    ctrl.SetSel(s + startLength, e + startLength);
}

void OnUncomment(CScintillaCtrl& ctrl, const CommentStrings& strings) {
    const int start = ctrl.GetSelectionStart();
    // UncommentLines selects up to the end of the last line, so the caret is put back afterwards.
    if (start == ctrl.GetSelectionEnd()) {
        UncommentLines(ctrl, strings);
        ctrl.SetSel(start, start);
        return;
    }
    // With "//" and a selection that starts on '/', the lines are uncommented; any other start
    // tries block markers.
    if (!strings.line.empty() && static_cast<wxChar>(strings.line[0]) == static_cast<wxChar>(ctrl.GetCharAt(start))) {
        UncommentLines(ctrl, strings);
    } else {
        UncommentBlock(ctrl, strings);
    }
}

void UncommentLines(CScintillaCtrl& ctrl, const CommentStrings& strings) {
    if (strings.line.empty()) return;
    const int start = ctrl.GetSelectionStart();
    const int first = GetSelectionStartLine(ctrl);
    const int last = GetSelectionEndLine(ctrl);
    UndoGroup undo(ctrl);
    for (int line = first; line <= last; ++line) UncommentLine(ctrl, strings, line);
    ctrl.SetSel(start, ctrl.GetLineEndPosition(last));
}

void UncommentLine(CScintillaCtrl& ctrl, const CommentStrings& strings, int line) {
    if (strings.line.empty()) return;
    const int pos = IndentPosition(ctrl, line);
    const int length = ByteLength(ctrl, strings.line);
    // Only a comment that starts the line's text; one further right stays.
    if (pos + length <= ctrl.GetLineEndPosition(line) && TextMatches(ctrl, pos, length, strings.line)) {
        DeleteRange(ctrl, pos, pos + length);
    }
}

void UncommentBlock(CScintillaCtrl& ctrl, const CommentStrings& strings) {
    if (strings.blockStart.empty()) {
        UncommentLines(ctrl, strings);
        return;
    }
    const int s = ctrl.GetSelectionStart();
    const int e = ctrl.GetSelectionEnd();
    const int startLength = ByteLength(ctrl, strings.blockStart);
    const int endLength = ByteLength(ctrl, strings.blockEnd);
    if (TextMatches(ctrl, s - startLength, startLength, strings.blockStart) &&
        (endLength == 0 || TextMatches(ctrl, e, endLength, strings.blockEnd))) {
        UndoGroup undo(ctrl);
        // The end marker is deleted first so that `s - startLength` still marks the start marker.
        if (endLength > 0) DeleteRange(ctrl, e, e + endLength);
        DeleteRange(ctrl, s - startLength, s);
        ctrl.SetSel(s - startLength, e - startLength);
        return;
    }
    // Without matching markers, line comments are tried over the same selection.
    ctrl.SetSel(s, e);
    UncommentLines(ctrl, strings);
}

}  // namespace editor
