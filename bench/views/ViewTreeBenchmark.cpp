// Updating a window's view tree, and finding the view under a point: roots
// of N = 50, 200 and 1000 random overlapping panes, nested up to 8 deep,
// over a 1024 x 768 image port.
//
//   full    the whole root invalidated and updated: the tree painted front
//           to back, each pixel once, each pane filling what it is given
//   small   100 small invalidations (8 x 8 rectangles at random places),
//           then one update that paints only those
//   painter the reference: the same panes filled back to front (every pane
//           over its whole place within its ancestors) into the same port,
//           with plain rectangle fills and no view code at all
//
//   hit     the view under each of 256 random points of the window, found
//           by the root's FindViewByLocation down the tree
//   scan    the reference: the same points against the panes' places in
//           the port (within their ancestors), in a flat list front to back
//
// "full" reports x_painter, its time over the reference's measured in the
// same run (the best of 9 batches of each, taking turns), "small" reports
// x_full_over_small, how many times faster than a full update it is, and
// "hit" x_scan, its time over the flat scan's.
// Goals: x_painter at most 1.5 at 200 panes; x_full_over_small at least 5;
// x_scan at most 3.
// Run: build/release/bench/view_tree_bench

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchRandom.h"
#include "BenchRatio.h"
#include "graphics/CBrush.h"
#include "graphics/CImage.h"
#include "graphics/CRegion.h"
#include "plat/ui/Window.h"
#include "views/CContext.h"
#include "views/CPane.h"
#include "views/CViewState.h"

namespace {

using namespace Dravon;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kDepth = 8;

// A pane that fills what it is given in its colour.
class FillPane : public CPane {
public:
    FillPane(CView& parent, CRectL const& frame, std::uint32_t rgb)
        : CPane(parent, frame, 0, 0, CObjID()), mBrush(CColor(rgb), kDrawMode_Normal)
    {
    }
    void Draw(CViewState const& state) override { state.GetPort()->FillRegion(state.GetDrawArea(), mBrush); }
    CBrush const& Brush() const { return mBrush; }

private:
    CBrush mBrush;
};

// A root over a stand-in window of the port's size, drawing into an image.
class ImageRoot : public CContext {
public:
    ImageRoot()
        : CContext(nullptr, CRectL(0, 0, kWidth, kHeight), 0, CObjID())
        , mWindow({{0, 0}, double(kWidth), double(kHeight)}, "Bench")
        , mImage(kImageFormatRGB, 32, kWidth, kHeight)
    {
        SetPortContext(mImage.GetOSPort(), CRectL());
        SetSeen(true);
        SetCapable(true);
    }
    ~ImageRoot() override
    {
        DeleteAllChildren();
        SetPortContext(nullptr, CRectL());
    }
    plat::ui::Window* GetOSWindow() const override { return const_cast<plat::ui::Window*>(&mWindow); }
    void Draw(CViewState const& state) override { FillRegion(state.GetDrawArea(), mBrush); }
    CImage& Image() { return mImage; }
    CBrush const& Brush() const { return mBrush; }

private:
    plat::ui::Window mWindow;
    CImage mImage;
    CBrush mBrush {CColor(0xE0E0E0), kDrawMode_Normal};
};

struct Placed {
    FillPane* pane;
    CRectL visible; // its place in the port, within its ancestors
};

// The tree: each pane goes into a random earlier pane (or the root) less
// than kDepth deep, at a random place reaching a little out of it.
struct Tree {
    explicit Tree(int count)
    {
        bench::Random random {std::uint64_t(count)};
        // Each node's place in the port and the part of it its ancestors
        // leave.
        struct Node {
            CView* view;
            CRectL port;
            CRectL visible;
            int depth;
        };
        std::vector<Node> nodes {{&root, CRectL(0, 0, kWidth, kHeight), CRectL(0, 0, kWidth, kHeight), 0}};
        for (int i = 0; i < count; ++i) {
            Node parent = nodes[std::size_t(random.In(0, int(nodes.size())))];
            while (parent.depth >= kDepth)
                parent = nodes[std::size_t(random.In(0, int(nodes.size())))];
            int const w = std::max(parent.port.Width(), 8), h = std::max(parent.port.Height(), 8);
            int const width = random.In(w / 8 + 1, w * 2 / 3 + 2), height = random.In(h / 8 + 1, h * 2 / 3 + 2);
            int const left = random.In(-width / 4, w - width * 3 / 4), top = random.In(-height / 4, h - height * 3 / 4);
            auto* const pane = new FillPane(*parent.view, CRectL(left, top, left + width, top + height),
                                            0x102030u * std::uint32_t(i + 1));
            CRectL const port(parent.port.left + left, parent.port.top + top, parent.port.left + left + width,
                              parent.port.top + top + height);
            CRectL const& within = parent.visible;
            CRectL visible(std::max(port.left, within.left), std::max(port.top, within.top),
                           std::min(port.right, within.right), std::min(port.bottom, within.bottom));
            if (visible.IsEmpty())
                visible = CRectL();
            placed.push_back({pane, visible});
            nodes.push_back({pane, port, visible, parent.depth + 1});
        }
        // Back to front: parents before children, later siblings first.
        std::vector<Placed> order;
        PaintOrder(root, order);
        placed = std::move(order);
    }

    void PaintOrder(CView& view, std::vector<Placed>& order)
    {
        for (unsigned int i = view.ChildCount(); i-- > 0;) {
            auto* const pane = static_cast<FillPane*>(view.GetChild(i));
            auto const found =
                std::find_if(placed.begin(), placed.end(), [&](Placed const& p) { return p.pane == pane; });
            order.push_back(*found);
            PaintOrder(*pane, order);
        }
    }

    int Full()
    {
        root.InvalidateView();
        root.UpdateView();
        return 0;
    }

    int Small(bench::Random& random)
    {
        for (int i = 0; i < 100; ++i) {
            int const x = random.In(0, kWidth - 8), y = random.In(0, kHeight - 8);
            root.InvalidateContext(CRegion(CRectL(x, y, x + 8, y + 8)));
        }
        root.UpdateView();
        return 0;
    }

    int Painter()
    {
        root.DefaultOrigin();
        root.SetClipRegion(CRegion(CRectL(0, 0, kWidth, kHeight)));
        root.FillRect(CRectL(0, 0, kWidth, kHeight), root.Brush());
        for (Placed const& p : placed) {
            if (!p.visible.IsEmpty())
                root.FillRect(p.visible, p.pane->Brush());
        }
        return 0;
    }

    ImageRoot root;
    std::vector<Placed> placed;
};

void BM_Update_full(benchmark::State& state)
{
    Tree tree(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.Full());
    state.counters["x_painter"] = bench::Ratio([&] { return tree.Full(); }, [&] { return tree.Painter(); });
}

void BM_Update_small(benchmark::State& state)
{
    Tree tree(int(state.range(0)));
    bench::Random random(7);
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.Small(random));
    state.counters["x_full_over_small"] = bench::Ratio([&] { return tree.Full(); }, [&] { return tree.Small(random); });
}

void BM_Update_painter(benchmark::State& state)
{
    Tree tree(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.Painter());
}

// The points, and the two ways of finding the pane under each.
struct HitTest {
    explicit HitTest(Tree& tree) : tree(tree)
    {
        bench::Random random(11);
        for (int i = 0; i < 256; ++i)
            points.emplace_back(random.In(0, kWidth * 4) / 4.0, random.In(0, kHeight * 4) / 4.0);
    }

    CView* Scan(CPointD const& point) const
    {
        CPointL const pixel = point.ToLPointForRectContainment();
        for (auto placed = tree.placed.rbegin(); placed != tree.placed.rend(); ++placed) {
            CRectL const& r = placed->visible;
            if (pixel.x >= r.left && pixel.x < r.right && pixel.y >= r.top && pixel.y < r.bottom)
                return placed->pane;
        }
        return &tree.root;
    }

    std::uintptr_t Hit() const
    {
        std::uintptr_t sum = 0;
        for (CPointD const& point : points)
            sum += reinterpret_cast<std::uintptr_t>(tree.root.FindViewByLocation(point));
        return sum;
    }

    std::uintptr_t ScanAll() const
    {
        std::uintptr_t sum = 0;
        for (CPointD const& point : points)
            sum += reinterpret_cast<std::uintptr_t>(Scan(point));
        return sum;
    }

    Tree& tree;
    std::vector<CPointD> points;
};

void BM_HitTest(benchmark::State& state)
{
    Tree tree(int(state.range(0)));
    HitTest const test(tree);
    for (CPointD const& point : test.points) {
        if (tree.root.FindViewByLocation(point) != test.Scan(point)) {
            state.SkipWithError("the tree and the flat scan disagree");
            return;
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(test.Hit());
    state.counters["x_scan"] = bench::Ratio([&] { return test.Hit(); }, [&] { return test.ScanAll(); });
}

BENCHMARK(BM_Update_full)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update_small)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update_painter)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTest)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
