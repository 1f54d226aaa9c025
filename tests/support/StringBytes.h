#pragma once

#include <string>

#include "core/CString.h"

// Strings to and from their UTF-8 bytes, for comparing whole results.
namespace Dravon::test {

inline std::string BytesOf(CString const& s)
{
    CArray<unsigned char, CObjectBlock> out;
    s.GetUTF8(out);
    return std::string(reinterpret_cast<char const*>(out.Data()), out.Size());
}

inline CString UTF8(std::string const& bytes)
{
    CString s;
    s.AssignUTF8(reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
    return s;
}

} // namespace Dravon::test
