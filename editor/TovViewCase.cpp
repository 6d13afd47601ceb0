// Case commands of the editor view: upper and lower case, capitalize,
// sentensize and invert case, on the selection (stream or rectangle) or, after
// the user agrees, on the whole document.
#include "editor/DocumentPrompt.h"
#include "editor/TovView.h"
#include "editor/TovViewCommon.h"
#include "res/ResStrings.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace tovcmd;

namespace {

bool IsAsciiLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLower(int c) { return c >= 'a' && c <= 'z'; }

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

void Upper(CScintillaCtrl& ctrl, int a, int b) {
    ctrl.SendMessage(SCI_SETSEL, static_cast<uptr_t>(a), b);
    ctrl.SendMessage(SCI_UPPERCASE);
}

// Lower-cases a..b, then raises the first character of the range and of every
// following word. Returns the change of the text length (case mappings outside
// ASCII may change a character's byte length).
int CapitalizeStep(CScintillaCtrl& ctrl, int a, int b) {
    if (a >= b) return 0;
    const int before = ctrl.GetLength();
    ctrl.SendMessage(SCI_SETSEL, static_cast<uptr_t>(a), b);
    ctrl.SendMessage(SCI_LOWERCASE);
    b += ctrl.GetLength() - before;
    int p = a;
    while (true) {
        // The whole first character, however many bytes it takes.
        const int next = static_cast<int>(ctrl.SendMessage(SCI_POSITIONAFTER, static_cast<uptr_t>(p)));
        const int length = ctrl.GetLength();
        Upper(ctrl, p, next);
        b += ctrl.GetLength() - length;
        ctrl.SendMessage(SCI_WORDRIGHT);
        const int q = ctrl.GetCurrentPos();
        if (q <= p || q >= b) break;
        p = q;
    }
    return ctrl.GetLength() - before;
}

// Inverts the case of the ASCII letters of a..b in one replacement.
void InvertStep(CScintillaCtrl& ctrl, int a, int b) {
    if (a >= b) return;
    std::string text = ctrl.GetTextRangeBytes(a, b);
    size_t first = std::string::npos, last = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char& c = text[i];
        if (IsAsciiUpper(static_cast<unsigned char>(c)))
            c = static_cast<char>(c - 'A' + 'a');
        else if (IsAsciiLower(static_cast<unsigned char>(c)))
            c = static_cast<char>(c - 'a' + 'A');
        else
            continue;
        if (first == std::string::npos) first = i;
        last = i;
    }
    if (first == std::string::npos) return;
    ctrl.SendMessage(SCI_SETTARGETSTART, static_cast<uptr_t>(a + static_cast<int>(first)));
    ctrl.SendMessage(SCI_SETTARGETEND, static_cast<uptr_t>(a + static_cast<int>(last) + 1));
    const std::string piece = text.substr(first, last - first + 1);
    ctrl.SendMessage(2194 /* SCI_REPLACETARGET */, piece.size(), reinterpret_cast<sptr_t>(piece.data()));
}

// The period rule of sentensize over positions from..to (to included): after a
// period the next letter is raised unless it already is upper case.
void SentensizeRun(CScintillaCtrl& ctrl, int from, int to) {
    const int length = ctrl.GetLength();
    bool afterPeriod = false;
    for (int p = std::max(from, 0); p <= to && p < length; ++p) {
        const int c = ctrl.GetCharAt(p) & 0xFF;
        if (c == '.') {
            afterPeriod = true;
        } else if (afterPeriod && IsAsciiUpper(c)) {
            afterPeriod = false;
        } else if (afterPeriod && IsAsciiLower(c)) {
            Upper(ctrl, p, p + 1);
            afterPeriod = false;
        }
    }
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
    int s = ctrl.GetSelectionStart();
    int e = ctrl.GetSelectionEnd();
    bool rectangle = ctrl.SendMessage(SCI_SELECTIONISRECTANGLE) != 0;
    if (s == e) {
        if (!ConfirmWholeDocument(question)) return;
        s = 0;
        e = ctrl.GetLength();
        rectangle = false;
    }
    step(ctrl, s, e, rectangle);
}

void TovView::UpperCase() {
    ApplyCaseCommand("Convert whole document to uppercase?", [](CScintillaCtrl& ctrl, int s, int e, bool) {
        if (ctrl.GetSelectionStart() == ctrl.GetSelectionEnd()) {
            ctrl.SendMessage(SCI_SETANCHOR, static_cast<uptr_t>(s));
            ctrl.SendMessage(SCI_SETCURRENTPOS, static_cast<uptr_t>(e));
        }
        ctrl.SendMessage(SCI_UPPERCASE);
    });
}

void TovView::LowerCase() {
    ApplyCaseCommand("Convert whole document to lowercase?", [](CScintillaCtrl& ctrl, int s, int e, bool) {
        if (ctrl.GetSelectionStart() == ctrl.GetSelectionEnd()) {
            ctrl.SendMessage(SCI_SETANCHOR, static_cast<uptr_t>(s));
            ctrl.SendMessage(SCI_SETCURRENTPOS, static_cast<uptr_t>(e));
        }
        ctrl.SendMessage(SCI_LOWERCASE);
    });
}

void TovView::Capitalize() {
    ApplyCaseCommand("Capitalize whole document?", [](CScintillaCtrl& ctrl, int s, int e, bool rectangle) {
        UndoAction undo(ctrl);
        if (rectangle) {
            int shift = 0;
            for (const auto& piece : RectanglePieces(ctrl, s, e))
                shift += CapitalizeStep(ctrl, piece.first + shift, piece.second + shift);
            Reselect(ctrl, true, s, e + shift);
        } else {
            e += CapitalizeStep(ctrl, s, e);
            Reselect(ctrl, false, s, e);
        }
    });
}

void TovView::Sentensize() {
    ApplyCaseCommand("Sentensize whole document?", [](CScintillaCtrl& ctrl, int s, int e, bool rectangle) {
        UndoAction undo(ctrl);
        // The first letter of the range starts a sentence when the nearest period
        // or letter before the range is a period.
        int i = s;
        while (i < e && !IsAsciiLetter(ctrl.GetCharAt(i) & 0xFF)) ++i;
        if (i < e) {
            for (int p = s - 1; p >= 0; --p) {
                const int c = ctrl.GetCharAt(p) & 0xFF;
                if (c == '.') {
                    if (IsAsciiLower(ctrl.GetCharAt(i) & 0xFF)) Upper(ctrl, i, i + 1);
                    break;
                }
                if (IsAsciiLetter(c)) break;
            }
        }
        if (rectangle) {
            for (const auto& piece : RectanglePieces(ctrl, s, e)) SentensizeRun(ctrl, piece.first, piece.second - 1);
        } else {
            SentensizeRun(ctrl, s - 1, e);
        }
        Reselect(ctrl, rectangle, s, e);
    });
}

void TovView::InvertCase() {
    ApplyCaseCommand("Convert whole document to invert case?", [](CScintillaCtrl& ctrl, int s, int e, bool rectangle) {
        UndoAction undo(ctrl);
        if (rectangle) {
            for (const auto& piece : RectanglePieces(ctrl, s, e)) InvertStep(ctrl, piece.first, piece.second);
        } else {
            InvertStep(ctrl, s, e);
        }
        Reselect(ctrl, rectangle, s, e);
    });
}
