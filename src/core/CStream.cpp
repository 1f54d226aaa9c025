/*
 * Turns typed values, arrays, blocks and fill bytes into plain byte transfers through Get and Put.
 * The accessors named by width go through GetValue and PutValue, while the GetType, PutType and
 * array templates reverse the bytes of each value when mSwap is set. Blocks, buffers and fills
 * pass through unreversed. Nothing here writes a type or a length beside the data, so a reader
 * must ask for the same widths in the same order as the writer put them.
 */
#include "core/CStream.h"

#include <cassert>
#include <climits>
#include <cstring>

#include "core/CBlock.h"
#include "core/CMemoryContainer.h"

namespace Dravon {

static_assert(sizeof(CFlags<unsigned char>) == 1 && sizeof(CFlags<unsigned short>) == 2
              && sizeof(CFlags<unsigned int>) == 4);
// The widths are part of the data's layout, so a platform where long has 4 bytes fails to build
// here instead of reading and writing a different layout.
static_assert(sizeof(long) == 8 && sizeof(long double) == 16, "the stream widths of long and long double");

namespace {

template <unsigned N>
void Reverse(unsigned char* bytes)
{
    // Swaps from both ends towards the middle: 01 02 03 04 becomes 04 03 02 01. With N of 1 the
    // loop does not run, so single bytes pass unchanged.
    for (unsigned i = 0; i < N / 2; ++i) {
        unsigned char const t = bytes[i];
        bytes[i] = bytes[N - 1 - i];
        bytes[N - 1 - i] = t;
    }
}

constexpr unsigned long kFillChunk = 16384;

} // namespace

// This version accepts every count.
void CStream::CheckGet(unsigned long) {}

template <unsigned N>
void CStream::GetType(void* value)
{
    Get(value, N);
    if (mSwap)
        Reverse<N>(static_cast<unsigned char*>(value));
}

template <unsigned N>
void CStream::PutType(void const* value)
{
    if (!mSwap) {
        Put(value, N);
        return;
    }
    // The caller's value is const, so the reversal works on a copy.
    unsigned char reversed[N];
    std::memcpy(reversed, value, N);
    Reverse<N>(reversed);
    Put(reversed, N);
}

template <unsigned N>
void CStream::GetArrayN(void* values, unsigned long count)
{
    if (count == 0)
        return;
    // The product below must fit in an unsigned long; for N of 8 the largest count is ULONG_MAX /
    // 8. The check exists only in builds with assertions on.
    assert(count <= ULONG_MAX / N);
    Get(values, count * N);
    // The bytes arrive in one transfer and are reversed in place afterwards, element by element.
    // With a null destination there is nothing to reverse.
    if (!mSwap || !values)
        return;
    auto* bytes = static_cast<unsigned char*>(values);
    for (unsigned long i = 0; i < count; ++i)
        Reverse<N>(bytes + i * N);
}

template <unsigned N>
void CStream::PutArrayN(void const* values, unsigned long count)
{
    if (count == 0)
        return;
    assert(count <= ULONG_MAX / N);
    // Without swapping the whole array goes out in one Put. With swapping each element is reversed
    // in PutType's own copy and put separately, which leaves the caller's array untouched but
    // costs one Put per element.
    if (!mSwap) {
        Put(values, count * N);
        return;
    }
    auto const* bytes = static_cast<unsigned char const*>(values);
    for (unsigned long i = 0; i < count; ++i)
        PutType<N>(bytes + i * N);
}

// The template bodies are in this source file, so code elsewhere can link only to the sizes
// instantiated here. A new width needs its own lines; the array forms have none for single bytes.
template void CStream::GetType<1>(void*);
template void CStream::GetType<2>(void*);
template void CStream::GetType<4>(void*);
template void CStream::GetType<8>(void*);
template void CStream::GetType<16>(void*);
template void CStream::PutType<1>(void const*);
template void CStream::PutType<2>(void const*);
template void CStream::PutType<4>(void const*);
template void CStream::PutType<8>(void const*);
template void CStream::PutType<16>(void const*);
template void CStream::GetArrayN<2>(void*, unsigned long);
template void CStream::GetArrayN<4>(void*, unsigned long);
template void CStream::GetArrayN<8>(void*, unsigned long);
template void CStream::GetArrayN<16>(void*, unsigned long);
template void CStream::PutArrayN<2>(void const*, unsigned long);
template void CStream::PutArrayN<4>(void const*, unsigned long);
template void CStream::PutArrayN<8>(void const*, unsigned long);
template void CStream::PutArrayN<16>(void const*, unsigned long);

// Any nonzero value reads as true, here and in the 16-bit and 32-bit forms, while the matching Put
// methods write exactly 1 or 0. Byte order cannot change the answer, since zero is zero either
// way.
bool CStream::Get_bool8() { return GetValue<unsigned char>() != 0; }
unsigned char CStream::Get_unum8() { return GetValue<unsigned char>(); }
signed char CStream::Get_num8() { return GetValue<signed char>(); }
char CStream::Get_char8() { return GetValue<char>(); }
unsigned char CStream::Get_sig8() { return GetValue<unsigned char>(); }
CFlags<unsigned char> CStream::Get_CFlags8() { return GetValue<unsigned char>(); }
bool CStream::Get_bool16() { return GetValue<unsigned short>() != 0; }
unsigned short CStream::Get_unum16() { return GetValue<unsigned short>(); }
short CStream::Get_num16() { return GetValue<short>(); }
unsigned short CStream::Get_char16() { return GetValue<unsigned short>(); }
unsigned short CStream::Get_sig16() { return GetValue<unsigned short>(); }
CFlags<unsigned short> CStream::Get_CFlags16() { return GetValue<unsigned short>(); }
bool CStream::Get_bool32() { return GetValue<unsigned int>() != 0; }
unsigned int CStream::Get_unum32() { return GetValue<unsigned int>(); }
int CStream::Get_num32() { return GetValue<int>(); }
unsigned int CStream::Get_char32() { return GetValue<unsigned int>(); }
unsigned int CStream::Get_sig32() { return GetValue<unsigned int>(); }
float CStream::Get_float32() { return GetValue<float>(); }
CFlags<unsigned int> CStream::Get_CFlags32() { return GetValue<unsigned int>(); }
long long CStream::Get_num64() { return GetValue<long long>(); }
unsigned long long CStream::Get_unum64() { return GetValue<unsigned long long>(); }
double CStream::Get_float64() { return GetValue<double>(); }

void CStream::Put_bool8(bool value) { PutValue<unsigned char>(value ? 1 : 0); }
void CStream::Put_unum8(unsigned char value) { PutValue(value); }
void CStream::Put_num8(signed char value) { PutValue(value); }
void CStream::Put_char8(char value) { PutValue(value); }
void CStream::Put_sig8(unsigned char value) { PutValue(value); }
void CStream::Put_CFlags8(CFlags<unsigned char> value) { PutValue(value.Get()); }
void CStream::Put_bool16(bool value) { PutValue<unsigned short>(value ? 1 : 0); }
void CStream::Put_unum16(unsigned short value) { PutValue(value); }
void CStream::Put_num16(short value) { PutValue(value); }
void CStream::Put_char16(unsigned short value) { PutValue(value); }
void CStream::Put_sig16(unsigned short value) { PutValue(value); }
void CStream::Put_CFlags16(CFlags<unsigned short> value) { PutValue(value.Get()); }
void CStream::Put_bool32(bool value) { PutValue<unsigned int>(value ? 1 : 0); }
void CStream::Put_unum32(unsigned int value) { PutValue(value); }
void CStream::Put_num32(int value) { PutValue(value); }
void CStream::Put_char32(unsigned int value) { PutValue(value); }
void CStream::Put_sig32(unsigned int value) { PutValue(value); }
void CStream::Put_float32(float value) { PutValue(value); }
void CStream::Put_CFlags32(CFlags<unsigned int> value) { PutValue(value.Get()); }
void CStream::Put_num64(long long value) { PutValue(value); }
void CStream::Put_unum64(unsigned long long value) { PutValue(value); }
void CStream::Put_float64(double value) { PutValue(value); }

void CStream::PutBlock(CBlock const& block) { Put(block.Data(), block.Size()); }

void CStream::PutBlock(CBlock const& block, unsigned long offset, unsigned long count)
{
    // The second test subtracts instead of adding offset and count, so a huge count cannot wrap
    // round and pass. It relies on the first test having held.
    assert(offset <= block.Size() && count <= block.Size() - offset);
    Put(block.Data() + offset, count);
}

// The block's present size decides how much is read, so the caller must size it beforehand.
void CStream::GetBlock(CBlock& block) { Get(block.Data(), block.Size()); }

void CStream::GetBlock(CBlock& block, unsigned long offset, unsigned long count)
{
    assert(offset <= block.Size() && count <= block.Size() - offset);
    Get(block.Data() + offset, count);
}

void CStream::GetBuffer(CMemoryContainer& buffer, unsigned long count)
{
    // The count is checked before the buffer is sized to it, so a CheckGet that throws leaves the
    // buffer as it was.
    CheckGet(count);
    buffer.SetLength(count);
    Get(buffer.Block().Data(), count);
    buffer.SetReadPosition(0);
    // The bytes were copied unreversed, so the buffer takes over this stream's swap setting for
    // the typed reads made from it later.
    buffer.SetSwap(mSwap);
}

void CStream::PutBuffer(CMemoryContainer const& buffer)
{
    if (buffer.GetLength() != 0)
        Put(buffer.Block().Data(), buffer.GetLength());
}

void CStream::Fill(unsigned long count, unsigned char value)
{
    if (count == 0)
        return;
    unsigned char chunk[kFillChunk];
    // Only the part that will be put is set: a fill of 100 bytes sets 100, not the whole chunk.
    std::memset(chunk, value, count < kFillChunk ? count : kFillChunk);
    if (count < kFillChunk) {
        Put(chunk, count);
        return;
    }
    // A count of 40000 goes out as two chunks of 16384 and a rest of 7232. An exact multiple
    // leaves no rest, and the test below then avoids an empty Put.
    for (unsigned long n = count / kFillChunk; n > 0; --n)
        Put(chunk, kFillChunk);
    if (count % kFillChunk != 0)
        Put(chunk, count % kFillChunk);
}

} // namespace Dravon
