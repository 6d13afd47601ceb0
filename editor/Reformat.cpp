/*
 * Reformats a range of lines of the editing control as one undo action: it trims trailing blanks,
 * removes blank lines, re-indents and converts between tabs and spaces, each step switched by
 * options copied from the application settings. ReformatHost does the steps, shows a progress
 * window and freezes drawing. Reformat runs the steps in a fixed order and moves the bar at each
 * quarter. OnReformat reformats the selection or the whole document, and ReformatClosedBlock
 * reformats the block that a just-typed closing brace ends.
 */
#include "editor/Reformat.h"

#include "controls/SmallDialogs.h"
#include "core/MessageBoxes.h"

#include "core/AppSettings.h"
#include "component/ScintillaCtrl.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace editor {

namespace {


// The raw value: the low 12 bits hold the level with a base of 1024, and callers here read the top
// 16 bits as the level the line hands down.
int FoldLevel(CScintillaCtrl& ctrl, int line) {
    return static_cast<int>(ctrl.Call(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line)));
}

}  // namespace

ReformatOptions ReformatOptions::FromSettings(const CAppSettings& settings) {
    ReformatOptions o;
    o.trimTrailingSpaces = settings.trimTrailingSpaces;
    o.trimTrailingTabs = settings.trimTrailingTabs;
    o.removeBlankLine = settings.removeBlankLine;
    o.removesduplicatedBlankLine = settings.removesduplicatedBlankLine;
    o.indentation = settings.indentation;
    o.skipIndentBlankLine = settings.skipIndentBlankLine;
    o.spaceTabConversion = settings.spaceTabConversion;
    return o;
}

struct ReformatHost::ProgressWindow {
    DlgProgressBar* window = nullptr;
};

void ReformatHost::BeginProgress() {
    // The position is reset so that any nonzero percent moves a new bar, while 0 is skipped.
    m_position = 0;
    wxWindow* owner = GetDialogParent();
    // The host owns this until EndProgress frees it, and SetProgress does nothing while it is
    // null.
    m_progress = new ProgressWindow;
    m_progress->window = new DlgProgressBar(owner);
    m_progress->window->SetText("Reformatting...");
    m_progress->window->Show();
    m_progress->window->Update();
}

void ReformatHost::SetProgress(int percent) {
    // The bar is only moved when the position changes.
    if (!m_progress || percent == m_position) return;
    m_position = percent;
    m_progress->window->SetPos(percent);
    m_progress->window->Update();
}

void ReformatHost::EndProgress() {
    if (!m_progress) return;
    // The filled bar stays on screen for 200 ms before it closes.
    wxMilliSleep(200);
    m_progress->window->Hide();
    m_progress->window->Destroy();
    delete m_progress;
    m_progress = nullptr;
}

void ReformatHost::SetRedraw(bool on) {
    wxWindow* window = GetCtrl().GetControl();
    if (!window) return;
    if (on) {
        // Thaw is only called on a frozen window, since freezes nest in wxWidgets.
        if (window->IsFrozen()) window->Thaw();
        window->Refresh();
        window->Update();
    } else {
        window->Freeze();
    }
}

void Reformat(ReformatHost& host, int first, int last, bool flag, const ReformatOptions& options) {
    CScintillaCtrl& ctrl = host.GetCtrl();
    // Only first is clamped. last is passed on as given, and OnReformat passes -1 for the whole
    // document.
    if (first < 0) first = 0;
    wxBusyCursor wait;
    host.SetRedraw(false);
    host.BeginProgress();
    // Every change of the steps below becomes a single undo step.
    ctrl.Call(SCI_BEGINUNDOACTION);
    if (options.trimTrailingSpaces || options.trimTrailingTabs) {
        host.TrimTrailingBlanks(first, last, options.trimTrailingTabs, options.trimTrailingSpaces);
    }
    host.SetProgress(25);
    // Removing all blank lines takes precedence over removing only duplicated ones.
    if (options.removeBlankLine) {
        host.RemoveBlankLines(first, last, false);
    } else if (options.removesduplicatedBlankLine) {
        host.RemoveBlankLines(first, last, true);
    }
    host.SetProgress(50);
    if (options.indentation) host.ReIndent(first, last, flag, options.skipIndentBlankLine);
    host.SetProgress(75);
    // A value of 1 converts one way and 2 the other. Any other value converts nothing.
    if (options.spaceTabConversion == 1) {
        host.ConvertTabsAndSpaces(first, last, true);
    } else if (options.spaceTabConversion == 2) {
        host.ConvertTabsAndSpaces(first, last, false);
    }
    ctrl.Call(SCI_ENDUNDOACTION);
    host.SetRedraw(true);
    host.SetProgress(100);
    host.EndProgress();
}

void OnReformat(ReformatHost& host, const ReformatOptions& options) {
    CScintillaCtrl& ctrl = host.GetCtrl();
    if (ctrl.GetSelectionStart() == ctrl.GetSelectionEnd()) {
        Reformat(host, 0, -1, false, options);
    } else {
        Reformat(host, ctrl.LineFromPosition(ctrl.GetSelectionStart()), GetSelectionEndLine(ctrl), false, options);
    }
}

void ReformatClosedBlock(ReformatHost& host, const ReformatOptions& options) {
    CScintillaCtrl& ctrl = host.GetCtrl();
    const int caret = ctrl.GetCurrentPos();
    const int line = ctrl.LineFromPosition(caret);
    // For example, a level of 0x402 gives depth 2.
    const int depth = (FoldLevel(ctrl, line) & 0xFFF) - 1024;
    // The depth the line above hands down: its end level when recorded, else this
    // line's own start level.
    int handedDown = 0;
    if (line > 0) {
        // For example, 0x04010402 above gives 0x401, so handedDown is 1. A zero top half falls
        // back to this line's own level.
        const int above = (FoldLevel(ctrl, line - 1) >> 16) & 0xFFFF;
        handedDown = (above != 0 ? above : (FoldLevel(ctrl, line) & 0xFFF)) - 1024;
    }
    int first;
    if (depth < handedDown) {
        // The brace closed a fold on this line.
        const int depthAbove = (FoldLevel(ctrl, line - 1) & 0xFFF) - 1024;
        // If the line above is deeper, the block starts at its fold parent. Otherwise it starts at
        // that line itself.
        first = depthAbove > depth ? static_cast<int>(ctrl.Call(SCI_GETFOLDPARENT, static_cast<uptr_t>(line - 1)))
                                   : line - 1;
    } else {
        // Styles ahead so the brace search can see the styles of the text it reads.
        host.StyleAheadForBrace();
        const int match = FindMatchingBraceOnLine(ctrl, caret - 1);
        // If the match is on this line, the brace closes nothing opened above, and only this line
        // is reformatted.
        first = match >= 0 && ctrl.LineFromPosition(match) == line
                    ? line
                    : static_cast<int>(ctrl.Call(SCI_GETFOLDPARENT, static_cast<uptr_t>(line)));
    }
    Reformat(host, first, line, true, options);
}

}  // namespace editor
