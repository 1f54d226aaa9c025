/*
 * Checks the wrapper that makes a drawing context the current one, and the reference-counted
 * colours set through it. Results are read back from the recording, the saved graphics state and
 * the counts of live objects, not from pixels. The fixture fails a test that ends with an object
 * still alive, so each reference taken here has to be given up before then.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/gfx/GraphicsFixture.h"
#include "plat/gfx/Color.h"
#include "plat/gfx/GraphicsContext.h"

namespace gfx = plat::gfx;
namespace pt = plat::testing;
using namespace plat_gfx_test;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using GraphicsContextTest = GraphicsTest;

TEST_F(GraphicsContextTest, ColoursSetFillAndStrokeOnTheCurrentContext)
{
    Canvas canvas(2, 2);
    auto wrapper = gfx::GraphicsContext::Create(canvas.context.Get(), true);
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->GraphicsPort(), canvas.context.Get());
    EXPECT_TRUE(wrapper->IsFlipped());
    pt::StartRecording(*canvas);
    auto red = gfx::Color::WithRGBA(1, 0, 0, 1);
    gfx::SetFill(red.Get()); // no current context: nothing happens
    {
        // Leaving the block puts back the earlier current context, here none, which the null check
        // after it relies on.
        gfx::ScopedCurrentContext current(wrapper.Get());
        EXPECT_EQ(gfx::GraphicsContext::Current(), wrapper.Get());
        gfx::SetFill(red.Get());
        gfx::SetStroke(gfx::Color::White().Get());
        gfx::SetFill(nullptr);   // a null colour sets nothing
        gfx::SetStroke(nullptr);
    }
    EXPECT_EQ(gfx::GraphicsContext::Current(), nullptr);
    EXPECT_THAT(pt::RecordedLog(*canvas), ElementsAre("fill-color 1 0 0 1", "stroke-color 1 1 1 1"));
}

TEST_F(GraphicsContextTest, SaveAndRestoreBringBackTheContextAndItsState)
{
    Canvas first(1, 1), second(1, 1);
    auto a = gfx::GraphicsContext::Create(first.context.Get(), false);
    auto b = gfx::GraphicsContext::Create(second.context.Get(), false);
    gfx::GraphicsContext::SetCurrent(a.Get());
    gfx::GraphicsContext::SaveGraphicsState();
    first->SetLineWidth(4);
    // With the other wrapper current, the restore has two things to bring back: a as the current
    // wrapper, and a line width of 1 in place of 4.
    gfx::GraphicsContext::SetCurrent(b.Get());
    gfx::GraphicsContext::RestoreGraphicsState();
    EXPECT_EQ(gfx::GraphicsContext::Current(), a.Get());
    EXPECT_EQ(pt::CurrentGraphicsState(*first).lineWidth, 1.0);
    gfx::GraphicsContext::RestoreGraphicsState(); // nothing saved: nothing happens
    EXPECT_EQ(gfx::GraphicsContext::Current(), a.Get());
    EXPECT_EQ(pt::UnbalancedRestores(*first), 0u);
    // The current wrapper holds its context even when no one else does.
    a = nullptr;
    first.context = nullptr;
    // One of the two is the second canvas's context; the other now lives only through the current
    // wrapper, so clearing that leaves one.
    EXPECT_EQ(pt::LiveGraphicsObjects().contexts, 2u);
    gfx::GraphicsContext::SetCurrent(nullptr);
    EXPECT_EQ(pt::LiveGraphicsObjects().contexts, 1u);
    EXPECT_FALSE(gfx::GraphicsContext::Create(nullptr, false));
}

TEST_F(GraphicsContextTest, ColoursAreCountedAndClamped)
{
    auto colour = gfx::Color::WithRGBA(1.5, -1, 0.25, 0.5);
    EXPECT_EQ(colour->Red(), 1.0);
    EXPECT_EQ(colour->Green(), 0.0);
    EXPECT_EQ(colour->Blue(), 0.25);
    EXPECT_EQ(colour->Alpha(), 0.5);
    auto copy = colour;
    EXPECT_EQ(pt::LiveGraphicsObjects().colors, 1u);
    EXPECT_EQ(colour->RetainCount(), 2);
    // Detach hands over the copy's reference without dropping it, so kept has to be released by
    // hand.
    gfx::Color* kept = copy.Detach();
    colour = nullptr;
    EXPECT_EQ(pt::LiveGraphicsObjects().colors, 1u);
    gfx::Release(kept);
    EXPECT_EQ(pt::LiveGraphicsObjects().colors, 0u);
}

} // namespace
