// Memory the program has freed, handed back to the system.
#pragma once

namespace platform {

// Gives the system back the free memory the allocator still holds (pages of
// freed blocks inside its heaps), so that closing documents shrinks the
// process rather than only its use of its own heap.
void ReturnFreedMemory();

// Makes the toolkit's libraries allocate with the system allocator, so that
// what they free can be handed back too: GLib (before 2.76) keeps the small
// objects of windows in slabs of its own, which stay once their windows are
// gone (26 MB still held after Close All of 300 documents, against 3 MB this
// way). GLib reads the choice from the environment once, before main runs:
// when the environment does not make it yet, the program is started again in
// its place with the choice made (the user's own setting is left as it is).
// Returns only when nothing is to be done or the new start failed.
void UseSystemAllocatorEverywhere(char** argv);

}  // namespace platform
