// Updating a list box of 10^4 and 10^5 rows, after every row was changed
// (each measures itself again): one update counts the rows, measures the
// widest and the shared height and sizes the cells.
//
//   icons   every row with a 16-pixel icon beside its text, one row with a
//           taller one, so the shared height is the tallest icon's
//   plain   the reference: the same rows without icons
//
// "icons" reports x_plain, its time over the plain list's measured in the
// same run (the best of 9 batches of each, taking turns). Goal: at most 2×
// at both sizes.
// Run: build/release/bench/list_box_bench

#include <string>

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "controls/CListBox.h"
#include "controls/CListBoxItem.h"
#include "controls/ListFixtures.h"
#include "graphics/CFont.h"

namespace {

using namespace Dravon;

// A root outside any window: rows are measured without a port, so what is
// measured is the list's own work, not text layout.
class Root : public CView {
public:
    Root() : CView(nullptr, nullptr, CRectL(0, 0, 200, 400), 0, 0, 0, 0, CObjID())
    {
        SetSeen(true);
        SetCapable(true);
    }
    ~Root() override { DeleteAllChildren(); }
};

struct Scene {
    Scene(int count, bool icons)
        : list(new CListBox(root, CRectL(0, 0, 200, 400), 0, CView::kBind_Scrollable, CObjID(), 0u,
                            CFont(kTextMode_Transparent), CRectL(), CPointL(0, 0), CPointL(0, 0), 0))
    {
        CIconSet const icon = test::SquareIcon(16, 0x3366CC);
        CIconSet const tall = test::SquareIcon(24, 0xCC6633);
        for (int i = 0; i < count; ++i) {
            CString const text(("row " + std::to_string(i)).c_str());
            list->AppendItem(icons ? new CListBoxItem(*list, text, i == count / 2 ? tall : icon, 0u, 0, 0, nullptr)
                                   : new CListBoxItem(*list, text, 0u, 0, nullptr),
                             false, false);
        }
        list->UpdateItems(false);
    }

    // Every row measures itself again, then the list updates.
    int Update()
    {
        for (unsigned int i = 0; i < list->ItemCount(); ++i)
            list->GetItemByIndex(i)->InvalidateSize();
        list->UpdateItems(false);
        return list->GetCellSize().y;
    }

    Root root;
    CListBox* list;
};

void BM_Icons(benchmark::State& state)
{
    Scene icons(int(state.range(0)), true);
    Scene plain(int(state.range(0)), false);
    if (icons.Update() != 26)
        state.SkipWithError("the rows are not as high as the tallest icon");
    for (auto _ : state)
        benchmark::DoNotOptimize(icons.Update());
    state.counters["x_plain"] = bench::Ratio([&] { return icons.Update(); }, [&] { return plain.Update(); });
}

void BM_Plain(benchmark::State& state)
{
    Scene plain(int(state.range(0)), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(plain.Update());
}

BENCHMARK(BM_Icons)->RangeMultiplier(10)->Range(10000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain)->RangeMultiplier(10)->Range(10000, 100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
