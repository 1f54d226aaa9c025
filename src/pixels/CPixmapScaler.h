#pragma once

#include "pixels/CPixScaler.h"

namespace Dravon {

// Scales a rectangle of one pixmap into a rectangle of another as a job of
// cells: a grid of 128 x 128 cells over the destination rectangle, each cell
// cut into pieces so that one step reads about 128 x 128 source samples
// however strongly an axis shrinks:
//
//   cell, stepsAcross 4:   +----+----+----+----+   piece 128 / 4 = 32 wide,
//                          | s0 | s1 | s2 | s3 |   the step count s of the
//                          +----+----+----+----+   cell picks the piece
//
// stepsAcross is the smallest power of two not below the ratio of a
// shrinking axis, at most 128; a growing or copying axis keeps one piece. A
// piece of a partial last cell that falls outside the destination is still
// a step: counted, reported, and nothing scaled.
//
// The pixmaps are not owned and must outlive the scaler.
class CPixmapScaler : public CPixScaler {
public:
    static constexpr int kCellSize = 128;

    // No pixmaps, plane ranges (0, -1), empty.
    explicit CPixmapScaler(EPixSample sample);
    // The whole of each pixmap.
    CPixmapScaler(CPixmap& dst, CPixmap& src, EPixSample sample, int dstFirstPlane, int dstPlaneCount,
                  int srcFirstPlane, int srcPlaneCount);
    CPixmapScaler(CPixmap& dst, CPixmap& src, CRectL const& dstRect, CRectL const& srcRect, EPixSample sample,
                  int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount);
    ~CPixmapScaler() override;

    // No pixmaps, plane ranges (0, -1), then empty.
    virtual void ClearPixmaps();
    // The whole of each pixmap.
    virtual void SetPixmaps(CPixmap& dst, CPixmap& src, int dstFirstPlane, int dstPlaneCount, int srcFirstPlane,
                            int srcPlaneCount);
    virtual void SetPixmaps(CPixmap& dst, CPixmap& src, CRectL const& dstRect, CRectL const& srcRect,
                            int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount);

    // Steps 0 by 0, then the pixel scaler's emptying; the pixmaps and plane
    // ranges stay.
    void DoSetEmpty() override;
    // One piece of the cell: the one its state names.
    bool ComputeCell(int column, int row, unsigned int& count, bool finishing, ProgressProc callback,
                     void* data) override;
    // Refused (the scaler left empty) without both pixmaps or when a
    // rectangle does not lie inside its pixmap; otherwise the hints, then
    // the grid with every cell at step 0, and the steps per cell.
    void SetBounds(CRectL const& dstRect, CRectL const& srcRect) override;

    CPixmap* GetDst() const { return mDst; }
    CPixmap* GetSrc() const { return mSrc; }
    int GetStepsAcross() const { return mStepsAcross; }
    int GetStepsDown() const { return mStepsDown; }

    // The pieces per cell along an axis that shrinks from srcExtent to
    // dstExtent.
    static int StepsFor(long dstExtent, long srcExtent);

private:
    CPixmap* mDst = nullptr;
    CPixmap* mSrc = nullptr;
    int mDstFirstPlane = 0;
    int mDstPlaneCount = -1;
    int mSrcFirstPlane = 0;
    int mSrcPlaneCount = -1;
    int mStepsAcross = 0;
    int mStepsDown = 0;
};

// Scales a rectangle of the source into a rectangle of the destination
// (sample format, destination first plane and count, source first plane and
// count) at once: every cell of the job is done before the call returns.
// Rectangles outside their pixmaps scale nothing.
void ScalePixels(CPixmap& dst, CPixmap const& src, CRectL const& dstRect, CRectL const& srcRect, EPixSample sample,
                 int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount);
// The same over both whole pixmaps.
void ScalePixels(CPixmap& dst, CPixmap const& src, EPixSample sample, int dstFirstPlane, int dstPlaneCount,
                 int srcFirstPlane, int srcPlaneCount);

} // namespace Dravon
