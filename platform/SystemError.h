// The operating system's own texts for error numbers.
#pragma once

#include <string>

namespace platform {

// The system's message for an errno value, or an empty string when it has none
// (an unknown number).
std::string SystemErrorText(int errorCode);

}  // namespace platform
