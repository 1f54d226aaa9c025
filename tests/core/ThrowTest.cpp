/*
 * Runs the throwing helpers against prepared memory- and resource-manager errors and compares the
 * code that comes out. The plain forms come first, then the twins that also take a file and line
 * and log before throwing. Both tests walk a table in which a row's before function sets the last
 * error and the call follows at once, since that error is shared state which another manager call
 * could overwrite.
 */
#include "core/Throw.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/DebugLog.h"
#include "core/Framework.h"
#include "plat/memory/Memory.h"
#include "plat/res/Resources.h"
#include "plat/testing/FileSandbox.h"
#include "support/ThrownCode.h"

namespace Dravon {
namespace {

int x = 0;
void* const kSome = &x;

// Memory- and resource-manager last errors a case can start from.
void MemOK() { plat::mem::DisposePtr(nullptr); }
// Asking for the size of a null pointer leaves -109 as the last memory error, the code the status
// rows expect.
void MemNil() { plat::mem::GetPtrSize(nullptr); }
void ResOK() { plat::res::UseResFile(0); }
void ResNoFile() { plat::res::UseResFile(99); }

using test::ThrownCode;

TEST(Throw, PlainForms)
{
    // The null forms prefer their manager's last error and fall back on a fixed code:
    // RSThrowMemNull(nullptr) gives -109 after MemNil but -108 after MemOK. RSThrowNull ignores
    // the status and gives -108 even after MemNil. RSThrowResNeg falls back on -193, so its status
    // row uses a failed GetResource, which leaves -192, to tell the two apart.
    struct Case {
        char const* name;
        void (*before)();
        std::function<void()> call;
        int code;
    } const cases[] = {
        {"RSThrow 0", MemOK, [] { RSThrow(0); }, 0},
        {"RSThrow -43", MemOK, [] { RSThrow(-43); }, -43},
        {"RSThrow positive", MemOK, [] { RSThrow(7); }, 7},
        {"RSThrowNull non-null", MemNil, [] { RSThrowNull(kSome); }, 0},
        {"RSThrowNull null", MemNil, [] { RSThrowNull(nullptr); }, -108},
        {"RSThrowMemNull non-null", MemNil, [] { RSThrowMemNull(kSome); }, 0},
        {"RSThrowMemNull null, no status", MemOK, [] { RSThrowMemNull(nullptr); }, -108},
        {"RSThrowMemNull null, status", MemNil, [] { RSThrowMemNull(nullptr); }, -109},
        {"RSThrowResNull non-null", ResNoFile, [] { RSThrowResNull(kSome); }, 0},
        {"RSThrowResNull null, no status", ResOK, [] { RSThrowResNull(nullptr); }, -192},
        {"RSThrowResNull null, status", ResNoFile, [] { RSThrowResNull(nullptr); }, -193},
        {"RSThrowResNeg 0", ResNoFile, [] { RSThrowResNeg(0); }, 0},
        {"RSThrowResNeg -1, no status", ResOK, [] { RSThrowResNeg(-1); }, -193},
        {"RSThrowResNeg -1, status", ResOK, [] { plat::res::GetResource(0, 0), RSThrowResNeg(-1); }, -192},
        {"RSThrowQDNull null", MemNil, [] { RSThrowQDNull(nullptr); }, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        EXPECT_EQ(ThrownCode(c.call), c.code);
    }
}

class ThrowTwins : public testing::Test {
protected:
    void SetUp() override
    {
        // Sends the log to a file in this test's own sandbox, so the comparison starts from
        // nothing.
        SetDebugLogPath(mPath.c_str());
        DravonInitialize();
    }
    void TearDown() override
    {
        SetDebugLogPath(nullptr);
        DravonDispose();
    }
    // A file that doesn't exist yet reads as empty text, so cases before the first logged line
    // pass either way.
    std::string Log() const
    {
        std::ifstream in(mPath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Declared before mPath, whose initializer calls it; members are built in this order.
    plat::testing::FileSandbox mSandbox;
    std::string mPath = mSandbox.path("DebugLog.txt");
};

TEST_F(ThrowTwins, LogThenThrowAsThePlainForm)
{
    struct Case {
        char const* name;
        void (*before)();
        std::function<void()> call;
        int code;
        char const* line; // empty when nothing is logged
    } const cases[] = {
        {"DSThrow 0", MemOK, [] { DSThrow(0, "a.cpp", 1); }, 0, ""},
        {"DSThrow", MemOK, [] { DSThrow(-36, "a.cpp", 2); }, -36,
         "Exception thrown: \"CSystemError from OSThrow\".,a.cpp,2\n"},
        {"DSThrowNull non-null", MemOK, [] { DSThrowNull(kSome, "a.cpp", 3); }, 0, ""},
        {"DSThrowNull", MemNil, [] { DSThrowNull(nullptr, "a.cpp", 4); }, -108,
         "Exception thrown: \"CSystemError from OSThrowNull\".,a.cpp,4\n"},
        {"DSThrowMemNull non-null", MemNil, [] { DSThrowMemNull(kSome, "a.cpp", 5); }, 0, ""},
        {"DSThrowMemNull, no status", MemOK, [] { DSThrowMemNull(nullptr, "a.cpp", 6); }, -108,
         "Exception thrown: \"CSystemError from OSThrowMemNull\".,a.cpp,6\n"},
        {"DSThrowMemNull, status", MemNil, [] { DSThrowMemNull(nullptr, "a.cpp", 7); }, -109,
         "Exception thrown: \"CSystemError from OSThrowMemNull\".,a.cpp,7\n"},
        {"DSThrowResNull non-null", ResNoFile, [] { DSThrowResNull(kSome, "a.cpp", 8); }, 0, ""},
        {"DSThrowResNull, no status", ResOK, [] { DSThrowResNull(nullptr, "a.cpp", 9); }, -192,
         "Exception thrown: \"CSystemError from OSThrowResNull\".,a.cpp,9\n"},
        {"DSThrowResNeg, status", ResNoFile, [] { DSThrowResNeg(-2, "a.cpp", 10); }, -193,
         "Exception thrown: \"CSystemError from OSThrowResNeg\".,a.cpp,10\n"},
        {"DSThrowResNeg 0", ResNoFile, [] { DSThrowResNeg(0, "a.cpp", 11); }, 0, ""},
        {"DSThrowQDNull", MemNil, [] { DSThrowQDNull(nullptr, "a.cpp", 12); }, 0, ""},
    };
    // The log isn't cleared between cases, so the expected text grows with it. Comparing the whole
    // file after each case also catches a line written by one that should log nothing.
    std::string expected;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        EXPECT_EQ(ThrownCode(c.call), c.code);
        expected += c.line;
        EXPECT_EQ(Log(), expected);
    }
}

} // namespace
} // namespace Dravon
