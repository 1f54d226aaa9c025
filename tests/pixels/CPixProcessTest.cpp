/*
 * Drives CPixProcess jobs through their Process, Continue and Finish forms over cells, ranges,
 * rectangles and the whole grid, and checks how many steps are taken, counted and left. Process
 * takes one step at most, Continue runs until the work is done or a callback answers false, and
 * Finish runs without a callback. The small job classes override ComputeCell, which takes a step,
 * to log the cells or to refuse progress, and the Other methods to add work after the cells. How
 * far a cell has come is kept in the job, so a later call resumes where an earlier one stopped.
 */
#include "pixels/CPixProcess.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CRectL.h"

namespace Dravon {
namespace {

using Cell = std::pair<int, int>;

// A job of `steps` steps per cell over a grid of 10 x 10 cells, logging the
// cell of every step it takes.
class Job : public CPixProcess {
public:
    // Cells are 10 units square from the origin, so cell (c, r) covers c * 10 to c * 10 + 10
    // across. The rectangle tests depend on this.
    Job(int columns, int rows, unsigned int steps)
    {
        SetGrid(CRectL(0, 0, columns * 10, rows * 10), 10, 10);
        SetStepsPerCell(steps);
    }

    // The step is logged before the base class takes it, while the state still shows whether one
    // is due. A call for a finished cell is passed on but not logged, so the log holds steps and
    // not calls.
    bool ComputeCell(int column, int row, unsigned int& count, bool finishing, ProgressProc callback,
                     void* data) override
    {
        if (GetState(column, row) < GetStepsPerCell())
            steps.push_back({column, row});
        return CPixProcess::ComputeCell(column, row, count, finishing, callback, data);
    }

    std::vector<Cell> steps;
};

// A callback that answers false at one call, counting calls.
struct Stopper {
    // Counted from 1. Since calls is raised before the comparison, 0 matches no call and gives a
    // callback that lets the job run to its end.
    int stopAt;
    int calls = 0;

    static bool Progress(unsigned int steps, void* data)
    {
        auto* const self = static_cast<Stopper*>(data);
        EXPECT_EQ(steps, 1u);
        return ++self->calls != self->stopAt;
    }
};

std::vector<Cell> Repeat(Cell cell, int times) { return std::vector<Cell>(static_cast<std::size_t>(times), cell); }

std::vector<Cell> Join(std::vector<std::vector<Cell>> const& parts)
{
    std::vector<Cell> all;
    for (auto const& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(CPixProcess, WithNoStepsEveryCellIsDone)
{
    Job job(2, 2, 0);
    // This callback would stop the job at its very first call, so the true answer from ContinueAll
    // shows that it was not called.
    Stopper stopper{1};
    unsigned int count = 0;
    EXPECT_TRUE(job.ContinueAll(count, Stopper::Progress, &stopper));
    EXPECT_EQ(stopper.calls, 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(job.AllToDo(), 0u);
    EXPECT_EQ(job.ProcessAll(), 0u);
    EXPECT_EQ(job.FinishAll(), 0u);
}

TEST(CPixProcess, ProcessAllTakesOneStepAtATime)
{
    Job job(2, 2, 3);
    EXPECT_EQ(job.AllTotal(), 12u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        // The return value is the number of steps taken: 1 for each of the 2 * 2 * 3 = 12 steps,
        // then 0, which is how a caller polling the job sees that it is done.
        EXPECT_EQ(job.ProcessAll(), 1u);
        EXPECT_EQ(job.AllDone(), static_cast<unsigned int>(i + 1));
    }
    EXPECT_EQ(job.ProcessAll(), 0u);
    EXPECT_EQ(job.AllToDo(), 0u);
    // Cells row by row, each finished before the next.
    EXPECT_EQ(job.steps, Join({Repeat({0, 0}, 3), Repeat({1, 0}, 3), Repeat({0, 1}, 3), Repeat({1, 1}, 3)}));
}

TEST(CPixProcess, ACallbackStopsAfterTheStepItReports)
{
    Job job(2, 2, 4);
    Stopper stopper{1};
    unsigned int count = 0;
    // The callback runs after its step is recorded. Stopping therefore loses nothing: both the
    // count and the cell's state already include the step.
    EXPECT_FALSE(job.ContinueAll(count, Stopper::Progress, &stopper));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(job.GetState(0, 0), 1u);
    EXPECT_EQ(job.AllDone(), 1u);
}

TEST(CPixProcess, AStoppedJobResumesWhereItStopped)
{
    // Stopped at step 2 of 4 in cell (1, 0): 4 steps in (0, 0), then 2.
    Job job(2, 2, 4);
    Stopper first{6};
    unsigned int count = 0;
    EXPECT_FALSE(job.ContinueAll(count, Stopper::Progress, &first));
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(job.GetState(0, 0), 4u);
    EXPECT_EQ(job.GetState(1, 0), 2u);

    job.steps.clear();
    Stopper second{0};
    // The count is added to and not reset, so the 10 steps left bring it from 6 to 16. A caller
    // who wants the steps of one call alone must clear it first.
    EXPECT_TRUE(job.ContinueAll(count, Stopper::Progress, &second));
    EXPECT_EQ(count, 16u);
    EXPECT_EQ(second.calls, 10) << "no step and no callback for the finished cell";
    EXPECT_EQ(job.steps, Join({Repeat({1, 0}, 2), Repeat({0, 1}, 4), Repeat({1, 1}, 4)}));
    EXPECT_EQ(job.AllToDo(), 0u);
}

TEST(CPixProcess, RangesCountOnlyTheirOwnCells)
{
    Job job(3, 2, 2);
    // Of two steps a cell, (1, 0) now has both and (2, 0) one, while the other cells have none.
    job.FinishCell(1, 0);
    job.ProcessCell(2, 0, false);
    EXPECT_EQ(job.CellToDo(2, 0), 1u);
    // Ranges are given as first column, first row, number of columns and number of rows. This one
    // holds (1, 0), (2, 0), (1, 1) and (2, 1), so 2 + 1 of its 8 steps are done.
    EXPECT_EQ(job.RangeDone(1, 0, 2, 2), 3u);
    EXPECT_EQ(job.RangeToDo(1, 0, 2, 2), 5u);
    EXPECT_EQ(job.RangeTotal(1, 0, 2, 2), 8u);
    EXPECT_EQ(job.FinishRange(0, 0, 3, 1), 3u) << "only the outstanding steps";
    // A range with no columns, or with no rows as further down, has nothing to do: it finishes
    // with 0 steps and a Continue over it succeeds.
    EXPECT_EQ(job.FinishRange(0, 0, 0, 2), 0u);
    EXPECT_EQ(job.ProcessRange(0, 0, 3, 1), 0u);
    // The first row is finished by now, so the single step goes to the first cell of the second
    // row.
    EXPECT_EQ(job.ProcessRange(0, 0, 3, 2), 1u);
    EXPECT_EQ(job.GetState(0, 1), 1u);
    unsigned int count = 0;
    EXPECT_TRUE(job.ContinueRange(0, 0, 3, 0, count, nullptr, nullptr));
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(job.ContinueCell(0, 1, count, nullptr, nullptr));
    EXPECT_EQ(count, 1u);
}

TEST(CPixProcess, RectangleFormsTakeTheCellsUnderThem)
{
    Job job(3, 2, 2);
    // The grid ends at 30 across, so this rectangle lies over no cell. Continue answers true
    // because there is nothing left to do, and the others report 0.
    CRectL const outside(40, 0, 50, 20);
    unsigned int count = 0;
    EXPECT_TRUE(job.Continue(outside, count, nullptr, nullptr));
    EXPECT_EQ(job.Total(outside), 0u);
    EXPECT_EQ(job.Process(outside), 0u);
    EXPECT_EQ(job.Finish(outside), 0u);
    EXPECT_EQ(job.Done(outside), 0u);
    EXPECT_EQ(job.ToDo(outside), 0u);

    CRectL const right(15, 5, 25, 15); // cells (1, 0), (2, 0), (1, 1), (2, 1)
    EXPECT_EQ(job.Total(right), 8u);
    EXPECT_EQ(job.Process(right), 1u);
    EXPECT_EQ(job.steps, (std::vector<Cell>{{1, 0}}));
    Stopper stopper{2};
    // Cell (1, 0) has one step left and (2, 0) gets the next one, at which the callback stops the
    // job. With the step taken by Process that makes 3 done and 5 for Finish.
    EXPECT_FALSE(job.Continue(right, count, Stopper::Progress, &stopper));
    EXPECT_EQ(job.Done(right), 3u);
    EXPECT_EQ(job.Finish(right), 5u);
    EXPECT_EQ(job.ToDo(right), 0u);
    // The four steps of cells (0, 0) and (0, 1), which the rectangle does not touch.
    EXPECT_EQ(job.AllToDo(), 4u);
}

// A job with work outside its cells: three steps, after all the cells.
class JobWithOther : public Job {
public:
    using Job::Job;

    // Follows the same rule as a cell's steps: the step is recorded and counted before the
    // callback is asked, so a stop here keeps it and the next call goes on from there.
    bool ContinueOther(unsigned int& count, ProgressProc callback, void* data) override
    {
        while (other < 3) {
            ++other;
            ++count;
            if (!DoProgress(1, callback, data))
                return false;
        }
        return true;
    }
    unsigned int ProcessOther() override { return other < 3 ? (++other, 1u) : 0u; }
    unsigned int FinishOther() override
    {
        // The outstanding steps are worked out before the work is marked done, since they are the
        // return value.
        unsigned int const steps = 3 - other;
        other = 3;
        return steps;
    }
    unsigned int OtherDone() override { return other; }
    unsigned int OtherToDo() override { return 3 - other; }
    unsigned int OtherTotal() override { return 3; }

    unsigned int other = 0;
};

TEST(CPixProcess, TheWholeJobEndsWithTheWorkOutsideTheCells)
{
    // Two steps in the single cell and three outside make 5. The first two ProcessAll calls go to
    // the cell, and other moves only with the third.
    JobWithOther job(1, 1, 2);
    EXPECT_EQ(job.AllTotal(), 5u);
    EXPECT_EQ(job.ProcessAll(), 1u);
    EXPECT_EQ(job.ProcessAll(), 1u);
    EXPECT_EQ(job.other, 0u);
    EXPECT_EQ(job.ProcessAll(), 1u);
    EXPECT_EQ(job.other, 1u);
    EXPECT_EQ(job.FinishAll(), 2u);
    EXPECT_EQ(job.AllToDo(), 0u);

    JobWithOther stopped(1, 1, 2);
    // The third step is the first one outside the cells, so the stop falls within ContinueOther.
    // Resuming without a callback takes the last two and brings the count from 3 to 5.
    Stopper stopper{3};
    unsigned int count = 0;
    EXPECT_FALSE(stopped.ContinueAll(count, Stopper::Progress, &stopper));
    EXPECT_EQ(stopped.other, 1u);
    EXPECT_TRUE(stopped.ContinueAll(count, nullptr, nullptr));
    EXPECT_EQ(count, 5u);
}

// Steps that cannot move a cell on, whether they count themselves or not,
// end every Continue and Finish form instead of spinning. A loop that
// would spin fails the test after a few hundred steps instead of hanging.
TEST(CPixProcess, AStepThatLeavesTheCellWhereItWasEndsTheCell)
{
    // Overrides ComputeCell without calling the base class, so the state of a cell stays at 0. A
    // loop that waits for the state to reach the steps per cell would not end, hence the limit on
    // calls.
    class Stuck : public CPixProcess {
    public:
        explicit Stuck(bool counts) : mCounts(counts)
        {
            SetGrid(CRectL(0, 0, 20, 10), 10, 10);
            SetStepsPerCell(2);
        }
        bool ComputeCell(int, int, unsigned int& count, bool, ProgressProc callback, void* data) override
        {
            if (++calls > 500)
                throw std::runtime_error("the loop keeps stepping a cell that does not move");
            // Success without a counted step is one of the two ways to stand still. The other
            // counts a step and reports it, yet leaves the cell as it was.
            if (!mCounts)
                return true;
            ++count;
            return DoProgress(1, callback, data);
        }
        int calls = 0;

    private:
        bool mCounts;
    };

    struct Form {
        // Continue hands back its steps through a reference and Finish returns them. Wrapping both
        // in a function with one result lets a single loop check all the forms.
        char const* name;
        std::function<unsigned int(Stuck&)> run; // the steps it reports
    };
    Form const forms[] = {
        {"ContinueAll",
         [](Stuck& job) {
             unsigned int count = 0;
             EXPECT_TRUE(job.ContinueAll(count, nullptr, nullptr));
             return count;
         }},
        {"Continue over a rectangle",
         [](Stuck& job) {
             unsigned int count = 0;
             EXPECT_TRUE(job.Continue(CRectL(0, 0, 20, 10), count, nullptr, nullptr));
             return count;
         }},
        {"FinishCell", [](Stuck& job) { return job.FinishCell(0, 0) + job.FinishCell(1, 0); }},
        {"FinishRange", [](Stuck& job) { return job.FinishRange(0, 0, 2, 1); }},
        {"FinishAll", [](Stuck& job) { return job.FinishAll(); }},
        {"Finish over a rectangle", [](Stuck& job) { return job.Finish(CRectL(0, 0, 20, 10)); }},
    };
    for (bool const counts : {false, true}) {
        for (Form const& form : forms) {
            SCOPED_TRACE(std::string(form.name) + (counts ? ", a step that counts" : ", a step that counts nothing"));
            // A new job for each form, since the number of calls is checked exactly.
            Stuck job(counts);
            unsigned int steps = 0;
            EXPECT_NO_THROW(steps = form.run(job));
            EXPECT_EQ(job.calls, 2) << "one step in each cell";
            EXPECT_EQ(steps, counts ? 2u : 0u);
            // Both cells still owe their two steps: leaving a cell that does not move must not
            // mark it as done.
            EXPECT_EQ(job.AllToDo(), 4u);
        }
    }
}

} // namespace
} // namespace Dravon
