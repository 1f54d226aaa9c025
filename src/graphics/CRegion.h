#pragma once

#include <iosfwd>
#include <memory>

#include "core/Forward.h"
#include "graphics/Forward.h"

struct Rect;

namespace plat::ui {
struct Rect;
}

// The holder of one region record of the band library (graphics/BRVRegion.h).
// It is never shared: its owner destroys it, and the record with it.
class CBRVRegion {
public:
    // A holder of a fresh empty record; throws Dravon::CSystemError (-108)
    // when memory runs out.
    CBRVRegion();
    virtual ~CBRVRegion();
    CBRVRegion(CBRVRegion const&) = delete;
    CBRVRegion& operator=(CBRVRegion const&) = delete;

    BRVRegion* Rgn() const { return mRgn; }

private:
    BRVRegion* mRgn;
};

// A new holder of an empty record.
CBRVRegion* Rgn_Allocate();
// Copies the first holder's record into the second.
void Rgn_Copy(CBRVRegion* from, CBRVRegion* to);
// Deletes the holder and clears the pointer.
void Rgn_Dispose(CBRVRegion*& holder);

namespace Dravon {

// The region type of the framework: clip regions of ports, visible and
// invalid areas of views and windows, hit areas. It takes whole pixels and
// keeps its shape in a band-library record at 100 units per pixel, so that
// mapping and scaling can place edges between pixels; a pixel coordinate v is
// stored as v × 100. Amounts are scaled in 64 bits and saturate at the
// record's 32-bit range. A handle owns its record: copies are deep.
//
// A rectangle whose right is not past its left, or whose bottom is not below
// its top, is empty wherever a region takes one.
//
// An operation that runs out of memory throws CSystemError (-108) and leaves
// the region as it was.
class CRegion {
public:
    CRegion();
    CRegion(int left, int top, int right, int bottom);
    CRegion(CRectL const& rect);
    CRegion(CRegion const& other);
    // A copy of the holder's record; a null holder gives the empty region.
    CRegion(CBRVRegion* holder);
    // The operation (UnionF, IntersectF, DifferenceF or XOrF) of a and b.
    CRegion(CRegion const& a, CRegion const& b, bool (*operation)(CRegion const&, CRegion const&, CRegion&));
    ~CRegion();

    CRegion& operator=(CRegion const& other);
    CRegion& operator=(CRectL const& rect);
    // A copy of the holder's record; a null holder changes nothing.
    CRegion& operator=(CBRVRegion* holder);
    void SetRectangle(CRectL const& rect);
    void SetRectangle(int left, int top, int right, int bottom);
    void SetEmpty();

    bool IsEmpty() const;
    // At most one box (the empty region counts as a rectangle).
    bool IsRectangle() const;
    bool IsComplex() const;
    bool Equals(CRegion const& other) const;
    // Whether the pixel is in the region.
    bool Contains(CPointL const& point) const;
    // Whether the rectangle meets the region at all.
    bool Contains(CRectL const& rect) const;
    // The pixel bounds: each edge of the record's bounds divided by 100 and
    // truncated toward zero; (0, 0, 0, 0) when empty.
    void GetBounds(CRectL& bounds) const;
    CRectL GetBounds() const;
    // The same as the platform's 16-bit rectangle (each edge keeps its low 16
    // bits).
    void GetOSBounds(Rect& bounds) const;
    Rect GetOSBounds() const;
    // Writes the first boxes, at most limit, in pixels; answers how many
    // boxes the region has, which may be more than it wrote.
    int GetCGRects(plat::ui::Rect* rects, int limit) const;
    // Copies the record into the holder and answers it; given null, into a
    // new holder that the caller owns.
    CBRVRegion* GetBrvRgn(CBRVRegion* holder) const;

    void Offset(int dx, int dy);
    // Moves every edge inwards by the amounts (outwards when negative).
    void Inset(int dx, int dy);
    // The first rectangle less the second.
    void SetFrame(CRectL const& outer, CRectL const& inner);
    // The union of count.x × count.y cells of the given size; the cell in
    // column c and row r has its top left at origin + (c, r) × (size + gap).
    void SetGrid(CPointL const& origin, CPointL const& count, CPointL const& size, CPointL const& gap);
    // A one-pixel outline: inside, the region less its erosion; outside, its
    // dilation less the region (each by one pixel left, up, right and down).
    void CreateOutline(bool inside);
    // Moves the region so that its anchor (the point at the fractions of its
    // bounds, rounded by the function) lands on the point.
    void SetLoc(CPointL const& point, double fx, double fy, double (*round)(double));
    // Maps the bounds from the first rectangle to the second, rounding each
    // edge with the function, and takes the result as bounds.
    void Map(CRectL const& from, CRectL const& to, double (*round)(double));
    // An empty rectangle empties the region and an empty region stays empty;
    // otherwise every box is scaled and moved with the bounds, so that the
    // region's bounds become the rectangle.
    void SetBounds(CRectL const& bounds);

    // result = a op b, answering whether the result has anything in it. Any
    // of the three may be the same region.
    static bool UnionF(CRegion const& a, CRegion const& b, CRegion& result);
    static bool IntersectF(CRegion const& a, CRegion const& b, CRegion& result);
    static bool DifferenceF(CRegion const& a, CRegion const& b, CRegion& result);
    static bool XOrF(CRegion const& a, CRegion const& b, CRegion& result);

    // Unites a rectangle in region units into the region.
    void UnionRectIntoRegion(BRVRegionRect const& rect);

    // Whether the record is in the banded form, coalesced, with tight bounds.
    // Debug builds check it after every change.
    bool CheckInvariants() const;

    BRVRegion const* Rgn() const;

private:
    static bool Combine(int (*operation)(BRVRegion const*, BRVRegion const*, BRVRegion*), CRegion const& a,
                        CRegion const& b, CRegion& result);
    void Changed() const;

    std::unique_ptr<CBRVRegion> mRegion;
};

// The pixel boxes, one per record box, as "{(left, top, right, bottom), ...}".
void PrintTo(CRegion const& region, std::ostream* out);

} // namespace Dravon
