// Modules of the program's own, loaded while it runs.
#pragma once

#include <string>

namespace platform {

// Why the module file `path` cannot be loaded (the loader's own words); empty
// when it can.
std::string ModuleLoadError(const std::string& path);

}  // namespace platform
