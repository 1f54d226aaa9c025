// The native control host: where the platform control sits, how it follows
// the pane's state, its title and font, and what a host without a control
// does.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "controls/ButtonFixtures.h"
#include "controls/CSystemControl.h"
#include "layout/CExpressView.h"
#include "core/CProcess.h"
#include "plat/gfx/BitmapContext.h"
#include "plat/testing/Graphics.h"
#include "plat/theme/Drawing.h"
#include "plat/ui/Window.h"
#include "views/CViewState.h"
#include "windows/CMouseState.h"

namespace Dravon {
namespace {

using test::CommandRoot;
using test::SystemFontOf;
using test::TestSystemButton;

class CSystemControlTest : public test::UITest {};

// A host whose control sits further inside its frame, that may draw the
// old way, and whose control counts its draws.
class InsetHost : public CSystemControl {
public:
    class Counting : public plat::ui::Button {
    public:
        Counting() : plat::ui::Button(plat::ui::Rect(), std::string()) {}
        int draws = 0;
        void drawRect(plat::ui::Rect) override { ++draws; }
    };

    InsetHost(CView& parent, CRectL const& frame, CRectL const& outset, CRectL const& inset, bool legacy = false)
        : CSystemControl(parent, frame, outset, 0, 0, CObjID(), SystemFontOf(13)), mInset(inset), mLegacy(legacy)
    {
        SetControl(std::make_shared<Counting>());
        InitializeControl();
        AdjustView(CRectL());
    }
    void InsetToControl(CRectL& inset) const override { inset = mInset; }
    bool IsUsingLegacyUIUpdatePath() const override { return mLegacy; }
    Counting& Native() const { return *static_cast<Counting*>(GetControl()); }

private:
    CRectL mInset;
    bool mLegacy;
};

plat::ui::Rect RectOf(int left, int top, int right, int bottom)
{
    return {{double(left), double(top)}, double(right - left), double(bottom - top)};
}

// The pane is the control's frame grown by the outset; the control sits at
// the pane's place in the window shrunk by the outset and the inner
// margins, never inverted; the frame the pane reports is the control's.
TEST_F(CSystemControlTest, TheControlSitsInsideThePanesFrameInWindowCoordinates)
{
    CommandRoot root(300, 200);
    auto* const group = new CPane(root, CRectL(40, 30, 240, 180), 0, 0, CObjID());
    auto* const host = new InsetHost(*group, CRectL(20, 10, 120, 40), CRectL(6, 6, 6, 6), CRectL(2, 3, 4, 5));
    CRectL frame;
    host->CPane::GetEnclosureView(frame);
    EXPECT_EQ(frame, CRectL(14, 4, 126, 46));
    host->GetEnclosureView(frame);
    EXPECT_EQ(frame, CRectL(20, 10, 120, 40));
    EXPECT_EQ(host->Native().frame(), RectOf(62, 43, 156, 65));
    EXPECT_TRUE((host->GetBinding().Get() & CView::kBind_PortCoordinates) != 0);
    EXPECT_TRUE((host->GetState().Get() & CView::kStateInvalidOnActivate) != 0);

    // Moving the pane moves the control with it.
    host->ChangeEnclosureView(CRectL(10, 5, 10, 5));
    EXPECT_EQ(host->Native().frame(), RectOf(72, 48, 166, 70));

    // Narrower and lower than its margins: no size, never a negative one.
    auto* const thin = new InsetHost(root, CRectL(0, 0, 4, 4), CRectL(6, 6, 6, 6), CRectL(2, 3, 4, 5));
    EXPECT_EQ(thin->Native().frame(), RectOf(2, 3, 2, 3));
    // Partly outside the window, the control shows what of it can be seen;
    // wholly outside, nothing: hidden.
    auto* const cut = new InsetHost(root, CRectL(280, 10, 340, 30), CRectL(), CRectL());
    EXPECT_FALSE(cut->Native().isHidden());
    auto* const out = new InsetHost(root, CRectL(300, 10, 340, 30), CRectL(), CRectL());
    EXPECT_TRUE(out->Native().isHidden());
    EXPECT_FALSE(host->Native().isHidden());
    EXPECT_EQ(host->Native().window(), root.GetOSWindow());
}

// The control follows the pane: hidden with it, placed again when shown,
// disabled with it, and disabled while its window is inactive; activation
// enables it again only when the pane is able.
TEST_F(CSystemControlTest, TheControlFollowsThePanesState)
{
    CommandRoot root(300, 200);
    auto* const host = new InsetHost(root, CRectL(20, 20, 120, 40), CRectL(), CRectL());
    plat::ui::Button& native = host->Native();
    EXPECT_TRUE(native.isEnabled());

    host->Hide();
    EXPECT_TRUE(native.isHidden());
    host->ChangeEnclosureView(CRectL(10, 0, 10, 0));
    EXPECT_TRUE(native.isHidden()) << "placed while hidden, still hidden";
    host->Show();
    EXPECT_FALSE(native.isHidden());
    EXPECT_EQ(native.frame(), RectOf(30, 20, 130, 40));

    root.Deactivate();
    EXPECT_FALSE(native.isEnabled());
    root.Activate();
    EXPECT_TRUE(native.isEnabled());

    host->Disable();
    EXPECT_FALSE(native.isEnabled());
    root.Deactivate();
    root.Activate();
    EXPECT_FALSE(native.isEnabled()) << "a disabled pane's control stays disabled";
    host->Enable();
    EXPECT_TRUE(native.isEnabled());

    // Invalidating the host marks only the control.
    native.setNeedsDisplay(false);
    root.Display();
    host->InvalidateContent();
    EXPECT_TRUE(native.needsDisplay());
    CRegion invalid;
    root.GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.IsEmpty());
}

// The title goes to the control unless it repeats the last one given; the
// font's size picks the control's size; without a window there is no
// control and nothing of this happens.
TEST_F(CSystemControlTest, TitleFontAndControlSize)
{
    CommandRoot root(300, 200);
    auto* const button = new TestSystemButton(root, CRectL(20, 20, 120, 40), kPushButton);
    plat::ui::Button& native = *button->Native();
    EXPECT_EQ(native.controlSize(), plat::ui::Control::kRegularControlSize);
    EXPECT_EQ(native.font(), plat::font::Font::SystemFont(13));

    button->CSystemControl::SetTitle("Apply");
    EXPECT_EQ(native.title(), "Apply");
    EXPECT_TRUE(button->Title().EqualsASCII("Apply"));
    native.setTitle("Changed by the platform");
    native.setNeedsDisplay(false);
    button->CSystemControl::SetTitle("Apply");
    EXPECT_EQ(native.title(), "Changed by the platform") << "the same title is not sent again";
    EXPECT_FALSE(native.needsDisplay());
    button->CSystemControl::SetTitle("Reset");
    EXPECT_EQ(native.title(), "Reset");
    EXPECT_TRUE(native.needsDisplay());

    struct Case {
        int size;
        plat::ui::Control::ControlSize expected;
    };
    for (Case const c : {Case {11, plat::ui::Control::kSmallControlSize}, {10, plat::ui::Control::kSmallControlSize},
                         {12, plat::ui::Control::kRegularControlSize}}) {
        SCOPED_TRACE(c.size);
        auto* const sized = new TestSystemButton(root, CRectL(20, 50, 120, 70), kPushButton, 0, CObjID(), CRectL(),
                                                 SystemFontOf(c.size));
        EXPECT_EQ(sized->Native()->controlSize(), c.expected);
    }

    CView outside(nullptr, nullptr, CRectL(0, 0, 100, 100), 0, 0, 0, 0, CObjID());
    auto* const alone = new TestSystemButton(outside, CRectL(0, 0, 50, 20), kPushButton);
    EXPECT_EQ(alone->GetControl(), nullptr);
    alone->SetTitle("Apply");
    EXPECT_TRUE(alone->Title().IsEmpty());
}

// A host built from a layout has no control: no title, and a click does
// nothing.
TEST_F(CSystemControlTest, AHostFromALayoutHasNoControl)
{
    CommandRoot root(300, 200);
    auto* const host = dynamic_cast<CSystemControl*>(
        MakeLyxaPane("CSystemControl(width: 80, height: 20, view_id: 'Test/Host');", root, nullptr));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetControl(), nullptr);
    EXPECT_EQ(host->ID(), CObjID("Test/Host"));
    host->SetTitle("Apply");
    EXPECT_TRUE(host->Title().IsEmpty());
    host->Click(CMouseClick());
    host->Hide();
    host->Show();
    CRectL frame;
    host->GetEnclosureView(frame);
    EXPECT_EQ(frame.Width(), 80);
    EXPECT_TRUE(root.GetOSWindow()->controls().empty());
    // It draws as a plain pane: what lies behind it.
    root.InvalidateAll();
    root.Display();
    test::ArgbRaster const raster = test::RasterOf(*root.ContentView().backing());
    EXPECT_EQ(raster.At(40, 10), raster.At(150, 100));
}

// Deleting the pane takes its control out of the window.
TEST_F(CSystemControlTest, ThePaneTakesItsControlAlongWhenItGoes)
{
    CommandRoot root(300, 200);
    auto* const host = new InsetHost(root, CRectL(20, 20, 120, 40), CRectL(), CRectL());
    ASSERT_EQ(root.GetOSWindow()->controls().size(), 1u);
    delete host;
    EXPECT_TRUE(root.GetOSWindow()->controls().empty());
}

// On the old update path the host displays its control at once when it is
// drawn outside the window's own paint; in that paint the platform draws it.
TEST_F(CSystemControlTest, OnTheOldPathTheControlIsDisplayedAtOnce)
{
    CommandRoot root(300, 200);
    auto* const host = new InsetHost(root, CRectL(20, 20, 120, 40), CRectL(), CRectL(), true);
    root.Display();
    int const afterPaint = host->Native().draws;
    EXPECT_GE(afterPaint, 1) << "the window's paint draws the control";

    host->Native().setNeedsDisplay(true);
    CRegion area(CRectL(0, 0, 100, 20));
    host->Draw(CViewState(&root, area));
    EXPECT_EQ(host->Native().draws, afterPaint + 1);
    EXPECT_FALSE(host->Native().needsDisplay());

    auto* const current = new InsetHost(root, CRectL(20, 50, 120, 70), CRectL(), CRectL(), false);
    current->Native().setNeedsDisplay(true);
    current->Draw(CViewState(&root, area));
    EXPECT_TRUE(current->Native().needsDisplay()) << "the current path leaves it to the platform";
}

// The room native buttons keep by theme kind, and the look from the state.
// The platform's control-event hooks are inert: every one answers "not
// handled" but the drawing's, which answers the same after erasing, and
// the click's, which hands a press to the view's own routing and answers 0
// (at once when the pane is hidden). Each stays a hook a subclass can take.
TEST_F(CSystemControlTest, TheControlEventHooksAreInert)
{
    CommandRoot root(300, 200);
    class Clicked : public InsetHost {
    public:
        using InsetHost::InsetHost;
        int clicks = 0;
        void Click(CMouseClick const&) override { ++clicks; }
        int HandleControlTrack(THandlerInfo&) override { return 0; }
    };
    auto* const host = new Clicked(root, CRectL(20, 20, 120, 44), CRectL(), CRectL());
    THandlerInfo info;
    using Hook = int (CSystemControl::*)(THandlerInfo&);
    Hook const inert[] = {&CSystemControl::HandleControlHit, &CSystemControl::HandleControlSimulateHit,
                          &CSystemControl::HandleControlHitTest, &CSystemControl::HandleControlApplyBackground,
                          &CSystemControl::HandleControlApplyTextColor, &CSystemControl::HandleControlSetFocusPart,
                          &CSystemControl::HandleControlGetFocusPart, &CSystemControl::HandleControlActivate,
                          &CSystemControl::HandleControlDeactivate, &CSystemControl::HandleControlSetCursor,
                          &CSystemControl::HandleControlContextualMenuClick,
                          &CSystemControl::HandleControlGetScrollToHereStartPoint,
                          &CSystemControl::HandleControlGetIndicatorDragConstraint,
                          &CSystemControl::HandleControlIndicatorMoved, &CSystemControl::HandleControlGhostingFinished,
                          &CSystemControl::HandleControlGetActionProcPart, &CSystemControl::HandleDefaultControlEvent,
                          &CSystemControl::HandleControlDraw};
    for (Hook const hook : inert)
        EXPECT_EQ((host->*hook)(info), -9874);
    EXPECT_EQ(host->HandleControlTrack(info), 0) << "overridden";

    auto press = std::make_shared<plat::ui::Event>();
    press->type = plat::ui::EventType::LeftMouseDown;
    press->locationInWindow = root.GetOSWindow()->convertBaseToScreen({30, 200 - 30});
    info.event = press;
    EXPECT_EQ(host->HandleControlClick(info), 0);
    EXPECT_EQ(host->clicks, 1);
    host->Hide();
    EXPECT_EQ(host->HandleControlClick(info), 0);
    EXPECT_EQ(host->clicks, 1) << "hidden: nothing";
}

// Before the native control draws, its context is clipped to the pane's
// visible part, in the control's own coordinates (moved by the outset).
TEST_F(CSystemControlTest, TheContextIsClippedToTheVisiblePart)
{
    CommandRoot root(300, 200);
    // Half of the pane lies past the window's right edge.
    auto* const host = new InsetHost(root, CRectL(260, 20, 340, 44), CRectL(4, 2, 4, 2), CRectL());
    std::vector<std::uint32_t> pixels(400 * 100);
    plat::gfx::Ref<plat::gfx::ColorSpace> const space = plat::gfx::ColorSpace::CreateDeviceRGB();
    plat::gfx::Ref<plat::gfx::BitmapContext> const context = plat::gfx::BitmapContext::Create(
        pixels.data(), 400, 100, 8, 400 * 4, space.Get(),
        plat::gfx::kImageAlphaPremultipliedFirst | plat::gfx::kBitmapByteOrder32Host);
    // The control's own coordinates as its drawing gets them: flipped, its
    // top left at (10, 10) of the raster.
    context->TranslateCTM(10, 90);
    context->ScaleCTM(1, -1);
    host->ClipContextToVisible(context.Get());
    plat::testing::GraphicsState const state = plat::testing::CurrentGraphicsState(*context);
    // Visible: 256 ... 300 of the pane's 256 ... 344 across, all of its 18
    // ... 46 down; in the control's coordinates, 4 and 2 further up left.
    EXPECT_EQ(state.clipBox, (std::array<int, 4> {10 - 4, 10 - 2, 44, 28}));
}

TEST(CSystemControl, ThemeButtonRoomAndLooks)
{
    struct Case {
        unsigned short kind;
        CRectL inset;
        CRectL outset;
    };
    Case const cases[] = {
        {0, CRectL(14, 0, 14, 0), CRectL(6, 6, 6, 6)},
        {1, CRectL(22, 0, 0, 0), CRectL()},
        {2, CRectL(22, 0, 0, 0), CRectL()},
        {5, CRectL(), CRectL(2, 2, 3, 4)},
        {9, CRectL(), CRectL()},
    };
    plat::theme::ButtonDrawInfo const info;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(ThemeButtonInset(c.kind, info), c.inset);
        EXPECT_EQ(ThemeButtonOutset(c.kind, info), c.outset);
    }
    EXPECT_EQ(MakeButtonState(false, false, true, true), kButtonStateDisactive);
    EXPECT_EQ(MakeButtonState(false, true, false, false), kButtonStateDisabled);
    EXPECT_EQ(MakeButtonState(true, false, true, false), kButtonStateInactive);
    EXPECT_EQ(MakeButtonState(true, true, true, true), kButtonStatePress);
    EXPECT_EQ(MakeButtonState(true, true, false, true), kButtonStateRollover);
    EXPECT_EQ(MakeButtonState(true, true, false, false), kButtonStateNormal);
}

} // namespace
} // namespace Dravon
