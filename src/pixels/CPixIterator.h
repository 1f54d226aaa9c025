#pragma once

#include "core/CBlock.h"
#include "core/CRectL.h"
#include "pixels/CPixels.h"

namespace Dravon {

class CBasicPixmap;
class CPixGrid;
class CPixmap;
class CVirtualBlock;
class CVirtualPixmap;

// Walks a rectangle of one pixmap, the request, in segments: the pieces of
// the request that lie in one tile each. A contiguous pixmap is one tile, so
// its request is one segment; a tiled pixmap gives one per tile touched:
//
//        tile lines:   |         |         |         |
//   request:               [ c0  |   c1    |   c2    | c3 ]
//                      ^ first column x offset
//   widths:                 first   tile      tile    last
//
// Positions are (column, row) relative to the tile of the request's top-left
// pixel; (-1, 0) is before the first segment. While a segment is current,
// the iterator holds the tiles of its plane range checked out and aims its
// descriptor at any piece of the segment, so kernels see plain rows.
//
// Tiles are held only while a segment is current; every move checks them in
// first, unmarked, so a writer marks them with Changed before it moves on.
// The iterator must let its tiles go (move off, SetNULL, or die) before its
// pixmap is resized or destroyed.
//
// Coordinates are taken in 64 bits: a request reaching past either end of
// the 32-bit range is clipped, and descriptor offsets never wrap.
class CPixIterator {
public:
    CPixIterator();
    CPixIterator(CPixmap& pixmap, int firstPlane, int planeCount);
    CPixIterator(CPixmap& pixmap, CRectL const& request, int firstPlane, int planeCount);
    // The same pixmap, planes, request and spans, positioned nowhere, with
    // no tile held.
    CPixIterator(CPixIterator const& source);
    // Checks in what it holds, then copies as the copy constructor does;
    // when that fails it is left vacant.
    CPixIterator& operator=(CPixIterator const& source);
    ~CPixIterator();

    void Set(CPixmap& pixmap, CRectL const& request, int firstPlane, int planeCount);
    void SetPixmap(CPixmap& pixmap, int firstPlane, int planeCount);
    // A first plane below 0 counts as 0 and past the last as the last; a
    // count below 0 means every plane from the first on.
    void SetPlanes(int firstPlane, int planeCount);
    void SetRequest(CRectL const& request);
    void SetRequest(int x, int y, int width, int height);
    // No segment; the request stays.
    void SetNULL();
    // No request; the planes stay.
    void SetEmpty();
    // No request and no planes; the pixmap stays.
    void SetVacant();
    // Nothing at all.
    void SetVoid();

    CRectL ReqBounds() const;
    void GetReqBounds(CRectL& bounds) const;
    CRectL SegBounds() const;
    void GetSegBounds(CRectL& bounds) const;

    bool IsEmpty() const { return mRequest.across <= 0 || mRequest.down < 1; }
    bool NotEmpty() const { return !IsEmpty(); }
    bool SinglePass() const { return mRequest.across == 1 && mRequest.down == 1; }
    bool MultiplePass() const { return mRequest.across > 1 || mRequest.down > 1; }
    bool IsNULL() const { return mColumn < 0 || mRow < 0 || mColumn >= mRequest.across || mRow >= mRequest.down; }
    bool NotNULL() const { return !IsNULL(); }

    // Whether both cut their requests at the same relative places.
    bool AlignsWith(CPixIterator const& other) const;
    bool AlignsWith(CPixGrid const& grid) const;

    // Moves to a segment (clamped into -1..across and -1..down) and answers
    // whether one is current. Staying put re-checks nothing; with `touch`
    // the tiles are marked recently used. When a tile cannot be checked
    // out, the iterator is left NULL, holding nothing, and the error passes
    // on.
    bool SetPosition(int column, int row, bool touch);
    // The next segment in each order; false, NULL at the order's end, when
    // there is none. Start positions: LRTB (-1, 0), LRBT (-1, down - 1),
    // RLTB (across, 0), RLBT (across, down - 1), TBLR (0, -1),
    // TBRL (across - 1, -1), BTLR (0, down), BTRL (across - 1, down).
    bool Next_LRTB(bool touch);
    bool Next_LRBT(bool touch);
    bool Next_RLTB(bool touch);
    bool Next_RLBT(bool touch);
    bool Next_TBLR(bool touch);
    bool Next_TBRL(bool touch);
    bool Next_BTLR(bool touch);
    bool Next_BTRL(bool touch);

    // Checks the current segment's tiles out (planar pixmaps: aims the plane
    // bases) and gives them back.
    void AcquireBlocks(bool touch);
    void ReleaseBlocks(bool changed, bool touch);

    // The iterator's own descriptor aimed at (x, y, width, height) of the
    // current segment, relative to its top-left; a width or height of 0 or
    // less reaches to the segment's edge.
    CPixels& CalcPixels(int x, int y, int width, int height) const;
    // The same into another descriptor.
    void MakePixels(CPixels& pixels, int x, int y, int width, int height) const;
    // The descriptor as last aimed.
    CPixels& GetPixels() const { return mPixels; }

    // Marks the current segment's tiles, of every plane or of plane i of the
    // range, recently used or modified. Nothing without a tiled pixmap and
    // a current segment.
    void Touch();
    void Touch(int plane);
    void Changed();
    void Changed(int plane);

    CPixmap* GetPixmap() const { return mGeometry.pixmap; }
    int GetFirstPlane() const { return mPixels.GetFirstPlane(); }
    int GetPlaneCount() const { return mPixels.GetPlaneCount(); }
    int GetSegmentsAcross() const { return mRequest.across; }
    int GetSegmentsDown() const { return mRequest.down; }
    int GetColumn() const { return mColumn; }
    int GetRow() const { return mRow; }
    int GetTileWidth() const { return mGeometry.tileWidth; }
    int GetTileHeight() const { return mGeometry.tileHeight; }
    int GetFirstColumnWidth() const { return mRequest.firstWidth; }
    int GetLastColumnWidth() const { return mRequest.lastWidth; }
    int GetFirstRowHeight() const { return mRequest.firstHeight; }
    int GetLastRowHeight() const { return mRequest.lastHeight; }

protected:
    // The pixmap and its geometry; nothing else changes.
    void TakePixmap(CPixmap& pixmap);
    void SetUpPlanes(int firstPlane, int planeCount);
    // The request from a rectangle given in 64 bits.
    void SetUpRequest(long left, long top, long right, long bottom);
    // Segment fields 0 and position (-1, 0).
    void ClearSegment();
    // Request, spans and segment 0.
    void ClearRequest();

    // The pixmap walked (not owned), as what it is, and the geometry taken
    // from it.
    struct Geometry {
        CPixmap* pixmap = nullptr;
        CBasicPixmap* planar = nullptr;
        CVirtualPixmap* tiled = nullptr;
        // Planes of a planar pixmap lie this far apart.
        long planeBytes = 0;
        int tileWidth = 0;
        int tileHeight = 0;
    };
    // The request and how the tiles cut it: the tile of its top-left pixel,
    // the segments across and down, the first segment's offset into its
    // tile, and the widths and heights of the first and last segments.
    struct Request {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        int firstTileColumn = 0;
        int firstTileRow = 0;
        int across = 0;
        int down = 0;
        int firstXOffset = 0;
        int firstWidth = 0;
        int lastWidth = 0;
        int firstYOffset = 0;
        int firstHeight = 0;
        int lastHeight = 0;
    };
    // The current segment in pixmap coordinates, and where it starts in its
    // tile.
    struct Segment {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        int xOffset = 0;
        int yOffset = 0;
    };

    Geometry mGeometry;
    // One entry per plane of the range: the checked-out tile blocks (tiled
    // pixmaps) and where each plane's memory starts.
    CArray<CVirtualBlock*, CObjectBlock> mBlocks;
    CArray<unsigned char*, CObjectBlock> mBases;
    mutable CPixels mPixels;
    Request mRequest;
    Segment mSegment;
    int mColumn = -1;
    int mRow = 0;

private:
    // One step of an order: row-wise orders step the column and wrap into
    // the next row, column-wise orders the reverse.
    bool Step(bool rowWise, int dx, int dy, bool touch);
    // Aims `pixels` (already holding the planes and strides) at a piece of
    // the segment.
    void Aim(CPixels& pixels, int x, int y, int width, int height) const;
    // The range's arrays, sized for `count` planes and zeroed.
    void SizeArrays(int count);
    void MarkTiles(int plane, bool changed);
    // The cuts of the request as a cell grid: the request on the lattice of
    // the tiles.
    CPixGrid Cuts() const;
};

} // namespace Dravon
