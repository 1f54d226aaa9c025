/*
 * Checks how typed values, arrays, fills, blocks and buffers travel through a stream, in the
 * machine's byte order and reversed when the swap flag is set. LoggingStream implements the raw
 * operations over a vector and records transfer sizes, for tests on how data is split up;
 * CMemoryContainer serves where position and length matter. TypedForms pairs a write with its
 * native bytes and a read, so one loop covers them in both orders. Bytes written with swap have to
 * be read with swap set too.
 */
#include <bit>
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "core/CBlock.h"
#include "core/CException.h"
#include "core/CMemoryContainer.h"
#include "core/CStream.h"

namespace Dravon {
namespace {

using Bytes = std::vector<unsigned char>;

// A stream over a byte vector that logs the size of every Get and Put, so
// tests see how a value travels, not only where it lands.
class LoggingStream : public CStream {
public:
    // Put appends at the end and Get reads at cursor, so a test can preset the bytes, or write and
    // then read without a rewind.
    Bytes bytes;
    unsigned long cursor = 0;
    std::vector<unsigned long> gets, puts;

    void Get(void* target, unsigned long count) override
    {
        gets.push_back(count);
        ASSERT_LE(cursor + count, bytes.size());
        // A null target passes over the bytes, as the skipping array read needs.
        if (target)
            std::memcpy(target, bytes.data() + cursor, count);
        cursor += count;
    }
    void Put(void const* source, unsigned long count) override
    {
        puts.push_back(count);
        auto const* b = static_cast<unsigned char const*>(source);
        bytes.insert(bytes.end(), b, b + count);
    }
    void Skip(unsigned long count) override { cursor += count; }
    // The added bytes are zero, and like Skip this leaves no entry in the logs.
    void Pad(unsigned long count) override { bytes.resize(bytes.size() + count); }
};

template <class T>
Bytes NativeBytes(T const& value)
{
    Bytes b(sizeof(T));
    // Copies the object as it lies in memory, padding included, so T has to be trivially copyable.
    std::memcpy(b.data(), &value, sizeof(T));
    return b;
}

Bytes Reversed(Bytes b) { return Bytes(b.rbegin(), b.rend()); }

// One typed value: how it is put, the bytes it has in the machine's order,
// and whether reading it back gives it again.
struct Form {
    char const* name;
    Bytes native;
    std::function<void(CStream&)> put;
    std::function<bool(CStream&)> readsBack;
};

// T is deduced from both the value and the Put method, so they have to agree exactly, hence the
// casts in the table. R stands apart so that the Get method may return another type.
template <class T, class R>
Form MakeForm(char const* name, T value, void (CStream::*put)(T), R (CStream::*get)())
{
    return {name, NativeBytes(value), [=](CStream& s) { (s.*put)(value); },
            [=](CStream& s) { return (s.*get)() == value; }};
}

template <class T>
Form MakeOperatorForm(char const* name, T value)
{
    // The type of value picks the << and >> overloads, so the width under test follows from T.
    return {name, NativeBytes(value), [=](CStream& s) { s << value; }, [=](CStream& s) {
                T read{};
                s >> read;
                return read == value;
            }};
}

std::vector<Form> TypedForms()
{
    // The booleans are spelled out because their native bytes are those of an integer of the
    // written width, not of a bool. bool32 writes false, so its read is negated.
    return {
        MakeForm("unum8", (unsigned char)0xA5, &CStream::Put_unum8, &CStream::Get_unum8),
        MakeForm("num8", (signed char)-3, &CStream::Put_num8, &CStream::Get_num8),
        MakeForm("char8", 'x', &CStream::Put_char8, &CStream::Get_char8),
        MakeForm("sig8", (unsigned char)'Q', &CStream::Put_sig8, &CStream::Get_sig8),
        MakeForm("CFlags8", CFlags<unsigned char>(0x81), &CStream::Put_CFlags8, &CStream::Get_CFlags8),
        MakeForm("unum16", (unsigned short)0xA1B2, &CStream::Put_unum16, &CStream::Get_unum16),
        MakeForm("num16", (short)-12345, &CStream::Put_num16, &CStream::Get_num16),
        MakeForm("char16", (unsigned short)0x20AC, &CStream::Put_char16, &CStream::Get_char16),
        MakeForm("sig16", (unsigned short)0x4142, &CStream::Put_sig16, &CStream::Get_sig16),
        MakeForm("CFlags16", CFlags<unsigned short>(0x8001), &CStream::Put_CFlags16, &CStream::Get_CFlags16),
        MakeForm("unum32", 0x01020304u, &CStream::Put_unum32, &CStream::Get_unum32),
        MakeForm("num32", -123456789, &CStream::Put_num32, &CStream::Get_num32),
        MakeForm("char32", 0x1F600u, &CStream::Put_char32, &CStream::Get_char32),
        MakeForm("sig32", 0x44726176u, &CStream::Put_sig32, &CStream::Get_sig32),
        MakeForm("float32", -1.5f, &CStream::Put_float32, &CStream::Get_float32),
        MakeForm("CFlags32", CFlags<unsigned int>(0x80000001), &CStream::Put_CFlags32, &CStream::Get_CFlags32),
        MakeForm("num64", -0x0102030405060708ll, &CStream::Put_num64, &CStream::Get_num64),
        MakeForm("unum64", 0xF1E2D3C4B5A69788ull, &CStream::Put_unum64, &CStream::Get_unum64),
        MakeForm("float64", 1.0 / 3.0, &CStream::Put_float64, &CStream::Get_float64),
        // Booleans are written as 0 or 1 of their width.
        {"bool8", NativeBytes<unsigned char>(1), [](CStream& s) { s.Put_bool8(true); },
         [](CStream& s) { return s.Get_bool8(); }},
        {"bool16", NativeBytes<unsigned short>(1), [](CStream& s) { s.Put_bool16(true); },
         [](CStream& s) { return s.Get_bool16(); }},
        {"bool32", NativeBytes<unsigned int>(0), [](CStream& s) { s.Put_bool32(false); },
         [](CStream& s) { return !s.Get_bool32(); }},
        MakeOperatorForm("<< char", 'z'),
        MakeOperatorForm("<< signed char", (signed char)-1),
        MakeOperatorForm("<< unsigned char", (unsigned char)200),
        MakeOperatorForm("<< short", (short)-2),
        MakeOperatorForm("<< unsigned short", (unsigned short)0xBEEF),
        MakeOperatorForm("<< int", -70000),
        MakeOperatorForm("<< unsigned int", 0xDEADBEEFu),
        MakeOperatorForm("<< long", -0x1122334455667788l),
        MakeOperatorForm("<< unsigned long", 0x8899AABBCCDDEEFFul),
        MakeOperatorForm("<< long long", 0x0102030405060708ll),
        MakeOperatorForm("<< unsigned long long", 0x1ull),
        MakeOperatorForm("<< float", 3.25f),
        MakeOperatorForm("<< double", -2.5e300),
        MakeOperatorForm("<< CFlags8", CFlags<unsigned char>(3)),
        MakeOperatorForm("<< CFlags16", CFlags<unsigned short>(0x1234)),
        MakeOperatorForm("<< CFlags32", CFlags<unsigned int>(0x12345678)),
    };
}

TEST(CStream, EveryFormIsTheNativeBytesReversedOnlyWhenSwapIsSet)
{
    for (bool swap : {false, true}) {
        for (auto const& form : TypedForms()) {
            SCOPED_TRACE(testing::Message() << form.name << (swap ? " swapped" : " native"));
            CMemoryContainer stream(16);
            stream.SetSwap(swap);
            form.put(stream);
            Bytes const written(stream.Block().Data(), stream.Block().Data() + stream.GetLength());
            // Values of one byte are the same both ways; for the wider ones swap reverses the
            // whole value, so 0x01020304 goes out with its native bytes back to front.
            EXPECT_EQ(written, swap ? Reversed(form.native) : form.native);
            stream.SetReadPosition(0);
            EXPECT_TRUE(form.readsBack(stream));
            EXPECT_EQ(stream.GetPosition(), form.native.size());
        }
    }
}

TEST(CStream, ExamplesOnALittleEndianMachine)
{
    if constexpr (std::endian::native != std::endian::little)
        GTEST_SKIP() << "the bytes below are those of a little-endian machine";
    struct Row {
        char const* name;
        bool swap;
        std::function<void(CStream&)> put;
        Bytes bytes;
    };
    // Bytes written out by hand, so a mistake shared by the stream and by NativeBytes or Reversed
    // would show here. 0x4472766E is D, r, v, n from the high byte down, which swapping puts
    // first.
    Row const rows[] = {
        {"unum32 native", false, [](CStream& s) { s.Put_unum32(0x01020304); }, {0x04, 0x03, 0x02, 0x01}},
        {"unum32 swapped", true, [](CStream& s) { s.Put_unum32(0x01020304); }, {0x01, 0x02, 0x03, 0x04}},
        {"float64 swapped", true, [](CStream& s) { s.Put_float64(1.0); },
         {0x3F, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"sig32 native is the code in memory order", false, [](CStream& s) { s.Put_sig32(0x4472766E); },
         {'n', 'v', 'r', 'D'}},
        {"sig32 swapped reads as text", true, [](CStream& s) { s.Put_sig32(0x4472766E); }, {'D', 'r', 'v', 'n'}},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        LoggingStream stream;
        stream.SetSwap(row.swap);
        row.put(stream);
        EXPECT_EQ(stream.bytes, row.bytes);
    }
}

TEST(CStream, SignedReadsExtendTheSignAndAnyNonZeroIsTrue)
{
    LoggingStream stream;
    // Read in turn as 1, 2, 1, 2 and 4 bytes. FE FF is 0xFFFE = -2 on a little-endian machine and
    // 0xFEFF = -257 on a big-endian one. The wider booleans begin with a zero byte, so a read that
    // tests just the first byte would fail.
    stream.bytes = {0xFF, 0xFE, 0xFF, 0x02, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00};
    EXPECT_EQ(int(stream.Get_num8()), -1);
    EXPECT_EQ(int(stream.Get_num16()), std::endian::native == std::endian::little ? -2 : -257);
    EXPECT_TRUE(stream.Get_bool8());
    EXPECT_TRUE(stream.Get_bool16());
    EXPECT_TRUE(stream.Get_bool32());
}

TEST(CStream, WritingSwappedLeavesTheCallersValueAlone)
{
    LoggingStream stream;
    stream.SetSwap(true);
    unsigned int const value = 0x11223344;
    // Swapping has to reverse a copy, since the source is the caller's const object.
    stream.PutType<4>(&value);
    stream << value;
    EXPECT_EQ(value, 0x11223344u);
}

TEST(CStream, ArraysTravelInOneTransferUnlessSwappedOnWriting)
{
    LoggingStream stream;
    stream.SetSwap(true);
    stream.bytes = {0x00, 0x01, 0x00, 0x02, 0x00, 0x03};
    unsigned short values[3] = {};
    // The target is writable, so the 6 bytes can come in one Get and be reversed where they land:
    // 00 01 becomes 1 on a little-endian machine, 256 on a big-endian one.
    stream.GetArrayN<2>(values, 3);
    EXPECT_EQ(stream.gets, (std::vector<unsigned long>{6}));
    EXPECT_EQ(values[0], std::endian::native == std::endian::little ? 1 : 256);
    EXPECT_EQ(values[2], std::endian::native == std::endian::little ? 3 : 768);

    unsigned int const words[3] = {1, 2, 0x01020304};
    LoggingStream swapped;
    swapped.SetSwap(true);
    swapped.PutArrayN<4>(words, 3);
    // The source cannot be reversed in place, so swapped values go out one by one, while the plain
    // stream below sends its 12 bytes at once.
    EXPECT_EQ(swapped.puts, (std::vector<unsigned long>{4, 4, 4}));
    Bytes expected;
    for (unsigned int w : words) {
        auto const b = Reversed(NativeBytes(w));
        expected.insert(expected.end(), b.begin(), b.end());
    }
    EXPECT_EQ(swapped.bytes, expected);

    LoggingStream plain;
    plain.PutArrayN<4>(words, 3);
    // No values, no Put: the log below keeps its single entry.
    plain.PutArrayN<8>(words, 0);
    EXPECT_EQ(plain.puts, (std::vector<unsigned long>{12}));

    // A null target reads past the values without reversing anything.
    LoggingStream skipped;
    skipped.SetSwap(true);
    skipped.bytes.assign(32, 0xAB);
    skipped.GetArrayN<16>(nullptr, 2);
    EXPECT_EQ(skipped.cursor, 32u);
}

// A long double travels at its full in-memory width. Its padding bytes are
// not part of its value, so both streams write the very same object.
TEST(CStream, LongDoublesTravelAsSixteenBytes)
{
    // 1/7 has no finite binary form, so its bits run to the end of the mantissa and a lost low
    // byte would show.
    long double const value = 1.0L / 7.0L;
    CMemoryContainer native(16), swapped(16);
    swapped.SetSwap(true);
    native << value;
    swapped << value;
    ASSERT_EQ(native.GetLength(), 16u);
    Bytes const nativeBytes(native.Block().Data(), native.Block().Data() + 16);
    EXPECT_EQ(Bytes(swapped.Block().Data(), swapped.Block().Data() + 16), Reversed(nativeBytes));
    long double back = 0;
    swapped.SetReadPosition(0);
    swapped >> back;
    EXPECT_EQ(back, value);
}

TEST(CStream, SixteenByteValuesAreReversedAsOneUnit)
{
    unsigned char value[16];
    for (int i = 0; i < 16; ++i)
        value[i] = static_cast<unsigned char>(i);
    LoggingStream stream;
    stream.SetSwap(true);
    stream.PutType<16>(value);
    // Byte 0 must land at 15. Reversed as two halves of 8 it would land at 7.
    EXPECT_EQ(stream.bytes, Reversed(Bytes(value, value + 16)));
    unsigned char back[16];
    stream.GetType<16>(back);
    EXPECT_EQ(Bytes(back, back + 16), Bytes(value, value + 16));
}

TEST(CStream, FillWorksIn16KiBBlocks)
{
    struct Row {
        unsigned long count;
        std::vector<unsigned long> puts;
    };
    // A count of 0 makes no Put. 16384 * 2 + 5 = 32773 bytes go out as two whole blocks and a rest
    // of 5.
    Row const rows[] = {
        {0, {}},
        {1, {1}},
        {16383, {16383}},
        {16384, {16384}},
        {16384 * 2 + 5, {16384, 16384, 5}},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.count);
        LoggingStream stream;
        stream.Fill(row.count, 0x5A);
        EXPECT_EQ(stream.puts, row.puts);
        EXPECT_EQ(stream.bytes, Bytes(row.count, 0x5A));
    }
}

TEST(CStream, BlocksAreWrittenAndReadWithoutResizing)
{
    // The vector is gone after this statement, so the block has to hold its own copy of the bytes.
    CMemoryBlock block(Bytes{1, 2, 3, 4, 5}.data(), 0, 5, 1);
    LoggingStream stream;
    stream.PutBlock(block);
    stream.PutBlock(block, 3, 2);
    EXPECT_EQ(stream.bytes, (Bytes{1, 2, 3, 4, 5, 4, 5}));

    CMemoryBlock target(4, 0, 1);
    // Without a range the target's own size, 4, sets how much is read. The next read then takes 5
    // and 4 and puts them at offsets 1 and 2.
    stream.GetBlock(target);
    EXPECT_EQ(Bytes(target.Data(), target.Data() + 4), (Bytes{1, 2, 3, 4}));
    stream.GetBlock(target, 1, 2);
    EXPECT_EQ(Bytes(target.Data(), target.Data() + 4), (Bytes{1, 5, 4, 4}));
    EXPECT_EQ(target.Size(), 4u);
}

TEST(CStream, BuffersCarryTheirBytesAndTheSwapFlag)
{
    CMemoryContainer source(16);
    source.SetSwap(true);
    source.Put("abcdefgh", 8);
    source.SetReadPosition(2);

    CMemoryContainer buffer(16);
    buffer.Put("old contents", 12);
    // Takes bytes 2 to 5 of the source, replaces the 12 old ones, and carries over the source's
    // swap flag so that values in the buffer read in the same order.
    source.GetBuffer(buffer, 4);
    EXPECT_EQ(buffer.GetLength(), 4u);
    EXPECT_EQ(buffer.GetPosition(), 0u);
    EXPECT_TRUE(buffer.GetSwap());
    EXPECT_EQ(std::memcmp(buffer.Block().Data(), "cdef", 4), 0);
    EXPECT_EQ(source.GetPosition(), 6u);

    // The whole buffer is written, wherever its position stands.
    buffer.SetReadPosition(3);
    LoggingStream out;
    out.PutBuffer(buffer);
    out.PutBuffer(CMemoryContainer(4));
    EXPECT_EQ(out.bytes, (Bytes{'c', 'd', 'e', 'f'}));
    EXPECT_EQ(out.puts, (std::vector<unsigned long>{4}));
}

TEST(CStream, ABufferLongerThanTheDataFailsBeforeTakingMemory)
{
    CMemoryContainer source(16);
    source.Put("abcd", 4);
    source.SetReadPosition(0);
    CMemoryContainer buffer(16);
    buffer.Put("keep", 4);
    // Asks for 2^40 - 1 bytes where 4 are left. The length has to be checked first, so that the
    // buffer keeps its 4 bytes and the source its position.
    EXPECT_THROW(source.GetBuffer(buffer, 0xFFFFFFFFFFul), CError);
    EXPECT_EQ(buffer.GetLength(), 4u);
    EXPECT_EQ(source.GetPosition(), 0u);
}

} // namespace
} // namespace Dravon
