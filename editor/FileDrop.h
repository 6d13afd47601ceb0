// Files dropped on an editor window open as documents; text dropped on it is
// the editing component's own drag and drop, as before.
#pragma once

#include <wx/arrstr.h>

#include <functional>

class wxStyledTextCtrl;

namespace editor {

// Who opens dropped files (the main frame installs it); without one, files
// dropped on an editor are ignored.
void SetFileDropHandler(std::function<void(const wxArrayString&)> handler);
// Hands the paths to the handler; false when there is none.
bool HandleDroppedFiles(const wxArrayString& paths);
// Gives the control a drop target that takes files and text.
void InstallEditorDropTarget(wxStyledTextCtrl* stc);

}  // namespace editor
