/*
 * Converts between UTF-8 and code points, UTF-16 units or wide cells, and measures, counts and
 * repairs UTF-8 text. The public decoders share DecodeRange, which walks the text with DecodeUTF8;
 * the encoders for UTF-16 and wide cells share EncodeUTF16, which joins pairs and writes through
 * EncodeUTF8. Forms without a byte count pass kUnbounded to the same code. Output goes to buffers
 * the caller has sized, with no terminator added, and the return value is the number of cells or
 * bytes written.
 */
#include "core/UTF8.h"

#include <climits>

namespace Dravon {

// The zeros serve twice: they mark a byte that cannot start a character, and StepUTF8 tests for
// them to see whether a sequence goes on.
unsigned char const gUTF8Bytes[256] = {
    // 0x00-0x7F: one byte
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    // 0x80-0xBF: continuation bytes
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xC0-0xDF: two bytes
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    // 0xE0-0xEF: three, 0xF0-0xF7: four, 0xF8-0xFB: five, 0xFC-0xFF: six
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6,
};

namespace {

constexpr unsigned int kReplacement = 0xFFFD;
// What the trusted forms are given as "bytes available".
constexpr unsigned int kUnbounded = UINT_MAX;

// Subtracted after accumulating value * 64 + byte over a whole sequence: it
// removes the lead byte's marker bits and the 0x80 of every continuation byte.
constexpr unsigned int kDecodeOffset[7] = {0, 0, 0x3080u, 0xE2080u, 0x3C82080u, 0xFA082080u, 0x82082080u};

// A high surrogate carries the upper ten bits of a code point less 0x10000, the low surrogate
// after it the lower ten.
bool IsHighSurrogate(unsigned int u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(unsigned int u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Decodes n characters into code points, UTF-16 units or wide cells of UTF-16
// units; answers the number of cells written.
template <class Cell>
unsigned int DecodeRange(unsigned char const* text, unsigned int bytes, Cell* out, unsigned int characters,
                         bool toUTF16)
{
    // `written` can run ahead of the character count: with toUTF16 one character may take two
    // cells, so `out` needs room for up to twice `characters`.
    unsigned int written = 0, offset = 0;
    for (unsigned int i = 0; i < characters && offset < bytes; ++i) {
        unsigned int length;
        unsigned int c = DecodeUTF8(text + offset, length, bytes - offset);
        offset += length;
        if (toUTF16 && c >= 0x10000) {
            if (c < 0x110000) {
                // U+1F600 gives 0xD800 + (0xF600 >> 10) = 0xD83D, then 0xDC00 | 0x200 = 0xDE00.
                // The low half needs no subtraction, because 0x10000 has no bits among the lower
                // ten.
                out[written++] = static_cast<Cell>(0xD800 + ((c - 0x10000) >> 10));
                c = 0xDC00 | (c & 0x3FF);
            } else {
                // UTF-16 ends at 0x10FFFF, while the six-byte form decodes to larger values.
                c = kReplacement;
            }
        }
        out[written++] = static_cast<Cell>(c);
    }
    return written;
}

// Encodes n UTF-16 units (in cells of any width), joining surrogate pairs;
// `count` comes back as the number of characters written.
template <class Cell>
unsigned int EncodeUTF16(Cell const* units, unsigned char* out, unsigned int& count)
{
    // Kept apart because `count` goes down inside the loop, which still has to visit every unit.
    unsigned int const n = count;
    unsigned int bytes = 0;
    for (unsigned int i = 0; i < n; ++i) {
        auto c = static_cast<unsigned int>(units[i]);
        // A surrogate without its partner, also one at the very end, is not joined and is encoded
        // by itself in three bytes.
        if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(static_cast<unsigned int>(units[i + 1]))) {
            // The constant is (0xD800 << 10) + 0xDC00 - 0x10000, so both markers and the offset go
            // in one step: 0xD83D, 0xDE00 gives 0x361D200 - 0x35FDC00 = 0x1F600. The increment
            // skips the low half.
            c = (c << 10) + static_cast<unsigned int>(units[++i]) - 0x35FDC00u;
            --count;
        }
        bytes += EncodeUTF8(c, out + bytes);
    }
    return bytes;
}

} // namespace

// The length the lead byte announces, even if the sequence is cut short, and 0 for a continuation
// byte; StepUTF8 instead answers at least 1.
unsigned int SizeUTF8Char(unsigned char const* text) { return gUTF8Bytes[*text]; }

unsigned int SizeUTF8Range(unsigned char const* text, unsigned int characters)
{
    return SizeUTF8Range(text, characters, kUnbounded);
}

unsigned int SizeUTF8Range(unsigned char const* text, unsigned int characters, unsigned int available)
{
    unsigned int offset = 0;
    // The test on `offset` also keeps StepUTF8 from being called with 0 bytes left.
    for (unsigned int i = 0; i < characters && offset < available; ++i)
        offset += StepUTF8(text + offset, available - offset);
    return offset;
}

unsigned int CountUTF8Chars(unsigned char* text, unsigned int bytes, bool repair, unsigned char replacement)
{
    unsigned int count = 0, offset = 0;
    while (offset < bytes) {
        // A reference into the caller's text, so a repair is made in place.
        unsigned char& lead = text[offset];
        if (gUTF8Bytes[lead] == 0) {
            // Tested before `repair`, so this byte is changed even when repair is off.
            if (lead == 0xA9)
                lead = 'c';
            else if (repair)
                lead = replacement;
            else
                break;
        }
        offset += StepUTF8(&lead, bytes - offset);
        ++count;
    }
    return count;
}

unsigned int DecodeUTF8(unsigned char const* text, unsigned int& length)
{
    return DecodeUTF8(text, length, kUnbounded);
}

unsigned int DecodeUTF8(unsigned char const* text, unsigned int& length, unsigned int available)
{
    if (available == 0) {
        length = 0;
        return kReplacement;
    }
    unsigned int const size = gUTF8Bytes[*text];
    length = StepUTF8(text, available);
    // With 0xE2 0x82 and 2 bytes available, size is 3 but length 2. A continuation byte has size 0
    // and length 1, so it fails here too.
    if (length != size) // a continuation byte, or a sequence cut short
        return kReplacement;
    if (size == 1)
        return *text;
    unsigned int value = 0;
    // 0xC3 0xA9 gives 0xC3 * 64 + 0xA9 = 0x3169, less 0x3080 is 0xE9. Six-byte sequences overflow
    // 32 bits, but unsigned arithmetic wraps and the subtraction still comes out right.
    for (unsigned int i = 0; i < size; ++i)
        value = value * 64 + text[i];
    return value - kDecodeOffset[size];
}

// The limits are the payload sizes of 7, 11, 16, 21, 26 and 31 bits. The answer has to agree with
// what EncodeUTF8 writes, replacement included.
unsigned int EncodeUTF8Size(unsigned int c)
{
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    if (c < 0x10000)
        return 3;
    if (c < 0x200000)
        return 4;
    if (c < 0x4000000)
        return 5;
    if (c < 0x7FFFFFFF)
        return 6;
    return 3; // written as U+FFFD
}

unsigned int EncodeUTF8(unsigned int c, unsigned char* out)
{
    static constexpr unsigned char kLead[7] = {0, 0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
    // Replaced before the size is taken, so size and bytes both belong to U+FFFD.
    if (c >= 0x7FFFFFFF)
        c = kReplacement;
    unsigned int const size = EncodeUTF8Size(c);
    if (size == 1) {
        out[0] = static_cast<unsigned char>(c);
        return 1;
    }
    // Filled from the end, six bits at a time, leaving the lead byte's bits in `c`: 0x20AC gives
    // 0xAC, then 0x82, then 0xE0 | 2 = 0xE2.
    for (unsigned int i = size - 1; i > 0; --i) {
        out[i] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        c >>= 6;
    }
    out[0] = static_cast<unsigned char>(kLead[size] | c);
    return size;
}

void RepeatUTF8Char(unsigned char const* sequence, unsigned int length, unsigned int count, unsigned char* out)
{
    // A length outside 1 to 6 writes nothing; otherwise `out` receives count * length bytes.
    if (count == 0 || length < 1 || length > 6)
        return;
    for (unsigned int i = 0; i < count; ++i, out += length)
        for (unsigned int j = 0; j < length; ++j)
            out[j] = sequence[j];
}

unsigned int UTF8_Unicode(unsigned char const* text, unsigned int* out, unsigned int characters)
{
    return DecodeRange(text, kUnbounded, out, characters, false);
}

unsigned int UTF8_UTF16(unsigned char const* text, unsigned short* out, unsigned int characters)
{
    return DecodeRange(text, kUnbounded, out, characters, true);
}

unsigned int UTF8_WChar(unsigned char const* text, wchar_t* out, unsigned int characters)
{
    // Pairs are written even where wchar_t could hold the whole code point.
    return DecodeRange(text, kUnbounded, out, characters, true);
}

unsigned int UTF8_Unicode(unsigned char const* text, unsigned int bytes, unsigned int* out, unsigned int characters)
{
    return DecodeRange(text, bytes, out, characters, false);
}

unsigned int UTF8_UTF16(unsigned char const* text, unsigned int bytes, unsigned short* out, unsigned int characters)
{
    return DecodeRange(text, bytes, out, characters, true);
}

unsigned int UTF8_WChar(unsigned char const* text, unsigned int bytes, wchar_t* out, unsigned int characters)
{
    return DecodeRange(text, bytes, out, characters, true);
}

// Surrogates among the code points are not joined here, unlike in UTF16_UTF8.
unsigned int Unicode_UTF8(unsigned int const* codePoints, unsigned char* out, unsigned int count)
{
    unsigned int bytes = 0;
    for (unsigned int i = 0; i < count; ++i)
        bytes += EncodeUTF8(codePoints[i], out + bytes);
    return bytes;
}

// `count` goes in as units and comes back as characters: 0xD83D, 0xDE00 turns 2 into 1 and returns
// 4 bytes. Three bytes per unit are enough room.
unsigned int UTF16_UTF8(unsigned short const* units, unsigned char* out, unsigned int& count)
{
    return EncodeUTF16(units, out, count);
}

unsigned int WChar_UTF8(wchar_t const* cells, unsigned char* out, unsigned int& count)
{
    return EncodeUTF16(cells, out, count);
}

unsigned int ASCII_UTF8(char const* text, unsigned char* out, unsigned int count)
{
    // From the last byte to the first, so `out` may overlap `text` from
    // its start on.
    for (unsigned int i = count; i-- > 0;) {
        // Plain char may be signed, and a negative value would miss the 0x80 test.
        auto const b = static_cast<unsigned char>(text[i]);
        out[i] = b >= 0x80 ? '?' : b;
    }
    return count;
}

} // namespace Dravon
