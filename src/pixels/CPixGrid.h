#pragma once

#include "core/CRectL.h"

namespace Dravon {

class CPixIterator;

// A rectangle of pixels (the bounds) cut into cells on a lattice. Every
// inner cell edge falls on a lattice line; the lattice is fixed by a cell
// rectangle whose corner says where the lines fall and whose size is their
// pitch. Only the first and last cell of a row or column can be narrower:
//
//   lattice   |<- cellWidth ->|<- cellWidth ->|<- cellWidth ->|
//   bounds        |first |     middle    |     middle    | last |
//                 ^left                                   left + width
//
// With one column, firstWidth is the width and lastWidth 0; with two or
// more, width = firstWidth + (columns - 2) * cellWidth + lastWidth, both
// ends in 1..cellWidth. Rows likewise.
//
// The layout changes only through the hooks DoSetGrid and DoSetEmpty, so a
// subclass that keeps something per cell resizes it there.
//
// Coordinates are taken in 64 bits, so rectangles near the ends of the
// 32-bit range clip rather than overflow; bounds wider or taller than
// 2^31 - 1 pixels keep their first 2^31 - 1, and so does a pitch.
class CPixGrid {
public:
    CPixGrid() = default;
    CPixGrid(CRectL const& bounds, CRectL const& cell);
    // A lattice starting at the bounds' corner.
    CPixGrid(CRectL const& bounds, int cellWidth, int cellHeight);
    // As SetGrid with maxima.
    CPixGrid(CRectL const& bounds, CRectL const& area, int maxWidth, int maxHeight);
    CPixGrid(CPixGrid const&) = default;
    CPixGrid& operator=(CPixGrid const&) = default;
    virtual ~CPixGrid() = default;

    void SetGrid(CRectL const& bounds, int cellWidth, int cellHeight);
    // Cells no larger than the maxima (a maximum of 0 or less: one cell that
    // way), as many as the larger of the bounds and the area needs, made as
    // even as that count allows. An empty bounds or area empties the grid.
    void SetGrid(CRectL const& bounds, CRectL const& area, int maxWidth, int maxHeight);

    bool IsEmpty() const { return mColumns < 1 || mRows < 1; }
    bool NotEmpty() const { return mColumns > 0 && mRows > 0; }
    bool SinglePass() const { return mColumns == 1 && mRows == 1; }
    bool MultiplePass() const { return NotEmpty() && !SinglePass(); }

    CRectL Bounds() const;
    void GetBounds(CRectL& bounds) const;
    // Indices are not checked.
    CRectL CellRect(int column, int row) const;
    void GetCellRect(int column, int row, CRectL& rect) const;
    // The cell of a point; -1 for a coordinate outside. True when inside.
    bool PointToCell(int x, int y, int& column, int& row) const;
    // The first cell and the counts of the cells a rectangle touches; false,
    // with (-1, -1, 0, 0), when it misses the bounds.
    bool CellArea(CRectL const& rect, int& column, int& row, int& columns, int& rows) const;
    // The rectangle widened to whole cells, after clipping to the bounds;
    // (0, 0, 0, 0) when nothing is left.
    CRectL AlignedRect(CRectL const& rect) const;
    void GetAlignedRect(CRectL const& rect, CRectL& aligned) const;
    // Whether both cut their rectangles into the same cells, wherever the
    // rectangles lie.
    bool AlignsWith(CPixGrid const& other) const;
    // What the iterator's AlignsWith answers for this grid.
    bool AlignsWith(CPixIterator const& iterator) const;

    int GetLeft() const { return mLeft; }
    int GetTop() const { return mTop; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetColumns() const { return mColumns; }
    int GetRows() const { return mRows; }
    int GetCellWidth() const { return mCellWidth; }
    int GetCellHeight() const { return mCellHeight; }
    int GetFirstWidth() const { return mFirstWidth; }
    int GetFirstHeight() const { return mFirstHeight; }
    int GetLastWidth() const { return mLastWidth; }
    int GetLastHeight() const { return mLastHeight; }

    // Every field 0.
    virtual void DoSetEmpty();
    // Moves the bounds and the lattice with them; the cells stay.
    virtual void DoSetOrigin(int x, int y);
    // Lays the grid over the bounds on the lattice of the cell rectangle.
    virtual void DoSetGrid(CRectL const& bounds, CRectL const& cell);

protected:
    int mLeft = 0;
    int mTop = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mColumns = 0;
    int mRows = 0;
    int mCellWidth = 0;
    int mCellHeight = 0;
    int mFirstWidth = 0;
    int mFirstHeight = 0;
    int mLastWidth = 0;
    int mLastHeight = 0;

private:
    // The grid's layout along one axis, shared by the two.
    struct Axis {
        int& start;
        int& extent;
        int& count;
        int& pitch;
        int& first;
        int& last;
    };
    struct ConstAxis {
        long start;
        long extent;
        int count;
        int pitch;
        int first;
        int last;
    };
    Axis Across() { return {mLeft, mWidth, mColumns, mCellWidth, mFirstWidth, mLastWidth}; }
    Axis Down() { return {mTop, mHeight, mRows, mCellHeight, mFirstHeight, mLastHeight}; }
    ConstAxis Across() const { return {mLeft, mWidth, mColumns, mCellWidth, mFirstWidth, mLastWidth}; }
    ConstAxis Down() const { return {mTop, mHeight, mRows, mCellHeight, mFirstHeight, mLastHeight}; }

    void Lay(CRectL const& bounds, CRectL const& cell);
    static void LayAxis(Axis axis, long low, long high, long cellLow, long cellHigh);
    // Where cell `index` starts.
    static long CellStart(ConstAxis const& axis, int index);
    static long CellEnd(ConstAxis const& axis, int index);
    // The cell of a coordinate (-1 outside), and of an exclusive end inside.
    static int CellOf(ConstAxis const& axis, long position);
    static int CellOfEnd(ConstAxis const& axis, long end);
    // The rectangle clipped to the bounds, in 64 bits; false when empty.
    bool Clip(CRectL const& rect, long& left, long& top, long& right, long& bottom) const;
    // The lattice of the cell size, from the bounds' corner.
    static CRectL CornerCell(CRectL const& bounds, long cellWidth, long cellHeight);
};

} // namespace Dravon
