// A list of rows in a cell sheet, 10^3 to 10^5 rows of 20 in a view of
// 200 × 400: one run paints the last screenful (the sheet scrolled to its
// end) and hit-tests 10^4 points spread over all rows.
//
//   variable  one column whose rows take their items' own heights (all 20
//             here, so the results are the same)
//   uniform   the reference: the same sheet with uniform rows, its cells
//             found by arithmetic
//   walk      each hit test walks every earlier row as the sheet's
//             definition does, for comparison with what the sheet does
//
// "variable" and "walk" report x_uniform, their time over the uniform
// sheet's measured in the same run (the best of 9 batches of each, taking
// turns). Goal: variable within 2× of uniform at 10^5 rows.
// Run: build/release/bench/cell_sheet_bench

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchRandom.h"
#include "BenchRatio.h"
#include "graphics/CRegion.h"
#include "views/CCellSheet.h"
#include "views/CCellSheetItem.h"
#include "views/CViewState.h"

namespace {

using namespace Dravon;

constexpr int kWidth = 200;
constexpr int kHeight = 400;
constexpr int kRow = 20;
constexpr int kHits = 10000;

class Row : public CCellSheetItem {
public:
    using CCellSheetItem::CCellSheetItem;

protected:
    CPointL CalculateSize(CPointL const&) override { return CPointL(kWidth, kRow); }
};

class Rows : public CCellSheet {
public:
    Rows(CView& parent, int count, bool variable)
        : CCellSheet(parent, CRectL(0, 0, kWidth, kHeight), 0, kBind_Scrollable, CObjID(),
                     kCellSheet_OneDimension | (variable ? kCellSheet_SizeVariable : 0), CRectL(),
                     CPointL(kWidth, kRow), CPointL(0, 0), 0),
          mCount(count)
    {
        RebuildCells(false);
    }
    ~Rows() override { Rows::DestructPane(); }

    int BuildCells() override
    {
        CList<CCellSheetItem>& items = MakeCellItems();
        for (int i = 0; i < mCount; ++i)
            items.Append(new Row(*this));
        return mCount;
    }

private:
    int mCount;
};

// A root outside any window: nothing reaches pixels, so what is measured
// is finding the cells and their rectangles.
class Root : public CView {
public:
    Root() : CView(nullptr, nullptr, CRectL(0, 0, kWidth, kHeight), 0, 0, 0, 0, CObjID())
    {
        SetSeen(true);
        SetCapable(true);
    }
    ~Root() override { DeleteAllChildren(); }
};

// The row a point hits by walking every row from the first.
int Walk(CCellSheet& sheet, int y)
{
    int start = 0;
    for (int i = 0; i < sheet.GetCellCount(); ++i) {
        int const end = start + sheet.GetCellItem(i)->GetSize().y;
        if (end > y)
            return i;
        start = end;
    }
    return -1;
}

struct Scene {
    Scene(int count, bool variable) : rows(new Rows(root, count, variable))
    {
        rows->ScrollTo(rows->GetScrollMax(), false, false);
        bench::Random random(61);
        for (int i = 0; i < kHits; ++i)
            points.emplace_back(random.In(0, kWidth), random.In(0, count * kRow));
    }

    void Paint()
    {
        CRectL view;
        rows->GetView(view);
        rows->Draw(CViewState(nullptr, CRegion(view)));
    }
    int Run()
    {
        Paint();
        int sum = 0;
        for (CPointL const& point : points) {
            int index = -1;
            rows->GetCellByLocation(point, &index);
            sum += index;
        }
        return sum;
    }
    int RunWalking()
    {
        Paint();
        int sum = 0;
        for (CPointL const& point : points)
            sum += Walk(*rows, point.y);
        return sum;
    }

    Root root;
    Rows* rows;
    std::vector<CPointL> points;
};

void BM_Variable(benchmark::State& state)
{
    Scene variable(int(state.range(0)), true);
    Scene uniform(int(state.range(0)), false);
    if (variable.Run() != uniform.Run())
        state.SkipWithError("the variable sheet hits other rows");
    for (auto _ : state)
        benchmark::DoNotOptimize(variable.Run());
    state.counters["x_uniform"] = bench::Ratio([&] { return variable.Run(); }, [&] { return uniform.Run(); });
}

void BM_Uniform(benchmark::State& state)
{
    Scene uniform(int(state.range(0)), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(uniform.Run());
}

void BM_Walk(benchmark::State& state)
{
    Scene variable(int(state.range(0)), true);
    Scene uniform(int(state.range(0)), false);
    if (variable.RunWalking() != uniform.Run())
        state.SkipWithError("the walk hits other rows");
    for (auto _ : state)
        benchmark::DoNotOptimize(variable.RunWalking());
    state.counters["x_uniform"] = bench::Ratio([&] { return variable.RunWalking(); }, [&] { return uniform.Run(); });
}

BENCHMARK(BM_Variable)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Uniform)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Walk)->RangeMultiplier(10)->Range(1000, 10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
