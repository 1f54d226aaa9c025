/*
 * Supplies the defaults an image inherits unless it overrides them: one plane and plain
 * destruction.
 */
#include "crop/An8BitImage.h"

namespace CropPhotos {

An8BitImage::~An8BitImage() = default;

std::int32_t An8BitImage::planeCount() { return 1; }

} // namespace CropPhotos
