#pragma once

#include "graphics/CSystemPort.h"
#include "plat/gfx/BitmapContext.h"
#include "plat/gfx/GraphicsContext.h"

namespace Dravon {

class CDisplayPixmap;

// The pixel format of an offscreen image.
enum EImageFormat : int {
    kImageFormatRGB = 0,  // 16 (5-5-5), 24 or 32 (premultiplied A, R, G, B) bits a pixel
    kImageFormatGray = 2, // 8 or 16 bits a pixel
};

// A drawing port over pixels in memory: a bitmap context over its attached
// display pixmap's Base() and row bytes, flipped so that y runs down, and the
// graphics object around it. The context is rebuilt whenever the pixmap is
// replaced or resized, so it always matches the pixmap's memory and size.
//
//   format  depth  context
//   0       16     5-5-5, first bit skipped, device RGB
//   0       24     R, G, B, device RGB
//   0       32     A, R, G, B premultiplied, device RGB
//   2       8      grey, device grey
//   2       16     16-bit grey, device grey
//
// Any other format or depth gives no context: the port then draws nothing.
// The pixmap is not owned (CImage owns one); a pixmap still attached when the
// port goes is detached.
class CImagePort : public CSystemPort {
public:
    // The format and the depth a pixmap made for the port takes; the size is
    // the pixmap's business.
    CImagePort(EImageFormat format, int depth, int width, int height);
    ~CImagePort() override;

    EImageFormat GetFormat() const { return mFormat; }
    int GetDepth() const { return mDepth; }
    CDisplayPixmap* GetPixmap() const { return mPixmap; }

    // Detaches the pixmap held so far, holds `pixmap` (null: none) and
    // builds the contexts over it.
    virtual void SetPixmap(CDisplayPixmap* pixmap);
    // The pixmap's bounds; (0, 0, 0, 0) without one.
    virtual void GetBounds(CRectL& bounds) const;
    // Resizes and moves the pixmap and rebuilds the contexts; nothing
    // without a pixmap. A size the pixmap cannot take throws and leaves the
    // pixmap and the contexts as they were.
    virtual void SetBounds(CRectL const& bounds);
    // Builds the contexts over the pixmap and clips the port to its bounds.
    virtual void PreparePort();
    // Releases the contexts.
    virtual void VacatePort();
    virtual void AttachPixmap();
    virtual void DetachPixmap();

    plat::gfx::GraphicsContext* GetOSPort() const override { return mAppContext.Get(); }
    // (0, 0, width, height) of the pixmap; all 0 without one.
    void GetPortBounds(CRectL& bounds) const override;
    // The pixmap's bounds; all 0 without one.
    void GetDrawBounds(CRectL& bounds) const override;
    // The pixmap's origin follows the port's.
    void SetOrigin(CPointL const& origin) override;
    void SetOriginAndClip(CPointL const& origin, CRegion const& clip) override;
    void SetClipRegion(CRegion const& clip) override;
    // With `alpha`, the pixmap's own image over its memory (no copy, in the
    // given colour space); without, a copy of the context's pixels as they
    // are now. Null without a context.
    plat::gfx::Ref<plat::gfx::Image> GetOffscreenImage(bool alpha, plat::gfx::ColorSpace* space) const override;

    // Releases the contexts, as VacatePort does.
    void Dispose();

private:
    CDisplayPixmap* mPixmap = nullptr;
    EImageFormat mFormat;
    int mDepth;
    plat::gfx::Ref<plat::gfx::GraphicsContext> mAppContext;
    plat::gfx::Ref<plat::gfx::BitmapContext> mBitmapContext;
};

} // namespace Dravon
