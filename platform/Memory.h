// Memory the program has freed, handed back to the system.
#pragma once

namespace platform {

// Gives the system back the free memory the allocator still holds (pages of
// freed blocks inside its heaps), so that closing documents shrinks the
// process rather than only its use of its own heap.
void ReturnFreedMemory();

}  // namespace platform
