#include "platform/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdlib>
#include <unistd.h>

namespace platform {

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void UseSystemAllocatorEverywhere(char** argv)
{
#if defined(__linux__)
    if (!argv || !argv[0] || std::getenv("G_SLICE"))
        return;
    if (::setenv("G_SLICE", "always-malloc", 1) != 0)
        return;
    ::execv("/proc/self/exe", argv);
    // Not started again: this start goes on with GLib's own allocator, and
    // the programs it starts are not given the choice either.
    ::unsetenv("G_SLICE");
#else
    (void)argv;
#endif
}

}  // namespace platform
