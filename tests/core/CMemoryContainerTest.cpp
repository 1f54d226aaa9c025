/*
 * Checks that many small writes grow the container in steps of its granule rather than once per
 * write.
 */
#include <gtest/gtest.h>

#include "core/CMemoryContainer.h"
#include "plat/testing/Memory.h"

namespace Dravon {
namespace {

TEST(CMemoryContainer, SmallWritesCostOneAllocationPerGranule)
{
    plat::testing::ScopedMemoryControls controls;
    CMemoryContainer c(4096);
    for (int i = 0; i < 3 * 1024; ++i)
        c.Put_unum32(static_cast<unsigned int>(i));
    auto const calls = plat::testing::GetHeapCalls();
    EXPECT_EQ(calls.allocs + calls.resizes, 3u); // 12 KiB in 4 KiB granules
    EXPECT_EQ(c.GetLength(), 12288u);

    // The position counts bytes: value 1000 starts at byte 4000.
    c.SetReadPosition(4 * 1000);
    EXPECT_EQ(c.Get_unum32(), 1000u);
}

} // namespace
} // namespace Dravon
