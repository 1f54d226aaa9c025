#pragma once

#include "crop/IntWindow.h"
#include "crop/RotatedFRectangle.h"

namespace CropPhotos {

// One connected component of the photo mask: its bounding box in image
// coordinates, inclusive (x1 = right - 1 and y1 = bottom - 1 of the
// component's IRect32), and the photo found for it.
struct GsComponent {
    IntWindow window;
    RotatedFRectangle rect;
};

} // namespace CropPhotos
