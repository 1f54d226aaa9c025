/*
 * Builds platform cursors from images or from named icon resources, and sets, hides, shows and
 * releases them. Each way of making one redraws its source images into memory of their own,
 * gathers the copies in a list and moves that list into Cursor::create with a size and hot spot.
 * Icon resources are first decoded from PNG bytes through two pixmaps.
 */
#include "graphics/PlatformCursors.h"

#include <memory>
#include <vector>

#include "core/CBlock.h"
#include "core/CBlockContainer.h"
#include "core/CException.h"
#include "core/CResourceDataProvider.h"
#include "graphics/CPNGDecoder.h"
#include "graphics/PlatformImages.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/DisplayPixelMakers.h"
#include "plat/gfx/BitmapContext.h"
#include "plat/gfx/ColorSpace.h"
#include "plat/ui/Cursor.h"

namespace Dravon {
namespace {

// Encoded icon bytes as a platform image of their own; null when they do
// not decode.
plat::gfx::Ref<plat::gfx::Image> DecodeIconData(char const* data, unsigned long length)
{
    // Declared outside the try block so that the decoded pixmap outlives the block, container and
    // decoder used to make it.
    std::unique_ptr<CMemoryPixmap> planes;
    try {
        CMemoryBlock bytes;
        bytes.Assign(data, 0, length);
        CBlockContainer container(bytes);
        CPNGDecoder decoder;
        planes = decoder.ContainerToPixmap(container);
    } catch (CException const&) {
        // A decoding failure becomes null, which lets the caller drop a bad high-resolution image
        // and keep the standard one. Exceptions of other types pass through.
        return nullptr;
    }
    if (!planes || planes->GetWidth() <= 0 || planes->GetHeight() <= 0)
        return nullptr;
    CMemoryPixmap argb(32, planes->GetWidth(), planes->GetHeight(), 1, 4, 0);
    MakeARGBDisplayPixels(argb, *planes);
    // The inner image reads the memory of argb without copying it, and argb is gone once this
    // returns. The redraw into a new image is therefore required, not a spare copy.
    return CreateNSImageFromCGImage(MakeCGImageFromARGBPixmap(argb).Get());
}

} // namespace

plat::gfx::Ref<plat::gfx::Image> CreateNSImageFromCGImage(plat::gfx::Image* image)
{
    using namespace plat::gfx;
    if (!image)
        return nullptr;
    std::size_t const width = image->Width(), height = image->Height();
    // Four bytes a pixel: a 32 by 32 image takes 4096 bytes in rows of 128. The vector starts
    // zeroed, so the image is drawn over fully transparent pixels.
    std::vector<std::uint8_t> pixels(width * height * 4);
    Ref<ColorSpace> const space = ColorSpace::CreateDeviceRGB();
    Ref<BitmapContext> const context = BitmapContext::Create(pixels.data(), width, height, 8, width * 4, space.Get(),
                                                             kImageAlphaPremultipliedFirst);
    if (!context)
        return nullptr;
    context->DrawImage({{0, 0}, double(width), double(height)}, image);
    return context->CreateImage();
}

// With a scale of 2.0, a 64 by 64 image with hot spot (10, 6) gives a cursor of 32 by 32 points
// with hot spot (5, 3). A null image needs no test of its own, as its copy is null too.
plat::ui::Cursor* CreateCocoaCursor(plat::gfx::Image* image, int hotX, int hotY, double scale)
{
    plat::gfx::Ref<plat::gfx::Image> copy = CreateNSImageFromCGImage(image);
    if (!copy)
        return nullptr;
    // A scale of zero, a negative one or NaN fails the comparison and gives 1.0, so the divisions
    // below are always by at least 1.
    double const divisor = scale > 1.0 ? scale : 1.0;
    // Must be worked out before the copy is moved into the list, which leaves the reference empty.
    plat::gfx::Size const size {double(copy->Width()) / divisor, double(copy->Height()) / divisor};
    std::vector<plat::gfx::Ref<plat::gfx::Image>> representations;
    representations.push_back(std::move(copy));
    return plat::ui::Cursor::create(std::move(representations), size, {hotX / divisor, hotY / divisor});
}

plat::ui::Cursor* CreateMultiResCocoaCursor(plat::gfx::Image* standard, plat::gfx::Image* high, int hotX,
                                            int hotY)
{
    std::vector<plat::gfx::Ref<plat::gfx::Image>> representations;
    // An image that is null or cannot be copied is left out, so the list may end up with one entry
    // or none.
    for (plat::gfx::Image* image : {standard, high}) {
        if (plat::gfx::Ref<plat::gfx::Image> copy = CreateNSImageFromCGImage(image))
            representations.push_back(std::move(copy));
    }
    // Tests the standard image itself, not its copy, since the size below is read from it. If only
    // its copy failed, the cursor holds the high image alone, still at the standard size.
    if (!standard || representations.empty())
        return nullptr;
    plat::gfx::Size const size {double(standard->Width()), double(standard->Height())};
    return plat::ui::Cursor::create(std::move(representations), size, {double(hotX), double(hotY)});
}

plat::ui::Cursor* CreateMultiResolutionImage(char const* name, int state)
{
    CResourceDataProvider& provider = CResourceDataProvider::Instance();
    unsigned long length = 0;
    char const* data = nullptr;
    // The length and pointer are filled by the provider and used again for the high resolution
    // below, so the standard data must be decoded before the second request.
    if (!provider.GetIconDataPointer(name, kIconResolutionStandard, state, length, data))
        return nullptr;
    plat::gfx::Ref<plat::gfx::Image> const standard = DecodeIconData(data, length);
    if (!standard)
        return nullptr;
    std::vector<plat::gfx::Ref<plat::gfx::Image>> representations {standard};
    if (provider.GetIconDataPointer(name, kIconResolutionHigh, state, length, data)) {
        if (plat::gfx::Ref<plat::gfx::Image> high = DecodeIconData(data, length))
            representations.push_back(std::move(high));
    }
    // The decoded pixel size is the fallback; a size the provider reports for the standard icon
    // takes its place.
    int width = static_cast<int>(standard->Width()), height = static_cast<int>(standard->Height());
    int indexWidth = 0, indexHeight = 0;
    if (provider.GetIconSize(name, kIconResolutionStandard, state, indexWidth, indexHeight)) {
        width = indexWidth;
        height = indexHeight;
    }
    // The call's outcome is not tested, so the hot spot stays at (0, 0) if nothing is written.
    int hotX = 0, hotY = 0;
    provider.GetIconHotSpot(name, hotX, hotY);
    return plat::ui::Cursor::create(std::move(representations), {double(width), double(height)},
                                    {double(hotX), double(hotY)});
}

void SetCocoaCursor(plat::ui::Cursor* cursor)
{
    if (cursor)
        cursor->set();
}

void ReleaseCocoaCursor(plat::ui::Cursor* cursor) { delete cursor; }

void HideCocoaCursor() { plat::ui::Cursor::hide(); }

void ShowCocoaCursor() { plat::ui::Cursor::unhide(); }

} // namespace Dravon
