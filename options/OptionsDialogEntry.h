// Opens the configuration dialog. The dialog and its property grid are in the
// dialogs module, loaded at the first opening.
#pragma once

#include <wx/string.h>

class wxWindow;

// Runs the dialog modally on `startPage` (see DlgOptions::SetStartPage):
// wxID_OK or wxID_CANCEL; wxID_CANCEL, the user told why, when the module
// cannot be loaded.
int RunOptionsDialog(wxWindow* parent, const wxString& startPage);
