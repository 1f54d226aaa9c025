#pragma once

#include <type_traits>

#include "core/CBlock.h"
#include "core/CRectL.h"
#include "pixels/CPixGrid.h"

namespace Dravon {

// A cell grid with an unsigned 32-bit state word per cell and, when asked
// for, an invalid rectangle per cell: the part of the cell that still needs
// work, always clipped to the cell, an empty one stored as (0, 0, 0, 0).
// Both are kept row by row (cell (column, row) is entry row * columns +
// column) and laid out again, states at 0 and rectangles empty, whenever the
// grid is laid.
//
// Every state and invalid operation has a one-cell form (column, row), a
// block form (column, row, columns, rows) that does nothing unless both
// counts are at least 1, and for some a rectangle form over the cells that
// CellArea finds, which does nothing for a rectangle that misses the grid.
// Cell indices are not checked: callers pass cells of the grid.
class CPixState : public CPixGrid {
public:
    explicit CPixState(bool useInvalid);
    CPixState(CRectL const& bounds, CRectL const& cell, unsigned int state, bool useInvalid);
    CPixState(CRectL const& bounds, int cellWidth, int cellHeight, unsigned int state, bool useInvalid);
    CPixState(CRectL const& bounds, CRectL const& area, int maxWidth, int maxHeight, unsigned int state,
              bool useInvalid);
    CPixState(CPixState const& source);
    CPixState& operator=(CPixState const& source);
    ~CPixState() override;

    // Turning the rectangles on gives every cell an empty one; turning them
    // off drops them.
    void UseInvalid(bool use);
    bool GetUseInvalid() const { return mUseInvalid; }

    unsigned int GetState(int column, int row) const;
    // s = v.
    void SetState(int column, int row, unsigned int value);
    void SetState(int column, int row, int columns, int rows, unsigned int value);
    void SetState(CRectL const& rect, unsigned int value);
    // s = max(s, v): raised to at least v.
    void MinState(int column, int row, unsigned int value);
    void MinState(int column, int row, int columns, int rows, unsigned int value);
    void MinState(CRectL const& rect, unsigned int value);
    // s = min(s, v): capped at v.
    void MaxState(int column, int row, unsigned int value);
    void MaxState(int column, int row, int columns, int rows, unsigned int value);
    void MaxState(CRectL const& rect, unsigned int value);
    // s = v - s when s <= v, else 0.
    void InvState(int column, int row, unsigned int value);
    void InvState(int column, int row, int columns, int rows, unsigned int value);
    void InvState(CRectL const& rect, unsigned int value);

    // Without invalid rectangles these do nothing and the queries answer
    // the empty rectangle.
    void GetInvalid(int column, int row, CRectL& rect) const;
    CRectL InvalidRect(int column, int row) const;
    void NoneInvalid(int column, int row);
    void NoneInvalid(int column, int row, int columns, int rows);
    // The whole cell.
    void AllInvalid(int column, int row);
    void AllInvalid(int column, int row, int columns, int rows);
    // `rect` clipped to the cell.
    void SetInvalid(int column, int row, CRectL const& rect);
    void SetInvalid(int column, int row, int columns, int rows, CRectL const& rect);
    // Grown to the bounding box of itself and `rect` clipped to the cell;
    // unchanged when that clip is empty. The rectangle form spreads `rect`
    // over the cells it touches.
    void UnionInvalid(int column, int row, CRectL const& rect);
    void UnionInvalid(int column, int row, int columns, int rows, CRectL const& rect);
    void UnionInvalid(CRectL const& rect);
    // Cut down to its intersection with `rect`.
    void IntersectInvalid(int column, int row, CRectL const& rect);
    void IntersectInvalid(int column, int row, int columns, int rows, CRectL const& rect);

    void DoSetEmpty() override;
    // Lays the grid, then every state 0 and every rectangle empty. When the
    // storage cannot be had the grid is left empty and the error passes on.
    void DoSetGrid(CRectL const& bounds, CRectL const& cell) override;

protected:
    // Visits the cells of a block, row by row from the top and each row from
    // the left, as visit(column, row); a visit answering a bool stops the
    // walk with false. Answers whether the walk reached the end. Coordinates
    // are 64-bit, so a block reaching the end of the int range stops there.
    template <class Visit> static bool ForBlock(int column, int row, int columns, int rows, Visit visit)
    {
        if (columns < 1 || rows < 1)
            return true;
        for (long r = row; r < static_cast<long>(row) + rows; ++r) {
            for (long c = column; c < static_cast<long>(column) + columns; ++c) {
                if constexpr (std::is_same_v<decltype(visit(0, 0)), bool>) {
                    if (!visit(static_cast<int>(c), static_cast<int>(r)))
                        return false;
                } else {
                    visit(static_cast<int>(c), static_cast<int>(r));
                }
            }
        }
        return true;
    }

private:
    template <class Visit> void ForRect(CRectL const& rect, Visit visit);
    // A state operation on every cell of a block or under a rectangle.
    template <class Op> void ApplyBlock(int column, int row, int columns, int rows, Op op);
    template <class Op> void ApplyRect(CRectL const& rect, Op op);
    // Sizes both blocks for the grid's cells, states at `state`.
    void SizeStorage(unsigned int state);
    void FreeStorage();

    unsigned long Index(long column, long row) const { return static_cast<unsigned long>(row * mColumns + column); }
    unsigned int& StateAt(long column, long row) { return mStates.Data()[Index(column, row)]; }
    CRectL& InvalidAt(long column, long row) { return mInvalid.Data()[Index(column, row)]; }

    CArray<unsigned int, CMemoryBlock> mStates{0ul, 4ul};
    CArray<CRectL, CMemoryBlock> mInvalid{0ul, 16ul};
    bool mUseInvalid;
};

} // namespace Dravon
