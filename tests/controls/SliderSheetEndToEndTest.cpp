#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "controls/CAngleSlider.h"
#include "controls/CVeltranoSlider.h"
#include "controls/SliderFixtures.h"
#include "graphics/CDrawTools.h"
#include "graphics/CRegion.h"
#include "pixels/ColourConversion.h"
#include "views/CViewState.h"

namespace Dravon {
namespace {

using test::ArgbRaster;
using test::RecordingRoot;

// A skinned slider drawn by the custom slider's own scheme: the indicator
// through DrawIndicator's button images, the track through DrawTrack's
// groove images, then the background.
class ImageSlider : public CVeltranoSlider {
public:
    using CVeltranoSlider::CVeltranoSlider;
    void Draw(CViewState const& state) override { CCustomSlider::Draw(state); }
};

constexpr std::uint32_t Opaque(std::uint32_t rgb) { return 0xFF000000u | rgb; }

class SliderSheetEndToEndTest : public test::UITest {
protected:
    test::BundleArtwork artwork;
};

// A sheet of sliders in a window, as a person sees them:
//
//   top left     the skinned slider with an HSV hue gradient and a tick at
//                50, the plain skinned slider, a large one, a disabled one
//   below        the button and groove images of the three looks (block
//                with its fill stripe, third look flipped, standard)
//   right        two vertical sliders (skin, images)
//   bottom       three dials: 25 of 0 ... 100 (up), the same clockwise
//                (down), and 75 on a half arc
TEST_F(SliderSheetEndToEndTest, SkinnedAndAngleSlidersDrawIntoTheWindow)
{
    RecordingRoot root(260, 200, 100, 100);
    auto* const hue = new CVeltranoSlider(root, CRectL(10, 10, 210, 22), 0, 0, CObjID(), kControlSize_Normal,
                                          kControlOrient_Horizontal, kTicks_OneLoc, 50, 30, 0, 100);
    hue->SetFill(kSliderFill_GradientHSV, 0x0000FFFF, 0x00FFFFFF, nullptr, nullptr, true);
    new CVeltranoSlider(root, CRectL(10, 30, 210, 42), 0, 0, CObjID(), 70, 0, 100);
    new CVeltranoSlider(root, CRectL(10, 48, 210, 64), 0, 0, CObjID(), kControlSize_Large, kControlOrient_Default,
                        40, 0, 100);
    auto* const disabled = new CVeltranoSlider(root, CRectL(10, 70, 210, 82), 0, 0, CObjID(), 60, 0, 100);
    disabled->Disable();
    auto* const block = new ImageSlider(root, CRectL(10, 88, 210, 104), 0, 0, CObjID(), kSlider_Block,
                                        kControlSize_Normal, kControlOrient_Default, kTicks_None, 0, 50, 0, 100);
    block->SetFill(kSliderFill_GradientRGB, 0x000040C0, 0x00C04000, nullptr, nullptr, true);
    new ImageSlider(root, CRectL(10, 110, 210, 122), 0, 0, CObjID(), kSlider_Dunmere, kControlSize_Normal,
                    kControlOrient_Down, kTicks_None, 0, 20, 0, 100);
    new ImageSlider(root, CRectL(10, 128, 210, 140), 0, 0, CObjID(), kSlider_Standard, kControlSize_Normal,
                    kControlOrient_Default, kTicks_None, 0, 80, 0, 100);
    auto* const upright = new CVeltranoSlider(root, CRectL(222, 10, 234, 140), 0, 0, CObjID(), kControlSize_Normal,
                                              kControlOrient_Vertical, 25, 0, 100);
    upright->SetFill(kSliderFill_GradientRGB, 0x00FFFFFF, 0x00000000, nullptr, nullptr, true);
    new ImageSlider(root, CRectL(240, 10, 252, 140), 0, 0, CObjID(), kSlider_Standard, kControlSize_Normal,
                    kControlOrient_Vertical, kTicks_None, 0, 75, 0, 100);
    new CAngleSlider(root, CRectL(10, 150, 46, 186), 0, 0, CObjID(), 0, 0, 360, 25, 0, 100);
    new CAngleSlider(root, CRectL(60, 150, 96, 186), 0, 0, CObjID(), CAngleSlider::kClockwise, 0, 360, 25, 0, 100);
    new CAngleSlider(root, CRectL(110, 150, 146, 186), 0, 0, CObjID(), 0, 0, 180, 75, 0, 100);
    root.Activate();
    root.InvalidateAll();
    root.Display();
    ArgbRaster const raster = root.Raster();

    // The hue gradient: red at its start (the fill runs from x 14), and a
    // different hue further on; the tick at 50 of 0 ... 100 (x 10 + 6 +
    // 94) in the shadow colour above the track.
    unsigned char red = 0, green = 255, blue = 255;
    HSVToRGB_8(red, green, blue);
    EXPECT_EQ(raster.At(10 + 4, 10 + 7), Opaque(red << 16 | green << 8 | blue));
    EXPECT_NE(raster.At(10 + 150, 10 + 7), Opaque(0xFF0000));
    std::uint32_t const shadow = Opaque(CDrawTools::Get(true)->Color_3DShadow().Get() & 0xFFFFFF);
    EXPECT_EQ(raster.At(10 + 6 + 94, 10 + 1), shadow);
    // The block indicator at 50 (position 4 + 96 of 4 ... 195) shows its
    // stripe (x p - 1 ... p + 2, y 2 ... 12 from the top) in the gradient's
    // colour there, over the track.
    int const p = 10 + 4 + 96;
    block->CalculateFillColor(96.0 / 191.0, red, green, blue);
    for (int y : {88 + 2, 88 + 7, 88 + 11})
        EXPECT_EQ(raster.At(p, y), Opaque(red << 16 | green << 8 | blue)) << y;
    // The dials' hands: up from the centre of the first, down in the second.
    // centred at (28, 168) and (78, 168), radius (18 - 1) * 0.6.
    std::uint32_t const background = raster.At(28, 168);
    EXPECT_NE(raster.At(28, 158), background);
    EXPECT_EQ(raster.At(28, 178), background) << "nothing below the first centre";
    EXPECT_NE(raster.At(78, 178), background);
    EXPECT_EQ(raster.At(78, 158), background);

    EXPECT_TRUE(test::MatchesApprovedPicture(raster, std::string(DRAVON_TEST_INPUTS) + "/slider-sheet.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/slider-sheet.png"));
}

} // namespace
} // namespace Dravon
