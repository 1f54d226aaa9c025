/*
 * Holds the per-cell states and the optional invalid rectangles on top of the geometry that
 * CPixGrid lays out. Constructors and DoSetGrid let the base lay the cells first, then SizeStorage
 * sizes both blocks from mColumns and mRows. Block and rectangle updates share one path: CellArea
 * turns a rectangle into a block of cells, ForBlock visits them, and a small functor or lambda
 * changes the entry that Index finds. mUseInvalid decides whether the rectangle block has entries,
 * so the invalid operations test it before they touch that block.
 */
#include "pixels/CPixState.h"

#include <algorithm>

#include "core/CException.h"

namespace Dravon {
namespace {

constexpr int kMemFullErr = -108;

// The part of `rect` inside `clip`; (0, 0, 0, 0) when they do not overlap.
CRectL Intersection(CRectL const& rect, CRectL const& clip)
{
    CRectL const result(std::max(rect.left, clip.left), std::max(rect.top, clip.top),
                        std::min(rect.right, clip.right), std::min(rect.bottom, clip.bottom));
    // Rectangles that miss each other give inverted edges: (0, 0, 10, 10) against (20, 0, 30, 10)
    // gives (20, 0, 10, 10). Storing one fixed empty value keeps such leftovers out of later
    // unions.
    return result.IsEmpty() ? CRectL() : result;
}

// Bytes for `count` entries of `size` bytes; the cell count of a grid over
// the whole 32-bit plane is near 2^62, so the product is checked.
unsigned long StorageBytes(unsigned long count, unsigned long size)
{
    // With 4-byte states, 2^62 cells need 2^64 bytes, which wraps to 0 in a 64-bit unsigned long.
    // Unchecked, that would pass for an empty block and the fill would run far past it.
    unsigned long bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes))
        throw CSystemError(kMemFullErr);
    return bytes;
}

} // namespace

CPixState::CPixState(bool useInvalid) : mUseInvalid(useInvalid) {}

CPixState::CPixState(CRectL const& bounds, CRectL const& cell, unsigned int state, bool useInvalid)
    : CPixGrid(bounds, cell), mUseInvalid(useInvalid)
{
    // Needed here because a virtual call made while the base is being constructed cannot reach
    // this class's DoSetGrid.
    SizeStorage(state);
}

CPixState::CPixState(CRectL const& bounds, int cellWidth, int cellHeight, unsigned int state, bool useInvalid)
    : CPixGrid(bounds, cellWidth, cellHeight), mUseInvalid(useInvalid)
{
    SizeStorage(state);
}

CPixState::CPixState(CRectL const& bounds, CRectL const& area, int maxWidth, int maxHeight, unsigned int state,
                     bool useInvalid)
    : CPixGrid(bounds, area, maxWidth, maxHeight), mUseInvalid(useInvalid)
{
    SizeStorage(state);
}

CPixState::CPixState(CPixState const& source)
    : CPixGrid(source), mStates(source.mStates), mInvalid(source.mInvalid), mUseInvalid(source.mUseInvalid)
{
}

// The blocks are copied before the grid, so a failure leaves the grid and
// the storage it had in step.
CPixState& CPixState::operator=(CPixState const& source)
{
    if (this == &source)
        return *this;
    CArray<unsigned int, CMemoryBlock> states(source.mStates);
    CArray<CRectL, CMemoryBlock> invalid(source.mInvalid);
    mStates = states;
    mInvalid = invalid;
    CPixGrid::operator=(source);
    mUseInvalid = source.mUseInvalid;
    return *this;
}

CPixState::~CPixState() = default;

void CPixState::UseInvalid(bool use)
{
    // Asking again for the current setting keeps the rectangles already gathered instead of
    // clearing them.
    if (use == mUseInvalid)
        return;
    mUseInvalid = use;
    if (!use) {
        mInvalid.BaseFree();
        return;
    }
    // The cast widens the product before it is formed: 70000 by 70000 cells is 4,900,000,000, more
    // than 32 bits hold.
    unsigned long const cells = IsEmpty() ? 0 : static_cast<unsigned long>(mColumns) * mRows;
    try {
        mInvalid.Allocate(StorageBytes(cells, sizeof(CRectL)), 0);
    } catch (...) {
        // Without this rollback the invalid operations would index a block that was never
        // allocated.
        mUseInvalid = false;
        throw;
    }
}

void CPixState::SizeStorage(unsigned int state)
{
    unsigned long const cells = IsEmpty() ? 0 : static_cast<unsigned long>(mColumns) * mRows;
    if (cells == 0) {
        FreeStorage();
        return;
    }
    // Both sizes are worked out before either block changes, so an overflow throws with the old
    // storage still in place. Without invalid rectangles the second size is 0.
    unsigned long const stateBytes = StorageBytes(cells, sizeof(unsigned int));
    unsigned long const invalidBytes = mUseInvalid ? StorageBytes(cells, sizeof(CRectL)) : 0;
    mStates.BaseAlloc(stateBytes, false);
    std::fill_n(mStates.Data(), cells, state);
    mInvalid.Allocate(invalidBytes, 0);
}

void CPixState::FreeStorage()
{
    mStates.BaseFree();
    mInvalid.BaseFree();
}

void CPixState::DoSetEmpty()
{
    FreeStorage();
    CPixGrid::DoSetEmpty();
}

void CPixState::DoSetGrid(CRectL const& bounds, CRectL const& cell)
{
    // The grid goes first because SizeStorage reads its new column and row counts. If storage then
    // fails, perhaps with only the states allocated, DoSetEmpty drops grid and blocks together so
    // neither outlives the other.
    CPixGrid::DoSetGrid(bounds, cell);
    try {
        SizeStorage(0);
    } catch (...) {
        DoSetEmpty();
        throw;
    }
}

template <class Visit> void CPixState::ForRect(CRectL const& rect, Visit visit)
{
    int column, row, columns, rows;
    if (CellArea(rect, column, row, columns, rows))
        ForBlock(column, row, columns, rows, visit);
}

unsigned int CPixState::GetState(int column, int row) const { return mStates.Data()[Index(column, row)]; }

namespace {

// The four state operations, on one state word.
struct Set {
    unsigned int value;
    void operator()(unsigned int& s) const { s = value; }
};
// A lower bound, hence std::max: with value 3, a state of 1 becomes 3 and 5 stays 5. The next
// functor is the upper bound, where 5 becomes 3 and 1 stays 1.
struct Min {
    unsigned int value;
    void operator()(unsigned int& s) const { s = std::max(s, value); }
};
struct Max {
    unsigned int value;
    void operator()(unsigned int& s) const { s = std::min(s, value); }
};
// With value 4, a state of 1 becomes 3, while 7 becomes 0 instead of wrapping below zero. Applying
// it twice restores only states that were no larger than the value: 7 goes to 0 and then to 4.
struct Inv {
    unsigned int value;
    void operator()(unsigned int& s) const { s = s <= value ? value - s : 0; }
};

} // namespace

template <class Op> void CPixState::ApplyBlock(int column, int row, int columns, int rows, Op op)
{
    ForBlock(column, row, columns, rows, [&](int c, int r) { op(StateAt(c, r)); });
}

template <class Op> void CPixState::ApplyRect(CRectL const& rect, Op op)
{
    ForRect(rect, [&](int c, int r) { op(StateAt(c, r)); });
}

void CPixState::SetState(int column, int row, unsigned int value) { Set{value}(StateAt(column, row)); }
void CPixState::SetState(int column, int row, int columns, int rows, unsigned int value)
{
    ApplyBlock(column, row, columns, rows, Set{value});
}
void CPixState::SetState(CRectL const& rect, unsigned int value) { ApplyRect(rect, Set{value}); }

void CPixState::MinState(int column, int row, unsigned int value) { Min{value}(StateAt(column, row)); }
void CPixState::MinState(int column, int row, int columns, int rows, unsigned int value)
{
    ApplyBlock(column, row, columns, rows, Min{value});
}
void CPixState::MinState(CRectL const& rect, unsigned int value) { ApplyRect(rect, Min{value}); }

void CPixState::MaxState(int column, int row, unsigned int value) { Max{value}(StateAt(column, row)); }
void CPixState::MaxState(int column, int row, int columns, int rows, unsigned int value)
{
    ApplyBlock(column, row, columns, rows, Max{value});
}
void CPixState::MaxState(CRectL const& rect, unsigned int value) { ApplyRect(rect, Max{value}); }

void CPixState::InvState(int column, int row, unsigned int value) { Inv{value}(StateAt(column, row)); }
void CPixState::InvState(int column, int row, int columns, int rows, unsigned int value)
{
    ApplyBlock(column, row, columns, rows, Inv{value});
}
void CPixState::InvState(CRectL const& rect, unsigned int value) { ApplyRect(rect, Inv{value}); }

void CPixState::GetInvalid(int column, int row, CRectL& rect) const
{
    rect = mUseInvalid ? mInvalid.Data()[Index(column, row)] : CRectL();
}

CRectL CPixState::InvalidRect(int column, int row) const
{
    CRectL rect;
    GetInvalid(column, row, rect);
    return rect;
}

// The one-cell forms of the invalid operations go through the block form, which holds the
// mUseInvalid test.
void CPixState::NoneInvalid(int column, int row) { NoneInvalid(column, row, 1, 1); }

void CPixState::NoneInvalid(int column, int row, int columns, int rows)
{
    if (mUseInvalid)
        ForBlock(column, row, columns, rows, [&](int c, int r) { InvalidAt(c, r) = CRectL(); });
}

void CPixState::AllInvalid(int column, int row) { AllInvalid(column, row, 1, 1); }

void CPixState::AllInvalid(int column, int row, int columns, int rows)
{
    if (mUseInvalid)
        ForBlock(column, row, columns, rows, [&](int c, int r) {
            InvalidAt(c, r) = CellRect(c, r);
        });
}

void CPixState::SetInvalid(int column, int row, CRectL const& rect) { SetInvalid(column, row, 1, 1, rect); }

void CPixState::SetInvalid(int column, int row, int columns, int rows, CRectL const& rect)
{
    if (mUseInvalid)
        ForBlock(column, row, columns, rows, [&](int c, int r) {
            // Replaces what was stored, so a cell that `rect` misses ends up empty. For `rect`
            // (10, 10, 40, 20), cell (0, 0, 16, 16) stores (10, 10, 16, 16).
            InvalidAt(c, r) = Intersection(rect, CellRect(c, r));
        });
}

void CPixState::UnionInvalid(int column, int row, CRectL const& rect) { UnionInvalid(column, row, 1, 1, rect); }

void CPixState::UnionInvalid(int column, int row, int columns, int rows, CRectL const& rect)
{
    if (!mUseInvalid)
        return;
    ForBlock(column, row, columns, rows, [&](int c, int r) {
        CRectL const part = Intersection(rect, CellRect(c, r));
        if (part.IsEmpty())
            return;
        CRectL& stored = InvalidAt(c, r);
        // An empty entry is replaced, not merged: boxing (0, 0, 0, 0) with (40, 40, 48, 48) would
        // stretch it to (0, 0, 48, 48). Merging two real parts can also cover pixels in neither,
        // but the box stays inside the cell because both parts do.
        stored = stored.IsEmpty() ? part
                                  : CRectL(std::min(stored.left, part.left), std::min(stored.top, part.top),
                                           std::max(stored.right, part.right), std::max(stored.bottom, part.bottom));
    });
}

void CPixState::UnionInvalid(CRectL const& rect)
{
    int column, row, columns, rows;
    if (CellArea(rect, column, row, columns, rows))
        UnionInvalid(column, row, columns, rows, rect);
}

void CPixState::IntersectInvalid(int column, int row, CRectL const& rect)
{
    IntersectInvalid(column, row, 1, 1, rect);
}

void CPixState::IntersectInvalid(int column, int row, int columns, int rows, CRectL const& rect)
{
    // No clip to the cell is needed, since the stored rectangle already lies inside it and can
    // only shrink.
    if (mUseInvalid)
        ForBlock(column, row, columns, rows, [&](int c, int r) { InvalidAt(c, r) = Intersection(InvalidAt(c, r), rect); });
}

} // namespace Dravon
