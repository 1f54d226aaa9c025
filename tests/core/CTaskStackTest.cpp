/*
 * Checks an undo/redo stack that owns its tasks. Each Task writes its undo, redo and deletion to a
 * Log, so a test can compare the exact sequence of calls with what it asked of the stack. A task
 * given to Do is carried out through DoRedo and then waits as an undo; Undo moves it to the redo
 * side, and the next Do throws that side away.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CString.h"
#include "core/CTaskStack.h"
#include "support/Text.h"

namespace Dravon {
namespace {

using Log = std::vector<std::string>;

class Task : public CTask {
public:
    Task(std::string name, Log& log, bool done = false) : CTask(done), mName(std::move(name)), mLog(log) {}
    // Deletion is logged too, so the Log has to outlive the stack; the tests declare it first for
    // that reason.
    ~Task() override { mLog.push_back(mName + " deleted"); }

    bool named = false;
    bool failRedo = false;

    // Returning false leaves `name` untouched and means there is no name to show; the menu text is
    // then a bare "Undo".
    bool TaskString(CString& name) const override
    {
        if (named)
            name = mName.c_str();
        return named;
    }
    void DoUndo() override { mLog.push_back(mName + " undo"); }
    void DoRedo() override
    {
        // Throws before logging, so a failed redo leaves no "redo" entry.
        if (failRedo)
            throw std::runtime_error("cannot redo");
        mLog.push_back(mName + " redo");
    }

private:
    std::string mName;
    Log& mLog;
};

class Stack : public CTaskStack {
public:
    explicit Stack(unsigned int maximum = 1) : mMaximum(maximum) {}
    // Returning true puts `maximum` into force. A plain CTaskStack, without this override, keeps
    // one task.
    bool GetMaxTasks(unsigned int& maximum) override
    {
        maximum = mMaximum;
        return true;
    }

private:
    unsigned int mMaximum;
};

std::unique_ptr<Task> MakeTask(char const* name, Log& log) { return std::make_unique<Task>(name, log); }

// Does a new task of each name, in order.
void DoTasks(CTaskStack& stack, Log& log, std::initializer_list<char const*> names)
{
    for (char const* name : names)
        stack.Do(MakeTask(name, log));
}

TEST(CTaskStack, TheDefaultKeepsOneTask)
{
    Log log;
    CTaskStack stack;
    DoTasks(stack, log, { "T1", "T2" });
    // The new task runs first, and only then is the old one deleted to make room.
    EXPECT_EQ(log, (Log { "T1 redo", "T2 redo", "T1 deleted" }));
    EXPECT_EQ(stack.UndoCount(), 1u);

    stack.Undo();
    EXPECT_EQ(stack.UndoCount(), 0u);
    EXPECT_EQ(stack.RedoCount(), 1u);
    log.clear();
    stack.Do(MakeTask("T3", log));
    EXPECT_EQ(log, (Log { "T3 redo", "T2 deleted" }));
    EXPECT_EQ(stack.UndoCount(), 1u);
    EXPECT_EQ(stack.RedoCount(), 0u);
}

TEST(CTaskStack, ANewActionDiscardsTheRedosThenTheOldestUndo)
{
    Log log;
    Stack stack(3);
    DoTasks(stack, log, { "T1", "T2", "T3" });
    stack.Undo();
    log.clear();
    stack.Do(MakeTask("T4", log));
    // Once the undone T3 is gone, T1, T2 and T4 fill the three places and no undo is lost. T5
    // would be the fourth, so T1 goes and T2, T4 and T5 remain.
    EXPECT_EQ(log, (Log { "T4 redo", "T3 deleted" }));
    log.clear();
    stack.Do(MakeTask("T5", log));
    EXPECT_EQ(log, (Log { "T5 redo", "T1 deleted" }));
    EXPECT_EQ(stack.UndoCount(), 3u);
}

TEST(CTaskStack, AMaximumOfZeroCountsAsOne)
{
    Log log;
    Stack stack(0);
    DoTasks(stack, log, { "T1", "T2" });
    // Taken literally, a limit of 0 would leave nothing to undo after a Do.
    EXPECT_EQ(stack.UndoCount(), 1u);
}

TEST(CTaskStack, ToggleRedoesRightAfterAnUndoAndUndoesAfterADo)
{
    Log log;
    Stack stack(2);
    stack.Do(MakeTask("T1", log));
    EXPECT_TRUE(stack.ToggleWillUndo());
    log.clear();
    stack.Toggle();
    EXPECT_EQ(log, (Log { "T1 undo" }));
    EXPECT_FALSE(stack.ToggleWillUndo());
    stack.Toggle();
    EXPECT_EQ(log, (Log { "T1 undo", "T1 redo" }));
    EXPECT_EQ(stack.UndoCount(), 1u);
}

TEST(CTaskStack, UndoOfATaskThatIsNotDoneOnlyMovesIt)
{
    Log log;
    Stack stack;
    auto task = MakeTask("T1", log);
    // The stack takes ownership below, but keeps the task alive to the end of the test, so the raw
    // pointer stays valid.
    Task* const raw = task.get();
    stack.Do(std::move(task));
    raw->Undo(); // behind the stack's back
    log.clear();
    // The task is already undone, so DoUndo is not called a second time, yet the task still moves
    // from the undo to the redo side.
    stack.Undo();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(stack.NewestRedo(), raw);
}

TEST(CTaskStack, ATaskThatFailsIsDeleted)
{
    Log log;
    Stack stack;
    auto task = MakeTask("T1", log);
    task->failRedo = true;
    EXPECT_THROW(stack.Do(std::move(task)), std::runtime_error);
    // The stack took ownership before the failure, so the task is gone once the exception arrives,
    // and it never became an undo.
    EXPECT_EQ(log, (Log { "T1 deleted" }));
    EXPECT_FALSE(stack.CanUndo());
}

TEST(CTaskStack, MenuTexts)
{
    Log log;
    Stack stack(2);
    CString text;
    EXPECT_FALSE(stack.CanMenuUndo(text));
    EXPECT_EQ(test::Text(text), "Cannot Undo");
    EXPECT_FALSE(stack.CanMenuRedo(text));
    EXPECT_EQ(test::Text(text), "Cannot Redo");

    stack.Do(MakeTask("Blur", log));
    EXPECT_TRUE(stack.CanMenuUndo(text));
    EXPECT_EQ(test::Text(text), "Undo");

    auto named = MakeTask("Sharpen", log);
    named->named = true;
    stack.Do(std::move(named));
    EXPECT_TRUE(stack.CanMenuUndo(text));
    EXPECT_EQ(test::Text(text), "Undo Sharpen");
    stack.Undo();
    EXPECT_TRUE(stack.CanMenuRedo(text));
    EXPECT_EQ(test::Text(text), "Redo Sharpen");
}

TEST(CTaskStack, DeletingTheStackDeletesEveryTaskOldestFirst)
{
    Log log;
    {
        Stack stack(3);
        DoTasks(stack, log, { "T1", "T2", "T3" });
        stack.Undo();
        // Drops the entries made so far, so that only those of the destructor are compared.
        log.clear();
    }
    // T3 was undone, so it goes first with the redo side; the undo side follows, oldest first.
    EXPECT_EQ(log, (Log { "T3 deleted", "T1 deleted", "T2 deleted" }));
}

} // namespace
} // namespace Dravon
