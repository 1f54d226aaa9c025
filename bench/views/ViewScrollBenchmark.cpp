// Scrolling a view: content of 2000 x 2000 in an 800 x 600 view of a
// stand-in window, scrolled down and back up by 1 to 64 pixels a step.
//
//   scroll   ScrollView on the old update path: the window's pixels that
//            stay in sight are copied, the uncovered strip painted at once
//   repaint  the reference: the view moved to the same position without a
//            copy (SetScrollPosition) and painted whole, as updating would
//
// The content is tiles of 25 pixels, each filled in its own colour. "scroll"
// reports x_faster, the repaint's time over its own measured in the same
// run (the best of 9 batches of each, taking turns). Goal: at least 4 up to
// 16 pixels a step.
// Run: build/release/bench/view_scroll_bench

#include <algorithm>
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "graphics/CBrush.h"
#include "graphics/CSystemPort.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/ui/View.h"
#include "plat/ui/Window.h"
#include "views/CContext.h"
#include "views/CPane.h"
#include "views/CViewState.h"

namespace {

using namespace Dravon;

constexpr int kViewWidth = 800;
constexpr int kViewHeight = 600;
constexpr int kContent = 2000;
constexpr int kTile = 25;

// Tiles in colours of their own, laid out from the top left of the bounds;
// only the tiles the area meets are filled.
class Tiles : public CPane {
public:
    explicit Tiles(CView& parent)
        : CPane(parent, CRectL(0, 0, kViewWidth, kViewHeight), 0, kBind_XScrollable | kBind_YScrollable, kContent,
                kContent, CObjID())
    {
    }
    bool IsUsingLegacyUIUpdatePath() const override { return true; }

    void Draw(CViewState const& state) override
    {
        CRectL area = state.GetDrawArea().GetBounds();
        LocalToNormal(area);
        for (int y = area.top / kTile * kTile; y < area.bottom; y += kTile) {
            for (int x = area.left / kTile * kTile; x < area.right; x += kTile) {
                CRectL tile(x, y, x + kTile, y + kTile);
                NormalToLocal(tile);
                std::uint32_t const rgb = (std::uint32_t(x * 7 + y * 13) * 2654435761u) >> 8;
                state.GetPort()->FillRect(tile, CBrush(CColor(rgb & 0xFFFFFF), kDrawMode_Normal));
            }
        }
    }
};

// A root over a stand-in window whose content view draws by asking the
// root, as a window's content view does.
class WindowRoot : public CContext {
public:
    WindowRoot()
        : CContext(nullptr, CRectL(0, 0, kViewWidth, kViewHeight), 0, CObjID())
        , mWindow({{0, 0}, double(kViewWidth), double(kViewHeight)}, "Bench")
    {
        mWindow.setContentView(std::make_unique<Content>(*this));
        SetSeen(true);
        SetCapable(true);
    }
    ~WindowRoot() override { DeleteAllChildren(); }

    plat::ui::Window* GetOSWindow() const override { return const_cast<plat::ui::Window*>(&mWindow); }
    void UpdateNow(CRegion const& region) override
    {
        CRectL const r = region.GetBounds();
        mWindow.contentView()->displayRect({{double(r.left), double(r.top)}, double(r.Width()), double(r.Height())});
    }

private:
    class Content : public plat::ui::View {
    public:
        explicit Content(WindowRoot& root) : View({{0, 0}, kViewWidth, kViewHeight}), mRoot(root) {}

    protected:
        void drawRect(plat::ui::Rect dirty) override
        {
            CRectL const rect(int(std::floor(dirty.origin.x)), int(std::floor(dirty.origin.y)),
                              int(std::ceil(dirty.origin.x + dirty.width)),
                              int(std::ceil(dirty.origin.y + dirty.height)));
            mRoot.SetPortContext(plat::gfx::GraphicsContext::Current(), CRectL());
            mRoot.InvalidateContext(CRegion(rect));
            mRoot.UpdateContext(CRegion(rect), false);
            mRoot.SetPortContext(nullptr, CRectL());
        }

    private:
        WindowRoot& mRoot;
    };

    plat::ui::Window mWindow;
};

// The view scrolled down by the step until it would pass the end, then up.
struct Scene {
    explicit Scene(int step) : step(step) { root.UpdateNow(CRegion(CRectL(0, 0, kViewWidth, kViewHeight))); }

    int Next()
    {
        int const y = tiles.GetScrollYPos();
        if (y + direction * step < 0 || y + direction * step > kContent - kViewHeight)
            direction = -direction;
        return direction * step;
    }

    int Scroll()
    {
        tiles.ScrollView(0, Next(), false, false);
        return 0;
    }

    int Repaint()
    {
        tiles.SetScrollPosition(CPointL(0, tiles.GetScrollYPos() + Next()));
        root.UpdateNow(CRegion(CRectL(0, 0, kViewWidth, kViewHeight)));
        return 0;
    }

    WindowRoot root;
    Tiles tiles {root};
    int step;
    int direction = 1;
};

void BM_Scroll(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.Scroll());
    state.counters["x_faster"] = 1.0 / bench::Ratio([&] { return scene.Scroll(); }, [&] { return scene.Repaint(); });
}

void BM_Repaint(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.Repaint());
}

BENCHMARK(BM_Scroll)->RangeMultiplier(2)->Range(1, 64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Repaint)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
