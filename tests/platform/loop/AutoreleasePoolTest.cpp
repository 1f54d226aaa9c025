/*
 * Checks when an autorelease pool lets go of the objects handed to it, using objects that write
 * their name to a log as they are destroyed. Reading the log before and after a scope or thread
 * ends shows what was released and in which order. The log is declared before the pools, since it
 * must still exist when they drain.
 */
#include "plat/loop/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using plat::loop::AutoreleasePool;

namespace {

// Notes in a log when it goes.
struct Noted {
    Noted(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    // A copy would write the name a second time when it went.
    Noted(Noted const&) = delete;
    ~Noted() { log.push_back(name); }

    std::vector<std::string>& log;
    std::string name;
};

std::shared_ptr<Noted const> Make(std::vector<std::string>& log, std::string name)
{
    return std::make_shared<Noted const>(log, std::move(name));
}

TEST(AutoreleasePool, KeepsObjectsUntilTheInnermostPoolEnds)
{
    std::vector<std::string> log;
    {
        AutoreleasePool outer;
        AutoreleasePool::autorelease(Make(log, "outer"));
        {
            AutoreleasePool inner;
            EXPECT_EQ(AutoreleasePool::depth(), 2u);
            AutoreleasePool::autorelease(Make(log, "inner"));
            // Declared after the pool, so this reference goes first and the pool holds the last
            // one when it ends.
            std::shared_ptr<Noted const> held = Make(log, "held");
            AutoreleasePool::autorelease(held);
            EXPECT_TRUE(log.empty());
        }
        // The pool let go of both; one had another owner too.
        EXPECT_EQ(log, (std::vector<std::string> { "inner", "held" }));
    }
    EXPECT_EQ(log, (std::vector<std::string> { "inner", "held", "outer" }));
    EXPECT_EQ(AutoreleasePool::depth(), 0u);
}

// An object that autoreleases another as it goes: the pool that drains it
// lets go of the second one too before it ends.
struct Chaining {
    explicit Chaining(std::vector<std::string>& log) : log(log) {}
    Chaining(Chaining const&) = delete;
    ~Chaining() { AutoreleasePool::autorelease(Make(log, "second")); }

    std::vector<std::string>& log;
};

TEST(AutoreleasePool, ObjectsAutoreleasedWhileDrainingGoWithThePool)
{
    std::vector<std::string> log;
    {
        AutoreleasePool outer;
        {
            AutoreleasePool inner;
            AutoreleasePool::autorelease(std::make_shared<Chaining const>(log));
        }
        // Checked while the outer pool is still open: had "second" gone there, the log would be
        // empty.
        EXPECT_EQ(log, std::vector<std::string> { "second" });
    }
}

TEST(AutoreleasePool, WithoutAPoolTheThreadKeepsTheObject)
{
    std::vector<std::string> log;
    std::thread other([&] {
        AutoreleasePool::autorelease(Make(log, "unpooled"));
        EXPECT_TRUE(log.empty());
    });
    // The object goes as the thread ends, so the log is complete, and free to read here, after the
    // join.
    other.join();
    EXPECT_EQ(log, std::vector<std::string> { "unpooled" });
}

} // namespace
