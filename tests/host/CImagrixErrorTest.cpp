#include <gtest/gtest.h>

#include "host/CImagrixError.h"
#include "support/Text.h"

namespace Dravon {
namespace {

using test::Text;

char const* const kUnknown = "$$$/Dravon/ImagrixError/Unknown=An unknown host error has occurred.";

TEST(CImagrixError, MessageByCode)
{
    struct Case {
        short code;
        char const* message;
    } const cases[] = {
        // The table's two ends and a row between: the messages are the host's
        // own texts, shown to the user as they stand.
        {-128, "$$$/Dravon/ImagrixError/userCanceledErr=The operation was canceled."},
        {-39, "$$$/Dravon/ImagrixError/eofErr=The end of the data was prematurely reached."},
        {-19, "$$$/Dravon/ImagrixError/readErr=The data could not be read."},
        // Just outside the table's range.
        {-129, kUnknown},
        {-18, kUnknown},
        // Inside the range but without a row of their own.
        {-110, kUnknown},
        {-35, kUnknown},
        {-21, kUnknown},
        {1, kUnknown},
        {-32768, kUnknown},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.code);
        CImagrixError const e(c.code);
        EXPECT_EQ(e.GetCode(), c.code);
        EXPECT_EQ(Text(e.Error()), c.message);
    }
}

TEST(CImagrixError, DefaultIsCodeZeroAndUnknown)
{
    CImagrixError const e;
    EXPECT_EQ(e.GetCode(), 0);
    EXPECT_EQ(Text(e.Error()), kUnknown);
    // Only the message is its own: the task and the flags are the base's.
    EXPECT_EQ(Text(e.Task()), Text(CException().Task()));
    EXPECT_FALSE(e.IsSilent());
    EXPECT_TRUE(e.ShowAlert());
}

TEST(CImagrixError, CopyAndAssignCarryTheCode)
{
    CImagrixError const original(-39);
    CImagrixError copy(original);
    EXPECT_EQ(copy.GetCode(), -39);

    CImagrixError assigned(-108);
    assigned = original;
    EXPECT_EQ(assigned.GetCode(), -39);
    CImagrixError& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.GetCode(), -39);

    CImagrixError& result = (assigned = short(-43));
    EXPECT_EQ(&result, &assigned);
    EXPECT_EQ(assigned.GetCode(), -43);
    EXPECT_EQ(original.GetCode(), -39);
}

TEST(CImagrixError, CaughtAsAnyExceptionOfTheFamily)
{
    try {
        throw CImagrixError(-128);
    } catch (CException const& caught) {
        EXPECT_EQ(Text(caught.Error()), "$$$/Dravon/ImagrixError/userCanceledErr=The operation was canceled.");
        auto const* host = dynamic_cast<CImagrixError const*>(&caught);
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->GetCode(), -128);
    }
}

} // namespace
} // namespace Dravon
