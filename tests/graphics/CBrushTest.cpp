/*
 * Checks a brush as a value and as something applied to a drawing port. The value tests build or
 * change a CBrush and compare its data, field by field, with a Value stating the whole expected
 * result, so a field that should have stayed put is checked along with the one that moved. Two
 * further tests pin down sharing of that data between copies and what Equals compares. The
 * remaining tests apply brushes to a port, then compare the recorded context calls in order, read
 * back the line width, or use a port with no context at all.
 */
#include "graphics/CBrush.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/CPen.h"
#include "graphics/CTemporaryClipContext.h"
#include "graphics/DrawToolChecks.h"
#include "graphics/PortFixture.h"
#include "plat/testing/Graphics.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;
using dravon_graphics_test::BarePort;
using dravon_graphics_test::CanvasPort;

// A brush's whole value, as the test states it.
struct Value {
    // These defaults are what a brush holds in the parts it was not given. The "mode" case relies
    // on them: it names only kDrawMode_Invert, so black on white, the default texture,
    // kDrawTheme_Color and four zeros are expected as well.
    CColor foreground = 0x000000;
    CColor background = 0xFFFFFF;
    CTexture texture;
    EDrawMode mode = kDrawMode_Normal;
    EDrawTheme theme = kDrawTheme_Color;
    short brush = 0;
    short text = 0;
    // Kind 0 means no theme background: the apply cases with kind 0 log no theme-background call,
    // and erasing then falls back on the theme brush.
    unsigned int kind = 0;
    unsigned int state = 0;
};

// Compares all nine parts, so a caller must state each part that differs from the defaults in
// Value; a part left out is still checked, against its default.
void ExpectValue(CBrush const& brush, Value const& v)
{
    CBrushData const& d = brush.GetData();
    // The shared helper covers the six parts passed to it; the three compared below are the
    // brush's own.
    dravon_graphics_test::ExpectToolValue(d, v.foreground, v.background, v.texture, v.mode, v.theme, v.text);
    EXPECT_EQ(d.themeBrush, v.brush);
    EXPECT_EQ(d.backgroundKind, v.kind);
    EXPECT_EQ(d.backgroundState, v.state);
}

// Pattern words, phase and dash lengths are all set, so losing or mixing up any of them shows in a
// comparison.
CTexture const kHalf(0x55AA55AA, 0x55AA55AA, 1.0, {2, 2});

TEST(CBrush, ConstructorsAndSettersSetWhatTheyNameOnly)
{
    struct Case {
        char const* name;
        std::function<CBrush()> make;
        // Takes the same arguments as make but runs on a brush already in use; both must end in
        // the same value.
        std::function<void(CBrush&)> set;
        Value value;
    } const cases[] = {
        {"mode", [] { return CBrush(kDrawMode_Invert); }, [](CBrush& b) { b.Set(kDrawMode_Invert); },
         {.mode = kDrawMode_Invert}},
        {"colour", [] { return CBrush(CColor(0x808080), EDrawMode(1)); },
         [](CBrush& b) { b.Set(CColor(0x808080), EDrawMode(1)); }, {.foreground = 0x808080, .mode = EDrawMode(1)}},
        {"texture", [] { return CBrush(kHalf, kDrawMode_Invert); }, [](CBrush& b) { b.Set(kHalf, kDrawMode_Invert); },
         {.texture = kHalf, .mode = kDrawMode_Invert}},
        {"texture and colours", [] { return CBrush(kHalf, 0x102030, 0x405060, EDrawMode(4)); },
         [](CBrush& b) { b.Set(kHalf, 0x102030, 0x405060, EDrawMode(4)); },
         {.foreground = 0x102030, .background = 0x405060, .texture = kHalf, .mode = EDrawMode(4)}},
        {"theme", [] { return CBrush(kDrawTheme_OSTheme, 3, 4, 5, 6, EDrawMode(7)); },
         [](CBrush& b) { b.Set(kDrawTheme_OSTheme, 3, 4, 5, 6, EDrawMode(7)); },
         {.mode = EDrawMode(7), .theme = kDrawTheme_OSTheme, .brush = 3, .text = 4, .kind = 5, .state = 6}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectValue(c.make(), c.value);
        // Starts with other values in every part, so that anything Set fails to reset shows up. In
        // the "colour" case the background must go from 0x123456 back to 0xFFFFFF and the theme
        // brush from 9 back to 0, though the call names neither.
        CBrush brush(CTexture(1, 2, 3.0, {1, 1}), 0xABCDEF, 0x123456, EDrawMode(3));
        brush.SetTheme(kDrawTheme_OSTheme, 9, 8, 7, 6);
        // Shares the brush's data before the change, so Set has to detach first; writing in place
        // would alter this holder too.
        CBrush const other(brush);
        c.set(brush);
        ExpectValue(brush, c.value);
        EXPECT_EQ(other.GetData().themeBrush, 9) << "the other holder keeps its brush";
    }
}

TEST(CBrush, SingleSettersChangeOnlyWhatTheyName)
{
    // One brush goes through all the steps and value follows it, so each check also proves that
    // earlier changes survived. After SetTexture, for example, the colours must still be 1 and 2.
    CBrush brush(kHalf, 0x102030, 0x405060, EDrawMode(4));
    Value value {.foreground = 0x102030, .background = 0x405060, .texture = kHalf, .mode = EDrawMode(4)};
    brush.SetForeground(0xFF0000);
    value.foreground = 0xFF0000;
    ExpectValue(brush, value);
    brush.SetBackground(0x00FF00);
    value.background = 0x00FF00;
    ExpectValue(brush, value);
    brush.SetColors(1, 2);
    value.foreground = 1;
    value.background = 2;
    ExpectValue(brush, value);
    brush.SetTexture(CTexture());
    value.texture = CTexture();
    ExpectValue(brush, value);
    brush.SetMode(kDrawMode_Normal);
    value.mode = kDrawMode_Normal;
    ExpectValue(brush, value);
    // Unlike Set with a theme, which puts the colours and texture back to their defaults, SetTheme
    // leaves the colours, texture and mode alone.
    brush.SetTheme(kDrawTheme_OSTheme, 11, 12, 13, 14);
    value.theme = kDrawTheme_OSTheme;
    value.brush = 11;
    value.text = 12;
    value.kind = 13;
    value.state = 14;
    ExpectValue(brush, value);
}

// A change to a shared brush leaves every other holder's brush as it was.
TEST(CBrush, ChangingASharedBrushCopiesItFirst)
{
    CBrush const original(kHalf, 0x0000FF, 0xFFFFFF, kDrawMode_Normal);
    CBrush first(original);
    // Begins with data of its own, so the assignment below has to replace that data and join the
    // shared one.
    CBrush second(kDrawMode_Invert);
    second = first;
    // The three holders are original, first and second.
    EXPECT_EQ(original.GetData().refCount, 3u);
    first.SetForeground(0xFF0000);
    EXPECT_EQ(original.GetForeground(), CColor(0x0000FF));
    EXPECT_EQ(second.GetForeground(), CColor(0x0000FF));
    // The private copy made for the new foreground must carry over the parts that were not
    // changed.
    EXPECT_TRUE(first.GetTexture().Equals(kHalf));
    // Changing first gave up its hold on the shared data, leaving original and second: 3 - 1 = 2.
    EXPECT_EQ(original.GetData().refCount, 2u);
    EXPECT_TRUE(second.SharesDataWith(original));
}

TEST(CBrush, EqualsComparesEveryPartOfTheValue)
{
    // Builds a new brush on each call, so the two sides of a comparison are separate brushes and
    // not copies of one; equality has to come from their values.
    auto const make = [] {
        CBrush brush(kHalf, 0x102030, 0x405060, EDrawMode(4));
        brush.SetTheme(kDrawTheme_OSTheme, 1, 2, 3, 4);
        return brush;
    };
    EXPECT_TRUE(make().Equals(make()));
    struct Case {
        char const* name;
        // Alters a single part. The theme cases repeat the other arguments of make, since SetTheme
        // takes all five at once.
        std::function<void(CBrush&)> change;
    } const cases[] = {
        {"foreground", [](CBrush& b) { b.SetForeground(0x102031); }},
        {"background", [](CBrush& b) { b.SetBackground(0x405061); }},
        {"pattern", [](CBrush& b) { b.SetTexture(CTexture(0x55AA55AB, 0x55AA55AA, 1.0, {2, 2})); }},
        {"phase", [](CBrush& b) { b.SetTexture(CTexture(0x55AA55AA, 0x55AA55AA, 0.0, {2, 2})); }},
        {"lengths", [](CBrush& b) { b.SetTexture(CTexture(0x55AA55AA, 0x55AA55AA, 1.0, {2})); }},
        {"mode", [](CBrush& b) { b.SetMode(EDrawMode(5)); }},
        {"colour kind", [](CBrush& b) { b.SetTheme(kDrawTheme_Color, 1, 2, 3, 4); }},
        {"theme brush", [](CBrush& b) { b.SetTheme(kDrawTheme_OSTheme, 0, 2, 3, 4); }},
        {"theme text colour", [](CBrush& b) { b.SetTheme(kDrawTheme_OSTheme, 1, 0, 3, 4); }},
        {"background kind", [](CBrush& b) { b.SetTheme(kDrawTheme_OSTheme, 1, 2, 0, 4); }},
        {"background state", [](CBrush& b) { b.SetTheme(kDrawTheme_OSTheme, 1, 2, 3, 0); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CBrush changed = make();
        c.change(changed);
        EXPECT_FALSE(changed.Equals(make()));
    }
    // Dash lengths compare as floating-point numbers, and NaN is unequal to itself, so two brushes
    // built alike from it are not equal.
    CBrush const nan(CTexture(0, 0, 0.0, {NAN, 1}), kDrawMode_Normal);
    EXPECT_FALSE(nan.Equals(CBrush(CTexture(0, 0, 0.0, {NAN, 1}), kDrawMode_Normal)));
}

using CBrushApplyTest = plat_gfx_test::GraphicsTest;

// What each way of applying a brush sets on the port's context, in order,
// applied as a primitive does, inside the port's clip context: the port is
// 8 x 6 with its drawing space moved to (2, 1), so a theme background over
// its draw bounds covers the whole port.
TEST_F(CBrushApplyTest, ApplyEraseAndWithPen)
{
    enum How { Fill, Erase, WithPen };
    struct Case {
        char const* name;
        std::function<CBrush()> make;
        How how;
        std::vector<std::string> log;
    } const cases[] = {
        {"fill", [] { return CBrush(CColor(0xFF0000), kDrawMode_Normal); }, Fill,
         {"fill-color 1 0 0 1", "blend-mode 17"}},
        {"fill with a dash", [] { return CBrush(CTexture(0, 0, 0.5, {3, 1}), 0x0000FF, 0, kDrawMode_Invert); }, Fill,
         {"fill-color 0 0 1 1", "line-dash 0.5 3 1", "blend-mode 25"}},
        {"erasing keeps the blend mode", [] { return CBrush(CColor(0xFFFFFF), kDrawMode_Invert); }, Erase,
         {"fill-color 1 1 1 1"}},
        {"with a 1 x 1 pen", [] { return CBrush(CColor(0x00FF00), kDrawMode_Normal); }, WithPen,
         {"fill-color 0 1 0 1", "line-width 0.5", "blend-mode 17"}},
        {"a theme background paints the draw bounds",
         [] { return CBrush(kDrawTheme_OSTheme, 0, 0, 5, 1, kDrawMode_Normal); }, Fill,
         {"theme-background kind 5 state 1 0 0 8 6", "blend-mode 17"}},
        {"erasing with a background takes no theme brush",
         [] { return CBrush(kDrawTheme_OSTheme, -2, 0, 3, 0, kDrawMode_Normal); }, Erase,
         {"theme-background kind 3 state 0 0 0 8 6"}},
        {"filling with a background takes the theme brush too",
         [] { return CBrush(kDrawTheme_OSTheme, -2, 0, 3, 0, kDrawMode_Normal); }, Fill,
         {"theme-background kind 3 state 0 0 0 8 6", "fill-color 1 1 1 1", "blend-mode 17"}},
        {"erasing without a background takes the theme brush",
         [] { return CBrush(kDrawTheme_OSTheme, -2, 0, 0, 0, kDrawMode_Normal); }, Erase, {"fill-color 1 1 1 1"}},
        {"the text colour follows the brush",
         [] { return CBrush(kDrawTheme_OSTheme, -2, -1, 0, 0, EDrawMode(1)); }, Fill,
         {"fill-color 1 1 1 1", "fill-color 0 0 0 1", "blend-mode 0"}},
        {"another kind sets no colour",
         [] {
             // Every source of colour is filled in: a red foreground, theme brush -2, text colour
             // -1 and background kind 5. The expected log holds only the width and blend mode, so
             // a kind that is neither colour nor OS theme must use none of them.
             CBrush brush(CColor(0xFF0000), kDrawMode_Normal);
             brush.SetTheme(EDrawTheme(3), -2, -1, 5, 0);
             return brush;
         },
         WithPen, {"line-width 0.5", "blend-mode 17"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasPort port(8, 6);
        // The shifted origin tells port coordinates from drawing ones: the background must still
        // be logged as 0 0 8 6.
        port.SetOrigin(CPointL(2, 1));
        port.ClipAll();
        CTemporaryClipContext scope(port);
        // Recording starts after the clip is set up, and the log is read before scope ends, so it
        // holds only what the brush sets.
        pt::StartRecording(*port.canvas);
        CBrush const brush = c.make();
        switch (c.how) {
        case Fill:
            brush.GetData().Apply(port);
            break;
        case Erase:
            brush.GetData().ApplyErase(port);
            break;
        case WithPen:
            // The pen's mode differs from the brush's on purpose. The log expects blend-mode 17,
            // which goes with the brush's kDrawMode_Normal, and not the 25 of kDrawMode_Invert;
            // the pen gives only its size, 1 / 2 = 0.5.
            brush.GetData().ApplyWithPen(port, CPen(1, 1, kDrawMode_Invert));
            break;
        }
        EXPECT_EQ(pt::RecordedLog(*port.canvas), c.log);
    }
}

// A pen's larger size sets the width, halved.
TEST_F(CBrushApplyTest, WithPenTakesHalfThePensLargerSize)
{
    CanvasPort port(4, 4);
    CBrush(kDrawMode_Normal).GetData().ApplyWithPen(port, CPen(2, 7, kDrawMode_Normal));
    // The larger of 2 and 7 counts: 7 / 2 = 3.5. The width stays in the context after the call
    // returns.
    EXPECT_EQ(pt::CurrentGraphicsState(*port.canvas).lineWidth, 3.5);
    CBrush(kDrawMode_Normal).GetData().Apply(port);
    EXPECT_EQ(pt::CurrentGraphicsState(*port.canvas).lineWidth, 3.5) << "filling alone leaves the width";
}

TEST_F(CBrushApplyTest, APortWithoutAContextRecordsNothing)
{
    BarePort port;
    // Brush, text colour and background are all set, so each of the three calls below has
    // something it would otherwise send to a context.
    CBrush const theme(kDrawTheme_OSTheme, -2, -1, 5, 1, kDrawMode_Normal);
    theme.GetData().Apply(port);
    theme.GetData().ApplyErase(port);
    theme.GetData().ApplyWithPen(port, CPen(3, 3, kDrawMode_Normal));
    // Checked while the port and brush are still alive, so neither may be holding a graphics
    // object at this point.
    EXPECT_EQ(pt::LiveGraphicsObjects(), pt::LiveGraphics {});
}

} // namespace
} // namespace Dravon
