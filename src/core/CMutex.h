#pragma once

#include <memory>

namespace plat::sys {
class CriticalRegion;
}

namespace Dravon {

// A lock over a platform critical region: waited on without limit, and
// re-entrant for the thread that holds it. When the region could not be
// made, Enter and Leave do nothing.
class CMutex {
public:
    CMutex();
    explicit CMutex(int);
    ~CMutex();
    CMutex(CMutex const&) = delete;
    CMutex& operator=(CMutex const&) = delete;

    void Enter();
    void Leave();

private:
    std::unique_ptr<plat::sys::CriticalRegion> mRegion;
};

} // namespace Dravon
