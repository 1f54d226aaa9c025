#ifndef PLAT_TESTING
#error "plat/testing/ is for tests, the test host and tools only"
#endif
#pragma once

namespace plat::testing {

// For the object's lifetime every file system refuses extended attributes,
// as some do (ENOTSUP), so type and creator codes take their in-process path.
class RefuseExtendedAttributes {
public:
    RefuseExtendedAttributes();
    ~RefuseExtendedAttributes();
    RefuseExtendedAttributes(const RefuseExtendedAttributes&) = delete;
    RefuseExtendedAttributes& operator=(const RefuseExtendedAttributes&) = delete;

private:
    bool m_previous;
};

} // namespace plat::testing
