// Case commands of the editor view: upper and lower case, capitalize,
// sentensize and invert case, on the selection (stream or rectangle) or, after
// the user agrees, on the whole document.
#include "editor/DocumentPrompt.h"
#include "editor/Encoding.h"
#include "editor/LongOperation.h"
#include "editor/TovView.h"
#include "editor/TovViewCommon.h"
#include "platform/Clipboard.h"
#include "platform/TextCase.h"
#include "res/ResStrings.h"

#include <wx/stc/stc.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace tovcmd;

namespace {

using platform::CaseChange;

// The pieces of a rectangular selection, one per line, in document order.
std::vector<std::pair<int, int>> RectanglePieces(CScintillaCtrl& ctrl, int s, int e) {
    const int firstLine = ctrl.LineFromPosition(s);
    const int lastLine = GetSelectionEndLine(ctrl);
    const int colS = static_cast<int>(ctrl.SendMessage(SCI_GETCOLUMN, static_cast<uptr_t>(s)));
    const int colE = static_cast<int>(ctrl.SendMessage(SCI_GETCOLUMN, static_cast<uptr_t>(e)));
    std::vector<std::pair<int, int>> pieces;
    for (int line = firstLine; line <= lastLine; ++line) {
        const int a = static_cast<int>(ctrl.SendMessage(SCI_FINDCOLUMN, static_cast<uptr_t>(line), colS));
        const int b = static_cast<int>(ctrl.SendMessage(SCI_FINDCOLUMN, static_cast<uptr_t>(line), colE));
        pieces.emplace_back(std::min(a, b), std::max(a, b));
    }
    return pieces;
}

void Reselect(CScintillaCtrl& ctrl, bool rectangle, int s, int e) {
    if (rectangle) {
        ctrl.SendMessage(SCI_GOTOPOS, static_cast<uptr_t>(s));
        ctrl.SendMessage(SCI_SETSELECTIONMODE, 1);
        ctrl.SendMessage(SCI_SETCURRENTPOS, static_cast<uptr_t>(e));
        ctrl.SendMessage(SCI_CANCEL);
    } else {
        // The caret goes to the end without the component copying the whole
        // selection into the primary selection at once (a second for ten
        // megabytes); it is offered instead and made when it is pasted.
        ctrl.SendMessage(SCI_GOTOPOS, static_cast<uptr_t>(s));
        ctrl.SendMessage(SCI_SETSELECTIONNCARET, 0, e);
        ctrl.SendMessage(SCI_CHOOSECARETX);
        if (e > s && ctrl.GetControl()) {
            wxWeakRef<wxStyledTextCtrl> stc(ctrl.GetControl());
            platform::OfferPrimaryText([stc]() -> std::string {
                if (!stc) return std::string();
                const wxCharBuffer bytes = stc->GetTextRangeRaw(stc->GetSelectionStart(), stc->GetSelectionEnd());
                return ComponentBytesToText(bytes.data(), bytes.length());
            });
        }
    }
}

// Whether the nearest period or letter before `s` is a period: the first letter
// of a range starting there begins a sentence.
bool SentenceStartsAt(CScintillaCtrl& ctrl, int s) {
    constexpr int kChunk = 4096;
    for (int end = s; end > 0;) {
        int start = std::max(0, end - kChunk);
        while (start > 0 && (ctrl.GetCharAt(start) & 0xC0) == 0x80) --start;
        const std::string text = ctrl.GetTextRangeBytes(start, end);
        for (size_t i = text.size(); i-- > 0;) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
            if (text[i] == '.') return true;
            if (platform::IsLetterAt(text, i)) return false;
        }
        end = start;
    }
    return false;
}

// The bytes of a..b, read where the component keeps them (no copy); valid
// until the next edit or the next time the events are processed.
std::string_view RangeBytes(CScintillaCtrl& ctrl, int a, int b) {
    return b > a ? std::string_view(ctrl.GetRangePointer(a, b - a), static_cast<size_t>(b - a)) : std::string_view();
}

// The case change of a..b into `out`, a part at a time when it is long, each
// part ending after a line end (no word runs across one), while reporting to
// the long operation the command runs in (`done` of `total` bytes before this
// range). False once that was cancelled.
bool ChangeCaseInParts(CScintillaCtrl& ctrl, int a, int b, CaseChange change, bool* afterPeriod, std::string& out,
                       size_t done, size_t total) {
    const size_t kPart = 1 << 20;
    const size_t size = static_cast<size_t>(b - a);
    LongOperation* progress = LongOperation::Current();
    out.clear();
    if (!progress || size <= kPart) {
        platform::AppendChangedCase(out, RangeBytes(ctrl, a, b), change, afterPeriod);
        return !progress || progress->Step(done + size, total);
    }
    out.reserve(size + size / 8);
    for (size_t at = 0; at < size;) {
        // Processing the events may have moved the text: it is read again after.
        if (!progress->Step(done + at, total)) return false;
        const std::string_view text = RangeBytes(ctrl, a, b);
        size_t end = std::min(size, at + kPart);
        if (end < size) {
            const size_t lineEnd = text.find('\n', end);
            end = lineEnd == std::string_view::npos ? size : lineEnd + 1;
        }
        platform::AppendChangedCase(out, text.substr(at, end - at), change, afterPeriod);
        at = end;
    }
    return true;
}

// The stretches of a..b that may each be replaced at once without taking a
// marker (a bookmark) off its line: every marked line alone, and the lines
// between marked lines, leaving out the line ends before and after a marked
// line (a case change keeps line ends as they are). A replacement that
// deletes a line start merges that line's markers into the line where it
// starts, and text put in at the start of a line takes that line's markers
// past the lines it adds; with these stretches neither can reach a marker.
std::vector<std::pair<int, int>> StretchesKeepingMarkers(CScintillaCtrl& ctrl, int a, int b) {
    std::vector<std::pair<int, int>> stretches;
    const int lineCount = ctrl.GetLineCount();
    const int lastLine = ctrl.LineFromPosition(b);
    int from = a;
    for (int line = static_cast<int>(ctrl.SendMessage(SCI_MARKERNEXT, static_cast<uptr_t>(ctrl.LineFromPosition(a)), -1));
         line >= 0 && line <= lastLine && from < b;
         line = static_cast<int>(ctrl.SendMessage(SCI_MARKERNEXT, static_cast<uptr_t>(line + 1), -1))) {
        const int start = ctrl.PositionFromLine(line);
        if (start > a) {
            const int before = std::min(b, ctrl.GetLineEndPosition(line - 1));
            if (before > from) stretches.emplace_back(from, before);
        }
        const int marked = std::max(a, start), markedEnd = std::min(b, ctrl.GetLineEndPosition(line));
        if (markedEnd > marked) stretches.emplace_back(marked, markedEnd);
        from = line + 1 < lineCount ? ctrl.PositionFromLine(line + 1) : ctrl.GetLength();
    }
    if (from < b) stretches.emplace_back(from, b);
    return stretches;
}

// Changes the case of s..e (each piece of a rectangle, or the stream) and
// selects the changed range again. The new text is worked out first, so a
// cancelled long change changes nothing.
void ChangeCaseOfRange(CScintillaCtrl& ctrl, int s, int e, bool rectangle, CaseChange change) {
    std::vector<std::pair<int, int>> pieces = rectangle ? RectanglePieces(ctrl, s, e) : StretchesKeepingMarkers(ctrl, s, e);
    if (pieces.empty()) return;
    const bool sentence = change == CaseChange::Sentence;
    bool afterPeriod = sentence && SentenceStartsAt(ctrl, pieces.front().first);
    size_t total = 0, done = 0;
    for (const auto& piece : pieces) total += static_cast<size_t>(piece.second - piece.first);
    struct Change {
        int a, b;
        std::string text;
        bool changed;
    };
    std::vector<Change> changes;
    changes.reserve(pieces.size() + 1);
    const bool firstStartsSentence = afterPeriod;
    for (const auto& [a, b] : pieces) {
        Change c{a, b, std::string(), false};
        // Each piece of a rectangle starts a sentence of its own.
        if (rectangle) afterPeriod = changes.empty() && firstStartsSentence;
        if (!ChangeCaseInParts(ctrl, a, b, change, &afterPeriod, c.text, done, total)) return;
        c.changed = c.text != RangeBytes(ctrl, a, b);
        done += static_cast<size_t>(b - a);
        changes.push_back(std::move(c));
    }
    if (sentence && !rectangle && afterPeriod && e < ctrl.GetLength()) {
        // A period at the end of the selection raises the letter after it.
        const int after = static_cast<int>(ctrl.SendMessage(SCI_POSITIONAFTER, static_cast<uptr_t>(e)));
        const std::string next = ctrl.GetTextRangeBytes(e, after);
        std::string text = platform::ChangeCase(next, change, &afterPeriod);
        const bool changed = text != next;
        changes.push_back({e, after, std::move(text), changed});
    }
    int shift = 0;
    for (const Change& c : changes)
        if (c.b <= e) shift += static_cast<int>(c.text.size()) - (c.b - c.a);
    UndoAction undo(ctrl);
    // From the last piece to the first, so that the earlier positions stay valid.
    for (auto c = changes.rbegin(); c != changes.rend(); ++c)
        if (c->changed) ctrl.BulkReplace(c->a, c->b, c->text.data(), c->text.size());
    Reselect(ctrl, rectangle, s, e + shift);
}

}  // namespace

bool TovView::ConfirmWholeDocument(const wxString& question) {
    return GetDocumentPrompt().Ask(question, wxString(), wxYES_NO | wxICON_QUESTION, LoadResString(IDS_BTN_CONVERT),
                                   LoadResString(IDS_BTN_CANCEL)) == wxID_YES;
}

// Runs `step` (ctrl, s, e, rectangle) on the selection, or on the whole text
// once the user agreed.
template <typename Step>
void TovView::ApplyCaseCommand(const wxString& question, Step step) {
    if (!GetStc()) return;
    CScintillaCtrl& ctrl = GetCtrl();
    const int s = ctrl.GetSelectionStart();
    const int e = ctrl.GetSelectionEnd();
    if (s != e) {
        step(ctrl, s, e, ctrl.SendMessage(SCI_SELECTIONISRECTANGLE) != 0);
        return;
    }
    if (!ConfirmWholeDocument(question)) return;
    // The whole text shows its progress when it takes long, and can be
    // cancelled until it is replaced.
    LongOperation progress("Changing case...", true);
    step(ctrl, 0, ctrl.GetLength(), false);
}

void TovView::UpperCase() {
    ApplyCaseCommand("Convert whole document to uppercase?", [](CScintillaCtrl& ctrl, int s, int e, bool rectangle) {
        ChangeCaseOfRange(ctrl, s, e, rectangle, CaseChange::Upper);
    });
}

void TovView::LowerCase() {
    ApplyCaseCommand("Convert whole document to lowercase?", [](CScintillaCtrl& ctrl, int s, int e, bool rectangle) {
        ChangeCaseOfRange(ctrl, s, e, rectangle, CaseChange::Lower);
    });
}

void TovView::Capitalize() {
    ApplyCaseCommand("Capitalize whole document?", [](CScintillaCtrl& ctrl, int s, int e, bool rectangle) {
        ChangeCaseOfRange(ctrl, s, e, rectangle, CaseChange::Capitalize);
    });
}

void TovView::Sentensize() {
    ApplyCaseCommand("Sentensize whole document?", [](CScintillaCtrl& ctrl, int s, int e, bool rectangle) {
        ChangeCaseOfRange(ctrl, s, e, rectangle, CaseChange::Sentence);
    });
}

void TovView::InvertCase() {
    ApplyCaseCommand("Convert whole document to invert case?", [](CScintillaCtrl& ctrl, int s, int e, bool rectangle) {
        ChangeCaseOfRange(ctrl, s, e, rectangle, CaseChange::Invert);
    });
}
