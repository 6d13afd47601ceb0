// Insert Date/Time, the tab and space conversions, and the search operations
// that the search engine, the find dialogs and the incremental-search box call
// on an editor view: find in a target, replace one, replace all, marking with
// the occurrence indicator, incremental find.
#include "controls/SmallDialogs.h"
#include "editor/DocumentPrompt.h"
#include "editor/TovView.h"
#include "editor/TovViewCommon.h"
#include "res/ResStrings.h"
#include "core/SearchOptions.h"

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/frame.h>
#include <wx/evtloop.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

using namespace tovcmd;

namespace {


// One sink is shared by every view through this function-local static; it stays empty until
// SetStatusTextSink assigns one.
TovView::StatusTextSink& StatusSink() {
    static TovView::StatusTextSink sink;
    return sink;
}

// A progress window that appears only once an operation has run for 1.5
// seconds and is updated at most every half second, so short runs never flash.
class DelayedProgress {
public:
    // The delay is measured from construction, because m_start takes the clock when the object is
    // made, not at the first Update.
    DelayedProgress(wxWindow* parent, wxString title) : m_parent(parent), m_title(std::move(title)) {}
    void Update(int percent) {
        const auto now = Clock::now();
        if (!m_dialog) {
            // Calls within 1.5 seconds of construction return before any window exists, so a quick
            // operation never creates the dialog.
            if (now - m_start < std::chrono::milliseconds(1500)) return;
            m_dialog.reset(new DlgGeneralProgress);
            m_dialog->Create(m_parent, m_title);
            m_dialog->CentreOnParent();
            m_dialog->Show();
            // Setting m_last one second back makes the 500 ms check below pass at once, so the new
            // window shows a percentage on the same call that creates it.
            m_last = now - std::chrono::milliseconds(1000);
        }
        if (now - m_last < std::chrono::milliseconds(500)) return;
        m_last = now;
        // Callers may pass values outside 0–100 (for example a position past the end of the
        // range); the clamp keeps the bar in range.
        m_dialog->SetPercent(std::clamp(percent, 0, 100));
        // Only the drawing is let through while the work goes on, never input.
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_UI);
    }

private:
    using Clock = std::chrono::steady_clock;
    wxWindow* m_parent;
    wxString m_title;
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_last;
    struct Closer {
        // The dialog is a wx window, so the owning pointer ends it with Destroy rather than
        // delete.
        void operator()(DlgGeneralProgress* dialog) const { dialog->Destroy(); }
    };
    std::unique_ptr<DlgGeneralProgress, Closer> m_dialog;
};

}  // namespace

// ---------------------------------------------------------------------------
// Status text

void TovView::SetStatusTextSink(StatusTextSink sink) { StatusSink() = std::move(sink); }

// An installed sink takes priority and the status bar is then left alone; otherwise the text goes
// to field 0 of the top window only if that window is a frame with a status bar, else it is
// dropped.
void TovView::ShowStatusText(const wxString& text) {
    if (StatusSink()) {
        StatusSink()(text);
        return;
    }
    if (auto* frame = wxDynamicCast(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxFrame)) {
        if (frame->GetStatusBar()) frame->SetStatusText(text, 0);
    }
}

// ---------------------------------------------------------------------------
// Insert Date/Time

wxString TovView::FormatDateTime(int format, long long secondsSinceEpoch) {
    // The format argument indexes these six patterns, 0 to 5.
    static const char* const kFormats[] = {"%A, %B %d, %Y", "%A, %B %d, %Y %H:%M", "%d/%m/%y",
                                           "%d/%m/%y %H:%M", "%B %d", "%H:%M:%S"};
    // An index outside 0–5 gives empty text.
    if (format < 0 || format > 5) return wxString();
    const wxString text = wxDateTime(static_cast<time_t>(secondsSinceEpoch)).Format(kFormats[format], wxDateTime::Local);
    // Text longer than 128 characters is also returned as empty.
    return text.length() > 128 ? wxString() : text;
}

// An invalid format yields empty text, so nothing is inserted and the caret is only collapsed
// where it was.
void TovView::InsertDateTime(int format) {
    if (!GetStc()) return;
    const wxString text = FormatDateTime(format, static_cast<long long>(wxDateTime::Now().GetTicks()));
    CScintillaCtrl& ctrl = GetCtrl();
    UndoAction undo(ctrl);
    const int caret = ctrl.GetCurrentPos();
    // Scintilla positions count bytes, so the converted byte string, not the wide text, gives the
    // length used below.
    const std::string bytes = ctrl.WideToCodePage(text);
    Send(SCI_INSERTTEXT, static_cast<uptr_t>(caret), reinterpret_cast<sptr_t>(bytes.c_str()));
    // The caret goes right after the inserted text: inserting 12 bytes at position 10 leaves the
    // caret at 22.
    const int end = caret + static_cast<int>(bytes.size());
    Send(SCI_SETSEL, static_cast<uptr_t>(end), end);
}

// ---------------------------------------------------------------------------
// Tabs and spaces

void TovView::ConvertTabsAndSpaces(int first, int last, bool tabsToSpaces, bool quiet) {
    // A read-only document is left unchanged and no report is shown.
    if (!GetStc() || Send(SCI_GETREADONLY)) return;
    CScintillaCtrl& ctrl = GetCtrl();
    // The tab width is at least 1, so the run of spaces is never empty.
    const int width = std::max(1, static_cast<int>(Send(SCI_GETTABWIDTH)));
    const wxString spaces(' ', static_cast<size_t>(width));
    SearchOptions options;
    // Both directions run as a regular expression: "\\t" matches a tab, while a run of spaces has
    // no special meaning in the pattern.
    options.findWhat = tabsToSpaces ? wxString("\\t") : spaces;
    options.replaceWith = tabsToSpaces ? spaces : wxString("\t");
    options.regularExpression = 1;
    // A negative last line converts the whole document; otherwise the range runs from the start of
    // line first to the end of line last.
    options.scope = last >= 0 ? SEARCH_SCOPE_SELECTION : SEARCH_SCOPE_DOCUMENT;
    options.selectionStart = first > 0 ? ctrl.PositionFromLine(first) : 0;
    options.selectionEnd = last >= 0 ? ctrl.GetLineEndPosition(last) : ctrl.GetLength();
    options.singleQuote = 0;
    options.stringOnly = 1;
    options.tabWidth = width;
    // ReplaceAllInView compares the title with "Converting tab to space" to switch on tab-stop
    // column handling, so the two strings must stay identical.
    const int count =
        ReplaceAllInView(options, tabsToSpaces ? "Converting tab to space" : "Converting space to tab");
    if (!quiet)
        GetDocumentPrompt().Report(wxString::Format("%d occurrence(s) replaced.", count), wxString(),
                                   wxICON_INFORMATION);
}

// ---------------------------------------------------------------------------
// Search operations

int TovView::SearchFlagsOf(const SearchOptions& options) {
    // Only the regex, whole-word and match-case options become flags; every other option is
    // ignored here.
    int flags = 0;
    if (options.regularExpression) flags |= QFIND_REGEXP;
    if (options.wholeWord) flags |= QFIND_WHOLEWORD;
    if (options.matchCase) flags |= QFIND_MATCHCASE;
    return flags;
}

// The target is set before searching, and a successful search moves it to the match, so callers
// read the match bounds back with SCI_GETTARGETSTART and SCI_GETTARGETEND; a start above end
// searches backwards.
int TovView::FindInTarget(const std::string& text, int start, int end, int flags) {
    Send(SCI_SETTARGETSTART, static_cast<uptr_t>(start));
    Send(SCI_SETTARGETEND, static_cast<uptr_t>(end));
    Send(SCI_SETSEARCHFLAGS, static_cast<uptr_t>(flags));
    return static_cast<int>(Send(SCI_SEARCHINTARGET, text.size(), reinterpret_cast<sptr_t>(text.c_str())));
}

// Returns the match position or -1; GOTOLINE scrolls to the match's line before the selection is
// set, and EnsureLineVisible then covers the match end.
int TovView::FindAndSelect(int flags, int start, int end, const std::string& text) {
    if (!GetStc()) return -1;
    int length = 0;
    const int pos = GetCtrl().FindText(start, end, text, flags, &length);
    if (pos < 0) return -1;
    Send(SCI_GOTOLINE, static_cast<uptr_t>(GetCtrl().LineFromPosition(pos)));
    Send(SCI_SETSEL, static_cast<uptr_t>(pos), pos + length);
    EnsureLineVisible(pos + length);
    return pos;
}

// Works in two calls. If the selection is not exactly the next match, the match is selected and
// true is returned. If it already is, the match is replaced, the caret moves past it and false is
// returned. False is also returned when nothing is found.
bool TovView::ReplaceOne(SearchOptions& options) {
    if (!GetStc() || options.findWhat.empty()) return false;
    CScintillaCtrl& ctrl = GetCtrl();
    // Bounds of -1 mean the whole document; they are resolved on a copy so the caller's -1 values
    // survive.
    SearchOptions o = options;
    if (o.selectionStart == -1) o.selectionStart = 0;
    if (o.selectionEnd == -1) o.selectionEnd = ctrl.GetLength();
    const int selStart = ctrl.GetSelectionStart();
    const int selEnd = ctrl.GetSelectionEnd();
    const bool backward = o.searchBackward != 0;
    int from, to;
    if (backward) {
        // Going backward, the search runs down from the selection end (kept no lower than the
        // range start) to the range start. With range 0..100 and selection 40..45, it scans from
        // 45 down to 0.
        if (selEnd < o.selectionEnd) o.selectionEnd = std::max(selEnd, o.selectionStart);
        from = o.selectionEnd;
        to = o.selectionStart;
    } else {
        // Going forward, the search begins at the selection start, so a match that is already
        // selected is found again and reaches the replace step.
        if (selStart > o.selectionStart) o.selectionStart = std::min(selStart, o.selectionEnd);
        from = o.selectionStart;
        to = o.selectionEnd;
    }
    const std::string find = ctrl.WideToCodePage(o.findWhat);
    const int pos = FindInTarget(find, from, to, SearchFlagsOf(o));
    if (pos < 0) return false;
    const int matchStart = static_cast<int>(Send(SCI_GETTARGETSTART));
    const int matchEnd = static_cast<int>(Send(SCI_GETTARGETEND));
    if (matchStart != selStart || matchEnd != selEnd) {
        Send(SCI_SETSEL, static_cast<uptr_t>(matchStart), matchEnd);
        return true;
    }
    // ReplaceTargetRE expands the regex replacement against the match; either call returns the
    // length of the text that now fills the target.
    const int replaced = o.regularExpression ? ctrl.ReplaceTargetRE(o.replaceWith) : ctrl.ReplaceTarget(o.replaceWith);
    // Forward, the caret ends after the new text; backward, it sits at the match start, so the
    // next search in that direction does not find the same text again.
    const int caret = backward ? matchStart : matchStart + replaced;
    Send(SCI_SETSEL, static_cast<uptr_t>(caret), caret);
    // A 5-byte match replaced by 3 bytes gives a delta of -2.
    const int delta = replaced - (matchEnd - matchStart);
    // The caller's range is adjusted so it still ends at the same text: start moves when end is
    // below start (unless start is -1), otherwise end moves unless it is -1.
    if (options.selectionEnd < options.selectionStart) {
        if (options.selectionStart != -1) options.selectionStart += delta;
    } else if (options.selectionEnd != -1) {
        options.selectionEnd += delta;
    }
    return false;
}

// Returns the number of replacements; no control, an empty search text or a read-only document
// gives 0 and no change.
int TovView::ReplaceAllInView(SearchOptions options, const wxString& title) {
    if (!GetStc() || options.findWhat.empty() || Send(SCI_GETREADONLY)) return 0;
    CScintillaCtrl& ctrl = GetCtrl();
    const int flags = SearchFlagsOf(options);
    // Only method and selection scopes keep the given range; any other scope, or a bound of -1,
    // means the whole document.
    const bool ranged = options.scope == SEARCH_SCOPE_METHOD || options.scope == SEARCH_SCOPE_SELECTION;
    if (!ranged || options.selectionStart == -1 || options.selectionEnd == -1) {
        options.selectionStart = 0;
        options.selectionEnd = ctrl.GetLength();
    }
    const std::string find = ctrl.WideToCodePage(options.findWhat);
    const std::string replaceBytes = ctrl.WideToCodePage(options.replaceWith);
    // Ordering and clamping lets a reversed or out-of-range selection still give a valid [lo, hi].
    const int lo = std::clamp(std::min(options.selectionStart, options.selectionEnd), 0, ctrl.GetLength());
    const int hi = std::clamp(std::max(options.selectionStart, options.selectionEnd), 0, ctrl.GetLength());
    const bool tabStops = title == "Converting tab to space";
    const int tabWidth = std::max(1, static_cast<int>(Send(SCI_GETTABWIDTH)));
    // At least 1, so the percentage below never divides by zero when the range is empty.
    const int span = std::max(1, hi - lo);
    wxString progressTitle = title;
    if (progressTitle.empty())
        progressTitle = "Replacing \"" + options.findWhat + "\" with \"" + options.replaceWith + "\"";
    DelayedProgress progress(GetStc(), progressTitle);

    // One pass over the text as it stands builds the new text of the stretch
    // from the first match to the end of the last; the stretch is then replaced
    // at once, so the work grows with the text, not with matches times text.
    // Lines with markers (bookmarks) between two matches split the stretch, so
    // that no marked line is deleted and inserted again (losing its marker);
    // the pieces are put in from the last, each moving the gap a little.
    component::DocumentSearch& search = ctrl.GetDocumentSearch();
    component::ByteSource src = ctrl.GetByteSource();
    const int textLength = src.length;
    std::vector<std::pair<int, int>> markedLines;   // [start, next line's start) of lines with markers
    {
        // SCI_MARKERNEXT with mask -1 finds the next line carrying any marker; the walk stops
        // after the range's last line or when no line is left, and the last line of the document
        // ends at the text length.
        const int lastLine = ctrl.LineFromPosition(hi);
        for (int line = static_cast<int>(Send(SCI_MARKERNEXT, static_cast<uptr_t>(ctrl.LineFromPosition(lo)), -1));
             line >= 0 && line <= lastLine;
             line = static_cast<int>(Send(SCI_MARKERNEXT, static_cast<uptr_t>(line + 1), -1))) {
            const int start = ctrl.PositionFromLine(line);
            const int next = line + 1 < ctrl.GetLineCount() ? ctrl.PositionFromLine(line + 1) : textLength;
            markedLines.emplace_back(start, next);
        }
    }
    size_t marked = 0;
    struct Piece {
        int start, end;          // the text replaced
        size_t outStart, outEnd; // its new text in `out`
    };
    std::vector<Piece> pieces;
    std::string out;
    // Room for the stretch as it stands and a quarter more: a large text built
    // by doubling would touch twice its size in new memory.
    out.reserve(static_cast<size_t>(hi - lo) + static_cast<size_t>(hi - lo) / 4);
    int first = -1;      // start of the current piece
    int copied = -1;     // text before this position is in `out` (or passed over)
    int column = 0;      // column at the end of `out` (tab stops only)
    auto advanceColumn = [&](const char* bytes, size_t n) { column = component::AdvanceColumn(column, bytes, n, tabWidth); };
    int count = 0;
    int pos = lo;
    std::string expanded;
    while (pos <= hi) {
        int matchLength = 0;
        // Each search looks only in [pos, hi) of the snapshot and reports the match length.
        const int p = search.FindText(src, pos, hi, find.data(), static_cast<int>(find.size()), flags, &matchLength);
        if (p < 0) break;
        bool ok = true;
        const std::string* replacement = &replaceBytes;
        if (options.regularExpression) {
            // For a regex, the replacement is expanded from the match just found; if expansion
            // fails, this match is skipped and left unchanged.
            ok = search.SubstituteByPosition(src, replaceBytes.data(), static_cast<int>(replaceBytes.size()), expanded);
            replacement = &expanded;
        }
        if (ok) {
            if (first < 0) {
                // The first accepted match opens the first piece, and with tab stops the column is
                // taken from Scintilla at that position.
                first = copied = p;
                if (tabStops) column = static_cast<int>(Send(SCI_GETCOLUMN, static_cast<uptr_t>(p)));
            }
            if (tabStops) advanceColumn(src.data + copied, static_cast<size_t>(p - copied));
            while (marked < markedLines.size() && markedLines[marked].second < copied) ++marked;
            // Example: matches at 10 and 50 with a marked line at [30, 40): the first piece ends
            // after the first match, the text up to 50 is not copied, and a new piece starts at
            // 50.
            if (marked < markedLines.size() && markedLines[marked].first <= p) {
                // A marked line touches the text between the last match and
                // this one: the piece ends at the last match.
                pieces.push_back({first, copied, pieces.empty() ? 0 : pieces.back().outEnd, out.size()});
                first = p;
            } else {
                out.append(src.data + copied, static_cast<size_t>(p - copied));
            }
            if (tabStops && !replacement->empty()) {
                // Each tab becomes spaces up to the next tab stop.
                const int width = static_cast<int>(replacement->size());
                // Width 4 at column 6 appends 2 spaces and leaves the column at 8.
                out.append(static_cast<size_t>(width - column % width), (*replacement)[0]);
                column += width - column % width;
            } else {
                if (tabStops) advanceColumn(replacement->data(), replacement->size());
                out += *replacement;
            }
            // The next gap starts right after this match.
            copied = p + matchLength;
            ++count;
        }
        // A failed substitution leaves the match as it is and goes on after it.
        int next = p + matchLength;
        // Stopping when an empty match reaches hi ends the loop; otherwise the search steps one
        // character forward.
        if (matchLength == 0) {
            // An empty match would be found again at the same place.
            if (next >= hi) break;
            next = component::PositionAfter(src, next);
        }
        // With lo 0, hi 1000 and next 250 the window shows 25 percent.
        progress.Update(static_cast<int>(static_cast<long long>(next - lo) * 100 / span));
        // The progress window lets events through: stop if the text changed.
        src = ctrl.GetByteSource();
        // Only the length is compared: a change discards all pending work, and 0 is returned with
        // nothing replaced.
        if (src.length != textLength) {
            count = 0;
            first = -1;
            break;
        }
        pos = next;
    }
    // Pieces go in from the last, so the positions of earlier pieces are still valid; one
    // UndoAction makes the whole replacement a single undo step.
    if (count > 0 && first >= 0) {
        pieces.push_back({first, copied, pieces.empty() ? 0 : pieces.back().outEnd, out.size()});
        UndoAction undo(ctrl);
        int delta = 0;
        for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
            ctrl.BulkReplace(piece->start, piece->end, out.data() + piece->outStart, piece->outEnd - piece->outStart);
            delta += static_cast<int>(piece->outEnd - piece->outStart) - (piece->end - piece->start);
        }
        // The total delta moves whichever bound is the later one, so the range still covers the
        // replaced text.
        if (options.selectionStart < options.selectionEnd)
            options.selectionEnd += delta;
        else
            options.selectionStart += delta;
    }
    // Only titled calls (the conversions) skip this; an untitled ranged call selects the adjusted
    // range.
    if (ranged && title.empty())
        Send(SCI_SETSEL, static_cast<uptr_t>(options.selectionStart), options.selectionEnd);
    return count;
}

void TovView::ClearOccurrenceMarks() {
    if (!GetStc()) return;
    Send(SCI_SETINDICATORCURRENT, kOccurrenceIndicator);
    // The occurrence indicator is cleared over the whole document, not just a range.
    Send(SCI_INDICATORCLEARRANGE, 0, GetCtrl().GetLength());
}

int TovView::MarkOccurrences(int start, const std::string& text, int flags, int end) {
    if (!GetStc() || text.empty()) return 0;
    CScintillaCtrl& ctrl = GetCtrl();
    // The styled end is saved first and restored with SCI_STARTSTYLING once marking is done.
    const int endStyled = static_cast<int>(Send(SCI_GETENDSTYLED));
    // A bound of -1 means the document start or end.
    if (start == -1) start = 0;
    if (end == -1) end = ctrl.GetLength();
    int pos = FindInTarget(text, start, end, flags);
    ClearOccurrenceMarks();
    const int first = pos;
    int count = 0;
    DelayedProgress progress(GetStc(), "Occurrence Marker Progress Bar");
    while (pos >= 0) {
        // After a successful search the target holds the match, so its end is the match end.
        const int matchEnd = static_cast<int>(Send(SCI_GETTARGETEND));
        Send(SCI_SETINDICATORCURRENT, kOccurrenceIndicator);
        Send(SCI_INDICATORFILLRANGE, static_cast<uptr_t>(pos), matchEnd - pos);
        ++count;
        int next = matchEnd;
        // An empty match is counted and marked with zero length, then the search moves one
        // character on; at the end bound the loop stops.
        if (matchEnd == pos) {
            // An empty match: go on one character further.
            if (pos >= end) break;
            next = static_cast<int>(Send(SCI_POSITIONAFTER, static_cast<uptr_t>(pos)));
        }
        // The percentage is taken against end alone, from position 0 rather than from start.
        if (end > 0) progress.Update(static_cast<int>(static_cast<long long>(next) * 100 / end));
        pos = FindInTarget(text, next, end, flags);
        // Finding the first match again stops the loop, so it never marks the same positions
        // twice.
        if (pos == first) break;
    }
    Send(SCI_STARTSTYLING, static_cast<uptr_t>(endStyled), 31);
    return count;
}

// A non-empty selection is returned unchanged. Otherwise the word around the caret is selected and
// true is returned; false means no word is there, and start and end then both hold the caret's
// word position.
bool TovView::SelectionOrWordAtCaret(int& start, int& end) {
    CScintillaCtrl& ctrl = GetCtrl();
    start = ctrl.GetSelectionStart();
    end = ctrl.GetSelectionEnd();
    if (start != end) return true;
    const int caret = ctrl.GetCurrentPos();
    start = static_cast<int>(Send(SCI_WORDSTARTPOSITION, static_cast<uptr_t>(caret), 1));
    end = static_cast<int>(Send(SCI_WORDENDPOSITION, static_cast<uptr_t>(caret), 1));
    if (start == end) return false;
    Send(SCI_SETSEL, static_cast<uptr_t>(start), end);
    return true;
}

// With useOptions the dialog's text, flags and range (-1 for open ends) are used; otherwise the
// selection or the word at the caret is marked case-sensitively over the whole document, with no
// whole-word flag.
void TovView::MarkAll(const SearchOptions& options, bool useOptions) {
    if (!GetStc()) return;
    CScintillaCtrl& ctrl = GetCtrl();
    if (useOptions) {
        MarkOccurrences(options.selectionStart, ctrl.WideToCodePage(options.findWhat), SearchFlagsOf(options),
                        options.selectionEnd);
        return;
    }
    int s = 0, e = 0;
    if (!SelectionOrWordAtCaret(s, e)) return;
    if (s < 0 || e < 0) return;
    MarkOccurrences(-1, ctrl.GetTextRangeBytes(s, e), QFIND_MATCHCASE, -1);
}

// Empty text counts as found. A start of 0 or more searches forward from it; otherwise the search
// runs forward from the selection end or backward from the selection start.
bool TovView::FindIncremental(const wxString& text, bool matchCase, int start, bool fromSelectionEnd, bool wrap) {
    if (text.empty()) return true;
    if (!GetStc()) return false;
    CScintillaCtrl& ctrl = GetCtrl();
    const int length = ctrl.GetLength();
    int from, to;
    if (start >= 0) {
        from = start;
        to = length;
    } else if (fromSelectionEnd) {
        from = ctrl.GetSelectionEnd();
        to = length;
    } else {
        from = ctrl.GetSelectionStart();
        to = 0;
    }
    const int flags = matchCase ? QFIND_MATCHCASE : 0;
    const std::string bytes = ctrl.WideToCodePage(text);
    if (FindAndSelect(flags, from, to, bytes) >= 0) return true;
    if (wrap) {
        // The wrapped search covers the part skipped so far: forward, from 0 up to the old start;
        // backward, from the document end down to it.
        const bool forward = to >= from;
        if (FindAndSelect(flags, forward ? 0 : length, from, bytes) >= 0) {
            ShowStatusText(LoadResString(IDS_SEARCH_PASSED_END));
            return true;
        }
    }
    // Only without an explicit start is the selection set again from the current anchor and caret.
    if (start < 0) Send(SCI_SETSEL, static_cast<uptr_t>(Send(SCI_GETANCHOR)), Send(SCI_GETCURRENTPOS));
    ShowStatusText(LoadResString(IDS_SEARCH_NOT_FOUND));
    return false;
}
