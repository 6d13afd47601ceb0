// Opens the configuration dialog.
#pragma once

#include <wx/string.h>

class wxWindow;

// Runs the dialog modally on `startPage` (see DlgOptions::SetStartPage):
// wxID_OK or wxID_CANCEL.
int RunOptionsDialog(wxWindow* parent, const wxString& startPage);
