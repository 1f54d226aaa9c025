// Custom buttons following the scripted user's presses through a window's
// event routing, on the virtual clock: what each gesture reports, how the
// button looks meanwhile, and the keyboard's press.

#include "controls/CButtonTracker.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/ButtonFixtures.h"
#include "controls/CCustomButton.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/CSystemTime.h"
#include "layout/CExpressView.h"
#include "support/WindowEvents.h"
#include "windows/CNonPollingTracker.h"

namespace Dravon {
namespace {

using plat::ui::EventType;

CObjID const kButtonID("test/button");

// A value message of a check button as its root heard it.
struct HeardValue {
    CObjID id;
    int kind;
    EButtonValue now;
    EButtonValue previous;
    EButtonValue start;
};

class ButtonRoot : public test::CommandRoot {
public:
    ButtonRoot() : CommandRoot(200, 100) {}

    bool HandleValue(CValueMessage const& message) override
    {
        if (auto const* const value = dynamic_cast<CValMsg<EButtonValue> const*>(&message))
            values.push_back({message.ID(), message.Value(), value->NewValue(), value->PreviousValue(),
                              value->StartValue()});
        return true;
    }

    std::vector<HeardValue> values;
};

// A custom button that remembers the interaction flags it was drawn with.
class WatchedButton : public CCustomButton {
public:
    using CCustomButton::CCustomButton;

    void SetState(EButtonValue value, CFlags<unsigned int> flags, bool redraw) override
    {
        CCustomButton::SetState(value, flags, redraw);
        EButtonValue now;
        CFlags<unsigned int> held;
        GetState(now, held);
        looks.push_back(held.Get() & (kTracking | kPressed));
    }

    std::vector<unsigned int> looks;
};

struct Step {
    enum Kind { Press, RightPress, Drag, Release, RightRelease } kind;
    double x;
    double y;
};

class CButtonTrackerTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        process.emplace(true);
        root.emplace();
        root->GetOSWindow()->makeKeyAndOrderFront();
        events.emplace(*root);
    }
    void TearDown() override
    {
        events.reset();
        root.reset();
        test::UITest::TearDown();
        process.reset();
    }

    // A 60 x 20 button at (20, 20) of the root.
    WatchedButton* Make(EButtonKind kind, EButtonValue value)
    {
        auto* const button = new WatchedButton(*root, CRectL(20, 20, 80, 40), 0, 0, kButtonID, kind, value);
        root->Display();
        return button;
    }

    void Run(CView& view, std::vector<Step> const& steps)
    {
        for (Step const& step : steps) {
            EventType type = EventType::LeftMouseDown;
            switch (step.kind) {
            case Step::Press:
                break;
            case Step::RightPress:
                type = EventType::RightMouseDown;
                break;
            case Step::Drag:
                type = EventType::LeftMouseDragged;
                break;
            case Step::Release:
                type = EventType::LeftMouseUp;
                break;
            case Step::RightRelease:
                type = EventType::RightMouseUp;
                break;
            }
            test::PostEvent(test::MouseEventAt(view, type, CPointD(step.x, step.y)));
            test::WindowEvents::Run(0.001);
        }
    }

    std::optional<CProcess> process;
    std::optional<ButtonRoot> root;
    std::optional<test::WindowEvents> events;
};

constexpr auto P = Step::Press;
constexpr auto D = Step::Drag;
constexpr auto R = Step::Release;

// Each gesture of the left button (and one of the right) on a push button:
// how many commands it sends, and the pressed look along the way.
TEST_F(CButtonTrackerTest, APressClicksOnlyWhenReleasedOverTheButton)
{
    constexpr unsigned int kBoth = CCustomButton::kTracking | CCustomButton::kPressed;
    constexpr unsigned int kTrackingOnly = CCustomButton::kTracking;
    struct Row {
        char const* name;
        std::vector<Step> steps;
        std::size_t commands;
        std::vector<unsigned int> looks;
    };
    Row const rows[] = {
        {"press and release", {{P, 10, 10}, {R, 10, 10}}, 1, {kBoth, 0}},
        {"drag out, release", {{P, 10, 10}, {D, 100, 10}, {R, 100, 10}}, 0, {kBoth, kTrackingOnly, 0}},
        {"out and back in", {{P, 10, 10}, {D, 100, 10}, {D, 30, 5}, {R, 30, 5}}, 1, {kBoth, kTrackingOnly, kBoth, 0}},
        {"moves inside change nothing", {{P, 10, 10}, {D, 20, 12}, {D, 59, 19}, {R, 59, 19}}, 1, {kBoth, 0}},
        {"the right button acts as the left", {{Step::RightPress, 5, 5}, {Step::RightRelease, 5, 5}}, 1, {kBoth, 0}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        root->commands.clear();
        WatchedButton* const button = Make(kPushButton, kButtonOff);
        Run(*button, row.steps);
        EXPECT_EQ(root->commands.size(), row.commands);
        if (!root->commands.empty())
            EXPECT_EQ(root->commands[0].id, kButtonID);
        EXPECT_EQ(button->looks, row.looks);
        EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr) << "the release ends tracking";
        delete button;
    }
}

// A cancelled press reports nothing and leaves the button unpressed.
TEST_F(CButtonTrackerTest, ACancelledPressNeverClicks)
{
    WatchedButton* const button = Make(kPushButton, kButtonOff);
    Run(*button, {{P, 10, 10}});
    ASSERT_NE(CNonPollingTracker::gNonPollingTracker, nullptr);
    CNonPollingTracker::gNonPollingTracker->Cancel();
    EXPECT_TRUE(root->commands.empty());
    EXPECT_EQ(button->looks.back(), 0u);
}

// A check button toggles and reports the new, previous and start values;
// a radio button sends its command again when on and leaves its value to
// its group; inactive or disabled buttons do not track.
TEST_F(CButtonTrackerTest, EachKindReportsItsClick)
{
    WatchedButton* const check = Make(kCheckButton, kButtonNeutral);
    Run(*check, {{P, 10, 10}, {R, 10, 10}});
    ASSERT_EQ(root->values.size(), 1u);
    EXPECT_EQ(root->values[0].id, kButtonID);
    EXPECT_EQ(root->values[0].kind, 2);
    EXPECT_EQ(root->values[0].now, kButtonOn);
    EXPECT_EQ(root->values[0].previous, kButtonNeutral);
    EXPECT_EQ(root->values[0].start, kButtonNeutral);
    Run(*check, {{P, 10, 10}, {R, 10, 10}});
    ASSERT_EQ(root->values.size(), 2u);
    EXPECT_EQ(root->values[1].now, kButtonOff);
    EXPECT_EQ(root->values[1].previous, kButtonOn);
    EXPECT_TRUE(root->commands.empty());
    delete check;
    root->commands.clear(); // the pane's disposal

    WatchedButton* const radio = Make(kRadioButton, kButtonOn);
    Run(*radio, {{P, 10, 10}, {R, 10, 10}});
    EXPECT_EQ(root->commands.size(), 1u);
    Run(*radio, {{P, 10, 10}, {R, 10, 10}});
    EXPECT_EQ(root->commands.size(), 2u);
    EXPECT_EQ(radio->GetValue(), kButtonOn);

    radio->Disable();
    Run(*radio, {{P, 10, 10}, {R, 10, 10}});
    radio->Enable();
    root->Deactivate();
    Run(*radio, {{P, 10, 10}, {R, 10, 10}});
    EXPECT_EQ(root->commands.size(), 2u) << "neither a disabled nor an inactive button clicks";
}

// The keyboard's press: drawn pressed for 0.2 virtual seconds, then one
// click; a hidden, inactive or disabled button answers false and reports
// nothing.
TEST_F(CButtonTrackerTest, SimulatePressShowsThePressedLookForAFifthOfASecond)
{
    WatchedButton* const button = Make(kPushButton, kButtonOff);
    double const start = double(CSystemTime::Now());
    EXPECT_TRUE(button->SimulatePress());
    EXPECT_NEAR(double(CSystemTime::Now()) - start, 0.2, 1e-9);
    EXPECT_EQ(button->looks, (std::vector<unsigned int> {CCustomButton::kPressed, 0}));
    EXPECT_EQ(root->commands.size(), 1u);

    struct Row {
        char const* name;
        void (*make)(CView&, CView&);
        void (*undo)(CView&, CView&);
    };
    Row const rows[] = {
        {"hidden", [](CView& b, CView&) { b.Hide(); }, [](CView& b, CView&) { b.Show(); }},
        {"disabled", [](CView& b, CView&) { b.Disable(); }, [](CView& b, CView&) { b.Enable(); }},
        {"inactive", [](CView&, CView& r) { r.Deactivate(); }, [](CView&, CView& r) { r.Activate(); }},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        row.make(*button, *root);
        double const before = double(CSystemTime::Now());
        EXPECT_FALSE(button->SimulatePress());
        EXPECT_EQ(double(CSystemTime::Now()), before);
        row.undo(*button, *root);
    }
    EXPECT_EQ(root->commands.size(), 1u);
}

// Width and height left out of a layout measure 18 by 18 before the
// pane's cushions; the label is read and localised.
TEST_F(CButtonTrackerTest, TheLayoutBuilderMeasuresEighteenSquareOrItsLabel)
{
    CPaneBuilder<CCustomButton>* const builder = CCustomButton::GetBuilder();
    ASSERT_NE(builder, nullptr);
    CRectL frame;
    std::unique_ptr<CView> const bare(MakeLyxaPane("CCustomButton(view_id: 'test/bare');", *root, nullptr));
    ASSERT_NE(bare, nullptr);
    bare->GetBounds(frame);
    EXPECT_EQ(frame, CRectL(0, 0, 18, 18));
    // The label whole: 2 x 7 and the height across, the line (14) and 6
    // down.
    CView* const built =
        MakeLyxaPane("CCustomButton(view_id: 'test/built', button_kind: 1, button_label: 'Go');", *root, nullptr);
    auto* const button = dynamic_cast<CCustomButton*>(built);
    ASSERT_NE(button, nullptr);
    button->GetBounds(frame);
    EXPECT_EQ(frame.right - frame.left, 14 + 20);
    EXPECT_EQ(frame.bottom - frame.top, 20);
    EXPECT_TRUE(button->IsCheckKind());
    EXPECT_EQ(std::string(button->GetLabel().AsUTF8()), "Go");
    EXPECT_EQ(button->ID(), CObjID("test/built"));
}

} // namespace
} // namespace Dravon
