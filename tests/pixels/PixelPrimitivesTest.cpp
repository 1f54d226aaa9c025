/*
 * Runs the copy, swap, fill and invert primitives beside simple byte-level models and compares the
 * resulting memory. The first half drives kernels through descriptors: each is paired with a
 * model, both start from the same random bytes, and both operands are compared afterwards. The
 * second half does the same for pixmaps, where a Picture taken before the operation is edited by
 * the model and compared with one taken after it. Expectations must therefore be captured before
 * the primitive runs. The last tests fix particular cases: unsupported depths, plane ranges, tile
 * marking, rejected rectangles and a round trip through tiles.
 */
#include "pixels/PixelPrimitives.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/VirtualHeapFixture.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixels.h"
#include "pixels/CVirtualPixmap.h"
#include "pixels/PixmapSamples.h"
#include "support/GuardedPixels.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;
using dravon_test::GuardedPixels;
using test::Samples;
using test::TileSet;

// ---------------------------------------------------------------------------
// Descriptor level, against a per-sample model, on rows that end against
// inaccessible pages.

// Every sample's bytes of every plane, row by row, as the model sees them.
using Planes = std::vector<Samples>;

// Rows are joined with no gaps, so byte x of row y sits at y * Length() + x of its plane. Bytes
// that lie between rows in memory are not captured and so are not compared.
Planes Contents(GuardedPixels const& pixels)
{
    Planes planes;
    for (int p = 0; p < pixels.Planes(); ++p) {
        Samples plane;
        for (int y = 0; y < pixels.Height(); ++y)
            plane.insert(plane.end(), pixels.Row(p, y), pixels.Row(p, y) + pixels.Length());
        planes.push_back(plane);
    }
    return planes;
}

// One draw is spent per byte, in plane, row, column order. With the fixed seeds of the tests,
// changing the number or order of draws changes the data of every later case that uses the same
// generator.
void Randomise(GuardedPixels& pixels, std::mt19937& random)
{
    for (int p = 0; p < pixels.Planes(); ++p)
        for (int y = 0; y < pixels.Height(); ++y)
            for (int x = 0; x < pixels.Length(); ++x)
                pixels.Row(p, y)[x] = static_cast<unsigned char>(random());
}

// Hides the kernels' different signatures behind one, so that a single loop can drive them all.
// The model is called once per sample and sees only that sample, which works because a and b are
// separate buffers and the order of samples cannot matter.
struct Kernel {
    char const* name;
    // Both the step of the model loop and the sample size handed to Describe; a row is width *
    // sampleBytes bytes long.
    int sampleBytes;
    // Runs the kernel over a and b (b unused by one-descriptor kernels).
    std::function<void(CPixels&, CPixels&, void const*)> run;
    // The model: new contents of a and b from the old, sample by sample.
    std::function<void(unsigned char* a, unsigned char* b, int plane, unsigned char const* values)> model;
};

// Goes through memcpy because a sample in a byte buffer need not be aligned for T, and reading it
// through a cast pointer would break the aliasing rules.
template <class T> T Read(unsigned char const* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

template <class T> void Write(unsigned char* at, T value) { std::memcpy(at, &value, sizeof(T)); }

// T cannot be deduced from the arguments, and the kernel's type does not mention it. Naming a T of
// the wrong width still compiles, but the model would then step and copy by the wrong number of
// bytes.
template <class T> Kernel CopyKernel(char const* name, void (*kernel)(CPixels&, CPixels const&))
{
    return {name, sizeof(T), [kernel](CPixels& a, CPixels& b, void const*) { kernel(a, b); },
            [](unsigned char* a, unsigned char* b, int, unsigned char const*) { std::memcpy(a, b, sizeof(T)); }};
}

// Unlike the copy model, this one changes b as well, so the expected contents of both operands
// move.
template <class T> Kernel SwapKernel(char const* name, void (*kernel)(CPixels&, CPixels&))
{
    return {
        name, sizeof(T), [kernel](CPixels& a, CPixels& b, void const*) { kernel(a, b); },
        [](unsigned char* a, unsigned char* b, int, unsigned char const*) { std::swap_ranges(a, a + sizeof(T), b); }};
}

template <class T> Kernel FillKernel(char const* name, void (*kernel)(CPixels&, void const*))
{
    return {name, sizeof(T), [kernel](CPixels& a, CPixels&, void const* values) { kernel(a, values); },
            [](unsigned char* a, unsigned char*, int plane, unsigned char const* values) {
                // Values are packed samples, one per plane, with no padding: for 16-bit samples
                // plane 1 takes bytes 2 and 3.
                std::memcpy(a, values + plane * sizeof(T), sizeof(T));
            }};
}

template <class T> Kernel InvertKernel(char const* name, void (*kernel)(CPixels&))
{
    // The operator ~ promotes small types to int, so the result is cast back to T before it is
    // written: an 8-bit 0x0F becomes 0xFFFFFFF0 and then 0xF0.
    return {
        name, sizeof(T), [kernel](CPixels& a, CPixels&, void const*) { kernel(a); },
        [](unsigned char* a, unsigned char*, int, unsigned char const*) { Write<T>(a, static_cast<T>(~Read<T>(a))); }};
}

TEST(PixelPrimitives, DescriptorKernelsMatchTheModel)
{
    // InvertPix_8 is overloaded. The pointer types select the form that reads a source and the one
    // that works in place, and give each a name that a lambda can capture.
    void (*const invertFrom)(CPixels&, CPixels const&) = InvertPix_8;
    void (*const invertInPlace)(CPixels&) = InvertPix_8;
    std::vector<Kernel> const kernels = {
        CopyKernel<std::uint8_t>("CopyPix_8", CopyPix_8),
        CopyKernel<std::uint16_t>("CopyPix_16", CopyPix_16),
        CopyKernel<std::uint32_t>("CopyPix_32", CopyPix_32),
        SwapKernel<std::uint8_t>("SwapPix_8", SwapPix_8),
        SwapKernel<std::uint16_t>("SwapPix_16", SwapPix_16),
        SwapKernel<std::uint32_t>("SwapPix_32", SwapPix_32),
        FillKernel<std::uint8_t>("FillPix_8", FillPix_8),
        FillKernel<std::uint16_t>("FillPix_16", FillPix_16),
        FillKernel<std::uint32_t>("FillPix_32", FillPix_32),
        InvertKernel<std::uint8_t>("InvertPix_8", invertInPlace),
        InvertKernel<std::uint16_t>("InvertPix_16", InvertPix_16),
        InvertKernel<std::uint32_t>("InvertPix_32", InvertPix_32),
        {"InvertPix_8 from a source", 1, [invertFrom](CPixels& a, CPixels& b, void const*) { invertFrom(a, b); },
         [](unsigned char* a, unsigned char* b, int, unsigned char const*) { *a = static_cast<unsigned char>(~*b); }},
    };
    std::mt19937 random(111);
    for (auto const& kernel : kernels) {
        // Planes and height are derived from the width to vary the shape without more loops. Width
        // 3 gives 1 plane of 4 rows, width 16 gives 2 planes of 1 row, and widths 1 and 37 give 2
        // planes of 2 rows.
        for (int width : {1, 3, 16, 37}) {
            SCOPED_TRACE(std::string(kernel.name) + ", width " + std::to_string(width));
            int const planes = 1 + width % 3;
            int const height = 1 + width % 4;
            int const length = width * kernel.sampleBytes;
            GuardedPixels a(planes, length, height);
            GuardedPixels b(planes, length, height);
            Randomise(a, random);
            Randomise(b, random);
            // Room for three planes, the most that 1 + width % 3 can give, of the widest sample,
            // four bytes.
            unsigned char values[3 * 4];
            for (unsigned char& v : values)
                v = static_cast<unsigned char>(random());
            // Both snapshots must precede the run, since the model needs the old contents of b as
            // well as a. Keeping one for b also catches a copy kernel that writes to its source.
            Planes expectA = Contents(a);
            Planes expectB = Contents(b);
            // As the snapshots have no gaps, one index crosses all rows. At width 3 with 16-bit
            // samples, length is 6 and height 4, so i goes 0, 2, ... 22 and the model sees 12
            // samples a plane.
            for (int p = 0; p < planes; ++p)
                for (int i = 0; i < length * height; i += kernel.sampleBytes)
                    kernel.model(&expectA[p][i], &expectB[p][i], p, values);
            CPixels da, db;
            a.Describe(da, kernel.sampleBytes);
            b.Describe(db, kernel.sampleBytes);
            kernel.run(da, db, values);
            EXPECT_EQ(Contents(a), expectA);
            EXPECT_EQ(Contents(b), expectB);
        }
    }
}

TEST(PixelPrimitives, DescriptorKernelEdges)
{
    GuardedPixels pixels(2, 4, 1);
    // Two views of the same memory: each row is four 8-bit samples through one and two 16-bit
    // samples through the other, so a write through either is seen by both.
    CPixels eight, sixteen;
    pixels.Describe(eight, 1);
    pixels.Describe(sixteen, 2);
    // A nonzero byte in the second plane, so that a fill which stopped after the first plane could
    // not pass.
    pixels.Row(1, 0)[0] = 5;
    FillPix_8(eight, nullptr);
    EXPECT_EQ(Contents(pixels), (Planes{{0, 0, 0, 0}, {0, 0, 0, 0}})) << "a null array fills with 0";
    InvertPix_8(eight);
    EXPECT_EQ(Contents(pixels)[1], (Samples{255, 255, 255, 255}));
    // Half the bits are set, so the two bytes of the sample differ. It is stored and read back in
    // the machine's own byte order, which keeps the expected 0xFF00 independent of that order.
    std::uint16_t const low = 0x00FF;
    std::memcpy(pixels.Row(0, 0), &low, 2);
    InvertPix_16(sixteen);
    std::uint16_t inverted = 0;
    std::memcpy(&inverted, pixels.Row(0, 0), 2);
    EXPECT_EQ(inverted, 0xFF00);

    // No width: nothing is copied. No planes in the source: nothing read.
    CPixels none = eight;
    // The edges are left, top, right, bottom: this is one row high but zero samples wide, while
    // the planes remain.
    none.SetBounds(CRectL(0, 0, 0, 1));
    CPixels source;
    GuardedPixels other(2, 4, 1);
    other.Describe(source, 1);
    Planes const before = Contents(pixels);
    CopyPix_8(none, source);
    EXPECT_EQ(Contents(pixels), before);
    CPixels empty;
    CopyPix_8(eight, empty);
    SwapPix_8(eight, empty);
    InvertPix_8(eight, empty);
    EXPECT_EQ(Contents(pixels), before);
}

TEST(PixelPrimitives, CopiesWithinOnePixmapMoveRowsSafely)
{
    CMemoryPixmap pixmap(8, 8, 6, 1, 1, 0);
    // Each sample holds its own index, so a value found after the copy tells which position it
    // came from.
    for (int i = 0; i < 48; ++i)
        pixmap.Base()[i] = static_cast<unsigned char>(i);
    // Up by one row and right by one sample: overlapping rows and columns.
    CopyPixels(pixmap, pixmap, CRectL(1, 0, 8, 5), CRectL(0, 1, 7, 6), 0, 1, 0, 1);
    // Sample (1, 0) must now hold 8, the old value of (0, 1). Row 1 is the source of row 0 and the
    // destination of row 2, so it has to be read before it is overwritten; copying from the bottom
    // row up would spread later rows over earlier ones.
    for (int y = 0; y < 5; ++y)
        for (int x = 1; x < 8; ++x)
            EXPECT_EQ(pixmap.Base()[y * 8 + x], (y + 1) * 8 + x - 1) << x << ", " << y;
}

// ---------------------------------------------------------------------------
// Pixmap level, against the same model over whole planes, on memory and
// tiled pixmaps of every depth.

class PixelPrimitivesTest : public testing_support::VirtualHeapTest { };

// A pixmap's planes as the model sees them, addressed by pixmap coordinates.
struct Picture {
    // May start away from zero, even below it, because the pixmaps are given random origins.
    CRectL bounds;
    int sampleBytes = 0;
    Planes planes;

    // Used for the expectation and for the result alike, so that both sides of a comparison have
    // the same gapless layout whatever the pixmap's own storage is.
    static Picture Of(CPixmap& pixmap)
    {
        Picture picture{pixmap.Bounds(), pixmap.GetPixBytes(), {}};
        for (int p = 0; p < pixmap.GetPlanes(); ++p)
            picture.planes.push_back(test::PlaneSamples(pixmap, p));
        return picture;
    }

    // There is no range check: the point must lie inside bounds. With bounds starting at (-20, 5),
    // a width of 100 and 2-byte samples, point (-18, 6) is at (1 * 100 + 2) * 2 = 204.
    unsigned char* At(int plane, int x, int y)
    {
        return &planes[plane]
                      [(static_cast<std::size_t>(y - bounds.top) * bounds.Width() + (x - bounds.left)) * sampleBytes];
    }
};

CRectL Clip(CRectL const& rect, CRectL const& bounds)
{
    // Takes the inner edge on each side: (-5, 0, 30, 10) against (0, 0, 20, 20) gives (0, 0, 20,
    // 10). A result that is empty is replaced by the default rectangle, so no odd edges reach the
    // callers.
    CRectL const clipped(std::max(rect.left, bounds.left), std::max(rect.top, bounds.top),
                         std::min(rect.right, bounds.right), std::min(rect.bottom, bounds.bottom));
    return clipped.IsEmpty() ? CRectL() : clipped;
}

// The plane range the iterator makes of (first, count) over `planes`.
std::pair<int, int> PlaneRange(int first, int count, int planes)
{
    // Without this, planes - 1 below would yield a plane index of -1.
    if (planes < 1)
        return {0, 0};
    // A first plane out of range is moved to the nearest existing one, and a negative count means
    // up to the last plane. With three planes, (-1, -1) gives planes 0 to 2, and (2, 2) is cut to
    // plane 2 alone.
    int const f = first < 0 ? 0 : std::min(first, planes - 1);
    return {f, count < 0 ? planes - f : std::min(count, planes - f)};
}

// A printable recipe for a pixmap, kept apart from the pixmap itself so that the trace of a
// failing trial can show how its operands were built.
struct PixmapSpec {
    bool tiled;
    // The tiled constructor takes this logarithm as it is, while the memory one takes the depth in
    // bits, 1 << log2Depth: 3 stands for 8 bits and 5 for 32.
    int log2Depth;
    int width, height, planes;
    int originX, originY;
    unsigned char sizeClass; // tiled only
    bool interleaved;

    std::unique_ptr<CPixmap> Make() const
    {
        std::unique_ptr<CPixmap> pixmap;
        if (tiled)
            pixmap = std::make_unique<CVirtualPixmap>(log2Depth, width, height, planes, sizeClass, interleaved, false);
        else
            pixmap = std::make_unique<CMemoryPixmap>(1 << log2Depth, width, height, planes, 3, 0);
        // The origin is set before the pixmap is handed out, because callers derive rectangles and
        // pictures from its bounds.
        pixmap->SetOriginXY(originX, originY);
        return pixmap;
    }

    // The caller chooses the depth so that both operands of a trial share it. Braces evaluate
    // their items from left to right, which keeps the sequence of draws fixed. Sizes are 1 to 150
    // by 1 to 100 with 1 to 3 planes, and origins lie between -20 and 20.
    static PixmapSpec Random(std::mt19937& random, int log2Depth)
    {
        static unsigned char const classes[] = {0x80, 2, 3, 5};
        return {random() % 2 == 0,       log2Depth,
                int(random() % 150) + 1, int(random() % 100) + 1,
                int(random() % 3) + 1,   int(random() % 41) - 20,
                int(random() % 41) - 20, classes[random() % 4],
                random() % 2 == 0};
    }
};

std::ostream& operator<<(std::ostream& out, PixmapSpec const& s)
{
    // The size class is converted to int because a stream prints an unsigned char as a character.
    return out << (s.tiled ? "tiled" : "memory") << " log2 " << s.log2Depth << " " << s.width << "x" << s.height << "x"
               << s.planes << " at (" << s.originX << ", " << s.originY << ") class " << int(s.sizeClass)
               << (s.interleaved ? " interleaved" : " separate");
}

void FillRandomly(CPixmap& pixmap, std::mt19937& random)
{
    // Writes through the sample helper rather than a base pointer, so memory and tiled pixmaps are
    // filled the same way.
    for (int p = 0; p < pixmap.GetPlanes(); ++p) {
        Samples samples(test::RowLength(pixmap) * pixmap.GetHeight());
        for (unsigned char& s : samples)
            s = static_cast<unsigned char>(random());
        test::SetPlaneSamples(pixmap, p, samples);
    }
}

CRectL RandomRect(std::mt19937& random, CRectL const& near)
{
    // The corner may lie up to 10 outside the near side or up to 9 past the far one, and the size
    // goes from -5 to 84 by -5 to 64. Empty, reversed and partly outside rectangles thus come up
    // along with ordinary ones. The area passed in must not be empty.
    int const left = near.left + int(random() % (near.Width() + 20)) - 10;
    int const top = near.top + int(random() % (near.Height() + 20)) - 10;
    return {left, top, left + int(random() % 90) - 5, top + int(random() % 70) - 5};
}

// Calls visit(a, b) for the two pictures' samples of every plane pair and
// pixel of the common area, when the pixmaps would take part.
template <class Visit> void ForPairs(Picture& a, Picture& b, CRectL const& aRect, CRectL const& bRect,
                                     std::pair<int, int> aPlanes, std::pair<int, int> bPlanes, Visit visit)
{
    // Each rectangle is clipped to its own pixmap, and only then are the sizes compared. If they
    // differ, nothing at all is visited, not even the common part: a 10 x 10 area against one
    // clipped to 7 x 10 leaves both pictures as they were.
    CRectL const ca = Clip(aRect, a.bounds);
    CRectL const cb = Clip(bRect, b.bounds);
    if (ca.IsEmpty() || ca.Width() != cb.Width() || ca.Height() != cb.Height())
        return;
    // The shorter plane range decides how many pairs there are. The p given to visit counts from
    // the start of the range, not from plane 0 of the pixmap, which is what the fill model needs
    // to find its value.
    for (int p = 0; p < std::min(aPlanes.second, bPlanes.second); ++p)
        for (int y = 0; y < ca.Height(); ++y)
            for (int x = 0; x < ca.Width(); ++x)
                visit(a.At(aPlanes.first + p, ca.left + x, ca.top + y),
                      b.At(bPlanes.first + p, cb.left + x, cb.top + y), p);
}

TEST_F(PixelPrimitivesTest, PixmapOperationsMatchTheModel)
{
    std::mt19937 random(2024);
    for (int trial = 0; trial < 120; ++trial) {
        // Depth changes with each trial and the operation with every third, so 12 trials meet all
        // pairings of three depths and four operations, and 120 trials meet each ten times. Trial
        // 7 is operation 2 at 16 bits.
        int const log2Depth = 3 + trial % 3;
        int const operation = trial / 3 % 4;
        PixmapSpec const aSpec = PixmapSpec::Random(random, log2Depth);
        PixmapSpec bSpec = PixmapSpec::Random(random, log2Depth);
        std::unique_ptr<CPixmap> const a = aSpec.Make();
        std::unique_ptr<CPixmap> const b = bSpec.Make();
        FillRandomly(*a, random);
        FillRandomly(*b, random);
        // Mostly rectangles of one size, so that both pixmaps take part.
        CRectL const aRect = RandomRect(random, a->Bounds());
        CRectL bRect = RandomRect(random, b->Bounds());
        // One trial in five keeps its independent second rectangle, which tests the refusal of
        // unequal sizes. Equal rectangles can still end up unequal once they are clipped.
        if (trial % 5 != 0)
            bRect = {bRect.left, bRect.top, bRect.left + aRect.Width(), bRect.top + aRect.Height()};
        // All four range from -1 to 2, which brings in negative starts, counts meaning all
        // remaining planes, and counts of zero.
        int const aFirst = int(random() % 4) - 1, aCount = int(random() % 4) - 1;
        int const bFirst = int(random() % 4) - 1, bCount = int(random() % 4) - 1;
        std::uint32_t const values[3] = {std::uint32_t(random()), std::uint32_t(random()), std::uint32_t(random())};
        // Twelve bytes hold three planes of the widest sample; narrower samples are packed at the
        // front.
        unsigned char fill[12];
        // The fill array holds samples of the pixmap's width.
        for (int p = 0; p < 3; ++p)
            std::memcpy(fill + p * a->GetPixBytes(), &values[p], a->GetPixBytes());

        std::ostringstream trace;
        trace << "trial " << trial << ", operation " << operation << ": a " << aSpec << " rect "
              << ::testing::PrintToString(aRect) << " planes " << aFirst << "+" << aCount << "; b " << bSpec << " rect "
              << ::testing::PrintToString(bRect) << " planes " << bFirst << "+" << bCount;
        SCOPED_TRACE(trace.str());

        // The expectations come from the real starting contents, so they have to be taken before
        // the switch runs the operation.
        Picture expectA = Picture::Of(*a);
        Picture expectB = Picture::Of(*b);
        auto const aPlanes = PlaneRange(aFirst, aCount, a->GetPlanes());
        auto const bPlanes = PlaneRange(bFirst, bCount, b->GetPlanes());
        int const bytes = a->GetPixBytes();
        switch (operation) {
        case 0:
            CopyPixels(*a, *b, aRect, bRect, aFirst, aCount, bFirst, bCount);
            ForPairs(expectA, expectB, aRect, bRect, aPlanes, bPlanes,
                     [bytes](unsigned char* x, unsigned char* y, int) { std::memcpy(x, y, bytes); });
            break;
        case 1:
            SwapPixels(*a, *b, aRect, bRect, aFirst, aCount, bFirst, bCount);
            ForPairs(expectA, expectB, aRect, bRect, aPlanes, bPlanes,
                     [bytes](unsigned char* x, unsigned char* y, int) { std::swap_ranges(x, x + bytes, y); });
            break;
        case 2:
            FillPlanes(*a, aRect, fill, aFirst, aCount);
            // Passing the same picture twice reuses the clipping and the walk for an operation
            // with one operand; the visitor ignores the second pointer.
            ForPairs(expectA, expectA, aRect, aRect, aPlanes, aPlanes,
                     [&](unsigned char* x, unsigned char*, int p) { std::memcpy(x, fill + p * bytes, bytes); });
            break;
        case 3:
            InvertPixels(*a, aRect, aFirst, aCount);
            ForPairs(expectA, expectA, aRect, aRect, aPlanes, aPlanes, [bytes](unsigned char* x, unsigned char*, int) {
                for (int i = 0; i < bytes; ++i)
                    x[i] = static_cast<unsigned char>(~x[i]);
            });
            break;
        }
        // Whole planes are compared, so a write outside the rectangle or the plane range fails
        // too. The second pixmap is checked even when the operation only reads it or does not use
        // it.
        ASSERT_EQ(Picture::Of(*a).planes, expectA.planes);
        ASSERT_EQ(Picture::Of(*b).planes, expectB.planes);
        // Only tiled pixmaps have tiles to give back; the operation must leave none checked out,
        // whether or not it took part.
        for (CPixmap* pixmap : {a.get(), b.get()})
            if (auto* tiled = dynamic_cast<CVirtualPixmap*>(pixmap))
                ASSERT_TRUE(test::CheckedOutTiles(*tiled).empty());
    }
}

TEST_F(PixelPrimitivesTest, DepthsWithoutKernelsAreLeftAlone)
{
    for (int bits : {1, 4, 64}) {
        SCOPED_TRACE(std::to_string(bits) + " bits");
        CMemoryPixmap a(bits, 16, 4, 2, 1, 0);
        CMemoryPixmap b(bits, 16, 4, 2, 1, 0);
        // The two patterns are each other's complement, so a copy, a swap or an inversion would
        // all change bytes that are checked below.
        std::fill_n(a.Base(), a.GetBlockSize(), 0x5A);
        std::fill_n(b.Base(), b.GetBlockSize(), 0xA5);
        // One 64-bit value for each of the two planes, enough for the widest depth in the loop.
        std::uint64_t const values[2] = {1, 2};
        CopyPixels(a, b, 0, -1, 0, -1);
        SwapPixels(a, b);
        FillPlanes(a, values, 0, -1);
        InvertPixels(a);
        // Clearing is held to the same rule as the others: at these depths it leaves the bytes
        // alone.
        a.Clear();
        EXPECT_TRUE(std::all_of(a.Base(), a.Base() + a.GetBlockSize(), [](unsigned char c) { return c == 0x5A; }));
        EXPECT_TRUE(std::all_of(b.Base(), b.Base() + b.GetBlockSize(), [](unsigned char c) { return c == 0xA5; }));
    }
    // Two depths: the first pixmap's governs, and a source of another
    // depth is not read as if it had it.
    CMemoryPixmap wide(32, 8, 8, 1, 4, 0);
    CMemoryPixmap narrow(8, 8, 8, 1, 4, 0);
    // With 7 in all of the source, any byte wrongly taken from it would appear as nonzero in the
    // destination.
    std::fill_n(narrow.Base(), narrow.GetBlockSize(), 7);
    CopyPixels(wide, narrow, 0, -1, 0, -1);
    EXPECT_TRUE(std::all_of(wide.Base(), wide.Base() + wide.GetBlockSize(), [](unsigned char c) { return c == 0; }));
}

TEST_F(PixelPrimitivesTest, FillHonoursThePlaneRange)
{
    CVirtualPixmap pixmap(3, 70, 70, 4, 0x80, false, true);
    // Plane 0 lies outside the range filled next, so it needs known contents for the comparison.
    pixmap.Clear();
    unsigned char const values[] = {7, 8, 9};
    // Values are matched to planes from the start of the range: planes 1, 2 and 3 receive 7, 8 and
    // 9.
    FillPlanes(pixmap, values, 1, 3);
    EXPECT_EQ(test::PlaneSamples(pixmap, 0), Samples(70 * 70, 0));
    for (int p = 1; p < 4; ++p)
        EXPECT_EQ(test::PlaneSamples(pixmap, p), Samples(70 * 70, values[p - 1])) << p;

    // Twice inverted or swapped is as before.
    CMemoryPixmap other(8, 70, 70, 4, 1, 0);
    std::mt19937 random(3);
    FillRandomly(other, random);
    Picture const before = Picture::Of(other);
    Picture const tiledBefore = Picture::Of(pixmap);
    // The steps are nested: the second swap undoes the first, and the last inversion undoes this
    // one. In between, the inverted samples are held in tiles, so the swap is tested between the
    // two kinds of storage in both directions.
    InvertPixels(other);
    SwapPixels(other, pixmap);
    SwapPixels(other, pixmap);
    InvertPixels(other);
    EXPECT_EQ(Picture::Of(other).planes, before.planes);
    EXPECT_EQ(Picture::Of(pixmap).planes, tiledBefore.planes);
}

TEST_F(PixelPrimitivesTest, ClearZeroesATiledPixmap)
{
    // The first argument is the logarithm of the depth, so samples are 16 bits wide and each plane
    // is expected to hold 100 * 30 * 2 bytes.
    CVirtualPixmap pixmap(4, 100, 30, 3, 2, true, true);
    std::mt19937 random(4);
    FillRandomly(pixmap, random);
    pixmap.Clear();
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(test::PlaneSamples(pixmap, p), Samples(100 * 30 * 2, 0)) << p;
}

TEST_F(PixelPrimitivesTest, ACopyMarksExactlyTheCoveredTiles)
{
    // Room for six tiles of 4 KiB: the copy pages tiles out as it goes, and
    // with every allocation failing in turn the heap's retry must leave the
    // same result. The destination's tiles are 64 x 64.
    Heap().SetVirtualMaximum(6 * 4096);
    CMemoryPixmap source(8, 300, 200, 2, 4, 0);
    std::mt19937 random(5);
    FillRandomly(source, random);
    // Right and bottom edges are exclusive. Columns 40 to 199 fall in tiles 0 to 3 and rows 60 to
    // 129 in tiles 0 to 2, so the copy touches 12 tiles in each of two planes, 24 in all, four
    // times what the heap has room for.
    CRectL const target(40, 60, 200, 130);
    TileSet expected;
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y <= 2; ++y)
            for (int x = 0; x <= 3; ++x)
                expected.insert({x, y, z});
    for (unsigned k = 0; k < 12; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        // A new destination for each pass starts without written tiles from the pass before. It is
        // built ahead of the call that sets up the failure, so that the failure is aimed at the
        // copy and not at the construction.
        CVirtualPixmap destination(3, 300, 200, 2, 0x80, true, true);
        pt::FailAllocation(k);
        CopyPixels(destination, source, target, CRectL(0, 0, 160, 70), 0, -1, 0, -1);
        pt::FailAllocation(0);
        EXPECT_EQ(test::WrittenTiles(destination), expected);
        EXPECT_TRUE(test::CheckedOutTiles(destination).empty());
        Picture got = Picture::Of(destination);
        Picture want = Picture::Of(source);
        // Samples are one byte, so 160 bytes cover one copied row. Row y of the source, starting
        // at column 0, must be found at column 40 of row 60 + y.
        for (int p = 0; p < 2; ++p)
            for (int y = 0; y < 70; ++y)
                ASSERT_EQ(std::memcmp(got.At(p, 40, 60 + y), want.At(p, 0, y), 160), 0) << p << ", " << y;
    }
}

TEST_F(PixelPrimitivesTest, ASourceReachingOutsideItsPixmapWritesNothing)
{
    CVirtualPixmap destination(3, 128, 128, 1, 0x80, true, true);
    Samples const before = test::PlaneSamples(destination, 0);
    CMemoryPixmap source(8, 50, 50, 1, 1, 0);
    std::fill_n(source.Base(), source.GetBlockSize(), 1);
    // Clipped, the source is 50 x 50 against a destination of 100 x 100 and
    // of 60 x 60: it takes no part, and nothing is read or written.
    CopyPixels(destination, source, CRectL(0, 0, 100, 100), CRectL(0, 0, 100, 100), 0, 1, 0, 1);
    SwapPixels(destination, source, CRectL(10, 10, 70, 70), CRectL(-10, -10, 50, 50), 0, 1, 0, 1);
    // The same areas with the operands exchanged: the swap must be refused whether the rectangle
    // that shrinks belongs to the first pixmap or the second.
    SwapPixels(source, destination, CRectL(-10, -10, 50, 50), CRectL(10, 10, 70, 70), 0, 1, 0, 1);
    EXPECT_EQ(test::PlaneSamples(destination, 0), before);
    EXPECT_TRUE(test::WrittenTiles(destination).empty());
    EXPECT_TRUE(
        std::all_of(source.Base(), source.Base() + source.GetBlockSize(), [](unsigned char c) { return c == 1; }));
}

TEST_F(PixelPrimitivesTest, AnImageSurvivesTheRoundTripThroughTiles)
{
    // 1000 x 700 RGB: memory, then tiles of 128 pixels interleaved, then
    // tiles of class 5 in separate planes, then memory again.
    CMemoryPixmap original(8, 1000, 700, 3, 4, 0);
    std::mt19937 random(6);
    FillRandomly(original, random);
    CVirtualPixmap square(3, 1000, 700, 3, 0x81, true, true);
    CVirtualPixmap classed(3, 1000, 700, 3, 5, false, false);
    CMemoryPixmap back(8, 1000, 700, 3, 4, 0);
    // The three copies go from memory to tiles, between two tile layouts, and from tiles to
    // memory. Each reads what the one before wrote, so an error at any stage is carried into the
    // last pixmap.
    CopyPixels(square, original, 0, -1, 0, -1);
    CopyPixels(classed, square, 0, -1, 0, -1);
    CopyPixels(back, classed, 0, -1, 0, -1);
    // Whole blocks can be compared at once because both pixmaps are built with the same arguments
    // and so have the same layout.
    EXPECT_EQ(std::memcmp(back.Base(), original.Base(), original.GetBlockSize()), 0);
    EXPECT_TRUE(test::CheckedOutTiles(square).empty());
    EXPECT_TRUE(test::CheckedOutTiles(classed).empty());
}

} // namespace
} // namespace Dravon
