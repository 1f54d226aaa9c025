#include "graphics/CSaveGraphicsPort.h"

#include "graphics/CSystemPort.h"
#include "plat/gfx/GraphicsContext.h"

namespace Dravon {

CSaveGraphicsPort::CSaveGraphicsPort(CSystemPort* port) : mPort(port)
{
    mPort->GetOriginAndClip(mOrigin, mClip);
    plat::gfx::GraphicsContext* const current = plat::gfx::GraphicsContext::Current();
    if (!mPort->GetOSPort() && current) {
        mPort->SetPortContext(current, CRectL());
        // Directly: a port that takes a context resets its origin and clip,
        // and the clip must not move back with the origin.
        mPort->mOrigin = mOrigin;
    }
}

CSaveGraphicsPort::~CSaveGraphicsPort() { mPort->SetOriginAndClip(mOrigin, mClip); }

} // namespace Dravon
