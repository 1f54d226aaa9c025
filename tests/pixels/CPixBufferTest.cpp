/*
 * Checks that a buffer keeps its descriptor, a CPixels with bounds, row length and plane pointers,
 * in step with the pixmap it owns. Constructors and changes of size or origin describe the whole
 * pixmap, while Reset and Readjust narrow the view to a rectangle or a range of planes. Copies
 * must take over the view but aim it at their own memory. Pointers are checked as byte offsets
 * from the pixmap's base.
 */
#include "pixels/CPixBuffer.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "core/CRectL.h"
#include "pixels/CPixels.h"

namespace Dravon {
namespace {

CRectL BoundsOf(CPixels const& pixels)
{
    CRectL bounds;
    pixels.GetBounds(bounds);
    return bounds;
}

// The descriptor of the whole pixmap, entry by entry.
void ExpectWhole(CPixBuffer const& buffer)
{
    CMemoryPixmap const& pixmap = buffer.GetPixmap();
    CPixels const& pixels = buffer.GetPixels();
    EXPECT_EQ(BoundsOf(pixels), pixmap.Bounds());
    EXPECT_EQ(pixels.GetRowBytes(), pixmap.GetRowBytes());
    ASSERT_EQ(pixels.GetPlaneCount(), pixmap.GetPlanes());
    // Planes follow one another without a gap, so plane p starts p times height times row bytes
    // after the base. A failed assertion above leaves only this helper, and the calling test goes
    // on.
    for (int p = 0; p < pixmap.GetPlanes(); ++p)
        EXPECT_EQ(pixels.GetPtr(p), pixmap.Base() + p * pixmap.GetHeight() * pixmap.GetRowBytes()) << "plane " << p;
}

TEST(CPixBuffer, EachConstructorDescribesItsWholePixmap)
{
    CPixBuffer const empty(8, 2, 4, 0);
    CPixBuffer const sized(16, 5, 3, 2, 4, 0);
    CPixBuffer const placed(8, -3, 7, 6, 4, 3, 1, 64);
    CPixBuffer const bounded(CRectL(10, 20, 14, 23), 32, 1, 4, 0);
    for (CPixBuffer const* buffer : {&empty, &sized, &placed, &bounded})
        ExpectWhole(*buffer);
    // Origin and size become edges: -3 plus 6 is 3, and 7 plus 4 is 11.
    EXPECT_EQ(BoundsOf(placed.GetPixels()), CRectL(-3, 7, 3, 11));
    EXPECT_EQ(BoundsOf(bounded.GetPixels()), CRectL(10, 20, 14, 23));
}

TEST(CPixBuffer, ChangesOfSizeAndOriginKeepTheDescriptorInStep)
{
    CPixBuffer buffer(8, 2, 4, 0);
    buffer.SetBounds(CRectL(5, 6, 15, 10));
    ExpectWhole(buffer);
    buffer.SetSize(CPointL(30, 40));
    ExpectWhole(buffer);
    // SetSize keeps the origin at (5, 6), so 30 x 40 ends at (35, 46).
    EXPECT_EQ(BoundsOf(buffer.GetPixels()), CRectL(5, 6, 35, 46));
    buffer.SetOrigin(CPointL(-1, -2));
    ExpectWhole(buffer);
    buffer.SetEmpty();
    EXPECT_EQ(buffer.GetPixmap().Bounds(), CRectL());
    EXPECT_EQ(buffer.GetPixmap().GetBlockSize(), 0u);
    // An emptied buffer has no planes left in its descriptor, and asking for plane 0 gives null.
    EXPECT_EQ(buffer.GetPixels().GetPlaneCount(), 0);
    EXPECT_EQ(buffer.GetPixels().GetPtr(0), nullptr);
}

TEST(CPixBuffer, ResetAndReadjustAimTheDescriptor)
{
    // Eight 8-bit pixels make rows of 8 bytes and 6 rows make planes of 48. The pixmap spans (10,
    // 20, 18, 26), and the rectangles below are in these coordinates, not relative to its corner.
    CPixBuffer buffer(8, 10, 20, 8, 6, 3, 4, 0);
    unsigned char* const base = buffer.GetPixmap().Base();
    int const rowBytes = buffer.GetPixmap().GetRowBytes();
    long const planeBytes = buffer.GetPixmap().GetPlaneBytes();

    buffer.Reset(CRectL(12, 21, 30, 40)); // clipped to (12, 21, 18, 26)
    EXPECT_EQ(BoundsOf(buffer.GetPixels()), CRectL(12, 21, 18, 26));
    EXPECT_EQ(buffer.GetPixels().GetPlaneCount(), 3);
    // The corner (12, 21) is one row down and 2 pixels in, so plane 1 starts at 48 + 8 + 2 = 58.
    EXPECT_EQ(buffer.GetPixels().GetPtr(1), base + planeBytes + rowBytes + 2);

    // Five planes from plane 1 on are cut to the two that exist. GetPtr counts from the first
    // plane described, so index 0 now gives the pointer that index 1 gave before.
    buffer.Readjust(1, 5); // the same rectangle, planes 1 and 2
    EXPECT_EQ(BoundsOf(buffer.GetPixels()), CRectL(12, 21, 18, 26));
    EXPECT_EQ(buffer.GetPixels().GetFirstPlane(), 1);
    EXPECT_EQ(buffer.GetPixels().GetPlaneCount(), 2);
    EXPECT_EQ(buffer.GetPixels().GetPtr(0), base + planeBytes + rowBytes + 2);

    buffer.Readjust(CRectL(10, 20, 11, 21), 2, 1);
    EXPECT_EQ(buffer.GetPixels().GetPtr(0), base + 2 * planeBytes);

    // Unlike Readjust with the same kind of arguments, Reset forgets the current rectangle and
    // goes back to the full bounds.
    buffer.Reset(0, 2); // the whole pixmap, planes 0 and 1
    EXPECT_EQ(BoundsOf(buffer.GetPixels()), CRectL(10, 20, 18, 26));
    EXPECT_EQ(buffer.GetPixels().GetPlaneCount(), 2);

    buffer.Reset(CRectL(0, 0, 5, 5)); // outside: empty
    EXPECT_EQ(buffer.GetPixels().GetPlaneCount(), 0);
    EXPECT_EQ(BoundsOf(buffer.GetPixels()), CRectL());
}

TEST(CPixBuffer, MakeFillsACallersDescriptor)
{
    CPixBuffer const buffer(16, 0, 0, 4, 4, 2, 4, 0);
    CPixels pixels;
    buffer.Make(pixels, CRectL(1, 1, 3, 3));
    EXPECT_EQ(BoundsOf(pixels), CRectL(1, 1, 3, 3));
    EXPECT_EQ(pixels.GetPlaneCount(), 2);
    // Without a rectangle the view is the whole pixmap, whatever the caller's descriptor held
    // before.
    buffer.Make(pixels, 1, 1);
    EXPECT_EQ(BoundsOf(pixels), CRectL(0, 0, 4, 4));
    EXPECT_EQ(pixels.GetPtr(0), buffer.GetPixmap().Base() + buffer.GetPixmap().GetPlaneBytes());
    buffer.Make(pixels, CRectL(3, 0, 9, 1), 0, 1);
    EXPECT_EQ(BoundsOf(pixels), CRectL(3, 0, 4, 1));
    // The rectangle starts 3 pixels in, and at 2 bytes each that is an offset of 6.
    EXPECT_EQ(pixels.GetPtr(0), buffer.GetPixmap().Base() + 6);
    // The buffer's own descriptor is untouched.
    ExpectWhole(buffer);
}

// A copy's descriptor used to be the source's, so writing through the copy
// wrote the source's pixels, and kept pointing there once the source died.
TEST(CPixBuffer, ACopyDescribesItsOwnPixels)
{
    auto source = std::make_unique<CPixBuffer>(8, 0, 0, 6, 4, 2, 4, 0);
    std::memset(source->GetPixmap().Base(), 7, source->GetPixmap().GetBlockSize());
    // Narrowed to part of plane 1, so that a copy which simply described its whole pixmap would
    // fail.
    source->Readjust(CRectL(2, 1, 5, 3), 1, 1);

    CPixBuffer copy(*source);
    // Starts with another size, so the assignment has to replace the memory and the descriptor
    // together.
    CPixBuffer assigned(8, 1, 1, 2, 1, 0);
    assigned = *source;
    // Frees the source's pixels before the checks, so the copies must stand on their own memory.
    source.reset();
    for (CPixBuffer* buffer : {&copy, &assigned}) {
        CMemoryPixmap const& pixmap = buffer->GetPixmap();
        CPixels const& pixels = buffer->GetPixels();
        EXPECT_EQ(BoundsOf(pixels), CRectL(2, 1, 5, 3));
        EXPECT_EQ(pixels.GetFirstPlane(), 1);
        ASSERT_EQ(pixels.GetPlaneCount(), 1);
        // Six pixels pad to rows of 8 bytes and 4 rows make 32 per plane, so plane 1 at (2, 1) is
        // at 32 + 8 + 2 = 42.
        EXPECT_EQ(pixels.GetPtr(0), pixmap.Base() + pixmap.GetPlaneBytes() + pixmap.GetRowBytes() + 2);
        EXPECT_EQ(pixels.GetPtr(0)[0], 7);
    }
    // A copy of an empty buffer describes nothing.
    CPixBuffer const empty(8, 1, 4, 0);
    CPixBuffer const emptyCopy(empty);
    EXPECT_EQ(emptyCopy.GetPixels().GetPtr(0), nullptr);
}

} // namespace
} // namespace Dravon
