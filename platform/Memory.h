// Memory the program has freed, handed back to the system.
#pragma once

#include <cstdint>

namespace platform {

// The memory the program can still take without the system running short:
// what the system reports available (free, or given back at once by its
// caches), within what is left of the program's address-space limit (ulimit -v)
// when it has one. In bytes.
uint64_t AvailableMemory();

// Gives the system back the free memory the allocator still holds (pages of
// freed blocks inside its heaps), so that closing documents shrinks the
// process rather than only its use of its own heap.
void ReturnFreedMemory();

// Makes the toolkit's libraries allocate with the system allocator, so that
// what they free can be handed back too: GLib (before 2.76) keeps the small
// objects of windows in slabs of its own, which stay once their windows are
// gone (26 MB still held after Close All of 300 documents, against 3 MB this
// way). GLib makes the choice at its first allocation, in its own start-up
// code before main runs, so this is called from the executable's
// pre-initialisation array (`envp` is the environment the program was given;
// a G_SLICE setting of the user's is left to decide). Touches nothing but
// GLib's configuration: the C library is not set up yet when it runs.
void UseSystemAllocatorForToolkit(int argc, char** argv, char** envp);

// Puts UseSystemAllocatorForToolkit in the pre-initialisation array of the
// executable that uses this once (such an array is honoured in executables
// only, before any library's own start-up code).
#define QUILLET_TOOLKIT_ON_SYSTEM_ALLOCATOR                                          \
    __attribute__((section(".preinit_array"), used)) static void (*                 \
        quilletToolkitOnSystemAllocator)(int, char**, char**) =                    \
        &platform::UseSystemAllocatorForToolkit;

}  // namespace platform
