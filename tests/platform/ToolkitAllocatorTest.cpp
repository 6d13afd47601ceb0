// GLib's small objects come from the system allocator when the executable
// makes the choice while its libraries are loaded, as the editor's does.
#include "platform/Memory.h"

#include <glib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

QUILLET_TOOLKIT_ON_SYSTEM_ALLOCATOR

namespace {

// GLib's own slabs hand out blocks of one size side by side; the system
// allocator puts its bookkeeping between them.
bool SmallObjectsSideBySide()
{
    constexpr size_t kSize = 64;
    std::vector<char*> blocks;
    for (int i = 0; i < 16; ++i)
        blocks.push_back(static_cast<char*>(g_slice_alloc(kSize)));
    int adjacent = 0;
    for (size_t i = 1; i < blocks.size(); ++i) {
        const std::ptrdiff_t gap = blocks[i] - blocks[i - 1];
        if (gap == static_cast<std::ptrdiff_t>(kSize) || gap == -static_cast<std::ptrdiff_t>(kSize))
            ++adjacent;
    }
    for (char* block : blocks)
        g_slice_free1(kSize, block);
    return adjacent > static_cast<int>(blocks.size()) / 2;
}

}  // namespace

TEST(ToolkitAllocatorTest, SmallObjectsComeFromTheSystemAllocatorUnlessTheUserChose)
{
    if (std::getenv("G_SLICE"))
        GTEST_SKIP() << "G_SLICE is set: the user's choice stands";
    EXPECT_FALSE(SmallObjectsSideBySide());
}
