/*
 * Drives a job split into cells, with progress kept in the per-cell state, so no loop position has
 * to survive between calls. The cell, block, whole-job and rectangle forms are layered: each wider
 * form walks or delegates to the narrower one, and steps reach ComputeCell through ContinueCell or
 * ProcessCell. Continue adds to the caller's count and passes the callback's false upwards, while
 * Process and Finish return their steps and run without a callback. The calls are virtual, so an
 * override at cell level also changes the wider forms.
 */
#include "pixels/CPixProcess.h"

namespace Dravon {

CPixProcess::CPixProcess() : CPixState(false) {}

CPixProcess::~CPixProcess() = default;

bool CPixProcess::DoProgress(unsigned int steps, ProgressProc callback, void* data)
{
    return !callback || callback(steps, data);
}

bool CPixProcess::ComputeCell(int column, int row, unsigned int& count, bool, ProgressProc callback, void* data)
{
    // With the default of 0 steps per cell this holds for every state, so no state is written and
    // no callback runs.
    if (GetState(column, row) >= mStepsPerCell)
        return true;
    AdvanceCell(column, row);
    // The state and count are raised before the callback is asked, so a step after which it
    // answers false still counts and is not repeated on resuming.
    ++count;
    return DoProgress(1, callback, data);
}

// A step that leaves the cell's state where it was means the cell can go no
// further, whether or not it counted: the Continue and Finish loops stop
// there rather than spin.
bool CPixProcess::ContinueCell(int column, int row, unsigned int& count, ProgressProc callback, void* data)
{
    unsigned int const total = CellTotal(column, row);
    for (;;) {
        unsigned int const done = CellDone(column, row);
        if (done >= total)
            return true;
        // A false on the cell's last step is passed on too, so false does not mean that steps
        // remain in this cell.
        if (!ComputeCell(column, row, count, true, callback, data))
            return false;
        // Ends the loop when CellTotal is overridden above mStepsPerCell: with a total of 6 and 4
        // steps per cell, state 4 makes ComputeCell return true without a step.
        if (CellDone(column, row) == done)
            return true;
    }
}

unsigned int CPixProcess::ProcessCell(int column, int row, bool finishing)
{
    unsigned int count = 0;
    // The boolean result can be dropped because the count tells whether a step was taken.
    ComputeCell(column, row, count, finishing, nullptr, nullptr);
    return count;
}

unsigned int CPixProcess::FinishCell(int column, int row)
{
    unsigned int const total = CellTotal(column, row);
    unsigned int steps = 0;
    for (;;) {
        unsigned int const done = CellDone(column, row);
        if (done >= total)
            return steps;
        unsigned int const taken = ProcessCell(column, row, true);
        // Added before the stall test, so a step that was counted but left the state unmoved is
        // still in the result. From state 1 of 4, three passes return 3.
        steps += taken;
        if (taken == 0 || CellDone(column, row) == done)
            return steps;
    }
}

unsigned int CPixProcess::CellDone(int column, int row) { return GetState(column, row); }

unsigned int CPixProcess::CellToDo(int column, int row) { return CellTotal(column, row) - CellDone(column, row); }

unsigned int CPixProcess::CellTotal(int, int) { return mStepsPerCell; }

template <class Measure>
unsigned int CPixProcess::SumRange(int column, int row, int columns, int rows, Measure measure)
{
    unsigned int sum = 0;
    // The measure may do work as well as read: FinishRange passes FinishCell, so summing is what
    // finishes the block.
    ForBlock(column, row, columns, rows, [&](int c, int r) { sum += measure(c, r); });
    return sum;
}

bool CPixProcess::ContinueRange(int column, int row, int columns, int rows, unsigned int& count,
                                ProgressProc callback, void* data)
{
    return ForBlock(column, row, columns, rows,
                    [&](int c, int r) { return ContinueCell(c, r, count, callback, data); });
}

unsigned int CPixProcess::ProcessRange(int column, int row, int columns, int rows)
{
    unsigned int steps = 0;
    ForBlock(column, row, columns, rows, [&](int c, int r) {
        // Assigned, not added: zeros from done cells are overwritten until a cell takes a step,
        // and the false answer then ends the walk. Cells giving 0, 0, 1 return 1, and later cells
        // are untouched.
        steps = ProcessCell(c, r, false);
        return steps == 0;
    });
    return steps;
}

unsigned int CPixProcess::FinishRange(int column, int row, int columns, int rows)
{
    return SumRange(column, row, columns, rows, [this](int c, int r) { return FinishCell(c, r); });
}

unsigned int CPixProcess::RangeDone(int column, int row, int columns, int rows)
{
    return SumRange(column, row, columns, rows, [this](int c, int r) { return CellDone(c, r); });
}

unsigned int CPixProcess::RangeToDo(int column, int row, int columns, int rows)
{
    return SumRange(column, row, columns, rows, [this](int c, int r) { return CellToDo(c, r); });
}

unsigned int CPixProcess::RangeTotal(int column, int row, int columns, int rows)
{
    return SumRange(column, row, columns, rows, [this](int c, int r) { return CellTotal(c, r); });
}

bool CPixProcess::ContinueAll(unsigned int& count, ProgressProc callback, void* data)
{
    // A stop in the cells must return here, or the other work would start after the callback had
    // refused. On a later call, finished cells pass through without steps or callbacks.
    if (!ContinueRange(0, 0, mColumns, mRows, count, callback, data))
        return false;
    return ContinueOther(count, callback, data);
}

unsigned int CPixProcess::ProcessAll()
{
    // Work outside the cells gets its turn only once the whole grid yields 0 steps, which keeps
    // this to one step per call.
    if (unsigned int const steps = ProcessRange(0, 0, mColumns, mRows))
        return steps;
    return ProcessOther();
}

unsigned int CPixProcess::FinishAll() { return FinishRange(0, 0, mColumns, mRows) + FinishOther(); }

unsigned int CPixProcess::AllDone() { return RangeDone(0, 0, mColumns, mRows) + OtherDone(); }

unsigned int CPixProcess::AllToDo() { return RangeToDo(0, 0, mColumns, mRows) + OtherToDo(); }

unsigned int CPixProcess::AllTotal() { return RangeTotal(0, 0, mColumns, mRows) + OtherTotal(); }

// True means not stopped; false here would make ContinueAll report a stop after all cells were
// done.
bool CPixProcess::ContinueOther(unsigned int&, ProgressProc, void*) { return true; }

unsigned int CPixProcess::ProcessOther() { return 0; }

unsigned int CPixProcess::FinishOther() { return 0; }

unsigned int CPixProcess::OtherDone() { return 0; }

unsigned int CPixProcess::OtherToDo() { return 0; }

unsigned int CPixProcess::OtherTotal() { return 0; }

bool CPixProcess::Continue(CRectL const& rect, unsigned int& count, ProgressProc callback, void* data)
{
    int column, row, columns, rows;
    if (!CellArea(rect, column, row, columns, rows))
        return true;
    return ContinueRange(column, row, columns, rows, count, callback, data);
}

unsigned int CPixProcess::OverRect(CRectL const& rect, RangeForm form)
{
    int column, row, columns, rows;
    // The four values are read only when CellArea succeeds. Calling through the member pointer
    // still reaches a subclass's override of the block form.
    return CellArea(rect, column, row, columns, rows) ? (this->*form)(column, row, columns, rows) : 0;
}

unsigned int CPixProcess::Process(CRectL const& rect) { return OverRect(rect, &CPixProcess::ProcessRange); }

unsigned int CPixProcess::Finish(CRectL const& rect) { return OverRect(rect, &CPixProcess::FinishRange); }

unsigned int CPixProcess::Done(CRectL const& rect) { return OverRect(rect, &CPixProcess::RangeDone); }

unsigned int CPixProcess::ToDo(CRectL const& rect) { return OverRect(rect, &CPixProcess::RangeToDo); }

unsigned int CPixProcess::Total(CRectL const& rect) { return OverRect(rect, &CPixProcess::RangeTotal); }

} // namespace Dravon
