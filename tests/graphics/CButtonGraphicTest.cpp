// The five button graphics: their state, which of their eighteen looks each
// state and value draws and what that look paints, and their geometry.
#include "graphics/CButtonGraphic.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/CBevelButtonGraphic.h"
#include "graphics/CDisclosureButtonGraphic.h"
#include "graphics/CEmptyButtonGraphic.h"
#include "graphics/CToolButtonGraphic.h"
#include "graphics/GraphicFixture.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;
using test::GraphicTest;

// A graphic of a class that writes the name of every state draw it runs, in
// order, before running the class's own: the trace shows which draw the
// dispatch picked and which draws that one went through.
template <class Base>
class Traced final : public Base {
public:
    explicit Traced(std::vector<std::string>& trace) : mTrace(trace) {}

#define DRAVON_TRACED(Name)                                                                                            \
    void Draw##Name(CSystemPort& port) const override                                                                 \
    {                                                                                                                  \
        mTrace.push_back(#Name);                                                                                       \
        Base::Draw##Name(port);                                                                                        \
    }
    DRAVON_TRACED(Defaulted)
    DRAVON_TRACED(NormalOff)
    DRAVON_TRACED(NormalOn)
    DRAVON_TRACED(NormalNeutral)
    DRAVON_TRACED(PressOff)
    DRAVON_TRACED(PressOn)
    DRAVON_TRACED(PressNeutral)
    DRAVON_TRACED(RolloverOff)
    DRAVON_TRACED(RolloverOn)
    DRAVON_TRACED(RolloverNeutral)
    DRAVON_TRACED(InactiveOff)
    DRAVON_TRACED(InactiveOn)
    DRAVON_TRACED(InactiveNeutral)
    DRAVON_TRACED(DisabledOff)
    DRAVON_TRACED(DisabledOn)
    DRAVON_TRACED(DisabledNeutral)
    DRAVON_TRACED(DisactiveOff)
    DRAVON_TRACED(DisactiveOn)
    DRAVON_TRACED(DisactiveNeutral)
#undef DRAVON_TRACED

private:
    std::vector<std::string>& mTrace;
};

using MakeTraced = std::function<std::unique_ptr<CButtonGraphic>(std::vector<std::string>&)>;

template <class T>
MakeTraced Tracing()
{
    return [](std::vector<std::string>& trace) { return std::make_unique<Traced<T>>(trace); };
}

std::string Joined(std::vector<std::string> const& words)
{
    std::string joined;
    for (std::string const& word : words)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

// What the looks paint (GraphicFixture's words): the face in the view's
// eraser; the window's face colour; the rounded button (its background in
// the view's eraser, then the box) plain, pressed or disabled; the face and
// a chevron.
#define FACE "rect:eraser"
#define WINDOW "rect:face"
#define SKIN "rect:eraser path:box"
#define PRESSED "rect:eraser path:pressed"
#define DISABLED "rect:eraser path:disabled"
#define DOWN FACE " image:DiscloseChevronDown"
#define UP FACE " image:DiscloseChevronUp"

// A control's flags, as SetState takes them, for each state in row order.
struct Flags {
    bool enabled, active, pressed, rollover;
};
constexpr Flags kStateFlags[6] = {
    {true, true, false, false}, // Normal
    {true, true, true, false},  // Press
    {true, true, false, true},  // Rollover
    {true, false, true, true},  // Inactive: pressed and rollover do not count
    {false, true, true, false}, // Disabled
    {false, false, false, true} // Disactive
};
constexpr char const* kStateNames[6] = {"Normal", "Press", "Rollover", "Inactive", "Disabled", "Disactive"};
constexpr char const* kValueNames[3] = {"Off", "On", "Neutral"};

struct Cell {
    char const* trace;   // the draws run, in order
    char const* painted; // what they painted
};

// Which draw each state (row) and value (Off, On, Neutral) runs for every
// class, the draws it goes through and what it paints; a bevel on the port
// of a view tree's root.
struct ClassTable {
    char const* name;
    MakeTraced make;
    Cell cells[6][3];
};

ClassTable const kDispatch[] = {
    {"CButtonGraphic",
     Tracing<CButtonGraphic>(),
     {{{"NormalOff", FACE}, {"NormalOn", PRESSED}, {"NormalNeutral NormalOn", PRESSED}},
      {{"PressOff", PRESSED}, {"PressOn PressOff", PRESSED}, {"PressNeutral PressOn PressOff", PRESSED}},
      {{"RolloverOff NormalOff", FACE},
       {"RolloverOn NormalOn", PRESSED},
       {"RolloverNeutral RolloverOn NormalOn", PRESSED}},
      {{"InactiveOff", FACE}, {"InactiveOn", DISABLED}, {"InactiveNeutral InactiveOn", DISABLED}},
      {{"DisabledOff InactiveOff", FACE},
       {"DisabledOn InactiveOn", DISABLED},
       {"DisabledNeutral InactiveNeutral InactiveOn", DISABLED}},
      {{"DisactiveOff DisabledOff InactiveOff", FACE},
       {"DisactiveOn DisabledOn InactiveOn", DISABLED},
       {"DisactiveNeutral DisabledNeutral InactiveNeutral InactiveOn", DISABLED}}}},
    {"CToolButtonGraphic",
     Tracing<CToolButtonGraphic>(),
     {{{"NormalOff", WINDOW}, {"NormalOn", PRESSED}, {"NormalNeutral NormalOn", PRESSED}},
      {{"PressOff NormalOn", PRESSED},
       {"PressOn PressOff NormalOn", PRESSED},
       {"PressNeutral PressOn PressOff NormalOn", PRESSED}},
      {{"RolloverOff", SKIN}, {"RolloverOn", PRESSED}, {"RolloverNeutral RolloverOn", PRESSED}},
      {{"InactiveOff", WINDOW}, {"InactiveOn", DISABLED}, {"InactiveNeutral InactiveOn", DISABLED}},
      {{"DisabledOff InactiveOff", WINDOW},
       {"DisabledOn InactiveOn", DISABLED},
       {"DisabledNeutral InactiveNeutral InactiveOn", DISABLED}},
      {{"DisactiveOff DisabledOff InactiveOff", WINDOW},
       {"DisactiveOn DisabledOn InactiveOn", DISABLED},
       {"DisactiveNeutral DisabledNeutral InactiveNeutral InactiveOn", DISABLED}}}},
    {"CBevelButtonGraphic",
     Tracing<CBevelButtonGraphic>(),
     {{{"NormalOff", WINDOW " " SKIN}, {"NormalOn", WINDOW " " PRESSED}, {"NormalNeutral NormalOff", WINDOW " " SKIN}},
      // An on bevel looks off while pressed and while the mouse is over it.
      {{"PressOff NormalOn", WINDOW " " PRESSED},
       {"PressOn NormalOff", WINDOW " " SKIN},
       {"PressNeutral PressOn NormalOff", WINDOW " " SKIN}},
      {{"RolloverOff NormalOff", WINDOW " " SKIN},
       {"RolloverOn NormalOff", WINDOW " " SKIN},
       {"RolloverNeutral RolloverOff NormalOff", WINDOW " " SKIN}},
      {{"InactiveOff NormalOff", WINDOW " " SKIN},
       {"InactiveOn", WINDOW " " DISABLED},
       {"InactiveNeutral InactiveOn", WINDOW " " DISABLED}},
      {{"DisabledOff InactiveOff NormalOff", WINDOW " " SKIN},
       {"DisabledOn InactiveOn", WINDOW " " DISABLED},
       {"DisabledNeutral InactiveNeutral InactiveOn", WINDOW " " DISABLED}},
      {{"DisactiveOff DisabledOff InactiveOff NormalOff", WINDOW " " SKIN},
       {"DisactiveOn DisabledOn InactiveOn", WINDOW " " DISABLED},
       {"DisactiveNeutral DisabledNeutral InactiveNeutral InactiveOn", WINDOW " " DISABLED}}}},
    {"CDisclosureButtonGraphic",
     Tracing<CDisclosureButtonGraphic>(),
     {{{"NormalOff", DOWN}, {"NormalOn", UP}, {"NormalNeutral NormalOn", UP}},
      {{"PressOff", DOWN}, {"PressOn", UP}, {"PressNeutral PressOn", UP}},
      {{"RolloverOff NormalOff", DOWN}, {"RolloverOn NormalOn", UP}, {"RolloverNeutral RolloverOn NormalOn", UP}},
      {{"InactiveOff", DOWN}, {"InactiveOn", UP}, {"InactiveNeutral InactiveOn", UP}},
      {{"DisabledOff InactiveOff", DOWN},
       {"DisabledOn InactiveOn", UP},
       {"DisabledNeutral InactiveNeutral InactiveOn", UP}},
      {{"DisactiveOff DisabledOff InactiveOff", DOWN},
       {"DisactiveOn DisabledOn InactiveOn", UP},
       {"DisactiveNeutral DisabledNeutral InactiveNeutral InactiveOn", UP}}}},
    {"CEmptyButtonGraphic",
     Tracing<CEmptyButtonGraphic>(),
     {{{"", ""}, {"", ""}, {"", ""}},
      {{"", ""}, {"", ""}, {"", ""}},
      {{"", ""}, {"", ""}, {"", ""}},
      {{"", ""}, {"", ""}, {"", ""}},
      {{"", ""}, {"", ""}, {"", ""}},
      {{"", ""}, {"", ""}, {"", ""}}}},
};

class CButtonGraphicTest : public GraphicTest {
protected:
    // Draws the graphic through the port after the control's flags and
    // value; answers the draws it ran and what they painted.
    Cell Drawn(CButtonGraphic& graphic, std::vector<std::string>& trace, Flags const& flags, int value,
               bool defaulted = false)
    {
        graphic.SetBounds(CRectL(4, 6, 40, 28));
        graphic.SetView(&view);
        graphic.SetState(flags.enabled, flags.active, flags.pressed, flags.rollover, defaulted);
        graphic.SetValue(EButtonValue(value));
        trace.clear();
        pt::StartRecording(*port.canvas);
        port.DrawGraphic(graphic);
        mTrace = Joined(trace);
        mPainted = Painted();
        return {mTrace.c_str(), mPainted.c_str()};
    }

    std::string mTrace;
    std::string mPainted;
};

TEST_F(CButtonGraphicTest, StateAndValuePickTheDrawAndItsLook)
{
    layer.contextPort = &port;
    for (ClassTable const& table : kDispatch) {
        std::vector<std::string> trace;
        std::unique_ptr<CButtonGraphic> const graphic = table.make(trace);
        for (int state = 0; state < 6; ++state) {
            for (int value = 0; value < 3; ++value) {
                SCOPED_TRACE(std::string(table.name) + " " + kStateNames[state] + kValueNames[value]);
                Cell const drawn = Drawn(*graphic, trace, kStateFlags[state], value);
                EXPECT_EQ(graphic->GetState(), EButtonState(state));
                EXPECT_STREQ(drawn.trace, table.cells[state][value].trace);
                EXPECT_STREQ(drawn.painted, table.cells[state][value].painted);
            }
        }
    }
}

// Defaulted shows only in state Normal; in any other state of an enabled,
// active control the state's own look is drawn.
TEST_F(CButtonGraphicTest, DefaultedLookOnlyInStateNormal)
{
    layer.contextPort = &port;
    struct Case {
        char const* name;
        MakeTraced make;
        Cell normal;   // defaulted in state Normal, whatever the value
        Cell rollover; // defaulted while the mouse is over it, value On
    } const cases[] = {
        {"CButtonGraphic", Tracing<CButtonGraphic>(), {"Defaulted", SKIN}, {"RolloverOn NormalOn", PRESSED}},
        {"CToolButtonGraphic", Tracing<CToolButtonGraphic>(), {"Defaulted NormalOff", WINDOW}, {"RolloverOn", PRESSED}},
        {"CBevelButtonGraphic", Tracing<CBevelButtonGraphic>(), {"Defaulted", SKIN},
         {"RolloverOn NormalOff", WINDOW " " SKIN}},
        {"CDisclosureButtonGraphic", Tracing<CDisclosureButtonGraphic>(), {"Defaulted", SKIN},
         {"RolloverOn NormalOn", UP}},
        {"CEmptyButtonGraphic", Tracing<CEmptyButtonGraphic>(), {"", ""}, {"", ""}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> trace;
        std::unique_ptr<CButtonGraphic> const graphic = c.make(trace);
        for (int value = 0; value < 3; ++value) {
            Cell const drawn = Drawn(*graphic, trace, kStateFlags[kButtonStateNormal], value, true);
            EXPECT_TRUE(graphic->IsDefaulted());
            EXPECT_STREQ(drawn.trace, c.normal.trace) << kValueNames[value];
            EXPECT_STREQ(drawn.painted, c.normal.painted) << kValueNames[value];
        }
        Cell const drawn = Drawn(*graphic, trace, kStateFlags[kButtonStateRollover], kButtonOn, true);
        EXPECT_TRUE(graphic->IsDefaulted());
        EXPECT_STREQ(drawn.trace, c.rollover.trace);
        EXPECT_STREQ(drawn.painted, c.rollover.painted);
    }
}

// A state outside 0 ... 5 draws as Normal, a value outside 0 ... 2 as Off.
TEST_F(CButtonGraphicTest, OutOfRangeStateAndValue)
{
    struct Case {
        int state;
        int value;
        char const* trace;
    } const cases[] = {
        {6, kButtonOn, "NormalOn"},   {-1, kButtonNeutral, "NormalNeutral NormalOn"},
        {1, 3, "PressOff"},           {2, -1, "RolloverOff NormalOff"},
        {99, 7, "NormalOff"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + " " + std::to_string(c.value));
        std::vector<std::string> trace;
        Traced<CButtonGraphic> graphic(trace);
        static_cast<CButtonGraphic&>(graphic) =
            CButtonGraphic(CRectL(4, 6, 40, 28), EButtonState(c.state), EButtonValue(c.value));
        port.DrawGraphic(graphic);
        EXPECT_EQ(Joined(trace), c.trace);
    }
}

// SetState and the constructor from a control's flags agree: disabled is
// Disabled while active, else Disactive; enabled but inactive is Inactive;
// enabled and active, pressed wins over rollover. Only an enabled, active
// control keeps its defaulted flag.
TEST_F(CButtonGraphicTest, StateFromTheControlsFlags)
{
    for (int bits = 0; bits < 32; ++bits) {
        bool const enabled = bits & 1, active = bits & 2, pressed = bits & 4, rollover = bits & 8,
                   defaulted = bits & 16;
        SCOPED_TRACE(bits);
        EButtonState const expected = !enabled ? (active ? kButtonStateDisabled : kButtonStateDisactive)
                                      : !active ? kButtonStateInactive
                                      : pressed ? kButtonStatePress
                                      : rollover ? kButtonStateRollover
                                                 : kButtonStateNormal;
        CButtonGraphic graphic;
        graphic.SetState(enabled, active, pressed, rollover, defaulted);
        EXPECT_EQ(graphic.GetState(), expected);
        EXPECT_EQ(graphic.IsDefaulted(), enabled && active && defaulted);
        CButtonGraphic const made(CRectL(1, 2, 3, 4), kButtonNeutral, enabled, active, pressed, rollover);
        EXPECT_EQ(made.GetState(), expected);
        EXPECT_FALSE(made.IsDefaulted());
        EXPECT_EQ(made.GetValue(), kButtonNeutral);
        EXPECT_EQ(made.GetBounds(), CRectL(1, 2, 3, 4));
    }
}

TEST_F(CButtonGraphicTest, FreshCopiedAndAssigned)
{
    CButtonGraphic const fresh;
    EXPECT_EQ(fresh.GetBounds(), CRectL());
    EXPECT_EQ(fresh.GetState(), kButtonStateNormal);
    EXPECT_EQ(fresh.GetValue(), kButtonOff);
    EXPECT_FALSE(fresh.IsDefaulted());
    EXPECT_EQ(fresh.GetView(), nullptr);
    EXPECT_FALSE(fresh.GetShiftButtonOnClick());

    CButtonGraphic source(CRectL(1, 2, 30, 40), kButtonStatePress, kButtonOn);
    source.SetState(true, true, false, true, true);
    source.SetView(&view);
    source.SetShiftButtonOnClick(true);
    CButtonGraphic const copy(source);
    EXPECT_EQ(copy.GetBounds(), source.GetBounds());
    EXPECT_EQ(copy.GetState(), kButtonStateRollover);
    EXPECT_EQ(copy.GetValue(), kButtonOn);
    EXPECT_TRUE(copy.IsDefaulted());
    EXPECT_EQ(copy.GetView(), &view);

    // Assignment takes what the owner sets before a paint and keeps what
    // belongs to the owner.
    CView other;
    CToolButtonGraphic target;
    target.SetView(&other);
    static_cast<CButtonGraphic&>(target) = source;
    EXPECT_EQ(target.GetBounds(), source.GetBounds());
    EXPECT_EQ(target.GetState(), kButtonStateRollover);
    EXPECT_EQ(target.GetValue(), kButtonOn);
    EXPECT_TRUE(target.IsDefaulted());
    EXPECT_EQ(target.GetView(), &other);
    EXPECT_FALSE(target.GetShiftButtonOnClick());
}

// Interior, margins, default size and transparency of each class, for
// bounds (10, 20, 110, 50).
TEST_F(CButtonGraphicTest, Geometry)
{
    struct Case {
        char const* name;
        std::unique_ptr<CButtonGraphic> (*make)();
        CRectL interior;        // in state Normal
        CRectL pressed;         // in state Press
        CRectL pressedShifted;  // in state Press with shift on click
        CRectL outset;
        int width, height;      // the default size
        bool transparent[6];    // by state
    } const cases[] = {
        {"CButtonGraphic", [] { return std::make_unique<CButtonGraphic>(); }, {12, 22, 108, 47}, {12, 23, 108, 48},
         {12, 23, 108, 48}, {2, 2, 2, 3}, 26, 23, {false, false, false, true, true, true}},
        {"CToolButtonGraphic", [] { return std::unique_ptr<CButtonGraphic>(new CToolButtonGraphic()); },
         {12, 22, 108, 48}, {12, 22, 108, 48}, {13, 23, 109, 49}, {2, 2, 2, 2}, 27, 23,
         {false, false, false, false, false, false}},
        {"CBevelButtonGraphic", [] { return std::unique_ptr<CButtonGraphic>(new CBevelButtonGraphic()); },
         {12, 22, 108, 48}, {12, 22, 108, 48}, {12, 22, 108, 48}, {2, 2, 2, 2}, 27, 23,
         {false, false, false, true, true, true}},
        {"CDisclosureButtonGraphic", [] { return std::unique_ptr<CButtonGraphic>(new CDisclosureButtonGraphic()); },
         {11, 21, 109, 49}, {11, 21, 109, 49}, {11, 21, 109, 49}, {1, 1, 1, 1}, 17, 16,
         {true, true, true, true, true, true}},
        {"CEmptyButtonGraphic", [] { return std::unique_ptr<CButtonGraphic>(new CEmptyButtonGraphic()); },
         {12, 22, 108, 48}, {12, 22, 108, 48}, {12, 22, 108, 48}, {2, 2, 2, 2}, 26, 22,
         {true, true, true, true, true, true}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CButtonGraphic> const graphic = c.make();
        graphic->SetBounds(CRectL(10, 20, 110, 50));
        EXPECT_EQ(graphic->Interior(), c.interior);
        graphic->SetState(true, true, true, false, false);
        EXPECT_EQ(graphic->Interior(), c.pressed);
        graphic->SetShiftButtonOnClick(true);
        EXPECT_EQ(graphic->Interior(), c.pressedShifted);
        graphic->SetState(true, true, false, false, false);
        EXPECT_EQ(graphic->Interior(), c.interior) << "shift on click moves only a pressed interior";

        EXPECT_EQ(graphic->Outset(), c.outset);
        EXPECT_EQ(graphic->Cushion(), CRectL());
        EXPECT_EQ(graphic->DefaultWidth(), c.width);
        EXPECT_EQ(graphic->DefaultHeight(), c.height);
        for (int state = 0; state < 6; ++state) {
            Flags const& f = kStateFlags[state];
            graphic->SetState(f.enabled, f.active, f.pressed, f.rollover, false);
            EXPECT_EQ(graphic->TransparentButton(), c.transparent[state]) << kStateNames[state];
        }
    }
}

// The default size follows a subclass's interior and margins.
TEST_F(CButtonGraphicTest, DefaultSizeIsTheInteriorPlusTheOutset)
{
    class Wide final : public CButtonGraphic {
    public:
        int DefaultInteriorWidth() const override { return 100; }
        void GetOutset(CRectL& outset) const override { outset = CRectL(1, 4, 7, 9); }
    } const wide;
    EXPECT_EQ(wide.DefaultWidth(), 108);
    EXPECT_EQ(wide.DefaultHeight(), 31);
    EXPECT_EQ(wide.Outset(), CRectL(1, 4, 7, 9));
}

// Without a view the face is the tools' 3D face and the rounded button is
// clipped to the graphic's bounds; with a view, the view's eraser and the
// bounds of its visible part.
TEST_F(CButtonGraphicTest, FaceAndClipOfTheView)
{
    CButtonGraphic graphic(CRectL(4, 6, 40, 28), kButtonStateNormal, kButtonOff);
    port.DrawGraphic(graphic);
    EXPECT_EQ(Painted(), "rect:face");

    graphic.SetValue(kButtonOn);
    pt::StartRecording(*port.canvas);
    port.DrawGraphic(graphic);
    EXPECT_EQ(Painted(), "rect:face path:pressed") << "the skin's background is the face without a view";
    EXPECT_EQ(Recorded("clip rect ").front(), "clip rect 4 6 36 22");

    graphic.SetView(&view);
    layer.visible = CRectL(0, 0, 20, 15);
    pt::StartRecording(*port.canvas);
    port.DrawGraphic(graphic);
    EXPECT_EQ(Painted(), PRESSED);
    EXPECT_EQ(Recorded("clip rect ").front(), "clip rect 4 6 16 9") << "the bounds within the visible part";

    layer.erasingView = nullptr;
    graphic.SetValue(kButtonOff);
    pt::StartRecording(*port.canvas);
    port.DrawGraphic(graphic);
    EXPECT_EQ(Painted(), "rect:face") << "a view without an eraser";
}

// A bevel draws only on the drawing port of a view tree's root.
TEST_F(CButtonGraphicTest, BevelDrawsOnlyOnAContextsPort)
{
    CBevelButtonGraphic graphic(CRectL(4, 6, 40, 28), kButtonStateNormal, kButtonOn);
    graphic.SetView(&view);
    for (int state = 0; state < 6; ++state) {
        graphic.SetState(kStateFlags[state].enabled, kStateFlags[state].active, kStateFlags[state].pressed,
                         kStateFlags[state].rollover, false);
        port.DrawGraphic(graphic);
        EXPECT_EQ(Painted(), "") << kStateNames[state];
    }
    layer.contextPort = &port;
    port.DrawGraphic(graphic);
    EXPECT_EQ(Painted(), WINDOW " " DISABLED);
}

// Pixels of the looks, under theme 0: a flat face, the window face under a
// tool button, a pressed button's box inside its background, and a chevron
// whose inactive icon is dimmed.
TEST_F(CButtonGraphicTest, PaintedPixels)
{
    CDrawTools& tools = *CDrawTools::Get(true);
    std::uint32_t const face = 0xFF000000 | tools.Color_3DFace().Get();
    std::uint32_t const pressedFill = 0xFF000000 | tools.Color_DropDownPressFill().Get();
    std::uint32_t const eraser = 0xFFFF0000;

    CButtonGraphic plain(CRectL(2, 2, 20, 14), kButtonStateNormal, kButtonOff);
    plain.SetView(&view);
    port.DrawGraphic(plain);
    EXPECT_EQ(port.canvas.At(2, 2), eraser);
    EXPECT_EQ(port.canvas.At(19, 13), eraser);
    EXPECT_EQ(port.canvas.At(20, 13), 0xFFFFFFFFu) << "right of the bounds";

    CToolButtonGraphic tool(CRectL(22, 2, 40, 14), kButtonStateInactive, kButtonOff);
    tool.SetView(&view);
    port.DrawGraphic(tool);
    EXPECT_EQ(port.canvas.At(30, 8), face);

    plain.SetBounds(CRectL(2, 20, 30, 40));
    plain.SetValue(kButtonOn);
    port.DrawGraphic(plain);
    EXPECT_EQ(port.canvas.At(15, 30), pressedFill) << "inside the box";
    EXPECT_EQ(port.canvas.At(2, 20), eraser) << "the corner outside the box";

    CDisclosureButtonGraphic normal(CRectL(34, 20, 50, 36), kButtonStateNormal, kButtonOff);
    CDisclosureButtonGraphic inactive(CRectL(34, 20, 50, 36), kButtonStateInactive, kButtonOff);
    dravon_graphics_test::CanvasPort other(64, 48);
    other.SetDefaults();
    port.DrawGraphic(normal);
    other.DrawGraphic(inactive);
    bool dimmed = false;
    for (int y = 20; y < 36; ++y)
        for (int x = 34; x < 50; ++x)
            dimmed = dimmed || port.canvas.At(x, y) != other.canvas.At(x, y);
    EXPECT_TRUE(dimmed) << "the inactive chevron differs from the normal one";
}

} // namespace
} // namespace Dravon
