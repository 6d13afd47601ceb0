// CQuilletEditorView: reactions to the editing component between commands:
// re-indentation after Enter, unindentation after a closing brace or tag, and
// clicks in the fold margin.
#include "editor/QuilletEditorView.h"

#include "core/AppSettings.h"
#include "editor/ReformatView.h"

#include <algorithm>

namespace {

constexpr int kHeaderFlag = 0x2000;
constexpr int kLanguageHypertext = 4;
constexpr int kLanguageXml = 5;
constexpr int kTagStyle = 1;
constexpr int kBookmarkMargin = 1;
constexpr int kFoldMargin = 2;

} // namespace

// Hypertext and XML: a typed ">" may close a tag that starts its line. Asked of
// the view's language: the lexer id the component reports is the packaged one,
// which is the container id while one of our own lexers colours the text.
bool CQuilletEditorView::IsMarkupLanguage() {
    const int language = GetLexer();
    return language == kLanguageHypertext || language == kLanguageXml;
}

void CQuilletEditorView::OnStyleNeeded(wxStyledTextEvent& event) {
    // The component raises this after the edit has finished and the lexer has
    // coloured the typed text, so the fold levels are current and the text may
    // be changed here.
    if (!GetStc()) return;
    CScintillaCtrl& ctrl = GetCtrl();
    if (m_reindentPending) {
        m_reindentPending = false;
        const int caret = ctrl.GetCurrentPos();
        const int line = ctrl.LineFromPosition(caret);
        const int indentPos = static_cast<int>(Send(SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(line)));
        const bool hasText = indentPos != Send(SCI_GETLINEENDPOSITION, static_cast<uptr_t>(line));
        // Keys typed after the line end may already be in when the styling
        // comes: the caret keeps its place in that text.
        const int intoText = std::max(0, caret - indentPos);
        if (FoldsByIndentation()) IndentLikeLineAbove(line);
        else ReIndent(line, line, hasText, false);
        Send(SCI_GOTOPOS, static_cast<uptr_t>(Send(SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(line)) + intoText));
    }
    if (m_unindentPending) {
        m_unindentPending = false;
        const int p = ctrl.GetCurrentPos() - 1;
        if (p >= 0 && !FoldsByIndentation()) {
            const int line = ctrl.LineFromPosition(p);
            const int level = (static_cast<int>(Send(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line))) & 0xFFF) - 1024;
            const int depth = GetLineFoldDepth(ctrl, line);
            const int nextDepth = GetLineFoldDepth(ctrl, line + 1);
            if (depth > std::min(level, nextDepth)) {
                const int indentPos = static_cast<int>(Send(SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(line)));
                const int c = static_cast<int>(Send(SCI_GETCHARAT, static_cast<uptr_t>(p)));
                if (c == '}' && p == indentPos) {
                    AlignWithFoldParent(true);
                } else if (IsMarkupLanguage() && c == '>' &&
                           ctrl.GetStyleAt(p) == kTagStyle) {
                    const int q = FindMatchingBraceOnLine(ctrl, p);
                    if (q >= 0 && ctrl.LineFromPosition(q) == line && q == indentPos &&
                        Send(SCI_GETCHARAT, static_cast<uptr_t>(q + 1)) == '/')
                        AlignWithFoldParent(true);
                }
            }
        }
    }
    TovView::OnStyleNeeded(event);
}

void CQuilletEditorView::OnCharAdded(wxStyledTextEvent& event) {
    const int c = event.GetKey();
    CAppSettings* settings = GetAppSettings();
    if (c == '\n' || (c == '\r' && Send(SCI_GETEOLMODE) == 1)) {
        if (settings && settings->autoIndent) m_reindentPending = true;
    } else if (c == '}') {
        m_unindentPending = true;
        if (settings && settings->autoReformat) {
            m_unindentPending = false;
            editor::TovViewReformatHost host(*this, [this](int first, int last, bool above, bool blank) {
                ReIndent(first, last, above, blank);
            });
            editor::ReformatClosedBlock(host, editor::ReformatOptions::FromSettings(*settings));
        }
    } else if (c == '>' && IsMarkupLanguage()) {
        m_unindentPending = true;
    }
    // A line end that opened a bracket pair has indented its line already.
    if (HandleAutoClosing(c)) m_reindentPending = false;
}

void CQuilletEditorView::OnMarginClick(wxStyledTextEvent& event) {
    if (!GetStc()) return;
    const int line = static_cast<int>(Send(SCI_LINEFROMPOSITION, static_cast<uptr_t>(event.GetPosition())));
    Send(SCI_GOTOPOS, static_cast<uptr_t>(event.GetPosition()));
    if (event.GetMargin() == kBookmarkMargin) {
        if (event.GetModifiers() & wxSTC_KEYMOD_CTRL) ToggleBookmarkOnLine(line);
        return;
    }
    if (event.GetMargin() != kFoldMargin) return;
    if (!(Send(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line)) & kHeaderFlag)) return;
    if (event.GetModifiers() & wxSTC_KEYMOD_CTRL)
        ToggleFoldBlock(line);
    else
        FoldLine(line, false, false);
}

void CQuilletEditorView::ToggleFoldBlock(int line) {
    if (!GetStc()) return;
    const int level = static_cast<int>(Send(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line)));
    if (!(level & kHeaderFlag)) return;
    const bool wasExpanded = Send(SCI_GETFOLDEXPANDED, static_cast<uptr_t>(line)) != 0;
    const int last = static_cast<int>(Send(SCI_GETLASTCHILD, static_cast<uptr_t>(line), level));
    for (int l = line; l <= last; ++l) FoldLine(l, !wasExpanded, wasExpanded);
}
