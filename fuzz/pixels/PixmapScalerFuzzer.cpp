// Scaling jobs run cell by cell under a callback that stops them at a fuzzed
// step and resumes them, against one straight ScalePixels of the same
// rectangles into a twin destination: both must give the same bytes. Sides
// run from 1 to 512 pixels (mostly small), pixmaps are in memory or in tiles
// of the virtual heap, sample formats 0 to 3 (3 scales nothing), plane
// ranges and rectangles anywhere, inside their pixmaps or not. Nothing may
// touch memory outside a pixmap (the sanitizers watch) and no tile may stay
// checked out.
//
// A pixmap holds at most kMostPixels pixels: a long side makes the other
// short. Strips of 512 still span several cells of 128 and, shrunk, several
// steps a cell, while a job stays small enough to run a thousand times a
// second under the sanitizers.
//
// The virtual heap is small, so tiles page out to a swap file inside a file
// sandbox that goes when the process ends.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "FuzzCheck.h"
#include "PixelFuzzHeap.h"
#include "core/CException.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixmapScaler.h"
#include "pixels/CVirtualPixmap.h"
#include "pixels/PixelPrimitives.h"
#include "support/HarnessCode.h"

using namespace Dravon;

namespace {

constexpr int kMostPixels = 128;

// 1 to 512, mostly small.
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
    shape.height = std::min(Extent(input), std::max(1, kMostPixels / shape.width));
    shape.planes = input.ConsumeIntegralInRange(1, 4);
    // Tiles of 64 or 128 pixels a side.
    shape.squareCode = static_cast<unsigned char>(0x80 | input.ConsumeIntegralInRange(0, 1));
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

// A rectangle of the pixmap, or now and then one anywhere near it (of at
// most kMostPixels pixels too).
CRectL AnyRect(FuzzedDataProvider& input, CPixmap const& pixmap)
{
    CRectL const b = pixmap.Bounds();
    if (input.ConsumeIntegralInRange(0, 7) == 0) {
        int const left = b.left + input.ConsumeIntegralInRange(-8, 8);
        int const top = b.top + input.ConsumeIntegralInRange(-8, 8);
        int const width = input.ConsumeIntegralInRange(-2, 520);
        int const height = input.ConsumeIntegralInRange(-2, std::max(1, kMostPixels / std::max(width, 1)));
        return {left, top, left + width, top + height};
    }
    int const left = b.left + input.ConsumeIntegralInRange(0, b.Width() - 1);
    int const top = b.top + input.ConsumeIntegralInRange(0, b.Height() - 1);
    return {left, top, input.ConsumeIntegralInRange(left + 1, b.right), input.ConsumeIntegralInRange(top + 1, b.bottom)};
}

DRAVON_HARNESS_CODE_BEGIN

// Bytes of any value from the seed, NaNs and infinities among the floats.
void FillRandom(CMemoryPixmap& pixmap, std::uint32_t seed)
{
    std::uint64_t state = seed;
    unsigned char* const bytes = pixmap.Base();
    unsigned long const size = pixmap.GetBlockSize();
    for (unsigned long i = 0; i < size; i += 8) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        std::uint64_t const word = state ^ state >> 29;
        std::memcpy(bytes + i, &word, std::min(8ul, size - i));
    }
}

// The source's samples, filled in place when it is in memory and copied
// into its tiles otherwise.
void FillRandom(CPixmap& pixmap, std::uint32_t seed)
{
    if (auto* const memory = dynamic_cast<CMemoryPixmap*>(&pixmap)) {
        FillRandom(*memory, seed);
        return;
    }
    CMemoryPixmap filled(pixmap.Bounds(), pixmap.GetPixBits(), pixmap.GetPlanes(), 4, 0);
    FillRandom(filled, seed);
    CopyPixels(pixmap, filled, 0, -1, 0, -1);
}

// Whether two pixmaps of one shape hold the same bytes: compared in place
// in memory, through copies of their tiles otherwise.
bool SameBytes(CPixmap& a, CPixmap& b)
{
    auto* const memoryA = dynamic_cast<CMemoryPixmap*>(&a);
    auto* const memoryB = dynamic_cast<CMemoryPixmap*>(&b);
    if (memoryA && memoryB)
        return memoryA->GetBlockSize() == memoryB->GetBlockSize()
            && std::memcmp(memoryA->Base(), memoryB->Base(), memoryA->GetBlockSize()) == 0;
    auto const copy = [](CPixmap& pixmap) {
        auto copy = std::make_unique<CMemoryPixmap>(pixmap.Bounds(), pixmap.GetPixBits(), pixmap.GetPlanes(), 4, 0);
        CopyPixels(*copy, pixmap, 0, -1, 0, -1);
        return copy;
    };
    return SameBytes(*copy(a), *copy(b));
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

DRAVON_HARNESS_CODE_END

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // A heap of 256 KiB: the longest strips of four planes in tiles page
    // out.
    pixels_fuzz::SetUpSandboxHeap(256 * 1024);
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
        FillRandom(*src, seed);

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
        Check(SameBytes(*job, *straight));
    } catch (CException const&) {
        // The heap ran out of room for tiles: a clean failure.
    }
    return 0;
}
