#include "windows/CSystemAlert.h"

#include "core/CException.h"
#include "core/CReporter.h"
#include "core/CString.h"
#include "core/CStringTable.h"
#include "core/Framework.h"
#include "plat/testing/Alert.h"

#include <gtest/gtest.h>

using namespace Dravon;

namespace {

TEST(CSystemAlert, KeysShowTheirDefaultText)
{
    plat::testing::AlertRecorder alerts;
    CSystemAlert alert;
    CObjID answer = alert.Run(EAlertStyle(0), EAlertIcon(3), EAlertMode(0), CString("$$$/private/EI/Err7=File error while seeking"),
                              CString("plain words"), CString("$$$/Some/Title=A = B"), kAlert_OK, nullptr);
    EXPECT_EQ(answer, kAlert_OK);
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    plat::ui::Alert const& shown = alerts.Alerts()[0];
    EXPECT_EQ(shown.message, "File error while seeking");
    EXPECT_EQ(shown.informativeText, "plain words");
    EXPECT_EQ(shown.title, "A = B");
    EXPECT_EQ(shown.buttons, std::vector<std::string> { "OK" });
}

TEST(CSystemAlert, TheIconChoosesThePlatformsStyle)
{
    struct Case {
        int icon;
        plat::ui::AlertStyle style;
    } const cases[] = {
        { 1, plat::ui::AlertStyle::Informational },
        { 2, plat::ui::AlertStyle::Warning },
        { 3, plat::ui::AlertStyle::Warning },
        { 4, plat::ui::AlertStyle::Critical },
        { 0, plat::ui::AlertStyle::Informational },
    };
    plat::testing::AlertRecorder alerts;
    for (Case const& c : cases)
        CSystemAlert().Run(EAlertStyle(0), EAlertIcon(c.icon), EAlertMode(0), CString("m"), CString(), CString(), kAlert_OK,
                           nullptr);
    ASSERT_EQ(alerts.Alerts().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(alerts.Alerts()[i].style, cases[i].style) << "icon " << cases[i].icon;
}

TEST(CSystemAlert, AnyOtherAnswerIsCancel)
{
    plat::testing::AlertRecorder alerts;
    alerts.Answer(plat::ui::kAlertSecondButton);
    EXPECT_EQ(CSystemAlert().Run(EAlertStyle(0), EAlertIcon(3), EAlertMode(0), CString("m"), CString(), CString(),
                                 kAlert_OK, nullptr),
              kAlert_Cancel);
    EXPECT_TRUE(kAlert_OK.EqualsName("Dravon/Alert/Ok"));
    EXPECT_TRUE(kAlert_Cancel.EqualsName("Dravon/Alert/Cancel"));
}

TEST(CSystemAlert, TextsAreTranslatedThroughTheStringTable)
{
    DravonDispose();
    CStringTable::Get(true)->Insert("/Some/Title", CString("Titel"), true);
    plat::testing::AlertRecorder alerts;
    CSystemAlert().Run(EAlertStyle(0), EAlertIcon(3), EAlertMode(0), CString("$$$/Some/Message=Line^rbreak"),
                       CString(), CString("$$$/Some/Title=Title"), kAlert_OK, nullptr);
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_EQ(alerts.Alerts()[0].title, "Titel");
    EXPECT_EQ(alerts.Alerts()[0].message, "Line\rbreak");
    DravonDispose();
}

// Linking this library is all it takes: nothing here installs the runner.
TEST(CSystemAlert, ShowsTheReportersAlerts)
{
    struct Case {
        char const* name;
        CError error;
        char const* message;
        char const* information;
    } const cases[] = {
        {"system error", CError(CSystemError(-108)), "The operation could not be completed.",
         "There is not enough memory."},
        {"error only", CError("", "$$$/Test/Only=Only this", false, true), "Only this", ""},
        {"abort", CError(CAbort(false, true)), "The operation was not completed.", "The operation has been canceled."},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        plat::testing::AlertRecorder alerts;
        CReporter::Get(true)->ReportError(c.error);
        ASSERT_EQ(alerts.Alerts().size(), 1u);
        plat::ui::Alert const& shown = alerts.Alerts()[0];
        EXPECT_EQ(shown.style, plat::ui::AlertStyle::Critical);
        EXPECT_EQ(shown.title, "Error");
        EXPECT_EQ(shown.message, c.message);
        EXPECT_EQ(shown.informativeText, c.information);
        EXPECT_EQ(shown.buttons, std::vector<std::string>{"OK"});
    }
    DravonDispose();
}

} // namespace
