#include <clocale>

#include <gtest/gtest.h>

#include "plat/testing/Loop.h"

namespace {

// Every test starts on the virtual clock with the stand-in's loop and event
// state fresh, so no test waits in real time or sees another's leftovers.
// (The child process of a death test hears no test events: main resets too.)
class FreshPlatform : public testing::EmptyTestEventListener {
    void OnTestStart(testing::TestInfo const&) override { plat::testing::Loop::reset(); }
};

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C");
    testing::InitGoogleTest(&argc, argv);
    plat::testing::Loop::reset();
    testing::UnitTest::GetInstance()->listeners().Append(new FreshPlatform);
    return RUN_ALL_TESTS();
}
