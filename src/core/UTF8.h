#pragma once

#include <cstddef>

// UTF-8 in the wider six-byte form: sequences of up to six bytes, code points
// up to 0x7FFFFFFF, measured by lead byte.
//
// Text from outside may be malformed, so one rule says what a character is,
// and every routine that steps, measures, counts or decodes follows it: a
// character is a lead byte followed by at most its length - 1 continuation
// bytes (0x80-0xBF). A sequence cut short, by the end of the bytes or by a
// byte that is not a continuation byte, is one character (U+FFFD when
// decoded) of the bytes up to the cut; a continuation byte where a character
// should start is a character (U+FFFD) of one byte. Stepping forward by this
// rule and stepping back to the previous byte that is not a continuation byte
// then meet at the same places on any text in which no character starts with
// a continuation byte, which is what the repair of CountUTF8Chars leaves.
//
// The forms given the bytes available never read past them; the forms
// without a length are for text known to hold whole sequences.
namespace Dravon {

// Sequence length by lead byte; 0 for continuation bytes 0x80-0xBF.
extern unsigned char const gUTF8Bytes[256];

unsigned int SizeUTF8Char(unsigned char const* text);
// Bytes that n characters occupy.
unsigned int SizeUTF8Range(unsigned char const* text, unsigned int characters);
unsigned int SizeUTF8Range(unsigned char const* text, unsigned int characters, unsigned int available);

// The bytes of the character at `text`, given the bytes left (which must not
// be 0): the lead byte and the continuation bytes that follow it, up to its
// length and to `available`. At least 1.
inline unsigned int StepUTF8(unsigned char const* text, unsigned int available)
{
    unsigned int const length = gUTF8Bytes[*text];
    unsigned int const limit = length < available ? length : available;
    unsigned int step = 1;
    while (step < limit && gUTF8Bytes[text[step]] == 0)
        ++step;
    return step;
}

// Counts the characters of `bytes` bytes. A continuation byte at a character
// start: 0xA9 becomes "c" and counts; any other becomes `replacement` with
// repair, or ends the count without. A sequence cut short counts as one
// character.
unsigned int CountUTF8Chars(unsigned char* text, unsigned int bytes, bool repair, unsigned char replacement);

// The code point of the character at `text`; `length` receives its bytes, as
// StepUTF8 measures them (0 when nothing is available).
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
