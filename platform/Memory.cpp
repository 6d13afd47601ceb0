/*
 * Reads memory figures from /proc and tunes the allocators: ReturnFreedMemory trims glibc's heaps,
 * AvailableMemory combines the system's MemAvailable with the room left under RLIMIT_AS, and
 * UseSystemAllocatorForToolkit sets GLib's slice configuration before start-up.
 */
#include "platform/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <glib.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace platform {

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

uint64_t AvailableMemory()
{
    // Stays UINT64_MAX when meminfo cannot be read or lacks the line.
    uint64_t available = UINT64_MAX;
    if (std::FILE* info = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        unsigned long long kb = 0;
        while (std::fgets(line, sizeof line, info)) {
            if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
                // From kB to bytes: 2048 kB gives 2097152.
                available = static_cast<uint64_t>(kb) * 1024;
                break;
            }
        }
        std::fclose(info);
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        // The address space in use: the first figure of statm, in pages.
        unsigned long long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%llu", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        // For example 50000 pages of 4096 bytes give 204800000 bytes in use.
        const uint64_t used = static_cast<uint64_t>(pages) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
        const uint64_t cap = static_cast<uint64_t>(limit.rlim_cur);
        // Zero when use already reaches the limit, so the unsigned subtraction never wraps.
        available = std::min(available, cap > used ? cap - used : 0);
    }
    return available;
}

void UseSystemAllocatorForToolkit(int, char**, char** envp)
{
#if GLIB_CHECK_VERSION(2, 76, 0)
    // GLib allocates its small objects with malloc itself.
    (void)envp;
#else
    // Nothing of the C library is called: it is not set up yet.
    static const char kVariable[] = "G_SLICE=";
    // The "G_SLICE=" prefix is compared by hand; when the user set it, GLib is left to decide.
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
