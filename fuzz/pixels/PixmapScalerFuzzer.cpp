// Scaling jobs run cell by cell under a callback that stops them at a fuzzed
// step and resumes them, against one straight ScalePixels of the same
// rectangles into a twin destination: both must give the same bytes. Sizes
// run from 1 to 512 pixels (mostly small), pixmaps are in memory or in tiles
// of the virtual heap, sample formats 0 to 3 (3 scales nothing), plane
// ranges and rectangles anywhere, inside their pixmaps or not. Nothing may
// touch memory outside a pixmap (the sanitizers watch) and no tile may stay
// checked out.
//
// The virtual heap is small, so tiles page out to a swap file inside a file
// sandbox that goes when the process ends.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>

#include "FuzzCheck.h"
#include "PixelFuzzHeap.h"
#include "core/CException.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixmapScaler.h"
#include "pixels/CVirtualPixmap.h"
#include "pixels/PixelPrimitives.h"

using namespace Dravon;

namespace {

// 1 to 512, mostly small: a large job under the sanitizers takes long.
int Extent(FuzzedDataProvider& input)
{
    int const v = input.ConsumeIntegral<std::uint8_t>();
    return 1 + v * v * 511 / (255 * 255);
}

struct Shape {
    bool tiled;
    int x, y, width, height, planes;
    unsigned char squareCode;
};

Shape AnyShape(FuzzedDataProvider& input)
{
    Shape shape;
    shape.tiled = input.ConsumeBool();
    shape.x = input.ConsumeIntegralInRange(-40, 40);
    shape.y = input.ConsumeIntegralInRange(-40, 40);
    shape.width = Extent(input);
    shape.height = Extent(input);
    shape.planes = input.ConsumeIntegralInRange(1, 4);
    shape.squareCode = static_cast<unsigned char>(0x80 | input.ConsumeIntegralInRange(0, 2));
    return shape;
}

std::unique_ptr<CPixmap> Make(Shape const& shape, int bits)
{
    std::unique_ptr<CPixmap> pixmap;
    if (shape.tiled) {
        unsigned char const log2 = bits == 8 ? 3 : bits == 16 ? 4 : 5;
        pixmap = std::make_unique<CVirtualPixmap>(log2, shape.width, shape.height, shape.planes, shape.squareCode,
                                                  true, false);
        // Tiles come from the heap as they were last used.
        pixmap->Clear();
    } else {
        pixmap = std::make_unique<CMemoryPixmap>(bits, shape.width, shape.height, shape.planes, 4, 0);
    }
    pixmap->SetOriginXY(shape.x, shape.y);
    return pixmap;
}

// A rectangle of the pixmap, or now and then one anywhere near it.
CRectL AnyRect(FuzzedDataProvider& input, CPixmap const& pixmap)
{
    CRectL const b = pixmap.Bounds();
    if (input.ConsumeIntegralInRange(0, 7) == 0) {
        int const left = b.left + input.ConsumeIntegralInRange(-8, 8);
        int const top = b.top + input.ConsumeIntegralInRange(-8, 8);
        return {left, top, left + input.ConsumeIntegralInRange(-2, 520), top + input.ConsumeIntegralInRange(-2, 520)};
    }
    int const left = b.left + input.ConsumeIntegralInRange(0, b.Width() - 1);
    int const top = b.top + input.ConsumeIntegralInRange(0, b.Height() - 1);
    return {left, top, input.ConsumeIntegralInRange(left + 1, b.right), input.ConsumeIntegralInRange(top + 1, b.bottom)};
}

// The pixmap's planes copied into memory, all bytes.
std::unique_ptr<CMemoryPixmap> Snapshot(CPixmap& pixmap)
{
    auto copy = std::make_unique<CMemoryPixmap>(pixmap.Bounds(), pixmap.GetPixBits(), pixmap.GetPlanes(), 4, 0);
    CopyPixels(*copy, pixmap, 0, -1, 0, -1);
    return copy;
}

struct Stopper {
    unsigned int every;
    unsigned int calls = 0;

    static bool Progress(unsigned int steps, void* data)
    {
        auto* const self = static_cast<Stopper*>(data);
        Check(steps == 1);
        return ++self->calls % self->every != 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // A heap of 1 MiB.
    pixels_fuzz::SetUpSandboxHeap(1024 * 1024);
    FuzzedDataProvider input(data, size);
    int const sample = input.ConsumeIntegralInRange(0, 3);
    static int const kBits[] = {8, 16, 32};
    int const bits = sample < 3 ? kBits[sample] : kBits[input.ConsumeIntegralInRange(0, 2)];
    Shape const srcShape = AnyShape(input);
    Shape const dstShape = AnyShape(input);
    int const planes[4] = {input.ConsumeIntegralInRange(-2, 5), input.ConsumeIntegralInRange(-1, 5),
                           input.ConsumeIntegralInRange(-2, 5), input.ConsumeIntegralInRange(-1, 5)};
    Stopper stopper{input.ConsumeIntegralInRange(1u, 40u)};
    std::uint32_t const seed = input.ConsumeIntegral<std::uint32_t>();

    try {
        std::unique_ptr<CPixmap> const src = Make(srcShape, bits);
        std::unique_ptr<CPixmap> const job = Make(dstShape, bits);
        std::unique_ptr<CPixmap> const straight = Make(dstShape, bits);
        CRectL const dstRect = AnyRect(input, *job);
        CRectL const srcRect = AnyRect(input, *src);

        // Any bits, NaNs and infinities included: both ways run the same
        // kernels, so even those come out the same.
        {
            auto const filled = std::make_unique<CMemoryPixmap>(src->Bounds(), bits, src->GetPlanes(), 4, 0);
            std::mt19937 random(seed);
            for (unsigned long i = 0; i < filled->GetBlockSize(); ++i)
                filled->Base()[i] = static_cast<unsigned char>(random());
            CopyPixels(*src, *filled, 0, -1, 0, -1);
        }

        auto const kind = static_cast<EPixSample>(sample);
        CPixmapScaler scaler(*job, *src, dstRect, srcRect, kind, planes[0], planes[1], planes[2], planes[3]);
        unsigned int const total = scaler.AllTotal();
        unsigned int count = 0;
        unsigned int runs = 0;
        while (!scaler.ContinueAll(count, Stopper::Progress, &stopper))
            Check(++runs <= total);
        Check(count == total);
        Check(scaler.AllToDo() == 0);

        ScalePixels(*straight, *src, dstRect, srcRect, kind, planes[0], planes[1], planes[2], planes[3]);
        Check(pixels_fuzz::NothingHeld(*src) && pixels_fuzz::NothingHeld(*job) && pixels_fuzz::NothingHeld(*straight));
        std::unique_ptr<CMemoryPixmap> const a = Snapshot(*job);
        std::unique_ptr<CMemoryPixmap> const b = Snapshot(*straight);
        Check(a->GetBlockSize() == b->GetBlockSize());
        Check(std::memcmp(a->Base(), b->Base(), a->GetBlockSize()) == 0);
    } catch (CException const&) {
        // The heap ran out of room for tiles: a clean failure.
    }
    return 0;
}
