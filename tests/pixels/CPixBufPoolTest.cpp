/*
 * Checks the pool that hands out pixel buffers and takes them back for reuse. Acquire gives a
 * buffer of the asked depth and plane count, either a released one or a new empty one, and Release
 * puts it on a list for that pair or deletes it when no list fits. Bounds tell the two apart in
 * these tests: a reused buffer still has its old ones, a new one has none.
 */
#include "pixels/CPixBufPool.h"

#include <string>

#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "pixels/CPixBuffer.h"

namespace Dravon {
namespace {

TEST(CPixBufPool, TheProcessMakesItsPoolOnFirstUse)
{
    CProcess process(false);
    CPixBufPool* const pool = process.GetPixBufPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetRowAlignment(), 4);
    EXPECT_EQ(pool->GetGranularity(), 4096u);
    // A second request must give the same pool, or buffers released to one would not be found in
    // the other.
    EXPECT_EQ(process.GetPixBufPool(), pool);
}

// The last two rows guard against 32-bit wrapping: 8 + 2^29 times 8 is 2^32 + 64, which wraps to
// 64, the same as for a depth of 8.
TEST(CPixBufPool, DepthGroupsAreTheFourPooledDepths)
{
    struct Row {
        int bits, group;
    } const rows[] = {
        {8, 0}, {16, 1}, {32, 2}, {64, 3},
        // Everything else, below 8 bits and far out of range included.
        {1, -1}, {4, -1}, {7, -1}, {0, -1}, {24, -1}, {48, -1}, {128, -1}, {-8, -1}, {-56, -1},
        {8 + (1 << 29), -1}, {8 - (1 << 29), -1},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(std::to_string(row.bits) + " bits");
        EXPECT_EQ(CPixBufPool::DepthGroup(row.bits), row.group);
    }
}

TEST(CPixBufPool, AnEmptyPoolMakesEmptyBuffersOfItsOwnAlignment)
{
    CPixBufPool pool(8, 512);
    CPixBuffer* const buffer = pool.Acquire(16, 3);
    CMemoryPixmap const& pixmap = buffer->GetPixmap();
    EXPECT_EQ(pixmap.GetPixBits(), 16);
    EXPECT_EQ(pixmap.GetPlanes(), 3);
    EXPECT_EQ(pixmap.Bounds(), CRectL());
    EXPECT_EQ(pixmap.GetGranularity(), 512u);
    buffer->SetSize(CPointL(3, 2));
    // Three 16-bit pixels take 6 bytes, padded to 8 by the pool's alignment. Two rows in 3 planes
    // need 48 bytes, which the granularity raises to 512.
    EXPECT_EQ(pixmap.GetRowBytes(), 8);
    EXPECT_EQ(pixmap.GetBlockSize(), 512u);
    pool.Release(buffer);
}

TEST(CPixBufPool, TheBufferReleasedLastComesBackFirst)
{
    CPixBufPool pool(4, 4096);
    CPixBuffer* const first = pool.Acquire(8, 2);
    CPixBuffer* const second = pool.Acquire(8, 2);
    CPixBuffer* const other = pool.Acquire(32, 2);
    first->SetBounds(CRectL(0, 0, 10, 10));
    second->SetBounds(CRectL(5, 5, 25, 15));
    pool.Release(first);
    // Released between the other two, yet it must not appear in their links, because its depth has
    // a list of its own.
    pool.Release(other);
    pool.Release(second);
    EXPECT_EQ(first->GetNext(), second);
    EXPECT_EQ(second->GetPrevious(), first);

    // Last in, first out, per depth and plane count; a released buffer keeps
    // its size and memory, and comes back unlinked.
    EXPECT_EQ(pool.Acquire(8, 2), second);
    EXPECT_EQ(second->GetPixmap().Bounds(), CRectL(5, 5, 25, 15));
    EXPECT_EQ(second->GetPrevious(), nullptr);
    EXPECT_EQ(first->GetNext(), nullptr);
    EXPECT_EQ(pool.Acquire(8, 2), first);
    EXPECT_EQ(pool.Acquire(32, 2), other);
    // Both 8-bit buffers are out again, so the list is empty and the pool has to make a new one.
    CPixBuffer* const fresh = pool.Acquire(8, 2);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->GetPixmap().Bounds(), CRectL());
    // An acquired buffer belongs to the caller until it is released, so all four go back before
    // the pool ends.
    for (CPixBuffer* buffer : {first, second, other, fresh})
        pool.Release(buffer);
    // The pool deletes what it holds (the sanitizers watch for leaks).
}

TEST(CPixBufPool, DepthsAndPlaneCountsOutsideTheListsAreDeleted)
{
    struct Row {
        char const* name;
        int bits, planes;
    } const rows[] = {
        {"24 bits", 24, 1},
        {"1 bit", 1, 1},
        {"9 planes", 8, 9},
        {"no planes", 8, 0},
    };
    CPixBufPool pool(4, 4096);
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CPixBuffer* const released = pool.Acquire(row.bits, row.planes);
        released->SetBounds(CRectL(0, 0, 4, 4));
        pool.Release(released);
        // Not kept: the next one is new and empty.
        CPixBuffer* const next = pool.Acquire(row.bits, row.planes);
        // Bounds are compared and not addresses, because the heap may give the new buffer the
        // place of the one just deleted.
        EXPECT_EQ(next->GetPixmap().Bounds(), CRectL());
        pool.Release(next);
    }
    pool.Release(nullptr);
}

TEST(CPixBufPool, DisposeAllEmptiesEveryList)
{
    CPixBufPool pool(4, 0);
    CPixBuffer* const a = pool.Acquire(64, 8);
    CPixBuffer* const b = pool.Acquire(16, 1);
    // Gives the buffer a mark: if it survived DisposeAll, the next Acquire would return these
    // bounds. After that call neither a nor b may be used.
    a->SetBounds(CRectL(0, 0, 2, 2));
    pool.Release(a);
    pool.Release(b);
    pool.DisposeAll();
    CPixBuffer* const fresh = pool.Acquire(64, 8);
    EXPECT_EQ(fresh->GetPixmap().Bounds(), CRectL());
    pool.Release(fresh);
}

} // namespace
} // namespace Dravon
