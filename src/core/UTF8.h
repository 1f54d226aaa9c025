#pragma once

#include <cstddef>

// UTF-8 in the wider six-byte form: sequences of up to six bytes, code points
// up to 0x7FFFFFFF, decoded by lead byte alone (continuation bytes are not
// checked).
//
// Text from outside may be malformed. Each routine that walks or decodes has a
// form that is given the bytes available: it never reads past them, steps by
// at least one byte, and takes a continuation byte at a character start, or a
// sequence cut short by the end, as U+FFFD of one byte. The forms without a
// length are for text known to hold whole sequences.
namespace Dravon {

// Sequence length by lead byte; 0 for continuation bytes 0x80-0xBF.
extern unsigned char const gUTF8Bytes[256];

unsigned int SizeUTF8Char(unsigned char const* text);
// Bytes that n characters occupy.
unsigned int SizeUTF8Range(unsigned char const* text, unsigned int characters);
unsigned int SizeUTF8Range(unsigned char const* text, unsigned int characters, unsigned int available);

// The bytes one step forward from a character start takes, given the bytes
// left: at least 1, never more than `available` (which must not be 0).
inline unsigned int StepUTF8(unsigned char const* text, unsigned int available)
{
    unsigned int const length = gUTF8Bytes[*text];
    if (length == 0)
        return 1;
    return length < available ? length : available;
}

// Counts the characters of `bytes` bytes. A continuation byte at a character
// start: 0xA9 becomes "c" and counts; any other becomes `replacement` with
// repair, or ends the count without. A sequence cut short by the end counts
// as one character.
unsigned int CountUTF8Chars(unsigned char* text, unsigned int bytes, bool repair, unsigned char replacement);

unsigned int DecodeUTF8(unsigned char const* text, unsigned int& length);
unsigned int DecodeUTF8(unsigned char const* text, unsigned int& length, unsigned int available);
unsigned int EncodeUTF8(unsigned int codePoint, unsigned char* out);
unsigned int EncodeUTF8Size(unsigned int codePoint);
void RepeatUTF8Char(unsigned char const* sequence, unsigned int length, unsigned int count, unsigned char* out);

// Decode n characters; the bounded forms stop early when the bytes run out.
unsigned int UTF8_Unicode(unsigned char const* text, unsigned int* out, unsigned int characters);
unsigned int UTF8_UTF16(unsigned char const* text, unsigned short* out, unsigned int characters);
unsigned int UTF8_WChar(unsigned char const* text, wchar_t* out, unsigned int characters);
unsigned int UTF8_Unicode(unsigned char const* text, unsigned int bytes, unsigned int* out, unsigned int characters);
unsigned int UTF8_UTF16(unsigned char const* text, unsigned int bytes, unsigned short* out, unsigned int characters);
unsigned int UTF8_WChar(unsigned char const* text, unsigned int bytes, wchar_t* out, unsigned int characters);

unsigned int Unicode_UTF8(unsigned int const* codePoints, unsigned char* out, unsigned int count);
unsigned int UTF16_UTF8(unsigned short const* units, unsigned char* out, unsigned int& count);
unsigned int WChar_UTF8(wchar_t const* cells, unsigned char* out, unsigned int& count);
unsigned int ASCII_UTF8(char const* text, unsigned char* out, unsigned int count);

} // namespace Dravon
