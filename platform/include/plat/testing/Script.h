#ifndef PLAT_TESTING
#error "plat/testing headers are for tests and tools only"
#endif
#pragma once

#include "plat/text/Encoding.h"

// Test control of the application's text encoding (plat/text/Script.h).
namespace plat::testing {

// GetApplicationTextEncoding answers `encoding` until the scope ends, then
// what it answered before.
class ScopedApplicationEncoding {
public:
    explicit ScopedApplicationEncoding(plat::text::TextEncoding encoding);
    ~ScopedApplicationEncoding();
    ScopedApplicationEncoding(ScopedApplicationEncoding const&) = delete;
    ScopedApplicationEncoding& operator=(ScopedApplicationEncoding const&) = delete;

private:
    bool mHadPrevious;
    plat::text::TextEncoding mPrevious;
};

} // namespace plat::testing
