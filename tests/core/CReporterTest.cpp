/*
 * Checks what an error report turns into: an alert, a beep or nothing. The fixture installs Record
 * as the alert runner, so an alert ends up as an entry in gShown. Run makes one report on the
 * reporter service and returns the alert together with the beeps it added. Services are disposed
 * before and after each test, so no reporter carries over from one to the next.
 */
#include "core/CReporter.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CService.h"
#include "plat/testing/Beep.h"
#include "support/Text.h"

namespace Dravon {
namespace {

using test::Text;

struct Shown {
    std::string message, detail, title;
    friend bool operator==(Shown const&, Shown const&) = default;
};
std::vector<Shown> gShown;

void Record(CString const& message, CString const& detail, CString const& title)
{
    gShown.push_back({Text(message), Text(detail), Text(title)});
}

constexpr char kTitle[] = "$$$/Dravon/Reporter/Title=Error";

class CReporterTest : public testing::Test {
protected:
    void SetUp() override
    {
        CService::DisposeAll();
        gShown.clear();
        // The runner is set through a static call and would outlast the test, so the previous one
        // is kept for TearDown to put back.
        mPrevious = CReporter::SetAlertRunner(&Record);
    }
    void TearDown() override
    {
        CReporter::SetAlertRunner(mPrevious);
        CService::DisposeAll();
    }

    // What one report shows: the alert, or none; and the beeps it sounded.
    struct Outcome {
        std::optional<Shown> alert;
        unsigned long beeps;
    };
    template <class Report>
    Outcome Run(Report report)
    {
        gShown.clear();
        // Beeps are measured as a difference, because the count also holds those of earlier
        // reports.
        unsigned long const before = plat::testing::BeepCount();
        report(*CReporter::Get(true));
        EXPECT_LE(gShown.size(), 1u);
        Outcome outcome{std::nullopt, plat::testing::BeepCount() - before};
        if (!gShown.empty())
            outcome.alert = gShown.front();
        return outcome;
    }

    CReporter::AlertRunner mPrevious = nullptr;
};

TEST_F(CReporterTest, Ladder)
{
    // The flags decide first: (true, true) gives neither alert nor beep, (false, false) one beep,
    // (false, true) an alert without a beep. The texts then fill the alert. If only one of task
    // and error is given, it becomes the message and the detail stays empty; with neither, the
    // reporter's default text is shown.
    struct Case {
        char const* name;
        CError error;
        std::optional<Shown> alert;
        unsigned long beeps;
    } const cases[] = {
        {"silent abort", CError(CAbort(true, true)), std::nullopt, 0},
        {"silent error", CError("t", "e", true, true), std::nullopt, 0},
        {"abort without alert", CError(CAbort(false, false)), std::nullopt, 1},
        {"error without alert", CError("t", "e", false, false), std::nullopt, 1},
        {"abort", CError(CAbort(false, true)),
         Shown{"$$$/Dravon/Abort/Task=The operation was not completed.",
               "$$$/Dravon/Abort/Error=The operation has been canceled.", kTitle},
         0},
        {"system error", CError(CSystemError(-108)),
         Shown{"$$$/Dravon/Exception/Task=The operation could not be completed.",
               "$$$/Dravon/SystemError/Mac/memFullErr=There is not enough memory.", kTitle},
         0},
        {"error only", CError("", "x", false, true), Shown{"x", "", kTitle}, 0},
        {"no texts", CError(false, true),
         Shown{"$$$/Dravon/Reporter/Default=The operation could not be completed.", "", kTitle}, 0},
        {"task only", CError("t", "", false, true), Shown{"t", "", kTitle}, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome const outcome = Run([&](CReporter& r) { r.ReportError(c.error); });
        EXPECT_EQ(outcome.alert, c.alert);
        EXPECT_EQ(outcome.beeps, c.beeps);
    }
}

TEST_F(CReporterTest, ReportUnknownShowsTheBaseTask)
{
    Outcome const outcome = Run([](CReporter& r) { r.ReportUnknown(); });
    EXPECT_EQ(outcome.alert, (Shown{"$$$/Dravon/Exception/Task=The operation could not be completed.", "", kTitle}));
}

TEST_F(CReporterTest, WithoutARunnerAnAlertBecomesABeep)
{
    CReporter::SetAlertRunner(nullptr);
    Outcome const outcome = Run([](CReporter& r) { r.ReportError(CSystemError(-36)); });
    EXPECT_FALSE(outcome.alert);
    EXPECT_EQ(outcome.beeps, 1u);
}

TEST_F(CReporterTest, IsAServiceGoneAtShutdown)
{
    // SetUp has just disposed the services, and Get(false) does not create one, so it answers
    // null. Get(true) creates the reporter and then keeps returning the same one until DisposeAll.
    EXPECT_EQ(CReporter::Get(false), nullptr);
    CReporter* const reporter = CReporter::Get(true);
    ASSERT_NE(reporter, nullptr);
    EXPECT_EQ(CReporter::Get(true), reporter);
    EXPECT_NE(CService::gStack, nullptr);
    CService::DisposeAll();
    EXPECT_EQ(CReporter::Get(false), nullptr);
}

} // namespace
} // namespace Dravon
