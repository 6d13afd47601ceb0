#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>
#include <string.h>

namespace platform {
namespace {

// strerror_r comes in two flavours; overloads pick whichever the C library has.
[[maybe_unused]] const char* Pick(int result, const char* buffer) { return result == 0 ? buffer : nullptr; }
[[maybe_unused]] const char* Pick(const char* result, const char*) { return result; }

}  // namespace

std::string SystemErrorText(int errorCode)
{
    char buffer[512] = {0};
    const char* text = Pick(strerror_r(errorCode, buffer, sizeof buffer), buffer);
    if (!text || !*text)
        return std::string();
    // glibc answers an unknown number with "Unknown error N" instead of failing.
    if (std::strncmp(text, "Unknown error", 13) == 0)
        return std::string();
    return text;
}

}  // namespace platform
