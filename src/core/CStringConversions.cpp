// CString: conversion between its UTF-8 text and the other forms of text:
// UTF-16, UTF-32, wide cells, text encodings of the platform (multibyte,
// standard and Pascal strings) and platform string objects.
#include <cstring>

#include "core/CString.h"
#include "core/UTF8.h"
#include "plat/loop/AutoreleasePool.h"
#include "plat/text/Encoding.h"
#include "plat/text/String.h"

namespace Dravon {

namespace {

namespace text = plat::text;

// Unicode 3.0 in its UTF-8 form: the other side of every multibyte conversion.
text::TextEncoding UTF8Encoding()
{
    return text::CreateTextEncoding(text::kTextEncodingUnicodeV3_0, 0, text::kUnicodeUTF8Format);
}

// Both flags go into every conversion, to and from UTF-8, and let the converter settle for a near
// match. Text sent out to a smaller encoding and read back may therefore differ from what it was.
constexpr std::uint32_t kConversionFlags = text::kUnicodeUseFallbacks | text::kUnicodeLooseMappings;

// Runs a conversion into `out`, starting from `capacity` bytes and growing
// while the output does not fit, so a result is never cut short (UTF-8 into
// UTF-32 takes four bytes per ASCII byte). Answers the bytes written.
unsigned long ConvertAll(text::TextConverter& converter, void const* in, unsigned long length, CBlock& out,
                         unsigned long capacity)
{
    // The first capacity must not be 0, since doubling would leave it at 0; both callers add 256.
    // Any status but a full buffer ends the loop, a failure included, and the bytes written up to
    // then are the result.
    for (;;) {
        // Each try converts the input again from its start, so the old contents need not be kept
        // here. The trim at the end passes true because it must keep the converted bytes.
        out.BaseAlloc(capacity, false);
        std::size_t written = 0;
        int const status = converter.Convert(in, length, out.Data(), capacity, kConversionFlags, written);
        if (status != text::kTECOutputBufferFullStatus) {
            out.BaseAlloc(written, true);
            return written;
        }
        capacity *= 2;
    }
}

// The scratch arrays behind the pointer-returning conversions, one per
// conversion, rounded to 256 code units so similar lengths reuse storage.
template <class T>
CArray<T, CObjectBlock>& Scratch()
{
    // One array exists per element type T, and all strings share it. A pointer from AsUTF16()
    // therefore holds its text only until the next AsUTF16() on any string; copy what must last
    // longer, or use the overload that takes the caller's own array.
    static CArray<T, CObjectBlock> scratch(4 * sizeof(T), 256 * sizeof(T));
    return scratch;
}

// Appends a 0 after the first `count` elements; answers the data.
template <class T>
T* Terminated(CArray<T, CObjectBlock>& array, unsigned long count)
{
    // Room is made for count + 1 elements, so even after the array was freed for an empty string
    // there is one element to hold the 0, and the As methods answer an empty text rather than
    // null. The 0 becomes part of the array, though the counts from the Get methods leave it out.
    array.BaseAlloc((count + 1) * sizeof(T), true);
    array.Data()[count] = 0;
    return array.Data();
}

// Decodes a string's characters into UTF-16 cells of type T (at most two per
// character) or code points (one).
template <class T, class Decode>
unsigned int DecodeInto(unsigned char const* bytes, unsigned int length, unsigned int count,
                        CArray<T, CObjectBlock>& out, unsigned int cellsPerCharacter, Decode decode)
{
    if (count == 0) {
        out.BaseFree();
        return 0;
    }
    // The cast comes first so that the product is formed in unsigned long, not in unsigned int.
    // This is the worst case: 3 characters at 2 cells each get room for 6, and if just one of them
    // needs a pair, the trim below cuts the array to 4.
    out.BaseAlloc(static_cast<unsigned long>(count) * cellsPerCharacter * sizeof(T), false);
    unsigned int const cells = decode(bytes, length, out.Data(), count);
    out.BaseAlloc(static_cast<unsigned long>(cells) * sizeof(T), true);
    return cells;
}

// How many of `count` elements from `offset` an array of `size` holds.
unsigned int InArray(unsigned long size, unsigned int offset, unsigned int count)
{
    // Testing the offset first keeps size - offset from wrapping around. With a size of 10, offset
    // 8 and count 5 give 2, while offset 10 gives 0.
    if (offset >= size)
        return 0;
    return size - offset < count ? static_cast<unsigned int>(size - offset) : count;
}

// Null counts as length 0, which the assignments then take as a request to clear the string.
template <class T>
unsigned int ZeroTerminatedLength(T const* text)
{
    unsigned int length = 0;
    if (text)
        while (text[length] != 0)
            ++length;
    return length;
}

} // namespace

// Assignment from encoded text.

CString& CString::AssignUTF16(unsigned short const* text) { return AssignUTF16(text, 0, ZeroTerminatedLength(text)); }

CString& CString::AssignUTF16(unsigned short const* text, unsigned int count) { return AssignUTF16(text, 0, count); }

CString& CString::AssignUTF16(unsigned short const* text, unsigned int offset, unsigned int count)
{
    if (!text || count == 0) {
        ClearData();
        return *this;
    }
    // Three bytes per unit: a pair of units makes one four-byte character.
    CObjectBlock buffer(static_cast<unsigned long>(count) * 3);
    // Goes in as the number of units and comes back as the number of characters. The pair D83D
    // DE00 goes in as 2 and gives 4 bytes and 1 character.
    unsigned int chars = count;
    unsigned int const bytes = UTF16_UTF8(text + offset, buffer.Data(), chars);
    AssignBytes(buffer.Data(), bytes, chars);
    return *this;
}

CString& CString::AssignUTF32(unsigned int const* text) { return AssignUTF32(text, 0, ZeroTerminatedLength(text)); }

CString& CString::AssignUTF32(unsigned int const* text, unsigned int count) { return AssignUTF32(text, 0, count); }

CString& CString::AssignUTF32(unsigned int const* text, unsigned int offset, unsigned int count)
{
    if (!text || count == 0) {
        ClearData();
        return *this;
    }
    // A code point can take up to six bytes, as values past U+10FFFF may occur. Each one is a
    // single character, so count serves unchanged as the character count.
    CObjectBlock buffer(static_cast<unsigned long>(count) * 6);
    unsigned int const bytes = Unicode_UTF8(text + offset, buffer.Data(), count);
    AssignBytes(buffer.Data(), bytes, count);
    return *this;
}

CString& CString::AssignMultibyte(char const* text, unsigned int encoding)
{
    // strlen stops at the first zero byte, so text in an encoding that uses zero bytes inside
    // characters, such as UTF-16, must come through an overload that takes a length.
    return AssignMultibyte(text, 0, text ? static_cast<unsigned int>(std::strlen(text)) : 0, encoding);
}

CString& CString::AssignMultibyte(char const* text, unsigned int bytes, unsigned int encoding)
{
    return AssignMultibyte(text, 0, bytes, encoding);
}

CString& CString::AssignMultibyte(char const* text, unsigned int offset, unsigned int bytes, unsigned int encoding)
{
    // No converter is asked for when there is nothing to convert. An encoding for which none can
    // be had ends the same way as empty text: the string is cleared.
    auto converter = text && bytes ? text::TextConverter::Create(encoding, UTF8Encoding()) : nullptr;
    if (!converter) {
        ClearData();
        return *this;
    }
    CObjectBlock buffer;
    // The capacity is only a first guess, 316 for 10 bytes of text, because ConvertAll grows it
    // when needed. The converter reports bytes and no character count, hence AssignUTF8 below and
    // not AssignBytes.
    unsigned long const length
        = ConvertAll(*converter, text + offset, bytes, buffer, static_cast<unsigned long>(bytes) * 6 + 256);
    return AssignUTF8(buffer.Data(), 0, static_cast<unsigned int>(length));
}

CString& CString::SetCFString(plat::text::String const* string)
{
    if (!string || string->Length() == 0) {
        ClearData();
        return *this;
    }
    // At most three UTF-8 bytes per UTF-16 unit.
    CObjectBlock buffer(string->Length() * 4 + 256);
    std::size_t const used = string->GetUTF8(buffer.Data(), buffer.Size());
    return AssignUTF8(buffer.Data(), 0, static_cast<unsigned int>(used));
}

// Assignment from arrays.

CString& CString::SetUTF8(CArray<unsigned char, CObjectBlock> const& text, unsigned int offset, unsigned int count)
{
    return AssignUTF8(text.Data(), offset, InArray(text.Count(), offset, count));
}

CString& CString::SetUTF16(CArray<unsigned short, CObjectBlock> const& text, unsigned int offset,
                           unsigned int count)
{
    // A range that runs past the array is cut to what the array holds. An offset at or past its
    // end leaves a count of 0, and AssignUTF16 then clears the string.
    return AssignUTF16(text.Data(), offset, InArray(text.Count(), offset, count));
}

CString& CString::SetUnicode(CArray<unsigned int, CObjectBlock> const& text, unsigned int offset, unsigned int count)
{
    return AssignUTF32(text.Data(), offset, InArray(text.Count(), offset, count));
}

CString& CString::SetWChar(CArray<wchar_t, CObjectBlock> const& text, unsigned int offset, unsigned int count)
{
    return Assign(text.Data(), offset, InArray(text.Count(), offset, count));
}

CString& CString::SetMultibyte(CArray<char, CObjectBlock> const& text, unsigned int offset, unsigned int count,
                               unsigned int encoding)
{
    // Offset and count are in bytes here, so both ends of the range must fall between characters
    // of the encoding.
    return AssignMultibyte(text.Data(), offset, InArray(text.Count(), offset, count), encoding);
}

CString& CString::SetCString(std::string const& text, unsigned int encoding)
{
    // The length comes from the std::string, so zero bytes inside the text do not end it.
    return AssignMultibyte(text.data(), 0, static_cast<unsigned int>(text.size()), encoding);
}

CString& CString::SetPString(unsigned char const* text, unsigned int encoding)
{
    if (!text) {
        ClearData();
        return *this;
    }
    // Byte 0 holds the length, 0 to 255, and the text starts at byte 1 without a terminator, hence
    // the offset of 1. A length of 0 clears the string.
    return AssignMultibyte(reinterpret_cast<char const*>(text), 1, text[0], encoding);
}

// Conversion out.

char const* CString::AsUTF8() const { return AsUTF8(Scratch<unsigned char>()); }

char const* CString::AsUTF8(CArray<unsigned char, CObjectBlock>& out) const
{
    // GetUTF8 fills the array and gives its count before Terminated runs on the same array. The
    // pointer belongs to the array and goes stale when that is changed or freed.
    return reinterpret_cast<char const*>(Terminated(out, GetUTF8(out)));
}

unsigned short const* CString::AsUTF16() const { return AsUTF16(Scratch<unsigned short>()); }

unsigned short const* CString::AsUTF16(CArray<unsigned short, CObjectBlock>& out) const
{
    return Terminated(out, GetUTF16(out));
}

unsigned int CString::GetUnicode(CArray<unsigned int, CObjectBlock>& out) const
{
    return DecodeInto(Text(), Bytes(), Count(), out, 1,
                      [](unsigned char const* t, unsigned int b, unsigned int* o, unsigned int n) {
                          return UTF8_Unicode(t, b, o, n);
                      });
}

unsigned int const* CString::AsUTF32() const { return AsUTF32(Scratch<unsigned int>()); }

unsigned int const* CString::AsUTF32(CArray<unsigned int, CObjectBlock>& out) const
{
    return Terminated(out, GetUnicode(out));
}

unsigned int CString::GetMultibyte(CArray<char, CObjectBlock>& out, unsigned int encoding) const
{
    // An empty string and an encoding without a converter both answer 0 with the array freed, so a
    // caller cannot tell them apart by the result.
    auto converter = IsEmpty() ? nullptr : text::TextConverter::Create(UTF8Encoding(), encoding);
    if (!converter) {
        out.BaseFree();
        return 0;
    }
    // For 1000 ASCII bytes going to UTF-32 the first try has 2256 bytes, too few for 4000; the
    // second has 4512 and fits.
    return static_cast<unsigned int>(
        ConvertAll(*converter, Text(), Bytes(), out, static_cast<unsigned long>(Bytes()) * 2 + 256));
}

char const* CString::AsMultibyte(unsigned int encoding) const { return AsMultibyte(Scratch<char>(), encoding); }

char const* CString::AsMultibyte(CArray<char, CObjectBlock>& out, unsigned int encoding) const
{
    return Terminated(out, GetMultibyte(out, encoding));
}

unsigned int CString::GetWChar(CArray<wchar_t, CObjectBlock>& out) const
{
    // Two cells per character cover a wchar_t that holds UTF-16 units; where one cell holds a
    // whole code point, the trim in DecodeInto gives back the spare half.
    return DecodeInto(Text(), Bytes(), Count(), out, 2,
                      [](unsigned char const* t, unsigned int b, wchar_t* o, unsigned int n) {
                          return UTF8_WChar(t, b, o, n);
                      });
}

std::wstring CString::GetWString() const
{
    std::wstring wide;
    GetWString(wide);
    return wide;
}

unsigned int CString::GetWString(std::wstring& out) const
{
    CArray<wchar_t, CObjectBlock> cells;
    unsigned int const count = GetWChar(cells);
    out.assign(cells.Data(), count);
    return count;
}

// The capacity is in units but is checked against the byte count, which needs no decoding. "é" has
// 2 bytes and 1 unit, so a capacity of 1 is refused with 0xFFFFFFFF and 2 is accepted. An empty
// string answers 0 whatever the capacity and leaves the buffer untouched.
unsigned int CString::GetUTF16(unsigned short* out, int capacity) const
{
    if (IsEmpty())
        return 0;
    // A string never needs more UTF-16 units than it has UTF-8 bytes.
    if (capacity < 0 || Bytes() > static_cast<unsigned int>(capacity))
        return 0xFFFFFFFF;
    return UTF8_UTF16(Text(), Bytes(), out, Count());
}

std::string CString::GetCString(unsigned int encoding) const
{
    std::string bytes;
    GetCString(bytes, encoding);
    return bytes;
}

unsigned int CString::GetCString(std::string& out, unsigned int encoding) const
{
    CArray<char, CObjectBlock> bytes;
    unsigned int const count = GetMultibyte(bytes, encoding);
    out.assign(bytes.Data(), count);
    return count;
}

bool CString::GetPString(unsigned char* out, unsigned int capacity, unsigned int encoding) const
{
    CArray<char, CObjectBlock> bytes;
    unsigned int const converted = GetMultibyte(bytes, encoding);
    // The capacity counts text bytes only, so the buffer needs capacity + 1 bytes to hold the
    // length byte too. That byte cannot pass 255: 300 converted bytes with a capacity of 400 store
    // 255 and answer false.
    unsigned int const room = capacity < 255 ? capacity : 255;
    unsigned int const taken = converted < room ? converted : room;
    out[0] = static_cast<unsigned char>(taken);
    if (taken)
        std::memcpy(out + 1, bytes.Data(), taken);
    return converted <= room;
}

bool CString::GetQZPString(unsigned char* out, unsigned int capacity) const
{
    // The capacity is in bytes, so a two-byte character of this encoding counts twice against it.
    return GetPString(out, capacity, text::kTextEncodingMacChineseTrad);
}

std::unique_ptr<plat::text::String> CString::CreateCFString() const
{
    // Null here means empty text or bytes the platform refused; both end in a new empty string,
    // which the caller owns.
    auto string = IsEmpty() ? nullptr : text::String::CreateWithUTF8(Text(), Bytes());
    return string ? std::move(string) : text::String::CreateMutable();
}

std::unique_ptr<plat::text::String> CString::CreateMutableCFString() const
{
    // The mutable copy lets callers such as MapCase change the platform string in place without
    // touching this CString.
    auto string = IsEmpty() ? nullptr : text::String::CreateWithUTF8(Text(), Bytes());
    return string ? text::String::CreateMutableCopy(*string) : text::String::CreateMutable();
}

plat::text::String const* CString::GetAutoreleaseNSString() const
{
    // This fills the shared UTF-8 scratch array, so a pointer from an earlier AsUTF8() no longer
    // shows its old text afterwards.
    char const* const text = AsUTF8();
    // The local variable named text does not hide the namespace here, since lookup of a name
    // before :: passes over variables.
    std::shared_ptr<text::String const> string = text::String::CreateWithUTF8(text, std::strlen(text));
    // The pool takes a share in the string, which keeps the raw pointer valid after this function
    // returns, until the pool lets go of it.
    plat::loop::AutoreleasePool::autorelease(string);
    return string.get();
}

} // namespace Dravon
