#include "component/Placeholders.h"

#include "component/ScintillaCtrl.h"

#include <map>
#include <unordered_map>

namespace component {

namespace {

constexpr int kHeaderFlag = 0x2000;
constexpr int kLevelNumber = 0xFFF;

// Texts handed to the component, per control and line.
using ShownTexts = std::map<int, std::string>;
std::unordered_map<const wxWindow*, ShownTexts>& Shown() {
    static std::unordered_map<const wxWindow*, ShownTexts> shown;
    return shown;
}

// A deletion that starts on a line hidden by a collapsed fold and ends on a
// shown line (Backspace at the start of the line after the fold) would join
// the shown text to the hidden closing line, and it would vanish from the
// screen with it: the fold opens first.
void OpenFoldBeforeJoin(CScintillaCtrl& ctrl, const wxStyledTextEvent& e) {
    if (!(e.GetModificationType() & wxSTC_MOD_BEFOREDELETE) || !ctrl.GetPlaceholderMode())
        return;
    const int pos = e.GetPosition();
    const int startLine = ctrl.LineFromPosition(pos);
    const int endLine = ctrl.LineFromPosition(pos + e.GetLength());
    if (startLine == endLine || ctrl.SendMessage(SCI_GETLINEVISIBLE, static_cast<uptr_t>(startLine)) ||
        !ctrl.SendMessage(SCI_GETLINEVISIBLE, static_cast<uptr_t>(endLine)))
        return;
    ctrl.SendMessage(SCI_ENSUREVISIBLE, static_cast<uptr_t>(startLine));   // opens through the fold toggle
}

ShownTexts& ShownFor(CScintillaCtrl& ctrl) {
    wxStyledTextCtrl* stc = ctrl.GetControl();
    auto it = Shown().find(stc);
    if (it == Shown().end()) {
        it = Shown().emplace(stc, ShownTexts()).first;
        stc->Bind(wxEVT_STC_MODIFIED, [stc](wxStyledTextEvent& e) {
            e.Skip();
            if (CScintillaCtrl* owner = CScintillaCtrl::FromControl(stc))
                OpenFoldBeforeJoin(*owner, e);
        });
        stc->Bind(wxEVT_DESTROY, [stc](wxWindowDestroyEvent& e) {
            if (e.GetEventObject() == stc)
                Shown().erase(stc);
            e.Skip();
        });
    }
    return it->second;
}

int Level(CScintillaCtrl& ctrl, int line) {
    return static_cast<int>(ctrl.SendMessage(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line)));
}

bool IsVisibleCollapsedHeader(CScintillaCtrl& ctrl, int line) {
    return (Level(ctrl, line) & kHeaderFlag) && !ctrl.SendMessage(SCI_GETFOLDEXPANDED, static_cast<uptr_t>(line)) &&
           ctrl.SendMessage(SCI_GETLINEVISIBLE, static_cast<uptr_t>(line));
}

// Gives a collapsed header its display text. The component sets that text
// only together with a fold toggle, so the header is toggled open and shut
// again, after which the hidden lines and the collapsed state are put back
// exactly as the fold toggle of the control left them (it may hide one line
// more than the component's own rule, the line that closes the block).
void SetDisplayText(CScintillaCtrl& ctrl, int line, const std::string& text) {
    wxStyledTextCtrl* stc = ctrl.GetControl();
    const wxString wide = ctrl.CodePageToWide(text.c_str());
    const int last = GetLastChild(ctrl, line, -1, false, true);
    stc->Freeze();
    stc->ToggleFoldShowText(line, wide);   // opens
    stc->ToggleFoldShowText(line, wide);   // shuts
    ctrl.SendMessage(SCI_SETFOLDEXPANDED, static_cast<uptr_t>(line), 0);
    if (last > line)
        ctrl.SendMessage(SCI_HIDELINES, static_cast<uptr_t>(line + 1), last);
    stc->Thaw();
}

}  // namespace

std::string PlaceholderText(const CScintillaCtrl& ctrl, int kind) {
    if (ctrl.HasPlaceholderText(kind))
        return ctrl.GetPlaceholderText(kind);
    return ctrl.GetPlaceholderText(FOLDKIND_DEFAULT);
}

bool GetPlaceholderFold(CScintillaCtrl& ctrl, int line, PlaceholderFold& fold) {
    if (!ctrl.GetPlaceholderMode() || line < 0 || line >= static_cast<int>(ctrl.SendMessage(SCI_GETLINECOUNT)))
        return false;
    const int level = Level(ctrl, line);
    if (!(level & kHeaderFlag) || ctrl.SendMessage(SCI_GETFOLDEXPANDED, static_cast<uptr_t>(line)))
        return false;
    LineFoldData& data = ctrl.FoldData();
    fold.header = line;
    fold.kind = data.GetFoldKind(line);
    fold.foldStart = data.GetFoldStartPos(line);
    fold.last = GetLastChild(ctrl, line, level, false, true);
    fold.foldEnd = data.GetFoldEndPos(fold.last, (level & kLevelNumber) - 1024);
    fold.text = PlaceholderText(ctrl, fold.kind);
    return true;
}

void UpdatePlaceholders(CScintillaCtrl& ctrl, int first, int last) {
    wxStyledTextCtrl* stc = ctrl.GetControl();
    if (!stc)
        return;
    ShownTexts& shown = ShownFor(ctrl);
    if (!ctrl.GetPlaceholderMode()) {
        // The texts stay with their lines; they are just not drawn.
        stc->FoldDisplayTextSetStyle(wxSTC_FOLDDISPLAYTEXT_HIDDEN);
        stc->Refresh(false);
        return;
    }
    stc->FoldDisplayTextSetStyle(wxSTC_FOLDDISPLAYTEXT_BOXED);
    const int lineCount = static_cast<int>(ctrl.SendMessage(SCI_GETLINECOUNT));
    if (last < 0 || last >= lineCount)
        last = lineCount - 1;
    for (int line = first < 0 ? 0 : first; line <= last; ++line) {
        if (!IsVisibleCollapsedHeader(ctrl, line))
            continue;
        PlaceholderFold fold;
        if (!GetPlaceholderFold(ctrl, line, fold))
            continue;
        // Always set afresh: the component's texts move with inserted and
        // removed lines, and a line may have become another fold's header.
        SetDisplayText(ctrl, line, fold.text);
        shown[line] = fold.text;
    }
    stc->Refresh(false);
}

std::string ShownPlaceholder(CScintillaCtrl& ctrl, int line) {
    if (!ctrl.GetControl() || !ctrl.GetPlaceholderMode() || !IsVisibleCollapsedHeader(ctrl, line))
        return std::string();
    const ShownTexts& shown = ShownFor(ctrl);
    auto it = shown.find(line);
    return it != shown.end() ? it->second : std::string();
}

}  // namespace component
