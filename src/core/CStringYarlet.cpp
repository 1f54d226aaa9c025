// Localisation keys and escape sequences of CString.

#include <string>

#include "core/CString.h"
#include "core/CProcess.h"
#include "core/CStringTable.h"
#include "core/UTF8.h"

namespace Dravon {
namespace {

// What a caret escape stands for: a character or a word; neither when the
// character after the caret makes no escape.
struct CaretEscape {
    unsigned int character = 0;
    char const* word = nullptr;
};

CaretEscape Caret(unsigned int e)
{
    switch (e) {
    case '!': return {0x00AC};
    case '"': return {'"'};
    case '#': return {0x2318};
    case '*': return {0x2605};
    case 'A': return {'\''};
    case 'B': return {0x2022};
    case 'C': return {0x00A9};
    case 'D': return {0x00B0};
    case 'E': return {0x00EA};
    case 'F': return {'/'};
    case 'I': return {0x2206};
    case 'L': return {'\\'};
    case 'N': return {0x000D};
    case 'O': return {0, "Command"};
    case 'P': return {0, "Option"};
    case 'Q': return {'?'};
    case 'R': return {0x00AE};
    case 'S': return {0x2211};
    case 'T': return {0x2122};
    case 'U': return {'"'};
    case 'V': return {'|'};
    case '[': return {0x201C};
    case ']': return {0x201D};
    case '^': return {'^'};
    case '`': return {'`'};
    case 'b': return {0x0008};
    case 'e': return {0x00E9};
    case 'l': return {'\\'};
    case 'n': return {0x000A};
    case 'o': return {0, "command"};
    case 'p': return {0, "option"};
    case 'r': return {0x000D};
    case 't': return {0x0009};
    case '{': return {0x2018};
    case '}': return {0x2019};
    default: return {};
    }
}

// The character a backslash escape stands for; 0 when it makes none.
unsigned int Backslash(unsigned int e)
{
    switch (e) {
    case '\\': return '\\';
    case 'n': return 0x000A;
    case 'r': return 0x000D;
    case 't': return 0x0009;
    case '"': return '"';
    default: return 0;
    }
}

unsigned int HexDigit(unsigned int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// Walks UTF-8 bytes by character without reading past them, and builds the
// expanded text: characters copied as their own bytes, escapes encoded.
class EscapeWalk {
public:
    EscapeWalk(unsigned char const* text, unsigned int bytes) : mText(text), mBytes(bytes) { mOut.reserve(bytes); }

    bool AtEnd() const { return mOffset >= mBytes; }
    unsigned int Next()
    {
        mStart = mOffset;
        unsigned int length;
        unsigned int const c = DecodeUTF8(mText + mOffset, length, mBytes - mOffset);
        mOffset += length;
        return c;
    }
    // The text's own bytes from `start` to the end of the last character read.
    void CopyFrom(unsigned int start) { mOut.append(reinterpret_cast<char const*>(mText) + start, mOffset - start); }
    unsigned int Start() const { return mStart; }
    void Add(unsigned int character)
    {
        unsigned char sequence[6];
        mOut.append(reinterpret_cast<char const*>(sequence), EncodeUTF8(character, sequence));
    }
    void Add(char const* word) { mOut.append(word); }
    std::string const& Out() const { return mOut; }

private:
    unsigned char const* mText;
    unsigned int mBytes;
    unsigned int mOffset = 0;
    unsigned int mStart = 0;
    std::string mOut;
};

} // namespace

CString& CString::ConvertEscapeSequences()
{
    if (Bytes() == 0)
        return *this;
    EscapeWalk walk(Text(), Bytes());
    bool changed = false;
    while (!walk.AtEnd()) {
        unsigned int const c = walk.Next();
        unsigned int const start = walk.Start();
        if ((c != '^' && c != '\\') || walk.AtEnd()) {
            walk.CopyFrom(start);
            continue;
        }
        unsigned int const e = walk.Next();
        if (c == '\\') {
            if (unsigned int const character = Backslash(e)) {
                walk.Add(character);
                changed = true;
            } else {
                walk.CopyFrom(start);
            }
        } else if (e == '+') {
            // Up to four hexadecimal digits; cut short by the end, the digits
            // read are taken as followed by one 0.
            unsigned int value = 0, digits = 0;
            while (digits < 4 && !walk.AtEnd()) {
                value = value * 16 + HexDigit(walk.Next());
                ++digits;
            }
            if (digits > 0 && digits < 4)
                value *= 16;
            if (value != 0)
                walk.Add(value);
            changed = true;
        } else {
            CaretEscape const escape = Caret(e);
            if (escape.word) {
                walk.Add(escape.word);
                changed = true;
            } else if (escape.character) {
                walk.Add(escape.character);
                changed = true;
            } else {
                walk.CopyFrom(start);
            }
        }
    }
    if (changed)
        AssignUTF8(reinterpret_cast<unsigned char const*>(walk.Out().data()),
                   static_cast<unsigned int>(walk.Out().size()));
    return *this;
}

CString& CString::ConvertYarlet()
{
    if (!IsYarlet())
        return *this;
    unsigned char const* const text = Text();
    unsigned int const bytes = Bytes();
    unsigned int equals = 3;
    while (equals < bytes && text[equals] != '=')
        ++equals;
    if (equals == 3) {
        Clear();
        return *this;
    }
    std::string const key(reinterpret_cast<char const*>(text) + 3, equals - 3);
    CProcess* const process = CProcess::Get();
    bool const selfLocalized = process && process->IsSelfLocalized();

    CStringTable* const table = CStringTable::Get(true);
    if (CString const* translation = table ? table->Lookup(key.c_str()) : nullptr) {
        *this = *translation;
        return *this;
    }
    // A process that does not localise itself may have the key translated
    // (a plug-in asks its host) before the default text stands in.
    if (process && !selfLocalized && process->TranslateYarlet(*this)) {
        if (table)
            table->Insert(key.c_str(), *this, false);
        return *this;
    }
    if (equals < bytes)
        AssignUTF8(text, equals + 1, bytes - equals - 1); // keeps its source alive while it copies
    else
        Clear();
    ConvertEscapeSequences();
    if (table)
        table->Insert(key.c_str(), *this, false);
    return *this;
}

} // namespace Dravon
