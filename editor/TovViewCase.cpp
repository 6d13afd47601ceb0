// Case commands of the editor view: upper and lower case, capitalize,
// sentensize and invert case, on the selection (stream or rectangle) or, after
// the user agrees, on the whole document.
#include "editor/DocumentPrompt.h"
#include "editor/LongOperation.h"
#include "editor/TovView.h"
#include "editor/TovViewCommon.h"
#include "platform/TextCase.h"
#include "res/ResStrings.h"

#include <algorithm>
#include <functional>
#include <string>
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
        ctrl.SendMessage(SCI_GOTOPOS, static_cast<uptr_t>(s));
        ctrl.SendMessage(SCI_SETCURRENTPOS, static_cast<uptr_t>(e));
    }
}

// Replaces a..b with `text` in one step when it differs; returns the change of
// the text length (a case mapping may change a character's byte length).
int ReplaceRange(CScintillaCtrl& ctrl, int a, int b, const std::string& text, const std::string& old) {
    if (text == old) return 0;
    ctrl.SendMessage(SCI_SETTARGETSTART, static_cast<uptr_t>(a));
    ctrl.SendMessage(SCI_SETTARGETEND, static_cast<uptr_t>(b));
    ctrl.SendMessage(2194 /* SCI_REPLACETARGET */, text.size(), reinterpret_cast<sptr_t>(text.data()));
    return static_cast<int>(text.size()) - (b - a);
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

// The case change of a long text, a part at a time, each part ending after a
// line end (no word runs across one), while reporting to the long operation
// the command runs in. False once that was cancelled.
bool ChangeCaseInParts(const std::string& old, CaseChange change, bool* afterPeriod, std::string& out) {
    const size_t kPart = 1 << 20;
    LongOperation* progress = LongOperation::Current();
    if (!progress || old.size() <= kPart) {
        out = platform::ChangeCase(old, change, afterPeriod);
        return true;
    }
    out.clear();
    out.reserve(old.size() + old.size() / 8);
    for (size_t at = 0; at < old.size();) {
        if (!progress->Step(at, old.size())) return false;
        size_t end = std::min(old.size(), at + kPart);
        if (end < old.size()) {
            const size_t lineEnd = old.find('\n', end);
            end = lineEnd == std::string::npos ? old.size() : lineEnd + 1;
        }
        out += platform::ChangeCase(old.substr(at, end - at), change, afterPeriod);
        at = end;
    }
    return true;
}

// Changes the case of s..e (each piece of a rectangle, or the stream) with one
// replacement per piece, and selects the changed range again. A cancelled long
// change changes nothing.
void ChangeCaseOfRange(CScintillaCtrl& ctrl, int s, int e, bool rectangle, CaseChange change) {
    UndoAction undo(ctrl);
    std::vector<std::pair<int, int>> pieces;
    if (rectangle) pieces = RectanglePieces(ctrl, s, e);
    else pieces.emplace_back(s, e);
    const bool sentence = change == CaseChange::Sentence;
    const bool firstStartsSentence = sentence && SentenceStartsAt(ctrl, pieces.front().first);
    int shift = 0;
    // From the last piece to the first, so that the earlier positions stay valid.
    for (size_t i = pieces.size(); i-- > 0;) {
        const int a = pieces[i].first;
        const int b = pieces[i].second;
        bool afterPeriod = i == 0 && firstStartsSentence;
        const std::string old = ctrl.GetTextRangeBytes(a, b);
        std::string text;
        if (!ChangeCaseInParts(old, change, &afterPeriod, text)) return;
        if (sentence && !rectangle && afterPeriod && b < ctrl.GetLength()) {
            // A period at the end of the selection raises the letter after it.
            const int after = static_cast<int>(ctrl.SendMessage(SCI_POSITIONAFTER, static_cast<uptr_t>(b)));
            const std::string next = ctrl.GetTextRangeBytes(b, after);
            ReplaceRange(ctrl, a, after, text + platform::ChangeCase(next, change, &afterPeriod), old + next);
        } else {
            ReplaceRange(ctrl, a, b, text, old);
        }
        shift += static_cast<int>(text.size()) - (b - a);
    }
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
