// The view's coordinate spaces and its logical and device units.
#include <cstdint>

#include "core/CoordinateCast.h"
#include "graphics/CRegion.h"
#include "graphics/PortOffsets.h"
#include "views/CContext.h"
#include "views/CPane.h"
#include "views/CView.h"

namespace Dravon {
namespace {

using port_offsets::Move;

// Widening to 64 bits before adding keeps the sum from overflowing: 2147483647 + 1 is clamped to
// 2147483647 instead of being undefined behaviour.
CPointL Sum(CPointL const& a, CPointL const& b)
{
    return CPointL(SaturateToInt32(std::int64_t(a.x) + b.x), SaturateToInt32(std::int64_t(a.y) + b.y));
}

CPointL Difference(CPointL const& a, CPointL const& b)
{
    return CPointL(SaturateToInt32(std::int64_t(a.x) - b.x), SaturateToInt32(std::int64_t(a.y) - b.y));
}

// Nested backing-scale notifications; the outermost one invalidates.
int gScaleChangeDepth = 0;

} // namespace

// The bounds' top left corner becomes the origin: with mBounds.left at 30 the offset is -30, so
// local 30 maps to 0. Negating the lowest integer does not fit 32 bits, which the saturating
// difference absorbs.
CPointL CView::LocalToNormalOffset() const { return Difference(CPointL(), CPointL(mBounds.left, mBounds.top)); }

// Maps the view's top left corner onto mLocation. With mLocation.x at 10 and mView.left at 100 the
// offset is -90, so local 100 lands on 10. A scroll that moves mView changes this offset; one that
// moves mLimit and mBounds leaves it alone.
CPointL CView::LocalToEnclosureOffset() const { return Difference(mLocation, CPointL(mView.left, mView.top)); }

CPointD CView::LocalToEnclosureOffsetInFloat() const
{
    // The integer offset is reused, so the result holds whole numbers and has the same clamping; a
    // double represents each of them exactly.
    CPointL const offset = LocalToEnclosureOffset();
    return CPointD(offset.x, offset.y);
}

// Walks up the parents, adding one enclosure offset per level, and ends at the view without a
// parent. A view at -90 within a parent whose own port offset is 5 gets -85. Nothing is cached, so
// a moved or scrolled ancestor takes effect at the next call.
CPointL CView::LocalToPortOffset() const
{
    CView const* const parent = GetParent();
    return parent ? Sum(parent->LocalToPortOffset(), LocalToEnclosureOffset()) : LocalToEnclosureOffset();
}

CPointL CView::LocalToGlobalOffset() const
{
    CPointL const port = LocalToPortOffset();
    // Without a context there is no place on the screen to add, and global coordinates equal port
    // coordinates.
    return mContext ? Sum(port, mContext->PortToGlobalOffset()) : port;
}

void CView::BackingScaleFactorChanged()
{
    for (unsigned int i = 0; i < ChildCount(); ++i)
        GetChild(i)->BackingScaleFactorChanged();
}

void CView::BackingScaleFactorChanged(double oldFactor, double newFactor)
{
    // The count goes down in a destructor so that an exception from a notification cannot leave it
    // raised, which would suppress later invalidations.
    struct Nesting {
        Nesting() { ++gScaleChangeDepth; }
        ~Nesting() { --gScaleChangeDepth; }
    };
    {
        Nesting const nesting;
        ScaleFactorChanged(oldFactor, newFactor);
        for (unsigned int i = 0; i < ChildCount(); ++i)
            GetChild(i)->BackingScaleFactorChanged();
    }
    // The scope above has closed, so this call no longer counts itself: the depth is 0 for the
    // outermost call and at least 1 for one made during another's notifications.
    if (gScaleChangeDepth == 0)
        InvalidateContent();
}

void CView::ScaleFactorChanged(double, double) { InvalidateAll(); }

// A view without a context gets factor 1, which makes device and logical units the same.
double CView::GetBackingScaleFactor() const { return mContext ? mContext->GetBackingScaleFactor() : 1.0; }

// Each pair of conversions asks its offset once and moves by it.
#define DRAVON_VIEW_SPACE(From, To, Offset)                                                                          \
    void CView::From(CPointL& point) const { Move(point, Offset(), 1); }                                             \
    void CView::From(CPointD& point) const { Move(point, Offset(), 1); }                                             \
    void CView::From(CRectL& rect) const { Move(rect, Offset(), 1); }                                                \
    void CView::From(CRectD& rect) const { Move(rect, Offset(), 1); }                                                \
    void CView::From(CRegion& region) const { Move(region, Offset(), 1); }                                           \
    void CView::To(CPointL& point) const { Move(point, Offset(), -1); }                                              \
    void CView::To(CPointD& point) const { Move(point, Offset(), -1); }                                              \
    void CView::To(CRectL& rect) const { Move(rect, Offset(), -1); }                                                 \
    void CView::To(CRectD& rect) const { Move(rect, Offset(), -1); }                                                 \
    void CView::To(CRegion& region) const { Move(region, Offset(), -1); }

// The first name adds the offset and the second subtracts it. The offset is read at each call, so
// coordinates converted before a scroll that moves mView do not convert back to the same local
// values after it.
DRAVON_VIEW_SPACE(LocalToNormal, NormalToLocal, LocalToNormalOffset)
DRAVON_VIEW_SPACE(LocalToEnclosure, EnclosureToLocal, LocalToEnclosureOffset)
DRAVON_VIEW_SPACE(LocalToPort, PortToLocal, LocalToPortOffset)
DRAVON_VIEW_SPACE(LocalToGlobal, GlobalToLocal, LocalToGlobalOffset)

#undef DRAVON_VIEW_SPACE

// Logical and device units --------------------------------------------------------

void CView::LogicalToDevice(int& value) const
{
    float const factor = static_cast<float>(GetBackingScaleFactor());
    // The fraction is dropped toward zero: 3 at factor 1.5 gives 4, and converting 4 back gives 2,
    // so a round trip can lose a unit. A float also holds integers exactly only up to 16777216.
    value = TruncToInt32(static_cast<float>(value) * factor);
}

void CView::DeviceToLogical(int& value) const
{
    float const factor = static_cast<float>(GetBackingScaleFactor());
    // A factor of zero, a negative one or NaN fails this test and leaves the value as it was.
    if (factor > 0)
        value = TruncToInt32(static_cast<float>(value) / factor);
}

void CView::LogicalToDevice(double& value) const { value *= GetBackingScaleFactor(); }

void CView::DeviceToLogical(double& value) const
{
    double const factor = GetBackingScaleFactor();
    if (factor > 0)
        value /= factor;
}

void CView::LogicalToDevice(CPointL& point) const
{
    double const factor = GetBackingScaleFactor();
    point = CPointL(TruncToInt32(point.x * factor), TruncToInt32(point.y * factor));
}

void CView::DeviceToLogical(CPointL& point) const
{
    double const factor = GetBackingScaleFactor();
    if (factor > 0) {
        // Multiplying by a rounded reciprocal can differ from dividing in the last bit, which
        // matters when the product falls next to a whole number and is then truncated.
        double const inverse = 1.0 / factor;
        point = CPointL(TruncToInt32(point.x * inverse), TruncToInt32(point.y * inverse));
    }
}

void CView::LogicalToDevice(CPointD& point) const
{
    double const factor = GetBackingScaleFactor();
    point = CPointD(point.x * factor, point.y * factor);
}

void CView::DeviceToLogical(CPointD& point) const
{
    double const factor = GetBackingScaleFactor();
    if (factor > 0)
        point = CPointD(point.x / factor, point.y / factor);
}

void CView::LogicalToDevice(CPointF& point) const
{
    double const factor = GetBackingScaleFactor();
    // The product is computed in double and narrowed once, at the end.
    point = CPointF(static_cast<float>(point.x * factor), static_cast<float>(point.y * factor));
}

void CView::DeviceToLogical(CPointF& point) const
{
    double const factor = GetBackingScaleFactor();
    if (factor > 0)
        point = CPointF(static_cast<float>(point.x / factor), static_cast<float>(point.y / factor));
}

void CView::LogicalToDevice(CRectL& rect) const
{
    double const f = GetBackingScaleFactor();
    // Each edge is truncated on its own, so equal widths can come out different: at factor 1.5,
    // edges 0 and 1 become 0 and 1, while 1 and 2 become 1 and 3.
    rect = CRectL(TruncToInt32(rect.left * f), TruncToInt32(rect.top * f), TruncToInt32(rect.right * f),
                  TruncToInt32(rect.bottom * f));
}

void CView::DeviceToLogical(CRectL& rect) const
{
    double const factor = GetBackingScaleFactor();
    if (!(factor > 1))
        return;
    double const i = 1.0 / factor;
    rect = CRectL(TruncToInt32(rect.left * i), TruncToInt32(rect.top * i), TruncToInt32(rect.right * i),
                  TruncToInt32(rect.bottom * i));
}

void CView::LogicalToDevice(CRectD& rect) const
{
    double const f = GetBackingScaleFactor();
    rect = CRectD(rect.left * f, rect.top * f, rect.right * f, rect.bottom * f);
}

void CView::DeviceToLogical(CRectD& rect) const
{
    double const factor = GetBackingScaleFactor();
    if (!(factor > 1))
        return;
    double const i = 1.0 / factor;
    rect = CRectD(rect.left * i, rect.top * i, rect.right * i, rect.bottom * i);
}

void CView::LogicalToDevice(CRectF& rect) const
{
    // Going through the double overload keeps one scaling rule for both types. Widening a float is
    // exact, so precision is lost only on the way back.
    CRectD scaled(rect.left, rect.top, rect.right, rect.bottom);
    LogicalToDevice(scaled);
    rect = CRectF(scaled);
}

void CView::DeviceToLogical(CRectF& rect) const
{
    CRectD scaled(rect.left, rect.top, rect.right, rect.bottom);
    DeviceToLogical(scaled);
    rect = CRectF(scaled);
}

} // namespace Dravon
