#include "graphics/CImagePort.h"

#include <cstddef>
#include <cstdint>

#include "pixels/CDisplayPixmap.h"
#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/PixelFormat.h"

namespace Dravon {
namespace {

// How a bitmap context lays out pixels of a format and depth.
struct Layout {
    std::size_t bitsPerComponent;
    std::uint32_t bitmapInfo;
    plat::gfx::Ref<plat::gfx::ColorSpace> space; // null: no context
};

Layout LayoutFor(EImageFormat format, int depth)
{
    using namespace plat::gfx;
    if (format == kImageFormatRGB) {
        switch (depth) {
        case 16:
            return {5, kImageAlphaNoneSkipFirst, ColorSpace::CreateDeviceRGB()};
        case 24:
            return {8, kImageAlphaNone, ColorSpace::CreateDeviceRGB()};
        case 32:
            return {8, kImageAlphaPremultipliedFirst, ColorSpace::CreateDeviceRGB()};
        }
    } else if (format == kImageFormatGray) {
        switch (depth) {
        case 8:
            return {8, kImageAlphaNone, ColorSpace::CreateDeviceGray()};
        case 16:
            return {16, kImageAlphaNone, ColorSpace::CreateDeviceGray()};
        }
    }
    return {8, kImageAlphaPremultipliedFirst, nullptr};
}

} // namespace

CImagePort::CImagePort(EImageFormat format, int depth, int, int) : mFormat(format), mDepth(depth) {}

// A pixmap still attached detaches, so it never reaches back to a port that
// is gone.
CImagePort::~CImagePort()
{
    if (mPixmap && mPixmap->GetPort() == this)
        mPixmap->SetPort(nullptr);
    Dispose();
}

// A pixmap that still takes this port for its own is detached from it first
// (and gives its pixels back, as any detached pixmap does), so only one
// pixmap at a time is attached to a port.
void CImagePort::SetPixmap(CDisplayPixmap* pixmap)
{
    if (mPixmap && mPixmap != pixmap && mPixmap->GetPort() == this)
        mPixmap->SetPort(nullptr);
    DetachPixmap();
    mPixmap = pixmap;
    AttachPixmap();
}

void CImagePort::GetBounds(CRectL& bounds) const
{
    if (mPixmap)
        mPixmap->GetBounds(bounds);
    else
        bounds = CRectL();
}

void CImagePort::SetBounds(CRectL const& bounds)
{
    if (!mPixmap)
        return;
    DetachPixmap();
    try {
        mPixmap->SetBounds(bounds);
    } catch (...) {
        AttachPixmap();
        throw;
    }
    AttachPixmap();
}

// The context is flipped as the system's drawing expects: y runs down from
// the top row, and patterns start at the top.
void CImagePort::PreparePort()
{
    VacatePort();
    CRectL bounds;
    mPixmap->GetBounds(bounds);
    CSystemPort::SetClipRegion(CRegion(bounds));
    Layout const layout = LayoutFor(mFormat, mDepth);
    if (!layout.space)
        return;
    std::size_t const height = static_cast<std::size_t>(bounds.Height());
    mBitmapContext = plat::gfx::BitmapContext::Create(
        mPixmap->Base(), static_cast<std::size_t>(bounds.Width()), height, layout.bitsPerComponent,
        static_cast<std::size_t>(mPixmap->GetRowBytes()), layout.space.Get(), layout.bitmapInfo);
    if (!mBitmapContext)
        return;
    mBitmapContext->TranslateCTM(0, static_cast<double>(height));
    mBitmapContext->ScaleCTM(1, -1);
    mBitmapContext->SetPatternPhase({0, static_cast<double>(height)});
    mAppContext = plat::gfx::GraphicsContext::Create(mBitmapContext.Get(), true);
}

void CImagePort::VacatePort()
{
    mAppContext = nullptr;
    mBitmapContext = nullptr;
}

void CImagePort::AttachPixmap()
{
    if (mPixmap)
        PreparePort();
}

void CImagePort::DetachPixmap()
{
    if (mPixmap)
        VacatePort();
}

void CImagePort::GetPortBounds(CRectL& bounds) const
{
    GetBounds(bounds);
    bounds = CRectL(0, 0, bounds.Width(), bounds.Height());
}

void CImagePort::GetDrawBounds(CRectL& bounds) const { GetBounds(bounds); }

void CImagePort::SetOrigin(CPointL const& origin)
{
    CSystemPort::SetOrigin(origin);
    if (mPixmap)
        mPixmap->SetOrigin(origin);
}

void CImagePort::SetOriginAndClip(CPointL const& origin, CRegion const& clip)
{
    CSystemPort::SetOriginAndClip(origin, clip);
    if (mPixmap)
        mPixmap->SetOrigin(origin);
}

void CImagePort::SetClipRegion(CRegion const& clip) { CSystemPort::SetClipRegion(clip); }

plat::gfx::Ref<plat::gfx::Image> CImagePort::GetOffscreenImage(bool alpha, plat::gfx::ColorSpace* space) const
{
    if (!mAppContext || !mBitmapContext || !mPixmap)
        return nullptr;
    if (!alpha)
        return mBitmapContext->CreateImage();
    return mPixmap->MakePlatformImage(true, space);
}

void CImagePort::Dispose() { VacatePort(); }

} // namespace Dravon
