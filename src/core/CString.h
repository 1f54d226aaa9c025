#pragma once

#include <iosfwd>
#include <string>

#include "core/CBlock.h"
#include "core/CStrData.h"
#include "core/CStrPos.h"
#include "core/Forward.h"

namespace Dravon {

// The framework's text type: a handle on shared, reference-counted UTF-8
// data (CStrData). Copies share the data; a string about to change takes a
// private copy first when the data is shared (reference count 2 or more).
// The null handle is the empty string, and a string never holds data of 0
// bytes: every operation whose result has no bytes releases the data.
//
// Counts are characters (code points) unless they say bytes.
class CString {
public:
    CString() = default;
    explicit CString(unsigned int codePoint);
    CString(unsigned int codePoint, unsigned int count);
    CString(CString const& source);
    CString(CString const& first, CString const& second);
    CString(CString const& source, CStrPos const& from, CStrPos const& to);
    CString(CString const& source, CStrPos const& from, unsigned int count);
    CString(CString const& source, unsigned int index, unsigned int count);
    CString(char const* text);
    CString(char const* text, unsigned int bytes);
    CString(char const* text, unsigned int offset, unsigned int bytes);
    CString(wchar_t const* text);
    CString(wchar_t const* text, unsigned int count);
    CString(wchar_t const* text, unsigned int offset, unsigned int count);
    explicit CString(std::wstring const& text);
    ~CString();

    // Assignment. Text given as char is 7-bit: bytes above 0x7F become "?".
    // Wide cells hold UTF-16 units; a surrogate pair becomes one character.
    CString& operator=(CString const& source);
    CString& Assign(CString const& source);
    CString& Assign(unsigned int codePoint, unsigned int count);
    CString& operator=(char const* text);
    CString& Assign(char const* text);
    CString& Assign(char const* text, unsigned int bytes);
    CString& Assign(char const* text, unsigned int offset, unsigned int bytes);
    CString& operator=(wchar_t const* text);
    CString& Assign(wchar_t const* text, unsigned int offset, unsigned int count);
    CString& SetWString(std::wstring const& text);
    // UTF-8 bytes, copied as they are; stray continuation bytes become "?"
    // (0xA9 becomes "c").
    CString& AssignUTF8(unsigned char const* text);
    CString& AssignUTF8(unsigned char const* text, unsigned int bytes);
    CString& AssignUTF8(unsigned char const* text, unsigned int offset, unsigned int bytes);
    CString& MakeCopy(CString const& source);
    CString& Copy();
    void Clear();

    // Conversion out.
    unsigned int GetUTF8(CArray<unsigned char, CObjectBlock>& out) const;
    unsigned int GetUTF16(CArray<unsigned short, CObjectBlock>& out) const;

    // The stream form: the byte count as an unsigned 32-bit number and, when
    // it is not 0, the character count (unsigned 32-bit) and the UTF-8 bytes.
    // Reading checks the byte count against what the stream still holds
    // before it allocates, and counts the characters from the bytes read
    // (repairing stray continuation bytes) instead of trusting the stored
    // count. When reading throws, the string is left empty.
    CStream& GetStream(CStream& stream);
    CStream& PutStream(CStream& stream) const;

    // Editing.
    CString& Insert(CStrPos const& position, CString const& text);
    CString& Append(CString const& text);

    // Queries.
    unsigned int Count() const { return mData ? mData->mChars : 0; }
    unsigned int Bytes() const { return mData ? mData->mBytes : 0; }
    bool IsEmpty() const { return Count() == 0; }
    bool NotEmpty() const { return Count() != 0; }
    CStrPos First() const { return CStrPos(this, 0, 0); }
    CStrPos End() const { return CStrPos(this, Bytes(), Count()); }
    CStrPos Last() const;
    bool IsYarlet() const;

    // Equality and ordering.
    bool Equals(CString const& other) const;
    bool NotEquals(CString const& other) const { return !Equals(other); }
    bool EqualsASCII(void const* text) const;
    bool EqualsASCII(CString const& other) const;
    // -1, 0 or 1 by the platform's collation; all comparisons take one lock.
    int Compare(CString const& other, bool caseSensitive, bool diacriticSensitive, bool localeAware) const;
    bool GreaterThan(CString const& other) const { return Compare(other, true, true, false) > 0; }
    bool GreaterOrEquals(CString const& other) const { return Compare(other, true, true, false) >= 0; }
    bool LessThan(CString const& other) const { return Compare(other, true, true, false) < 0; }
    bool LessOrEquals(CString const& other) const { return Compare(other, true, true, false) <= 0; }
    unsigned int HashCode32() const;

    // Data management: every change goes through these, which keep the
    // sharing rules.
    static void ReleaseData(CStrData* data);
    void ClearData();
    void ReplaceData(CStrData* data);
    void IsolateData();
    void CloneData();
    void ReallocateData(unsigned int bytes);
    void ResizeData(unsigned int bytes);
    void AdjustData(unsigned int offset, unsigned int oldLength, unsigned int newLength);
    CString& ZeroTerminate();
    CString& UnZeroTerminate();

private:
    friend class CStrPos;

    unsigned char* Text() { return mData->mData; }
    unsigned char const* Text() const { return mData ? mData->mData : nullptr; }
    void SetChars(unsigned int chars) { mData->mChars = chars; }
    void AssignBytes(unsigned char const* text, unsigned int bytes, unsigned int chars);

    CStrData* mData = nullptr;
};

// The empty string.
extern CString const EmptyString;

// Prints the text for test failures.
void PrintTo(CString const& string, std::ostream* out);

} // namespace Dravon
