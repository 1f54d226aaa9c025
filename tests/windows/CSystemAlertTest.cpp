/*
 * Drives CSystemAlert::Run against recorded platform alerts and checks both directions of the
 * translation: style, icon and texts come out as a platform alert, and the button pressed comes
 * back as an answer ID. An AlertRecorder has to exist before Run so that it catches the alert. The
 * press comes from the recorder's own answer or from a User script queued beforehand. The string
 * table, the desktop and the beep count outlive a single alert, so tests that depend on them
 * dispose the framework or compare counts by difference.
 */
#include "windows/CSystemAlert.h"

#include "core/CException.h"
#include "core/CReporter.h"
#include "core/CString.h"
#include "core/CStringTable.h"
#include "core/Framework.h"
#include "plat/testing/Alert.h"
#include "plat/testing/Beep.h"
#include "plat/testing/Loop.h"
#include "plat/testing/User.h"
#include "windows/CDesktop.h"
#include "windows/WindowIDs.h"

#include <gtest/gtest.h>

using namespace Dravon;

namespace {

// A text of the form $$$/key=default is shown as whatever follows its first equals sign, so the
// title keeps the second one in "A = B". Text without the prefix passes through as it is.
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

// Icons 2 and 3 share the warning style, and 0 gives the same style as 1, so the icon cannot be
// recovered from the platform's style.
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
    // One recorder collects the alerts of all rows in order, so alert i belongs to row i. The
    // count is asserted first because the loop below indexes by it.
    ASSERT_EQ(alerts.Alerts().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(alerts.Alerts()[i].style, cases[i].style) << "icon " << cases[i].icon;
}

TEST(CSystemAlert, AnyOtherAnswerIsCancel)
{
    plat::testing::AlertRecorder alerts;
    // Style 0 has just an OK button, yet the recorder reports the second one. Run has to map that
    // to kAlert_Cancel rather than to the only button shown.
    alerts.Answer(plat::ui::kAlertSecondButton);
    EXPECT_EQ(CSystemAlert().Run(EAlertStyle(0), EAlertIcon(3), EAlertMode(0), CString("m"), CString(), CString(),
                                 kAlert_OK, nullptr),
              kAlert_Cancel);
    EXPECT_TRUE(kAlert_OK.EqualsName("Dravon/Alert/Ok"));
    EXPECT_TRUE(kAlert_Cancel.EqualsName("Dravon/Alert/Cancel"));
}

TEST(CSystemAlert, TextsAreTranslatedThroughTheStringTable)
{
    // KeysShowTheirDefaultText uses the same title key and expects its default text, so the entry
    // inserted here must not outlive this test.
    DravonDispose();
    // The table's key leaves out the $$$ prefix: the entry for /Some/Title wins over the default
    // in $$$/Some/Title=Title. The message has no entry here and falls back to its default, where
    // ^r becomes a carriage return.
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
        // A new recorder for each row keeps the count at one and index 0 on this row's alert.
        plat::testing::AlertRecorder alerts;
        // A system error or an abort gets a general message with the cause as informative text. An
        // error that brings its own text shows that as the message and leaves the informative text
        // empty.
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

namespace {

// Each style's buttons, and the answer of each button the scripted user
// presses; the desktop's modal state is left whatever happens.
TEST(CSystemAlert, EachStyleShowsItsButtonsAndAnswersByPosition)
{
    // The position decides the answer, not the label: "No" is second in style 2 and answers
    // kAlert_Cancel, but third in style 3 and answers kAlert_Other.
    struct Case {
        int style;
        std::vector<std::string> buttons;
        // The answers of the first, second and third buttons.
        std::vector<CObjID> answers;
    } const cases[] = {
        {0, {"OK"}, {kAlert_OK}},
        {1, {"OK", "Cancel"}, {kAlert_OK, kAlert_Cancel}},
        {2, {"Yes", "No"}, {kAlert_OK, kAlert_Cancel}},
        {3, {"Yes", "Cancel", "No"}, {kAlert_OK, kAlert_Cancel, kAlert_Other}},
        {4, {"Retry", "Cancel"}, {kAlert_OK, kAlert_Cancel}},
        {5, {"Retry", "Abort", "Ignore"}, {kAlert_OK, kAlert_Cancel, kAlert_Other}},
        {6, {"Save", "Cancel", "No"}, {kAlert_OK, kAlert_Cancel, kAlert_Other}},
        {7, {"Apply", "Don\u2019t Apply"}, {kAlert_OK, kAlert_Cancel}},
        {8, {"Apply", "Cancel", "Don\u2019t Apply"}, {kAlert_OK, kAlert_Cancel, kAlert_Other}},
        {9, {"OK"}, {kAlert_OK}},
    };
    int const responses[] = {plat::ui::kAlertFirstButton, plat::ui::kAlertSecondButton, plat::ui::kAlertThirdButton};
    plat::testing::Loop::reset();
    unsigned long const beepsBefore = plat::testing::BeepCount();
    for (Case const& c : cases) {
        for (std::size_t pressed = 0; pressed < c.answers.size(); ++pressed) {
            SCOPED_TRACE(testing::Message() << "style " << c.style << ", button " << pressed + 1);
            plat::testing::AlertRecorder alerts;
            // Queued before Run, which returns with the answer. A pending count of zero afterwards
            // shows that the press was used up and cannot answer the next round's alert.
            plat::testing::User::answerAlert(responses[pressed]);
            CObjID const answer = CSystemAlert().Run(EAlertStyle(c.style), EAlertIcon(1), EAlertMode(0),
                                                     CString("100% sure?"), CString(), CString(), CObjID(), nullptr);
            EXPECT_EQ(answer, c.answers[pressed]);
            ASSERT_EQ(alerts.Alerts().size(), 1u);
            EXPECT_EQ(alerts.Alerts()[0].buttons, c.buttons);
            EXPECT_EQ(alerts.Alerts()[0].message, "100% sure?") << "shown unchanged";
            EXPECT_EQ(alerts.Alerts()[0].title, "") << "the platform's own title";
            EXPECT_EQ(plat::testing::User::pendingActions(), 0u);
            EXPECT_FALSE(CDesktop::Get(false)->InModalState());
        }
    }
    // The rows have 1+2+2+3+2+3+3+2+3+1 = 22 buttons, and each button costs one run. A new style
    // or button changes this number.
    EXPECT_EQ(plat::testing::BeepCount() - beepsBefore, 22u) << "one for each alert";
    DravonDispose();
}

TEST(CSystemAlert, AFailingAlertAnswersCancelBeepsAndLeavesTheModalState)
{
    plat::testing::Loop::reset();
    unsigned long const beepsBefore = plat::testing::BeepCount();
    plat::testing::AlertRecorder alerts;
    // The script presses a third button the alert does not have: the
    // platform fails the alert's run.
    plat::testing::User::answerAlert(plat::ui::kAlertThirdButton);
    CObjID const answer = CSystemAlert().Run(EAlertStyle(1), EAlertIcon(2), EAlertMode(0), CString("m"), CString(),
                                             CString("Title"), CObjID(), nullptr);
    // The failure comes back as an ordinary Cancel, so the answer alone does not tell it from a
    // user's Cancel. The extra beep is the audible difference.
    EXPECT_EQ(answer, kAlert_Cancel);
    EXPECT_EQ(CDesktop::Get(false)->ModalDepth(), 0);
    EXPECT_EQ(plat::testing::BeepCount() - beepsBefore, 2u) << "before the run, and for the failure";
    plat::testing::Loop::reset();
    DravonDispose();
}

} // namespace
