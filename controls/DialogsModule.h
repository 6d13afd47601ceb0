// The module beside the executable that holds the configuration dialog and
// the help viewer ("quillet_dialogs.so"), with the toolkit libraries only they
// use. A test program that links their code in finds it there instead.
#pragma once

#include <wx/string.h>

// The address of `entry` in the module, loaded now if `load`; null with `error`
// set (when given) when it cannot be had.
void* DialogsModuleEntry(const char* entry, bool load, wxString* error = nullptr);

// The function `linked` when the program was built with it (null otherwise:
// a weak declaration), else the module's `entry`, loaded now if `load`.
template <typename F>
F DialogsEntry(F linked, const char* entry, bool load, wxString* error = nullptr)
{
    return linked ? linked : reinterpret_cast<F>(DialogsModuleEntry(entry, load, error));
}
