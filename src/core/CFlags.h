#pragma once

namespace Dravon {

// A set of bit flags held as one unsigned number of type T (unsigned char,
// unsigned short or unsigned int); on streams it is a number of that width.
template <class T>
class CFlags {
public:
    CFlags(T value = 0) : mValue(value) {}

    T Get() const { return mValue; }
    void Set(T value) { mValue = value; }

    friend bool operator==(CFlags, CFlags) = default;

private:
    T mValue;
};

} // namespace Dravon
