/*
 * Puts pixel images, brush-filled masks, other ports' contents and theme artwork onto a port.
 * Calls that take a point work out a rectangle and hand it to their rectangle overload, which
 * picks a pixmap and passes it on to DrawPixmap or FillPixmap. The functions that draw through the
 * context open a CTemporaryClipContext and touch the context only once its initialisation has
 * succeeded. The image paths then flip the transform with Upright, which is undone when that scope
 * ends. FillPixmap also borrows the port's own brush and puts it back.
 */
#include <cmath>
#include <cstdlib>

#include "core/CoordinateCast.h"
#include "graphics/CDrawTools.h"
#include "graphics/CGraphic.h"
#include "graphics/CIcon.h"
#include "graphics/CImage.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPort.h"
#include "graphics/CTemporaryClipContext.h"
#include "graphics/ThemeMetrics.h"
#include "pixels/CDisplayPixmap.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixmapScaler.h"
#include "pixels/DisplayPreparation.h"
#include "pixels/PixelPrimitives.h"
#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/Context.h"
#include "plat/gfx/DataProvider.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/gfx/Image.h"
#include "plat/gfx/PixelFormat.h"
#include "plat/theme/Drawing.h"

namespace Dravon {
namespace {

// anchor - trunc(round(fraction × size)), saturated only after the
// subtraction: an offset cut to 32 bits first could cancel a far anchor and
// place an absurd fraction on the port. A NaN offset counts as 0.
int PlacedEdge(int anchor, int size, double fraction, double (*round)(double))
{
    // The caller's rounding runs before the truncation, so it decides the halves: a size of 17 at
    // 0.5 gives 8.5, which floor makes 8 and ceil makes 9. An anchor of 100 then puts the edge at
    // 92 or 91.
    double const offset = std::trunc(round(fraction * size));
    // Only a NaN differs from itself, so this test catches it before the conversion to an integer.
    return offset != offset ? anchor : TruncToInt32(double(anchor) - offset);
}

// The rectangle of a size at a point, the anchor at the fractions of the
// size.
CRectL Placed(CPointL const& point, int width, int height, double fx, double fy, double (*round)(double))
{
    int const left = PlacedEdge(point.x, width, fx, round);
    int const top = PlacedEdge(point.y, height, fy, round);
    // The far edges are added in 64 bits, so a rectangle near the end of the range becomes
    // narrower instead of wrapping round to a negative edge.
    return CRectL(left, top, SaturateToInt32(std::int64_t(left) + width),
                  SaturateToInt32(std::int64_t(top) + height));
}

// Makes user space upright inside the rectangle: (0, 0) at its top left,
// and images laid with their first row at its top.
plat::gfx::Rect Upright(plat::gfx::Context& context, CRectL const& rect)
{
    double const width = rect.Width(), height = rect.Height();
    context.TranslateCTM(rect.left, rect.top);
    // The flip maps y to height - y: in a rectangle 10 high, y = 10 lands on its top edge and y =
    // 0 on its bottom edge. Both calls change the context's transform cumulatively, so this may
    // run only once in a clip scope.
    context.ConcatCTM({1, 0, 0, -1, 0, height});
    return {{0, 0}, width, height};
}

// PrepareDevice, and RestoreDevice when the scope ends however it ends.
class DeviceScope {
public:
    explicit DeviceScope(CSystemPort& port) : mPort(port), mDevice(port.PrepareDevice()) {}
    ~DeviceScope() { mPort.RestoreDevice(mDevice); }
    // A copy would hand the same device to RestoreDevice a second time.
    DeviceScope(DeviceScope const&) = delete;
    DeviceScope& operator=(DeviceScope const&) = delete;

private:
    CSystemPort& mPort;
    GDevice** mDevice;
};

} // namespace

void CSystemPort::Plot(CIcon const& icon, CPointL const& point, double fx, double fy, double (*round)(double))
{
    // The size comes from the icon, not from the pixmap chosen later, so a high-resolution pixmap
    // is scaled into the same rectangle as a standard one.
    Plot(icon, Placed(point, icon.Width(), icon.Height(), fx, fy, round));
}

// CIcon::Pixmap(1) falls back to the standard image, so a high-resolution
// image of its own is one that differs from the standard one.
void CSystemPort::Plot(CIcon const& icon, CRectL const& rect)
{
    CMemoryPixmap const* const standard = icon.Pixmap(kIconResolutionStandard);
    CMemoryPixmap const* const high = icon.Pixmap(kIconResolutionHigh);
    // Comparing the pointers detects the fallback: with only a standard image both are equal, so a
    // scale of 2 gives null and nothing is drawn. At a scale of 1 a missing standard image gives
    // way to the high-resolution one.
    CMemoryPixmap const* const pixmap =
        GetBackingScaleFactor() > 1.0 ? (high != standard ? high : nullptr) : (standard ? standard : high);
    if (pixmap)
        DrawPixmap(*pixmap, pixmap->Bounds(), rect, nullptr);
}

void CSystemPort::Stamp(CIcon const& icon, CPointL const& point, CBrush const& brush, bool invert, double fx,
                        double fy, double (*round)(double))
{
    Stamp(icon, Placed(point, icon.Width(), icon.Height(), fx, fy, round), brush, invert);
}

void CSystemPort::Stamp(CIcon const& icon, CRectL const& rect, CBrush const& brush, bool invert)
{
    // The standard pixmap serves at every backing scale, because FillPixmap resamples to one mask
    // byte for each unit of the destination anyway.
    CMemoryPixmap const* const pixmap = icon.Pixmap(kIconResolutionStandard);
    if (pixmap)
        FillPixmap(*pixmap, pixmap->Bounds(), rect, brush, invert);
}

void CSystemPort::DrawPicture(CPicture const& picture, CPointL const& point, double fx, double fy,
                              double (*round)(double))
{
    DrawPicture(picture, Placed(point, picture.Width(), picture.Height(), fx, fy, round));
}

// The rectangle is not read, so the placement worked out by the point overload has no effect on
// the result.
void CSystemPort::DrawPicture(CPicture const& picture, CRectL const&)
{
    if (!picture.IsEmpty())
        DefaultDrawState();
}

void CSystemPort::DrawPixmap(CMemoryPixmap const& pixmap, CRectL const& sourceRect, CRectL const& destRect,
                             void* colorSpace)
{
    int const planes = pixmap.GetPlanes();
    // Rejecting other plane counts here means the default case of the switch below is reached with
    // exactly four planes.
    if (sourceRect.IsEmpty() || destRect.IsEmpty() || planes < 1 || planes > 4)
        return;
    CTemporaryClipContext scope;
    if (!scope.InitializeWithClip(*this))
        return;
    // The staging pixmap has the size of the source, so the conversion is pixel for pixel and
    // DrawImage does the scaling. Being declared before the image made from it, it also outlives
    // that image.
    CDisplayPixmap staging(32, sourceRect.Width(), sourceRect.Height());
    CRectL const stagingRect(0, 0, sourceRect.Width(), sourceRect.Height());
    switch (planes) {
    case 1:
        PrepareDisplayGrayToRGBNoAlpha(pixmap, staging, sourceRect, stagingRect);
        break;
    case 2:
        PrepareDisplayGrayAlpha(pixmap, staging, sourceRect, stagingRect);
        break;
    case 3:
        PrepareDisplayRGB(pixmap, staging, sourceRect, stagingRect);
        break;
    default:
        PrepareDisplayRGBAlphaNoBlend(pixmap, staging, sourceRect, stagingRect);
        break;
    }
    plat::gfx::Context& context = *scope.GetContext();
    plat::gfx::Rect const target = Upright(context, destRect);
    plat::gfx::Ref<plat::gfx::Image> const image =
        staging.MakePlatformImage(planes != 3, static_cast<plat::gfx::ColorSpace*>(colorSpace));
    context.DrawImage(target, image.Get());
}

void CSystemPort::FillPixmap(CMemoryPixmap const& pixmap, CRectL const& sourceRect, CRectL const& destRect,
                             CBrush const& brush, bool invert)
{
    if (sourceRect.IsEmpty() || destRect.IsEmpty() || pixmap.GetPlanes() < 1)
        return;
    CTemporaryClipContext scope;
    if (!scope.InitializeWithClip(*this))
        return;
    CMemoryPixmap mask(8, destRect.Width(), destRect.Height(), 1, 4, 0);
    // The last plane is the mask: index 3 of a four-plane pixmap, index 0 of a grey one, whose
    // grey values then serve directly.
    ScalePixels(mask, pixmap, mask.Bounds(), sourceRect, kPixSampleU8, 0, 1, pixmap.GetPlanes() - 1, 1);
    // Only the scaled private copy is inverted; the caller's pixmap stays as it was.
    if (invert)
        InvertPixels(mask, mask.Bounds(), 0, 1);

    using namespace plat::gfx;
    Ref<ColorSpace> const grey = ColorSpace::CreateDeviceGray();
    // The length uses the row stride, which may exceed the width, and is widened before
    // multiplying so that a large mask does not overflow an int. The mask is declared ahead of the
    // provider and the image, so its bytes outlive both.
    Ref<DataProvider> const bytes = DataProvider::CreateWithData(
        nullptr, mask.Base(), static_cast<std::size_t>(mask.GetRowBytes()) * destRect.Height(), nullptr);
    Ref<Image> const maskImage = Image::Create(destRect.Width(), destRect.Height(), 8, 8, mask.GetRowBytes(),
                                               grey.Get(), kImageAlphaNone, bytes.Get(), nullptr, false, 0);
    if (!maskImage)
        return;
    Context& context = *scope.GetContext();
    plat::gfx::Rect const target = Upright(context, destRect);
    context.ClipToMask(target, maskImage.Get());
    // This has to be a copy: GetBrush returns a reference to mBrush, which SetBrush overwrites.
    CBrush const former = GetBrush();
    SetBrush(brush, true);
    context.FillRect(target);
    // Assigning the field is enough, since the clip scope restores the context's own fill state.
    mBrush = former;
}

void CSystemPort::DrawGraphic(CGraphic const& graphic)
{
    // The scope needs a name to last through the drawing; an unnamed temporary would restore the
    // device before Draw ran.
    DeviceScope const device(*this);
    graphic.Draw(*this);
}

void CSystemPort::Copy(CSystemPort const& source, CRectL const& sourceRect, CRectL const& destRect)
{
    CopyImage(source, sourceRect, destRect);
}

// The result tells CopyBuffered whether its buffer received fresh pixels.
bool CSystemPort::CopyImage(CSystemPort const& source, CRectL const& sourceRect, CRectL const& destRect)
{
    if (sourceRect.IsEmpty() || destRect.IsEmpty())
        return false;
    CTemporaryClipContext scope;
    if (!scope.InitializeWithClip(*this))
        return false;
    plat::gfx::Ref<plat::gfx::Image> const image = source.GetOffscreenImage(true, nullptr);
    if (!image)
        return false;
    // The image holds the source's port; the rectangle is in its drawing
    // coordinates.
    CRectL part = sourceRect;
    // DrawToPort subtracts the source's origin in place, hence the local copy. With an origin of
    // (10, 20), a rectangle starting at (30, 50) is cut from the image at (20, 30).
    source.DrawToPort(part);
    plat::gfx::Ref<plat::gfx::Image> const cut = plat::gfx::Image::CreateWithImageInRect(
        image.Get(), {{double(part.left), double(part.top)}, double(part.Width()), double(part.Height())});
    if (!cut)
        return false;
    plat::gfx::Context& context = *scope.GetContext();
    // Upright is evaluated as an argument, so the transform is already flipped when DrawImage
    // starts.
    context.DrawImage(Upright(context, destRect), cut.Get());
    return true;
}

// The shared copy image still holds whatever an earlier copy left in it:
// only what this copy drew into it goes on to the port.
void CSystemPort::CopyBuffered(CSystemPort const& source, CRectL const& sourceRect, CRectL const& destRect)
{
    // The buffer is addressed with destRect on both sides, so any scaling happens in the first
    // copy and the second moves the pixels at their own size.
    CImage* const buffer = CDrawTools::Get(true)->CopyDisplayImage(destRect);
    if (buffer->CopyImage(source, sourceRect, destRect))
        Copy(*buffer, destRect, destRect);
}

void CSystemPort::FlushPortBuffer()
{
    if (plat::gfx::GraphicsContext* const osPort = GetOSPort())
        osPort->FlushGraphics();
}

double CSystemPort::GetBackingScaleFactor() const
{
    plat::gfx::GraphicsContext const* const osPort = GetOSPort();
    if (!osPort || !osPort->GraphicsPort())
        return 1.0;
    plat::gfx::AffineTransform const t = osPort->GraphicsPort()->GetUserSpaceToDeviceSpaceTransform();
    // The unit square's bounding box through the transform.
    return std::fabs(t.a) + std::fabs(t.c);
}

void CSystemPort::DrawThemeFrame(CRectL const& rect, EThemeFrame kind, unsigned int state, bool asGiven)
{
    // The device is prepared before the port is asked for its context, and restored on the early
    // returns too. The clip scope opened further down ends first, so the context is put back
    // before the device.
    DeviceScope const device(*this);
    if (!GetOSPort())
        return;
    CRectL frame = rect;
    // Each side moves in by its own field of the inset: (0, 0, 100, 50) with an inset of 3 on
    // every side becomes (3, 3, 97, 47). Kinds outside the range draw in the rectangle as it was
    // given.
    if (kind >= kThemeFrame_FocusRing && kind <= kThemeFrame_SecondaryGroup && !asGiven) {
        CRectL const inset = ThemeFrameSize(kind);
        frame = CRectL(frame.left + inset.left, frame.top + inset.top, frame.right - inset.right,
                       frame.bottom - inset.bottom);
    }
    CTemporaryClipContext scope;
    if (!scope.InitializeWithClip(*this))
        return;
    plat::theme::DrawFrame({{double(frame.left), double(frame.top)}, double(frame.Width()), double(frame.Height())},
                           static_cast<std::uint32_t>(kind), state, scope.GetContext(),
                           plat::theme::kOrientationNormal);
}

void CSystemPort::Plot(plat::theme::OpaqueIconRef* icon, CRectL const& rect)
{
    Plot(icon, rect, plat::theme::kAlignAbsoluteCenter, plat::theme::kTransformNone, 0);
}

void CSystemPort::Plot(plat::theme::OpaqueIconRef* icon, CRectL const& rect, short align, short transform,
                       unsigned int flags)
{
    CTemporaryClipContext scope;
    if (!scope.InitializeWithClip(*this))
        return;
    plat::gfx::Context& context = *scope.GetContext();
    // As in CopyImage, the flip takes effect while the arguments are evaluated, before the icon is
    // plotted.
    plat::theme::PlotIconRefInContext(&context, Upright(context, rect), align, transform, nullptr, flags, icon);
}

} // namespace Dravon
