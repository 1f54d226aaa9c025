#pragma once

#include "core/CException.h"

namespace Dravon::test {

// The code a call throws as CSystemError (or as another exception with a
// code, such as the host's error); 0 when it returns.
template <class Error = CSystemError, class Call>
int ThrownCode(Call const& call)
{
    try {
        call();
    } catch (Error const& e) {
        return e.GetCode();
    }
    return 0;
}

} // namespace Dravon::test
