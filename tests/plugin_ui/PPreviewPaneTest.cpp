#include <array>
#include <cmath>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

#include "core/CObjID.h"
#include "plugin_ui/PPreviewPane.h"
#include "plugin_ui/PPreviewScroller.h"
#include "views/CView.h"

namespace Project {
namespace {

class PPreviewPaneTest : public testing::Test {
protected:
    Dravon::CView root;
    PPreviewScroller* scroller = new PPreviewScroller(root, Dravon::CRectL(0, 0, 300, 200), Dravon::CObjID());
    PPreviewPane* pane = new PPreviewPane(*scroller, Dravon::CRectL(0, 0, 300, 200), Dravon::CObjID());
};

TEST_F(PPreviewPaneTest, ZoomStepsUpAndDownTheLadderWithinTheLimits)
{
    struct Case {
        double from;
        double up;
        double down;
    } const cases[] = {
        {1, 2, 0.5},
        {0.5, 1, 1.0 / 3},
        {1.0 / 3, 0.5, 0.25},
        {0.07, 0.125, 0.0625},
        // Between steps: the next step each way.
        {1.5, 2, 1},
        {12, 16, 10},
        // At the limits (0.0625 and 16) the zoom stays.
        {16, 16, 12},
        {0.0625, 0.125, 0.0625},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.from);
        pane->SetZoom(c.from);
        pane->IncZoom();
        EXPECT_DOUBLE_EQ(pane->GetZoom(), c.up);
        pane->SetZoom(c.from);
        pane->DecZoom();
        EXPECT_DOUBLE_EQ(pane->GetZoom(), c.down);
    }
    pane->SetZoom(100);
    EXPECT_EQ(pane->GetZoom(), 16);
    pane->SetZoom(0);
    EXPECT_EQ(pane->GetZoom(), 0.0625);
}

TEST_F(PPreviewPaneTest, FittingSnapsDownToAStep)
{
    struct Case {
        Dravon::CPointL image;
        double zoom;
    } const cases[] = {
        // 300 × 200 into 300 × 200: 1.
        {{300, 200}, 1},
        // 0.75 snaps down to 0.5; 0.4 to 1/3; 0.25 is a step.
        {{400, 100}, 0.5},
        {{750, 500}, 1.0 / 3},
        {{1200, 800}, 0.25},
        // 20 is more than 12: 12, never 16.
        {{15, 10}, 12},
        // 0.04 lies under the minimum: kept within it.
        {{7500, 10}, 0.0625},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.zoom);
        pane->SetImageSize(c.image);
        pane->SetZoom(3);
        pane->ScaleToFitInView(true);
        EXPECT_DOUBLE_EQ(pane->GetZoom(), c.zoom);
    }
    pane->SetActualPixels();
    EXPECT_EQ(pane->GetZoom(), 1);
    EXPECT_EQ(pane->GetPreviewScroller(), scroller);
}

TEST_F(PPreviewPaneTest, NearestValidZoomTakesTheNearerStepAndTheLargerOfTwo)
{
    struct Case {
        double zoom;
        double nearest;
    } const cases[] = {
        {1.5, 2},       // as near 1 as 2: the larger
        {0.4, 1.0 / 3}, // nearer 1/3 than 0.5
        {2.4, 2},
        {13, 12},
        {100, 16},      // above the maximum: the maximum
        {0.01, 0.0625}, // below the minimum: the minimum
        {0.0625, 0.0625},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.zoom);
        EXPECT_DOUBLE_EQ(pane->GetNearestValidZoom(c.zoom), c.nearest);
    }
}

TEST_F(PPreviewPaneTest, ZoomStateMagnifiesAboveOneAndSamplesBelow)
{
    struct Case {
        double zoom;
        zoom_tag state;
    } const cases[] = {
        {16, {16, 1}}, {2, {2, 1}}, {1.5, {1, 1}}, {1, {1, 1}}, {0.5, {1, 2}},
        {1.0 / 3, {1, 3}}, {0.4, {1, 3}}, {0.0625, {1, 16}}, {0.001, {1, 1000}},
        // No number and no size sample every pixel.
        {0, {1, 1}}, {std::nan(""), {1, 1}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.zoom);
        pane->SetupZoomState(c.zoom);
        EXPECT_EQ(pane->GetZoomState().magnification, c.state.magnification);
        EXPECT_EQ(pane->GetZoomState().step, c.state.step);
    }
}

// The host proxy's step: the least N at which the filter rectangle reduced
// by N fits the limits times the backing scale factor.
TEST_F(PPreviewPaneTest, ProxyStepFitsTheLimits)
{
    struct Case {
        char const* name;
        Rect filter;
        float scale;
        int maxWidth;
        int maxHeight;
        short result;
        std::int16_t step;
        Rect proxy;
    } const cases[] = {
        {"fits at once", {0, 0, 400, 600}, 1, 600, 400, kNoErr, 1, {0, 0, 400, 600}},
        {"a third", {0, 0, 400, 600}, 1, 240, 160, kNoErr, 3, {0, 0, 134, 200}},
        {"top and left down, bottom and right up", {5, 7, 101, 203}, 1, 50, 50, kNoErr, 4, {1, 1, 26, 51}},
        {"twice the pixels at scale 2", {0, 0, 400, 600}, 2, 240, 160, kNoErr, 2, {0, 0, 200, 300}},
        // 40,000 x 2 needs 32 bits: in 16 it would wrap below the image.
        {"limits of 40,000 at scale 2", {0, 0, 32000, 32000}, 2, 40000, 40000, kNoErr, 1, {0, 0, 32000, 32000}},
            {"a limit of a pixel: the longer side", {0, 0, 3, 9}, 0.5f, 2, 2, kNoErr, 9, {0, 0, 1, 1}},
        {"a limit that comes to no pixel", {0, 0, 3, 9}, 0.1f, 1, 1, kParamErr, 1, {}},
        {"no width", {0, 0, 400, 600}, 1, 0, 100, kParamErr, 1, {}},
        {"a negative height", {0, 0, 400, 600}, 1, 100, -1, kParamErr, 1, {}},
        {"no scale", {0, 0, 400, 600}, 0, 100, 100, kParamErr, 1, {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        PPreviewPane::sHostProxy = false;
        PPreviewPane::sProxyStep = 1;
        Rect proxy {};
        int rate = 0;
        EXPECT_EQ(_CalcProxyRect(&c.filter, &proxy, &rate, c.scale, c.maxWidth, c.maxHeight), c.result);
        EXPECT_EQ(PPreviewPane::sHostProxy, c.result == kNoErr);
        EXPECT_EQ(PPreviewPane::sProxyStep, c.step);
        if (c.result == kNoErr) {
            EXPECT_EQ(rate, c.step << 16);
            EXPECT_EQ(std::tie(proxy.top, proxy.left, proxy.bottom, proxy.right),
                      std::tie(c.proxy.top, c.proxy.left, c.proxy.bottom, c.proxy.right));
        }
    }
    // The pane going puts the step and the host proxy back.
    delete scroller;
    scroller = nullptr;
    EXPECT_FALSE(PPreviewPane::sHostProxy);
    EXPECT_EQ(PPreviewPane::sProxyStep, 1);
}

short NoAdvance() { return 0; }
short NoDisplay(QZPixelMap const*, VRect const*, std::int32_t, std::int32_t, void*) { return 0; }

class PreviewRecordTest : public testing::Test {
protected:
    PreviewRecordTest() { PPreviewPane::SetPreviewStuff(&record); }
    ~PreviewRecordTest() override { PPreviewPane::SetPreviewStuff(nullptr); }

    FilterRecord record {};
};

TEST_F(PreviewRecordTest, ImagePlanesByModeElseByLayers)
{
    struct Case {
        std::int16_t mode;
        std::int16_t layerPlanes;
        std::int16_t planes;
        int image;
    } const cases[] = {
        {1, 0, 7, 1},  {3, 0, 7, 3},  {4, 0, 7, 4},  {5, 0, 7, 3},  {6, 0, 7, 3},  {9, 0, 7, 3},
        {10, 0, 7, 1}, {11, 0, 7, 3}, {12, 0, 7, 3}, {13, 0, 7, 4}, {16, 0, 7, 3}, {17, 0, 7, 1},
        // Bit (mode - 1) clear in 0x19F3D: the layer planes when 1 to the
        // planes, else the planes.
        {2, 2, 7, 2}, {7, 5, 7, 5}, {8, 7, 7, 7}, {14, 0, 7, 7}, {15, 8, 7, 7}, {18, 3, 7, 3}, {0, -1, 2, 2},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.mode);
        record.imageMode = c.mode;
        record.inLayerPlanes = c.layerPlanes;
        record.planes = c.planes;
        EXPECT_EQ(PPreviewPane::GetImagePlanes(), c.image);
    }
}

TEST_F(PreviewRecordTest, DisplayModes)
{
    std::pair<int, int> const modes[] = {{10, 1}, {11, 3}, {12, 9}, {13, 4}, {14, 7}, {16, 3}, {17, 1},
                                         // The others as they are.
                                         {1, 1}, {3, 3}, {9, 9}, {15, 15}, {0, 0}, {18, 18}};
    for (auto const& [mode, shown] : modes)
        EXPECT_EQ(PPreviewPane::DisplayMode(mode), shown) << mode;
}

// The Prepare step asks for the preview's memory: two 1014 x 1014 proxies a
// plane (and a mask of each kind a layered image has) and 100,000 bytes.
TEST_F(PreviewRecordTest, PrepareAsksForThePreviewsMemory)
{
    constexpr std::int64_t kPlane = 1014 * 1014;
    struct Case {
        char const* name;
        std::int32_t bufferSpace;
        std::int32_t maxSpace;
        std::int16_t layerPlanes;
        std::array<std::int16_t, 3> masks; // transparency, layer, inverted
        bool floating;
        bool procedures;
        short result;
        std::int64_t added;
        bool previewOff;
    } const cases[] = {
        {"flat RGB", 1000, 1 << 30, 0, {1, 1, 1}, false, true, 0, 2 * kPlane * 3 + 100000, false},
        {"layered", 1000, 1 << 30, 3, {1, 2, 1}, false, true, 0,
         2 * kPlane * 3 + 2 * kPlane + 3 * (2 * kPlane + 16) + 100000, false},
        {"floating layers keep no masks", 1000, 1 << 30, 3, {1, 2, 1}, true, true, 0, 2 * kPlane * 3 + 100000, false},
        {"without procedures the preview is off", 0, 1 << 30, 0, {}, false, false, 0, 2 * kPlane * 3 + 100000, true},
        {"asked for more than the maximum", 2000, 1000, 0, {}, false, true, kMemFullErr, 0, false},
        // Read as unsigned, and summed without wrapping.
        {"near the top of 32 bits", std::int32_t(0xFFFF0000u), -1, 0, {}, false, true, 0,
         0xFFFFFFFFll - 0xFFFF0000ll, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        record = FilterRecord {};
        record.imageMode = kImageModeRGBColor;
        record.planes = 3;
        record.bufferSpace = c.bufferSpace;
        record.maxSpace = c.maxSpace;
        record.inLayerPlanes = c.layerPlanes;
        record.inTransparencyMask = c.masks[0];
        record.inLayerMasks = c.masks[1];
        record.inInvertedLayerMasks = c.masks[2];
        record.isFloating = c.floating;
        record.advanceState = c.procedures ? NoAdvance : nullptr;
        record.displayPixels = c.procedures ? NoDisplay : nullptr;
        PPreviewPane::sPreviewOff = false;
        short result = 0;
        PPreviewPane::DoPreviewPrepare(&record, result);
        EXPECT_EQ(PPreviewPane::sFilterRecord, &record);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(std::int64_t(std::uint32_t(record.bufferSpace)) - std::int64_t(std::uint32_t(c.bufferSpace)),
                  c.added);
        EXPECT_EQ(PPreviewPane::sPreviewOff, c.previewOff);
    }
    PPreviewPane::sPreviewOff = false;
}

} // namespace
} // namespace Project
