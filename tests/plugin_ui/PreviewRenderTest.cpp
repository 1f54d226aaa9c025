// The preview rendering through the stand-in editor: a filter whose dialog
// inverts what the host delivers, a document of 600 x 400, the pane in a
// window's root view. Each render is checked by the host's requests, by the
// proxy and by the window's pixels, which must be the document blended with
// its inverse by the selection.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/CObjID.h"
#include "host/PFilter.h"
#include "plugin_ui/PDialog.h"
#include "plugin_ui/PPreviewPane.h"
#include "plugin_ui/PreviewKernels.h"
#include "PreviewFixtures.h"
#include "support/WindowRoot.h"
#include "windows/CMouseState.h"
#include "windows/CNonPollingTracker.h"
#include "windows/EventIDs.h"
#include "testhost/FilterHost.h"

namespace Project {
namespace {

using testhost::FilterHost;
using testhost::HostChannel;
using Kind = FilterHost::RequestKind;

constexpr std::int32_t kWidth = 600;
constexpr std::int32_t kHeight = 400;
constexpr VRect kImage {0, 0, kHeight, kWidth};

// The document's 8-bit sample of plane p at (x, y), and the selection's.
int Value(int p, int x, int y) { return (x * 7 + y * 3 + p * 85) & 0xFF; }
int Selection(int x, int y) { return (x + 2 * y) % 256; }

// A sample of `depth` bits from an 8-bit level: 16-bit samples run to
// 32768, floats to 1.
std::uint32_t Widened(int level, int depth)
{
    if (depth == 16)
        return std::uint32_t(level * 128);
    if (depth == 32) {
        float const f = float(level) / 255.0f;
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return bits;
    }
    return std::uint32_t(level);
}

void NoEntry(short, FilterRecord*, void**, short*) {}

bool operator==(VRect const& a, VRect const& b)
{
    return std::tie(a.top, a.left, a.bottom, a.right) == std::tie(b.top, b.left, b.bottom, b.right);
}

using test::TestFilter;

using test::InvertingDialog;

class PreviewRenderTest : public Dravon::test::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        MakeDocument(8, false);
        filter = std::make_unique<TestFilter>();
        filter->DispatchContinue(&host.Record(), nullptr);
        host.Services().DrawPixelMaps(true);
        PPreviewPane::SetPreviewStuff(&host.Record());
        dialog = std::make_unique<InvertingDialog>(filter.get());
        root = std::make_unique<Dravon::test::WindowRoot>(300, 280);
        MakePane(Dravon::CRectL(0, 0, 300, 280), PPreviewPane::kDefaultMaxZoom);
    }
    void TearDown() override
    {
        root.reset();
        dialog.reset();
        filter.reset();
        PPreviewPane::SetPreviewStuff(nullptr);
        PPreviewPane::sPreviewOff = false;
        PPreviewPane::sLowMemory = false;
        UITest::TearDown();
    }

    // The document: three planes of Value at the depth, the selection as
    // the record's mask when asked; the filter rectangle the whole image.
    void MakeDocument(int depth, bool selection, bool layered = false)
    {
        host.SetImage(kImageModeRGBColor, kWidth, kHeight, depth);
        testhost::FilterDocument& document = host.Document();
        document = testhost::FilterDocument {};
        testhost::HostLayer layer;
        for (int p = 0; p < 3; ++p)
            layer.composite.push_back(HostChannel::Make("c" + std::to_string(p), kImage, depth,
                                                        [p, depth](std::int32_t x, std::int32_t y) {
                                                            return Widened(Value(p, x, y), depth);
                                                        }));
        if (layered) {
            auto const plane = [depth](char const* name, int shift) {
                return HostChannel::Make(name, kImage, depth, [shift, depth](std::int32_t x, std::int32_t y) {
                    return Widened((x + y + shift) & 0xFF, depth);
                });
            };
            layer.transparency = plane("transparency", 0);
            layer.mask = plane("mask", 60);
            layer.invertedMask = plane("inverted", 120);
        }
        document.layers.push_back(layer);
        if (selection)
            document.selection = HostChannel::Make("selection", kImage, 8, [](std::int32_t x, std::int32_t y) {
                return std::uint32_t(Selection(x, y));
            });
        host.Record().haveMask = selection ? 1 : 0;
        host.Record().autoMask = selection ? 1 : 0;
        host.Publish();
    }
    void MakePane(Dravon::CRectL const& frame, double maxZoom)
    {
        pane = new PPreviewPane(*root, frame, Dravon::CObjID(), PPreviewPane::kDefaultMinZoom, maxZoom);
        pane->SetDialog(dialog.get());
    }
    // One draw of the whole pane, as the window draws it.
    void Draw()
    {
        host.ClearLogs();
        pane->InvalidateAll();
        root->Display();
    }
    // The first draw of a pane renders at 1:1 around the filter rectangle's
    // centre (as the dialog centres it); then the zoom wanted.
    void DrawAt(double zoom)
    {
        Draw();
        pane->SetZoom(zoom, nullptr);
        Draw();
    }

    // Where the view shows image pixel (x, y): for each view pixel of the
    // proxy on screen, the image pixel it shows. A render of its own shows
    // under each pixel of the view the image pixel under it; the host's
    // proxy (the filter rectangle reduced) is centred in the view.
    struct Shown {
        int viewX;
        int viewY;
        int imageX;
        int imageY;
    };
    std::vector<Shown> ShownPixels() const
    {
        zoom_tag const zoom = pane->GetZoomState();
        if (!PPreviewPane::sHostProxy) {
            Dravon::CRectL view, content;
            pane->GetView(view);
            pane->GetBounds(content);
            std::vector<Shown> shown;
            for (int y = std::max(view.top, content.top); y < std::min(view.bottom, content.bottom); ++y)
                for (int x = std::max(view.left, content.left); x < std::min(view.right, content.right); ++x) {
                    int const imageX = (x - content.left) * zoom.step / zoom.magnification;
                    int const imageY = (y - content.top) * zoom.step / zoom.magnification;
                    if (imageX < kWidth && imageY < kHeight)
                        shown.push_back({x - view.left, y - view.top, imageX, imageY});
                }
            return shown;
        }
        VRect const display = pane->GetDisplayRect();
        int const width = std::min<int>(pane->GetProxyWidth(), pane->GetDisplayWidth());
        int const height = std::min<int>(pane->GetProxyHeight(), pane->GetDisplayHeight());
        int const left = std::max(0, (pane->GetProxyWidth() - pane->GetDisplayWidth()) / 2);
        int const top = std::max(0, (pane->GetProxyHeight() - pane->GetDisplayHeight()) / 2);
        std::vector<Shown> shown;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int const imageX = zoom.magnification > 1 ? display.left + x / zoom.magnification
                                                          : (display.left / zoom.step + x) * zoom.step;
                int const imageY = zoom.magnification > 1 ? display.top + y / zoom.magnification
                                                          : (display.top / zoom.step + y) * zoom.step;
                shown.push_back({left + x, top + y, imageX, imageY});
            }
        return shown;
    }
    // The 8-bit level of plane p the preview must show at image pixel
    // (x, y): the document blended with its inverse by the selection within
    // the filter rectangle, the document outside it.
    int Expected(int p, int x, int y, bool masked, VRect const& filterRect) const
    {
        int const d = Value(p, x, y);
        if (x < filterRect.left || x >= filterRect.right || y < filterRect.top || y >= filterRect.bottom)
            return d;
        return BlendSample8(std::uint8_t(d), std::uint8_t(255 - d), masked ? Selection(x, y) : 255);
    }
    // Every pixel of the proxy on screen, from the window's raster.
    void ExpectWindowShows(bool masked, VRect const& filterRect = kImage) const
    {
        Dravon::test::ArgbRaster const raster = root->Raster();
        int wrong = 0;
        for (Shown const& s : ShownPixels()) {
            std::uint32_t const expected = 0xFF000000u | std::uint32_t(Expected(0, s.imageX, s.imageY, masked, filterRect)) << 16
                | std::uint32_t(Expected(1, s.imageX, s.imageY, masked, filterRect)) << 8
                | std::uint32_t(Expected(2, s.imageX, s.imageY, masked, filterRect));
            std::uint32_t const drawn = raster.At(s.viewX, s.viewY);
            if (drawn != expected && wrong++ == 0)
                ADD_FAILURE() << "view (" << s.viewX << ", " << s.viewY << ") shows image (" << s.imageX << ", "
                              << s.imageY << ") as " << std::hex << drawn << ", not " << expected;
        }
        EXPECT_EQ(wrong, 0);
    }
    // The display calls of the draw: version-3 maps of the proxy in tiles
    // of at most 256 x 256 that cover it once: the whole display of a
    // render of the pane's own, no more than the proxy of the host's.
    void ExpectTiles()
    {
        bool const own = !PPreviewPane::sHostProxy;
        int const width = own ? pane->GetDisplayWidth() : std::min<int>(pane->GetProxyWidth(), pane->GetDisplayWidth());
        int const height
            = own ? pane->GetDisplayHeight() : std::min<int>(pane->GetProxyHeight(), pane->GetDisplayHeight());
        std::int64_t covered = 0;
        auto const& calls = host.Services().DisplayCalls();
        ASSERT_FALSE(calls.empty());
        for (auto const& call : calls) {
            EXPECT_EQ(call.version, 3);
            EXPECT_TRUE(call.bounds == (VRect {0, 0, height, width}));
            EXPECT_LE(call.area.right - call.area.left, 256);
            EXPECT_LE(call.area.bottom - call.area.top, 256);
            covered += std::int64_t(call.area.right - call.area.left) * (call.area.bottom - call.area.top);
        }
        // A magnified render shows its progress once before the end.
        EXPECT_EQ(covered % (std::int64_t(width) * height), 0);
    }

    FilterHost host {NoEntry};
    std::unique_ptr<TestFilter> filter;
    std::unique_ptr<InvertingDialog> dialog;
    std::unique_ptr<Dravon::test::WindowRoot> root;
    PPreviewPane* pane = nullptr;
};

struct RenderCase {
    char const* name;
    double zoom;
    bool hostProxy;
    bool lowRes;
    bool selection;
};

// What the host is asked for a render: the proxy (reduced by the host at
// the step, or the display rectangle at full resolution to magnify), then
// the filter's run (on the reduced image, or at full resolution).
std::vector<FilterHost::Request> ExpectedRequests(PPreviewPane const& pane, bool lowRes, bool masked)
{
    zoom_tag const zoom = pane.GetZoomState();
    std::int32_t const k = zoom.step;
    auto const reduced = [k](VRect const& r) {
        return VRect {r.top / k, r.left / k, (r.bottom + k - 1) / k, (r.right + k - 1) / k};
    };
    std::vector<FilterHost::Request> requests;
    auto const add = [&](Kind kind, VRect rect, Fixed rate) {
        FilterHost::Request request {rect, 0, std::int16_t(kind == Kind::kMask ? 0 : 2), 0, kind, rate, -2};
        requests.push_back(request);
    };
    if (zoom.magnification > 1)
        add(Kind::kInput, pane.GetDisplayRect(), 1 << 16);
    else
        add(Kind::kInput, reduced(pane.GetDisplayRect()), k << 16);
    if (lowRes && zoom.magnification == 1) {
        add(Kind::kOutput, reduced(pane.GetSectionRect()), k << 16);
        add(Kind::kInput, reduced(kImage), k << 16);
        if (masked)
            add(Kind::kMask, reduced(kImage), k << 16);
    } else {
        add(Kind::kOutput, pane.GetSectionRect(), 1 << 16);
        add(Kind::kInput, kImage, 1 << 16);
        if (masked)
            add(Kind::kMask, kImage, 1 << 16);
    }
    return requests;
}

class PreviewZoomTest : public PreviewRenderTest, public testing::WithParamInterface<RenderCase> {};

TEST_P(PreviewZoomTest, RendersTheFilteredDocument)
{
    RenderCase const& c = GetParam();
    root.reset();
    MakeDocument(8, c.selection);
    filter->lowRes = c.lowRes;
    root = std::make_unique<Dravon::test::WindowRoot>(300, 280);
    MakePane(Dravon::CRectL(0, 0, 300, 280), PPreviewPane::kDefaultMaxZoom);
    if (c.hostProxy) {
        Rect proxy {};
        int rate = 0;
        ASSERT_EQ(_CalcProxyRect(&host.Record().filterRect, &proxy, &rate, 1, 300, 280), kNoErr);
    }
    DrawAt(c.zoom);
    ASSERT_FALSE(PPreviewPane::sPreviewOff);
    EXPECT_TRUE(host.Faults().empty());

    auto const expected = ExpectedRequests(*pane, c.lowRes, c.selection);
    auto const& requests = host.Requests();
    ASSERT_EQ(requests.size(), expected.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].kind, expected[i].kind);
        EXPECT_TRUE(requests[i].rect == expected[i].rect)
            << requests[i].rect.top << ", " << requests[i].rect.left << ", " << requests[i].rect.bottom << ", "
            << requests[i].rect.right;
        EXPECT_EQ(requests[i].rate, expected[i].rate);
        EXPECT_EQ(requests[i].loPlane, expected[i].loPlane);
        EXPECT_EQ(requests[i].hiPlane, expected[i].hiPlane);
        EXPECT_EQ(requests[i].padding, -2);
    }
    // Each render set up and filtered once; the filter told of a reduced
    // run before it and of a full one after.
    EXPECT_EQ(dialog->setups, 2);
    EXPECT_EQ(dialog->filtered, 2);
    if (c.lowRes)
        EXPECT_EQ(filter->told.back(), false);
    ExpectWindowShows(c.selection);
    ExpectTiles();
}

RenderCase const kRenderCases[] = {
    {"OneToOne", 1, false, false, false},
    {"OneToOneThroughTheSelection", 1, false, false, true},
    {"QuarterFilteredAtFullResolution", 0.25, false, false, false},
    {"QuarterFilteredAtFullResolutionSelected", 0.25, false, false, true},
    {"QuarterFilteredReduced", 0.25, false, true, false},
    {"QuarterFilteredReducedSelected", 0.25, false, true, true},
    {"FourTimes", 4, false, false, false},
    {"FourTimesSelected", 4, false, false, true},
    {"HostProxy", 1, true, false, false},
    {"HostProxyFilteredReducedSelected", 1, true, true, true},
};

INSTANTIATE_TEST_SUITE_P(Zooms, PreviewZoomTest, testing::ValuesIn(kRenderCases),
                         [](testing::TestParamInfo<RenderCase> const& info) { return std::string(info.param.name); });

TEST_F(PreviewRenderTest, OnlyTheFilterRectangleIsFiltered)
{
    struct Case {
        char const* name;
        VRect filterRect;
        int filtered;
    } const cases[] = {
        {"a corner of the view", {10, 20, 60, 90}, 2},
        // The section misses it: the proxy shows the document as it is.
        {"away from the view", {350, 500, 400, 600}, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        host.SetFilterRect(c.filterRect);
        dialog->filtered = 0;
        // The view shows the image's top left: the least pane does not scroll.
        DrawAt(1);
        EXPECT_EQ(dialog->filtered, c.filtered);
        ExpectWindowShows(false, c.filterRect);
    }
}

TEST_F(PreviewRenderTest, MasksOfALayerFollowThePixels)
{
    MakeDocument(8, false, true);
    DrawAt(4);
    ASSERT_FALSE(PPreviewPane::sPreviewOff);
    // The transparency, the layer mask and the inverted one, filtered (here
    // inverted) as the colour planes are, magnified with them.
    VRect const display = pane->GetDisplayRect();
    struct Plane {
        char const* name;
        void const* buffer;
        int shift;
    } const planes[] = {
        {"transparency", pane->GetOutputMask(), 0},
        {"layer mask", pane->GetOutputLayerMask(0), 60},
        {"inverted layer mask", pane->GetOutputInvertedLayerMask(0), 120},
    };
    int const rowBytes = pane->GetDisplayRowBytes() / 3;
    for (Plane const& plane : planes) {
        SCOPED_TRACE(plane.name);
        ASSERT_NE(plane.buffer, nullptr);
        for (int y = 0; y < pane->GetDisplayHeight(); y += 7)
            for (int x = 0; x < pane->GetDisplayWidth(); x += 5) {
                int const imageX = display.left + x / 4;
                int const imageY = display.top + y / 4;
                ASSERT_EQ(static_cast<std::uint8_t const*>(plane.buffer)[y * rowBytes + x],
                          255 - ((imageX + imageY + plane.shift) & 0xFF))
                    << x << ", " << y;
            }
    }
    auto const& calls = host.Services().DisplayCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().maskKinds, (std::vector<std::int32_t> {kPixelMaskOpacity, kPixelMaskOpacity,
                                                                  kPixelMaskInvertedOpacity}));
}

struct DepthCase {
    int depth;
    double zoom;
};

class PreviewDepthTest : public PreviewRenderTest, public testing::WithParamInterface<DepthCase> {};

TEST_P(PreviewDepthTest, SamplesBlendByTheirFormulas)
{
    int const depth = GetParam().depth;
    root.reset();
    MakeDocument(depth, true);
    root = std::make_unique<Dravon::test::WindowRoot>(300, 280);
    MakePane(Dravon::CRectL(0, 0, 300, 280), PPreviewPane::kDefaultMaxZoom);
    DrawAt(GetParam().zoom);
    ASSERT_FALSE(PPreviewPane::sPreviewOff);
    EXPECT_EQ(host.Services().DisplayCalls().back().depth, depth);
    auto const* const proxy = static_cast<std::uint8_t const*>(pane->GetOutputPixels());
    zoom_tag const zoom = pane->GetZoomState();
    VRect const display = pane->GetDisplayRect();
    int wrong = 0;
    for (Shown const& s : ShownPixels()) {
        // The proxy pixel (the first of a magnified one's) that shows it.
        int const x = (s.imageX - display.left) * zoom.magnification / zoom.step;
        int const y = (s.imageY - display.top) * zoom.magnification / zoom.step;
        for (int p = 0; p < 3; ++p) {
            auto const* const at = proxy + std::ptrdiff_t(y) * pane->GetDisplayRowBytes() + (x * 3 + p) * depth / 8;
            int const m = Selection(s.imageX, s.imageY);
            std::uint32_t const d = Widened(Value(p, s.imageX, s.imageY), depth);
            bool same = false;
            if (depth == 16) {
                std::uint16_t drawn;
                std::memcpy(&drawn, at, 2);
                same = drawn == BlendSample16(std::uint16_t(d), std::uint16_t(32768 - d), m);
            } else {
                float drawn, level;
                std::memcpy(&drawn, at, 4);
                std::memcpy(&level, &d, 4);
                float const expected = BlendSample32(level, 1.0f - level, m);
                same = std::memcmp(&drawn, &expected, 4) == 0;
            }
            if (!same && wrong++ == 0)
                ADD_FAILURE() << "proxy (" << x << ", " << y << ") plane " << p;
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, PreviewDepthTest,
                         testing::Values(DepthCase {16, 4}, DepthCase {16, 0.5}, DepthCase {32, 4}, DepthCase {32, 0.5}),
                         [](testing::TestParamInfo<DepthCase> const& info) {
                             return std::to_string(info.param.depth) + "BitsAt"
                                 + (info.param.zoom > 1 ? "FourTimes" : "Half");
                         });

// While the hand drags, a draw shows the proxy unfiltered; the release
// (however the drag ends, moved or not) has the next draw filter it again.
TEST_F(PreviewRenderTest, APanShowsTheProxyAndTheReleaseFiltersItAgain)
{
    Draw();
    pane->Click(Dravon::CMouseClick(Dravon::CPointD(150, 140), Dravon::CKeyboardMod(), Dravon::CSystemTime(),
                                    Dravon::kMsg_MouseDown));
    ASSERT_TRUE(pane->IsTracking());
    ASSERT_NE(Dravon::CNonPollingTracker::gNonPollingTracker, nullptr);
    dialog->filtered = 0;
    Draw();
    EXPECT_EQ(dialog->filtered, 0);
    EXPECT_FALSE(host.Services().DisplayCalls().empty()) << "the proxy shows";
    Dravon::CNonPollingTracker::gNonPollingTracker->Abort();
    EXPECT_FALSE(pane->IsTracking());
    Draw();
    EXPECT_GT(dialog->filtered, 0);
}

// A rectangle of the preview space is drawn again where it meets the
// preview; one outside it asks for nothing.
TEST_F(PreviewRenderTest, AValidatedPreviewRectangleIsDrawnAgain)
{
    Draw();
    host.ClearLogs();
    root->Display();
    EXPECT_TRUE(host.Services().DisplayCalls().empty()) << "nothing left to draw";
    pane->ValidPreview(Dravon::CRectL(-50, -50, -10, -10));
    root->Display();
    EXPECT_TRUE(host.Services().DisplayCalls().empty());
    pane->ValidPreview(Dravon::CRectL(-50, -50, 40, 30));
    root->Display();
    EXPECT_FALSE(host.Services().DisplayCalls().empty());
}

TEST_F(PreviewRenderTest, OutOfMemoryShowsTheTextFromThenOn)
{
    host.AnswerAdvanceState(1, kMemFullErr);
    Draw();
    EXPECT_TRUE(PPreviewPane::sLowMemory);
    EXPECT_TRUE(pane->IsErrorShown());
    for (int draw = 0; draw < 2; ++draw) {
        SCOPED_TRACE(draw);
        Dravon::test::ArgbRaster const raster = root->Raster();
        // White, but for the words in the middle.
        for (auto [x, y] : {std::pair {0, 0}, {299, 0}, {0, 279}, {299, 279}, {150, 20}, {10, 140}})
            EXPECT_EQ(raster.At(x, y), 0xFFFFFFFFu) << x << ", " << y;
        int ink = 0;
        for (int x = 0; x < 300; ++x)
            for (int y = 130; y < 150; ++y)
                ink += raster.At(x, y) != 0xFFFFFFFFu;
        EXPECT_GT(ink, 0);
        EXPECT_TRUE(host.Services().DisplayCalls().empty());
        // The next draw asks the host for nothing and shows the text again.
        Draw();
        EXPECT_EQ(host.AdvanceStateCalls(), 1);
    }
}

TEST_F(PreviewRenderTest, ACancelStopsTheRenderAndKeepsWhatThereIs)
{
    Draw();
    ASSERT_FALSE(host.Services().DisplayCalls().empty());
    // The fill goes through, the filter's request is cancelled.
    host.AnswerAdvanceState(2, kUserCanceledErr);
    Draw();
    EXPECT_TRUE(pane->IsCancelled());
    EXPECT_FALSE(PPreviewPane::sPreviewOff);
    EXPECT_FALSE(PPreviewPane::sLowMemory);
    EXPECT_TRUE(host.Services().DisplayCalls().empty());
    // The proxy holds the document as the host delivered it.
    VRect const display = pane->GetDisplayRect();
    auto const* const proxy = static_cast<std::uint8_t const*>(pane->GetOutputPixels());
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(proxy[p], Value(p, display.left, display.top));
    // The next draw renders in full.
    Draw();
    ExpectWindowShows(false);
}

// Regression: the proxy was sized at the first draw, so a view that grew
// afterwards (or a magnification past the slack) wrote beyond it.
TEST_F(PreviewRenderTest, BuffersGrowWithTheView)
{
    root.reset();
    root = std::make_unique<Dravon::test::WindowRoot>(300, 280);
    MakePane(Dravon::CRectL(0, 0, 100, 80), 32);
    DrawAt(1);
    ExpectWindowShows(false);
    pane->SetEnclosureView(Dravon::CRectL(0, 0, 300, 280));
    Draw();
    ExpectWindowShows(false);
    // 32 times: the display runs 20 pixels past the view's width.
    pane->SetZoom(32, nullptr);
    Draw();
    EXPECT_GT(pane->GetDisplayWidth(), pane->GetProxyWidth() + 16);
    ExpectWindowShows(false);
}

TEST_F(PreviewRenderTest, ACancelledDialogClearsTheView)
{
    Draw();
    dialog->DoCancel();
    Draw();
    EXPECT_TRUE(host.Services().DisplayCalls().empty());
    Dravon::test::ArgbRaster const raster = root->Raster();
    std::uint32_t const content = raster.At(150, 140);
    EXPECT_EQ(raster.At(0, 0), content);
    EXPECT_EQ(raster.At(299, 279), content);
    EXPECT_NE(content, 0xFF000000u | std::uint32_t(Expected(0, 150, 140, false, kImage)) << 16);
}

TEST_F(PreviewRenderTest, WithoutItsProceduresOrItsBuffersThePreviewIsOff)
{
    struct Case {
        char const* name;
        bool advance;
        bool display;
        int failBuffer; // the nth buffer the pane asks the host for fails
        bool off;
    } const cases[] = {
        {"no advance state", false, true, 0, true},
        {"no display procedure", true, false, 0, true},
        {"no proxy pixels", true, true, 1, true},
        // The spare pixels are not shown: without them the preview goes on.
        {"no spare pixels", true, true, 2, false},
    };
    FilterRecord& record = host.Record();
    AdvanceStateProc const advance = record.advanceState;
    DisplayPixelsProc const display = record.displayPixels;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        root.reset();
        record.advanceState = c.advance ? advance : nullptr;
        record.displayPixels = c.display ? display : nullptr;
        root = std::make_unique<Dravon::test::WindowRoot>(300, 280);
        MakePane(Dravon::CRectL(0, 0, 300, 280), PPreviewPane::kDefaultMaxZoom);
        if (c.failBuffer != 0)
            host.Services().FailSuiteBuffer(c.failBuffer);
        Draw();
        EXPECT_EQ(PPreviewPane::sPreviewOff, c.off);
        if (!c.off)
            ExpectWindowShows(false);
    }
    record.advanceState = advance;
    record.displayPixels = display;
}

TEST_F(PreviewRenderTest, BlocksComeFromTheHostsBufferSuiteAndGoBack)
{
    testhost::HostServices& services = host.Services();
    // The filter and its dialog hold suites of their own.
    int const others = services.SuitesHeld();
    void* const suite = pane->pv_AllocPointer(1000);
    ASSERT_NE(suite, nullptr);
    EXPECT_EQ(services.LiveSuiteBuffers(), 1u);
    EXPECT_EQ(services.SuitesHeld(), others + 2);
    pane->pv_Free(suite);
    pane->pv_Free(nullptr);
    EXPECT_EQ(services.LiveSuiteBuffers(), 0u);
    // The host out of room: none.
    services.FailSuiteBuffer(1);
    EXPECT_EQ(pane->pv_AllocPointer(1000), nullptr);

    // A pane the host gives no buffer suite takes the platform's memory.
    pane->ReleaseSuites();
    services.Withhold(kBufferSuite, kBufferSuiteVersion);
    void* const platform = pane->pv_AllocPointer(64);
    ASSERT_NE(platform, nullptr);
    std::memset(platform, 1, 64);
    EXPECT_EQ(services.LiveSuiteBuffers(), 0u);
    pane->pv_Free(platform);

    // Rendered and gone, the pane leaves no buffer and no suite behind.
    services.Offer(kBufferSuite, kBufferSuiteVersion);
    pane->ReleaseSuites();
    Draw();
    EXPECT_GT(services.LiveSuiteBuffers(), 0u);
    root.reset();
    EXPECT_EQ(services.LiveSuiteBuffers(), 0u);
    EXPECT_EQ(services.SuitesHeld(), others);
}

TEST_F(PreviewRenderTest, DisplayRectangleStaysInTheImageInStepsOfTheStep)
{
    struct Case {
        char const* name;
        double zoom; // sets the step
        int x, y, width, height;
        VRect rect;
    } const cases[] = {
        {"in the middle", 1, 300, 200, 240, 160, {120, 180, 280, 420}},
        {"past the top left: moved back in", 1, 10, 5, 100, 50, {0, 0, 50, 100}},
        {"past the bottom right", 1, 590, 395, 100, 50, {350, 500, 400, 600}},
        {"larger than the image", 1, 300, 200, 1000, 1000, {0, 0, 400, 600}},
        {"odd sizes lose a pixel", 1, 300, 200, 101, 51, {175, 250, 225, 350}},
        {"cut to multiples of the step", 1.0 / 3, 300, 200, 100, 50, {175, 250, 223, 349}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        pane->SetupZoomState(c.zoom);
        VRect rect {};
        pane->Centerrect(c.x, c.y, c.width, c.height, &rect);
        EXPECT_TRUE(rect == c.rect) << rect.top << ", " << rect.left << ", " << rect.bottom << ", " << rect.right;
    }
    // The host's proxy is the filter rectangle.
    host.SetFilterRect(VRect {7, 9, 300, 400});
    PPreviewPane::sHostProxy = true;
    VRect rect {};
    pane->Centerrect(300, 200, 10, 10, &rect);
    EXPECT_TRUE(rect == (VRect {7, 9, 300, 400}));
}

TEST_F(PreviewRenderTest, SetupFilterPreparesAReducedRunWhenTheFilterCanDoOne)
{
    FilterRecord& record = host.Record();
    host.SetFilterRect(VRect {10, 20, 110, 221});
    struct Case {
        char const* name;
        bool lowRes;
        bool hostProxy;
        double zoom;
        Rect rect;
        Fixed rate;
        std::vector<bool> told;
    } const cases[] = {
        {"a filter that cannot: untouched", false, false, 0.25, {}, 1 << 16, {}},
        {"the host's proxy at 3", true, true, 1, {3, 6, 37, 74}, 3 << 16, {true}},
        {"magnified: at full resolution", true, false, 2, {10, 20, 110, 221}, 1 << 16, {false}},
        {"a quarter", true, false, 0.25, {2, 5, 28, 56}, 4 << 16, {true}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        record.inRect = record.outRect = Rect {};
        record.inputRate = record.maskRate = 1 << 16;
        filter->lowRes = c.lowRes;
        filter->told.clear();
        PPreviewPane::sHostProxy = c.hostProxy;
        PPreviewPane::sProxyStep = 3;
        pane->SetupZoomState(c.zoom);
        dialog->setups = 0;
        pane->SetupFilter();
        EXPECT_EQ(dialog->setups, 1);
        EXPECT_EQ(filter->told, c.told);
        for (Rect const& r : {record.inRect, record.outRect})
            EXPECT_EQ(std::tie(r.top, r.left, r.bottom, r.right),
                      std::tie(c.rect.top, c.rect.left, c.rect.bottom, c.rect.right));
        EXPECT_EQ(record.inputRate, c.rate);
        EXPECT_EQ(record.maskRate, c.rate);
    }
    PPreviewPane::sHostProxy = false;
    PPreviewPane::sProxyStep = 1;
}

} // namespace
} // namespace Project

namespace Project {
namespace {

// The pane a draw hook shows the host's own proxy in.
PPreviewPane* gShowing = nullptr;

bool ShowHostProxy(Dravon::CSystemPort* port, Dravon::CRectL const& content, Dravon::CRectL const& view,
                   Dravon::CRectL const& draw, double zoom)
{
    return gShowing->ShowOutputBuffer(port, content, view, draw, zoom);
}

// A host-made proxy: the host reduces the filter rectangle until it fits
// the view, and the pane shows its output as it is, centred, the view
// cleared around it.
TEST_F(PreviewRenderTest, TheHostsProxyShowsStraightFromItsOutput)
{
    FilterRecord& record = host.Record();
    record.outLoPlane = record.inLoPlane = 0;
    record.outHiPlane = record.inHiPlane = 2;
    EXPECT_EQ(pane->PossiblyReloadPreviewData(&record, 300, 280), 0);
    EXPECT_TRUE(PPreviewPane::sHostProxy);
    EXPECT_EQ(PPreviewPane::sProxyStep, 2);
    ASSERT_EQ(host.Requests().size(), 2u);
    EXPECT_TRUE(host.Requests()[0].rect == (VRect {0, 0, 200, 300}));
    EXPECT_EQ(host.Requests()[0].kind, Kind::kOutput);
    EXPECT_EQ(host.Requests()[1].rate, 2 << 16);
    // At the rate it asked for already, the host is not asked again.
    host.ClearLogs();
    EXPECT_EQ(pane->PossiblyReloadPreviewData(&record, 300, 280), 0);
    EXPECT_TRUE(host.Requests().empty());

    gShowing = pane;
    pane->mDrawHook = ShowHostProxy;
    pane->InvalidateAll();
    root->Display();
    Dravon::test::ArgbRaster const raster = root->Raster();
    std::uint32_t const content = raster.At(150, 20);
    for (int y = 0; y < 200; y += 9)
        for (int x = 0; x < 300; x += 7) {
            std::uint32_t const expected = 0xFF000000u | std::uint32_t(Value(0, 2 * x, 2 * y)) << 16
                | std::uint32_t(Value(1, 2 * x, 2 * y)) << 8 | std::uint32_t(Value(2, 2 * x, 2 * y));
            ASSERT_EQ(raster.At(x, 40 + y), expected) << x << ", " << y;
        }
    for (auto [x, y] : {std::pair {0, 0}, {299, 39}, {0, 240}, {299, 279}})
        EXPECT_EQ(raster.At(x, y), content) << x << ", " << y;
    EXPECT_NE(content, raster.At(0, 40));
    ASSERT_EQ(host.Services().DisplayCalls().size(), 1u);
    EXPECT_TRUE(host.Services().DisplayCalls()[0].bounds == (VRect {0, 0, 200, 300}));
    EXPECT_TRUE(host.Services().DisplayCalls()[0].maskKinds.empty());

    // A floating selection's mask comes first.
    record.isFloating = 1;
    record.haveMask = 1;
    record.maskRect = record.outRect;
    record.maskRate = record.inputRate;
    ASSERT_EQ(record.advanceState(), 0);
    host.Services().ClearLogs();
    pane->InvalidateAll();
    root->Display();
    ASSERT_EQ(host.Services().DisplayCalls().size(), 1u);
    EXPECT_EQ(host.Services().DisplayCalls()[0].maskKinds, std::vector<std::int32_t> {kPixelMaskOpacity});

    // An output of fewer planes than its mode shows is not shown.
    record.outHiPlane = 0;
    ASSERT_EQ(record.advanceState(), 0);
    host.Services().ClearLogs();
    pane->InvalidateAll();
    root->Display();
    EXPECT_TRUE(host.Services().DisplayCalls().empty());

    // Without a filter there is nothing to show.
    filter.reset();
    EXPECT_FALSE(pane->ShowOutputBuffer(nullptr, {}, {}, {}, 1));
    pane->mDrawHook = nullptr;
    gShowing = nullptr;
}

// A pass gives the record's output rectangle back while the host's output
// stays that of the section the pass asked for; a set-up moves it too. The
// output is shown only by the rectangle it was handed out for: otherwise the
// host would read rows past its data.
TEST_F(PreviewRenderTest, TheHostsOutputShowsOnlyByTheRectangleItWasHandedOutFor)
{
    FilterRecord& record = host.Record();
    filter->lowRes = true;
    record.outLoPlane = record.inLoPlane = 0;
    record.outHiPlane = record.inHiPlane = 2;
    gShowing = pane;
    auto const show = [&] {
        pane->mDrawHook = ShowHostProxy;
        Draw();
        pane->mDrawHook = nullptr;
        return host.Services().DisplayCalls();
    };
    // As tall as the image and as wide as the section the first draw
    // filters (the 300 columns and 280 rows under the view): rows of the
    // same bytes.
    record.outRect = Rect {0, 0, 400, 300};
    ASSERT_EQ(record.advanceState(), 0);
    Draw();
    ASSERT_FALSE(host.OutputRequests().empty());
    EXPECT_TRUE(host.OutputRequests().back().rect == (VRect {0, 0, 280, 300}));
    EXPECT_TRUE(record.outRect.top == 0 && record.outRect.bottom == 400);
    EXPECT_TRUE(show().empty());

    // Asked for what the record names, the host's output shows.
    record.outRect = Rect {0, 100, 400, 500};
    ASSERT_EQ(record.advanceState(), 0);
    auto calls = show();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].bounds == (VRect {0, 100, 400, 500}));

    // A set-up moves the rectangle without asking; the proxy the pane asks
    // for shows again.
    pane->SetupFilter();
    EXPECT_TRUE(show().empty());
    EXPECT_EQ(pane->PossiblyReloadPreviewData(&record, 300, 280), 0);
    calls = show();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].bounds == (VRect {0, 0, 200, 300}));
    gShowing = nullptr;
}

// A record that counts no image planes (a mode without planes of its own
// and a plane count below 1) has no output to show, and no masks before its
// samples.
TEST_F(PreviewRenderTest, ARecordOfNoImagePlanesShowsNoOutput)
{
    FilterRecord& record = host.Record();
    record.outLoPlane = 0;
    record.outHiPlane = 2;
    record.outRect = Rect {0, 0, 100, 100};
    ASSERT_EQ(record.advanceState(), 0);
    record.imageMode = kImageModeIndexedColor;
    record.inLayerPlanes = 0;
    record.outLayerPlanes = 1;
    record.outTransparencyMask = 1;
    gShowing = pane;
    pane->mDrawHook = ShowHostProxy;
    for (std::int16_t planes : {0, -1}) {
        SCOPED_TRACE(planes);
        record.planes = planes;
        Draw();
        EXPECT_TRUE(host.Services().DisplayCalls().empty());
    }
    pane->mDrawHook = nullptr;
    gShowing = nullptr;
}

// A floating selection's mask is read from where its rectangle starts, and
// only when it covers the output.
TEST_F(PreviewRenderTest, AFloatingSelectionsMaskIsReadWhereItsRectangleStarts)
{
    MakeDocument(8, true);
    FilterRecord& record = host.Record();
    record.isFloating = 1;
    record.outLoPlane = 0;
    record.outHiPlane = 2;
    record.inRect = Rect {};
    record.outRect = Rect {20, 30, 120, 230};
    record.inputRate = record.maskRate = 1 << 16;
    gShowing = pane;
    pane->mDrawHook = ShowHostProxy;
    struct Case {
        char const* name;
        Rect mask;
        bool masked;
    } const cases[] = {
        {"the output's own", {20, 30, 120, 230}, true},
        {"larger, starting elsewhere", {10, 0, 150, 300}, true},
        {"shorter than the output", {20, 30, 100, 230}, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        record.maskRect = c.mask;
        ASSERT_EQ(record.advanceState(), 0);
        Draw();
        auto const& calls = host.Services().DisplayCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].maskKinds.size(), c.masked ? 1u : 0u);
        if (!c.masked)
            continue;
        // The image, 200 x 100, centred in the view at (50, 90): each pixel
        // the document's over the host's checkerboard by the selection there.
        Dravon::test::ArgbRaster const raster = root->Raster();
        for (auto [x, y] : {std::pair {30, 20}, {100, 64}, {229, 119}}) {
            int const alpha = Selection(x, y);
            int const checker = ((x - 30) / 8 + (y - 20) / 8) % 2 != 0 ? 0xCC : 0xFF;
            std::uint32_t const red = std::uint32_t((Value(0, x, y) * alpha + checker * (255 - alpha) + 127) / 255);
            EXPECT_EQ(raster.At(50 + x - 30, 90 + y - 20) >> 16 & 0xFF, red) << x << ", " << y;
        }
    }
    pane->mDrawHook = nullptr;
    gShowing = nullptr;
}

// A pass leaves the record's output and mask rectangles as it found them.
TEST_F(PreviewRenderTest, APassGivesTheRecordsRectanglesBack)
{
    MakeDocument(8, true);
    FilterRecord& record = host.Record();
    record.outRect = Rect {};
    record.maskRect = Rect {0, 0, 1, 1};
    DrawAt(0.5);
    EXPECT_TRUE(record.outRect.right == 0 && record.outRect.bottom == 0);
    EXPECT_TRUE(record.maskRect.right == 1 && record.maskRect.bottom == 1);
    record.outRect = Rect {1, 1, 2, 2};
    pane->DoPreviewFilterCleanUp();
    EXPECT_EQ(record.outRect.right, 0);
}

} // namespace
} // namespace Project
