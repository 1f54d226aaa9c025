#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "core/CBlock.h"
#include "core/CStrData.h"
#include "core/CStrPos.h"
#include "core/Forward.h"

namespace plat::text {
class String;
}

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
    // UTF-16 units (a surrogate pair becomes one character) and code points;
    // zero-terminated, n, or n from an offset.
    CString& AssignUTF16(unsigned short const* text);
    CString& AssignUTF16(unsigned short const* text, unsigned int count);
    CString& AssignUTF16(unsigned short const* text, unsigned int offset, unsigned int count);
    CString& AssignUTF32(unsigned int const* text);
    CString& AssignUTF32(unsigned int const* text, unsigned int count);
    CString& AssignUTF32(unsigned int const* text, unsigned int offset, unsigned int count);
    // Text in a platform text encoding (the last argument), converted with
    // fallbacks and loose mappings; an encoding the platform cannot convert
    // gives the empty string.
    CString& AssignMultibyte(char const* text, unsigned int encoding);
    CString& AssignMultibyte(char const* text, unsigned int bytes, unsigned int encoding);
    CString& AssignMultibyte(char const* text, unsigned int offset, unsigned int bytes, unsigned int encoding);
    // The text of a platform string; null gives the empty string.
    CString& SetCFString(plat::text::String const* string);
    CString& SetNSString(plat::text::String const* string) { return SetCFString(string); }
    CString& MakeCopy(CString const& source);
    CString& Copy();
    void Clear();

    // Conversion in from arrays: count elements from an offset (a range
    // running past the array is cut at its end).
    CString& SetUTF8(CArray<unsigned char, CObjectBlock> const& text, unsigned int offset, unsigned int count);
    CString& SetUTF16(CArray<unsigned short, CObjectBlock> const& text, unsigned int offset, unsigned int count);
    CString& SetUnicode(CArray<unsigned int, CObjectBlock> const& text, unsigned int offset, unsigned int count);
    CString& SetWChar(CArray<wchar_t, CObjectBlock> const& text, unsigned int offset, unsigned int count);
    CString& SetMultibyte(CArray<char, CObjectBlock> const& text, unsigned int offset, unsigned int count,
                          unsigned int encoding);
    CString& SetCString(std::string const& text, unsigned int encoding);
    // A length byte and that many bytes in the encoding; null gives empty.
    CString& SetPString(unsigned char const* text, unsigned int encoding);

    // Conversion out. The forms without an array return a pointer into a
    // scratch array shared by all strings, valid until the next call of the
    // same conversion (on any string): not re-entrant.
    char const* AsUTF8() const;
    char const* AsUTF8(CArray<unsigned char, CObjectBlock>& out) const;
    unsigned int GetUTF8(CArray<unsigned char, CObjectBlock>& out) const;
    unsigned int GetUTF16(CArray<unsigned short, CObjectBlock>& out) const;
    unsigned short const* AsUTF16() const;
    unsigned short const* AsUTF16(CArray<unsigned short, CObjectBlock>& out) const;
    unsigned int GetUnicode(CArray<unsigned int, CObjectBlock>& out) const;
    unsigned int const* AsUTF32() const;
    unsigned int const* AsUTF32(CArray<unsigned int, CObjectBlock>& out) const;
    unsigned int GetMultibyte(CArray<char, CObjectBlock>& out, unsigned int encoding) const;
    char const* AsMultibyte(unsigned int encoding) const;
    char const* AsMultibyte(CArray<char, CObjectBlock>& out, unsigned int encoding) const;
    // Wide cells hold UTF-16 units (a character above U+FFFF takes two).
    unsigned int GetWChar(CArray<wchar_t, CObjectBlock>& out) const;
    std::wstring GetWString() const;
    unsigned int GetWString(std::wstring& out) const;
    // Up to `capacity` units; 0 for the empty string, 0xFFFFFFFF (nothing
    // written) when the UTF-8 byte count exceeds the capacity.
    unsigned int GetUTF16(unsigned short* out, int capacity) const;
    std::string GetCString(unsigned int encoding) const;
    unsigned int GetCString(std::string& out, unsigned int encoding) const;
    // A Pascal string in `out`, which holds capacity + 1 bytes: a length
    // byte, then up to min(capacity, 255) bytes of the text in the encoding.
    // True when nothing was cut off.
    bool GetPString(unsigned char* out, unsigned int capacity, unsigned int encoding) const;
    bool GetQZPString(unsigned char* out, unsigned int capacity) const;
    // New platform strings owned by the caller; empty and mutable when this
    // string is empty or its bytes are not UTF-8 the platform accepts.
    std::unique_ptr<plat::text::String> CreateCFString() const;
    std::unique_ptr<plat::text::String> CreateMutableCFString() const;
    // A platform string of the text up to its first zero byte, kept by the
    // calling thread's innermost autorelease pool and alive until that pool
    // ends; null when the text is not well-formed UTF-8.
    plat::text::String const* GetAutoreleaseNSString() const;

    // The stream form: the byte count as an unsigned 32-bit number and, when
    // it is not 0, the character count (unsigned 32-bit) and the UTF-8 bytes.
    // Reading checks the byte count against what the stream still holds
    // before it allocates, and counts the characters from the bytes read
    // (repairing stray continuation bytes) instead of trusting the stored
    // count. When reading throws, the string is left empty.
    CStream& GetStream(CStream& stream);
    CStream& PutStream(CStream& stream) const;

    // Editing by position (a position of this string; counts are characters).
    CString& Insert(CStrPos const& position, unsigned int codePoint, unsigned int count);
    CString& Insert(CStrPos const& position, CString const& text);
    CString& Append(CString const& text);
    CString& Append(unsigned int codePoint, unsigned int count);
    CString& Prepend(CString const& text);
    CString& Prepend(unsigned int codePoint, unsigned int count);
    CString& Remove(CStrPos const& position, unsigned int count);
    CString& TruncateToLength(unsigned int count);
    CString Extract(CStrPos const& position, unsigned int count);
    unsigned int ExtractChar(CStrPos const& position);
    CString& Replace(CStrPos const& position, unsigned int count, unsigned int codePoint, unsigned int copies);
    CString& Replace(CStrPos const& position, unsigned int count, CString const& text);
    CString GetString(CStrPos const& position, unsigned int count) const;
    CString GetString(CStrPos const& from, CStrPos const& to) const;
    CString GetStringAfter(CStrPos const& position) const;
    CString GetStringBefore(CStrPos const& position) const;

    // Case. The ASCII forms change only "a"-"z" / "A"-"Z"; the others map
    // every character without locale, and the count may change.
    CString& SetUppercaseASCII();
    CString& SetLowercaseASCII();
    CString& SetUppercase();
    CString& SetLowercase();

    // Tests by collation (diacritics significant, no locale). A null or empty
    // pattern, or one longer than the string, makes them false.
    bool StartsWith(CString const& pattern, bool caseSensitive) const;
    bool EndsWith(CString const& pattern, bool caseSensitive) const;
    bool Contains(CString const& pattern, bool caseSensitive) const;
    // Byte tests; without case sensitivity "A"-"Z" equal "a"-"z".
    int CompareASCII(CString const& other, bool caseSensitive) const;
    int CompareASCII(char const* other, bool caseSensitive) const;
    bool StartsWithASCII(char const* pattern, bool caseSensitive) const;
    bool StartsWithASCII(CString const& pattern, bool caseSensitive) const;
    bool EndsWithASCII(char const* pattern, bool caseSensitive) const;
    bool ContainsASCII(char const* pattern, bool caseSensitive) const;
    bool IsAllWhiteSpace() const;

    // Find, replace and count, by bytes (no case folding).
    bool FindAndReplaceNext(CStrPos& position, CString const& find, CString const& replacement);
    unsigned int FindAndReplaceAll(CString const& find, CString const& replacement);
    CString FindAndReplaceAllString(CString const& find, CString const& replacement) const;
    unsigned int CountAll(unsigned int codePoint) const;
    unsigned int CountAll(CString const& pattern) const;
    unsigned int CountNext(CStrPos const& position, unsigned int codePoint) const;
    unsigned int CountNext(CStrPos const& position, CString const& pattern) const;
    unsigned int CountPrev(CStrPos const& position, unsigned int codePoint) const;
    unsigned int CountPrev(CStrPos const& position, CString const& pattern) const;

    // Placeholders ("^" and a decimal index), menu accelerators ("&") and
    // cleaning.
    CString& ReplaceHatParam(unsigned int index, CString const& text);
    bool WillReplace(unsigned int index) const;
    CString& RemoveAccelerator();
    CString& HideAccelerator();
    unsigned int ExtractAccelerator() const;
    CString& TrimWhitespace(bool front, bool back);
    CString& TrimBlanks(bool front, bool back);
    CString& TrimEllipsis();
    CString& RemoveTrailingNulls();
    CString& AddLineFeeds();
    CString& ReplaceCharacters(unsigned int const* from, unsigned int const* to, unsigned int count);
    void GetSegments(std::vector<CString>& segments, unsigned int separator) const;
    CString& SetFromSegments(std::vector<CString> const& segments, unsigned int separator);

    // Paths: "/" separates when the text starts with or contains "/",
    // otherwise ":".
    unsigned int GetProperPathSplitter() const;
    bool CanSplitPath() const { return Count() > 1; }
    CString& RemoveTrailingSeparator();
    CString& EnsureTrailingSeparator();
    void PathGetLastSegment(CString& segment) const;
    CString& RemoveFileOrPathSegment();
    void FileNameExtension(CString& base, CString& extension, bool lastSegmentOnly) const;
    void GetExtension(CString& extension) const;
    CString& RemoveBadFileNameCharacters();
    // A path of the other desktop family, joined with backslashes.
    static void SegmentsToPath(CString const& server, CString const& share, CString const& drive,
                               std::vector<CString> const& directories, CString const& fileName, CString& path);
    // Leaves its outputs as they are: paths of that family are never split.
    static void PathToSegments(CString& server, CString& share, CString& drive, std::vector<CString>& directories,
                               CString& fileName);

    // Queries.
    unsigned int Count() const { return mData ? mData->mChars : 0; }
    unsigned int Bytes() const { return mData ? mData->mBytes : 0; }
    bool IsEmpty() const { return Count() == 0; }
    bool NotEmpty() const { return Count() != 0; }
    CStrPos First() const { return CStrPos(this, 0, 0); }
    CStrPos End() const { return CStrPos(this, Bytes(), Count()); }
    CStrPos Last() const;
    bool IsYarlet() const;

    // Localisation. A key "$$$/area/key=default text" becomes its
    // translation from the string table, else its default text with escapes
    // expanded; either is remembered in the table for the run. A key without
    // "=" has an empty default; "$$$" and "$$$=..." become empty. Any other
    // string is left as it is.
    CString& ConvertYarlet();
    // Expands "\n"-style backslash escapes and "^r"-style caret escapes
    // (including "^+" and up to four hexadecimal digits); placeholders ("^0")
    // stay. An escape that is not listed, and a "^" or "\" at the end, stay.
    CString& ConvertEscapeSequences();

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
    // Whether the `count` bytes at `text` share any byte with this string's
    // text: an assignment from there must keep the old text alive.
    bool Overlaps(void const* text, unsigned long count) const;
    // A position of this string at the place `position` names.
    CStrPos Place(CStrPos const& position) const;
    // Replaces the characters [from, to) by a gap of `bytes` bytes that will
    // hold `chars` characters; answers the gap, null when the string is now
    // empty.
    unsigned char* Splice(CStrPos const& from, CStrPos const& to, unsigned int bytes, unsigned int chars);

    CStrData* mData = nullptr;
};

// The empty string.
extern CString const EmptyString;

// Prints the text for test failures.
void PrintTo(CString const& string, std::ostream* out);

} // namespace Dravon
