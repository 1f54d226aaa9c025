/*
 * Checks a container that works directly on a block owned by someone else. Writing past the end
 * grows that block, and shortening the container shortens it. After the block has been changed
 * directly, SyncWithBlock takes its new length and goes back to position 0.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/CBlock.h"
#include "core/CBlockContainer.h"
#include "core/CException.h"

namespace Dravon {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes Contents(CBlock const& block) { return Bytes(block.Data(), block.Data() + block.Size()); }

TEST(CBlockContainer, ReadsAndWritesTheBorrowedBlockInPlace)
{
    CObjectBlock block(Bytes{1, 2, 3, 4}.data(), 0, 4, 1);
    CBlockContainer c(block);
    EXPECT_EQ(c.GetLength(), 4u);
    EXPECT_EQ(c.GetPosition(), 0u);

    EXPECT_EQ(c.Get_unum8(), 1);
    c.Put("xyz", 3); // two bytes over, one past the end
    EXPECT_EQ(Contents(block), (Bytes{1, 'x', 'y', 'z'}));
    c.Put("!", 1);
    EXPECT_EQ(Contents(block), (Bytes{1, 'x', 'y', 'z', '!'}));
    c.SetLength(2);
    EXPECT_EQ(Contents(block), (Bytes{1, 'x'}));
}

TEST(CBlockContainer, SyncTakesTheBlockAsItNowIs)
{
    CObjectBlock block(Bytes{1, 2}.data(), 0, 2, 1);
    CBlockContainer c(block);
    c.Skip(2);
    block.Assign(Bytes{5, 6, 7}.data(), 0, 3);
    c.SyncWithBlock();
    EXPECT_EQ(c.GetLength(), 3u);
    EXPECT_EQ(c.GetPosition(), 0u);
    EXPECT_EQ(c.Get_unum8(), 5);
}

// Used to read freed memory: a block shrunk behind the container was read at
// the container's old length.
TEST(CBlockContainer, ABlockShrunkBehindItIsTheEndOfTheData)
{
    CObjectBlock block(Bytes(64, 0xAA).data(), 0, 64, 1);
    CBlockContainer c(block);
    c.Skip(8);
    block.Shrink(60);
    unsigned char target[8];
    // Shrinking by 60 leaves 4 of the 64 bytes, and the position is already 8. The read must throw
    // and leave the position unmoved.
    EXPECT_THROW(c.Get(target, 8), CError);
    EXPECT_EQ(c.GetPosition(), 8u);
}

} // namespace
} // namespace Dravon
