/*
 * Casts the stored untyped pointer back, so it must point to a GraphicsContext.
 */
#include "graphics/CWrapperPort.h"

#include "plat/gfx/GraphicsContext.h"

namespace Dravon {

plat::gfx::GraphicsContext* CWrapperPort::GetOSPort() const
{
    return static_cast<plat::gfx::GraphicsContext*>(mPort);
}

} // namespace Dravon
