// TovView: editor settings, indentation from the fold structure, re-indentation
// and the automatic closing of typed brackets and quotes.
#include "editor/TovView.h"

#include "component/LexerMap.h"
#include "core/AppSettings.h"
#include "core/CommandIds.h"

#include <algorithm>

namespace {

// Key codes passed to SCI_ASSIGNCMDKEY so that Home and End can be bound to the smart or the plain
// command.
enum : int {
    kKeyHome = 304, kKeyEnd = 305,
};
// A fold level word keeps the level in its low 12 bits, counted from kLevelBase, and marks a fold
// header with kHeaderFlag. A line at depth 2 has 1026 in those bits.
constexpr int kLevelMask = 0xFFF;
constexpr int kLevelBase = 1024;
constexpr int kHeaderFlag = 0x2000;
// Lexer ids as SCI_GETLEXER returns them. Only these two languages get their own indentation rules
// here.
constexpr int kLanguageJava = 89;
constexpr int kLanguagePython = 2;
// The Java lexer marks the lines of an import block with this line state.
constexpr int kJavaImportLineState = 100;

// Returns a copy of the application's editor settings, or default settings when the application or
// its editor settings are absent. Callers therefore never see null.
EditorSettings CurrentEditorSettings() {
    CAppSettings* app = GetAppSettings();
    if (app && app->GetEditorSettings()) return *app->GetEditorSettings();
    return EditorSettings();
}

// Characters that TypeOverPendingCloser may step over. Opening brackets are never typed over.
bool IsCloser(int c) { return c == '"' || c == '\'' || c == ')' || c == ']' || c == '}'; }

} // namespace

// Pushes every editor setting into the component. It can be called again at any time, since each
// message only overwrites state.
void TovView::ApplyEditorSettings(const EditorSettings& settings) {
    if (!GetStc()) return;
    Send(SCI_SETTABWIDTH, static_cast<uptr_t>(settings.tabWidth));
    // Call tips use their own style with tab stops of tabWidth average characters.
    const int charWidth = std::max(1, GetStc()->GetCharWidth());
    Send(SCI_CALLTIPUSESTYLE, static_cast<uptr_t>(settings.tabWidth * charWidth));
    // With tabs, one indent step is a whole tab width. Only space indentation uses the separate
    // indentWidth.
    Send(SCI_SETINDENT, static_cast<uptr_t>(settings.insertSpaceInsteadOfTab ? settings.indentWidth : settings.tabWidth));
    Send(SCI_SETUSETABS, settings.insertSpaceInsteadOfTab ? 0 : 1);
    Send(SCI_SETBACKSPACEUNINDENTS, settings.smartBackspace ? 1 : 0);
    Send(SCI_SETTABINDENTS, settings.smartIndent ? 1 : 0);
    // Smart Home goes to the first non-blank character (VCHOME); otherwise it goes to column 0.
    Send(SCI_ASSIGNCMDKEY, kKeyHome, settings.smartHome ? SCI_VCHOME : SCI_HOME);
    Send(SCI_ASSIGNCMDKEY, kKeyEnd, settings.smartEnd ? static_cast<int>(SCI_LINEENDSMART) : static_cast<int>(SCI_LINEEND));
    CAppSettings* app = GetAppSettings();
    // A missing application object counts as the option being off.
    Send(SCI_SETSELEOLFILLED, app && app->selEOLFilled ? 1 : 0);
    Send(SCI_SETTABINDENTS, settings.smartIndent ? 1 : 0);
}

// Indents lines first..last to the indentation of the line above, shifted by indentWidth per fold
// level of difference. For example, with the line above at 8 columns and level 1025, a first line
// at level 1026 and indentWidth 4, the result is 12. Negative results become 0. All lines in the
// range get the same indentation, and the caret ends at the indentation of the last line.
void TovView::AutoIndentLines(int first, int last, bool direct) {
    if (!GetStc() || FoldsByIndentation()) return;
    const EditorSettings settings = CurrentEditorSettings();
    // Levels are read now, but the indentation is written in apply. So with direct false, the
    // values of the moment of the call are used.
    const int levelHere = static_cast<int>(Send(SCI_GETFOLDLEVEL, static_cast<uptr_t>(first))) & kLevelMask;
    const int levelAbove = first > 0 ? static_cast<int>(Send(SCI_GETFOLDLEVEL, static_cast<uptr_t>(first - 1))) & kLevelMask
                                     : kLevelBase;
    const int above = first > 0 ? static_cast<int>(Send(SCI_GETLINEINDENTATION, static_cast<uptr_t>(first - 1))) : 0;
    const int indent = std::max(0, above + settings.indentWidth * (levelHere - levelAbove));
    // Queued changes run once the current notification has returned.
    auto apply = [this, first, last, indent]() {
        // The control may be gone by the time a queued apply runs.
        if (!GetStc()) return;
        for (int line = first; line <= last; ++line) Send(SCI_SETLINEINDENTATION, static_cast<uptr_t>(line), indent);
        Send(SCI_GOTOPOS, static_cast<uptr_t>(Send(SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(last))));
    };
    if (direct) apply();
    else GetStc()->CallAfter(apply);
}

// Gives the caret's line the indentation of its fold parent. Returns the parent line, or a
// negative value when there is no control, the language folds by indentation, or the line has no
// parent.
int TovView::AlignWithFoldParent(bool direct) {
    if (!GetStc() || FoldsByIndentation()) return -1;
    const int line = GetCtrl().LineFromPosition(GetCtrl().GetCurrentPos());
    const int parent = static_cast<int>(Send(SCI_GETFOLDPARENT, static_cast<uptr_t>(line)));
    if (parent < 0) return parent;
    auto apply = [this, line, parent]() {
        if (!GetStc()) return;
        // The parent's indentation is read when apply runs, not when it is queued.
        const int indent = static_cast<int>(Send(SCI_GETLINEINDENTATION, static_cast<uptr_t>(parent)));
        Send(SCI_SETLINEINDENTATION, static_cast<uptr_t>(line), indent);
    };
    if (direct) apply();
    else GetStc()->CallAfter(apply);
    return parent;
}

// Both styles stay -1 here. ReIndent runs its comment alignment pass only when both are set.
void TovView::GetCommentStyles(int& styleA, int& styleB) {
    styleA = -1;
    styleB = -1;
}

// Returns 0 without a control.
int TovView::GetLanguageId() { return GetStc() ? static_cast<int>(Send(SCI_GETLEXER)) : 0; }

// Refresh only invalidates the control; Update paints it at once.
void TovView::RedrawNow() {
    if (!GetStc()) return;
    GetStc()->Refresh();
    GetStc()->Update();
}

TovView::IndentCommandBinder::IndentCommandBinder(TovView* view) {
    // Routes the Reindentation menu command to OnReindentation of this view.
    view->Bind(wxEVT_MENU, &TovView::OnReindentation, view, cmd::ID_REINDENTATION);
}

void TovView::OnReindentation(wxCommandEvent&) {
    if (!GetStc()) return;
    CScintillaCtrl& ctrl = GetCtrl();
    // Without a selection the whole document is re-indented; last -1 means up to the last line.
    if (ctrl.GetSelectionStart() == ctrl.GetSelectionEnd())
        ReIndent(0, -1, false, false);
    else
        ReIndent(ctrl.LineFromPosition(ctrl.GetSelectionStart()), GetSelectionEndLine(ctrl), false, false);
}

// Returns how many indent units line carries beyond its own re-indent level. ReIndent adds this
// number to every fold depth. For example, 8 columns with tab width 4 give 2 units; with a level
// of 1 the base is 1.
int TovView::ComputeBaseIndent(int line, int styleA, int styleB, bool skipBlankAbove) {
    if (skipBlankAbove) {
        // With skipBlankAbove set, lines that are empty or only whitespace (indent position equals
        // line end) are passed upwards. If no other line is left, the base is 0.
        while (line >= 0 && Send(SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(line)) ==
                                Send(SCI_GETLINEENDPOSITION, static_cast<uptr_t>(line)))
            --line;
    }
    if (line < 0) return 0;
    // A tab width of at least 1 keeps the division safe.
    const int tabWidth = std::max(1, static_cast<int>(Send(SCI_GETTABWIDTH)));
    const int indent = static_cast<int>(Send(SCI_GETLINEINDENTATION, static_cast<uptr_t>(line)));
    return indent / tabWidth - GetReindentLevel(GetCtrl(), line, styleA, styleB, GetLanguageId() == kLanguageJava);
}

// Sets the leading whitespace of line to units tabs, or to units times tabWidth spaces. Zero or
// negative units remove the indentation. For example, 2 units with spaces and tab width 4 give 8
// spaces.
void TovView::ReplaceIndentation(int line, int units) {
    const EditorSettings settings = CurrentEditorSettings();
    std::string indent;
    if (units > 0)
        indent = settings.insertSpaceInsteadOfTab ? std::string(static_cast<size_t>(units * settings.tabWidth), ' ')
                                                  : std::string(static_cast<size_t>(units), '\t');
    const int start = GetCtrl().PositionFromLine(line);
    const int end = static_cast<int>(Send(SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(line)));
    // Lines already correct are left alone, so the document gets no change or undo entry for them.
    if (GetCtrl().GetTextRangeBytes(start, end) == indent) return;
    // The target covers exactly the old leading whitespace, so the rest of the line is kept.
    Send(SCI_SETTARGETSTART, static_cast<uptr_t>(start));
    Send(SCI_SETTARGETEND, static_cast<uptr_t>(end));
    Send(SCI_REPLACETARGET, indent.size(), reinterpret_cast<sptr_t>(indent.c_str()));
}

bool TovView::FoldsByIndentation() { return component::FoldsByIndentation(GetLanguageId()); }

// Indents line like the line above. For Python, a line above that ends in ':' (ignoring trailing
// blanks) adds one indent step: 4 columns with SCI_GETINDENT 4 become 8.
void TovView::IndentLikeLineAbove(int line) {
    if (!GetStc() || line <= 0) return;
    CScintillaCtrl& ctrl = GetCtrl();
    int indent = static_cast<int>(Send(SCI_GETLINEINDENTATION, static_cast<uptr_t>(line - 1)));
    if (GetLanguageId() == kLanguagePython) {
        const int start = ctrl.PositionFromLine(line - 1);
        const std::string above = ctrl.GetTextRangeBytes(start, static_cast<int>(Send(SCI_GETLINEENDPOSITION, static_cast<uptr_t>(line - 1))));
        const size_t last = above.find_last_not_of(" \t");
        if (last != std::string::npos && above[last] == ':')
            indent += std::max(1, static_cast<int>(Send(SCI_GETINDENT)));
    }
    Send(SCI_SETLINEINDENTATION, static_cast<uptr_t>(line), indent);
}

// Re-indents lines first..last from fold levels as one undo step. Negative or too large bounds
// mean the start or the end of the document. Languages that fold by indentation are left alone,
// because their levels come from the indentation itself.
void TovView::ReIndent(int first, int last, bool skipBlankLinesAbove, bool skipBlankLines) {
    if (!GetStc() || FoldsByIndentation()) return;
    CScintillaCtrl& ctrl = GetCtrl();
    int styleA = -1, styleB = -1;
    GetCommentStyles(styleA, styleB);
    const int lineCount = ctrl.GetLineCount();
    if (last < 0 || last >= lineCount) last = lineCount - 1;
    if (first < 0) first = 0;
    Send(SCI_BEGINUNDOACTION);
    // Styling up to last makes the fold levels valid for every line in the range.
    EnsureStyledToLine(ctrl, last);
    auto level = [this](int line) { return static_cast<int>(Send(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line))); };
    // Collapsed folds in the range are opened first, so every re-indented line is shown.
    for (int line = first; line <= last; ++line) {
        if ((level(line) & kHeaderFlag) && !Send(SCI_GETFOLDEXPANDED, static_cast<uptr_t>(line)))
            Send(SCI_TOGGLEFOLD, static_cast<uptr_t>(line));
    }
    const int base = first > 0 ? ComputeBaseIndent(first - 1, styleA, styleB, skipBlankLinesAbove) : 0;

    for (int line = first; line <= last; ++line) {
        // A negative line start means the line does not exist; the loop stops there.
        if (ctrl.PositionFromLine(line) < 0) break;
        if (skipBlankLines && ctrl.GetLine(line).Strip(wxString::both).empty()) continue;
        const int word = level(line);
        // Depth of the line itself. The upper 16 bits of the word hold the level the next line
        // starts at when the lexer sets them; otherwise the next line's own level is read.
        const int own = (word & kLevelMask) - kLevelBase;
        const int upper = (word >> 16) & 0xFFFF;
        const int next = (upper != 0 ? upper : (level(line + 1) & kLevelMask)) - kLevelBase;
        // The smaller of the two depths is used, so a line that closes a block takes the outer
        // depth. For example, own 1026 and next 1025 give 1 unit plus base.
        ReplaceIndentation(line, std::min(own, next) + base);
    }

    // Second pass: keeps runs of lines in one comment style (or Java import lines) at a shared
    // level. kindOf gives 1 or 2 for the two comment styles, 3 for import lines, and 0 otherwise.
    if (styleA != -1 && styleB != -1) {
        auto kindOf = [&](int line) {
            const int style = ctrl.GetStyleAt(static_cast<int>(Send(SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(line))));
            if (style == styleA) return 1;
            if (style == styleB) return 2;
            if (GetLanguageId() == kLanguageJava && ctrl.GetLineState(line) == kJavaImportLineState) return 3;
            return 0;
        };
        // Marks that no level is being held.
        const int none = -1024;
        int held = none, heldKind = 0;
        for (int line = first; line <= last; ++line) {
            if (ctrl.PositionFromLine(line) < 0) break;
            const int word = level(line);
            const int u = word & 0xBFF;
            const int kind = kindOf(line);
            const bool header = (word & kHeaderFlag) != 0;
            // A run that starts on the first line takes its level from GetReindentLevel, since its
            // header may lie above the range.
            if (line == first && kind != 0) {
                held = GetReindentLevel(ctrl, first, styleA, styleB, GetLanguageId() == kLanguageJava);
                heldKind = kind;
            }
            // A change of kind, a header, or a line already at the held level ends the run. A
            // header of a comment kind starts a new run at its own level.
            if (held == none || kind != heldKind || header || u == held) {
                if (kind != 0 && header) {
                    held = u;
                    heldKind = kind;
                } else {
                    held = none;
                    heldKind = 0;
                }
                continue;
            }
            const bool secondStyle = kind == 2;
            ReplaceIndentation(line, held + base);
            // Lines of the second style get one space after the new indentation.
            if (secondStyle)
                Send(SCI_INSERTTEXT, static_cast<uptr_t>(Send(SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(line))),
                     reinterpret_cast<sptr_t>(" "));
        }
    }
    Send(SCI_ENDUNDOACTION);
}

void TovView::ReIndentRange(int startPos, int endPos) {
    if (!GetStc()) return;
    // The line holding startPos is left as it is; only the lines after it up to endPos are
    // re-indented.
    ReIndent(GetCtrl().LineFromPosition(startPos) + 1, GetCtrl().LineFromPosition(endPos), false, false);
}

void TovView::Undo() {
    // Undo may remove auto-inserted closers, so the record of pending closers is dropped first.
    m_pendingClosers.clear();
    Send(SCI_UNDO);
}

// ---------------------------------------------------------------------------
// Auto-closing

void TovView::OnCharAdded(wxStyledTextEvent& event) { HandleAutoClosing(event.GetKey()); }

// Handles each typed character. A line end opens a pending bracket pair; a quote or opening
// bracket gets its closer inserted after the caret. Returns true only when OpenPendingPair changed
// the text.
bool TovView::HandleAutoClosing(int c) {
    if (!GetStc()) return false;
    const bool eolIsCr = Send(SCI_GETEOLMODE) == 1;
    // Only the character that completes a line end counts. In CR mode that is '\r'; in LF and CRLF
    // modes it is '\n'.
    if ((c == '\r' && eolIsCr) || (c == '\n' && !eolIsCr)) {
        const bool opened = OpenPendingPair();
        // After a line end no closer stays typeable-over, whether or not a pair was opened.
        m_pendingClosers.clear();
        return opened;
    }
    if (!CurrentEditorSettings().smartQuote) return false;
    char closer = 0;
    switch (c) {
    case '"': closer = '"'; break;
    case '\'': closer = '\''; break;
    case '(': closer = ')'; break;
    case '[': closer = ']'; break;
    case '{': closer = '}'; break;
    default: return false;
    }
    // SCI_INSERTTEXT takes a NUL-terminated string.
    const char text[2] = {closer, 0};
    Send(SCI_BEGINUNDOACTION);
    // The caret is not after the insertion point, so it stays before the closer. The insertion is
    // its own undo step.
    Send(SCI_INSERTTEXT, static_cast<uptr_t>(Send(SCI_GETCURRENTPOS)), reinterpret_cast<sptr_t>(text));
    Send(SCI_ENDUNDOACTION);
    // Closers form a stack: typing "((" pushes two ')' and each typed ')' pops one.
    m_pendingClosers.push_back(static_cast<wchar_t>(closer));
    EnsureTypingHooks();
    return false;
}

// Return between "{" and the "}" that auto-closing put after it leaves
//     if (x) {
//         |
//     }
// the closer on a line of its own at the column of the line that opened the
// block, and the caret on an indented line between them. The same for ( and [.
// Without auto-indentation the line end stays the component's own.
bool TovView::OpenPendingPair() {
    CAppSettings* settings = GetAppSettings();
    // Needs a closer that auto-closing put in, and autoIndent switched on.
    if (m_pendingClosers.empty() || !settings || !settings->autoIndent) return false;
    const int closer = static_cast<int>(m_pendingClosers.back());
    // Quotes map to 0 and never open a block.
    const int opener = closer == '}' ? '{' : closer == ')' ? '(' : closer == ']' ? '[' : 0;
    if (!opener) return false;
    CScintillaCtrl& ctrl = GetCtrl();
    const int caret = ctrl.GetCurrentPos();
    const int line = ctrl.LineFromPosition(caret);
    // The line end was just typed: the caret starts its line, the closer follows
    // it and the opener ends the line above.
    if (line == 0 || caret != ctrl.PositionFromLine(line)) return false;
    // The character right at the caret must still be that closer.
    if (static_cast<int>(Send(SCI_GETCHARAT, static_cast<uptr_t>(caret))) != closer) return false;
    const int openerEnd = static_cast<int>(Send(SCI_GETLINEENDPOSITION, static_cast<uptr_t>(line - 1)));
    // The line above must be non-empty and end exactly with the opener; trailing blanks after it
    // prevent the layout.
    if (openerEnd <= ctrl.PositionFromLine(line - 1) ||
        static_cast<int>(Send(SCI_GETCHARAT, static_cast<uptr_t>(openerEnd - 1))) != opener)
        return false;
    const int column = static_cast<int>(Send(SCI_GETLINEINDENTATION, static_cast<uptr_t>(line - 1)));
    // An indent of 0 falls back to the tab width, and to at least 1 column.
    int unit = static_cast<int>(Send(SCI_GETINDENT));
    if (unit <= 0) unit = std::max(1, static_cast<int>(Send(SCI_GETTABWIDTH)));
    const int mode = static_cast<int>(Send(SCI_GETEOLMODE));
    // EOL mode 0 is CRLF, 1 is CR, anything else LF, so the new line end matches the document.
    const char* eol = mode == 0 ? "\r\n" : mode == 1 ? "\r" : "\n";
    Send(SCI_BEGINUNDOACTION);
    // The second line end pushes the closer down to line + 1, leaving the caret line empty.
    Send(SCI_INSERTTEXT, static_cast<uptr_t>(caret), reinterpret_cast<sptr_t>(eol));
    // For example, an opener line at column 4 with unit 4 puts the closer at column 4 and the
    // caret line at 8.
    Send(SCI_SETLINEINDENTATION, static_cast<uptr_t>(line + 1), column);
    Send(SCI_SETLINEINDENTATION, static_cast<uptr_t>(line), column + unit);
    Send(SCI_GOTOPOS, static_cast<uptr_t>(Send(SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(line))));
    Send(SCI_ENDUNDOACTION);
    return true;
}

// Steps the caret over the closer instead of inserting a second one. This needs three things: the
// typed character is the most recent pending closer, it is a closer, and the same character is
// right at the caret. Returns true so the key is swallowed.
bool TovView::TypeOverPendingCloser(int c) {
    if (m_pendingClosers.empty() || !GetStc()) return false;
    if (static_cast<int>(m_pendingClosers.back()) != c || !IsCloser(c)) return false;
    const int caret = static_cast<int>(Send(SCI_GETCURRENTPOS));
    if (static_cast<int>(Send(SCI_GETCHARAT, static_cast<uptr_t>(caret))) != c) return false;
    Send(SCI_GOTOPOS, static_cast<uptr_t>(caret + 1));
    m_pendingClosers.pop_back();
    return true;
}

void TovView::EnsureTypingHooks() {
    wxStyledTextCtrl* stc = GetStc();
    // Handlers are bound once per view; the flag stops a second binding from doubling each key.
    if (m_typingHooksBound || !stc) return;
    m_typingHooksBound = true;
    // Bound handlers run before the control's own key handling.
    stc->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        switch (event.GetKeyCode()) {
        case WXK_PAGEUP: case WXK_PAGEDOWN: case WXK_END: case WXK_HOME:
        case WXK_LEFT: case WXK_UP: case WXK_RIGHT: case WXK_DOWN:
        case WXK_NUMPAD_PAGEUP: case WXK_NUMPAD_PAGEDOWN: case WXK_NUMPAD_END: case WXK_NUMPAD_HOME:
        case WXK_NUMPAD_LEFT: case WXK_NUMPAD_UP: case WXK_NUMPAD_RIGHT: case WXK_NUMPAD_DOWN:
            // Moving the caret leaves it away from the inserted closers, so none may be typed over
            // afterwards.
            m_pendingClosers.clear();
            break;
        case WXK_ESCAPE:
            // Escape leaves anchor mode; the component then takes it as a plain Escape.
            if (m_anchorMode) ToggleAnchorMode();
            break;
        default: break;
        }
        // Skip lets the control still handle every key.
        event.Skip();
    });
    stc->Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
        // Keys with Ctrl or Alt never type over. A key that was typed over is not skipped, so the
        // character is not inserted.
        if (!event.ControlDown() && !event.AltDown() && TypeOverPendingCloser(static_cast<int>(event.GetUnicodeKey())))
            return;
        event.Skip();
    });
}
