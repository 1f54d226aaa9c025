// Icon buttons: the picture of the state, centred and moved by the offset,
// the size it measures, and the click it reports.

#include "controls/CIconButton.h"

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "controls/BundleArtwork.h"
#include "controls/ButtonFixtures.h"
#include "core/CKeyboardMod.h"
#include "windows/CMouseState.h"
#include "windows/CNonPollingTracker.h"
#include "windows/EventIDs.h"

namespace Dravon {
namespace {

using test::CommandRoot;

class CIconButtonTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        root = std::make_unique<CommandRoot>(60, 40);
    }
    void TearDown() override
    {
        root.reset();
        test::UITest::TearDown();
    }

    // A button over (10, 10, 29, 28) of the root with the plus badge, 12 x
    // 12, whose centre (9, 9) moves 2 right: the badge covers (15 ... 26,
    // 13 ... 24) of the root, its sign's middle at (21, 19).
    CIconButton* Button()
    {
        return new CIconButton(*root, CRectL(10, 10, 29, 28), 0, 0, CObjID("Test/Plus"), CIconSet("ZoomPlus.png"),
                               CPointL(2, 0), kButtonStyle_None, kPushButton, kButtonOff);
    }

    std::uint32_t Drawn(int x, int y)
    {
        root->InvalidateAll();
        root->Display();
        return root->Raster().At(x, y);
    }

    test::BundleArtwork artwork;
    std::unique_ptr<CommandRoot> root;
};

// The sign is white on the normal badge and light grey on the pressed one;
// a disabled button dims it; left of the badge lies what is behind.
TEST_F(CIconButtonTest, DrawsTheStatesPictureAboutItsCentre)
{
    CIconButton* const button = Button();
    std::uint32_t const behind = Drawn(12, 19);
    EXPECT_EQ(Drawn(21, 19), 0xFFFFFFFFu);
    EXPECT_EQ(Drawn(14, 19), behind) << "left of the badge";
    EXPECT_NE(Drawn(15, 19), behind) << "the badge's left edge";

    button->SetState(kButtonOff, CCustomButton::kPressed, true);
    EXPECT_EQ(Drawn(21, 19), 0xFFE6E6E6u);
    button->SetState(kButtonOff, 0, true);
    button->Disable();
    EXPECT_NE(Drawn(21, 19), 0xFFFFFFFFu);

    // A new offset moves it.
    button->Enable();
    button->SetIconOffset(CPointL(-2, 0), true);
    EXPECT_EQ(Drawn(17, 19), 0xFFFFFFFFu);
    EXPECT_EQ(Drawn(24, 19), behind);
}

// Its size is the icon's plus the empty face's outsets (2 each side);
// outside a parent that keeps the font scale for its reserved children it
// does not scale. A press released over it reports a click with the
// press's modifiers and time.
TEST_F(CIconButtonTest, MeasuresItsIconAndReportsClicks)
{
    CIconButton* const button = Button();
    EXPECT_EQ(button->GetMinSize(), CPointL(16, 16));
    EXPECT_TRUE(button->ReservedQuery());
    EXPECT_TRUE(button->NoScaleUIForFont()) << "a plain root keeps no font scale for it";
    EXPECT_EQ(&button->GetBestIconSet(), &button->GetIcon());

    CMouseClick const click(CPointD(5, 5), CKeyboardMod(0x100), 3.0, kID_PrimaryButton);
    auto const press = [&] {
        button->Click(click);
        if (auto const tracker = CNonPollingTracker::gNonPollingTracker)
            tracker->HaltTracker(false);
    };
    press();
    ASSERT_EQ(root->commands.size(), 1u);
    EXPECT_EQ(root->commands[0].id, CObjID("Test/Plus"));
    EXPECT_EQ(root->commands[0].modifiers, 0x100u);
    EXPECT_EQ(root->commands[0].time, 3.0);
    button->Disable();
    press();
    EXPECT_EQ(root->commands.size(), 1u) << "disabled, nothing";
}

} // namespace
} // namespace Dravon
