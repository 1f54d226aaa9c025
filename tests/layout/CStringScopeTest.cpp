/*
 * Checks a string store that copies texts into blocks and hands out pointers to the terminated
 * copies. Short texts are packed one behind the other in a 3,900-byte block, and a text that no
 * longer fits opens another block. The tests follow this through the returned pointers, the block
 * count and the bytes left in the current block.
 */
#include "layout/CStringScope.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(CStringScope, ShortStringsShareOneBlock)
{
    CStringScope store;
    char* const first = store.AddString("width", 5);
    // The length decides, not the terminator: 6 characters of the longer literal are copied,
    // giving "height".
    char* const second = store.AddString("height and more", 6);
    EXPECT_STREQ(first, "width");
    EXPECT_STREQ(second, "height");
    // "width" takes 5 characters and a terminator, so the next copy starts 6 bytes later. "height"
    // takes 7, leaving 3900 - 13 = 3887.
    EXPECT_EQ(second, first + 6);
    EXPECT_EQ(store.BlockCount(), 1u);
    EXPECT_EQ(store.Remaining(), 3900u - 6 - 7);
}

// A string of 5,000 characters gets a block of its own of 5,001 bytes; the
// next short string starts a new 3,900-byte block.
TEST(CStringScope, LongStringGetsABlockOfItsOwn)
{
    CStringScope store;
    store.AddString("x", 1);
    std::string const big(5000, 'b');
    char* const copy = store.AddString(big.data(), 5000);
    EXPECT_EQ(store.BlockCount(), 2u);
    // The block made for the long text is exactly full, so even a one-character text needs a third
    // block.
    EXPECT_EQ(store.Remaining(), 0u);
    EXPECT_EQ(std::strlen(copy), 5000u);
    EXPECT_EQ(copy, big);
    store.AddString("y", 1);
    EXPECT_EQ(store.BlockCount(), 3u);
    EXPECT_EQ(store.Remaining(), 3900u - 2);
}

TEST(CStringScope, RestOfAFullBlockIsNotUsedAgain)
{
    CStringScope store;
    std::string const most(3890, 'm');
    store.AddString(most.data(), 3890);
    // 3890 characters and the terminator take 3891 of 3900 bytes. The next text needs 11 bytes,
    // more than the 9 left.
    EXPECT_EQ(store.Remaining(), 9u);
    store.AddString("0123456789", 10);
    EXPECT_EQ(store.BlockCount(), 2u);
    char* const small = store.AddString("z", 1);
    EXPECT_STREQ(small, "z");
    EXPECT_EQ(store.BlockCount(), 2u);
}

TEST(CStringScope, CopiesAreTerminatedAndEmptyTextIsAllowed)
{
    CStringScope store;
    // The array has no terminator, so the store must rely on the length and add its own.
    char const text[] = {'a', 'b', 'c'};
    EXPECT_STREQ(store.AddString(text, 3), "abc");
    EXPECT_STREQ(store.AddString(nullptr, 0), "");
}

} // namespace
