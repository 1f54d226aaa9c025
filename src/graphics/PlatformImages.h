#pragma once

#include "graphics/CColor.h"
#include "plat/gfx/Image.h"

namespace Dravon {

class CMemoryPixmap;

// A platform image over a 32-bit pixmap's pixels (alpha first, not
// premultiplied), without copying: the pixmap's size and row bytes, 8 bits a
// component, generic RGB, interpolating. The image reads the pixmap's memory
// whenever it is drawn, so the pixmap must outlive it. Null when the pixmap
// has no memory or its rows cannot hold 32-bit pixels.
plat::gfx::Ref<plat::gfx::Image> MakeCGImageFromARGBPixmap(CMemoryPixmap const& pixmap);

// A new handle holding a copy of the picture; null for null. A failure of
// the memory manager throws its system error.
PicHandle DuplicateOSPicture(PicHandle picture);

} // namespace Dravon
