// Group panes: the station read from their radio buttons, pressing a
// button and the value message it sends, the button stops that wrap, and
// the layout's group.

#include "views/CGroupPane.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CButtonControl.h"
#include "core/CMessage.h"
#include "layout/CExpressView.h"
#include "support/WindowRoot.h"

namespace Dravon {
namespace {

// A button pane of any kind that keeps its value; it may be kept from
// taking the focus.
class ValueButton : public CPane, public CButtonControl {
public:
    ValueButton(CView& parent, char const* id, EButtonKind kind, bool on = false, bool stop = true)
        : CPane(parent, CRectL(0, 0, 10, 10), stop ? kView_Target | kView_Bullseye : 0, 0, CObjID(id))
        , CButtonControl(kind)
        , name(id[0])
        , mValue(on ? kButtonOn : kButtonOff)
    {
    }

    CObjID ID() const override { return CPane::ID(); }
    void ID(CObjID id) override { CPane::ID(id); }
    bool SimulatePress() override { return false; }
    EButtonValue GetValue() const override { return mValue; }
    void SetValue(EButtonValue value) override { mValue = value; }

    // What a radio button sends when it is clicked.
    void Press() { SendCommand(CCommandMessage(this, CPane::ID())); }

    char const name;

private:
    EButtonValue mValue;
};

// A station change as the root heard it.
struct Heard {
    CObjID id;
    int value;
    CObjID now;
    CObjID before;
    CObjID start;
};

class ValueRoot : public test::WindowRoot {
public:
    ValueRoot() : WindowRoot(200, 120, 100, 100, kView_Target | kView_Bullseye) { Activate(); }
    bool HandleValue(CValueMessage const& message) override
    {
        auto const* const station = dynamic_cast<CValMsg<CObjID> const*>(&message);
        heard.push_back({message.ID(), message.Value(), station ? station->NewValue() : CObjID(),
                         station ? station->PreviousValue() : CObjID(), station ? station->StartValue() : CObjID()});
        return true;
    }
    std::vector<Heard> heard;
};

class CGroupPaneTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        root = std::make_unique<ValueRoot>();
        group = new CGroupPane(*root, CRectL(10, 10, 150, 100), CRectL(), 0, 0, CObjID("Test/Group"),
                               kFramePrimaryGroup);
    }
    void TearDown() override
    {
        root.reset();
        test::UITest::TearDown();
    }

    // Three radio buttons A, B, C with a check button X between B and C,
    // the ones named in `on` switched on.
    void Buttons(std::string const& on)
    {
        auto const isOn = [&](char name) { return on.find(name) != std::string::npos; };
        a = new ValueButton(*group, "A", kRadioButton, isOn('A'));
        b = new ValueButton(*group, "B", kRadioButton, isOn('B'));
        x = new ValueButton(*group, "X", kCheckButton, isOn('X'));
        c = new ValueButton(*group, "C", kRadioButton, isOn('C'));
    }
    // The buttons that are on, by name.
    std::string On() const
    {
        std::string names;
        for (ValueButton const* button : {a, b, x, c})
            names += button->IsOn() ? std::string(1, button->name) : "";
        return names;
    }

    std::unique_ptr<ValueRoot> root;
    CGroupPane* group = nullptr;
    ValueButton* a = nullptr;
    ValueButton* b = nullptr;
    ValueButton* x = nullptr;
    ValueButton* c = nullptr;
};

TEST_F(CGroupPaneTest, TheStationIsTheFirstRadioButtonOn)
{
    struct Case {
        char const* on;
        char const* station;
    } const cases[] = {
        {"", ""}, {"B", "B"}, {"X", ""}, {"CB", "B"}, {"AC", "A"},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(k.on);
        group->DeleteAllChildren();
        Buttons(k.on);
        EXPECT_EQ(group->GetStation(), *k.station ? CObjID(k.station) : CObjID());
    }
    EXPECT_TRUE(group->IsTargetView());
}

// Setting the station switches exactly the radio buttons with the id on;
// a check button keeps its value.
TEST_F(CGroupPaneTest, SettingTheStationSwitchesTheRadioButtons)
{
    struct Case {
        char const* before;
        char const* station;
        char const* after;
    } const cases[] = {
        {"A", "C", "C"}, {"AX", "B", "BX"}, {"B", "", ""}, {"BC", "Q", ""}, {"", "A", "A"},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(std::string(k.before) + " -> " + k.station);
        group->DeleteAllChildren();
        Buttons(k.before);
        group->SetStation(*k.station ? CObjID(k.station) : CObjID());
        EXPECT_EQ(On(), k.after);
    }
}

// A radio button that has the focus gives it up when another becomes the
// station; the one that stays keeps it.
TEST_F(CGroupPaneTest, TheFocusLeavesAButtonSwitchedOff)
{
    Buttons("A");
    ASSERT_TRUE(a->BecomeBullseye(true));
    group->SetStation(CObjID("A"));
    EXPECT_TRUE(a->IsBullseye());
    group->SetStation(CObjID("B"));
    EXPECT_FALSE(a->IsBullseye());
    EXPECT_TRUE(root->IsBullseye()) << "the focus goes up to the window";
    EXPECT_EQ(On(), "B");
}

// Pressing a button: it goes on, the other radio buttons off, and a value
// message tells of the move only from one button to another.
TEST_F(CGroupPaneTest, PressingAButtonReportsANewStation)
{
    struct Case {
        char const* before;
        char pressed;
        char const* after;
        char const* reported; // new and previous station, or none
    } const cases[] = {
        {"A", 'B', "B", "BA"},
        {"", 'B', "B", nullptr},    // no button was on before
        {"B", 'B', "B", nullptr},   // the one already on
        {"CX", 'A', "AX", "AC"},    // a check button keeps its value
        {"AC", 'B', "B", "BC"},     // the last on is the previous station
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(std::string(k.before) + " press " + k.pressed);
        group->DeleteAllChildren();
        Buttons(k.before);
        root->heard.clear();
        ValueButton* const pressed = k.pressed == 'A' ? a : k.pressed == 'B' ? b : c;
        pressed->Press();
        EXPECT_EQ(On(), k.after);
        if (k.reported == nullptr) {
            EXPECT_TRUE(root->heard.empty());
            continue;
        }
        ASSERT_EQ(root->heard.size(), 1u);
        Heard const& heard = root->heard[0];
        EXPECT_EQ(heard.id, CObjID("Test/Group"));
        EXPECT_EQ(heard.value, 2);
        EXPECT_EQ(heard.now, CObjID(std::string(1, k.reported[0]).c_str()));
        EXPECT_EQ(heard.before, CObjID(std::string(1, k.reported[1]).c_str()));
        EXPECT_EQ(heard.start, heard.before);
    }
}

// Only a radio button's command under its own id presses it.
TEST_F(CGroupPaneTest, OnlyARadioButtonsOwnCommandPressesIt)
{
    Buttons("A");
    x->Press();
    b->SendCommand(CCommandMessage(b, CObjID("Other")));
    b->SendCommand(CCommandMessage(b, kMsg_DisposePane));
    EXPECT_EQ(On(), "A");
    EXPECT_TRUE(root->heard.empty());
    group->HandleButton(c);
    EXPECT_EQ(On(), "C");
    EXPECT_EQ(root->heard.size(), 1u);
}

// The stops are the children that can take the focus, check buttons too;
// both ways wrap, and a group that is no target has none.
TEST_F(CGroupPaneTest, ButtonStopsWrapBothWays)
{
    a = new ValueButton(*group, "A", kRadioButton);
    auto* const plain = new CPane(*group, CRectL(0, 0, 5, 5), kView_Target | kView_Bullseye, 0, CObjID("P"));
    b = new ValueButton(*group, "B", kRadioButton, false, false);
    x = new ValueButton(*group, "X", kCheckButton);
    c = new ValueButton(*group, "C", kRadioButton);
    CPane outsider(*root, CRectL(), 0, 0, CObjID());
    struct Case {
        CPane* from;
        bool forward;
        ValueButton* stop;
    } const cases[] = {
        {nullptr, true, a}, {a, true, x}, {plain, true, x}, {x, true, c}, {c, true, a}, {&outsider, true, a},
        {nullptr, false, c}, {c, false, x}, {x, false, a}, {b, false, a}, {a, false, c}, {&outsider, false, c},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(testing::Message() << (k.from ? k.from->ID().Value() : 0u) << (k.forward ? " forward" : " back"));
        EXPECT_EQ(group->NextButtonStop(k.from, k.forward), static_cast<CButtonControl*>(k.stop));
    }
    EXPECT_EQ(group->FirstButtonStop(), static_cast<CButtonControl*>(a));
    EXPECT_EQ(group->LastButtonStop(), static_cast<CButtonControl*>(c));
    group->SetCanTarget(false);
    EXPECT_EQ(group->FirstButtonStop(), nullptr);
    EXPECT_EQ(group->LastButtonStop(), nullptr);
    EXPECT_EQ(group->NextButtonStop(a, true), nullptr);
}

// "CGroupPane" builds a group measured as a frame pane.
TEST_F(CGroupPaneTest, IsBuiltAndMeasuredAsAFramePane)
{
    auto* const built = dynamic_cast<CGroupPane*>(MakeLyxaPane(
        "CGroupPane(frame_style: kFrameSolidDark, frame_size: 5) { CPane(view_id: 'Test/Child', width: 20, "
        "height: 10); }",
        *root, nullptr));
    ASSERT_NE(built, nullptr);
    CRectL frame;
    built->GetEnclosureView(frame);
    EXPECT_EQ(CPointL(frame.Width(), frame.Height()), CPointL(30, 20));
    built->FindChildPane(CObjID("Test/Child"), false)->GetEnclosureView(frame);
    EXPECT_EQ(CPointL(frame.left, frame.top), CPointL(5, 5));
    EXPECT_TRUE(built->IsTargetView());
    EXPECT_EQ(built->GetFrameStyle(), kFrameSolidDark);
}

} // namespace
} // namespace Dravon
