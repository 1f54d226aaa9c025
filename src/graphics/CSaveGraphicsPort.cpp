#include "graphics/CSaveGraphicsPort.h"

#include "graphics/CSystemPort.h"
#include "plat/gfx/GraphicsContext.h"

namespace Dravon {

CSaveGraphicsPort::CSaveGraphicsPort(CSystemPort* port) : mPort(port), mAlive(port->mLifeline.Watch())
{
    mPort->GetOriginAndClip(mOrigin, mClip);
    plat::gfx::GraphicsContext* const current = plat::gfx::GraphicsContext::Current();
    if (!mPort->GetOSPort() && current) {
        mPort->SetPortContext(current, CRectL());
        mBorrowed = true;
        // Directly: a port that takes a context resets its origin and clip,
        // and the clip must not move back with the origin.
        mPort->mOrigin = mOrigin;
    }
}

// A borrowed context goes back with the scope: the draw cycle that made it
// current releases it, and a port that kept it would draw into a context that
// is gone.
CSaveGraphicsPort::~CSaveGraphicsPort()
{
    if (!mAlive.Alive())
        return;
    if (mBorrowed)
        mPort->SetPortContext(nullptr, CRectL());
    mPort->SetOriginAndClip(mOrigin, mClip);
}

} // namespace Dravon
