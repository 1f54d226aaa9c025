/*
 * Checks the byte storage under a string: how its size is rounded, when it touches the heap, what
 * copying carries over and how a range is resized in place. The helpers write the public fields
 * directly, and some tests compare the total of heap calls before and after an operation. Bytes
 * and characters are counted separately, and some tests let the two differ to show which one a
 * method changes.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/CStrData.h"
#include "plat/testing/Memory.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;

void Set(CStrData& data, std::string const& text)
{
    data.Reallocate(static_cast<unsigned int>(text.size()));
    if (!text.empty())
        std::memcpy(data.mData, text.data(), text.size());
    // Right for ASCII text, where a character is one byte.
    data.mChars = static_cast<unsigned int>(text.size());
}

std::string Text(CStrData const& data) { return std::string(reinterpret_cast<char*>(data.mData), data.mBytes); }

std::size_t HeapCalls()
{
    auto const calls = pt::GetHeapCalls();
    // Frees count too, so the step to 0 bytes shows as a heap call.
    return calls.allocs + calls.resizes + calls.frees;
}

TEST(CStrData, StorageIsRoundedTo16Bytes)
{
    EXPECT_EQ(CStrData::Rounded(0), 0u);
    EXPECT_EQ(CStrData::Rounded(1), 16u);
    EXPECT_EQ(CStrData::Rounded(16), 16u);
    EXPECT_EQ(CStrData::Rounded(17), 32u);
    // The result needs more than 32 bits; in an unsigned int it would wrap to 0.
    EXPECT_EQ(CStrData::Rounded(0xFFFFFFFF), 0x100000000u);
}

TEST(CStrData, SizeChangesWithinAGranuleDoNotAllocate)
{
    pt::ScopedMemoryControls controls;
    struct Step {
        unsigned int bytes;
        bool allocates;
    } const steps[] = {
        {30, true},  // 32 bytes
        {20, false}, // still 32
        {32, false},
        {33, true},  // 48
        {17, true},  // back to 32
        {0, true},   // freed
        {0, false},
    };
    CStrData data;
    for (auto const& step : steps) {
        SCOPED_TRACE(step.bytes);
        std::size_t const before = HeapCalls();
        data.Resize(step.bytes);
        EXPECT_EQ(HeapCalls() != before, step.allocates);
        EXPECT_EQ(data.mBytes, step.bytes);
        EXPECT_EQ(data.mData == nullptr, step.bytes == 0);
    }
}

TEST(CStrData, AssignCopiesBothCountsNeverTheReferenceCount)
{
    pt::ScopedMemoryControls controls;
    CStrData source, target;
    Set(source, "twenty bytes of text");
    // Differs from the 20 bytes, so a count worked out anew from the text would not pass for a
    // copied one.
    source.mChars = 17;
    source.mRefCount = 5;
    Set(target, "thirty bytes of text, or more.");
    std::size_t const before = HeapCalls();
    target = source;
    EXPECT_EQ(HeapCalls(), before) << "20 bytes fit the 32 of 30";
    EXPECT_EQ(Text(target), "twenty bytes of text");
    EXPECT_EQ(target.mChars, 17u);
    EXPECT_EQ(target.mRefCount, 0);

    CStrData empty;
    empty.mChars = 3; // a count without bytes is copied too
    target.Assign(empty);
    EXPECT_EQ(target.mData, nullptr);
    EXPECT_EQ(target.mBytes, 0u);
    EXPECT_EQ(target.mChars, 3u);

    CStrData copy(source);
    EXPECT_EQ(Text(copy), Text(source));
    EXPECT_EQ(copy.mChars, 17u);
    EXPECT_EQ(copy.mRefCount, 0);
    CStrData& alias = copy;
    copy = alias;
    EXPECT_EQ(Text(copy), Text(source));
}

TEST(CStrData, AdjustReplacesARangeByAGap)
{
    struct Case {
        char const* name;
        // Offset 2, old length 1, new length 3: the c goes, the tail def moves from 3 to 5, and
        // the size becomes 6 - 1 + 3 = 8.
        unsigned int offset, oldLength, newLength;
        std::string after; // the gap filled with '_'
    } const cases[] = {
        {"grow in the middle", 2, 1, 3, "ab___def"},
        {"shrink in the middle", 1, 3, 1, "a_ef"},
        {"insert at the start", 0, 0, 2, "__abcdef"},
        {"append at the end", 6, 0, 2, "abcdef__"},
        {"grow at the end, no tail to move", 4, 2, 5, "abcd_____"},
        {"remove the tail", 3, 3, 0, "abc"},
        {"equal lengths change nothing", 1, 2, 2, "a__def"},
        {"remove everything", 0, 6, 0, ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CStrData data;
        Set(data, "abcdef");
        data.Adjust(c.offset, c.oldLength, c.newLength);
        // The gap's bytes are the caller's to fill. With nothing to fill, mData may be null, as
        // after removing everything.
        if (c.newLength)
            std::memset(data.mData + c.offset, '_', c.newLength);
        EXPECT_EQ(Text(data), c.after);
        EXPECT_EQ(data.mChars, 6u) << "the character count is the caller's";
        EXPECT_EQ(data.mData == nullptr, c.after.empty());
    }
}

} // namespace
} // namespace Dravon
