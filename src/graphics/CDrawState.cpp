/*
 * Saves a platform context's stroke colour, fill colour and blend mode, and can put them back at
 * the end of a scope. The constructor records and the destructor applies, both on the context that
 * ApplicationTarget finds for the port. The port is held by plain pointer, so it must outlive a
 * restoring record.
 */
#include "graphics/CDrawState.h"

#include <array>
#include <cmath>

#include "graphics/CSystemPort.h"
#include "graphics/ToolApplication.h"
#include "plat/gfx/GraphicsContext.h"

namespace Dravon {
namespace {

RGBColor ToOSColor(std::array<double, 4> const& color)
{
    // Rounds because a channel divided by 65535 and multiplied back can land just under its old
    // value, where truncation would lose one; 1.0 gives 65535.
    auto channel = [](double c) { return static_cast<std::uint16_t>(std::lround(c * 65535.0)); };
    return {channel(color[0]), channel(color[1]), channel(color[2])};
}

} // namespace

CDrawState::CDrawState(CSystemPort& port, bool restore) : mPort(&port), mFlags(restore ? kRestore : 0)
{
    Record(port);
}

CDrawState::CDrawState(CDrawState const& other)
    : mPort(other.mPort), mFlags(other.mFlags & ~kRestore), mStroke(other.mStroke), mFill(other.mFill),
      mBlendMode(other.mBlendMode)
{
}

CDrawState& CDrawState::operator=(CDrawState const& other)
{
    // Self-assignment has to be skipped, or it would clear this record's own restore flag and its
    // scope would end without restoring.
    if (this != &other) {
        mPort = other.mPort;
        mFlags = other.mFlags & ~kRestore;
        mStroke = other.mStroke;
        mFill = other.mFill;
        mBlendMode = other.mBlendMode;
    }
    return *this;
}

CDrawState::~CDrawState()
{
    if (mPort && (mFlags & kRestore))
        Apply(*mPort);
}

// The context's colours are taken into range when set, so they convert
// back exactly for every colour that came from 16-bit channels.
void CDrawState::Record(CSystemPort const& port)
{
    plat::gfx::GraphicsContext* const osPort = ApplicationTarget(port);
    if (!osPort)
        return;
    plat::gfx::Context const& context = *osPort->GraphicsPort();
    mStroke = ToOSColor(context.GetRGBStrokeColor());
    mFill = ToOSColor(context.GetRGBFillColor());
    mBlendMode = context.GetBlendMode();
}

void CDrawState::Apply(CSystemPort& port) const
{
    plat::gfx::GraphicsContext* const osPort = ApplicationTarget(port);
    if (!osPort)
        return;
    plat::gfx::Context& context = *osPort->GraphicsPort();
    SetOSStrokeColor(context, mStroke);
    SetOSFillColor(context, mFill);
    context.SetBlendMode(mBlendMode);
}

} // namespace Dravon
