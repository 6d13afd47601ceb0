// Comment and uncomment commands of the editor view, over the control wrapper and
// the current language's comment strings.
//
// Comment: with only a line comment, every non-blank line of the selection gets it
// at column 0; with only a block comment, the selection (or the caret line's text)
// is wrapped in the markers; with both, whole-line selections get line comments and
// anything else is wrapped. A rectangular selection is never commented.
// Uncomment removes a line comment that starts a line's text, or block markers that
// touch the selection; markers compare without regard to case.
#pragma once

#include <wx/string.h>

class CScintillaCtrl;
struct ScintillaLexer;

namespace editor {

struct CommentStrings {
    wxString line;
    wxString blockStart;
    wxString blockEnd;
};

CommentStrings CommentStringsOf(const ScintillaLexer& language);

// The line of the selection start.
int GetSelectionStartLine(CScintillaCtrl& ctrl);

// Command "&Comment".
void OnComment(CScintillaCtrl& ctrl, const CommentStrings& strings);
void CommentLines(CScintillaCtrl& ctrl, const CommentStrings& strings);
void CommentBlock(CScintillaCtrl& ctrl, const CommentStrings& strings);

// Command "&Uncomment".
void OnUncomment(CScintillaCtrl& ctrl, const CommentStrings& strings);
void UncommentLines(CScintillaCtrl& ctrl, const CommentStrings& strings);
void UncommentLine(CScintillaCtrl& ctrl, const CommentStrings& strings, int line);
void UncommentBlock(CScintillaCtrl& ctrl, const CommentStrings& strings);

}  // namespace editor
