// How views invalidate, update, redraw and paint: who draws which pixels.
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pixman.h>

#include "graphics/CDrawTools.h"
#include "plat/ui/Rect.h"
#include "views/DrawingFixtures.h"
#include "windows/CNonPollingTracker.h"

namespace Dravon {
namespace {

using test::ArgbRaster;
using test::ImageContext;
using test::PaintLog;
using test::Swatch;
using test::SwatchRoot;

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

std::uint32_t Opaque(std::uint32_t rgb) { return 0xFF000000u | rgb; }

// The names in the log, in order.
std::vector<std::string> Names(PaintLog const& log)
{
    std::vector<std::string> names;
    for (auto const& painted : log)
        names.push_back(painted.name);
    return names;
}

// What a view was given in all, as one region.
CRegion PaintedBy(PaintLog const& log, std::string const& name)
{
    CRegion all;
    for (auto const& painted : log) {
        if (painted.name == name)
            CRegion::UnionF(all, painted.region, all);
    }
    return all;
}

// A region of pixman's made of the boxes of ours.
class PixmanRegion {
public:
    PixmanRegion() { pixman_region32_init(&mRegion); }
    explicit PixmanRegion(CRegion const& region) : PixmanRegion()
    {
        std::vector<plat::ui::Rect> rects(std::size_t(region.GetCGRects(nullptr, 0)));
        region.GetCGRects(rects.data(), int(rects.size()));
        for (auto const& r : rects)
            pixman_region32_union_rect(&mRegion, &mRegion, int(r.origin.x), int(r.origin.y), unsigned(r.width),
                                       unsigned(r.height));
    }
    PixmanRegion(PixmanRegion const&) = delete;
    PixmanRegion& operator=(PixmanRegion const&) = delete;
    ~PixmanRegion() { pixman_region32_fini(&mRegion); }

    pixman_region32_t* get() { return &mRegion; }
    void Add(CRectL const& r)
    {
        if (!r.IsEmpty())
            pixman_region32_union_rect(&mRegion, &mRegion, r.left, r.top, unsigned(r.Width()), unsigned(r.Height()));
    }
    // Whether the two cover the same pixels.
    bool Same(PixmanRegion& other)
    {
        PixmanRegion a, b;
        pixman_region32_subtract(a.get(), &mRegion, other.get());
        pixman_region32_subtract(b.get(), other.get(), &mRegion);
        return !pixman_region32_not_empty(a.get()) && !pixman_region32_not_empty(b.get());
    }

private:
    pixman_region32_t mRegion;
};

class CViewDrawingTest : public test::UITest {};

// Front to back, the default: each pixel is painted once, by the front-most
// visible child over it (child 0 first), the parent's content where no
// child is; a hidden child is neither painted nor cut out.
TEST_F(CViewDrawingTest, FrontToBackPaintsEachPixelOnceAndChildZeroWins)
{
    PaintLog log;
    SwatchRoot root(120, 80, log);
    new Swatch(root, CRectL(10, 10, 60, 50), kRed, log, "a");
    new Swatch(root, CRectL(40, 30, 100, 70), kGreen, log, "b");
    new Swatch(root, CRectL(0, 0, 120, 80), kBlue, log, "hidden", CView::kView_Invisible);
    root.InvalidateView();
    root.Display();

    EXPECT_EQ(Names(log), (std::vector<std::string> {"a", "b", "root"}));
    CRegion b(CRectL(40, 30, 100, 70));
    CRegion::DifferenceF(b, CRegion(CRectL(10, 10, 60, 50)), b);
    EXPECT_TRUE(PaintedBy(log, "a").Equals(CRegion(CRectL(10, 10, 60, 50))));
    EXPECT_TRUE(PaintedBy(log, "b").Equals(b));
    // Nothing twice, nothing missed.
    CRegion all, overlap;
    for (auto const& painted : log) {
        EXPECT_FALSE(CRegion::IntersectF(all, painted.region, overlap)) << painted.name << " paints over another";
        CRegion::UnionF(all, painted.region, all);
    }
    EXPECT_TRUE(all.Equals(CRegion(CRectL(0, 0, 120, 80))));

    ArgbRaster const raster = root.Raster();
    EXPECT_EQ(raster.At(45, 35), Opaque(kRed)) << "the overlap";
    EXPECT_EQ(raster.At(90, 60), Opaque(kGreen));
    EXPECT_EQ(raster.At(5, 75), Opaque(kWhite)) << "the hidden child's place shows the parent";
    CRegion invalid;
    root.GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.IsEmpty());
}

// Back to front: the parent's content first over the whole area, then the
// children from the last to child 0, each over its whole place.
TEST_F(CViewDrawingTest, BackToFrontPaintsTheContentFirstAndChildZeroLast)
{
    PaintLog log;
    SwatchRoot root(120, 80, log, true);
    new Swatch(root, CRectL(10, 10, 60, 50), kRed, log, "a");
    new Swatch(root, CRectL(40, 30, 100, 70), kGreen, log, "b");
    new Swatch(root, CRectL(0, 0, 120, 80), kBlue, log, "hidden", CView::kView_Invisible);
    root.InvalidateView();
    root.Display();

    EXPECT_EQ(Names(log), (std::vector<std::string> {"root", "b", "a"}));
    EXPECT_TRUE(PaintedBy(log, "root").Equals(CRegion(CRectL(0, 0, 120, 80))));
    EXPECT_TRUE(PaintedBy(log, "b").Equals(CRegion(CRectL(40, 30, 100, 70))));
    ArgbRaster const raster = root.Raster();
    EXPECT_EQ(raster.At(45, 35), Opaque(kRed)) << "child 0 paints last";
    EXPECT_EQ(raster.At(5, 75), Opaque(kWhite));
}

// Random overlapping children, some hidden, some reaching out of the root,
// and a random area updated: what each child and the root are given equals
// pixman's region algebra on the same rectangles (the covered parts, front
// to back, and the rest).
TEST_F(CViewDrawingTest, EachViewIsGivenWhatPixmanComputesForIt)
{
    std::mt19937 random(4545);
    auto coordinate = [&](int low, int high) { return low + int(random() % unsigned(high - low)); };
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PaintLog log;
        SwatchRoot root(160, 120, log);
        struct Child {
            CRectL rect;
            bool visible;
        };
        std::vector<Child> children;
        int const count = 1 + int(random() % 8);
        for (int i = 0; i < count; ++i) {
            int const left = coordinate(-30, 150), top = coordinate(-30, 110);
            CRectL const rect(left, top, left + coordinate(1, 80), top + coordinate(1, 60));
            bool const visible = random() % 4 != 0;
            children.push_back({rect, visible});
            new Swatch(root, rect, 0x101010u * unsigned(i + 1), log, std::to_string(i),
                       visible ? 0 : CView::kView_Invisible);
        }
        int const left = coordinate(0, 140), top = coordinate(0, 100);
        CRectL const area(left, top, left + coordinate(1, 160 - left), top + coordinate(1, 120 - top));
        CRectL const& visibleArea = area;
        root.ValidateContext(CRegion(CRectL(0, 0, 160, 120)));
        root.InvalidateContext(CRegion(area));
        root.Display();

        PixmanRegion covered;
        for (std::size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE("child " + std::to_string(i));
            PixmanRegion expected;
            if (children[i].visible) {
                expected.Add(children[i].rect);
                PixmanRegion clip;
                clip.Add(visibleArea);
                pixman_region32_intersect(expected.get(), expected.get(), clip.get());
                pixman_region32_subtract(expected.get(), expected.get(), covered.get());
                pixman_region32_union(covered.get(), covered.get(), expected.get());
            }
            PixmanRegion painted(PaintedBy(log, std::to_string(i)));
            EXPECT_TRUE(painted.Same(expected));
        }
        PixmanRegion rest;
        rest.Add(visibleArea);
        pixman_region32_subtract(rest.get(), rest.get(), covered.get());
        PixmanRegion paintedRest(PaintedBy(log, "root"));
        EXPECT_TRUE(paintedRest.Same(rest)) << "the rest";
    }
}

// What a view invalidates is what of it shows: a pane behind a sibling
// leaves the sibling's place alone, the window clips all, and a root that
// does not show collects nothing.
TEST_F(CViewDrawingTest, InvalidationCoversWhatShows)
{
    PaintLog log;
    SwatchRoot root(100, 60, log);
    auto* const front = new Swatch(root, CRectL(0, 0, 30, 60), kRed, log, "front");
    auto* const back = new Swatch(root, CRectL(20, 10, 130, 40), kGreen, log, "back");
    auto* const inner = new Swatch(*back, CRectL(5, 5, 15, 15), kBlue, log, "inner");
    root.ValidateContext(CRegion(CRectL(0, 0, 100, 60)));
    back->InvalidateView();
    CRegion invalid;
    root.GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.Equals(CRegion(CRectL(30, 10, 100, 40))));

    root.ValidateContext(invalid);
    back->InvalidateContent();
    root.GetContextInvalid(invalid);
    CRegion expected(CRectL(30, 10, 100, 40));
    CRegion::DifferenceF(expected, CRegion(CRectL(25, 15, 35, 25)), expected);
    EXPECT_TRUE(invalid.Equals(expected)) << "the content leaves the child out";

    root.ValidateContext(invalid);
    inner->InvalidateView(CRegion(CRectL(-100, -100, 7, 100)));
    root.GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.Equals(CRegion(CRectL(30, 15, 32, 25)))) << "within the region, behind the front pane";

    root.Hide();
    EXPECT_FALSE(front->IsVisible());
    root.InvalidateContext(CRegion(CRectL(0, 0, 10, 10)));
    root.GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.IsEmpty());
}

// Redraw paints at once whatever is invalid, or only invalidates; not at
// all while the view does not show; bounds that miss the view paint
// nothing.
TEST_F(CViewDrawingTest, RedrawPaintsNowOrInvalidates)
{
    PaintLog log;
    SwatchRoot root(100, 60, log);
    ImageContext image(root, 100, 60);
    auto* const pane = new Swatch(root, CRectL(10, 10, 50, 50), kRed, log, "pane", 0, kBind_Scrollable, 40, 40);
    auto* const child = new Swatch(*pane, CRectL(0, 0, 10, 10), kGreen, log, "child");
    root.ValidateContext(CRegion(CRectL(0, 0, 100, 60)));

    pane->RedrawView(true);
    EXPECT_EQ(Names(log), (std::vector<std::string> {"child", "pane"}));
    EXPECT_EQ(image.Raster().At(30, 30), Opaque(kRed));
    log.clear();

    pane->RedrawContent(true);
    EXPECT_EQ(Names(log), (std::vector<std::string> {"pane"}));
    CRegion content(CRectL(10, 10, 50, 50));
    CRegion::DifferenceF(content, CRegion(CRectL(10, 10, 20, 20)), content);
    EXPECT_TRUE(PaintedBy(log, "pane").Equals(content));
    log.clear();

    pane->RedrawView(CRegion(CRectL(35, 35, 100, 100)), false);
    CRegion invalid;
    root.GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.Equals(CRegion(CRectL(45, 45, 50, 50))));
    EXPECT_TRUE(log.empty());
    root.ValidateContext(invalid);

    // Content narrower than the view: only the content within the view.
    auto* const narrow = new Swatch(root, CRectL(60, 10, 90, 50), kBlue, log, "narrow", 0,
                                    kBind_XScrollable | kBind_LimitLeft, 20, 40);
    root.ValidateContext(CRegion(CRectL(0, 0, 100, 60)));
    narrow->RedrawBounds(true);
    EXPECT_TRUE(PaintedBy(log, "narrow").Equals(CRegion(CRectL(60, 10, 80, 50))));
    log.clear();
    narrow->RedrawBounds(CRegion(CRectL(30, 0, 100, 100)), true);
    EXPECT_TRUE(log.empty()) << "the region misses the content";

    child->Hide();
    root.ValidateContext(CRegion(CRectL(0, 0, 100, 60)));
    log.clear();
    child->RedrawView(true);
    child->RedrawView(false);
    root.GetContextInvalid(invalid);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(invalid.IsEmpty());
}

// A view that draws content parts paints its background outside its
// content and its bounds inside, each clipped to its part.
class PartsPane : public Swatch {
public:
    using Swatch::Swatch;
    void DrawBounds(CViewState const& state) override { test::PaintAndNote(*this, state, kBlue, "bounds", mLog); }
    void DrawBackground(CViewState const& state) override
    {
        test::PaintAndNote(*this, state, kGreen, "background", mLog);
    }
};

TEST_F(CViewDrawingTest, ContentPartsSplitBoundsFromBackground)
{
    PaintLog log;
    SwatchRoot root(100, 60, log);
    new PartsPane(root, CRectL(10, 10, 90, 50), kRed, log, "parts", CView::kView_DrawParts,
                  kBind_XScrollable | kBind_LimitLeft, 30, 40);
    root.InvalidateView();
    root.Display();
    EXPECT_TRUE(PaintedBy(log, "bounds").Equals(CRegion(CRectL(10, 10, 40, 50))));
    EXPECT_TRUE(PaintedBy(log, "background").Equals(CRegion(CRectL(40, 10, 90, 50))));
    EXPECT_TRUE(PaintedBy(log, "parts").IsEmpty());
    ArgbRaster const raster = root.Raster();
    EXPECT_EQ(raster.At(20, 20), Opaque(kBlue));
    EXPECT_EQ(raster.At(60, 20), Opaque(kGreen));
}

// A view that draws buffered draws into the drawing tools' view image,
// which is copied into the window; afterwards its port is the window's
// again, also when its drawing throws.
class BufferedPane : public Swatch {
public:
    using Swatch::Swatch;
    bool BufferedDrawing() const override { return true; }
    void Draw(CViewState const& state) override
    {
        portWhileDrawing = GetPort();
        Swatch::Draw(state);
        if (fail)
            throw 7;
    }
    CSystemPort* portWhileDrawing = nullptr;
    bool fail = false;
};

TEST_F(CViewDrawingTest, BufferedDrawingGoesThroughTheViewImage)
{
    PaintLog log;
    SwatchRoot root(100, 60, log);
    auto* const pane = new BufferedPane(root, CRectL(10, 10, 60, 40), kRed, log, "buffered");
    root.InvalidateView();
    root.Display();
    EXPECT_EQ(pane->portWhileDrawing, CDrawTools::Get(true)->ViewDisplayImage(CRectL(0, 0, 50, 30)));
    EXPECT_EQ(pane->GetPort(), static_cast<CSystemPort*>(&root));
    ArgbRaster const raster = root.Raster();
    EXPECT_EQ(raster.At(12, 12), Opaque(kRed));
    EXPECT_EQ(raster.At(59, 39), Opaque(kRed));
    EXPECT_EQ(raster.At(61, 41), Opaque(kWhite));

    ImageContext image(root, 100, 60);
    pane->fail = true;
    EXPECT_THROW(pane->RedrawView(true), int);
    EXPECT_EQ(pane->GetPort(), static_cast<CSystemPort*>(&root));
}

// While the event-driven tracker tracks a view, the view's paint operations
// draw through the tracker, which may add feedback on top; a parent that
// draws back to front leaves its tracked descendant's place to it.
class FeedbackTracker : public CNonPollingTracker {
public:
    FeedbackTracker(CView* view, PaintLog& log) : CNonPollingTracker(*view, 0), mLog(log) {}
    void DrawView(CViewState const& state) override
    {
        CNonPollingTracker::DrawView(state);
        test::PaintAndNote(*GetView(), state, kBlue, "feedback", mLog);
    }
    void DrawPane(CViewState const& state) override
    {
        mLog.push_back({"tracker pane", CRegion()});
        CNonPollingTracker::DrawPane(state);
    }

private:
    PaintLog& mLog;
};

TEST_F(CViewDrawingTest, TheTrackerDrawsInItsViewsPlace)
{
    PaintLog log;
    SwatchRoot root(100, 60, log);
    auto* const tracked = new Swatch(root, CRectL(10, 10, 40, 40), kRed, log, "tracked");
    new Swatch(root, CRectL(50, 10, 80, 40), kGreen, log, "other");
    CNonPollingTracker::gNonPollingTracker = std::make_shared<FeedbackTracker>(tracked, log);
    root.InvalidateView();
    root.Display();
    CNonPollingTracker::gNonPollingTracker.reset();
    EXPECT_EQ(Names(log), (std::vector<std::string> {"tracker pane", "tracked", "feedback", "other", "root"}));
    EXPECT_EQ(root.Raster().At(20, 20), Opaque(kBlue));

    PaintLog backLog;
    SwatchRoot backToFront(100, 60, backLog, true);
    auto* const group = new Swatch(backToFront, CRectL(0, 0, 100, 60), kGreen, backLog, "group");
    auto* const leaf = new Swatch(*group, CRectL(10, 10, 40, 40), kRed, backLog, "leaf");
    CNonPollingTracker::gNonPollingTracker = std::make_shared<FeedbackTracker>(leaf, backLog);
    backToFront.InvalidateView();
    backToFront.Display();
    CNonPollingTracker::gNonPollingTracker.reset();
    EXPECT_EQ(Names(backLog), (std::vector<std::string> {"tracker pane", "leaf", "feedback", "group"}))
        << "the root's content is not drawn: the tracked leaf lies below it";
}

// A bit copy left pending by a scroll of the old update path is done by the
// next DrawView, which draws nothing else; the draw after that paints.
TEST_F(CViewDrawingTest, APendingScrollCopiesBitsAndDrawsNothingElse)
{
    PaintLog log;
    SwatchRoot root(100, 60, log);
    auto* const pane = new Swatch(root, CRectL(0, 0, 100, 60), kRed, log, "pane");
    auto* const stripe = new Swatch(*pane, CRectL(0, 0, 10, 60), kGreen, log, "stripe");
    root.InvalidateView();
    root.Display();
    stripe->Hide();
    root.ValidateContext(CRegion(CRectL(0, 0, 100, 60)));
    log.clear();

    // Two pending scrolls add up; the copy is of the visible view.
    pane->SetScrollingOffsets(CRectL(0, 0, 100, 60), CPointL(10, 0));
    pane->SetScrollingOffsets(CRectL(0, 0, 200, 30), CPointL(5, 0));
    root.InvalidateView();
    root.Display();
    EXPECT_TRUE(log.empty());
    ArgbRaster const raster = root.Raster();
    EXPECT_EQ(raster.At(20, 50), Opaque(kGreen)) << "the stripe moved 15 to the right";
    EXPECT_EQ(raster.At(5, 50), Opaque(kGreen)) << "what it left keeps its old pixels";
    EXPECT_EQ(raster.At(12, 50), Opaque(kRed));
    EXPECT_EQ(raster.At(30, 50), Opaque(kRed));

    root.InvalidateView();
    root.Display();
    EXPECT_EQ(Names(log), (std::vector<std::string> {"pane"}));
    EXPECT_EQ(root.Raster().At(20, 50), Opaque(kRed));
}

} // namespace
} // namespace Dravon
