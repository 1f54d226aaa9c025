#pragma once

#include "core/CBlock.h"
#include "pixels/CBasicPixmap.h"
#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/Image.h"

namespace Dravon {

class CImagePort;

// A one-plane pixmap laid out as the platform's 2-D graphics wants an image
// or a bitmap context: interleaved samples, rows aligned to 4 bytes. In
// memory order a 32-bit pixel is A (or a byte the image skips), R, G, B; a
// 24-bit one R, G, B; an 8-bit one grey.
//
// It is the pixel store behind an image port, which draws into it through a
// bitmap context over Base() and the row bytes, and the staging area in
// which a planar pixmap is prepared for the screen (pixels/DisplayPreparation.h)
// before MakePlatformImage wraps it, without a copy, for drawing.
//
// The pixmap and its port point at each other:
//
//   CImagePort ---pixmap---> CDisplayPixmap
//        ^                         |
//        +----------port-----------+
//
// SetPort keeps both ends in step. The pixels library sits below graphics,
// so it reaches the port through the graphics layer (core/UpperLayers.h).
// A pixmap destroyed while still attached detaches itself first, so its port
// never keeps a pixmap that is gone.
class CDisplayPixmap : public CBasicPixmap {
public:
    // A pixmap of the port's depth, attached to the port.
    CDisplayPixmap(CImagePort& port, int width, int height);
    // A pixmap attached to no port.
    CDisplayPixmap(int pixelBits, int width, int height);
    // Copies and assignments take the geometry and the pixels, never the
    // port: a copy attached to the original's port would, on its first
    // SetPort, take that port away from the original. An attached target is
    // detached first.
    CDisplayPixmap(CDisplayPixmap const& source);
    CDisplayPixmap& operator=(CDisplayPixmap const& source);
    ~CDisplayPixmap() override;

    // Attaches the pixmap to `port` (null: to none). The pixmap's current
    // port, if any, is first handed a null pixmap and the pixels are freed;
    // with a new port they are allocated again and the port is handed this
    // pixmap. The same port again changes nothing.
    virtual void SetPort(CImagePort* port);
    CImagePort* GetPort() const { return mPort; }

    unsigned char* Base() const override;
    // Resizes and fits the block to the new size exactly; the port is not
    // told (its owner detaches around a change of size).
    void SetDimensions(int width, int height) override;

    // Sizes the block to the geometry, or gives it back.
    void Construct();
    void Dispose();

    // A platform image over the pixels, not a copy: it reads the pixmap's
    // memory whenever it is drawn, so it must go before the pixmap is
    // resized, detached or destroyed. Grey at 8 bits; at 24 and 32 bits the
    // given colour space, or device RGB. At 32 bits the first byte is alpha
    // (not premultiplied) when `alpha` is set, else skipped. Null for any
    // other depth, for more than one plane, and with no pixels.
    plat::gfx::Ref<plat::gfx::Image> MakePlatformImage(bool alpha, plat::gfx::ColorSpace* space) const;

private:
    // Detaches from the port, telling it only while it still holds this
    // pixmap; the pixels are freed.
    void Detach();

    CImagePort* mPort = nullptr;
    CMemoryBlock mPixels;
};

} // namespace Dravon
