// Selection, folding and brace navigation of the editor view: brace
// highlighting as the caret moves, word, line and brace selection, going to
// matching braces and to folding edges, fold commands, anchor mode, the caret
// placement of the context menu and of double clicks, Copy as RTF.
#include "editor/TovView.h"
#include "editor/TovViewCommon.h"
#include "editor/Encoding.h"
#include "core/CommandIds.h"

#include <algorithm>
#include <string_view>

using namespace tovcmd;

namespace {

// Holds the function that gives shortcut texts. It stays empty until SetShortcutTextSource sets
// it; ToggleAnchorMode then falls back to the default accelerators.
TovView::ShortcutTextSource& ShortcutSource() {
    static TovView::ShortcutTextSource source;
    return source;
}

// Returns the text of the default accelerator for id, or an empty string when id has none.
wxString DefaultShortcutText(int id) {
    for (const AcceleratorRow& row : DefaultAccelerators())
        if (row.id == id) return AcceleratorText(row);
    return wxString();
}

}  // namespace

void TovView::SetShortcutTextSource(ShortcutTextSource source) { ShortcutSource() = std::move(source); }

// ---------------------------------------------------------------------------
// Brace highlighting

void TovView::OnUpdateUI(wxStyledTextEvent& event) {
    // Skip lets other handlers of the update still run.
    event.Skip();
    UpdateBraceHighlight();
}

// Highlights the bracket next to the caret and its partner, on each caret move. It also extends
// the selection to the caret in anchor mode. m_bracePosition and m_braceMatchPosition, as set
// here, are what double click, brace selection and GotoMatchingBrace use.
void TovView::UpdateBraceHighlight() {
    if (!GetStc()) return;
    CScintillaCtrl& ctrl = GetCtrl();
    const int c = ctrl.GetCurrentPos();
    // Nothing is done unless the caret moved since the last call.
    if (c == m_lastCaretPosition) return;
    m_lastCaretPosition = c;
    if (m_anchorMode) Send(SCI_SETSEL, static_cast<uptr_t>(m_anchorPosition), c);
    const int b = static_cast<int>(Send(SCI_POSITIONBEFORE, static_cast<uptr_t>(c)));
    const int previousBrace = m_bracePosition;
    const int previousMatch = m_braceMatchPosition;
    m_bracePosition = -1;
    BraceStylePredicate predicate = GetBraceStylePredicate();
    // A position counts when it is in the document and holds a bracket whose style the predicate
    // does not exclude. A null predicate counts every bracket.
    auto counts = [&](int pos) {
        if (pos < 0 || pos >= ctrl.GetLength()) return false;
        return IsBracket(ctrl.GetCharAt(pos)) && (!predicate || !predicate(ctrl.GetStyleAt(pos)));
    };
    // The character after the caret is preferred. Between ")(" the "(" is taken.
    if (counts(c))
        m_bracePosition = c;
    else if (counts(b))
        m_bracePosition = b;
    if (m_bracePosition == -1) {
        m_braceMatchPosition = -1;
        Send(SCI_BRACEBADLIGHT, static_cast<uptr_t>(-1));
        return;
    }
    StyleAheadForBrace(m_bracePosition, previousBrace, previousMatch);
    m_braceMatchPosition = MatchBrace(m_bracePosition);
    // An unmatched brace is shown as bad, and m_bracePosition is reset to -1. Brace commands then
    // treat it as no brace.
    if (m_braceMatchPosition == -1) {
        Send(SCI_BRACEBADLIGHT, static_cast<uptr_t>(m_bracePosition));
        m_bracePosition = -1;
    } else {
        Send(SCI_BRACEHIGHLIGHT, static_cast<uptr_t>(m_bracePosition), m_braceMatchPosition);
    }
}

// Styles far enough ahead of a brace that its partner has its final style
// (braces match only within one style), within bounds so a caret move stays cheap.
void TovView::StyleAheadForBrace(int q, int previousBrace, int previousMatch) {
    CScintillaCtrl& ctrl = GetCtrl();
    const int length = ctrl.GetLength();
    // Nothing to do when the whole document is already styled.
    const int s = static_cast<int>(Send(SCI_GETENDSTYLED));
    if (s >= length) return;
    int t;
    if (IsOpeningBracket(ctrl.GetCharAt(q))) {
        int base = q;
        // While the caret stays inside the pair it last highlighted, the target is measured from
        // that pair's match. For example, with a pair at 10 and 5000 and a new opener at 20,
        // styling reaches at least 5000 + 16385.
        if (previousBrace != -1 && previousBrace < previousMatch && q <= previousMatch) base = previousMatch;
        const int line = ctrl.LineFromPosition(base + 1) + 1000;
        t = line < ctrl.GetLineCount() ? ctrl.PositionFromLine(line) : length;
        t = std::max(t, base + 16385);
    } else {
        // A closing bracket's partner lies behind it, so styling only needs to reach the bracket.
        t = q + 1;
    }
    if (s >= t) return;
    // Each call styles at most 100000 bytes past the styled end: with s = 0 and t = 200000, t
    // becomes 100000.
    t = std::min({t, s + 100000, length});
    // Styling starts at the start of the line holding s, so the lexer begins from a line boundary.
    Send(SCI_COLOURISE, static_cast<uptr_t>(ctrl.PositionFromLine(ctrl.LineFromPosition(s))), t);
}

int TovView::MatchBrace(int position) {
    const int match = static_cast<int>(Send(SCI_BRACEMATCH, static_cast<uptr_t>(position)));
    if (match != -1) return match;
    // `<?xml ...?>` and other processing instructions: the lexers give `<?` and
    // `?>` styles of their own, so the component never pairs them. Such an
    // instruction ends at the first `?>` after its `<?`.
    CScintillaCtrl& ctrl = GetCtrl();
    const int length = ctrl.GetLength();
    if (position < 0 || position >= length) return -1;
    // The view spans the document's bytes without copying them.
    const std::string_view text(ctrl.GetCharacterPointer(), static_cast<size_t>(length));
    const size_t at = static_cast<size_t>(position);
    if (text[at] == '<' && at + 1 < text.size() && text[at + 1] == '?') {
        const size_t end = text.find("?>", at + 2);
        // Returns the position of the '>'. In "<?a?>" at 0, "?>" is found at 3, giving 4.
        return end == std::string_view::npos ? -1 : static_cast<int>(end + 1);
    }
    if (text[at] == '>' && at >= 1 && text[at - 1] == '?') {
        // Below 3 the '?' could only belong to the "<?" itself.
        if (at < 3) return -1;
        const size_t start = text.rfind("<?", at - 3);
        // The first "?>" after the found "<?" must be this one. For "<?a?>" with at = 4, "<?" is
        // found at 0, and "?>" at 3 equals at - 1, so 0 is returned.
        if (start == std::string_view::npos || text.find("?>", start + 2) != at - 1) return -1;
        return static_cast<int>(start);
    }
    return -1;
}

// A null predicate counts every bracket.
BraceStylePredicate TovView::GetBraceStylePredicate() { return nullptr; }

// ---------------------------------------------------------------------------
// Selection

void TovView::SelectWordAt(int position) {
    // The final argument 1 stops the word at non-word characters.
    const int start = static_cast<int>(Send(SCI_WORDSTARTPOSITION, static_cast<uptr_t>(position), 1));
    const int end = static_cast<int>(Send(SCI_WORDENDPOSITION, static_cast<uptr_t>(position), 1));
    Send(SCI_SETSEL, static_cast<uptr_t>(start), end);
}

// The last step extends over the line end, so the whole line including its line end is selected.
void TovView::SelectLine() {
    Send(SCI_HOME);
    Send(SCI_LINEENDEXTEND);
    Send(SCI_CHARRIGHTEXTEND);
}

// Places the selection from anchor to caret and scrolls it into view. The caret is first put one
// position before (for no selection) or after its final place and scrolled to, so the neighbouring
// character is shown too.
void TovView::SelectAndReveal(int anchor, int caret) {
    if (anchor == caret) {
        Send(SCI_SETCURRENTPOS, static_cast<uptr_t>(std::max(caret - 1, 0)));
    } else {
        // A selection made while a mouse button is down (double click) must not
        // be dragged on by the same press: capture stays off until the release.
        Send(SCI_SETMOUSEDOWNCAPTURES, 0);
        // The release handler is bound only once; m_mouseCaptureOff tells whether it is bound.
        if (!m_mouseCaptureOff && GetStc()) {
            m_mouseCaptureOff = true;
            GetStc()->Bind(wxEVT_LEFT_UP, &TovView::OnControlLeftUp, this);
        }
        Send(SCI_SETCURRENTPOS, static_cast<uptr_t>(std::min(caret + 1, GetCtrl().GetLength())));
    }
    Send(SCI_SCROLLCARET);
    Send(SCI_SETSEL, static_cast<uptr_t>(anchor), caret);
}

// Turns mouse capture back on at the first left release and unbinds itself. Skip keeps the
// control's own release handling.
void TovView::OnControlLeftUp(wxMouseEvent& event) {
    event.Skip();
    if (!m_mouseCaptureOff) return;
    m_mouseCaptureOff = false;
    Send(SCI_SETMOUSEDOWNCAPTURES, 1);
    if (GetStc()) GetStc()->Unbind(wxEVT_LEFT_UP, &TovView::OnControlLeftUp, this);
}

void TovView::EnsureLineVisible(int position) {
    // Opens folds that hide the line and scrolls it into view by the visibility policy.
    Send(SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<uptr_t>(GetCtrl().LineFromPosition(position)));
}

// Selects the bracket pair that is highlighted or, without one, the pair around the caret, with
// both brackets included.
void TovView::SelectToClosestBraces() {
    if (!GetStc()) return;
    const int q = m_bracePosition;
    const int m = m_braceMatchPosition;
    const int c = GetCtrl().GetCurrentPos();
    // The highlighted brace is the closing one when its match lies before it.
    const bool closing = q != -1 && m < q;
    int o, e;
    if (q == -1) {
        // Without a highlighted brace, the start of the enclosing block is searched from the
        // caret, honouring the same style predicate.
        o = static_cast<int>(Send(SCI_BRACEBLOCKSTART, static_cast<uptr_t>(c), reinterpret_cast<sptr_t>(GetBraceStylePredicate())));
        e = o == -1 ? -1 : MatchBrace(o);
    } else if (closing) {
        o = MatchBrace(q);
        e = q;
    } else {
        o = q;
        e = MatchBrace(q);
    }
    if (o == -1 || e == -1) return;
    // The caret is placed on the opener when the brace was closing or the caret was at or past the
    // closer; otherwise it is placed past the closer.
    if (closing || c >= e)
        SelectAndReveal(e + 1, o);
    else
        SelectAndReveal(o, e + 1);
}

// Double click on a matched brace selects the pair, with the caret on the partner. Otherwise it
// selects the word at the click, or at the caret when the event has no position.
void TovView::OnDoubleClick(wxStyledTextEvent& event) {
    if (!GetStc()) return;
    const int q = m_bracePosition;
    const int m = m_braceMatchPosition;
    if (q == -1 || m == -1) {
        SelectWordAt(event.GetPosition() >= 0 ? event.GetPosition() : GetCtrl().GetCurrentPos());
        return;
    }
    EnsureLineVisible(m);
    if (q > m)
        SelectAndReveal(q + 1, m);
    else
        SelectAndReveal(q, m + 1);
}

void TovView::GotoMatchingBrace() {
    if (!GetStc() || m_bracePosition == -1 || m_braceMatchPosition == -1) return;
    const int m = m_braceMatchPosition;
    EnsureLineVisible(m);
    // GOTOPOS sets both anchor and caret to m + 1, and SETCURRENTPOS then moves only the caret.
    // The matching brace itself ends up selected.
    Send(SCI_GOTOPOS, static_cast<uptr_t>(m + 1));
    Send(SCI_SETCURRENTPOS, static_cast<uptr_t>(m));
    Send(SCI_SCROLLCARET);
}

void TovView::GotoSideMatchingBrace(bool forward) {
    if (!GetStc()) return;
    // The component searches with the style predicate. A found bracket becomes an empty selection
    // at its position.
    const int p = static_cast<int>(Send(forward ? SCI_BRACEMATCHFORWARD : SCI_BRACEMATCHBACK,
                                        static_cast<uptr_t>(GetCtrl().GetCurrentPos()),
                                        reinterpret_cast<sptr_t>(GetBraceStylePredicate())));
    if (p != -1) SelectAndReveal(p, p);
}

// ---------------------------------------------------------------------------
// Folding

void TovView::FoldLine(int line, bool expandOnly, bool collapseOnly) {
    // Asking for expand-only and collapse-only together does nothing.
    if (!GetStc() || (expandOnly && collapseOnly)) return;
    if (line == -1) line = GetCurrentLine();
    // A line that is no header folds the header of its fold. A line without a parent is left
    // alone.
    if (!(Send(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line)) & kFoldHeaderFlag)) {
        line = static_cast<int>(Send(SCI_GETFOLDPARENT, static_cast<uptr_t>(line)));
        if (line < 0) return;
    }
    const bool expanded = Send(SCI_GETFOLDEXPANDED, static_cast<uptr_t>(line)) != 0;
    // The flags limit the toggle to opening or to closing.
    if ((expandOnly && expanded) || (collapseOnly && !expanded)) return;
    Send(SCI_TOGGLEFOLD, static_cast<uptr_t>(line));
}

void TovView::FoldAll(bool expandOnly, bool collapseOnly) {
    if (!GetStc()) return;
    const int n = GetCtrl().GetLineCount();
    // Styling the whole document makes every fold level valid before the headers are read.
    EnsureStyledToLine(GetCtrl(), n);
    for (int line = 0; line < n; ++line)
        if (Send(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line)) & kFoldHeaderFlag) FoldLine(line, expandOnly, collapseOnly);
}

int TovView::FoldParentOf(int line, bool placeholderMode) {
    if (!placeholderMode) return static_cast<int>(Send(SCI_GETFOLDPARENT, static_cast<uptr_t>(line)));
    // With placeholders the line's depth comes from the level the line above
    // ended with; the parent is the nearest header above that starts lower.
    const int level = GetLineFoldDepth(GetCtrl(), line) + 1024;
    // Walks up to the nearest header whose level is below the line's level.
    for (int l = line - 1; l >= 0; --l) {
        const int lv = static_cast<int>(Send(SCI_GETFOLDLEVEL, static_cast<uptr_t>(l)));
        if ((lv & kFoldHeaderFlag) && (lv & kFoldLevelMask) < level) return l;
    }
    return -1;
}

// Finds one fold edge from line L. Backward, the edge is a fold start; forward, it is the end of
// the last child. edgeLine receives the edge's line. Returns the caret position for it, or -1 when
// there is none.
int TovView::FindFoldEdgeOnce(int L, bool backward, int& edgeLine) {
    edgeLine = -1;
    CScintillaCtrl& ctrl = GetCtrl();
    auto level = [&](int line) { return static_cast<int>(Send(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line))); };
    auto isHeader = [&](int line) { return line >= 0 && (level(line) & kFoldHeaderFlag) != 0; };
    const bool H = ctrl.GetPlaceholderMode();
    // In placeholder mode, going back from a fold end line treats L itself as the last child.
    const bool E = H && backward && IsFoldEndLine(ctrl, L);
    int P = (isHeader(L) && !E) ? L : FoldParentOf(L, H);
    int C = E ? L : (P == -1 ? -1 : GetLastChild(ctrl, P, level(P), true, H));
    // R tells whether L already sits on the edge it would move to: the header when going back, the
    // last child when going forward.
    const bool R = backward ? L == P : L == C;
    // While L sits on that edge, the search climbs to the enclosing fold, so repeating the command
    // leaves the current fold.
    while (P != -1 && (backward ? L == P : L == C)) {
        P = static_cast<int>(Send(SCI_GETFOLDPARENT, static_cast<uptr_t>(P)));
        C = P == -1 ? -1 : GetLastChild(ctrl, P, level(P), false, false);
    }
    // D is the level just inside P, or the base level at the top.
    const int D = (P == -1 ? 1024 : (level(P) & kFoldLevelMask)) + (isHeader(P) ? 1 : 0);
    const int lineCount = ctrl.GetLineCount();
    bool found = false;
    int edge;
    // Inside P, a closer edge may come first. Going back, this is the nearest line above L that is
    // deeper than D; going forward, it is the next header.
    const bool scan = (P == -1 || (backward ? L != C : L != P)) &&
                      (!backward || (level(L) & kFoldLevelMask) <= (level(L + 1) & kFoldLevelMask));
    if (scan) {
        const int limit = P == -1 ? (backward ? -1 : lineCount) : (backward ? P : C);
        edge = limit;
        if (backward) {
            for (int i = L - 1; i > limit; --i)
                if ((level(i) & kFoldLevelMask) > D) {
                    edge = i;
                    found = true;
                    break;
                }
        } else {
            for (int i = L + 1; i < limit; ++i)
                if (isHeader(i)) {
                    edge = i;
                    found = true;
                    break;
                }
        }
        // Nothing found from a line on its edge or at the top level gives -1.
        if (!found && (R || P == -1)) return -1;
    } else {
        if (P == -1) return -1;
        edge = backward ? P : C;
    }
    if (edge < 0 || edge >= lineCount) return -1;
    edgeLine = edge;
    const int lineStart = ctrl.PositionFromLine(edge);
    // A forward hit on a header, or a backward move to P, ends at the start of that fold; 0 from
    // the component means the line start.
    if ((!backward && found) || (backward && !found)) {
        const int start = static_cast<int>(Send(SCI_GETFOLDSTARTPOS, static_cast<uptr_t>(edge)));
        return start == 0 ? lineStart : start;
    }
    const int depth = (D & kFoldLevelMask) - 1024 - (found ? 0 : 1);
    const int end = static_cast<int>(Send(SCI_GETFOLDENDPOS, static_cast<uptr_t>(edge), depth));
    if (end == -1) return lineStart;
    // The position after the end character is used, unless that character is '<'.
    return ctrl.GetCharAt(end) == '<' ? end : end + 1;
}

// Repeats FindFoldEdgeOnce while the edge found lies on a hidden line or inside a collapsed fold,
// going on from that line. It stops at a visible edge or when a round does not move.
int TovView::FindFoldEdge(int line, bool backward) {
    if (!GetStc()) return -1;
    int result = -1;
    int from = line;
    // Bounded by the line count: every round moves to another line.
    for (int round = 0, n = GetCtrl().GetLineCount(); round <= n; ++round) {
        int r = -1;
        result = FindFoldEdgeOnce(from, backward, r);
        if (result == -1) return -1;
        int header = -1;
        const bool isHeader = (Send(SCI_GETFOLDLEVEL, static_cast<uptr_t>(r)) & kFoldHeaderFlag) != 0;
        // Going back, an edge on a header is checked itself; going forward, a non-header edge is
        // checked by its parent header.
        if (backward && isHeader) header = r;
        if (!backward && !isHeader) header = static_cast<int>(Send(SCI_GETFOLDPARENT, static_cast<uptr_t>(r)));
        const bool insideCollapsed = header != -1 && !Send(SCI_GETFOLDEXPANDED, static_cast<uptr_t>(header));
        // An edge on a line hidden by a collapsed fold is no place for the caret.
        const bool hidden = !Send(SCI_GETLINEVISIBLE, static_cast<uptr_t>(r));
        if ((!insideCollapsed && !hidden) || r == from) return result;
        from = r;
    }
    return result;
}

void TovView::GotoFoldEdge(bool backward) {
    // Moves the caret to the edge with an empty selection.
    const int p = FindFoldEdge(GetCurrentLine(), backward);
    if (p != -1) SelectAndReveal(p, p);
}

void TovView::SelectToFoldEdge(bool backward) {
    const int p = FindFoldEdge(GetCurrentLine(), backward);
    if (p == -1) return;
    // Only the caret moves, so the selection grows from the anchor to the edge.
    Send(SCI_SETCURRENTPOS, static_cast<uptr_t>(p));
    Send(SCI_SCROLLCARET);
}

// ---------------------------------------------------------------------------
// Anchor mode, context menu, RTF copy

void TovView::ToggleAnchorMode() {
    // Switches anchor mode. While it is on, UpdateBraceHighlight keeps the selection from
    // m_anchorPosition to the caret.
    if (!GetStc()) return;
    m_anchorMode = !m_anchorMode;
    Send(SCI_SETANCHORMODE, m_anchorMode ? 1 : 0);
    if (m_anchorMode) {
        EnsureTypingHooks();  // Escape leaves the mode
        m_anchorPosition = GetCtrl().GetCurrentPos();
        const int id = cmd::ID_ANCHOR_MODE;
        // The text source, when set, gives the shortcut; otherwise the default accelerators are
        // used.
        const wxString keys = ShortcutSource() ? ShortcutSource()(id) : DefaultShortcutText(id);
        if (keys.empty())
            ShowStatusText(wxString::Format("Anchor position at %d. Access main menu to quit.", m_anchorPosition));
        else
            ShowStatusText(wxString::Format("Anchor position at %d. Press %s or access main menu to quit.",
                                            m_anchorPosition, keys));
    } else {
        m_anchorPosition = -1;
        ShowStatusText("Anchor mode is disabled.");
    }
}

void TovView::EndAnchorMode() {
    // Unlike ToggleAnchorMode, ending this way shows no status text.
    if (!m_anchorMode) return;
    m_anchorMode = false;
    m_anchorPosition = -1;
    Send(SCI_SETANCHORMODE, 0);
}

void TovView::OnSciKillFocus() {
    // Losing focus ends anchor mode and drops the closers that could be typed over.
    EndAnchorMode();
    m_pendingClosers.clear();
}

void TovView::PlaceCaretForContextMenu(const wxPoint& screenPoint) {
    if (!GetStc()) return;
    // A default position means no mouse point. The caret's own point is used instead, so the caret
    // stays where it is.
    wxPoint pt = screenPoint == wxDefaultPosition ? wxPoint(-1, -1) : GetStc()->ScreenToClient(screenPoint);
    if (pt.x < 0) {
        const int caret = GetCtrl().GetCurrentPos();
        pt.x = static_cast<int>(Send(SCI_POINTXFROMPOSITION, 0, caret));
        pt.y = static_cast<int>(Send(SCI_POINTYFROMPOSITION, 0, caret));
    }
    // GOTOPOS moves the caret to the character at the point and clears the selection.
    Send(SCI_GOTOPOS, static_cast<uptr_t>(Send(SCI_POSITIONFROMPOINT, static_cast<uptr_t>(pt.x), pt.y)));
}

void TovView::CopyToRtf() {
    if (!GetStc()) return;
    // Bytes that are no UTF-8 come as the same characters as on a copy.
    const std::array<uint32_t, 256> strayBytes = StrayByteCharacters();
    // The table is passed by pointer and lives until Send returns.
    Send(SCI_COPYRTF, 0, reinterpret_cast<sptr_t>(strayBytes.data()));
}
