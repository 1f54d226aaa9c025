/*
 * Checks where debug lines end up and when they throw. On the main thread DebugMessage appends
 * "text,file,line" to the log; the first line replaces whatever stands at that path, and later
 * lines refuse a link, a file with a second name or a file of another owner. From another thread a
 * line is dropped unless a CProcess exists, in which case it waits as an event and is written, and
 * thrown if asked, when the main thread dispatches it. The fixture gives each test its own log
 * path.
 */
#include "core/DebugLog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CProcess.h"
#include "core/CProcessEvent.h"
#include "core/Framework.h"
#include "plat/testing/FileSandbox.h"
#include "support/Text.h"

namespace Dravon {
namespace {

// A missing file reads as empty text, so tests that need the log to be absent ask access()
// instead.
std::string Read(std::string const& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(std::string const& path, std::string const& text) { std::ofstream(path) << text; }

// lstat looks at the link itself; stat would follow it and report on the target.
bool IsLink(std::string const& path)
{
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

class DebugLogTest : public testing::Test {
protected:
    // Several tests depend on their first message being treated as the first line of a log,
    // although earlier tests in the same process have already logged.
    void SetUp() override
    {
        SetDebugLogPath(mLog.c_str());
        DravonInitialize();
    }
    void TearDown() override
    {
        // The path is withdrawn while mLog, whose characters were handed over, still exists.
        SetDebugLogPath(nullptr);
        DravonDispose();
    }

    // Declared first because the two paths below are built from it.
    plat::testing::FileSandbox mSandbox;
    std::string mLog = mSandbox.path("DebugLog.txt");
    std::string mTarget = mSandbox.path("target.txt");
};

TEST_F(DebugLogTest, FirstLineStartsAFreshPrivateLog)
{
    Write(mLog, "from an earlier run\n");
    DebugMessage("first", "a.cpp", 10, false);
    DebugMessage(nullptr, nullptr, -1, false);
    EXPECT_EQ(Read(mLog), "first,a.cpp,10\n(null),(null),-1\n");
    struct stat status;
    ASSERT_EQ(::stat(mLog.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // Removed by someone else between lines: made again.
    ASSERT_EQ(::unlink(mLog.c_str()), 0);
    DebugMessage("again", "b.cpp", 2, false);
    EXPECT_EQ(Read(mLog), "again,b.cpp,2\n");
}

TEST_F(DebugLogTest, ThrowsADebugErrorOfTheLineWhenAsked)
{
    try {
        DebugMessage("broken", "c.cpp", 33, true);
        FAIL() << "no exception";
    } catch (CDebugError const& e) {
        EXPECT_EQ(test::Text(e.Task()), "broken");
        EXPECT_EQ(test::Text(e.Error()), "File c.cpp, Line 33.");
    }
    // The line is in the file even though the call threw, so writing comes before throwing.
    EXPECT_EQ(Read(mLog), "broken,c.cpp,33\n");
}

TEST_F(DebugLogTest, NeverWritesThroughALink)
{
    // A link planted before the first line is removed as a link, and the
    // log made anew in its place.
    Write(mTarget, "keep");
    ASSERT_EQ(::symlink(mTarget.c_str(), mLog.c_str()), 0);
    DebugMessage("one", "a.cpp", 1, false);
    EXPECT_EQ(Read(mTarget), "keep");
    EXPECT_FALSE(IsLink(mLog));
    EXPECT_EQ(Read(mLog), "one,a.cpp,1\n");

    // A link planted between lines: the line is dropped.
    ASSERT_EQ(::unlink(mLog.c_str()), 0);
    ASSERT_EQ(::symlink(mTarget.c_str(), mLog.c_str()), 0);
    DebugMessage("two", "a.cpp", 2, false);
    EXPECT_EQ(Read(mTarget), "keep");
    EXPECT_TRUE(IsLink(mLog));

    // A dangling link: nothing is made where it points.
    std::string const nowhere = mSandbox.path("nowhere.txt");
    ASSERT_EQ(::unlink(mLog.c_str()), 0);
    ASSERT_EQ(::symlink(nowhere.c_str(), mLog.c_str()), 0);
    DebugMessage("three", "a.cpp", 3, false);
    EXPECT_NE(::access(nowhere.c_str(), F_OK), 0);
}

TEST_F(DebugLogTest, SkipsAFileWithASecondName)
{
    // This message uses up the first-line treatment, which would replace the file instead of
    // examining it.
    DebugMessage("one", "a.cpp", 1, false);
    Write(mTarget, "keep");
    ASSERT_EQ(::unlink(mLog.c_str()), 0);
    ASSERT_EQ(::link(mTarget.c_str(), mLog.c_str()), 0);
    DebugMessage("two", "a.cpp", 2, false);
    // Both names lead to the same file, so this read would also show a line written through the
    // log's name.
    EXPECT_EQ(Read(mTarget), "keep");
}

TEST_F(DebugLogTest, SkipsAFileOfAnotherUser)
{
    DebugMessage("one", "a.cpp", 1, false);
    // Giving the file away takes privileges that would also allow writing to it, so the line must
    // be refused because of the owner and not by a failed open.
    if (::chown(mLog.c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "cannot give a file away without privileges";
    DebugMessage("two", "a.cpp", 2, false);
    EXPECT_EQ(Read(mLog), "one,a.cpp,1\n");
}

TEST_F(DebugLogTest, OtherThreadsNeitherWriteNorThrow)
{
    // The exception has to be caught inside the thread, since one that escaped would end the whole
    // program. join() makes the flag readable here.
    bool threw = false;
    std::thread other([&] {
        try {
            DebugMessage("elsewhere", "a.cpp", 1, true);
        } catch (...) {
            threw = true;
        }
    });
    other.join();
    EXPECT_FALSE(threw);
    EXPECT_NE(::access(mLog.c_str(), F_OK), 0);
}

TEST_F(DebugLogTest, OtherThreadsLinesArriveThroughTheProcess)
{
    CProcess process(false);
    std::thread other([] { DebugMessage("elsewhere", "b.cpp", 7, true); });
    other.join();
    EXPECT_NE(::access(mLog.c_str(), F_OK), 0);
    // Until dispatch there is one queued event and no file.
    ASSERT_EQ(process.QueuedEventCount(), 1u);
    EXPECT_EQ(process.NextProcessEvent()->Priority(), CDebugEvent::kPriority);
    // Written on the main thread, and thrown there as asked: the error keeps
    // its texts when the event that carried them is gone.
    try {
        process.DispatchProcessEvent();
        ADD_FAILURE() << "no exception";
    } catch (CDebugError const& e) {
        EXPECT_EQ(process.QueuedEventCount(), 0u);
        EXPECT_EQ(test::Text(e.Task()), "elsewhere");
        EXPECT_EQ(test::Text(e.Error()), "File b.cpp, Line 7.");
    }
    EXPECT_EQ(Read(mLog), "elsewhere,b.cpp,7\n");
}

} // namespace
} // namespace Dravon
