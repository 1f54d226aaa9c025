/*
 * Wraps a pixmap's memory as a platform image without copying, and duplicates picture handles
 * through the memory manager.
 */
#include "graphics/PlatformImages.h"

#include <cstddef>

#include "core/Throw.h"
#include "pixels/CMemoryPixmap.h"
#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/DataProvider.h"
#include "plat/gfx/PixelFormat.h"
#include "plat/memory/Memory.h"

namespace Dravon {

plat::gfx::Ref<plat::gfx::Image> MakeCGImageFromARGBPixmap(CMemoryPixmap const& pixmap)
{
    using namespace plat::gfx;
    std::size_t const rowBytes = static_cast<std::size_t>(pixmap.GetRowBytes());
    std::size_t const height = static_cast<std::size_t>(pixmap.GetHeight());
    // The last null means no release callback: the pixmap keeps ownership, and nothing is freed
    // when the provider goes.
    Ref<DataProvider> const provider = DataProvider::CreateWithData(nullptr, pixmap.Base(), rowBytes * height, nullptr);
    if (!provider)
        return nullptr;
    Ref<ColorSpace> const space = ColorSpace::CreateGenericRGB();
    return Image::Create(static_cast<std::size_t>(pixmap.GetWidth()), height, 8, 32, rowBytes, space.Get(),
                         kImageAlphaFirst, provider.Get(), nullptr, true, 0);
}

PicHandle DuplicateOSPicture(PicHandle picture)
{
    if (!picture)
        return nullptr;
    // HandToHand replaces the handle it is given with the new one, so it works on a local variable
    // and the caller's picture handle stays unchanged.
    char** copy = reinterpret_cast<char**>(picture);
    RSThrow(plat::mem::HandToHand(&copy));
    return reinterpret_cast<PicHandle>(copy);
}

} // namespace Dravon
