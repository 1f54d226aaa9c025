/*
 * Checks when service instances are made and destroyed, and how their holders form one global
 * stack. A holder makes its instance at the first Get(true) and goes onto CService::gStack;
 * DisposeAll then destroys from the top down. The Service types write + and - entries to gLog,
 * which the tests compare with the expected order. Log, stack, callbacks and the holders behind
 * Service::Get outlive a test, so the fixture resets before and after.
 */
#include "core/CService.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace Dravon {
namespace {

std::vector<std::string> gLog;

// A service that logs its creation and destruction; onDestroy runs inside
// the destructor.
template <char Name>
struct Service {
    Service() { gLog.push_back(std::string("+") + Name); }
    ~Service()
    {
        // Logged ahead of the callback, so the entry stands before those of services the callback
        // makes.
        gLog.push_back(std::string("-") + Name);
        if (onDestroy)
            onDestroy();
    }
    static Service* Get(bool create)
    {
        // One holder for a letter, made at the first call and kept till the program ends;
        // DisposeAll takes its instance, not the holder.
        static CServiceT<Service> holder;
        return holder.Get(create);
    }
    static inline std::function<void()> onDestroy;
};

using A = Service<'A'>;
using B = Service<'B'>;
using C = Service<'C'>;

// A holder whose CreateInstance can be made to give nothing.
struct Refusing : CServiceT<A> {
    bool refuse = true;
    A* CreateInstance() override { return refuse ? nullptr : CServiceT<A>::CreateInstance(); }
};

int StackDepth()
{
    int depth = 0;
    // The limit lets a stack linked into a ring give 100 instead of looping for ever.
    for (CService* s = CService::gStack; s && depth < 100; s = s->Next())
        ++depth;
    return depth;
}

class CServiceTest : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    void Reset()
    {
        // Disposal comes first because destructors still log and call onDestroy; the log is
        // cleared last.
        CService::DisposeAll();
        A::onDestroy = B::onDestroy = C::onDestroy = nullptr;
        gLog.clear();
    }
};

TEST_F(CServiceTest, GetWithoutCreateMakesNothing)
{
    EXPECT_EQ(A::Get(false), nullptr);
    EXPECT_EQ(CService::gStack, nullptr);
    A* const first = A::Get(true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(A::Get(true), first);
    EXPECT_EQ(A::Get(false), first);
    EXPECT_EQ(StackDepth(), 1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"+A"}));
}

TEST_F(CServiceTest, DisposeAllDestroysLastMadeFirst)
{
    A::Get(true);
    B::Get(true);
    C::Get(true);
    EXPECT_EQ(StackDepth(), 3);
    CService::DisposeAll();
    EXPECT_EQ(gLog, (std::vector<std::string>{"+A", "+B", "+C", "-C", "-B", "-A"}));
    EXPECT_EQ(CService::gStack, nullptr);
    EXPECT_EQ(A::Get(false), nullptr);

    // The holders stay and make a new instance, pushed again.
    gLog.clear();
    ASSERT_NE(B::Get(true), nullptr);
    EXPECT_EQ(StackDepth(), 1);
    CService::DisposeAll();
    EXPECT_EQ(gLog, (std::vector<std::string>{"+B", "-B"}));
}

TEST_F(CServiceTest, ServiceMadeDuringDisposalIsDisposedToo)
{
    // B's destructor asks for C (not made yet), whose destructor asks for A
    // (still alive) and B (just destroyed, so made anew).
    static bool madeC;
    madeC = false;
    B::onDestroy = [] {
        // The flag lets B's destructor ask for C once. Without it B and C would remake each other
        // without end.
        if (!std::exchange(madeC, true))
            C::Get(true);
    };
    C::onDestroy = [] {
        A::Get(true);
        B::Get(true);
    };
    A::Get(true);
    B::Get(true);
    CService::DisposeAll();
    // A is alive when C's destructor asks for it, so that request logs nothing; it is destroyed
    // last, below the second B.
    EXPECT_EQ(gLog, (std::vector<std::string>{"+A", "+B", "-B", "+C", "-C", "+B", "-B", "-A"}));
    EXPECT_EQ(CService::gStack, nullptr);
    EXPECT_EQ(A::Get(false), nullptr);
    EXPECT_EQ(C::Get(false), nullptr);
}

TEST_F(CServiceTest, InstanceSeesItselfAbsentWhileDestroyed)
{
    bool seenAbsent = false;
    // The holder has to let go of the instance before destroying it, or a Get during the
    // destructor would hand out a half-destroyed object.
    A::onDestroy = [&] { seenAbsent = A::Get(false) == nullptr; };
    A::Get(true);
    CService::DisposeAll();
    EXPECT_TRUE(seenAbsent);
}

TEST_F(CServiceTest, RefusedCreationLeavesTheHolderEmptyAndUnstacked)
{
    Refusing holder;
    EXPECT_EQ(holder.Get(true), nullptr);
    EXPECT_EQ(CService::gStack, nullptr);
    holder.refuse = false;
    EXPECT_NE(holder.Get(true), nullptr);
    EXPECT_EQ(CService::gStack, &holder);
}

TEST_F(CServiceTest, ResetReplacesAHeldInstanceOnly)
{
    CServiceT<A> holder;
    holder.ResetInstance();
    EXPECT_EQ(holder.Get(false), nullptr);
    EXPECT_TRUE(gLog.empty());

    holder.Get(true);
    holder.ResetInstance();
    // The old instance goes before the new one comes, and the holder keeps its single place on the
    // stack.
    EXPECT_EQ(gLog, (std::vector<std::string>{"+A", "-A", "+A"}));
    EXPECT_NE(holder.Get(false), nullptr);
    EXPECT_EQ(StackDepth(), 1);
}

// Used to push a holder onto the stack a second time, linking it to itself
// so that shutdown never ended.
TEST_F(CServiceTest, RemadeWhileStackedMovesToTheTop)
{
    CServiceT<A> a;
    CServiceT<B> b;
    a.Get(true);
    b.Get(true);
    a.DestroyInstance();
    a.Get(true);
    EXPECT_EQ(StackDepth(), 2);
    EXPECT_EQ(CService::gStack, &a);
    gLog.clear();
    CService::DisposeAll();
    EXPECT_EQ(gLog, (std::vector<std::string>{"-A", "-B"}));
}

TEST_F(CServiceTest, DestroyedHolderLeavesTheStack)
{
    A::Get(true);
    {
        CServiceT<B> local;
        // Sits between A and C on the stack, so leaving the scope has to link C to A.
        local.Get(true);
        C::Get(true);
        EXPECT_EQ(StackDepth(), 3);
    }
    EXPECT_EQ(StackDepth(), 2);
    gLog.clear();
    CService::DisposeAll();
    EXPECT_EQ(gLog, (std::vector<std::string>{"-C", "-A"}));
}

} // namespace
} // namespace Dravon
