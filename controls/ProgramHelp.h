// The program's help window, shown from the help book (".htb") beside the
// executable.
#pragma once

#include <wx/string.h>

class wxHtmlHelpController;
class wxWindow;

// Shows `topic` of `book` in the help window of `owner` (the main window, or
// null for the window the dialogs share); false when the book cannot be read
// or shown.
bool ShowProgramHelp(wxWindow* owner, const wxString& book, const wxString& topic);
// The help window's controller of `owner`; null before its first showing.
wxHtmlHelpController* GetProgramHelpController(wxWindow* owner);
// Closes `owner`'s help window, as its owner goes.
void CloseProgramHelp(wxWindow* owner);
