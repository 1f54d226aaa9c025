/*
 * Checks an icon that holds a standard image, a high-resolution image, both or neither, in a
 * counted record that its copies share. Changing an icon must first give it a private record, so
 * many tests keep a copy and check that its planes stay as they were. The plain tests build
 * pixmaps with known samples through Counting and Uniform; the fixture tests load from resources,
 * the icon index and files and compare with labelled planes. Pixmap(1) falls back on the standard
 * image, so HighImage is used where a test must know whether a real high-resolution image exists.
 * The hot spot belongs to the icon object and is not shared with the images.
 */
#include "graphics/CIcon.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CFile.h"
#include "core/CPointL.h"
#include "core/CRectL.h"
#include "core/CString.h"
#include "graphics/IconFixture.h"
#include "pixels/CMemoryPixmap.h"

namespace Dravon {
namespace {

using test::DimmedAlpha;
using CIconTest = test::IconFixture;
using test::Planes;
using test::PlanesOf;

// A pixmap of 8-bit planes whose samples count up from `first`, plane after
// plane, at the given origin.
std::unique_ptr<CMemoryPixmap> Counting(int width, int height, int planes, int first = 0, CPointL origin = {})
{
    auto pixmap = std::make_unique<CMemoryPixmap>(8, width, height, planes, 1, 0);
    pixmap->SetOrigin(origin);
    // The count wraps to 0 after 255. Counting(33, 21, 4) has 2772 samples, for example, so equal
    // values recur in large pixmaps.
    unsigned char value = static_cast<unsigned char>(first);
    // Samples are placed by the pixmap's own plane and row strides, since a row may take more
    // bytes than its width.
    for (int p = 0; p < planes; ++p)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixmap->Base()[p * pixmap->GetPlaneBytes() + y * pixmap->GetRowBytes() + x] = value++;
    return pixmap;
}

// An icon whose standard image is a 4-plane pixmap of these samples in
// every plane.
CIcon Uniform(std::vector<unsigned char> const& samples, int planes = 4)
{
    // The pixmap is one row high and as wide as the sample list, so each plane is filled by one
    // copy and the row stride does not matter.
    auto pixmap = std::make_unique<CMemoryPixmap>(8, int(samples.size()), 1, planes, 1, 0);
    for (int p = 0; p < planes; ++p)
        std::copy(samples.begin(), samples.end(), pixmap->Base() + p * pixmap->GetPlaneBytes());
    return CIcon(std::move(pixmap), nullptr);
}

// The high-resolution image itself: Pixmap(1) falls back on the standard one.
CMemoryPixmap const* HighImage(CIcon const& icon)
{
    // Equal pointers mean either the fallback or no image at all, and both give null. With only a
    // high-resolution image Pixmap(0) is null, the pointers differ and the image is returned.
    return icon.Pixmap(1) != icon.Pixmap(0) ? icon.Pixmap(1) : nullptr;
}

std::pair<int, int> HotSpot(CIcon const& icon)
{
    std::pair<int, int> spot;
    icon.GetHotSpot(spot.first, spot.second);
    return spot;
}

TEST(CIcon, SizesFollowTheStandardImageElseHalfTheHighOne)
{
    struct Row {
        char const* name;
        std::unique_ptr<CMemoryPixmap> standard;
        std::unique_ptr<CMemoryPixmap> high;
        CPointL size;
        CRectL bounds;
    };
    // The rows are not const because the loop moves their pixmaps into the icon, so each row can
    // build only one.
    Row rows[] = {
        {"no images at all", nullptr, nullptr, {0, 0}, {0, 0, 0, 0}},
        {"a standard image", Counting(5, 3, 4, 0, {2, 1}), nullptr, {5, 3}, {2, 1, 7, 4}},
        {"the standard image wins over the high one", Counting(5, 3, 4), Counting(8, 8, 4), {5, 3}, {0, 0, 5, 3}},
        {"only a 33 x 21 high image: halves truncated", nullptr, Counting(33, 21, 4), {16, 10}, {0, 0, 16, 10}},
        {"high bounds halved edge by edge, toward zero", nullptr, Counting(33, 21, 4, 0, {-3, 5}), {16, 10},
         {-1, 2, 15, 13}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        CIcon const icon(std::move(row.standard), std::move(row.high));
        EXPECT_EQ(icon.Width(), row.size.x);
        EXPECT_EQ(icon.Height(), row.size.y);
        EXPECT_EQ(icon.Size(), row.size);
        // Size and bounds are halved separately and can disagree. An origin of (-3, 5) with 33 x
        // 21 pixels has the edges -3, 5, 30 and 26, which halve to -1, 2, 15 and 13: that is 11
        // high, while Height() gives 21 / 2 = 10.
        EXPECT_EQ(icon.Bounds(), row.bounds);
        EXPECT_EQ(HotSpot(icon), std::pair(0, 0));
    }
}

TEST(CIcon, PixmapOfAResolutionFallsBackOnTheStandardImage)
{
    auto standard = Counting(2, 2, 1);
    auto high = Counting(4, 4, 1);
    // The raw pointers are taken before the icon gets ownership. They stay valid while it lives
    // and show that it keeps these very pixmaps and not copies.
    CMemoryPixmap* const standardImage = standard.get();
    CMemoryPixmap* const highImage = high.get();
    CIcon const both(std::move(standard), std::move(high));
    EXPECT_EQ(both.Pixmap(0), standardImage);
    EXPECT_EQ(both.Pixmap(1), highImage);
    EXPECT_EQ(both.Pixmap(2), standardImage) << "only 1 names the high resolution";
    EXPECT_EQ(both.Pixmap(-1), standardImage);

    auto alone = Counting(2, 2, 1);
    CMemoryPixmap* const aloneImage = alone.get();
    CIcon const standardOnly(std::move(alone), nullptr);
    EXPECT_EQ(standardOnly.Pixmap(1), aloneImage);

    // The fallback does not work in the other direction: a high-resolution image never stands in
    // for a missing standard one.
    CIcon const highOnly(nullptr, Counting(4, 4, 1));
    EXPECT_EQ(highOnly.Pixmap(0), nullptr);
    EXPECT_NE(highOnly.Pixmap(1), nullptr);
    EXPECT_EQ(CIcon().Pixmap(1), nullptr);
}

TEST_F(CIconTest, CopiesShareImagesButNotTheHotSpot)
{
    CIcon const cursor("Cursor");
    // The rest of the test means something only if the loaded hot spot is not (0, 0), so a failure
    // here stops it.
    ASSERT_EQ(HotSpot(cursor), std::pair(2, 1));

    CIcon const copy(cursor);
    EXPECT_EQ(copy.Pixmap(0), cursor.Pixmap(0));
    EXPECT_EQ(copy.Pixmap(1), cursor.Pixmap(1));
    EXPECT_EQ(HotSpot(copy), std::pair(0, 0));

    // Assigned the other way, an icon keeps the hot spot it had.
    CIcon assigned(cursor);
    // Built by copying, this icon has the hot spot (0, 0). The next assignment therefore shows
    // that the images change while the target's (2, 1) stays.
    assigned = CIcon(Counting(3, 3, 4), nullptr);
    CIcon withSpot("Cursor");
    withSpot = assigned;
    EXPECT_EQ(HotSpot(withSpot), std::pair(2, 1));
    EXPECT_EQ(withSpot.Pixmap(0), assigned.Pixmap(0));

    // Assigning an icon to itself, or to one sharing its images, keeps them.
    CMemoryPixmap* const image = withSpot.Pixmap(0);
    CIcon& self = withSpot;
    withSpot = self;
    withSpot = assigned;
    EXPECT_EQ(withSpot.Pixmap(0), image);
    // The pointer could stay the same although the samples were lost, so they are also compared
    // with a freshly made pixmap.
    EXPECT_EQ(PlanesOf(withSpot.Pixmap(0)), PlanesOf(Counting(3, 3, 4).get()));
}

TEST(CIcon, ReplacingAndCloningData)
{
    CIcon first(Counting(2, 2, 4), Counting(4, 4, 4));
    // ReplaceData shares the record: its maker gives its own reference back.
    CIcon second;
    // The new record counts one reference for its maker, and ReplaceData adds one for the icon.
    // Once ReleaseData has returned the maker's, the later reads through this pointer depend on
    // the second icon keeping the record alive.
    auto* const shared = new CIconData(Counting(1, 1, 1));
    second.ReplaceData(shared, 1);
    EXPECT_EQ(shared->mRefCount, 2u);
    CIcon::ReleaseData(shared);
    EXPECT_EQ(shared->mRefCount, 1u);
    EXPECT_EQ(second.Pixmap(1), shared->mPixmap.get());
    {
        // The copy adds a reference and its destructor gives it back at the end of the block.
        CIcon third(second);
        EXPECT_EQ(shared->mRefCount, 2u);
    }
    EXPECT_EQ(shared->mRefCount, 1u);

    CIcon copy(first);
    CMemoryPixmap* const standard = first.Pixmap(0);
    // The resolutions are counted separately, so one of them can be made private while the other
    // stays shared. The new image has equal planes at a different address.
    copy._CloneData(1);
    EXPECT_EQ(copy.Pixmap(0), standard) << "only the high resolution was made private";
    EXPECT_NE(copy.Pixmap(1), first.Pixmap(1));
    EXPECT_EQ(PlanesOf(copy.Pixmap(1)), PlanesOf(first.Pixmap(1)));
    // Now the standard image is made private as well; the high one already belongs to this copy
    // alone.
    copy.CloneData();
    EXPECT_NE(copy.Pixmap(0), standard);
    EXPECT_EQ(PlanesOf(copy.Pixmap(0)), PlanesOf(standard));

    // A record no one else holds is not copied.
    CMemoryPixmap* const own = copy.Pixmap(0);
    copy.CloneData();
    EXPECT_EQ(copy.Pixmap(0), own);
}

TEST(CIcon, ClearEmptiesOnlyThisIcon)
{
    CIcon icon(Counting(2, 2, 4), Counting(4, 4, 4));
    CIcon const other(icon);
    // The planes are copied out first, so the comparison does not depend on the pixmap that Clear
    // might have damaged.
    Planes const before = PlanesOf(other.Pixmap(0));
    EXPECT_FALSE(icon.Clear());
    EXPECT_EQ(icon.Pixmap(0), nullptr);
    EXPECT_EQ(icon.Pixmap(1), nullptr);
    EXPECT_EQ(PlanesOf(other.Pixmap(0)), before);
    EXPECT_NE(other.Pixmap(1), nullptr);

    // Here no other icon holds the record, so Clear has to empty the icon without another owner to
    // leave the images to.
    CIcon alone(Counting(2, 2, 4), nullptr);
    alone.Clear();
    EXPECT_EQ(alone.Size(), CPointL(0, 0));
}

// The alpha (plane 3 of four, plane 1 of two) of every sample 0 ... 255 after
// Dim: the amount is the factor times 255 rounded half away from zero, any
// amount outside 0 ... 255 dims nothing.
TEST(CIcon, DimScalesTheAlphaThroughTheBlendTable)
{
    // The sample at index v has the value v, so after dimming index v holds the result for alpha
    // v, and the whole range is covered in one row of pixels.
    std::vector<unsigned char> samples(256);
    for (int v = 0; v < 256; ++v)
        samples[v] = static_cast<unsigned char>(v);
    auto const dimmed = [&](int amount) {
        std::vector<unsigned char> out(256);
        // Adding 127 before the division rounds to the nearest whole number. With amount 102,
        // alpha 3 gives (306 + 127) / 255 = 1 and alpha 4 gives (408 + 127) / 255 = 2, for exact
        // values of 1.2 and 1.6.
        for (int v = 0; v < 256; ++v)
            out[v] = static_cast<unsigned char>((v * amount + 127) / 255);
        return out;
    };
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const infinity = std::numeric_limits<double>::infinity();
    // The ends of the range behave differently: 2.0 x 255 = 510 is held to 255, but a negative
    // factor is ignored altogether. For -0.001 the product is -0.255, which would round to 0 and
    // make the icon fully transparent, so its sign has to count before rounding.
    struct Row {
        char const* name;
        double factor;
        std::vector<unsigned char> alpha;
    } const rows[] = {
        {"0.4: the inactive dimming, amount 102", 0.4, dimmed(102)},
        {"0.5: 127.5 rounds up to 128", 0.5, dimmed(128)},
        {"0: fully transparent", 0.0, dimmed(0)},
        {"1: unchanged", 1.0, samples},
        {"2: amount held to 255", 2.0, samples},
        {"a negative factor dims nothing", -0.5, samples},
        {"a factor barely below zero dims nothing", -0.001, samples},
        {"not a number dims nothing", nan, samples},
        {"infinity dims nothing", infinity, samples},
        {"minus infinity dims nothing", -infinity, samples},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        for (int planes : {4, 2}) {
            // Dim changes the icon in place, so each pass needs a new one; a second Dim would
            // scale alpha that is already scaled.
            CIcon icon = Uniform(samples, planes);
            // A false answer does not mean that nothing happened: the checks below find the
            // standard image dimmed.
            EXPECT_FALSE(icon.Dim(row.factor)) << "no high-resolution image: the high call answers";
            Planes const after = PlanesOf(icon.Pixmap(0));
            EXPECT_EQ(after.back(), row.alpha) << planes << " planes";
            for (int p = 0; p + 1 < planes; ++p)
                EXPECT_EQ(after[p], samples) << "colour plane " << p;
        }
    }
}

TEST(CIcon, DimLeavesImagesWithoutAlphaAlone)
{
    // Images with one or three planes have no alpha plane. Treating their last plane as alpha
    // would change a colour plane instead.
    for (int planes : {1, 3}) {
        SCOPED_TRACE(planes);
        CIcon icon(Counting(3, 2, planes), Counting(6, 4, planes));
        // The answer tells that the high-resolution image exists, not that any sample changed.
        EXPECT_TRUE(icon.Dim(0.4)) << "an image is present";
        EXPECT_EQ(PlanesOf(icon.Pixmap(0)), PlanesOf(Counting(3, 2, planes).get()));
        EXPECT_EQ(PlanesOf(icon.Pixmap(1)), PlanesOf(Counting(6, 4, planes).get()));
    }
    CIcon empty;
    EXPECT_FALSE(empty.Dim(0.4));
    EXPECT_FALSE(empty._Dim(0.4, 0));
}

TEST(CIcon, DimOnASharedIconChangesThisOneOnly)
{
    CIcon original(Counting(4, 2, 4, 100), Counting(8, 4, 4, 10));
    CIcon dimmed(original);
    // Both resolutions are recorded before Dim runs, since each has its own shared record that
    // must be copied before it is written.
    Planes const standard = PlanesOf(original.Pixmap(0));
    Planes const high = PlanesOf(original.Pixmap(1));
    EXPECT_TRUE(dimmed.Dim(0.4));
    EXPECT_EQ(PlanesOf(original.Pixmap(0)), standard);
    EXPECT_EQ(PlanesOf(original.Pixmap(1)), high);
    // DimmedAlpha matches a factor of 0.4, the dimming that icon sets apply to derived inactive
    // and disabled icons.
    EXPECT_EQ(PlanesOf(dimmed.Pixmap(0)), DimmedAlpha(standard));
    EXPECT_EQ(PlanesOf(dimmed.Pixmap(1)), DimmedAlpha(high));
}

// Darken maps the colour samples through trunc(v * factor + 0.5), keeping its
// low 8 bits, and leaves the alpha alone.
TEST(CIcon, DarkenMapsTheColourPlanes)
{
    std::vector<unsigned char> const samples = {0, 1, 2, 100, 128, 200, 255};
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // For -0.5, sample 100 gives -50 + 0.5 = -49.5, cut to -49, whose low byte is 256 - 49 = 207;
    // sample 2 gives -0.5, cut to 0. For the huge factor the low byte of 2^31 - 1 is 255, but
    // sample 0 still gives 0 because its product is 0.
    struct Row {
        char const* name;
        double factor;
        std::vector<unsigned char> colour;
    } const rows[] = {
        {"0.5: 255 to 128, 1 to 1", 0.5, {0, 1, 1, 50, 64, 100, 128}},
        {"1: unchanged", 1.0, samples},
        {"0: black", 0.0, {0, 0, 0, 0, 0, 0, 0}},
        {"2: bright samples wrap (400 -> 144)", 2.0, {0, 2, 4, 200, 0, 144, 254}},
        {"-0.5: small products truncate to 0, others wrap", -0.5, {0, 0, 0, 207, 193, 157, 129}},
        {"huge: the product held to 2^31 - 1", 1e300, {0, 255, 255, 255, 255, 255, 255}},
        {"minus huge: held to -2^31", -1e300, {0, 0, 0, 0, 0, 0, 0}},
        {"not a number: 0", nan, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        for (int planes : {4, 3, 2, 1}) {
            CIcon icon = Uniform(samples, planes);
            // This copy shares the image when Darken runs, so the call has to take a private one
            // before it writes.
            CIcon const untouched(icon);
            icon.Darken(row.factor);
            Planes const after = PlanesOf(icon.Pixmap(0));
            // Only images with two or four planes end in alpha. With one or three planes, all of
            // them are colour and must be darkened.
            int const colourPlanes = planes == 2 || planes == 4 ? planes - 1 : planes;
            for (int p = 0; p < planes; ++p)
                EXPECT_EQ(after[p], p < colourPlanes ? row.colour : samples) << planes << " planes, plane " << p;
            EXPECT_EQ(PlanesOf(untouched.Pixmap(0)).front(), samples) << "a copy keeps its colours";
        }
    }
    CIcon highOnly(nullptr, Counting(2, 1, 4, 100));
    // The answer is for the resolution asked for: there is no standard image, so this call is
    // false and the next one true.
    EXPECT_FALSE(highOnly._Darken(0.5, 0));
    EXPECT_TRUE(highOnly._Darken(0.5, 1));
    // The first plane holds 100 and 101: 50 + 0.5 is cut to 50, and 50.5 + 0.5 gives 51.
    EXPECT_EQ(PlanesOf(highOnly.Pixmap(1))[0], (std::vector<unsigned char>{50, 51}));
}

TEST_F(CIconTest, LoadsResourcesByIDAndNameWithTheirTwins)
{
    struct Row {
        char const* name;
        // The icon is made by a function inside the loop, so that a failure while loading is
        // reported under the row's name.
        std::function<CIcon()> make;
        char const* standard;
        char const* high;
    } const rows[] = {
        {"PNG ID: 'PNGf' and its twin 'HNGf'", [] { return CIcon(short(150)); }, "PNGf 150", "HNGf 150"},
        {"PNG name", [] { return CIcon("Arrow"); }, "PNGf 150", "HNGf 150"},
        {"type and ID", [] { return CIcon('PICn', 130); }, "PICn 130", "HICn 130"},
        {"a high-resolution type loads its standard pair", [] { return CIcon('HICn', 130); }, "PICn 130",
         "HICn 130"},
        {"type and name", [] { return CIcon('PICp', "Full"); }, "PICp 130", nullptr},
        {"no twin in the file", [] { return CIcon('PICn', 128); }, "PICn 128", nullptr},
        {"only the twin", [] { return CIcon(short(152)); }, nullptr, "HNGf 152"},
        {"a 3-plane image", [] { return CIcon("Opaque"); }, "PNGf 153", nullptr},
        {"a missing ID", [] { return CIcon('PICn', 999); }, nullptr, nullptr},
        {"a missing name", [] { return CIcon('PICn', "Nothing"); }, nullptr, nullptr},
        {"a null name", [] { return CIcon('PICn', static_cast<char const*>(nullptr)); }, nullptr, nullptr},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CIcon const icon = row.make();
        EXPECT_EQ(PlanesOf(icon.Pixmap(0)), row.standard ? Expected(row.standard) : Planes());
        // HighImage is needed here, because Pixmap(1) would return the standard image in the rows
        // that expect no twin.
        EXPECT_EQ(PlanesOf(HighImage(icon)), row.high ? Expected(row.high) : Planes());
        EXPECT_EQ(HotSpot(icon), std::pair(0, 0)) << "the resource files hold no hot spots";
    }
}

TEST_F(CIconTest, SettersAnswerWhetherTheStandardImageExists)
{
    CIcon icon('PICn', 128);
    EXPECT_FALSE(icon.SetPNGID(999));
    EXPECT_EQ(icon.Pixmap(0), nullptr) << "a missing ID leaves the icon empty";
    EXPECT_TRUE(icon.SetPNGID(150));
    // The answer is about the standard image only. The icon is not empty, as the next line shows:
    // its size is half that of the high-resolution image.
    EXPECT_FALSE(icon.SetPNGID(152)) << "a high-resolution image alone";
    EXPECT_EQ(icon.Size(), CPointL(16, 10));
    EXPECT_TRUE(icon.SetPNGName("Arrow"));
    EXPECT_FALSE(icon.SetPNGName(nullptr));
    // A null at resolution 1 means that neither image is left, so the null name also removed the
    // pictures of "Arrow".
    EXPECT_EQ(icon.Pixmap(1), nullptr);
    EXPECT_TRUE(icon.SetID('PIND', 129));
    EXPECT_TRUE(icon.SetName('PICr', "Knob"));
    EXPECT_EQ(PlanesOf(icon.Pixmap(0)), Expected("PICr 131"));
}

TEST_F(CIconTest, TwinsAndHotSpotsComeThroughTheIconResourceIndex)
{
    struct Row {
        char const* name;
        std::function<CIcon()> make;
        char const* standard;
        char const* high;
        // The hot spot does not depend on finding a picture: the last row has no image but still
        // gets the family's (3, 4). The name with ".png" reaches the same images as "Cursor" but
        // without a hot spot.
        std::pair<int, int> hotSpot;
    } const rows[] = {
        {"an ID is the family Alpha_ID", [] { return CIcon('PICn', 400); }, "index std 0 400", "index high 0 400",
         {3, 4}},
        {"from its high-resolution type", [] { return CIcon('HICn', 400); }, "index std 0 400", "index high 0 400",
         {3, 4}},
        {"the alternative normal picture", [] { return CIcon('PIND', 400); }, "index std 6 400", nullptr, {3, 4}},
        {"a PNG by name", [] { return CIcon("Cursor"); }, "index std 0 Cursor", "index high 0 Cursor", {2, 1}},
        {"a name ending in .png", [] { return CIcon("Cursor.png"); }, "index std 0 Cursor", "index high 0 Cursor",
         {0, 0}},
        {"a state the family has no image of", [] { return CIcon('PICp', 400); }, nullptr, nullptr, {3, 4}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CIcon const icon = row.make();
        EXPECT_EQ(PlanesOf(icon.Pixmap(0)), row.standard ? Expected(row.standard) : Planes());
        EXPECT_EQ(PlanesOf(HighImage(icon)), row.high ? Expected(row.high) : Planes());
        EXPECT_EQ(HotSpot(icon), row.hotSpot);
    }

    // Loading again starts from (0, 0): a resource without one leaves it there.
    CIcon icon("Cursor");
    EXPECT_TRUE(icon.SetPNGID(150));
    EXPECT_EQ(HotSpot(icon), std::pair(0, 0));
}

TEST_F(CIconTest, DataThatIsNotAPNGThrowsFromTheLoaders)
{
    EXPECT_THROW(CIcon(short(151)), CError);
    EXPECT_THROW(CIcon("Garbage"), CError);
    EXPECT_THROW(LoadModulePNGPixmapByID('PICp', 132), CError);
    // A resource that is missing, or asked for with a null name, gives a null pixmap. Only data
    // that is present but not a PNG throws.
    EXPECT_EQ(LoadModulePNGPixmapByID('PNGf', 999), nullptr);
    EXPECT_EQ(LoadModulePNGPixmapByName('PNGf', nullptr), nullptr);
    std::unique_ptr<CMemoryPixmap> const arrow = LoadModulePNGPixmapByName('PNGf', "Arrow");
    EXPECT_EQ(PlanesOf(arrow.get()), Expected("PNGf 150"));

    // Starts with a loaded picture, so the null afterwards shows that code catching the error is
    // left with an empty icon and not the old one.
    CIcon icon('PICn', 128);
    EXPECT_THROW(icon.SetPNGID(151), CError);
    EXPECT_EQ(icon.Pixmap(0), nullptr) << "cleared before loading";
}

TEST_F(CIconTest, FilesAndPaths)
{
    std::string const png = WriteLooseFile("arrow.png", Png("PNGf 150"));
    std::string const text = WriteLooseFile("notes.png", {'n', 'o', 't', 'e', 's'});
    // A colour type PNG does not define (5) decodes to no image.
    test::PngBytes const header = test::HeaderData(2, 2, 8, 5);
    // The chunks are well formed, so the colour type is the only thing wrong. The data is two rows
    // of three bytes: a filter byte and two one-byte samples each.
    std::string const undefined = WriteLooseFile(
        "undefined.png", test::JoinChunks({test::MakeChunk("IHDR", header),
                                           test::MakeChunk("IDAT", test::Deflate(test::PngBytes(2 * 3, 0))),
                                           test::MakeChunk("IEND", {})}));

    CIcon const fromPath{CString(png.c_str())};
    EXPECT_EQ(PlanesOf(fromPath.Pixmap(0)), Expected("PNGf 150"));
    CIcon const fromFile{CFile(CString(png.c_str()))};
    EXPECT_EQ(PlanesOf(fromFile.Pixmap(0)), Expected("PNGf 150"));
    EXPECT_EQ(fromFile.Pixmap(1), fromFile.Pixmap(0)) << "no high-resolution image";

    struct Row {
        char const* name;
        std::string path;
        // Only the value 1 stores the picture as the high-resolution image. The same 7 x 3 file
        // then reports a size of 3 x 1, since both sides are halved and cut.
        ResourceIconResolution resolution;
        bool decoded;
        CPointL size;
    } const rows[] = {
        {"a PNG at standard resolution", png, 0, true, {7, 3}},
        {"a PNG as the high-resolution image", png, 1, true, {3, 1}},
        {"any other resolution is the standard one", png, 3, true, {7, 3}},
        {"not a PNG", text, 0, false, {0, 0}},
        {"an undefined colour type", undefined, 0, false, {0, 0}},
        {"no such file", png + ".missing", 0, false, {0, 0}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // The icon begins with a picture, so the zero sizes in the failing rows show that SetPath
        // clears it even when the file is missing.
        CIcon icon('PICn', 128);
        // Unlike SetPNGID, which answers for the standard image, SetPath is also true when it has
        // filled only the high-resolution one.
        EXPECT_EQ(icon.SetPath(CString(row.path.c_str()), row.resolution), row.decoded);
        EXPECT_EQ(icon.Size(), row.size);
        EXPECT_EQ(icon.Pixmap(0) != nullptr, row.decoded && row.resolution != 1);
        EXPECT_EQ(HighImage(icon) != nullptr, row.decoded && row.resolution == 1);
        if (!row.decoded)
            EXPECT_EQ(CIcon(CString(row.path.c_str())).Pixmap(1), nullptr) << "the constructor does not throw";
    }
    CIcon icon;
    EXPECT_FALSE(icon.SetFile(CFile(CString(text.c_str())), 0));
}

} // namespace
} // namespace Dravon
