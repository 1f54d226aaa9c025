#pragma once

#include <string>

#include "core/CString.h"
#include "support/Text.h"

namespace Dravon::test {

// A string made of UTF-8 bytes as they are (stray continuation bytes are
// repaired as AssignUTF8 does), for building inputs from literals.
inline CString UTF8(std::string const& bytes)
{
    CString s;
    s.AssignUTF8(reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
    return s;
}

} // namespace Dravon::test
