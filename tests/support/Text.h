#pragma once

#include <string>

#include "core/CString.h"

namespace Dravon::test {

// A string's UTF-8 bytes, for comparing with literals.
inline std::string Text(CString const& s)
{
    CArray<unsigned char, CObjectBlock> bytes;
    s.GetUTF8(bytes);
    return std::string(reinterpret_cast<char const*>(bytes.Data()), bytes.Size());
}

} // namespace Dravon::test
