// The module beside the executable that holds the configuration dialog and
// the help viewer ("quillet_dialogs.so"), with the toolkit libraries only they
// use. A test program that links their code in finds it there instead.
#pragma once

#include <wx/string.h>

// The address of `entry` in the module, loaded now if `load`; null with `error`
// set (when given) when it cannot be had.
void* DialogsModuleEntry(const char* entry, bool load, wxString* error = nullptr);
