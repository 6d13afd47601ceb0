#include "controls/DialogsModule.h"

#include "core/Paths.h"
#include "core/TextConvert.h"
#include "platform/ProgramModule.h"

#include <wx/dynload.h>
#include <wx/log.h>

namespace {

wxPluginLibrary* s_module = nullptr;

}  // namespace

void* DialogsModuleEntry(const char* entry, bool load, wxString* error)
{
    if (!s_module && load) {
        const wxString path = GetExecutableFolder() + "/quillet_dialogs.so";
        // Loaded as a plug-in of the toolkit, so that the toolkit libraries it
        // brings along set up their modules (the property grid's, the HTML
        // library's) as they would at start.
        s_module = wxPluginManager::LoadLibrary(path, wxDL_NOW | wxDL_VERBATIM | wxDL_QUIET);
        if (!s_module) {
            if (error)
                *error = Utf8ToCString(platform::ModuleLoadError(CStringToUtf8(path)).c_str());
            return nullptr;
        }
    }
    if (!s_module)
        return nullptr;
    void* address = nullptr;
    {
        wxLogNull quiet;  // a missing entry is reported below
        address = s_module->GetSymbol(entry);
    }
    if (!address && error)
        *error = wxString::Format("quillet_dialogs.so has no %s", entry);
    return address;
}
