#pragma once

#include "graphics/CImagePort.h"
#include "pixels/CDisplayPixmap.h"

namespace Dravon {

// An offscreen image: an image port with a display pixmap of its own, of the
// port's depth and the given size, attached for the image's whole life.
class CImage : public CImagePort {
public:
    CImage(EImageFormat format, int depth, int width, int height);
    // Detaches the pixmap before it goes.
    ~CImage() override;

private:
    CDisplayPixmap mOwnPixmap;
};

} // namespace Dravon
