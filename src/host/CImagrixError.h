#pragma once

#include "core/CException.h"

namespace Dravon {

// A host result code travelling through the framework as an exception. Code
// that talks to the host throws it with the host's own code; the dispatchers
// catch it before any other exception and hand the code back to the host
// unchanged and without a report. Only when it does reach a report does it
// need a message, taken from the classic host error codes.
class CImagrixError : public CException {
public:
    CImagrixError() = default;
    CImagrixError(short code) : mCode(code) {}
    CImagrixError(CImagrixError const&) = default;
    CImagrixError& operator=(CImagrixError const&) = default;
    CImagrixError& operator=(short code)
    {
        mCode = code;
        return *this;
    }

    short GetCode() const { return mCode; }
    void GetError(CString& message) const override;

private:
    short mCode = 0;
};

} // namespace Dravon
