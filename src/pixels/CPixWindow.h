#pragma once

#include "core/CBlock.h"
#include "core/CRectL.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixIterator.h"
#include "pixels/CPixels.h"
#include "pixels/EdgeFill.h"

namespace Dravon {

// One descriptor for a rectangle of a pixmap, the window, however the pixmap
// is stored and wherever the window lies:
//
//   direct     the window lies inside the pixmap and inside one of its
//              tiles, and buffering is not forced: the descriptor points
//              into the pixmap, whose tiles stay checked out meanwhile;
//   buffered   anything else: a memory pixmap of the window's size takes
//              the part of the pixmap that exists (the request, which is
//              the window clipped to the pixmap), the rest is edge-filled,
//              and a writer's changes are copied back over the request on
//              the next SetWindow, Flush, SetEmpty or destruction.
//
// Writers call Changed after writing: it marks a direct window's tiles
// modified, and a buffered window for copying back. The plane range is the
// iterator's, fixed when the window is made.
class CPixWindow : public CPixIterator {
public:
    enum : unsigned int {
        kWindowSet = 1u << 0,
        kBuffered = 1u << 1,
        kBufferChanged = 1u << 2,
        kAlwaysBuffer = 1u << 3,
    };

    // Fill values of zero.
    CPixWindow(CPixmap& pixmap, int firstPlane, int planeCount, EEdgeFill edgeFill, bool alwaysBuffer);
    CPixWindow(CPixmap& pixmap, CRectL const& window, int firstPlane, int planeCount, EEdgeFill edgeFill,
               bool alwaysBuffer);
    // kEdgeFill with the given values, one sample of the pixmap's width per
    // plane of the range; planes the block has no value for fill with 0.
    CPixWindow(CPixmap& pixmap, CBlock const& fillValues, int firstPlane, int planeCount, bool alwaysBuffer);
    CPixWindow(CPixmap& pixmap, CRectL const& window, CBlock const& fillValues, int firstPlane, int planeCount,
               bool alwaysBuffer);
    CPixWindow(CPixWindow const&) = delete;
    CPixWindow& operator=(CPixWindow const&) = delete;
    // Copies back as Flush does; a copy that fails here is dropped, so a
    // writer that must know calls Flush first.
    ~CPixWindow();

    // Moves the window; an unchanged window is left alone unless forced. An
    // empty rectangle empties the window. When the move fails the window is
    // left empty and the error passes on.
    void SetWindow(CRectL const& window, bool force);
    // Copies a changed buffer back now; the error of a failing copy passes
    // on (the buffer is no longer marked changed).
    void Flush();
    void Changed();
    void Changed(int plane);
    // Takes effect at the next SetWindow.
    void SetAlwaysBuffer(bool always);
    // Copies back, then no window, no buffer memory, no tile held.
    void SetEmpty();

    // The descriptor the kernels use: into the pixmap when direct, into the
    // buffer when buffered. (The iterator's own descriptor is its working
    // state, which this hides.)
    CPixels& GetPixels() { return mWindowPixels; }
    CPixels const& GetPixels() const { return mWindowPixels; }
    CRectL const& GetWindow() const { return mWindow; }
    unsigned int GetFlags() const { return mFlags; }
    bool HasWindow() const { return (mFlags & kWindowSet) != 0; }
    bool IsBuffered() const { return (mFlags & kBuffered) != 0; }
    bool IsDirect() const { return HasWindow() && !IsBuffered(); }
    bool IsBufferChanged() const { return (mFlags & kBufferChanged) != 0; }
    EEdgeFill GetEdgeFill() const { return mEdgeFill; }
    CMemoryPixmap const& GetBuffer() const { return mBuffer; }
    CBlock const& GetFillValues() const { return mFillValues; }

private:
    void Load(CRectL const& window);
    // Copies the request from the pixmap into the buffer.
    void FillBuffer();
    // Copies the buffer back over the request when it is marked changed.
    void CopyBack();
    // Everything but the copy-back of SetEmpty.
    void Clear();

    CMemoryPixmap mBuffer;
    CPixels mWindowPixels;
    CObjectBlock mFillValues;
    CRectL mWindow;
    unsigned int mFlags = 0;
    EEdgeFill mEdgeFill;
};

} // namespace Dravon
