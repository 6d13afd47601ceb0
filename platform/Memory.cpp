#include "platform/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <glib.h>

#include <cstddef>

namespace platform {

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void UseSystemAllocatorForToolkit(int, char**, char** envp)
{
#if GLIB_CHECK_VERSION(2, 76, 0)
    // GLib allocates its small objects with malloc itself.
    (void)envp;
#else
    // Nothing of the C library is called: it is not set up yet.
    static const char kVariable[] = "G_SLICE=";
    for (char** entry = envp; entry && *entry; ++entry) {
        size_t i = 0;
        while (kVariable[i] && (*entry)[i] == kVariable[i])
            ++i;
        if (!kVariable[i])
            return;
    }
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    g_slice_set_config(G_SLICE_CONFIG_ALWAYS_MALLOC, TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
#endif
}

}  // namespace platform
