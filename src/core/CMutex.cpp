/*
 * Wraps a platform critical region whose type is complete only here, which is why the destructor
 * is defaulted outside the header.
 */
#include "core/CMutex.h"

#include <new>

#include "plat/sys/Threads.h"

namespace Dravon {

CMutex::CMutex() : mRegion(new (std::nothrow) plat::sys::CriticalRegion) {}
CMutex::CMutex(int) : CMutex() {}
CMutex::~CMutex() = default;

void CMutex::Enter()
{
    if (mRegion)
        mRegion->Enter(plat::sys::kDurationForever);
}

void CMutex::Leave()
{
    if (mRegion)
        mRegion->Exit();
}

} // namespace Dravon
