// The stream form of CString.
#include <bit>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CMemoryContainer.h"
#include "core/CString.h"
#include "plat/testing/Memory.h"
#include "support/Text.h"

namespace Dravon {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes Contents(CMemoryContainer const& c) { return Bytes(c.Block().Data(), c.Block().Data() + c.GetLength()); }

CString FromUTF8(char const* text)
{
    CString s;
    s.AssignUTF8(reinterpret_cast<unsigned char const*>(text));
    return s;
}

// A container holding the given bytes, read from position 0.
void Load(CMemoryContainer& c, Bytes const& bytes)
{
    c.Put(bytes.data(), bytes.size());
    c.SetReadPosition(0);
}

TEST(CStringStream, WrittenFormsOnALittleEndianMachine)
{
    // The rows spell the counts low byte first, so on a big-endian machine both the plain and the
    // swapped rows would mismatch.
    if constexpr (std::endian::native != std::endian::little)
        GTEST_SKIP() << "the counts below are little-endian";
    struct Row {
        char const* name;
        char const* text;
        bool swap;
        // A record is the byte count and the character count, four bytes each, then the UTF-8
        // bytes. The two-byte character has 2 bytes and 1 character, hence 2, 0, 0, 0, 1, 0, 0, 0,
        // C3, A9. The empty string stops after the first count.
        Bytes bytes;
    };
    Row const rows[] = {
        {"empty is a zero count", "", false, {0, 0, 0, 0}},
        {"one two-byte character", "\xC3\xA9", false, {2, 0, 0, 0, 1, 0, 0, 0, 0xC3, 0xA9}},
        {"swapped counts, bytes as they are", "\xC3\xA9", true, {0, 0, 0, 2, 0, 0, 0, 1, 0xC3, 0xA9}},
        {"ASCII", "ab", false, {2, 0, 0, 0, 2, 0, 0, 0, 'a', 'b'}},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        CMemoryContainer c(16);
        c.SetSwap(row.swap);
        FromUTF8(row.text).PutStream(c);
        EXPECT_EQ(Contents(c), row.bytes);

        CString back("previous");
        c.SetReadPosition(0);
        back.GetStream(c);
        EXPECT_TRUE(back.Equals(FromUTF8(row.text)));
        EXPECT_EQ(c.GetPosition(), row.bytes.size());
    }
}

TEST(CStringStream, ReadingRecountsTheCharactersFromTheBytes)
{
    struct Row {
        char const* name;
        // The second group of four bytes is the stored character count, which some rows make
        // disagree with the text: 99 over three ASCII bytes must still give a count of 3.
        Bytes record;
        std::string text;
        unsigned int count;
    };
    Row const rows[] = {
        {"a stored count that lies", {3, 0, 0, 0, 99, 0, 0, 0, 'a', 'b', 'c'}, "abc", 3},
        {"a stored count of zero", {2, 0, 0, 0, 0, 0, 0, 0, 0xC3, 0xA9}, "\xC3\xA9", 1},
        {"a stray continuation byte is repaired", {2, 0, 0, 0, 2, 0, 0, 0, 0x80, 'a'}, "?a", 2},
        {"a sequence cut short counts once", {3, 0, 0, 0, 2, 0, 0, 0, 'a', 0xE2, 0x82}, "a\xE2\x82", 2},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        CMemoryContainer c(16);
        Load(c, row.record);
        CString s;
        s.GetStream(c);
        EXPECT_EQ(test::Text(s), row.text);
        EXPECT_EQ(s.Count(), row.count);
    }
}

TEST(CStringStream, AZeroByteCountReadsNothingMore)
{
    CMemoryContainer c(16);
    // The 7s stand where a character count would be. Reading one would move the position to 8
    // instead of 4.
    Load(c, {0, 0, 0, 0, 7, 7, 7, 7});
    CString s("previous");
    s.GetStream(c);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(c.GetPosition(), 4u);
}

// Heap allocations made by an operation that throws a CError.
template <class Operation>
std::size_t HeapAllocationsOf(Operation operation)
{
    // Throwing and catching the error lie inside the measured span, so its own cost is part of the
    // result and has to be compared with a baseline. Frees are left out: only memory taken
    // matters.
    auto const before = plat::testing::GetHeapCalls();
    EXPECT_THROW(operation(), CError);
    auto const after = plat::testing::GetHeapCalls();
    return after.allocs + after.resizes - before.allocs - before.resizes;
}

// Used to allocate whatever the stored count said (up to 4 GiB) before
// finding the data short.
TEST(CStringStream, ACountBeyondTheDataFailsBeforeTakingMemory)
{
    plat::testing::ScopedMemoryControls controls;
    // What the end-of-data error itself takes (its texts are strings).
    std::size_t const errorOnly = HeapAllocationsOf([] {
        // Reading one byte from an empty container brings on the end-of-data error alone; this is
        // the figure each row below must match exactly.
        CMemoryContainer empty(16);
        empty.Get_unum8();
    });
    struct Row {
        char const* name;
        Bytes record;
    };
    Row const rows[] = {
        {"4 GiB claimed", {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 'a'}},
        {"one byte short", {4, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'}},
        {"no character count", {1, 0, 0, 0, 'a'}},
        {"cut inside the byte count", {1, 0}},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        CMemoryContainer c(16);
        Load(c, row.record);
        // Built before the measured call, so its own storage is not counted, and not empty, so
        // that the failed read has text to drop.
        CString s("previous");
        EXPECT_EQ(HeapAllocationsOf([&] { s.GetStream(c); }), errorOnly);
        EXPECT_TRUE(s.IsEmpty()); // a failed read leaves the string empty
    }
}

TEST(CStringStream, LongTextRoundTripsWithEitherByteOrder)
{
    std::string text;
    // Each round adds 11 bytes (3 + 1 + 1 + 1 + 4 + 1) and 6 characters, so the text has 5500
    // bytes and 3000 characters, well past the 256 given to the container.
    for (int i = 0; i < 500; ++i)
        text += "\xE2\x82\xAC x \xF0\x9F\x98\x80 ";
    CString const original = FromUTF8(text.c_str());
    for (bool swap : {false, true}) {
        CMemoryContainer c(256);
        c.SetSwap(swap);
        original.PutStream(c);
        // An empty record directly behind the long one shows that the first read stops at its own
        // end; if it stopped elsewhere, the second read would start on the wrong bytes.
        CString().PutStream(c);
        c.SetReadPosition(0);
        CString back, empty("x");
        back.GetStream(c);
        empty.GetStream(c);
        EXPECT_TRUE(back.Equals(original)) << swap;
        EXPECT_EQ(back.Count(), original.Count());
        EXPECT_TRUE(empty.IsEmpty());
        // 8 bytes of counts, 5500 of text and 4 for the empty record: 5512.
        EXPECT_EQ(c.GetPosition(), c.GetLength());
    }
}

} // namespace
} // namespace Dravon
