/*
 * Decides where the main window's editing commands and pane keys go, based on the control holding
 * the keyboard focus. Classify sorts the focus into one of three cases: the document's own
 * handling, an editable text entry, or the nearest ancestor implementing IFocusCommandTarget. The
 * three public functions each classify afresh, then run the command, set its enabled state, or
 * pass on a key. Text entries are driven through wxTextEntry directly, and CanRunOnText checks
 * each command before it runs.
 */
#include "controls/FocusCommands.h"

#include "core/CommandIds.h"

#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace focus_commands {
namespace {

// What the focus is, as far as the main window's commands are concerned.
struct FocusKind {
    bool document = true;               // the commands go to the document
    wxTextEntry* text = nullptr;        // a text box edits itself
    IFocusCommandTarget* target = nullptr;
};

bool Inside(wxWindow* window, wxWindow* container)
{
    // Parents are walked only up to the first top-level window, so a dialog's controls never count
    // as inside a container of the window that owns the dialog.
    for (wxWindow* w = window; w; w = w->GetParent()) {
        if (w == container)
            return true;
        if (w->IsTopLevel())
            break;
    }
    return false;
}

wxTextEntry* EditableText(wxWindow* window)
{
    auto* entry = dynamic_cast<wxTextEntry*>(window);
    if (!entry)
        return nullptr;
    // A drop-down list without an edit field has no text of its own to edit.
    if (auto* combo = dynamic_cast<wxComboBox*>(window); combo && combo->HasFlag(wxCB_READONLY))
        return nullptr;
    return entry;
}

FocusKind Classify(wxWindow* focus, wxWindow* documentArea)
{
    FocusKind kind;
    // Without a document area there is no frame to compare against, so everything stays with the
    // document.
    wxWindow* frame = documentArea ? wxGetTopLevelParent(documentArea) : nullptr;
    // No focus, the main window itself, the document windows, or another window
    // (a dialog, a floating pane) that the main window's commands never reach
    // by keys: the document's own handling.
    if (!focus || focus->IsTopLevel() || !frame || wxGetTopLevelParent(focus) != frame ||
        Inside(focus, documentArea))
        return kind;
    kind.document = false;
    kind.text = EditableText(focus);
    if (kind.text)
        return kind;
    // The nearest ancestor that implements the interface wins, and the search stops below the
    // top-level window.
    for (wxWindow* w = focus; w && !w->IsTopLevel(); w = w->GetParent()) {
        if (auto* target = dynamic_cast<IFocusCommandTarget*>(w)) {
            kind.target = target;
            break;
        }
    }
    return kind;
}

bool CanRunOnText(wxTextEntry& text, int command)
{
    switch (command) {
    case cmd::ID_EDIT_UNDO: return text.CanUndo();
    case cmd::ID_EDIT_REDO: return text.CanRedo();
    case cmd::ID_EDIT_CUT: return text.CanCut();
    case cmd::ID_EDIT_COPY: return text.CanCopy();
    case cmd::ID_EDIT_PASTE: return text.CanPaste();
    case cmd::ID_EDIT_CLEAR: {
        long from = 0, to = 0;
        text.GetSelection(&from, &to);
        // Delete needs something to remove: a selection, or a character after the caret. In "abc"
        // with the caret at 3 and nothing selected, it is disabled.
        return text.IsEditable() && (from != to || text.GetInsertionPoint() < text.GetLastPosition());
    }
    case cmd::ID_EDIT_SELECT_ALL:
    case cmd::ID_EDIT_SELECT_ALL_VIEW: return text.GetLastPosition() > 0;
    default: return false;
    }
}

void RunOnText(wxTextEntry& text, int command)
{
    // Each command runs only when its check passes, so the enabled state and the run agree.
    if (!CanRunOnText(text, command))
        return;
    switch (command) {
    case cmd::ID_EDIT_UNDO: text.Undo(); break;
    case cmd::ID_EDIT_REDO: text.Redo(); break;
    case cmd::ID_EDIT_CUT: text.Cut(); break;
    case cmd::ID_EDIT_COPY: text.Copy(); break;
    case cmd::ID_EDIT_PASTE: text.Paste(); break;
    case cmd::ID_EDIT_CLEAR: {
        long from = 0, to = 0;
        text.GetSelection(&from, &to);
        // With no selection, one character after the caret is removed, as the Delete key does.
        if (from == to) {
            from = text.GetInsertionPoint();
            to = from + 1;
        }
        text.Remove(from, to);
        break;
    }
    case cmd::ID_EDIT_SELECT_ALL:
    case cmd::ID_EDIT_SELECT_ALL_VIEW: text.SelectAll(); break;
    default: break;
    }
}

}  // namespace

bool IsEditCommand(int command)
{
    switch (command) {
    case cmd::ID_EDIT_UNDO:
    case cmd::ID_EDIT_REDO:
    case cmd::ID_EDIT_CUT:
    case cmd::ID_EDIT_COPY:
    case cmd::ID_EDIT_PASTE:
    case cmd::ID_EDIT_CLEAR:
    case cmd::ID_EDIT_SELECT_ALL:
    case cmd::ID_EDIT_SELECT_ALL_VIEW: return true;
    default: return false;
    }
}

bool RunEditCommand(wxWindow* focus, wxWindow* documentArea, int command)
{
    if (!IsEditCommand(command))
        return false;
    const FocusKind kind = Classify(focus, documentArea);
    if (kind.document)
        return false;
    if (kind.text) {
        RunOnText(*kind.text, command);
    } else if (kind.target && kind.target->HasEditCommand(focus, command)) {
        if (kind.target->CanRunEditCommand(focus, command))
            kind.target->RunEditCommand(focus, command);
    }
    return true;
}

bool UpdateEditCommand(wxWindow* focus, wxWindow* documentArea, wxUpdateUIEvent& event)
{
    const int command = event.GetId();
    if (!IsEditCommand(command))
        return false;
    const FocusKind kind = Classify(focus, documentArea);
    if (kind.document)
        return false;
    if (kind.text)
        event.Enable(CanRunOnText(*kind.text, command));
    else if (kind.target && kind.target->HasEditCommand(focus, command))
        event.Enable(kind.target->CanRunEditCommand(focus, command));
    else
        event.Enable(false);
    return true;
}

bool HandleOwnKey(wxWindow* focus, wxWindow* documentArea, const wxKeyEvent& event)
{
    const FocusKind kind = Classify(focus, documentArea);
    // A focused text box never passes keys to a target, even to one among its parents.
    return !kind.document && !kind.text && kind.target && kind.target->HandleOwnKey(focus, event);
}

}  // namespace focus_commands
