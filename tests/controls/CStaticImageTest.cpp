// Static images: the picture centred in the frame's interior for the pane's
// state, the size they measure in code and in layouts, and their scaling.

#include "controls/CStaticImage.h"

#include <climits>
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "controls/BundleArtwork.h"
#include "core/CProcess.h"
#include "layout/CExpressView.h"
#include "plat/testing/Theme.h"
#include "support/FreshProcess.h"
#include "support/WindowRoot.h"
#include "windows/CMouseState.h"
#include "windows/EventIDs.h"

namespace Dravon {
namespace {

// The theme metric of the primary group's frame thickness.
constexpr unsigned int kPrimaryGroupMetric = 61;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

class CStaticImageTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        // A primary group's frame is 2 wide on every side.
        plat::testing::SetThemeMetric(kPrimaryGroupMetric, 2);
        root = std::make_unique<test::WindowRoot>(80, 60);
        root->Activate();
    }
    void TearDown() override
    {
        root.reset();
        test::UITest::TearDown();
    }

    std::uint32_t Drawn(int x, int y)
    {
        root->InvalidateAll();
        root->Display();
        return root->Raster().At(x, y);
    }

    // The size a layout gives its image.
    CPointL SizeOf(char const* layout)
    {
        auto* const image = dynamic_cast<CStaticImage*>(MakeLyxaPane(layout, *root, nullptr));
        EXPECT_NE(image, nullptr) << layout;
        if (image == nullptr)
            return CPointL();
        CRectL frame;
        image->GetEnclosureView(frame);
        delete image;
        return CPointL(frame.Width(), frame.Height());
    }

    plat::testing::ScopedThemeMetrics metrics;
    test::BundleArtwork artwork;
    std::unique_ptr<test::WindowRoot> root;
};

// The plus badge, 12 x 12, in an image at (10, 10, 30, 30) whose bands of 6
// leave an interior of 8 x 8 at (16, 16): it overhangs 2 on every side,
// from 14 to 26, its white sign 8 long from 16 to 24 across row 20.
TEST_F(CStaticImageTest, CentresTheStatesPictureInTheInterior)
{
    auto* const image = new CStaticImage(*root, CRectL(10, 10, 30, 30), CRectL(6, 6, 6, 6), 0, 0, CObjID(),
                                         CIconSet("ZoomPlus.png"), kFrameSolidGray);
    for (int const x : {16, 20, 23})
        EXPECT_EQ(Drawn(x, 20), kWhite) << x;
    EXPECT_NE(Drawn(15, 20), kWhite);
    EXPECT_NE(Drawn(24, 20), kWhite);
    // Up and down alike.
    EXPECT_EQ(Drawn(20, 16), kWhite);
    EXPECT_EQ(Drawn(20, 23), kWhite);
    EXPECT_NE(Drawn(20, 24), kWhite);

    image->Disable();
    std::uint32_t const disabled = Drawn(20, 20);
    EXPECT_NE(disabled, kWhite) << "the disabled picture";
    image->Enable();
    root->Deactivate();
    EXPECT_NE(Drawn(20, 20), kWhite) << "the inactive picture";
    root->Activate();

    // A new icon draws: the minus has no upright.
    image->SetIcon(CIconSet("ZoomMinus.png"), true);
    EXPECT_EQ(Drawn(20, 20), kWhite);
    EXPECT_NE(Drawn(20, 16), kWhite);
}

// In code its size is the icon's and the bands, scaled unless it opts out,
// as any image whose parent keeps no font scale for it does.
TEST_F(CStaticImageTest, MeasuresTheIconAndTheBands)
{
    auto* const image = new CStaticImage(*root, CRectL(0, 0, 10, 10), CRectL(5, 1, 0, 0), 0, 0, CObjID(),
                                         CIconSet("ZoomBack.png"), kFramePrimaryGroup);
    EXPECT_TRUE(image->NoScaleUIForFont());
    EXPECT_TRUE(image->ReservedQuery());
    EXPECT_EQ(image->GetInteriorDelta(), CRectL(5, 2, 2, 2));
    EXPECT_EQ(image->GetMinSize(), CPointL(38 + 7, 18 + 4));
    EXPECT_EQ(image->GetDefaultSize(), image->GetMinSize());

    // Without a frame the margins come from the frame size alone; the
    // default interior is 32 x 32.
    struct Case {
        char const* layout;
        CPointL size;
    } const cases[] = {
        {"CStaticImage(icon: 'ZoomPlus.png');", CPointL(32, 32)},
        {"CStaticImage(frame_style: kFramePrimaryGroup, frame_size: 5);", CPointL(42, 42)},
        {"CStaticImage(frame_style: kFramePrimaryGroup, frame_size: 1);", CPointL(36, 36)},
        {"CStaticImage(frame_style: kFrameSolidDark, interior_width: 20, "
         "interior_height: 10);",
         CPointL(22, 12)},
        {"CStaticImage(width: 100, frame_size_top: 3);", CPointL(100, 35)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(SizeOf(c.layout), c.size);
    }
    auto* const fromLayout = dynamic_cast<CStaticImage*>(MakeLyxaPane("CStaticImage(icon: 'ZoomPlus.png', frame_style: "
                                                                      "kFrameSolidDark, frame_size: 4);",
                                                                      *root, nullptr));
    ASSERT_NE(fromLayout, nullptr);
    EXPECT_EQ(fromLayout->GetIcon().Width(), 12);
    EXPECT_EQ(fromLayout->GetFrameStyle(), kFrameSolidDark);
    EXPECT_EQ(fromLayout->GetInset(), CRectL(4, 4, 4, 4));
}

// Frames and interiors as wide as the integers reach saturate the size
// instead of overflowing it, and the image still draws and takes a click.
TEST_F(CStaticImageTest, HugeFramesAndInteriorsSaturateTheSize)
{
    struct Case {
        char const* layout;
        CPointL size;
    } const cases[] = {
        {"CStaticImage(frame_size: 2147483647);", CPointL(INT_MAX, INT_MAX)},
        {"CStaticImage(frame_style: kFramePrimaryGroup, frame_size: 2147483647);", CPointL(INT_MAX, INT_MAX)},
        {"CStaticImage(interior_width: 2147483647, interior_height: 2147483647, frame_size: 1);",
         CPointL(INT_MAX, INT_MAX)},
        {"CStaticImage(interior_width: 2147483647, frame_size_left: 2147483647, frame_size_right: 2147483647);",
         CPointL(INT_MAX, 32)},
        {"CStaticImage(frame_size_top: 1000000000, frame_size_bottom: 1000000000, frame_size_left: 3);",
         CPointL(35, 2000000032)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(SizeOf(c.layout), c.size);
        std::unique_ptr<CView> const image(MakeLyxaPane(c.layout, *root, nullptr));
        ASSERT_NE(image, nullptr);
        Drawn(40, 30);
        CMouseClick const click(CPointD(5, 5), CKeyboardMod(), CSystemTime(1.0), kID_PrimaryButton);
        root->ClickView(click);
    }
}

// At a font scale of 1.25 a layout's sizes grow, given or computed, unless
// the view opts out. The font scale is read once a process and kept, so this
// runs in a process of its own.
TEST_F(CStaticImageTest, ScalesWithTheFont)
{
    test::InFreshProcess([this] {
        class ScaledProcess : public CProcess {
        public:
            ScaledProcess()
                : CProcess(false)
            {
            }
            float GetScaleFactorForFont() const override { return 1.25f; }
        } const process;

        EXPECT_EQ(SizeOf("CStaticImage(width: 100, height: 20);"), CPointL(125, 25));
        EXPECT_EQ(SizeOf("CStaticImage(frame_style: kFramePrimaryGroup);"), CPointL(45, 45));
        EXPECT_EQ(SizeOf("CStaticImage(width: 100, height: 20, view_options: "
                         "kView_NoScaleUIForFont);"),
                  CPointL(100, 20));
        auto* const image = dynamic_cast<CStaticImage*>(
            MakeLyxaPane("CStaticImage(icon: 'ZoomPlus.png', frame_size: 2);", *root, nullptr));
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->NoScaleUIForFont());
        EXPECT_EQ(image->GetMinSize(), CPointL(20, 20)) << "(12 + 4) x 1.25";
    });
}

} // namespace
} // namespace Dravon
