/*
 * Lends out each slot's image, building it on the first request and reshaping that same object on
 * later ones.
 */
#include "Workspace.h"

namespace cropscan {

PlaneImage& Workspace::Planes(Slot slot, std::int32_t width, std::int32_t height, int planes)
{
    std::optional<PlaneImage>& image = mImages[std::size_t(slot)];
    if (image.has_value())
        image->Reshape(width, height, planes);
    else
        image.emplace(width, height, planes);
    return *image;
}

} // namespace cropscan
