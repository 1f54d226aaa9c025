#pragma once

#include "core/CRectL.h"
#include "pixels/CPixState.h"

namespace Dravon {

// A long pixel job run piece by piece. The job's area is cut into cells;
// every cell needs the same number of steps, and a cell's state word counts
// the steps it has had, so a job stopped between two steps resumes exactly
// where it stopped:
//
//   cell (0,0) ■■■■  done        states count up from 0 to stepsPerCell,
//   cell (1,0) ■■□□  2 of 4      one step at a time, cells row by row,
//   cell (0,1) □□□□              each from the left
//
// Three verbs run it: Continue takes steps under a progress callback until
// the work is done or the callback answers false; Process takes at most one
// step; Finish takes every remaining step. Each has forms for one cell, a
// block of cells, the cells under a rectangle and the whole job; the whole
// job adds the work outside the cells (the ...Other hooks, none here) after
// all the cells.
//
// A subclass does the work of one step in ComputeCell and sets the steps
// per cell; until it does, every cell counts as done.
class CPixProcess : public CPixState {
public:
    // Called after every step with the steps just done (1) and the caller's
    // pointer; false stops the job. A null callback never stops it.
    using ProgressProc = bool (*)(unsigned int steps, void* data);

    CPixProcess();
    CPixProcess(CPixProcess const&) = default;
    CPixProcess& operator=(CPixProcess const&) = default;
    ~CPixProcess() override;

    unsigned int GetStepsPerCell() const { return mStepsPerCell; }

    virtual bool DoProgress(unsigned int steps, ProgressProc callback, void* data);
    // One step of the cell, counted in `count`: true (and nothing done) when
    // the cell is done, else the callback's answer. `finishing` tells a step
    // taken to complete a cell from one taken alone; nothing here reads it.
    virtual bool ComputeCell(int column, int row, unsigned int& count, bool finishing, ProgressProc callback,
                             void* data);

    virtual bool ContinueCell(int column, int row, unsigned int& count, ProgressProc callback, void* data);
    // At most one step; the steps taken (0 or 1).
    virtual unsigned int ProcessCell(int column, int row, bool finishing);
    virtual unsigned int FinishCell(int column, int row);
    virtual unsigned int CellDone(int column, int row);
    virtual unsigned int CellToDo(int column, int row);
    virtual unsigned int CellTotal(int column, int row);

    // Blocks of cells, row by row from the top, each row from the left; a
    // block with no column or no row does nothing.
    virtual bool ContinueRange(int column, int row, int columns, int rows, unsigned int& count,
                               ProgressProc callback, void* data);
    // One step, in the first cell of the block not done; 0 when all are.
    virtual unsigned int ProcessRange(int column, int row, int columns, int rows);
    virtual unsigned int FinishRange(int column, int row, int columns, int rows);
    virtual unsigned int RangeDone(int column, int row, int columns, int rows);
    virtual unsigned int RangeToDo(int column, int row, int columns, int rows);
    virtual unsigned int RangeTotal(int column, int row, int columns, int rows);

    // Every cell, then the work outside the cells.
    virtual bool ContinueAll(unsigned int& count, ProgressProc callback, void* data);
    virtual unsigned int ProcessAll();
    virtual unsigned int FinishAll();
    virtual unsigned int AllDone();
    virtual unsigned int AllToDo();
    virtual unsigned int AllTotal();

    // The work outside the cells: none here.
    virtual bool ContinueOther(unsigned int& count, ProgressProc callback, void* data);
    virtual unsigned int ProcessOther();
    virtual unsigned int FinishOther();
    virtual unsigned int OtherDone();
    virtual unsigned int OtherToDo();
    virtual unsigned int OtherTotal();

    // The block forms over the cells under a rectangle; a rectangle that
    // misses the grid has nothing to do (Continue answers true, the others
    // 0).
    bool Continue(CRectL const& rect, unsigned int& count, ProgressProc callback, void* data);
    unsigned int Process(CRectL const& rect);
    unsigned int Finish(CRectL const& rect);
    unsigned int Done(CRectL const& rect);
    unsigned int ToDo(CRectL const& rect);
    unsigned int Total(CRectL const& rect);

protected:
    void SetStepsPerCell(unsigned int steps) { mStepsPerCell = steps; }
    // The state of a cell, raised by one step.
    void AdvanceCell(int column, int row) { SetState(column, row, GetState(column, row) + 1); }

    unsigned int mStepsPerCell = 0;

private:
    using RangeForm = unsigned int (CPixProcess::*)(int, int, int, int);
    // A block form (dispatched virtually) over the cells under a rectangle.
    unsigned int OverRect(CRectL const& rect, RangeForm form);
    // The sum of `measure` over a block.
    template <class Measure> unsigned int SumRange(int column, int row, int columns, int rows, Measure measure);
};

} // namespace Dravon
