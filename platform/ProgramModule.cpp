/*
 * Test-loads a module and unloads it at once, keeping only the loader's message.
 */
#include "platform/ProgramModule.h"

#include <dlfcn.h>

namespace platform {

std::string ModuleLoadError(const std::string& path)
{
    // Clears any stale message first.
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) {
        dlclose(handle);
        return std::string();
    }
    const char* why = dlerror();
    return why ? why : path + ": cannot be loaded";
}

}  // namespace platform
