#pragma once

#include <ostream>

namespace Dravon {

// A 32-bit identifier of an object, a command or a message; 0 is the null
// identifier. Identifiers are compared and looked up at run time only, never
// stored in files.
class CObjID {
public:
    constexpr CObjID() = default;
    constexpr explicit CObjID(unsigned int value)
        : mValue(value)
    {
    }

    constexpr unsigned int Value() const { return mValue; }

    friend constexpr bool operator==(CObjID a, CObjID b) { return a.mValue == b.mValue; }

private:
    unsigned int mValue = 0;
};

inline void PrintTo(CObjID id, std::ostream* out)
{
    *out << "CObjID(0x" << std::hex << id.Value() << std::dec << ")";
}

} // namespace Dravon
