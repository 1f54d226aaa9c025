#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "pixels/CPixBufPool.h"

namespace Dravon {
namespace {

TEST(CPixBufPool, TheProcessMakesItsPoolOnFirstUse)
{
    CProcess process(false);
    CPixBufPool* const pool = process.GetPixBufPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->BufferCount(), 4);
    EXPECT_EQ(pool->BufferBytes(), 4096u);
    EXPECT_EQ(process.GetPixBufPool(), pool);
}

} // namespace
} // namespace Dravon
