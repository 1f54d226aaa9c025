// Controls that hold controls (a clip view its field, a scroll view its
// document): the window they belong to, presses, drawing, key equivalents,
// hiding, resizing and leaving; scroll views and the text they scroll.
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "plat/testing/Fonts.h"
#include "plat/gfx/Context.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/testing/Graphics.h"
#include "plat/ui/Button.h"
#include "plat/ui/ScrollView.h"
#include "plat/ui/TextView.h"
#include "plat/ui/View.h"
#include "plat/ui/Window.h"
#include "support/KeyEvents.h"

namespace {

using plat::ui::Button;
using plat::ui::Control;
using plat::ui::Event;
using plat::ui::EventType;
using plat::ui::Point;
using plat::ui::Rect;
using plat::ui::ScrollView;
using plat::ui::TextView;
using plat::ui::Window;

// A control that takes the keyboard and notes its presses.
class PressedControl : public Control {
public:
    using Control::Control;
    int presses = 0;
    bool acceptsFirstResponder() const override { return true; }
    void mouseDown(Event const&) override { ++presses; }
    void drawRect(Rect) override
    {
        plat::gfx::GraphicsContext* const current = plat::gfx::GraphicsContext::Current();
        current->GraphicsPort()->SetRGBFillColor(1, 0, 0, 1);
        current->GraphicsPort()->FillRect({{0, 0}, frame().width, frame().height});
    }
};

// A press at a point of the content (y down from its top left).
Event PressAt(Window const& window, Point content)
{
    Event event;
    event.type = EventType::LeftMouseDown;
    event.windowNumber = window.windowNumber();
    event.locationInWindow = {content.x, window.contentRect().height - content.y};
    return event;
}

bool IsRed(Window const& window, int x, int y)
{
    return plat::testing::PixelAt(*window.contentView()->backing(), x, y) == 0xFFFF0000u;
}

// A subview belongs to its holder's window, takes the presses that land on
// it, draws cut to its holder, and leaves the window with its holder,
// which then forgets it as its first responder.
TEST(Subview, BelongsToItsHoldersWindowAndIsCutByIt)
{
    Window window({{0, 0}, 100, 60}, Window::kBorderlessWindowMask);
    window.setBackgroundColor({1, 1, 1, 1});
    auto holder = std::make_shared<PressedControl>(Rect {{20, 20}, 30, 20});
    auto inner = std::make_shared<PressedControl>(Rect {{5, 5}, 40, 10}); // reaches past the holder's right edge
    holder->addSubview(inner);
    EXPECT_EQ(inner->window(), nullptr);
    window.add(holder);
    EXPECT_EQ(inner->window(), &window);
    EXPECT_EQ(inner->superview(), holder.get());
    EXPECT_EQ(inner->frameInContent(), (Rect {{25, 25}, 40, 10}));

    window.sendEvent(PressAt(window, {30, 30}));
    window.sendEvent(PressAt(window, {22, 22}));
    EXPECT_EQ(inner->presses, 1);
    EXPECT_EQ(holder->presses, 1);
    EXPECT_EQ(window.firstResponder(), holder.get()) << "the last press made its taker the first responder";
    window.sendEvent(PressAt(window, {30, 30}));
    EXPECT_EQ(window.firstResponder(), inner.get());

    window.display();
    EXPECT_TRUE(IsRed(window, 45, 28)) << "inside the holder";
    EXPECT_FALSE(IsRed(window, 55, 28)) << "past the holder's edge, where the subview would reach";

    holder->removeFromSuperview();
    EXPECT_EQ(inner->window(), nullptr);
    EXPECT_EQ(window.firstResponder(), nullptr) << "forgotten unasked";
    EXPECT_EQ(inner->superview(), holder.get()) << "still held by its holder";
}

// A control that takes presses only on the left half of its frame, as one
// that shows only a part of itself does.
class LeftHalfControl : public PressedControl {
public:
    using PressedControl::PressedControl;
    plat::ui::Responder* hitTest(Point local) override
    {
        return local.x < frame().width / 2 ? PressedControl::hitTest(local) : nullptr;
    }
};

// A press that a control lets pass goes on to what lies behind it: the
// control under it, the holder of a subview, or the content view.
TEST(Subview, APressThatAControlLetsPassGoesToWhatLiesBehindIt)
{
    Window window({{0, 0}, 120, 60}, Window::kBorderlessWindowMask);
    auto& behind = window.add(std::make_shared<PressedControl>(Rect {{10, 10}, 40, 20}));
    auto& front = window.add(std::make_shared<LeftHalfControl>(Rect {{20, 10}, 40, 20}));
    auto& holder = window.add(std::make_shared<PressedControl>(Rect {{10, 40}, 60, 15}));
    auto inner = std::make_shared<LeftHalfControl>(Rect {{0, 0}, 40, 15});
    holder.addSubview(inner);

    struct Press {
        char const* where;
        Point at;
        int front, behind, inner, holder;
    } const presses[] = {
        {"the front control's left half", {25, 15}, 1, 0, 0, 0},
        {"its right half, over the control behind", {45, 15}, 1, 1, 0, 0},
        {"its right half, over nothing", {55, 15}, 1, 1, 0, 0},
        {"the subview's left half", {15, 45}, 1, 1, 1, 0},
        {"the subview's right half", {35, 45}, 1, 1, 1, 1},
    };
    for (Press const& press : presses) {
        SCOPED_TRACE(press.where);
        window.sendEvent(PressAt(window, press.at));
        EXPECT_EQ(front.presses, press.front);
        EXPECT_EQ(behind.presses, press.behind);
        EXPECT_EQ(inner->presses, press.inner);
        EXPECT_EQ(holder.presses, press.holder);
    }
    EXPECT_EQ(window.firstResponder(), &holder) << "the last press made its taker the first responder";
}

// Hiding a holder hides what it holds: no drawing, no key equivalents, no
// presses. A holder that changes size resizes its subviews by their masks.
TEST(Subview, HidesAndResizesWithItsHolder)
{
    Window window({{0, 0}, 100, 60}, Window::kBorderlessWindowMask);
    auto& holder = window.add(std::make_shared<Control>(Rect {{10, 10}, 60, 30}));
    auto button = std::make_shared<Button>(Rect {{0, 0}, 60, 30}, "OK");
    int pressed = 0;
    button->setAction([&pressed](Control&) { ++pressed; });
    button->setKeyEquivalent(u"\r");
    button->setAutoresizingMask(Control::kWidthSizable | Control::kMinYMargin);
    holder.addSubview(button);
    EXPECT_TRUE(window.performKeyEquivalent(plat::testing::KeyDownEvent(u"\r")));
    EXPECT_EQ(pressed, 1);

    holder.setHidden(true);
    EXPECT_TRUE(button->isHiddenOrHasHiddenAncestor());
    EXPECT_FALSE(window.performKeyEquivalent(plat::testing::KeyDownEvent(u"\r")));
    EXPECT_EQ(pressed, 1);

    holder.setFrame({{10, 10}, 80, 40});
    EXPECT_EQ(button->frame(), (Rect {{0, 10}, 80, 30}));
}

// A scroll view shows its document through its content area, scrolls
// within the document's height, and hands presses in the content area to
// the document, which belongs to its window.
TEST(ScrollView, ShowsScrollsAndHandsPressesToItsDocument)
{
    Window window({{0, 0}, 200, 100}, Window::kBorderlessWindowMask);
    auto& scroll = window.add(std::make_shared<ScrollView>(Rect {{10, 10}, 100, 50}));
    scroll.setBorderType(ScrollView::kBezelBorder);
    scroll.setHasVerticalScroller(true);
    EXPECT_EQ(scroll.contentFrame(), (Rect {{1, 1}, 100 - 2 - ScrollView::kScrollerWidth, 48}));
    auto document = std::make_shared<TextView>(Rect {{0, 0}, 83, 120});
    scroll.setDocumentView(document);
    EXPECT_EQ(document->window(), &window);
    EXPECT_EQ(document->enclosingScrollView(), &scroll);

    struct Case {
        char const* name;
        double to;
        double offset;
    };
    for (Case const c : {Case {"down", 30, 30}, Case {"past the end", 500, 72}, Case {"before the start", -5, 0}}) {
        SCOPED_TRACE(c.name);
        scroll.scrollToOffset(c.to);
        EXPECT_EQ(scroll.verticalOffset(), c.offset);
    }
    scroll.scrollRectToVisible({{0, 100}, 10, 14});
    EXPECT_EQ(scroll.verticalOffset(), 114 - 48) << "its bottom at the content's bottom";
    scroll.scrollRectToVisible({{0, 10}, 10, 14});
    EXPECT_EQ(scroll.verticalOffset(), 10) << "its top at the content's top";

    window.sendEvent(PressAt(window, {30, 30}));
    EXPECT_EQ(window.firstResponder(), document.get());
    scroll.removeFromSuperview();
    EXPECT_EQ(document->window(), nullptr);
    EXPECT_EQ(window.firstResponder(), nullptr);
}

// A text view lays its text out in lines by greedy wrapping within its
// text container, grows with them when vertically resizable, and undoes
// the user's last change (again: redoes it); text set by program forgets
// what there was to undo.
TEST(TextView, LaysOutGrowsAndUndoes)
{
    plat::testing::ScopedMetricsFont const metrics; // 7 wide, lines of 14
    TextView view({{0, 0}, 2 * TextView::kLineFragmentPadding + 35, 14});
    EXPECT_EQ(view.defaultLineHeight(), 14);
    struct Case {
        char const* name;
        std::u16string text;
        std::size_t lines;
    };
    Case const cases[] = {
        {"no text", u"", 0},
        {"a line that fits", u"abcde", 1},
        {"a word that wraps", u"abc de", 2},
        {"line feeds", u"a\nb\nc", 3},
        {"a word longer than the line", u"abcdefghij", 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        view.setString(c.text);
        EXPECT_EQ(view.numberOfLineFragments(), c.lines);
    }

    view.setString(u"");
    view.setVerticallyResizable(true);
    view.setMinSize({45, 14});
    view.setMaxSize({45, 42});
    view.insertText(u"a\nb");
    EXPECT_EQ(view.frame().height, 28);
    view.insertText(u"\nc\nd\ne");
    EXPECT_EQ(view.frame().height, 42) << "at most the maximum";

    view.setString(u"one");
    EXPECT_FALSE(view.canUndo());
    view.setSelectedRange({3, 0});
    view.insertText(u"s");
    view.deleteBackward();
    view.deleteBackward();
    EXPECT_EQ(view.string(), u"on");
    view.undo();
    EXPECT_EQ(view.string(), u"one");
    view.undo();
    EXPECT_EQ(view.string(), u"on") << "undoing again redoes";
}

} // namespace
