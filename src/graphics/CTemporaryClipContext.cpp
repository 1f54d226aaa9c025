#include "graphics/CTemporaryClipContext.h"

#include <cassert>
#include <cmath>
#include <vector>

#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"
#include "plat/gfx/Context.h"

namespace Dravon {

CTemporaryClipContext::~CTemporaryClipContext()
{
    if (plat::gfx::Context* const context = GetContext())
        context->RestoreGState();
}

bool CTemporaryClipContext::InitializeWithClip(CSystemPort const& port)
{
    assert(!mOSPort && "a clip context prepares one port once");
    plat::gfx::GraphicsContext* const osPort = port.GetOSPort();
    if (!osPort || !osPort->GraphicsPort())
        return false;
    // An empty clip draws nothing, so the call is skipped whole. The clip
    // and its rectangles are read into storage kept from call to call (the
    // clip is set up before the call draws, so a call from inside the drawing
    // finds them free).
    thread_local CRegion clip;
    thread_local std::vector<plat::gfx::Rect> boxes;
    port.GetClipRegion(clip);
    if (clip.IsEmpty())
        return false;
    plat::gfx::Context& context = *osPort->GraphicsPort();
    context.SaveGState();
    mOSPort = plat::gfx::Ref<plat::gfx::GraphicsContext>::RetainOf(osPort);
    mCurrent.emplace(osPort);

    CPointL const origin = port.GetOrigin();
    plat::gfx::AffineTransform const ctm = context.GetCTM();
    double const height = port.GetPortRect().Height();
    double const dx = -static_cast<double>(origin.x) - ctm.tx / std::fabs(ctm.a);
    double const dy = ctm.ty / std::fabs(ctm.d) - height - static_cast<double>(origin.y);
    if (std::isfinite(dx) && std::isfinite(dy) && (std::fabs(dx) > 0.01 || std::fabs(dy) > 0.01))
        context.TranslateCTM(dx, dy);

    boxes.resize(static_cast<std::size_t>(clip.GetCGRects(nullptr, 0)));
    clip.GetCGRects(boxes.data(), static_cast<int>(boxes.size()));
    context.ClipToRects(boxes.data(), boxes.size());
    return true;
}

plat::gfx::Context* CTemporaryClipContext::GetContext() const { return mOSPort ? mOSPort->GraphicsPort() : nullptr; }

} // namespace Dravon
