/*
 * Takes small trees of executables through opening, closing, suspending and destruction, and
 * checks the order in which their hooks run. Unit overrides the hooks to append a line to a log
 * shared by the tree, so one comparison of the log covers both which hooks ran and in what order.
 * Switches on a Unit make it throw, refuse or close again from inside a hook. Since an owner and
 * its children point at each other, the last tests destroy one side and look at what the other
 * still holds.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CExecutable.h"
#include "core/CMessage.h"

namespace Dravon {
namespace {

using Log = std::vector<std::string>;

// A log line is the unit's name, a space and the event, as in "a close". The log is held by
// reference and written to even by the destructor, so a test has to declare it before its units.
class Unit : public CExecutable {
public:
    Unit(std::string name, Unit* owner, bool autoOpen, bool autoDelete, Log& log)
        : CExecutable(owner, autoOpen, autoDelete), mName(std::move(name)), mLog(log)
    {
    }
    // Runs while mName still exists, so a deleted unit can log its own end.
    ~Unit() override { Note("deleted"); }

    // The answer ConfirmClose gives; false makes the unit refuse to close.
    bool confirmClose = true;
    bool throwInDoOpen = false;
    bool closeInDoOpen = false;
    // Closed again from this one's DoClose.
    Unit* closeInDoClose = nullptr;

    void DoOpen() override
    {
        // Noted before the throw, so a failed opening leaves its line in the log too.
        Note("open");
        if (throwInDoOpen)
            throw std::runtime_error("cannot open");
        if (closeInDoOpen)
            SetClosing(true);
    }
    void DoClose() override
    {
        Note("close");
        if (closeInDoClose)
            closeInDoClose->Close();
    }
    void DoSuspend() override { Note("suspend"); }
    void DoResume(bool) override { Note("resume"); }
    // The cast holds because the children in these tests are Units. The hook runs after the
    // child's DoClose and before an automatic deletion, so the child's name can still be read.
    void JustClosed(CExecutable* child) override { Note("closed " + static_cast<Unit*>(child)->mName); }
    bool ConfirmClose() override { return confirmClose; }

private:
    void Note(std::string const& what) { mLog.push_back(mName + " " + what); }

    std::string mName;
    Log& mLog;
};

TEST(CExecutable, ChildrenJoinTheirOwnerInOrderAndHangBelowItsMessenger)
{
    Log log;
    Unit owner("owner", nullptr, false, false, log);
    Unit a("a", &owner, false, false, log);
    Unit b("b", &owner, false, false, log);
    ASSERT_EQ(owner.Children().Count(), 2u);
    EXPECT_EQ(owner.Children()[0], &a);
    EXPECT_EQ(owner.Children()[1], &b);
    EXPECT_EQ(b.GetOwnerExecutable(), &owner);
    EXPECT_EQ(b.GetOwner(), static_cast<CMessenger*>(&owner));
    EXPECT_EQ(owner.DefaultWindowOwner(), &owner);
    EXPECT_EQ(owner.DefaultDocumentOwner(), &owner);

    a.ID(CObjID(0x10101));
    // The search starts at the owner and finds the child by its ID; an ID nobody has gives null.
    EXPECT_EQ(owner.Locate(CObjID(0x10101)), static_cast<CMessenger*>(&a));
    EXPECT_EQ(owner.Locate(CObjID(0x10102)), nullptr);
}

TEST(CExecutable, OpenOpensAutoOpenChildrenOnce)
{
    Log log;
    Unit owner("owner", nullptr, false, false, log);
    Unit a("a", &owner, true, false, log);
    Unit b("b", &owner, false, false, log);
    owner.Open();
    EXPECT_TRUE(owner.IsOpen());
    EXPECT_TRUE(a.IsOpen());
    EXPECT_FALSE(b.IsOpen());
    // The owner's own hook comes first, then the children that open automatically. b does not, so
    // it stays closed and leaves no line.
    EXPECT_EQ(log, (Log { "owner open", "a open" }));

    // Opening again only clears the closing mark.
    owner.SetClosing(true);
    EXPECT_TRUE(owner.IsClosing());
    owner.Open();
    EXPECT_FALSE(owner.IsClosing());
    EXPECT_EQ(log.size(), 2u);
}

TEST(CExecutable, ADoOpenThatClosesStopsBeforeTheChildren)
{
    Log log;
    Unit owner("owner", nullptr, false, false, log);
    Unit a("a", &owner, true, false, log);
    // The closing mark is set from inside DoOpen. Open sees it on return, leaves the children
    // alone and keeps the mark.
    owner.closeInDoOpen = true;
    owner.Open();
    EXPECT_TRUE(owner.IsClosing());
    EXPECT_FALSE(a.IsOpen());
}

TEST(CExecutable, AFailedDoOpenLeavesItClosed)
{
    Log log;
    Unit unit("unit", nullptr, false, false, log);
    unit.throwInDoOpen = true;
    // The exception passes through Open to the caller, and the unit ends up closed and free of the
    // closing mark, not half open.
    EXPECT_THROW(unit.Open(), std::runtime_error);
    EXPECT_TRUE(unit.IsClosed());
    EXPECT_FALSE(unit.IsClosing());
}

TEST(CExecutable, CloseClosesAndDeletesAutoDeleteChildrenLastFirst)
{
    Log log;
    Unit owner("owner", nullptr, false, false, log);
    // On the heap, because the owner deletes it when closing. b lives on the stack and so must not
    // be marked for automatic deletion.
    auto* a = new Unit("a", &owner, true, true, log);
    Unit b("b", &owner, false, false, log);
    owner.Open();
    log.clear();
    owner.Close();
    // The child is finished completely, closed, reported and deleted, before the owner's own
    // DoClose. b was never opened and gets no hook.
    EXPECT_EQ(log, (Log { "a close", "owner closed a", "a deleted", "owner close" }));
    ASSERT_EQ(owner.Children().Count(), 1u);
    EXPECT_EQ(owner.Children()[0], &b);
    // a points to a deleted unit by now; it serves only as an address to look for.
    EXPECT_FALSE(owner.Children().Contains(a));

    // Closed already: no hook, only the closing mark goes.
    log.clear();
    owner.SetClosing(true);
    owner.Close();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(owner.GetState().Get() & CExecutable::kClosing);
}

// A handler that hears of the closing and closes again, the executable
// itself or its owner whose close is under way: each closes once, and opens
// and closes again afterwards.
TEST(CExecutable, ACloseReachedWhileClosingLeavesItToTheCloseUnderWay)
{
    Log log;
    Unit owner("owner", nullptr, false, false, log);
    Unit a("a", &owner, true, false, log);
    owner.closeInDoClose = &owner;
    a.closeInDoClose = &owner;
    // The second round shows that whatever guards against closing twice is reset: were it left
    // set, the second Close would log nothing.
    for (int round = 0; round < 2; ++round) {
        owner.Open();
        log.clear();
        owner.Close();
        EXPECT_EQ(log, (Log {"a close", "owner closed a", "owner close"}));
        EXPECT_TRUE(owner.IsClosed());
        EXPECT_TRUE(a.IsClosed());
    }
}

TEST(CExecutable, StillOpenKeepsAnExecutableThatIsNotClosing)
{
    Log log;
    Unit unit("unit", nullptr, false, false, log);
    unit.Open();
    bool closeAll = false;
    // True means it stays open. Without a closing mark nothing is closed and closeAll is left as
    // it was.
    EXPECT_TRUE(unit.StillOpen(closeAll));
    EXPECT_FALSE(closeAll);
    EXPECT_TRUE(unit.IsOpen());

    unit.SetClosing(true);
    // With the mark set, this call does the closing itself and answers false.
    EXPECT_FALSE(unit.StillOpen(closeAll));
    EXPECT_TRUE(unit.IsClosed());
}

TEST(CExecutable, AChildThatRefusesToCloseKeepsItsOwnerOpen)
{
    Log log;
    Unit owner("owner", nullptr, false, false, log);
    Unit child("child", &owner, true, false, log);
    owner.Open();
    child.confirmClose = false;
    owner.SetClosing(true);
    // Passed by reference and changed by a refusal: it comes back false, and the owner loses its
    // closing mark, so one child's refusal calls off the whole close.
    bool closeAll = true;
    EXPECT_TRUE(owner.StillOpen(closeAll));
    EXPECT_FALSE(closeAll);
    EXPECT_TRUE(owner.IsOpen());
    EXPECT_TRUE(child.IsOpen());
    EXPECT_FALSE(owner.IsClosing());

    child.confirmClose = true;
    // The refusal cleared the owner's mark, so this time closeAll alone brings about the close.
    closeAll = true;
    EXPECT_FALSE(owner.StillOpen(closeAll));
    EXPECT_TRUE(child.IsClosed());
    EXPECT_TRUE(owner.IsClosed());
}

TEST(CExecutable, SetAllClosingMarksTheOwnerChain)
{
    Log log;
    Unit root("root", nullptr, false, false, log);
    Unit middle("middle", &root, false, false, log);
    Unit leaf("leaf", &middle, false, false, log);
    root.Open();
    middle.Open();
    leaf.Open();
    // Called on the leaf only; the marks travel up through the owners to the root.
    leaf.SetAllClosing(true);
    EXPECT_TRUE(root.IsClosing());
    EXPECT_TRUE(middle.IsClosing());
    EXPECT_TRUE(leaf.IsClosing());
}

TEST(CExecutable, SuspendGoesChildrenFirstAndResumeOwnerFirst)
{
    Log log;
    Unit owner("owner", nullptr, false, false, log);
    Unit child("child", &owner, false, false, log);
    // Neither unit was opened: suspend and resume reach closed ones too.
    owner.Suspend();
    owner.Resume(true);
    EXPECT_EQ(log, (Log { "child suspend", "owner suspend", "owner resume", "child resume" }));
}

// The children stay alive, and no pointer of theirs leads into the owner
// that went away.
TEST(CExecutable, DestroyingTheOwnerSetsTheChildrenFree)
{
    Log log;
    // On the heap so that it can die before its child, the reverse of the usual order for locals.
    auto owner = std::make_unique<Unit>("owner", nullptr, false, false, log);
    Unit child("child", owner.get(), false, false, log);
    owner.reset();
    EXPECT_EQ(child.GetOwnerExecutable(), nullptr);
    EXPECT_EQ(child.GetOwner(), nullptr);
    // With no owner left the message finds no handler and the answer is false.
    EXPECT_FALSE(child.Send(CCommandMessage(CObjID(1))));
}

TEST(CExecutable, DestroyingAChildTakesItOutOfItsOwner)
{
    Log log;
    Unit owner("owner", nullptr, false, false, log);
    {
        Unit child("child", &owner, false, false, log);
        ASSERT_EQ(owner.Children().Count(), 1u);
    }
    // Had the child stayed in the list, the owner would now hold a pointer to a dead unit.
    EXPECT_TRUE(owner.Children().IsEmpty());
}

} // namespace
} // namespace Dravon
