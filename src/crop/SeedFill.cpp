/*
 * Runs the scan-line fill over caller-supplied callbacks and turns exceptions into result codes.
 * It also supplies ready callbacks for a mask and a fill plane, which share their write and join
 * rules with the direct fill through SeedFillPixels.
 */
#include "crop/SeedFill.h"

#include "crop/CropResult.h"
#include "crop/ScanlineFill.h"

#include <cstddef>
#include <new>

namespace CropPhotos {

namespace {

// The callbacks as the scan-line fill asks for its pixels.
struct CallbackPixels {
    SeedFillRead read;
    SeedFillWrite write;
    SeedFillEqual equal;
    void* data;
    // Set by Seed before the first Joins, which passes it to equal.
    unsigned char seedValue = 0;

    void Seed(std::int32_t x, std::int32_t y) { seedValue = read(x, y, data); }
    // Once a pixel is written, equal must answer zero for it, or the fill would take it up again.
    bool Joins(std::int32_t x, std::int32_t y) { return equal(read(x, y, data), x, y, seedValue, data) != 0; }
    void Write(std::int32_t x, std::int32_t y) { write(x, y, data); }
};

} // namespace

std::int32_t fill(int x, int y, IntWindow* window, SeedFillRead read, SeedFillWrite write, SeedFillEqual equal,
                  void* data)
{
    if (window == nullptr || read == nullptr || write == nullptr || equal == nullptr)
        return kCropNothingUsable;
    CallbackPixels pixels {read, write, equal, data};
    try {
        detail::FillSegmentStack stack;
        return detail::ScanlineFill(x, y, *window, pixels, stack);
    } catch (std::bad_alloc const&) {
        return kCropMemoryExhausted;
    } catch (...) {
        return kCropNothingUsable;
    }
}

unsigned char SeedFillPixelRead(int x, int y, void* data)
{
    SeedFillData const& context = *static_cast<SeedFillData*>(data);
    // Widened before multiplying, so the offset is not limited to 32 bits on 64-bit platforms.
    return context.mask[std::ptrdiff_t(y) * context.maskStride + x];
}

// The temporary only refers to the caller's context, so the widened bounds persist.
void SeedFillPixelWrite(int x, int y, void* data) { detail::SeedFillPixels {*static_cast<SeedFillData*>(data)}.Write(x, y); }

int SeedFillPixelEqual(unsigned char /*value*/, int x, int y, unsigned char /*seedValue*/, void* data)
{
    return detail::SeedFillPixels {*static_cast<SeedFillData*>(data)}.Joins(x, y);
}

} // namespace CropPhotos
