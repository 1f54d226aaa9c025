/*
 * Walks and searches a string by character while keeping a byte offset and a character index in
 * step. All movement comes down to StepForward, StepBack, SetBegin and SetEnd, which change both
 * numbers together. The byte and character counts are read from the string at each use, not stored
 * in the position.
 */
#include "core/CStrPos.h"

#include "core/CString.h"
#include "core/UTF8.h"

namespace Dravon {

// The walk starts from (0, 0), so the cost grows with the index unless it lies at or past the end.
CStrPos::CStrPos(CString const& string, unsigned int index) : mString(&string)
{
    MoveTo(index);
}

CStrPos::CStrPos(CStrPos const& position, int delta) : CStrPos(position)
{
    Offset(delta);
}

unsigned char const* CStrPos::Bytes() const
{
    // A string may have no storage object at all; it then counts as empty, here and in the two
    // counts below.
    CStrData const* data = mString ? mString->mData : nullptr;
    return data ? data->mData : nullptr;
}

unsigned int CStrPos::ByteCount() const
{
    CStrData const* data = mString ? mString->mData : nullptr;
    return data ? data->mBytes : 0;
}

unsigned int CStrPos::Count() const
{
    CStrData const* data = mString ? mString->mData : nullptr;
    return data ? data->mChars : 0;
}

// One character forward. Below the count the index always advances, so a
// walk that counts characters ends even where bytes and count disagree.
void CStrPos::StepForward()
{
    unsigned int const bytes = ByteCount();
    if (mOffset < bytes)
        mOffset += StepUTF8(Bytes() + mOffset, bytes - mOffset);
    if (mIndex < Count())
        ++mIndex;
}

void CStrPos::StepBack()
{
    unsigned char const* text = Bytes();
    // An offset beyond the present bytes is pulled back first, so the loop below reads only inside
    // the string.
    if (mOffset > ByteCount())
        mOffset = ByteCount();
    // For the bytes 61 C3 A9 and offset 3, the loop passes A9 at 2 and stops on C3 at 1. Callers
    // make sure that mIndex is above 0, or the decrement below would wrap.
    while (mOffset > 0 && gUTF8Bytes[text[--mOffset]] == 0) {
    }
    --mIndex;
}

CStrPos& CStrPos::MoveTo(unsigned int index)
{
    if (index == mIndex)
        return *this;
    unsigned int const count = Count();
    if (index == 0) {
        SetBegin();
    } else if (index >= count) {
        SetEnd();
    } else {
        // An index above the count cannot be walked from, so the walk starts at the end instead.
        // Otherwise it starts where the position is: from 8 to 2 takes six steps back.
        if (mIndex > count)
            SetEnd();
        while (mIndex < index)
            StepForward();
        while (mIndex > index)
            StepBack();
    }
    return *this;
}

CStrPos& CStrPos::Offset(int delta)
{
    // The unsigned sum wraps, which makes negative deltas work: index 5 with delta -2 gives 3.
    if (delta != 0)
        MoveTo(mIndex + static_cast<unsigned int>(delta));
    return *this;
}

void CStrPos::SetBegin()
{
    mOffset = 0;
    mIndex = 0;
}

void CStrPos::SetEnd()
{
    mOffset = ByteCount();
    mIndex = Count();
}

void CStrPos::SetLast()
{
    SetEnd();
    if (mIndex > 0)
        StepBack();
}

void CStrPos::Increment()
{
    if (mIndex < Count())
        StepForward();
}

void CStrPos::Decrement()
{
    if (mIndex > 0)
        StepBack();
}

unsigned int CStrPos::Character() const
{
    unsigned int const bytes = ByteCount();
    if (mOffset >= bytes)
        return 0;
    unsigned int length;
    return DecodeUTF8(Bytes() + mOffset, length, bytes - mOffset);
}

unsigned int CStrPos::IncChar()
{
    Increment();
    return Character();
}

unsigned int CStrPos::CharInc()
{
    // The character is read before the move, so the result is the one being left; IncChar moves
    // first and answers the one arrived at.
    unsigned int const c = Character();
    Increment();
    return c;
}

unsigned int CStrPos::DecChar()
{
    Decrement();
    return Character();
}

unsigned int CStrPos::CharDec()
{
    unsigned int const c = Character();
    Decrement();
    return c;
}

bool CStrPos::SearchForward(unsigned int codePoint)
{
    unsigned int const count = Count();
    if (mIndex >= count)
        return false;
    while (mIndex < count) {
        // Character answers 0 at the end of the bytes, so without the offset test a search for
        // code point 0 would match there. The search includes the current character, so a caller
        // looking for the next match must step on first.
        if (Character() == codePoint && mOffset < ByteCount())
            return true;
        StepForward();
    }
    SetEnd();
    return false;
}

namespace {

// Whether the pattern's bytes stand at `text`, compared from the last byte.
bool MatchesAt(unsigned char const* text, unsigned char const* pattern, unsigned int length)
{
    for (unsigned int i = length; i-- > 0;)
        if (text[i] != pattern[i])
            return false;
    return true;
}

} // namespace

bool CStrPos::SearchForward(CString const& pattern)
{
    if (ByteCount() == 0) {
        SetBegin();
        return false;
    }
    unsigned int const length = pattern.Bytes();
    unsigned int const bytes = ByteCount();
    unsigned char const* text = Bytes();
    if (length != 0) {
        unsigned char const* p = pattern.mData->mData;
        // The first test keeps the subtraction from wrapping. With 10 bytes and a pattern of 3,
        // offset 7 is the last one compared.
        while (mOffset <= bytes && bytes - mOffset >= length) {
            if (MatchesAt(text + mOffset, p, length))
                return true;
            StepForward();
        }
    }
    SetEnd();
    return false;
}

bool CStrPos::SearchBackward(unsigned int codePoint)
{
    if (ByteCount() == 0 || mIndex == 0)
        return false;
    while (mIndex > 0) {
        // Stepping before comparing leaves the character at the starting place out of the search.
        StepBack();
        if (Character() == codePoint)
            return true;
    }
    SetBegin();
    return false;
}

bool CStrPos::SearchBackward(CString const& pattern)
{
    unsigned int const length = pattern.Bytes();
    unsigned int const bytes = ByteCount();
    if (bytes == 0 || length == 0 || mIndex == 0 || bytes < length || mOffset == 0) {
        SetBegin();
        return false;
    }
    unsigned char const* text = Bytes();
    unsigned char const* p = pattern.mData->mData;
    // A match may run past the starting place; only its first byte must lie
    // before it.
    while (mIndex > 0 && mOffset > 0) {
        StepBack();
        // A place too near the end is passed over and the walk goes on. In "abcabc", a search for
        // "abc" from index 4 steps to 3 and matches there, ending at byte 6.
        if (bytes - mOffset >= length && MatchesAt(text + mOffset, p, length))
            return true;
    }
    SetBegin();
    return false;
}

} // namespace Dravon
