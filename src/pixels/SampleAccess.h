#pragma once

#include <cstring>

namespace Dravon {

// Samples are read and written through memcpy: a descriptor's rows need not
// be aligned to the sample width, and memcpy of a fixed size compiles to a
// plain load or store.
template <class T> T LoadSample(unsigned char const* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

template <class T> void StoreSample(unsigned char* at, T value) { std::memcpy(at, &value, sizeof(T)); }

} // namespace Dravon
