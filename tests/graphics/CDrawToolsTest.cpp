/*
 * Drives the drawing tools through creation on request, values kept per theme, their replacement
 * after a theme change, and display images that are reused and grown. Tests use the shared service
 * or a subclass with makers of its own, and steer both through the fixture's process, whose theme
 * and highlight colour the values depend on. A theme change by itself destroys nothing; a value is
 * remade when next asked for, so the theme is set before the request. Addresses show whether an
 * object was kept, and a brush record's reference count whether the old one was destroyed.
 */
#include "graphics/CDrawTools.h"

#include <climits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CService.h"
#include "graphics/CRegion.h"
#include "graphics/DrawToolsFixture.h"
#include "pixels/CDisplayPixmap.h"

namespace Dravon {
namespace {

using test::DrawToolsTest;

TEST_F(DrawToolsTest, ServiceIsMadeOnlyWhenAskedAndPushedAgainAfterShutdown)
{
    // This has to come before any request that creates, since an instance, once made, would answer
    // Get(false) too.
    EXPECT_EQ(CDrawTools::Get(false), nullptr);
    CDrawTools::Reset();
    EXPECT_EQ(CDrawTools::Get(false), nullptr) << "a reset makes no instance";

    CDrawTools* const tools = CDrawTools::Get(true);
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(CDrawTools::Get(false), tools);
    EXPECT_EQ(CDrawTools::Get(true), tools);
    // Kept to compare with the stack after the restart: the same service object is expected back,
    // with a new instance behind it.
    CService* const holder = CService::gStack;
    ASSERT_NE(holder, nullptr) << "the service is on the stack";

    DravonDispose();
    EXPECT_EQ(CDrawTools::Get(false), nullptr);
    EXPECT_EQ(CService::gStack, nullptr);
    ASSERT_NE(CDrawTools::Get(true), nullptr);
    EXPECT_EQ(CService::gStack, holder) << "a new instance pushes the service again";
}

TEST_F(DrawToolsTest, ResetEmptiesTheInstance)
{
    CDrawTools& tools = Tools();
    CBrush const face = tools.Brush_3DFace();
    EXPECT_EQ(face.GetData().refCount, 2u);
    CDrawTools::Reset();
    ASSERT_NE(CDrawTools::Get(false), nullptr);
    EXPECT_EQ(face.GetData().refCount, 1u) << "the old instance's values are gone";
    // The test's copy still holds the old record, so that memory cannot have been reused, and
    // sharing would mean the old brush had survived.
    EXPECT_FALSE(Tools().Brush_3DFace().SharesDataWith(face)) << "made afresh";
}

// Each themed kind: the same object while the theme holds; under another
// theme a new one, and the old one destroyed (a brush's count shows it).
TEST_F(DrawToolsTest, ThemedValuesAreKeptPerTheme)
{
    process.SetColorTheme(0);
    CDrawTools& tools = Tools();
    CColor* const color = &tools.Color_3DFace();
    CBrush* const brush = &tools.Brush_3DContent();
    CPen* const pen = &tools.Pen_3DShadow();
    CIcon* const icon = &tools.Icon_Slider2GrooveTop();
    CIconSet* const set = &tools.IconSet_Minus();
    EXPECT_EQ(&tools.Color_3DFace(), color);
    EXPECT_EQ(&tools.Brush_3DContent(), brush);
    EXPECT_EQ(&tools.Pen_3DShadow(), pen);
    EXPECT_EQ(&tools.Icon_Slider2GrooveTop(), icon);
    EXPECT_EQ(&tools.IconSet_Minus(), set);
    EXPECT_EQ(*color, CColor(0xF0F0F0));

    // This copy shares the brush's record, so the count is 2 and falls to 1 when the tools destroy
    // theirs.
    CBrush const kept = *brush;
    EXPECT_EQ(kept.GetData().refCount, 2u);
    process.SetColorTheme(2);
    EXPECT_EQ(tools.Color_3DFace(), CColor(0x535353));
    // The new colour is made before the old one goes, so the two cannot land at one address and
    // the comparison is reliable.
    EXPECT_NE(&tools.Color_3DFace(), color);
    EXPECT_NE(&tools.Brush_3DContent(), brush);
    EXPECT_NE(&tools.Pen_3DShadow(), pen);
    EXPECT_NE(&tools.Icon_Slider2GrooveTop(), icon);
    EXPECT_NE(&tools.IconSet_Minus(), set);
    EXPECT_EQ(kept.GetData().refCount, 1u) << "the brush made under theme 0 is gone";
    EXPECT_EQ(tools.Brush_3DContent().GetData().foreground, CColor(0x4D4D4D));
}

TEST_F(DrawToolsTest, FontsStayWhateverTheTheme)
{
    process.SetColorTheme(0);
    CFont* const font = &Tools().Font_UI();
    CFont* const small = &Tools().Font_UISmallItalic();
    for (int const theme : {1, 2, 3, 9}) {
        process.SetColorTheme(theme);
        EXPECT_EQ(&Tools().Font_UI(), font) << theme;
        EXPECT_EQ(&Tools().Font_UISmallItalic(), small) << theme;
    }
}

// With no current process a value is made as the base process would have
// it: theme 2, highlight colour 0.
TEST_F(DrawToolsTest, WithoutAProcessValuesAreOfTheBaseProcess)
{
    // Both settings differ from the base process's, so a value still taken from this process would
    // show.
    process.SetColorTheme(0);
    process.SetHighlightColor(1);
    EXPECT_EQ(Tools().Color_3DHighlight(), CColor(0xB3CBE7));
    CProcess::SetCurrent(nullptr);
    EXPECT_EQ(Tools().Color_3DHighlight(), CColor(0x333333));
    EXPECT_EQ(Tools().Brush_TabBehind().GetData().foreground, CColor(0x424242));
    CProcess::SetCurrent(&process);
}

// Tools whose makers a test steers: one value restyled, one that fails on
// demand, one that looks at the value it replaces.
class SteeredTools : public CDrawTools {
public:
    CColor* Make_Color_3DFace() override { return new CColor(0x123456); }
    CColor* Make_Color_Divider() override
    {
        if (fail)
            throw std::runtime_error("no divider");
        return CDrawTools::Make_Color_Divider();
    }
    CBrush* Make_Brush_3DShadow() override
    {
        if (replaced)
            seenBeforeReplacing = replaced->GetData().foreground;
        return CDrawTools::Make_Brush_3DShadow();
    }

    bool fail = false;
    // Points at an entry the tools own; while it is null, as during the first request, the maker
    // skips the look.
    CBrush const* replaced = nullptr;
    // No test expects this colour, so it would show up if the maker never read the old brush.
    CColor seenBeforeReplacing = 0xDEAD;
};

TEST_F(DrawToolsTest, AMakerCanRestyleOneValue)
{
    SteeredTools tools;
    EXPECT_EQ(tools.Color_3DFace(), CColor(0x123456));
    EXPECT_EQ(tools.Brush_3DFace().GetData().foreground, CColor(0x123456)) << "the brush reads the colour";
    EXPECT_EQ(tools.Brush_WindowFace().GetData().foreground, CColor(0x123456));
    EXPECT_EQ(tools.Color_3DContent(), CColor(0x4D4D4D));
}

TEST_F(DrawToolsTest, AFailingMakerLeavesTheEntryAsItWas)
{
    process.SetColorTheme(0);
    SteeredTools tools;
    CColor* const made = &tools.Color_Divider();
    // Makes the entry stale; under theme 0 the kept colour would be returned and the failing maker
    // never called.
    process.SetColorTheme(3);
    tools.fail = true;
    EXPECT_THROW(tools.Color_Divider(), std::runtime_error);
    EXPECT_THROW(tools.Color_ActiveBorder(), std::runtime_error) << "a copy of it fails with it";
    tools.fail = false;
    // A failed call that had already marked the entry as theme 3 would force a new object here.
    process.SetColorTheme(0);
    EXPECT_EQ(&tools.Color_Divider(), made) << "still the value of theme 0";
    EXPECT_EQ(*made, CColor(0xD9D9D9));
}

// The old value lives until the new one is made, so a maker may read it.
TEST_F(DrawToolsTest, TheReplacedValueOutlivesItsMaker)
{
    process.SetColorTheme(1);
    SteeredTools tools;
    // The pointer is still null while this first brush is made, so the maker's look happens at the
    // second request.
    tools.replaced = &tools.Brush_3DShadow();
    process.SetColorTheme(3);
    EXPECT_NE(&tools.Brush_3DShadow(), tools.replaced);
    EXPECT_EQ(tools.seenBeforeReplacing, CColor(0x888888));
}

// What a display image is after each request in turn: its bounds, its
// origin and its clip.
TEST_F(DrawToolsTest, DisplayImagesOnlyGrow)
{
    // The rows build on each other, so their order matters. In the second, 300 exceeds the width
    // of 128 and becomes 304, while 50 fits the height of 128, which stays. The fourth asks for a
    // height of 200 and gets 204, still 304 wide, and the last row keeps that 304 x 204 at its new
    // origin.
    struct Step {
        char const* name;
        CRectL request;
        CRectL bounds;
    } const steps[] = {
        {"a small request makes the 128 x 128 minimum", {5, 7, 15, 17}, {5, 7, 133, 135}},
        {"a wider one grows the width, 4 pixels beyond", {0, 0, 300, 50}, {0, 0, 304, 128}},
        {"a smaller one only moves the image", {-20, 30, 80, 130}, {-20, 30, 284, 158}},
        {"a taller one grows the height, keeping the width", {1, 2, 11, 202}, {1, 2, 305, 206}},
        {"a negative extent counts as 0", {50, 50, 10, -90}, {50, 50, 354, 254}},
    };
    CImage* first = nullptr;
    for (Step const& step : steps) {
        SCOPED_TRACE(step.name);
        CImage* const image = Tools().RGBDisplayImage(step.request);
        ASSERT_NE(image, nullptr);
        if (!first)
            first = image;
        EXPECT_EQ(image, first);
        CRectL bounds;
        image->GetBounds(bounds);
        EXPECT_EQ(bounds, step.bounds);
        EXPECT_EQ(image->GetOrigin(), CPointL(step.request.left, step.request.top));
        CRegion clip;
        image->GetClipRegion(clip);
        // The clip is the request, not the larger bounds, so drawing stays out of the image's
        // spare pixels.
        EXPECT_TRUE(clip.Equals(CRegion(step.request))) << testing::PrintToString(clip);
        EXPECT_NE(image->GetOSPort(), nullptr) << "the image can be drawn into";
    }
}

TEST_F(DrawToolsTest, FourImagesOfTheirOwnKinds)
{
    CRectL const rect(0, 0, 10, 10);
    struct Image {
        char const* name;
        CImage* image;
        EImageFormat format;
        int depth;
    } const images[] = {
        {"RGB", Tools().RGBDisplayImage(rect), kImageFormatRGB, 32},
        {"grey", Tools().GrayDisplayImage(rect), kImageFormatGray, 8},
        {"view", Tools().ViewDisplayImage(rect), kImageFormatRGB, 32},
        {"copy", Tools().CopyDisplayImage(rect), kImageFormatRGB, 32},
    };
    for (Image const& image : images) {
        SCOPED_TRACE(image.name);
        EXPECT_EQ(image.image->GetFormat(), image.format);
        EXPECT_EQ(image.image->GetDepth(), image.depth);
        EXPECT_EQ(image.image->GetPixmap()->GetPixBits(), image.depth);
        // Three of the images share format and depth, so the pointers have to tell them apart.
        for (Image const& other : images)
            EXPECT_TRUE(&other == &image || other.image != image.image);
    }
}

// Sizes are worked out without overflowing; an image the coordinates cannot
// hold fails as an allocation does, and what was there stays usable.
TEST_F(DrawToolsTest, DisplayImagesAtTheEndsOfTheCoordinateRange)
{
    // The extent is 4294967295, which no int holds; wrapped it would be -1, count as 0 and pass as
    // a 128 x 128 image instead of failing.
    CRectL const everything(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_THROW(Tools().GrayDisplayImage(everything), CException);
    CImage* const image = Tools().GrayDisplayImage(CRectL(0, 0, 10, 10));
    ASSERT_NE(image, nullptr) << "a failed first request leaves the field empty";
    EXPECT_THROW(Tools().GrayDisplayImage(everything), CException);
    EXPECT_EQ(Tools().GrayDisplayImage(CRectL(0, 0, 1, 1)), image);
    CRectL bounds;
    image->GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL(0, 0, 128, 128));
    EXPECT_NE(image->GetOSPort(), nullptr) << "a failed growth keeps the contexts";

    CImage* const corner = Tools().ViewDisplayImage(CRectL(INT_MAX, INT_MAX, INT_MIN, INT_MIN));
    ASSERT_NE(corner, nullptr);
    // Read from the pixmap, since the right edge, INT_MAX + 128, lies outside the coordinate
    // range.
    EXPECT_EQ(corner->GetPixmap()->GetWidth(), 128) << "the negative extents count as 0";
    EXPECT_EQ(corner->GetOrigin(), CPointL(INT_MAX, INT_MAX));
    EXPECT_EQ(Tools().ViewDisplayImage(CRectL(INT_MIN, INT_MIN, INT_MIN + 5, INT_MIN + 5)), corner)
        << "moved from one end of the range to the other";
    EXPECT_EQ(corner->GetOrigin(), CPointL(INT_MIN, INT_MIN));
}

} // namespace
} // namespace Dravon
