// CString: editing by position, case, tests, find and replace, placeholders,
// accelerators and cleaning.
#include <cstring>

#include "core/CException.h"
#include "core/CString.h"
#include "core/NumberFormatting.h"
#include "core/UTF8.h"
#include "plat/text/String.h"

namespace Dravon {

namespace {

// Only the 26 ASCII letters are folded. Bytes from 0x80 up pass unchanged, so multibyte sequences
// stay whole.
unsigned char FoldASCII(unsigned char c, bool caseSensitive)
{
    return !caseSensitive && c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Whether `length` bytes at a and b are equal, with optional ASCII folding.
bool SameBytes(unsigned char const* a, unsigned char const* b, unsigned int length, bool caseSensitive)
{
    // There is no bounds check here: callers first make sure that both sides hold `length` bytes.
    for (unsigned int i = 0; i < length; ++i)
        if (FoldASCII(a[i], caseSensitive) != FoldASCII(b[i], caseSensitive))
            return false;
    return true;
}

// Three-way byte comparison of two texts, see CompareASCII.
int CompareBytes(unsigned char const* a, unsigned int aLength, unsigned char const* b, unsigned int bLength,
                 bool caseSensitive)
{
    if (aLength == 0)
        return bLength == 0 ? 0 : -1;
    if (bLength == 0)
        return a[0] == 0 ? 0 : 1;
    unsigned int const shorter = aLength < bLength ? aLength : bLength;
    for (unsigned int i = 0; i < shorter; ++i) {
        unsigned char const x = FoldASCII(a[i], caseSensitive);
        unsigned char const y = FoldASCII(b[i], caseSensitive);
        // The bytes are compared unsigned, so non-ASCII characters sort after ASCII ones, and
        // well-formed UTF-8 sorts by code point.
        if (x != y)
            return x < y ? -1 : 1;
        // A zero byte at the same place in both texts ends the comparison as equal, whatever
        // follows it.
        if (x == 0)
            return 0;
    }
    // One text is the start of the other, and the shorter sorts first: "ab" against "abc" gives
    // -1.
    if (aLength == bLength)
        return 0;
    return aLength < bLength ? -1 : 1;
}

// Null counts as an empty text, so the ASCII tests below accept a null pattern and answer false.
unsigned int LengthOf(char const* text) { return text ? static_cast<unsigned int>(std::strlen(text)) : 0; }

auto const* Unsigned(char const* text) { return reinterpret_cast<unsigned char const*>(text); }

} // namespace

// Positions and splicing: every edit below comes through Splice.

CStrPos CString::Place(CStrPos const& position) const
{
    // A position made for another string keeps only its character index, as its byte offset means
    // nothing here. One made for this string is checked against the bounds and nothing more, so
    // after an edit in front of it the caller must renew it.
    if (position.String() != this)
        return CStrPos(*this, position.Index());
    CStrPos place(position);
    if (place.ByteOffset() > Bytes() || place.Index() > Count())
        place.SetEnd();
    return place;
}

// Swaps the bytes between two placed positions, `from` not after `to`, for a gap that the caller
// must fill with exactly `bytes` bytes holding `chars` characters. Replacing "ï" in "naïve" (6
// bytes, 5 characters) by "i" takes out 2 bytes, keeps 4 characters and ends with 5 bytes and 5
// characters.
unsigned char* CString::Splice(CStrPos const& from, CStrPos const& to, unsigned int bytes, unsigned int chars)
{
    unsigned int const offset = from.ByteOffset();
    unsigned int const oldBytes = to.ByteOffset() - offset;
    // Read before AdjustData changes the data: the characters that stay on either side of the
    // range.
    unsigned int const remaining = Count() - (to.Index() - from.Index());
    // The new size is checked before anything changes, so the exception leaves the string as it
    // was.
    if (static_cast<unsigned long>(Bytes()) - oldBytes + bytes > 0xFFFFFFFFul)
        throw CSystemError(-108);
    AdjustData(offset, oldBytes, bytes);
    // No data is left when the edit empties the string; null tells the callers that there is no
    // gap to fill.
    if (!mData)
        return nullptr;
    // AdjustData is told bytes only, so the character count is set here. The text pointer is
    // fetched after it too, because the data may have moved.
    SetChars(remaining + chars);
    return Text() + offset;
}

CString& CString::Replace(CStrPos const& position, unsigned int count, CString const& text)
{
    // Hold the text: it may be this string, whose data is about to change.
    CString const held(text);
    CStrPos const from = Place(position);
    CStrPos to(from);
    // Comparing with what is left, rather than adding first, keeps a huge count from overflowing.
    // At index 3 of 10 characters, a count of 0xFFFFFFFF exceeds 7 and the range simply runs to
    // the end.
    to.MoveTo(count < Count() - from.Index() ? from.Index() + count : Count());
    if (from.Index() == to.Index() && held.Bytes() == 0)
        return *this;
    if (unsigned char* gap = Splice(from, to, held.Bytes(), held.Count()))
        MoveData(held.Text(), gap, held.Bytes());
    return *this;
}

CString& CString::Replace(CStrPos const& position, unsigned int count, unsigned int codePoint, unsigned int copies)
{
    unsigned char sequence[6];
    // With no copies the length is 0 and the call becomes a plain removal, which is how Remove
    // uses it. Otherwise up to six bytes are encoded once and then repeated.
    unsigned int const length = copies ? EncodeUTF8(codePoint, sequence) : 0;
    CStrPos const from = Place(position);
    CStrPos to(from);
    to.MoveTo(count < Count() - from.Index() ? from.Index() + count : Count());
    // The product must be checked here, because Splice takes the byte count as unsigned int and
    // would see only a wrapped value. Two billion copies of a three-byte character make
    // 6,000,000,000 bytes and throw before the string changes.
    unsigned long const bytes = static_cast<unsigned long>(length) * copies;
    if (bytes > 0xFFFFFFFFul)
        throw CSystemError(-108);
    if (from.Index() == to.Index() && bytes == 0)
        return *this;
    if (unsigned char* gap = Splice(from, to, static_cast<unsigned int>(bytes), copies))
        RepeatUTF8Char(sequence, length, copies, gap);
    return *this;
}

CString& CString::Insert(CStrPos const& position, unsigned int codePoint, unsigned int count)
{
    return Replace(position, 0, codePoint, count);
}

CString& CString::Append(unsigned int codePoint, unsigned int count) { return Insert(End(), codePoint, count); }
CString& CString::Prepend(CString const& text) { return Insert(First(), text); }
CString& CString::Prepend(unsigned int codePoint, unsigned int count) { return Insert(First(), codePoint, count); }

// Zero copies of code point 0 insert nothing, so only the removal remains; a count past the end
// removes up to the end.
CString& CString::Remove(CStrPos const& position, unsigned int count) { return Replace(position, count, 0u, 0u); }

CString& CString::TruncateToLength(unsigned int count)
{
    if (Count() > count)
        Remove(CStrPos(*this, count), Count() - count);
    return *this;
}

CString CString::Extract(CStrPos const& position, unsigned int count)
{
    // Placed once, so that the copy and the removal cover the same characters. The copy has to
    // come first.
    CStrPos const from = Place(position);
    CString extracted = GetString(from, count);
    Remove(from, count);
    return extracted;
}

unsigned int CString::ExtractChar(CStrPos const& position)
{
    CStrPos const from = Place(position);
    // At the end there is nothing to take and the answer is 0, which is also the answer for a
    // U+0000 that was removed.
    if (from.IsEnd())
        return 0;
    unsigned int const c = from.Character();
    Remove(from, 1);
    return c;
}

CString CString::GetString(CStrPos const& position, unsigned int count) const
{
    return CString(*this, Place(position), count);
}

CString CString::GetString(CStrPos const& from, CStrPos const& to) const
{
    return CString(*this, Place(from), Place(to));
}

CString CString::GetStringAfter(CStrPos const& position) const { return GetString(position, End()); }
CString CString::GetStringBefore(CStrPos const& position) const { return GetString(First(), position); }

// Case.

CString& CString::SetUppercaseASCII()
{
    if (IsEmpty())
        return *this;
    // Has to come before the loop, which writes into the data in place. Each changed letter stays
    // one byte, so neither the byte count nor the character count needs adjusting.
    CloneData();
    for (unsigned int i = 0; i < Bytes(); ++i)
        if (Text()[i] >= 'a' && Text()[i] <= 'z')
            Text()[i] = static_cast<unsigned char>(Text()[i] - ('a' - 'A'));
    return *this;
}

CString& CString::SetLowercaseASCII()
{
    if (IsEmpty())
        return *this;
    CloneData();
    for (unsigned int i = 0; i < Bytes(); ++i)
        Text()[i] = FoldASCII(Text()[i], false);
    return *this;
}

namespace {

// Maps the case of a string through a mutable platform string. Text the
// platform does not accept (code points past U+10FFFF, malformed bytes) gives
// an empty platform string; it cannot be mapped and is left as it is rather
// than emptied.
CString& MapCase(CString& string, bool (plat::text::String::*map)())
{
    if (string.IsEmpty())
        return string;
    auto platform = string.CreateMutableCFString();
    // The string is not empty, so a platform length of 0 means that its text was refused. The
    // result is assigned anew because mapping can change the length, as when "ß" becomes "SS".
    if (platform->Length() != 0 && ((*platform).*map)())
        string.SetCFString(platform.get());
    return string;
}

} // namespace

CString& CString::SetUppercase() { return MapCase(*this, &plat::text::String::Uppercase); }
CString& CString::SetLowercase() { return MapCase(*this, &plat::text::String::Lowercase); }

// Tests.

bool CString::StartsWith(CString const& pattern, bool caseSensitive) const
{
    // Lengths are in characters, not bytes. An empty pattern answers false here, as it does in
    // EndsWith and Contains.
    unsigned int const k = pattern.Count();
    if (k == 0 || k > Count())
        return false;
    return GetString(First(), k).Compare(pattern, caseSensitive, true, false) == 0;
}

bool CString::EndsWith(CString const& pattern, bool caseSensitive) const
{
    unsigned int const k = pattern.Count();
    if (k == 0 || k > Count())
        return false;
    // The check above keeps Count() - k from wrapping around.
    return GetString(CStrPos(*this, Count() - k), End()).Compare(pattern, caseSensitive, true, false) == 0;
}

bool CString::Contains(CString const& pattern, bool caseSensitive) const
{
    unsigned int const k = pattern.Count();
    if (k == 0 || k > Count())
        return false;
    // The two positions stay k characters apart and form a window that moves on one character at a
    // time. For "bc" in "abc" it covers 0 to 2, then 1 to 3, where it matches.
    CStrPos from = First();
    CStrPos to(*this, k);
    for (;;) {
        if (GetString(from, to).Compare(pattern, caseSensitive, true, false) == 0)
            return true;
        // Tested after the comparison, so the window that touches the end is still compared.
        if (to.IsEnd())
            return false;
        from.Increment();
        to.Increment();
    }
}

int CString::CompareASCII(CString const& other, bool caseSensitive) const
{
    return CompareBytes(Text(), Bytes(), other.Text(), other.Bytes(), caseSensitive);
}

int CString::CompareASCII(char const* other, bool caseSensitive) const
{
    return CompareBytes(Text(), Bytes(), Unsigned(other), LengthOf(other), caseSensitive);
}

bool CString::StartsWithASCII(char const* pattern, bool caseSensitive) const
{
    unsigned int const k = LengthOf(pattern);
    return k != 0 && k <= Bytes() && SameBytes(Text(), Unsigned(pattern), k, caseSensitive);
}

bool CString::StartsWithASCII(CString const& pattern, bool caseSensitive) const
{
    unsigned int const k = pattern.Bytes();
    return k != 0 && k <= Bytes() && SameBytes(Text(), pattern.Text(), k, caseSensitive);
}

bool CString::EndsWithASCII(char const* pattern, bool caseSensitive) const
{
    unsigned int const k = LengthOf(pattern);
    // k is in bytes and at most Bytes(), so the subtraction cannot wrap. A non-ASCII pattern works
    // too, if given as UTF-8: TrimEllipsis passes a three-byte one.
    return k != 0 && k <= Bytes() && SameBytes(Text() + Bytes() - k, Unsigned(pattern), k, caseSensitive);
}

bool CString::ContainsASCII(char const* pattern, bool caseSensitive) const
{
    unsigned int const k = LengthOf(pattern);
    if (k == 0 || k > Bytes())
        return false;
    // The last start tried is Bytes() - k: for 3 bytes and a pattern of 2, starts 0 and 1.
    for (unsigned int i = 0; i + k <= Bytes(); ++i)
        if (SameBytes(Text() + i, Unsigned(pattern), k, caseSensitive))
            return true;
    return false;
}

// The unit-based cleaners below work on the UTF-8 bytes: the units they look
// at (U+0000 to U+0020, ".", U+2026) have one encoding each, and no byte of a
// longer sequence falls below 0x80, so the result equals working on UTF-16
// units, while every other character keeps its bytes untouched.

bool CString::IsAllWhiteSpace() const
{
    // Only the blank counts: a tab or line break answers false, unlike in TrimWhitespace, and an
    // empty string answers true.
    for (unsigned int i = 0; i < Bytes(); ++i)
        if (Text()[i] != ' ')
            return false;
    return true;
}

// Find, replace and count.

bool CString::FindAndReplaceNext(CStrPos& position, CString const& find, CString const& replacement)
{
    // Both are copied because the replacement below changes this string, and either argument may
    // be this string.
    CString const pattern(find);
    CString const text(replacement);
    CStrPos place = Place(position);
    if (!place.SearchForward(pattern)) {
        position = place;
        return false;
    }
    Replace(place, pattern.Count(), text);
    // Nothing before the match has moved, so its offset plus the size of the new text names the
    // place behind it. In "a&b" with "&" replaced by "&&", the match at 1 gives 3. Searching on
    // from there keeps inserted text from being matched again, which would otherwise never end in
    // this example.
    position = CStrPos(this, place.ByteOffset() + text.Bytes(), place.Index() + text.Count());
    return true;
}

unsigned int CString::FindAndReplaceAll(CString const& find, CString const& replacement)
{
    // Held: either may be this string.
    CString const pattern(find);
    CString const text(replacement);
    unsigned int replaced = 0;
    CStrPos position = First();
    // Matches do not overlap: replacing "aa" by "b" in "aaa" gives "ba" and answers 1.
    while (position.NotEnd() && FindAndReplaceNext(position, pattern, text))
        ++replaced;
    return replaced;
}

CString CString::FindAndReplaceAllString(CString const& find, CString const& replacement) const
{
    CString copy(*this);
    copy.FindAndReplaceAll(find, replacement);
    return copy;
}

unsigned int CString::CountAll(unsigned int codePoint) const { return CountNext(First(), codePoint); }
unsigned int CString::CountAll(CString const& pattern) const { return CountNext(First(), pattern); }

unsigned int CString::CountNext(CStrPos const& position, unsigned int codePoint) const
{
    unsigned int count = 0;
    // A search finds a match at its own starting place, so without the step the same character
    // would be counted forever.
    for (CStrPos place = Place(position); place.SearchForward(codePoint); place.Increment())
        ++count;
    return count;
}

unsigned int CString::CountNext(CStrPos const& position, CString const& pattern) const
{
    // Resuming one character after each match counts overlapping matches.
    unsigned int count = 0;
    // "aa" in "aaa" counts 2 here, while FindAndReplaceAll replaces only 1.
    for (CStrPos place = Place(position); place.NotEnd() && place.SearchForward(pattern); place.Increment())
        ++count;
    return count;
}

unsigned int CString::CountPrev(CStrPos const& position, unsigned int codePoint) const
{
    unsigned int count = 0;
    // No step is needed between matches, as the backward search looks in front of the position it
    // starts from.
    for (CStrPos place = Place(position); place.SearchBackward(codePoint);)
        ++count;
    return count;
}

unsigned int CString::CountPrev(CStrPos const& position, CString const& pattern) const
{
    unsigned int count = 0;
    for (CStrPos place = Place(position); place.SearchBackward(pattern);)
        ++count;
    return count;
}

// Placeholders.

namespace {

CString HatPattern(unsigned int index)
{
    // Index 3 gives "^3". The cast selects the constructor that takes a code point.
    return CString(CString(static_cast<unsigned int>('^')), UInt32ToString(index));
}

} // namespace

// The text is translated first, so a localisation key may be passed for it.
CString& CString::ReplaceHatParam(unsigned int index, CString const& text)
{
    CString replacement(text);
    replacement.ConvertYarlet();
    CString const pattern = HatPattern(index);
    CStrPos position = First();
    // Only the first match is replaced, so a placeholder that occurs twice needs two calls.
    if (position.SearchForward(pattern))
        Replace(position, pattern.Count(), replacement);
    return *this;
}

bool CString::WillReplace(unsigned int index) const
{
    CStrPos position = First();
    // Searches for the same pattern as ReplaceHatParam, so it tells beforehand whether that call
    // would find a place.
    return position.SearchForward(HatPattern(index));
}

// Accelerators.

CString& CString::RemoveAccelerator()
{
    CStrPos position = First();
    if (!position.SearchForward('&'))
        return *this;
    for (;;) {
        if (position.IsLast())
            return *this; // a final "&" stays
        // After the removal the position names the character that followed the "&"; the IsLast
        // test above makes sure there is one. "a&&b&c" first becomes "a&b&c" with the second "&"
        // kept, then "a&bc" with the position at "c", where the loop ends.
        Remove(position, 1);
        if (position.Character() != '&')
            break;
        // "&&" stands for "&": keep the second and look further.
        position.Increment();
        if (!position.SearchForward('&'))
            return *this;
    }
    // The accelerator stands at the position; "(X)" around it goes too.
    if (position.NotFirst() && position.NotLast()) {
        // Both neighbours exist, as the position is neither first nor last. "Open(&O)" is
        // "Open(O)" by now, and removing 3 characters from the "(" leaves "Open".
        CStrPos before(position, -1);
        CStrPos after(position, 1);
        if (before.Character() == '(' && after.Character() == ')')
            Remove(before, 3);
    }
    return *this;
}

CString& CString::HideAccelerator()
{
    // The doubled form is what RemoveAccelerator turns back into a single "&": "A&B" becomes
    // "A&&B" and then "A&B" again.
    FindAndReplaceAll(CString("&"), CString("&&"));
    return *this;
}

unsigned int CString::ExtractAccelerator() const
{
    CStrPos position = First();
    while (position.SearchForward('&')) {
        if (position.IsLast())
            return 0;
        // Steps onto the character after the "&" and reads it. If that is a second "&", the pair
        // is passed over: "a&&b&c" answers "c", in the case in which it was written.
        unsigned int const next = position.IncChar();
        if (next != '&')
            return next;
        position.Increment();
    }
    return 0;
}

// Cleaning.

namespace {

// Takes in the zero byte and the control characters as well as tab, line ends and blank. A
// no-break space is encoded in bytes above 0x80 and stays.
bool IsWhitespaceByte(unsigned char b) { return b <= 0x20; }
bool IsBlankByte(unsigned char b) { return b == 0x20; }

CString& TrimBytes(CString& string, bool front, bool back, bool (*trimmed)(unsigned char))
{
    CArray<unsigned char, CObjectBlock> bytes;
    // The trimming works on a copy of the bytes, so the text assigned back does not lie in the
    // data being replaced.
    unsigned int const length = string.GetUTF8(bytes);
    unsigned int first = 0, end = length;
    if (front)
        while (first < end && trimmed(bytes.Data()[first]))
            ++first;
    // Stops at `first`, so a string made only of trimmed bytes ends with an empty range. For "  a
    // " the range is 2 to 3, one byte.
    if (back)
        while (end > first && trimmed(bytes.Data()[end - 1]))
            --end;
    // A string with nothing to trim is not assigned again.
    if (first != 0 || end != length)
        string.AssignUTF8(bytes.Data(), first, end - first);
    return string;
}

} // namespace

CString& CString::TrimWhitespace(bool front, bool back) { return TrimBytes(*this, front, back, IsWhitespaceByte); }
CString& CString::TrimBlanks(bool front, bool back) { return TrimBytes(*this, front, back, IsBlankByte); }

CString& CString::TrimEllipsis()
{
    // The pattern is the three UTF-8 bytes of U+2026, but Remove counts characters, so 1 goes here
    // and 3 for the dots. One ellipsis is removed per call.
    if (EndsWithASCII("\xE2\x80\xA6", true))
        Remove(CStrPos(*this, Count() - 1), 1);
    else if (EndsWithASCII("...", true))
        Remove(CStrPos(*this, Count() - 3), 3);
    return *this;
}

CString& CString::RemoveTrailingNulls()
{
    unsigned int nulls = 0;
    while (nulls < Bytes() && Text()[Bytes() - 1 - nulls] == 0)
        ++nulls;
    // Each U+0000 is one byte and one character, so the bytes counted serve as the character
    // count.
    if (nulls != 0)
        Remove(CStrPos(*this, Count() - nulls), nulls);
    return *this;
}

CString& CString::AddLineFeeds()
{
    // Expects lines that end in a carriage return alone: "a\rb" becomes "a\r\nb". A line feed
    // already there is not looked for, and another is put in front of it. The second step moves
    // past the inserted one.
    for (CStrPos position = First(); position.SearchForward('\r');) {
        position.Increment();
        Insert(position, '\n', 1);
        position.Increment();
    }
    return *this;
}

CString& CString::ReplaceCharacters(unsigned int const* from, unsigned int const* to, unsigned int count)
{
    if (count == 0 || IsEmpty())
        return *this;
    for (CStrPos position = First(); position.NotEnd(); position.Increment()) {
        unsigned int const c = position.Character();
        // Both arrays must hold `count` entries. The first entry that matches decides, and a 0 in
        // `to` leaves the character alone. The new character is not mapped again: with a to b and
        // b to c, "a" becomes "b".
        for (unsigned int i = 0; i < count; ++i) {
            if (from[i] != c)
                continue;
            // The position keeps naming the start of the new character.
            if (to[i] != 0 && to[i] != c)
                Replace(position, 1, to[i], 1);
            break;
        }
    }
    return *this;
}

void CString::GetSegments(std::vector<CString>& segments, unsigned int separator) const
{
    // The positions belong to this copy, which stays put even if the string itself is an element
    // of the vector and moves when that grows. Segments are added behind those already there.
    CString const text(*this);
    CStrPos start = text.First();
    CStrPos position = start;
    while (position.SearchForward(separator)) {
        segments.push_back(text.GetString(start, position));
        position.Increment();
        start = position;
    }
    // Nothing is added for an empty rest, so "a,b," gives "a" and "b", while "a,,b" keeps the
    // empty one in the middle. An empty string gives no segments.
    if (start.NotEnd())
        segments.push_back(text.GetStringAfter(start));
}

} // namespace Dravon
