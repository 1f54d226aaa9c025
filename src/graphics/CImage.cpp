/*
 * Attaches the pixmap member to its port, and detaches it before either is destroyed.
 */
#include "graphics/CImage.h"

namespace Dravon {

CImage::CImage(EImageFormat format, int depth, int width, int height)
    : CImagePort(format, depth, width, height), mOwnPixmap(depth, width, height)
{
    mOwnPixmap.SetPort(this);
}

CImage::~CImage() { mOwnPixmap.SetPort(nullptr); }

} // namespace Dravon
