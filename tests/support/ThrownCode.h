#pragma once

#include "core/CException.h"

namespace Dravon::test {

// The code a call throws as CSystemError; 0 when it returns.
template <class Call>
int ThrownCode(Call const& call)
{
    try {
        call();
    } catch (CSystemError const& e) {
        return e.GetCode();
    }
    return 0;
}

} // namespace Dravon::test
