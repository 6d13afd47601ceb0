#include "editor/ViewStatus.h"

#include "editor/QuilletEditorView.h"
#include "core/CommandIds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace editor {

namespace {

// Characters between two points of a line whose columns are kept: a status
// update after a move or an edit counts at most about this many.
constexpr int kColumnSpacing = 16384;
// The most bytes a character takes.
constexpr int kLongestCharacter = 4;
// Lines whose points are kept.
constexpr size_t kLinesKept = 4;

}  // namespace

CaretColumns::Line& CaretColumns::LineAt(int lineStart) {
    auto found = std::find_if(m_lines.begin(), m_lines.end(),
                              [lineStart](const Line& line) { return line.marks.front().pos == lineStart; });
    if (found == m_lines.end()) {
        if (m_lines.size() >= kLinesKept)
            m_lines.pop_back();
        Line line;
        line.marks.push_back(Known{lineStart, 0});
        m_lines.insert(m_lines.begin(), std::move(line));
    } else if (found != m_lines.begin()) {
        std::rotate(m_lines.begin(), found, found + 1);
    }
    return m_lines.front();
}

void CaretColumns::TextChanged(int position) {
    for (auto line = m_lines.begin(); line != m_lines.end();) {
        // Before a line's start, its start may move: the line goes. From its
        // start on, what is known before the change stays; the point at the
        // change goes too, as the bytes after it may now continue a character
        // begun before it. The start itself stays column 0 (a line that starts
        // elsewhere now is looked up by its new start).
        if (position < line->marks.front().pos) {
            line = m_lines.erase(line);
            continue;
        }
        while (line->marks.size() > 1 && line->marks.back().pos >= position)
            line->marks.pop_back();
        if (line->last.pos >= position)
            line->last = Known{-1, 0};
        ++line;
    }
}

long CaretColumns::Column(CScintillaCtrl& ctrl, int pos) {
    const void* document = reinterpret_cast<const void*>(ctrl.SendMessage(SCI_GETDOCPOINTER));
    const int codePage = static_cast<int>(ctrl.SendMessage(SCI_GETCODEPAGE));
    const int tabWidth = std::max(1, static_cast<int>(ctrl.SendMessage(SCI_GETTABWIDTH)));
    const int line = static_cast<int>(ctrl.SendMessage(SCI_LINEFROMPOSITION, static_cast<uptr_t>(pos)));
    const int lineStart = static_cast<int>(ctrl.SendMessage(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line)));
    if (document != m_document || codePage != m_codePage || tabWidth != m_tabWidth) {
        m_document = document;
        m_codePage = codePage;
        m_tabWidth = tabWidth;
        m_lines.clear();
    }
    Line& known = LineAt(lineStart);
    // Inside the line's end (between CR and LF) the column is the end's.
    const int lineEnd = static_cast<int>(ctrl.SendMessage(SCI_GETLINEENDPOSITION, static_cast<uptr_t>(line)));
    const int target = std::max(lineStart, std::min(pos, lineEnd));
    auto after = std::upper_bound(known.marks.begin(), known.marks.end(), target,
                                  [](int p, const Known& mark) { return p < mark.pos; });
    Known from = *(after - 1);
    if (known.last.pos > from.pos && known.last.pos <= target)
        from = known.last;
    if (from.pos == target)
        return from.column;
    long column = from.column;
    int i = from.pos;
    while (i < target) {
        const auto* bytes = reinterpret_cast<const char*>(
            ctrl.SendMessage(SCI_GETRANGEPOINTER, static_cast<uptr_t>(i), target - i));
        const char* tab = bytes ? static_cast<const char*>(std::memchr(bytes, '\t', static_cast<size_t>(target - i)))
                                : nullptr;
        const int stop = tab ? i + static_cast<int>(tab - bytes) : target;
        // A long stretch without tabs is walked a spacing at a time, leaving
        // its points behind.
        while (stop - i > kLongestCharacter * kColumnSpacing) {
            const int next = static_cast<int>(ctrl.SendMessage(SCI_POSITIONRELATIVE, static_cast<uptr_t>(i), kColumnSpacing));
            if (next <= i || next > stop)
                break;
            column += kColumnSpacing;
            i = next;
            if (i > known.marks.back().pos)
                known.marks.push_back(Known{i, column});
        }
        column += static_cast<long>(ctrl.SendMessage(SCI_COUNTCHARACTERS, static_cast<uptr_t>(i), stop));
        i = stop;
        if (!tab)
            break;
        column = (column / tabWidth + 1) * tabWidth;
        ++i;
        if (i - known.marks.back().pos >= kColumnSpacing)
            known.marks.push_back(Known{i, column});
    }
    // A target inside a character (never the caret, as a rule) counts that
    // character, as the component does, and is not kept as a point.
    const int before = static_cast<int>(ctrl.SendMessage(SCI_POSITIONBEFORE, static_cast<uptr_t>(target)));
    if (ctrl.SendMessage(SCI_POSITIONAFTER, static_cast<uptr_t>(before)) != target)
        return column + 1;
    known.last = Known{target, column};
    return column;
}

wxString EolModeText(int mode) {
    switch (mode) {
    case 0: return "Dos";
    case 1: return "Mac";
    case 2: return "UNIX";
    default: return wxString();
    }
}

wxString EncodingText(int code) {
    switch (code) {
    case 1: return "UCS-2BE";
    case 2: return "UCS-2LE";
    case 3:
    case 4: return "UTF-8";
    default: return "ANSI";
    }
}

bool ViewStatus::PaneText(int paneId, wxString& text) const {
    switch (paneId) {
    case cmd::ID_INDICATOR_EOL: text = eol; return true;
    case cmd::ID_INDICATOR_READ_ONLY: text = readOnly; return true;
    case cmd::ID_INDICATOR_POSITION: text = position; return true;
    case cmd::ID_INDICATOR_FOLD_LEVEL: text = foldLevel; return true;
    case cmd::ID_INDICATOR_ENCODING: text = encoding; return true;
    case cmd::ID_INDICATOR_ZOOM:
        if (!hasZoom) return false;
        text = zoom;
        return true;
    case cmd::ID_INDICATOR_VIEW:
        if (!hasLanguage) return false;
        text = language;
        return true;
    default: return false;
    }
}

ViewStatus PullViewStatus(TovView& view) {
    ViewStatus status;
    if (!view.GetStc()) return status;
    CScintillaCtrl& ctrl = view.GetCtrl();
    status.eol = EolModeText(ctrl.GetEOLMode());
    status.readOnly = ctrl.SendMessage(SCI_GETREADONLY) ? "RO" : "RW";
    const int pos = ctrl.GetCurrentPos();
    const int line = ctrl.LineFromPosition(pos);
    // Asked at every idle time: counted only when the caret or the text moved.
    const long column = view.GetCaretColumns().Column(ctrl, pos);
    // Read after every keystroke: formatted without wx's wide-string printf.
    char text[96];
    std::snprintf(text, sizeof text, "ln %ld, col %ld, pos %ld", static_cast<long>(line) + 1, column + 1,
                  static_cast<long>(pos));
    status.position = wxString::FromAscii(text);
    const int level = static_cast<int>(ctrl.SendMessage(SCI_GETFOLDLEVEL, line)) & 0xFFF;
    std::snprintf(text, sizeof text, "lv %d", level - 1024);
    status.foldLevel = wxString::FromAscii(text);
    status.encoding = EncodingText(view.GetEncoding());
    // The zoom and language panes are the view's own update handlers.
    wxUpdateUIEvent zoomEvent(cmd::ID_INDICATOR_ZOOM);
    view.OnUpdateZoomPane(zoomEvent);
    status.hasZoom = zoomEvent.GetSetText();
    status.zoom = zoomEvent.GetText();
    if (auto* editorView = wxDynamicCast(&view, CQuilletEditorView)) {
        wxUpdateUIEvent languageEvent(cmd::ID_INDICATOR_VIEW);
        editorView->OnUpdateLanguagePane(languageEvent);
        status.hasLanguage = languageEvent.GetSetText();
        status.language = languageEvent.GetText();
    }
    return status;
}

bool PullViewStatus(wxView* view, ViewStatus& status) {
    auto* tov = wxDynamicCast(view, TovView);
    if (!tov || !tov->GetStc()) return false;
    status = PullViewStatus(*tov);
    return true;
}

}  // namespace editor
