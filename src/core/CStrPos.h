#pragma once

namespace Dravon {

class CString;

// A place in a string: the byte offset of a character's first byte and the
// character's index, kept in step. The beginning is (0, 0), the end is
// (byte count, character count). A position stays valid only while its
// string is alive and unchanged.
//
// Walking is by character as UTF8.h defines it: a step forward takes the
// lead byte and the continuation bytes that belong to it (StepUTF8), a step
// back moves back to the previous byte that is not a continuation byte. A
// string's repair leaves no character starting with a continuation byte, so
// both directions pass the same places and the count is the number of steps.
// Whatever the bytes, a step moves at least one byte, never past either end,
// and the character index stays within 0..count, so no walk or search reads
// outside the string or fails to end.
class CStrPos {
public:
    CStrPos(CString const& string, unsigned int index);
    CStrPos(CStrPos const& position, int delta);

    CString const* String() const { return mString; }
    unsigned int ByteOffset() const { return mOffset; }
    unsigned int Index() const { return mIndex; }

    CStrPos& MoveTo(unsigned int index);
    CStrPos& Offset(int delta);

    unsigned int Count() const;
    bool IsBegin() const { return mIndex == 0; }
    bool NotBegin() const { return mIndex != 0; }
    bool IsEnd() const { return mIndex == Count(); }
    bool NotEnd() const { return !IsEnd(); }
    bool IsFirst() const { return mIndex == 0 && Count() != 0; }
    bool NotFirst() const { return !IsFirst(); }
    bool IsLast() const { return Count() != 0 && mIndex == Count() - 1; }
    bool NotLast() const { return !IsLast(); }

    void SetBegin();
    void SetFirst() { SetBegin(); }
    void SetEnd();
    void SetLast();
    void Increment();
    void Decrement();

    // The code point at the position; 0 at the end.
    unsigned int Character() const;
    unsigned int IncChar();
    unsigned int CharInc();
    unsigned int DecChar();
    unsigned int CharDec();

    bool SearchForward(unsigned int codePoint);
    bool SearchForward(CString const& pattern);
    bool SearchBackward(unsigned int codePoint);
    bool SearchBackward(CString const& pattern);

private:
    friend class CString;
    CStrPos(CString const* string, unsigned int offset, unsigned int index)
        : mString(string), mOffset(offset), mIndex(index)
    {
    }

    unsigned char const* Bytes() const;
    unsigned int ByteCount() const;
    void StepForward();
    void StepBack();

    CString const* mString;
    unsigned int mOffset = 0;
    unsigned int mIndex = 0;
};

} // namespace Dravon
