/*
 * Checks the record of a port's stroke colour, fill colour and blend mode through its life: read
 * from a port, written to one, copied and destroyed. The tests set values straight on the port's
 * canvas, then compare the record's getters, the log of calls made while applying, or the canvas's
 * state afterwards. The flags decide what destruction does: a record made with true writes its
 * values back, so its port has to outlive it.
 */
#include "graphics/CDrawState.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/PortFixture.h"
#include "plat/testing/Graphics.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;
using dravon_graphics_test::BarePort;
using dravon_graphics_test::CanvasPort;

using CDrawStateTest = plat_gfx_test::GraphicsTest;

TEST_F(CDrawStateTest, DefaultsAreBlackOnWhiteCopying)
{
    CDrawState const state;
    EXPECT_EQ(state.GetPort(), nullptr);
    EXPECT_EQ(state.GetFlags(), 0u);
    EXPECT_EQ(state.GetStrokeColor(), (RGBColor {0, 0, 0}));
    EXPECT_EQ(state.GetFillColor(), (RGBColor {0xFFFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(state.GetBlendMode(), 17);
}

// Colours that came from 16-bit channels come back exactly.
TEST_F(CDrawStateTest, RecordsStrokeFillAndBlendMode)
{
    CanvasPort port(4, 4);
    // The 0.5 opacity has no place in a three-channel colour and is dropped; 0x1234 / 65535.0
    // scales back to 0x1234.
    port.canvas->SetRGBStrokeColor(0x1234 / 65535.0, 0xABCD / 65535.0, 1, 0.5);
    port.canvas->SetRGBFillColor(0, 0x8000 / 65535.0, 0x00FF / 65535.0, 1);
    port.canvas->SetBlendMode(0);
    CDrawState state(port, false);
    EXPECT_EQ(state.GetPort(), &port);
    EXPECT_EQ(state.GetFlags(), 0u);
    EXPECT_EQ(state.GetStrokeColor(), (RGBColor {0x1234, 0xABCD, 0xFFFF}));
    EXPECT_EQ(state.GetFillColor(), (RGBColor {0, 0x8000, 0x00FF}));
    EXPECT_EQ(state.GetBlendMode(), 0);
}

// Without a context the record keeps what it held, and applying does
// nothing.
TEST_F(CDrawStateTest, APortWithoutAContextLeavesTheRecordAlone)
{
    CanvasPort source(4, 4);
    source.canvas->SetRGBFillColor(1, 0, 0, 1);
    CDrawState state(source, false);
    BarePort bare;
    state.Record(bare);
    // A default record's fill is white, so red shows that the bare port did not reset it.
    EXPECT_EQ(state.GetFillColor(), (RGBColor {0xFFFF, 0, 0}));
    state.Apply(bare);
    EXPECT_EQ(pt::LiveGraphicsObjects().contexts, 1u) << "the source's only";
}

TEST_F(CDrawStateTest, ApplySetsStrokeFillAndBlendMode)
{
    CanvasPort port(4, 4);
    port.canvas->SetRGBStrokeColor(0, 1, 0, 0.25);
    port.canvas->SetBlendMode(25);
    CDrawState const state(port, false);
    // Recording starts after the setup calls, so the log holds Apply's three alone.
    pt::StartRecording(*port.canvas);
    state.Apply(port);
    // The stroke's 0.25 opacity comes back as 1. The fill was not set here, so black is the
    // canvas's own starting fill, not a default record's white.
    EXPECT_EQ(pt::RecordedLog(*port.canvas),
              (std::vector<std::string> {"stroke-color 0 1 0 1", "fill-color 0 0 0 1", "blend-mode 25"}));
}

// A restoring record puts the port's own state back when it goes, not black
// on white; its copies restore nothing.
TEST_F(CDrawStateTest, OnlyTheFirstRestoringRecordRestores)
{
    CanvasPort port(4, 4);
    port.canvas->SetRGBStrokeColor(1, 0, 0, 1);
    port.canvas->SetRGBFillColor(0, 0, 1, 1);
    port.canvas->SetBlendMode(0);
    auto const scribble = [&] {
        port.canvas->SetRGBStrokeColor(0, 1, 0, 1);
        port.canvas->SetRGBFillColor(0, 1, 0, 1);
        port.canvas->SetBlendMode(25);
    };
    {
        CDrawState const saved(port, true);
        EXPECT_EQ(saved.GetFlags(), CDrawState::kRestore);
        scribble();
    }
    pt::GraphicsState state = pt::CurrentGraphicsState(*port.canvas);
    EXPECT_EQ(state.stroke, (std::array<double, 4> {1, 0, 0, 1}));
    EXPECT_EQ(state.fill, (std::array<double, 4> {0, 0, 1, 1}));
    EXPECT_EQ(state.blendMode, 0);

    // Outlives the last check, so its own restore cannot blur the result: had a copy restored, the
    // blend mode would be 0 again, not 25.
    CDrawState const first(port, true);
    {
        CDrawState const copy(first);
        CDrawState assigned;
        assigned = first;
        EXPECT_EQ(copy.GetPort(), &port);
        EXPECT_EQ(copy.GetFlags(), 0u);
        EXPECT_EQ(assigned.GetFlags(), 0u);
        EXPECT_EQ(assigned.GetFillColor(), first.GetFillColor());
        scribble();
    }
    state = pt::CurrentGraphicsState(*port.canvas);
    EXPECT_EQ(state.blendMode, 25) << "a copy restored";
}

TEST_F(CDrawStateTest, SelfAssignmentKeepsTheFlags)
{
    CanvasPort port(4, 4);
    CDrawState state(port, true);
    CDrawState& self = state;
    // Assigning from another record leaves the flags at 0, so self-assignment has to be told apart
    // or the record would lose its restore.
    state = self;
    EXPECT_EQ(state.GetFlags(), CDrawState::kRestore);
}

} // namespace
} // namespace Dravon
