// Keys and editing commands follow the keyboard focus.
//
// The main window's shortcuts for editing commands (cut, copy, paste, delete,
// select all, undo, redo) act on the control that has the keyboard focus: a text
// box edits its own text, a pane list runs its own command, and only the
// document window edits the document. The toolkit looks the main window's
// shortcut table up before the focused control sees a key, so the main window
// asks here first.
#pragma once

class wxKeyEvent;
class wxUpdateUIEvent;
class wxWindow;

// A pane control with commands and keys of its own (the Explorer's file list,
// the FTP list). The window that implements it is the focused control or one of
// its parents.
class IFocusCommandTarget {
public:
    virtual ~IFocusCommandTarget() = default;

    // Runs the control's command for `event` when the key is one of its own (the
    // keys its context menu shows) and `focus` is the part of it that takes the
    // key. True when the key was taken.
    virtual bool HandleOwnKey(wxWindow* focus, const wxKeyEvent& event) = 0;

    // The main window's editing command `command` (cmd::ID_EDIT_*) done on the
    // control: false when it has no command of its own for it.
    virtual bool HasEditCommand(wxWindow* focus, int command) const = 0;
    virtual bool CanRunEditCommand(wxWindow* focus, int command) = 0;
    virtual void RunEditCommand(wxWindow* focus, int command) = 0;
};

namespace focus_commands {

// Cut, copy, paste, delete, select all (both commands), undo and redo.
bool IsEditCommand(int command);

// Where the main window's commands go while `focus` has the keyboard focus
// (may be null). `documentArea` is the window that holds the document windows:
// a focus inside it, or none at all, leaves the commands to the document.
//
// RunEditCommand runs `command` on the focused text box or pane control and
// returns true; it also returns true, doing nothing, for a focus elsewhere
// outside the documents (a folder tree, a button), which has no such command.
// False: the document's own handling runs the command.
bool RunEditCommand(wxWindow* focus, wxWindow* documentArea, int command);
// The same for the command's enabled state; false leaves it to the document.
bool UpdateEditCommand(wxWindow* focus, wxWindow* documentArea, wxUpdateUIEvent& event);
// Gives a key to the focused pane control when it is one of that control's own
// keys, before the main window's shortcuts see it. True when it was taken.
bool HandleOwnKey(wxWindow* focus, wxWindow* documentArea, const wxKeyEvent& event);

}  // namespace focus_commands
