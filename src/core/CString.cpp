/*
 * Copy-on-write text over counted UTF-8 blocks. Assigning one string to another only shares the
 * block, while text from outside is given room by ReallocateData, written as UTF-8 and finished
 * with SetChars, since the character count is kept beside the bytes and has to match them. The
 * data management methods carry the sharing rules: a block is written to only through a handle
 * that holds it alone, and a result of no bytes becomes the null handle. Equality and hashing read
 * the bytes directly; Compare converts both sides to UTF-16 for the platform's collation.
 */
#include "core/CString.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <ostream>

#include "core/CException.h"
#include "core/CMutex.h"
#include "core/CStream.h"
#include "core/UTF8.h"
#include "plat/sys/Threads.h"
#include "plat/text/Collation.h"

namespace Dravon {

CString const EmptyString;

namespace {

constexpr int kMemFullErr = -108;

// Answers the count after the addition, so ReleaseData can test for 0 and an amount of 0 serves as
// an atomic read.
std::int32_t AddReference(CStrData* data, std::int32_t amount)
{
    return plat::sys::AtomicAdd32Barrier(amount, &data->mRefCount);
}

bool IsShared(CStrData* data) { return data && AddReference(data, 0) >= 2; }

// A length in bytes that a string can hold (its counts are 32-bit).
unsigned int CheckedLength(unsigned long bytes)
{
    // The test must come before the narrowing cast, which would cut 0x100000000 down to 0 and
    // leave no room for the text.
    if (bytes > UINT_MAX)
        throw CSystemError(kMemFullErr);
    return static_cast<unsigned int>(bytes);
}

// Whether [offset, offset + count) lies in a run of `size`.
bool InRange(unsigned int offset, unsigned int count, unsigned int size)
{
    // Subtracting avoids a sum that could wrap: offset 4 and count 0xFFFFFFFE add up to 2 in 32
    // bits, but the count is plainly more than the 6 left of 10.
    return offset <= size && count <= size - offset;
}

} // namespace

// Construction.

CString::CString(unsigned int codePoint) { Assign(codePoint, 1); }
CString::CString(unsigned int codePoint, unsigned int count) { Assign(codePoint, count); }
CString::CString(CString const& source) { Assign(source); }

CString::CString(CString const& first, CString const& second)
{
    Assign(first);
    Append(second);
}

CString::CString(CString const& source, CStrPos const& from, CStrPos const& to)
{
    unsigned int const bytes = source.Bytes();
    unsigned int const start = from.ByteOffset() < bytes ? from.ByteOffset() : bytes;
    unsigned int const end = to.ByteOffset() < bytes ? to.ByteOffset() : bytes;
    // An empty or reversed range leaves the new string null. With an empty source both offsets are
    // 0, so its null text pointer is not used.
    if (end > start && to.Index() > from.Index())
        AssignBytes(source.Text() + start, end - start, to.Index() - from.Index());
}

CString::CString(CString const& source, CStrPos const& from, unsigned int count)
{
    CStrPos to(from);
    // The count is held against what is left before anything is added. From index 3 of 10
    // characters, a count of 0xFFFFFFFF ends at 10, where 3 plus the count would wrap to 2.
    unsigned int const left = from.Index() < to.Count() ? to.Count() - from.Index() : 0;
    to.MoveTo(count < left ? from.Index() + count : to.Count());
    Assign(CString(source, from, to));
}

CString::CString(CString const& source, unsigned int index, unsigned int count)
    : CString(source, CStrPos(source, index), count)
{
}

CString::CString(char const* text) { Assign(text); }
CString::CString(char const* text, unsigned int bytes) { Assign(text, 0, bytes); }
CString::CString(char const* text, unsigned int offset, unsigned int bytes) { Assign(text, offset, bytes); }
CString::CString(wchar_t const* text) { *this = text; }
CString::CString(wchar_t const* text, unsigned int count) { Assign(text, 0, count); }
CString::CString(wchar_t const* text, unsigned int offset, unsigned int count) { Assign(text, offset, count); }
CString::CString(std::wstring const& text) { SetWString(text); }

CString::~CString() { ReleaseData(mData); }

// Assignment.

CString& CString::operator=(CString const& source) { return Assign(source); }

CString& CString::Assign(CString const& source)
{
    if (this == &source || mData == source.mData)
        return *this;
    if (source.mData)
        AddReference(source.mData, 1);
    CStrData* old = mData;
    mData = source.mData;
    ReleaseData(old);
    return *this;
}

CString& CString::Assign(unsigned int codePoint, unsigned int count)
{
    if (count == 0) {
        ClearData();
        return *this;
    }
    unsigned char sequence[6];
    unsigned int const length = EncodeUTF8(codePoint, sequence);
    // The product is formed in unsigned long and checked while the old text is still in place.
    // U+20AC takes 3 bytes, so a count of 2 reserves 6 bytes and records 2 characters.
    ReallocateData(CheckedLength(static_cast<unsigned long>(length) * count));
    RepeatUTF8Char(sequence, length, count, Text());
    SetChars(count);
    return *this;
}

// A null or empty text gives the empty string, as in Assign.
CString& CString::operator=(char const* text) { return Assign(text); }

CString& CString::Assign(char const* text)
{
    return Assign(text, 0, text ? CheckedLength(std::strlen(text)) : 0);
}

CString& CString::Assign(char const* text, unsigned int bytes) { return Assign(text, 0, bytes); }

CString& CString::Assign(char const* text, unsigned int offset, unsigned int bytes)
{
    if (!text || bytes == 0) {
        ClearData();
        return *this;
    }
    // A source in this string's own data is kept alive by a second holder,
    // which makes the data shared and the text go to new storage; any other
    // source lets unshared data be reallocated in place.
    CString const hold = Overlaps(text + offset, bytes) ? *this : CString();
    ReallocateData(bytes);
    ASCII_UTF8(text + offset, Text(), bytes);
    // A byte above 0x7F becomes a single "?", so the byte count is also the character count: 0x41
    // 0xC3 gives "A?", 2 bytes and 2 characters.
    SetChars(bytes);
    return *this;
}

CString& CString::operator=(wchar_t const* text)
{
    return Assign(text, 0, text ? CheckedLength(std::wcslen(text)) : 0);
}

CString& CString::Assign(wchar_t const* text, unsigned int offset, unsigned int count)
{
    if (!text || count == 0) {
        ClearData();
        return *this;
    }
    // A wide cell may hold any 32-bit value, which takes up to 6 bytes.
    CObjectBlock buffer(static_cast<unsigned long>(count) * 6);
    // Goes in as the number of cells and comes out as the number of characters: the pair D83D DE00
    // goes in as 2 and comes out as 1, with 4 bytes in the buffer.
    unsigned int chars = count;
    unsigned int const bytes = WChar_UTF8(text + offset, buffer.Data(), chars);
    AssignBytes(buffer.Data(), bytes, chars);
    return *this;
}

CString& CString::SetWString(std::wstring const& text)
{
    return Assign(text.data(), 0, CheckedLength(text.size()));
}

CString& CString::AssignUTF8(unsigned char const* text)
{
    return AssignUTF8(text, 0, text ? CheckedLength(std::strlen(reinterpret_cast<char const*>(text))) : 0);
}

CString& CString::AssignUTF8(unsigned char const* text, unsigned int bytes) { return AssignUTF8(text, 0, bytes); }

CString& CString::AssignUTF8(unsigned char const* text, unsigned int offset, unsigned int bytes)
{
    if (!text || bytes == 0) {
        ClearData();
        return *this;
    }
    CString const hold = Overlaps(text + offset, bytes) ? *this : CString();
    ReallocateData(bytes);
    MoveData(text + offset, Text(), bytes);
    // Counting also repairs stray continuation bytes in place, so it runs on this string's copy
    // and not on the caller's text. Each repair puts one byte for one byte, which keeps the length
    // valid.
    SetChars(CountUTF8Chars(Text(), bytes, true, '?'));
    return *this;
}

bool CString::Overlaps(void const* text, unsigned long count) const
{
    if (Bytes() == 0 || count == 0)
        return false;
    // Compared as integers, because "<" has no dependable order for pointers into different
    // objects. Both ranges exclude their end: with own text at 100 to 110, 4 bytes at 108 overlap
    // and 4 bytes at 110 do not.
    auto const first = reinterpret_cast<std::uintptr_t>(text);
    auto const own = reinterpret_cast<std::uintptr_t>(Text());
    return first < own + Bytes() && own < first + count;
}

// Makes this string the given bytes and character count.
void CString::AssignBytes(unsigned char const* text, unsigned int bytes, unsigned int chars)
{
    if (bytes == 0) {
        ClearData();
        return;
    }
    CString const hold = Overlaps(text, bytes) ? *this : CString();
    ReallocateData(bytes);
    MoveData(text, Text(), bytes);
    // The count is taken as given, so the caller must pass the one that matches the bytes.
    SetChars(chars);
}

CString& CString::MakeCopy(CString const& source)
{
    Assign(source);
    // After Assign the block has a second holder, so Copy splits it. When the source is this same
    // string, Assign does nothing, and data held alone stays as it is.
    return Copy();
}

CString& CString::Copy()
{
    CloneData();
    return *this;
}

void CString::Clear() { ClearData(); }

// Conversion out.

unsigned int CString::GetUTF8(CArray<unsigned char, CObjectBlock>& out) const
{
    out.Assign(Text(), 0, Bytes());
    return Bytes();
}

unsigned int CString::GetUTF16(CArray<unsigned short, CObjectBlock>& out) const
{
    if (IsEmpty()) {
        out.BaseFree();
        return 0;
    }
    // At most two units per character.
    out.BaseAlloc(static_cast<unsigned long>(Count()) * 4, false);
    unsigned int const units = UTF8_UTF16(Text(), Bytes(), out.Data(), Count());
    // Cuts the array to what was used: 3 characters reserve 12 bytes, and if each takes one unit,
    // 6 bytes remain.
    out.BaseAlloc(static_cast<unsigned long>(units) * 2, true);
    return units;
}

// Streams.

CStream& CString::GetStream(CStream& stream)
{
    try {
        unsigned int const bytes = stream.Get_unum32();
        if (bytes == 0) {
            ClearData();
            return stream;
        }
        // The 4 covers the character count that still stands before the text: a byte count of 10
        // needs 14 more bytes.
        stream.CheckGet(4ul + bytes);
        stream.Get_unum32(); // the stored character count
        ReallocateData(bytes);
        stream.Get(Text(), bytes);
        SetChars(CountUTF8Chars(Text(), bytes, true, '?'));
    } catch (...) {
        // A failed read can leave new storage partly filled and without a matching character
        // count, so the data is dropped before the error goes on.
        ClearData();
        throw;
    }
    return stream;
}

CStream& CString::PutStream(CStream& stream) const
{
    stream.Put_unum32(Bytes());
    if (Bytes() != 0) {
        stream.Put_unum32(Count());
        stream.Put(Text(), Bytes());
    }
    return stream;
}

// Editing.

CString& CString::Insert(CStrPos const& position, CString const& text) { return Replace(position, 0, text); }

CString& CString::Append(CString const& text) { return Insert(End(), text); }

// Queries.

CStrPos CString::Last() const
{
    CStrPos last = End();
    last.Decrement();
    return last;
}

bool CString::IsYarlet() const
{
    // The length test comes first and keeps memcmp away from a null or shorter text.
    return Bytes() >= 3 && std::memcmp(Text(), "$$$", 3) == 0;
}

// Equality and ordering.

bool CString::Equals(CString const& other) const
{
    if (mData == other.mData)
        return true;
    if (!mData || !other.mData)
        return false;
    if (Count() != other.Count() || Bytes() != other.Bytes())
        return false;
    // Going from the end finds the difference early in strings with a long common start, such as
    // paths. The test runs before the decrement, so index 0 is compared and the unsigned loop
    // still ends.
    for (unsigned int i = Bytes(); i-- > 0;)
        if (Text()[i] != other.Text()[i])
            return false;
    return true;
}

bool CString::EqualsASCII(void const* text) const
{
    auto const* ascii = static_cast<unsigned char const*>(text);
    if (!mData || !ascii)
        return !mData && !ascii; // an empty text is not a null one
    unsigned int const bytes = Bytes();
    for (unsigned int i = 0; i < bytes; ++i) {
        // The text ends (or differs) before the string does.
        if (ascii[i] == 0 || ascii[i] != Text()[i])
            return false;
    }
    // "ab" against "abc" passes the loop and fails here on the "c". A string with a zero byte
    // inside equals no text, since a zero there counts as the text's end.
    return ascii[bytes] == 0;
}

bool CString::EqualsASCII(CString const& other) const
{
    if (IsEmpty() && other.IsEmpty())
        return true;
    if (Bytes() != other.Bytes())
        return false;
    for (unsigned int i = 0; i < Bytes(); ++i) {
        if (Text()[i] != other.Text()[i])
            return false;
        // Both sides have a zero byte here and what follows it is ignored, though the total byte
        // counts had to agree.
        if (Text()[i] == 0)
            break;
    }
    return true;
}

int CString::Compare(CString const& other, bool caseSensitive, bool diacriticSensitive, bool localeAware) const
{
    static CMutex mutex;
    // Leaves the mutex at every return, and also when a conversion throws.
    struct Hold {
        CMutex& m;
        explicit Hold(CMutex& mutex) : m(mutex) { m.Enter(); }
        ~Hold() { m.Leave(); }
    } hold(mutex);

    CArray<unsigned short, CObjectBlock> mine, theirs;
    unsigned int const myUnits = GetUTF16(mine);
    unsigned int const theirUnits = other.GetUTF16(theirs);
    if (myUnits == 0)
        return theirUnits != 0 ? -1 : 0;
    if (theirUnits == 0)
        return 1;

    // Punctuation significant, composition- and width-insensitive.
    std::uint32_t options = plat::text::kCollatePunctuationSignificant | plat::text::kCollateComposeInsensitive
        | plat::text::kCollateWidthInsensitive;
    if (!caseSensitive)
        options |= plat::text::kCollateCaseInsensitive;
    if (!diacriticSensitive)
        options |= plat::text::kCollateDiacritInsensitive;
    bool equivalent = false;
    std::int32_t order = 0;
    int const status = localeAware
        ? plat::text::CompareTextDefault(options, mine.Data(), myUnits, theirs.Data(), theirUnits, &equivalent, &order)
        : plat::text::CompareTextNoLocale(options | (1u << plat::text::kCollateTypeShift), mine.Data(), myUnits,
                                          theirs.Data(), theirUnits, &equivalent, &order);
    if (status != 0)
        return -1;
    // Equality under the chosen options is settled first; the order is read only when the texts
    // are not equivalent.
    if (equivalent)
        return 0;
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

unsigned int CString::HashCode32() const
{
    unsigned int const n = Bytes();
    unsigned char const* b = Text();
    std::uint32_t h = 0;
    if (n == 0)
        return 0;
    // Long strings fold their first half (rounded down to 16 bytes) into h.
    unsigned int const m = (n / 2) & ~15u;
    // Words are built byte by byte, so the hash is the same on either byte order. For 40 bytes m
    // is 16: four words are folded and bytes 16 to 39 go to the next loop. Below 32 bytes m is 0.
    for (unsigned int i = 0; i < m; i += 4)
        h ^= std::uint32_t(b[i]) | std::uint32_t(b[i + 1]) << 8 | std::uint32_t(b[i + 2]) << 16
            | std::uint32_t(b[i + 3]) << 24;
    unsigned int i = m;
    for (; n - i >= 4; i += 4) {
        std::uint32_t t = h * 31 + b[i];
        t = t * 31 + b[i + 1];
        t = t * 31 + b[i + 2];
        t = t * 31 + b[i + 3];
        h = (h >> 16) ^ t;
    }
    if (i == n)
        return h;
    // The last 1 to 3 bytes. "AB" arrives with h at 0 and gives 65 * 31 + 66 = 2081.
    std::uint32_t t = h;
    for (; i < n; ++i)
        t = t * 31 + b[i];
    return (h >> 16) ^ t;
}

// Data management.

void CString::ReleaseData(CStrData* data)
{
    if (!data)
        return;
    // The handle that brings the count to 0 destroys the data; so does a
    // release of data whose count is already 0.
    if (AddReference(data, 0) == 0 || AddReference(data, -1) == 0)
        delete data;
}

void CString::ClearData()
{
    CStrData* old = mData;
    mData = nullptr;
    ReleaseData(old);
}

void CString::ReplaceData(CStrData* data)
{
    if (data == mData)
        return;
    // This handle takes a reference of its own; the caller's stays with the caller. Passing the
    // data already held changes no count.
    if (data)
        AddReference(data, 1);
    CStrData* old = mData;
    mData = data;
    ReleaseData(old);
}

void CString::IsolateData()
{
    // Shared text is dropped, not copied, so the string comes back empty; data held alone keeps
    // its text.
    if (IsShared(mData))
        ClearData();
}

void CString::CloneData()
{
    if (!IsShared(mData))
        return;
    auto* copy = new CStrData(*mData);
    AddReference(copy, 1);
    CStrData* old = mData;
    mData = copy;
    ReleaseData(old);
}

void CString::ReallocateData(unsigned int bytes)
{
    if (bytes == 0) {
        ClearData();
        return;
    }
    if (!mData || IsShared(mData)) {
        // The new block gets its memory before the old one is let go. If that throws, the string
        // keeps its old text and the new block is freed. The caller still has to write the bytes
        // and set the character count.
        auto fresh = std::make_unique<CStrData>();
        fresh->Reallocate(bytes);
        fresh->mRefCount = 1;
        ClearData();
        mData = fresh.release();
        return;
    }
    mData->Reallocate(bytes);
}

void CString::ResizeData(unsigned int bytes)
{
    if (bytes == 0) {
        ClearData();
        return;
    }
    if (!mData) {
        ReallocateData(bytes);
        return;
    }
    // The text is to be kept here, so shared data is copied first instead of being replaced by a
    // fresh block.
    CloneData();
    mData->Resize(bytes);
}

void CString::AdjustData(unsigned int offset, unsigned int oldLength, unsigned int newLength)
{
    if (!mData) {
        ReallocateData(newLength);
        return;
    }
    if (!InRange(offset, oldLength, Bytes()))
        throw CSystemError(-50); // a range outside the text
    // Nothing has to move, but the caller may now overwrite the range, so the data must be
    // private.
    if (oldLength == newLength) {
        CloneData();
        return;
    }
    // The whole text goes, as with 5 bytes, an old length of 5 and a new length of 0.
    if (newLength < oldLength && Bytes() == oldLength - newLength) {
        ClearData();
        return;
    }
    // Replacing 3 of 10 bytes by 5 gives 12. The range test above keeps the subtraction from
    // wrapping, and a result too long throws before the string changes.
    CheckedLength(static_cast<unsigned long>(Bytes()) - oldLength + newLength);
    CloneData();
    mData->Adjust(offset, oldLength, newLength);
}

CString& CString::ZeroTerminate()
{
    // 0u picks the code point constructor, where a plain 0 would fit the pointer ones too. A
    // string already ending in a zero character is left alone, so repeated calls add just one.
    if (IsEmpty() || Last().Character() != 0)
        Append(CString(0u));
    return *this;
}

CString& CString::UnZeroTerminate()
{
    if (IsEmpty())
        return *this;
    CStrPos const last = Last();
    if (last.Character() != 0 || last.ByteOffset() >= Bytes())
        return *this;
    // Taken before the cut, which changes the data. For a string of one zero character AdjustData
    // releases everything, and setting the count would then write through null.
    unsigned int const chars = Count() - 1;
    AdjustData(last.ByteOffset(), Bytes() - last.ByteOffset(), 0);
    if (mData)
        SetChars(chars);
    return *this;
}

void PrintTo(CString const& string, std::ostream* out)
{
    // Printable ASCII as it is, every other byte as \xHH.
    static char const kHex[] = "0123456789ABCDEF";
    CArray<unsigned char, CObjectBlock> bytes;
    string.GetUTF8(bytes);
    *out << '"';
    for (unsigned long i = 0; i < bytes.Size(); ++i) {
        unsigned char const b = bytes.Data()[i];
        // The quote and the backslash are escaped too, so the printed form can be read only one
        // way: a backslash prints as \x5C, the bytes C3 A9 as \xC3\xA9.
        if (b >= 0x20 && b < 0x7F && b != '\\' && b != '"')
            *out << static_cast<char>(b);
        else
            *out << "\\x" << kHex[b >> 4] << kHex[b & 15];
    }
    *out << '"';
}

} // namespace Dravon
