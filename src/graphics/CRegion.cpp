/*
 * Does region arithmetic on pixel shapes by turning coordinates into hundredths of a pixel,
 * handing boxes to the band library and turning the results back. Pixel values come in through
 * ToUnits, which clamps at the 32-bit range instead of wrapping. SetFrame, SetGrid and
 * CreateOutline build their shape in a local region and swap its record in at the end, so an
 * exception midway leaves the old shape; a pointer taken from Rgn before such a swap dangles
 * afterwards. Equality relies on canonical records, so code that writes several boxes itself
 * normalizes them and then calls Changed.
 */
#include "graphics/CRegion.h"

#include <algorithm>
#include <cstdlib>
#include <cassert>
#include <cstdint>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

#include "core/CException.h"
#include "core/CPointL.h"
#include "core/CRectL.h"
#include "core/CRectS.h"
#include "core/CoordinateCast.h"
#include "graphics/BRVRegion.h"
#include "plat/ui/OSRect.h"
#include "plat/ui/Rect.h"

CBRVRegion::CBRVRegion() : mRgn(BRVCreateRegion())
{
    // A throw here means the destructor never runs, which is right because there is no record to
    // destroy.
    if (!mRgn)
        throw Dravon::CSystemError(-108);
}

CBRVRegion::~CBRVRegion() { BRVDestroyRegion(mRgn); }

CBRVRegion* Rgn_Allocate() { return new CBRVRegion(); }

void Rgn_Copy(CBRVRegion* from, CBRVRegion* to) { BRVCopyRegion(from->Rgn(), to->Rgn()); }

void Rgn_Dispose(CBRVRegion*& holder)
{
    // Deleting null does nothing, and the pointer is cleared through the reference, so disposing
    // twice through the same variable is allowed.
    delete holder;
    holder = nullptr;
}

namespace Dravon {

namespace {

constexpr std::int64_t kUnitsPerPixel = 100;

// A pixel coordinate (or amount) in region units, saturated to the record's
// range.
int ToUnits(__int128 pixels)
{
    // 128 bits are needed because the far cells of a grid can lie about 2^62 pixels out, and 100
    // times that no longer fits in 64 bits.
    __int128 const units = pixels * kUnitsPerPixel;
    if (units < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (units > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return int(units);
}

// The same for 32-bit coordinates, the common case, in 64 bits.
int ToUnits(int pixels) { return SaturateToInt32(std::int64_t(pixels) * kUnitsPerPixel); }

int ToPixels(int units) { return TruncToInt32(units / double(kUnitsPerPixel)); }

// A pixel rectangle in region units; empty when the rectangle is, or when
// nothing of it is left in the record's range.
BRVRegionBox ToUnits(CRectL const& rect)
{
    if (rect.IsEmpty())
        return BRVRegionBox { 0, 0, 0, 0 };
    // The box's fields run x1, x2, y1, y2, not left, top, right, bottom. Clamping can empty a
    // rectangle that had an area: from left 30000000 to right 30000010 both edges become
    // 2147483647, so callers test the box again with IsEmptyBox.
    return BRVRegionBox { ToUnits(rect.left), ToUnits(rect.right), ToUnits(rect.top), ToUnits(rect.bottom) };
}

bool IsEmptyBox(BRVRegionBox const& box) { return box.x1 >= box.x2 || box.y1 >= box.y2; }

// The union of count cells of the given size along one axis, cell i starting
// at origin + i × step, in region units: sorted spans that neither overlap nor
// touch.
std::vector<std::pair<int, int>> GridSpans(int origin, int count, int size, int step)
{
    std::vector<std::pair<int, int>> spans;
    if (count <= 0 || size <= 0)
        return spans;
    // The last cell's start, which lies below the origin when the step is negative.
    __int128 const last = __int128(origin) + __int128(count - 1) * step;
    // The step is widened before abs because the lowest int has no positive counterpart. A step of
    // 0 also lands here, as all the cells coincide. Origin 0, count 3, size 10 and step 10 give
    // last = 20 and the single span (0, 3000).
    if (std::abs(std::int64_t(step)) <= size) {
        // Each cell meets the next: one span.
        __int128 const low = std::min<__int128>(origin, last);
        __int128 const high = std::max<__int128>(origin, last) + size;
        if (ToUnits(low) < ToUnits(high))
            spans.emplace_back(ToUnits(low), ToUnits(high));
        return spans;
    }
    // Apart: from the lowest cell up, until the range ends.
    __int128 const first = step > 0 ? __int128(origin) : last;
    // A negative step is walked backwards so that the spans still come out sorted: origin 0, count
    // 3, size 10 and step -15 start at -30 and give -30 to -20, -15 to -5 and 0 to 10 pixels.
    __int128 const up = step > 0 ? step : -__int128(step);
    for (int i = 0; i < count; ++i) {
        __int128 const start = first + up * i;
        int const x1 = ToUnits(start);
        int const x2 = ToUnits(start + size);
        // The starts only grow, so once one is clamped to the top of the range no later cell can
        // have any width.
        if (x1 == std::numeric_limits<int>::max())
            break;
        // Cells wholly below the range have both edges clamped to its low end and are skipped
        // here; a cell that straddles the end keeps its visible part.
        if (x1 < x2)
            spans.emplace_back(x1, x2);
    }
    return spans;
}

} // namespace

CRegion::CRegion() : mRegion(std::make_unique<CBRVRegion>()) { }

CRegion::CRegion(int left, int top, int right, int bottom) : CRegion(CRectL(left, top, right, bottom)) { }

CRegion::CRegion(CRectL const& rect) : CRegion() { SetRectangle(rect); }

// Delegating to the default constructor gives the region a record to copy into, and the destructor
// frees it if the copy throws.
CRegion::CRegion(CRegion const& other) : CRegion() { BRVCopyRegion(other.Rgn(), mRegion->Rgn()); }

CRegion::CRegion(CBRVRegion* holder) : CRegion() { *this = holder; }

CRegion::CRegion(CRegion const& a, CRegion const& b, bool (*operation)(CRegion const&, CRegion const&, CRegion&))
    : CRegion()
{
    operation(a, b, *this);
}

CRegion::~CRegion() = default;

CRegion& CRegion::operator=(CRegion const& other)
{
    if (this != &other)
        BRVCopyRegion(other.Rgn(), mRegion->Rgn());
    return *this;
}

CRegion& CRegion::operator=(CRectL const& rect)
{
    SetRectangle(rect);
    return *this;
}

CRegion& CRegion::operator=(CBRVRegion* holder)
{
    if (holder) {
        // Records from elsewhere (a polygon's, say) are banded but maybe not
        // coalesced; the handle keeps the canonical form, so that equal
        // regions compare equal.
        BRVCopyRegion(holder->Rgn(), mRegion->Rgn());
        BRVNormalizeRegion(mRegion->Rgn());
        Changed();
    }
    return *this;
}

// In place: a record always has room for one box.
void CRegion::SetRectangle(CRectL const& rect)
{
    BRVRegionBox const box = ToUnits(rect);
    BRVRegion& record = *mRegion->Rgn();
    // An empty box is stored as no boxes and zero bounds, since a record must not hold a box
    // without area.
    if (IsEmptyBox(box)) {
        record.count = 0;
        record.bounds = BRVRegionBox {0, 0, 0, 0};
    } else {
        record.count = 1;
        record.boxes[0] = box;
        record.bounds = box;
    }
    Changed();
}

void CRegion::SetRectangle(int left, int top, int right, int bottom) { SetRectangle(CRectL(left, top, right, bottom)); }

void CRegion::SetEmpty()
{
    // The new record is allocated before the old one is let go, so a failed allocation leaves the
    // region as it was. The old record dies with the local variable.
    auto fresh = std::make_unique<CBRVRegion>();
    std::swap(mRegion, fresh);
}

bool CRegion::IsEmpty() const { return BRVEmptyRegion(Rgn()); }

bool CRegion::IsRectangle() const { return Rgn()->count <= 1; }

bool CRegion::IsComplex() const { return Rgn()->count > 1; }

// Compares in region units, so two regions with the same GetBounds can still differ by a fraction
// of a pixel.
bool CRegion::Equals(CRegion const& other) const { return BRVEqualRegion(Rgn(), other.Rgn()); }

bool CRegion::Contains(CPointL const& point) const
{
    // Only the pixel's top left corner is tested: a region whose left edge lies at 150 units does
    // not contain pixel 1, whose corner is at 100.
    return BRVPointInRegion(Rgn(), ToUnits(point.x), ToUnits(point.y));
}

bool CRegion::Contains(CRectL const& rect) const
{
    BRVRegionBox const box = ToUnits(rect);
    if (IsEmptyBox(box))
        return false;
    // The size is worked in 64 bits and passed unsigned because a box across the whole range is
    // 4294967295 units wide, more than an int holds.
    return BRVRectInRegion(Rgn(), box.x1, box.y1, static_cast<unsigned int>(std::int64_t(box.x2) - box.x1),
                           static_cast<unsigned int>(std::int64_t(box.y2) - box.y1))
        != 0;
}

void CRegion::GetBounds(CRectL& bounds) const
{
    if (IsEmpty()) {
        bounds = CRectL();
        return;
    }
    BRVRegionBox const& box = Rgn()->bounds;
    // Truncation drops fractions, so the pixel bounds may be smaller than the shape: edges at 150
    // and 290 units come back as 1 and 2.
    bounds = CRectL(ToPixels(box.x1), ToPixels(box.y1), ToPixels(box.x2), ToPixels(box.y2));
}

CRectL CRegion::GetBounds() const
{
    CRectL bounds;
    GetBounds(bounds);
    return bounds;
}

void CRegion::GetOSBounds(Rect& bounds) const
{
    CRectS const shortBounds(GetBounds());
    // The platform rectangle is filled in the order top, left, bottom, right.
    bounds = Rect { shortBounds.top, shortBounds.left, shortBounds.bottom, shortBounds.right };
}

Rect CRegion::GetOSBounds() const
{
    Rect bounds;
    GetOSBounds(bounds);
    return bounds;
}

int CRegion::GetCGRects(plat::ui::Rect* rects, int limit) const
{
    BRVRegion const* const region = Rgn();
    // With a limit of zero or less nothing is written and rects is never touched, so a caller can
    // ask for the count first and then supply an array of that size.
    int const written = std::min(limit, region->count);
    for (int i = 0; i < written; ++i) {
        BRVRegionBox const& box = region->boxes[i];
        double const unit = kUnitsPerPixel;
        // Widths are subtracted as doubles, since the int difference of two far edges could
        // overflow. Fractions survive here, unlike in GetBounds: 150 units become 1.5.
        rects[i] = plat::ui::Rect { { box.x1 / unit, box.y1 / unit }, (double(box.x2) - box.x1) / unit,
                                    (double(box.y2) - box.y1) / unit };
    }
    return region->count;
}

CBRVRegion* CRegion::GetBrvRgn(CBRVRegion* holder) const
{
    if (holder) {
        Rgn_Copy(mRegion.get(), holder);
        return holder;
    }
    // The unique_ptr owns the new holder until the copy is done, so an exception from the copy
    // does not leak it.
    auto fresh = std::make_unique<CBRVRegion>();
    Rgn_Copy(mRegion.get(), fresh.get());
    return fresh.release();
}

void CRegion::Offset(int dx, int dy)
{
    BRVOffsetRegion(mRegion->Rgn(), ToUnits(dx), ToUnits(dy));
    Changed();
}

void CRegion::Inset(int dx, int dy)
{
    BRVShrinkRegion(mRegion->Rgn(), ToUnits(dx), ToUnits(dy));
    Changed();
}

void CRegion::SetFrame(CRectL const& outer, CRectL const& inner)
{
    CRegion frame(outer);
    DifferenceF(frame, CRegion(inner), frame);
    std::swap(mRegion, frame.mRegion);
}

void CRegion::SetGrid(CPointL const& origin, CPointL const& count, CPointL const& size, CPointL const& gap)
{
    // The step is the cell size plus the gap; a negative gap makes cells overlap, and GridSpans
    // then merges them.
    int const stepX = SaturateToInt32(std::int64_t(size.x) + gap.x);
    int const stepY = SaturateToInt32(std::int64_t(size.y) + gap.y);
    // The cells are the product of one row's spans and one column's: every
    // row of cells holds the same spans.
    std::vector<std::pair<int, int>> const columns = GridSpans(origin.x, count.x, size.x, stepX);
    std::vector<std::pair<int, int>> const rows = GridSpans(origin.y, count.y, size.y, stepY);
    CRegion grid;
    BRVRegion* const region = grid.mRegion->Rgn();
    // Rows on the outside and columns on the inside append the boxes top to bottom and left to
    // right, the band order. A zero or negative count or size leaves one of the lists empty, and
    // so the grid too.
    for (auto const& [top, bottom] : rows) {
        for (auto const& [left, right] : columns)
            BRVAppendBox(region, BRVRegionBox { left, right, top, bottom });
    }
    BRVNormalizeRegion(region);
    std::swap(mRegion, grid.mRegion);
    Changed();
}

void CRegion::CreateOutline(bool inside)
{
    // The region moved by one pixel left, up, right and down.
    CPointL const moves[] = { CPointL(-1, 0), CPointL(0, -1), CPointL(1, 0), CPointL(0, 1) };
    CRegion blend(*this);
    // Each copy is moved from the original, not from the blend, so the four moves do not add up
    // and corners are not reached diagonally. For the square (0, 0, 10, 10) the intersection is
    // (1, 1, 9, 9), while the union grows by one pixel on each side but leaves out the corner
    // pixel (-1, -1).
    for (CPointL const& move : moves) {
        CRegion moved(*this);
        moved.Offset(move.x, move.y);
        if (inside)
            IntersectF(blend, moved, blend);
        else
            UnionF(blend, moved, blend);
    }
    if (inside)
        DifferenceF(*this, blend, blend);
    else
        DifferenceF(blend, *this, blend);
    std::swap(mRegion, blend.mRegion);
}

void CRegion::SetLoc(CPointL const& point, double fx, double fy, double (*round)(double))
{
    CRectL const bounds = GetBounds();
    // A null round function means truncation toward zero. With bounds from 10 to 30 and a fraction
    // of 0.5 the anchor is 20, so a target of 100 moves the region by 80.
    auto const anchor = [round](double fraction, int low, int high) {
        double const exact = fraction * (double(high) - low) + low;
        return TruncToInt32(round ? round(exact) : exact);
    };
    std::int64_t const dx = std::int64_t(point.x) - anchor(fx, bounds.left, bounds.right);
    std::int64_t const dy = std::int64_t(point.y) - anchor(fy, bounds.top, bounds.bottom);
    // The casts choose the 128-bit ToUnits; a 64-bit argument would convert equally well to int
    // and be ambiguous. The move is in whole pixels, so edges between pixels keep their fraction
    // unless the amount is clamped.
    BRVOffsetRegion(mRegion->Rgn(), ToUnits(__int128(dx)), ToUnits(__int128(dy)));
    Changed();
}

void CRegion::Map(CRectL const& from, CRectL const& to, double (*round)(double))
{
    CRectL const bounds = GetBounds();
    auto const scale = [](int fromLow, int fromHigh, int toLow, int toHigh) {
        double const width = double(fromHigh) - fromLow;
        // A source of no width gives factor 0, which sends both edges to the same place, and
        // SetBounds then empties the region.
        return width == 0 ? 0.0 : (double(toHigh) - toLow) / width;
    };
    double const sx = scale(from.left, from.right, to.left, to.right);
    double const sy = scale(from.top, from.bottom, to.top, to.bottom);
    auto const map = [round](int value, int fromLow, double factor, int toLow) {
        double const exact = (double(value) - fromLow) * factor + toLow;
        return TruncToInt32(round ? round(exact) : exact);
    };
    // Only the bounds are mapped here; SetBounds carries the boxes along. Mapping 0 to 10 onto 100
    // to 120 has factor 2, so an edge at 4 goes to 108.
    SetBounds(CRectL(map(bounds.left, from.left, sx, to.left), map(bounds.top, from.top, sy, to.top),
                     map(bounds.right, from.left, sx, to.left), map(bounds.bottom, from.top, sy, to.top)));
}

void CRegion::SetBounds(CRectL const& bounds)
{
    BRVRegionBox const target = ToUnits(bounds);
    if (IsEmptyBox(target)) {
        SetEmpty();
        return;
    }
    // An empty region has no extent to scale from, and the map below would divide by zero.
    if (IsEmpty())
        return;

    // Every edge moves affinely from the old bounds to the new ones, rounded
    // to the nearest unit. The map keeps the order of edges, so the boxes stay
    // in band order; boxes it squeezes to nothing go, and spans it brings
    // together join.
    BRVRegion* const region = mRegion->Rgn();
    BRVRegionBox const old = region->bounds;
    auto const map = [](int value, int oldLow, int oldHigh, int newLow, int newHigh) {
        __int128 const oldSize = __int128(oldHigh) - oldLow;
        __int128 const newSize = __int128(newHigh) - newLow;
        // Adding half the divisor rounds to nearest, in 128 bits because the product can pass
        // 2^64. Stretching 0 to 300 onto 0 to 1000 sends 100 to 200300 / 600 = 333, and 300 to
        // exactly 1000, so the outer edges land on the target.
        __int128 const offset = (2 * (__int128(value) - oldLow) * newSize + oldSize) / (2 * oldSize);
        return int(newLow + offset);
    };
    for (int i = 0; i < region->count; ++i) {
        BRVRegionBox& box = region->boxes[i];
        box = BRVRegionBox { map(box.x1, old.x1, old.x2, target.x1, target.x2),
                             map(box.x2, old.x1, old.x2, target.x1, target.x2),
                             map(box.y1, old.y1, old.y2, target.y1, target.y2),
                             map(box.y2, old.y1, old.y2, target.y1, target.y2) };
    }
    BRVNormalizeRegion(region);
    Changed();
}

bool CRegion::Combine(int (*operation)(BRVRegion const*, BRVRegion const*, BRVRegion*), CRegion const& a,
                      CRegion const& b, CRegion& result)
{
    // The band library reads its sources before it writes the result, so
    // any of the three may be the same region.
    operation(a.Rgn(), b.Rgn(), result.mRegion->Rgn());
    result.Changed();
    // The answer tells whether anything is left in the result, so false is an ordinary outcome, as
    // when two regions do not meet.
    return !result.IsEmpty();
}

bool CRegion::UnionF(CRegion const& a, CRegion const& b, CRegion& result) { return Combine(BRVUnionRegion, a, b, result); }

bool CRegion::IntersectF(CRegion const& a, CRegion const& b, CRegion& result)
{
    return Combine(BRVIntersectRegion, a, b, result);
}

bool CRegion::DifferenceF(CRegion const& a, CRegion const& b, CRegion& result)
{
    return Combine(BRVSubtractRegion, a, b, result);
}

bool CRegion::XOrF(CRegion const& a, CRegion const& b, CRegion& result) { return Combine(BRVXorRegion, a, b, result); }

void CRegion::UnionRectIntoRegion(BRVRegionRect const& rect)
{
    // The rectangle is already in region units and must not be multiplied by 100 again. The
    // region's record is both source and destination.
    BRVUnionRectWithRegion(&rect, Rgn(), mRegion->Rgn());
    Changed();
}

bool CRegion::CheckInvariants() const { return BRVCheckInvariants(Rgn()) == nullptr; }

BRVRegion const* CRegion::Rgn() const { return mRegion->Rgn(); }

// The check sits inside assert, so builds with NDEBUG do not run it.
void CRegion::Changed() const { assert(CheckInvariants()); }

void PrintTo(CRegion const& region, std::ostream* out)
{
    // Pixels, with the hundredths when an edge lies between pixels.
    auto const pixels = [out](int units) {
        // Whole pixels print as integers and other edges as decimals: 300 units give 3 and 150
        // give 1.5.
        if (units % kUnitsPerPixel == 0)
            *out << units / kUnitsPerPixel;
        else
            *out << units / double(kUnitsPerPixel);
    };
    BRVRegion const* const record = region.Rgn();
    *out << "{";
    for (int i = 0; i < record->count; ++i) {
        BRVRegionBox const& box = record->boxes[i];
        *out << (i ? ", (" : "(");
        pixels(box.x1);
        *out << ", ";
        pixels(box.y1);
        *out << ", ";
        pixels(box.x2);
        *out << ", ";
        pixels(box.y2);
        *out << ")";
    }
    *out << "}";
}

} // namespace Dravon
