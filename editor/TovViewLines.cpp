// Line commands of the editor view: indent and unindent, trimming trailing
// blanks, removing blank lines, leading spaces to tabs, duplicating and moving
// lines.
#include "core/AppSettings.h"
#include "editor/TovView.h"
#include "editor/LongOperation.h"
#include "editor/TovViewCommon.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace tovcmd;

namespace {
}  // namespace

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

namespace {

// Edits of one command over a stretch of lines, collected in document order in
// one pass over the text and put in with few replacements: consecutive edits
// and the unchanged text between them become one replaced stretch, so the work
// grows with the text, not with edits times text. A line with markers
// (bookmarks) in the unchanged text between two edits ends a stretch, so that
// no marked line is deleted and inserted again (losing its marker).
class LineEdits {
public:
    LineEdits(CScintillaCtrl& ctrl, int firstLine, int lastLine) : m_ctrl(ctrl) {
        const int lineCount = ctrl.GetLineCount();
        const int length = ctrl.GetLength();
        for (int line = static_cast<int>(ctrl.SendMessage(SCI_MARKERNEXT, static_cast<uptr_t>(firstLine), -1));
             line >= 0 && line <= lastLine;
             line = static_cast<int>(ctrl.SendMessage(SCI_MARKERNEXT, static_cast<uptr_t>(line + 1), -1))) {
            const int start = ctrl.PositionFromLine(line);
            const int next = line + 1 < lineCount ? ctrl.PositionFromLine(line + 1) : length;
            m_marked.emplace_back(start, next);
        }
    }

    // Replaces [start, end) of the text as it stands by `text`; calls come in
    // document order and do not overlap.
    void Replace(const char* data, int start, int end, const char* text, size_t length) {
        if (m_first < 0) {
            m_first = start;
        } else {
            while (m_nextMarked < m_marked.size() && m_marked[m_nextMarked].second < m_copied) ++m_nextMarked;
            if (m_nextMarked < m_marked.size() && m_marked[m_nextMarked].first <= start) {
                m_pieces.push_back({m_first, m_copied, m_pieceOut, m_out.size()});
                m_pieceOut = m_out.size();
                m_first = start;
            } else {
                m_out.append(data + m_copied, static_cast<size_t>(start - m_copied));
            }
        }
        m_out.append(text, length);
        m_copied = end;
    }

    // Puts the stretches in, from the last, as one undo step.
    void Apply() {
        if (m_first < 0) return;
        m_pieces.push_back({m_first, m_copied, m_pieceOut, m_out.size()});
        for (auto piece = m_pieces.rbegin(); piece != m_pieces.rend(); ++piece)
            m_ctrl.BulkReplace(piece->start, piece->end, m_out.data() + piece->outStart, piece->outEnd - piece->outStart);
    }

private:
    struct Piece {
        int start, end;            // the text replaced
        size_t outStart, outEnd;   // its new text in m_out
    };
    CScintillaCtrl& m_ctrl;
    std::vector<std::pair<int, int>> m_marked;  // [start, next line's start) of marked lines
    size_t m_nextMarked = 0;
    std::vector<Piece> m_pieces;
    std::string m_out;
    size_t m_pieceOut = 0;
    int m_first = -1;   // start of the current stretch
    int m_copied = -1;  // end of the last edit
};

// Reports the lines done to the long operation the command runs in, if any;
// false once it was cancelled (nothing has been changed yet then).
bool LinesDone(int line, int first, int last) {
    if ((line - first) % 8192 != 0) return true;
    LongOperation* op = LongOperation::Current();
    return !op || op->Step(static_cast<std::uint64_t>(line - first), static_cast<std::uint64_t>(last - first + 1));
}

// Start of each line of [first, last] and the start of the line after it.
std::vector<int> LineStarts(CScintillaCtrl& ctrl, int first, int last) {
    std::vector<int> starts;
    starts.reserve(static_cast<size_t>(last - first + 2));
    for (int line = first; line <= last; ++line) starts.push_back(ctrl.PositionFromLine(line));
    starts.push_back(last + 1 < ctrl.GetLineCount() ? ctrl.PositionFromLine(last + 1) : ctrl.GetLength());
    return starts;
}

// End of the line's text in [start, next): before its line end characters.
int LineTextEnd(const char* data, int start, int next) {
    int end = next;
    if (end > start && data[end - 1] == '\n') --end;
    if (end > start && data[end - 1] == '\r') --end;
    return end;
}

}  // namespace

void TovView::TrimTrailingBlanks(int first, int last, bool tabs, bool spaces) {
    if (!GetStc()) return;
    CScintillaCtrl& ctrl = GetCtrl();
    if (last < 0 || last >= ctrl.GetLineCount()) last = ctrl.GetLineCount() - 1;
    if (first < 0) first = 0;
    if (first > last) return;
    const std::vector<int> starts = LineStarts(ctrl, first, last);
    const component::ByteSource src = ctrl.GetByteSource();
    LineEdits edits(ctrl, first, last);
    for (int line = first; line <= last; ++line) {
        if (!LinesDone(line, first, last)) return;
        const int start = starts[line - first];
        const int end = LineTextEnd(src.data, start, starts[line - first + 1]);
        int p = end;
        while (p > start) {
            const char c = src.data[p - 1];
            if ((tabs && c == '\t') || (spaces && c == ' '))
                --p;
            else
                break;
        }
        if (p < end) edits.Replace(src.data, p, end, "", 0);
    }
    UndoAction undo(ctrl);
    edits.Apply();
}

void TovView::RemoveBlankLines(int first, int last, bool duplicatesOnly) {
    if (!GetStc()) return;
    CScintillaCtrl& ctrl = GetCtrl();
    const CAppSettings* settings = GetAppSettings();
    const bool includeTabSpace = settings ? settings->includeTabSpace : true;
    const int keep = settings ? settings->duplicateLineNum : 1;
    if (last < 0 || last >= ctrl.GetLineCount()) last = ctrl.GetLineCount() - 1;
    if (first < 0) first = 0;
    if (first > last) return;
    static const char* const kLineEnds[] = {"\r\n", "\r", "\n"};
    const int eolMode = ctrl.GetEOLMode();
    const std::string eol = kLineEnds[eolMode >= 0 && eolMode <= 2 ? eolMode : 0];
    const std::vector<int> starts = LineStarts(ctrl, first, last);
    const component::ByteSource src = ctrl.GetByteSource();
    auto isBlank = [&](int line) {
        const int start = starts[line - first];
        const int next = starts[line - first + 1];
        if (!includeTabSpace)
            return next - start == static_cast<int>(eol.size()) && std::equal(eol.begin(), eol.end(), src.data + start);
        for (int p = start; p < next; ++p)
            if (!std::strchr(" \t\r\n\v\f", src.data[p]) || src.data[p] == 0) return false;
        return true;
    };
    // Which lines go: in a run of blank lines only the last `keep` stay when
    // duplicates alone are removed (the run is counted from its end).
    std::vector<char> remove(static_cast<size_t>(last - first + 1), 0);
    int run = 0;
    for (int line = last; line >= first; --line) {
        if (!LinesDone(last - line + first, first, last)) return;
        if (!isBlank(line)) {
            run = 0;
            continue;
        }
        if (duplicatesOnly && ++run <= keep) continue;
        remove[line - first] = 1;
    }
    LineEdits edits(ctrl, first, last);
    for (int line = first; line <= last; ++line)
        if (remove[line - first]) edits.Replace(src.data, starts[line - first], starts[line - first + 1], "", 0);
    UndoAction undo(ctrl);
    edits.Apply();
}

void TovView::ConvertLeadingSpaces(int first, int last) {
    if (!GetStc() || Send(SCI_GETREADONLY)) return;
    CScintillaCtrl& ctrl = GetCtrl();
    if (last < 0 || last >= ctrl.GetLineCount()) last = ctrl.GetLineCount() - 1;
    first = std::max(first, 0);
    if (first > last) return;
    const int width = std::max(1, static_cast<int>(Send(SCI_GETTABWIDTH)));
    const std::vector<int> starts = LineStarts(ctrl, first, last);
    const component::ByteSource src = ctrl.GetByteSource();
    LineEdits edits(ctrl, first, last);
    std::string tabs;
    for (int line = first; line <= last; ++line) {
        if (!LinesDone(line, first, last)) return;
        // Every complete run of `width` spaces at the line's start becomes a
        // tab; a shorter rest and everything from the first other character on
        // stay.
        const int start = starts[line - first];
        const int next = starts[line - first + 1];
        int p = start;
        while (p < next && src.data[p] == ' ') ++p;
        const int runs = (p - start) / width;
        if (runs == 0) continue;
        tabs.assign(static_cast<size_t>(runs), '\t');
        edits.Replace(src.data, start, start + runs * width, tabs.data(), tabs.size());
    }
    UndoAction undo(ctrl);
    edits.Apply();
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
