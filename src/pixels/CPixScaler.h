#pragma once

#include "core/CBlock.h"
#include "core/CRectL.h"
#include "pixels/CPixProcess.h"
#include "pixels/FScaleHint.h"

namespace Dravon {

class CPixmap;

// The sample format of the planes being scaled.
enum EPixSample : int {
    kPixSampleU8 = 0,
    kPixSampleU16 = 1,
    kPixSampleF32 = 2,
};

// Scales a destination rectangle of one pixmap from a source rectangle of
// another, separably: each axis on its own copies (mode 0, equal extents),
// shrinks by area averaging (mode 1) or grows by interpolation (mode 2),
// with one hint per destination column and row built once by SetBounds. Any
// piece of the destination can then be scaled on its own: SourceRect says
// which source rectangle the piece reads, and Scale runs the plane kernel of
// the two modes over the piece through a pixel window on each pixmap.
//
// The scaler lays no grid and sets no step count; the pixmap scaler does,
// to run the job cell by cell.
class CPixScaler : public CPixProcess {
public:
    using CHintArray = CArray<FScaleHint, CMemoryBlock>;

    enum : int { kModeCopy = 0, kModeShrink = 1, kModeGrow = 2 };

    explicit CPixScaler(EPixSample sample);
    ~CPixScaler() override;

    // Classes the axes and builds the hints. The same two rectangles again
    // change nothing; an empty one empties the scaler. When the hints cannot
    // be built the scaler is left empty and the error passes on.
    virtual void SetBounds(CRectL const& dstRect, CRectL const& srcRect);
    // The source rectangle a piece of the destination reads; empty for a
    // piece that does not meet the destination rectangle.
    virtual void SourceRect(CRectL const& dstPiece, CRectL& srcPiece);
    // Scales a piece of the destination rectangle from the source piece
    // that SourceRect gives for it, through windows on the plane ranges
    // (first plane, count; a negative count is every plane from the first
    // on), the kernels of the sample format. Nothing is scaled for a piece
    // outside the destination rectangle or another source piece, for
    // pixmaps whose depth is not the sample format's, or for an unknown
    // format; planes that one side lacks are left alone.
    virtual void Scale(CPixmap& dst, CPixmap const& src, CRectL const& dstPiece, CRectL const& srcPiece,
                       int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount);
    virtual void Scale_U8(CPixmap& dst, CPixmap const& src, CRectL const& dstPiece, CRectL const& srcPiece,
                          int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount);
    virtual void Scale_U16(CPixmap& dst, CPixmap const& src, CRectL const& dstPiece, CRectL const& srcPiece,
                           int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount);
    virtual void Scale_F32(CPixmap& dst, CPixmap const& src, CRectL const& dstPiece, CRectL const& srcPiece,
                           int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount);

    // The grid and states, both rectangles, hints, factors 1 and modes 0.
    void DoSetEmpty() override;

    EPixSample GetSample() const { return mSample; }
    CRectL const& GetDstBounds() const { return mDstBounds; }
    CRectL const& GetSrcBounds() const { return mSrcBounds; }
    CHintArray const& GetXHints() const { return mXHints; }
    CHintArray const& GetYHints() const { return mYHints; }
    // A factor is written only when its axis shrinks.
    float GetXFactor() const { return mXFactor; }
    float GetYFactor() const { return mYFactor; }
    int GetXMode() const { return mXMode; }
    int GetYMode() const { return mYMode; }

protected:
    // Whether `inner` lies inside `outer`, edges included.
    static bool Inside(CRectL const& inner, CRectL const& outer);

    EPixSample mSample;
    CRectL mDstBounds;
    CRectL mSrcBounds;
    // Hint i serves destination column (row) i of the destination bounds;
    // its first and last are absolute source columns (rows).
    CHintArray mXHints;
    CHintArray mYHints;
    float mXFactor = 1.0f;
    float mYFactor = 1.0f;
    int mXMode = kModeCopy;
    int mYMode = kModeCopy;

private:
    template <class T>
    void ScaleSamples(CPixmap& dst, CPixmap const& src, CRectL const& dstPiece, CRectL const& srcPiece,
                      int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount);
};

} // namespace Dravon
