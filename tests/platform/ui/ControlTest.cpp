// Native controls in a window: who holds them, hiding, display on demand,
// the default button's Return, and how a push button looks.
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "plat/testing/Graphics.h"
#include "plat/ui/Button.h"
#include "plat/ui/TextField.h"
#include "plat/ui/View.h"
#include "plat/ui/Window.h"
#include "support/KeyEvents.h"

namespace {

using plat::ui::Button;
using plat::ui::Control;
using plat::ui::Event;
using plat::ui::Rect;
using plat::ui::TextField;
using plat::ui::Window;

Event KeyDown(std::u16string characters) { return plat::testing::KeyDownEvent(std::move(characters)); }

// A control that counts its draws.
class CountingControl : public Control {
public:
    using Control::Control;
    int draws = 0;
    void drawRect(Rect) override { ++draws; }
};

// A reference of one's own keeps a control after it leaves its window, and
// after its window goes; the window forgets a control that leaves it.
TEST(Control, AReferenceOfOnesOwnOutlivesTheWindow)
{
    auto field = std::make_shared<TextField>(Rect {{10, 10}, 60, 20}, u"1", true);
    std::weak_ptr<TextField> const watch = field;
    {
        Window window({{0, 0}, 200, 100}, "Window");
        window.add(field);
        EXPECT_EQ(field->window(), &window);
        ASSERT_TRUE(window.makeFirstResponder(field.get()));

        field->removeFromSuperview();
        EXPECT_EQ(field->window(), nullptr);
        EXPECT_TRUE(window.controls().empty());
        EXPECT_EQ(window.firstResponder(), nullptr) << "a control that left is no longer the first responder";
        field->removeFromSuperview(); // in no window: nothing

        window.add(field);
        window.add(std::make_unique<TextField>(Rect {{10, 40}, 60, 20}, u"2", true));
        EXPECT_EQ(window.controls().size(), 2u);
    }
    // The window went with the control in it.
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(field->window(), nullptr);
    field->removeFromSuperview();
    field.reset();
    EXPECT_TRUE(watch.expired());
}

// The window's reference may be the last: a control that leaves then goes.
TEST(Control, AControlOnlyTheWindowHeldGoesWhenItLeaves)
{
    Window window({{0, 0}, 200, 100}, "Window");
    auto made = std::make_shared<CountingControl>(Rect {{0, 0}, 10, 10});
    std::weak_ptr<CountingControl> const watch = made;
    window.add(std::move(made));
    watch.lock()->removeFromSuperview();
    EXPECT_TRUE(watch.expired());
}

// A hidden control is not drawn and takes no key equivalents; display on
// demand draws a control once, and only when it is marked, shown and in a
// window.
TEST(Control, HiddenControlsNeitherDrawNorTakeKeysAndDisplayIsOnDemand)
{
    Window window({{0, 0}, 100, 50}, Window::kBorderlessWindowMask);
    auto& counting = window.add(std::make_unique<CountingControl>(Rect {{10, 10}, 20, 10}));
    auto& button = window.add(std::make_unique<Button>(Rect {{40, 10}, 40, 20}, "OK"));
    int pressed = 0;
    button.setAction([&pressed](Control&) { ++pressed; });
    button.setKeyEquivalent(u"\r");

    counting.setHidden(true);
    button.setHidden(true);
    window.display();
    EXPECT_EQ(counting.draws, 0);
    EXPECT_FALSE(window.performKeyEquivalent(KeyDown(u"\r")));
    EXPECT_EQ(pressed, 0);

    button.setHidden(false);
    EXPECT_TRUE(window.performKeyEquivalent(KeyDown(u"\r")));
    EXPECT_EQ(pressed, 1);

    counting.displayIfNeededIgnoringOpacity();
    EXPECT_EQ(counting.draws, 0) << "not marked";
    counting.setNeedsDisplay(true);
    counting.displayIfNeededIgnoringOpacity();
    EXPECT_EQ(counting.draws, 0) << "hidden";
    EXPECT_FALSE(counting.needsDisplay());
    counting.setHidden(false);
    counting.setNeedsDisplay(true);
    counting.displayIfNeededIgnoringOpacity();
    counting.displayIfNeededIgnoringOpacity();
    EXPECT_EQ(counting.draws, 1);
}

// The default button cell has Return; making another the default takes it
// from the first; a button of another window, or one that leaves, is not
// the default.
TEST(Control, TheDefaultButtonCellHasReturn)
{
    Window window({{0, 0}, 300, 100}, "Dialog");
    Window other({{0, 0}, 300, 100}, "Other");
    auto& ok = window.add(std::make_unique<Button>(Rect {{200, 20}, 80, 24}, "OK"));
    auto& apply = window.add(std::make_unique<Button>(Rect {{110, 20}, 80, 24}, "Apply"));
    auto& stranger = other.add(std::make_unique<Button>(Rect {{110, 20}, 80, 24}, "Elsewhere"));
    std::vector<std::string> pressed;
    ok.setAction([&pressed](Control&) { pressed.push_back("OK"); });
    apply.setAction([&pressed](Control&) { pressed.push_back("Apply"); });

    window.setDefaultButtonCell(&ok);
    EXPECT_EQ(window.defaultButtonCell(), &ok);
    EXPECT_EQ(ok.keyEquivalent(), u"\r");
    window.sendEvent(KeyDown(u"\r"));

    window.setDefaultButtonCell(&apply);
    EXPECT_EQ(ok.keyEquivalent(), u"");
    window.sendEvent(KeyDown(u"\r"));
    EXPECT_EQ(pressed, (std::vector<std::string> {"OK", "Apply"}));

    window.setDefaultButtonCell(&stranger);
    EXPECT_EQ(window.defaultButtonCell(), &apply) << "a button of another window is refused";
    EXPECT_EQ(stranger.keyEquivalent(), u"");

    apply.removeFromSuperview();
    EXPECT_EQ(window.defaultButtonCell(), nullptr);
    window.setDefaultButtonCell(nullptr);
    EXPECT_EQ(window.defaultButtonCell(), nullptr);
}

// A first responder that takes keys first sees each key-down before the
// window's buttons: they get only the keys it leaves, and it then sees what
// they leave too. One that does not keeps the old order: buttons first.
class KeysFirstView : public plat::ui::View {
public:
    KeysFirstView(bool first, std::u16string leaves) : View(Rect {{0, 0}, 300, 100}), mFirst(first), mLeaves(leaves) {}
    bool acceptsFirstResponder() const override { return true; }
    bool takesKeysFirst() const override { return mFirst; }
    bool keyDownFirst(Event const& event) override
    {
        seen += u"first:" + event.characters + u" ";
        return mLeaves.find(event.characters) == std::u16string::npos;
    }
    void keyDown(Event const& event) override { seen += u"down:" + event.characters + u" "; }

    std::u16string seen;

private:
    bool mFirst;
    std::u16string mLeaves;
};

TEST(Control, TheFirstResponderThatTakesKeysFirstLeavesTheRestToTheButtons)
{
    struct Case {
        bool first;
        std::u16string leaves;
        std::u16string seen;
        int pressed;
    } const cases[] = {
        {true, u"", u"first:\r first:x ", 0},
        {true, u"\rx", u"first:\r first:x down:x ", 1},
        {false, u"", u"down:x ", 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << c.first << ", leaves " << c.leaves.size());
        Window window({{0, 0}, 300, 100}, "Dialog");
        auto& ok = window.add(std::make_unique<Button>(Rect {{200, 20}, 80, 24}, "OK"));
        int pressed = 0;
        ok.setAction([&pressed](Control&) { ++pressed; });
        window.setDefaultButtonCell(&ok);
        auto* const view = new KeysFirstView(c.first, c.leaves);
        window.setContentView(std::unique_ptr<plat::ui::View>(view));
        ASSERT_TRUE(window.makeFirstResponder(view));
        window.sendEvent(KeyDown(u"\r"));
        window.sendEvent(KeyDown(u"x"));
        EXPECT_EQ(pressed, c.pressed);
        EXPECT_EQ(view->seen, c.seen);
    }
}

// A push button's face: light with a grey border, the default button's
// blue; its title centred in the face.
TEST(Control, ButtonsDrawTheirFaceAndTitle)
{
    Window window({{0, 0}, 200, 40}, Window::kBorderlessWindowMask);
    window.setBackgroundColor({1, 1, 1, 1});
    auto& plain = window.add(std::make_unique<Button>(Rect {{10, 10}, 80, 20}, "Cancel"));
    auto& ok = window.add(std::make_unique<Button>(Rect {{110, 10}, 80, 20}, "OK"));
    window.setDefaultButtonCell(&ok);
    window.display();
    plat::gfx::Context const& raster = *window.contentView()->backing();

    auto const channels = [](std::uint32_t argb) {
        return std::array<int, 3> {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)};
    };
    // Faces, away from the title.
    auto const face = channels(plat::testing::PixelAt(raster, 13, 20));
    EXPECT_GT(face[0], 240);
    EXPECT_EQ(face[0], face[2]);
    auto const blue = channels(plat::testing::PixelAt(raster, 113, 20));
    EXPECT_GT(blue[2], 200);
    EXPECT_LT(blue[0], 80);
    // The plain border is grey, the corner outside the rounding white.
    auto const border = channels(plat::testing::PixelAt(raster, 50, 10));
    EXPECT_LT(border[0], 200);
    EXPECT_EQ(plat::testing::PixelAt(raster, 10, 10), 0xFFFFFFFFu);
    // Each title darkens (or lightens) some pixels in the middle of its face.
    int dark = 0;
    int light = 0;
    for (int x = 30; x < 70; ++x)
        dark += channels(plat::testing::PixelAt(raster, x, 20))[0] < 128;
    for (int x = 130; x < 170; ++x)
        light += channels(plat::testing::PixelAt(raster, x, 20))[0] > 200;
    EXPECT_GT(dark, 0);
    EXPECT_GT(light, 0);
    EXPECT_EQ(plain.window(), &window);
}

} // namespace
