/*
 * Runs open and save panels against answers queued beforehand by the scripted user. Each panel
 * takes the next action in the script, and the request it was run with is recorded, so a test can
 * check both the result and what was asked for. A panel that finds no answer next throws instead
 * of waiting.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/loop/RunLoop.h"
#include "plat/testing/FilePanels.h"
#include "plat/testing/Loop.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/FilePanel.h"

namespace {

using plat::testing::FilePanels;
using plat::testing::User;
using plat::ui::FilePanel;
using plat::ui::RunFilePanel;

std::vector<std::string> PathsOf(plat::ui::FilePanelResult const& result)
{
    std::vector<std::string> paths;
    for (plat::fs::Url const& url : result.urls)
        paths.push_back(url.path());
    return paths;
}

TEST(FilePanel, TheScriptedUserAnswersEachPanelInTurn)
{
    // Both answers are queued before a panel runs, since RunFilePanel returns only with its
    // answer. Their order decides which panel gets which.
    User::chooseFiles({ "/photos/a.ei", "/photos/b.ei" });
    User::cancelFilePanel();

    FilePanel open;
    open.title = "Open";
    open.allowedExtensions = { "ei" };
    open.allowsMultipleSelection = true;
    plat::ui::FilePanelResult const chosen = RunFilePanel(open);
    EXPECT_EQ(chosen.response, plat::ui::kFilePanelOK);
    EXPECT_EQ(PathsOf(chosen), (std::vector<std::string> { "/photos/a.ei", "/photos/b.ei" }));

    FilePanel save;
    save.kind = FilePanel::Kind::Save;
    save.prompt = "Export";
    plat::ui::FilePanelResult const cancelled = RunFilePanel(save);
    EXPECT_EQ(cancelled.response, plat::ui::kFilePanelCancel);
    EXPECT_TRUE(cancelled.urls.empty());

    // Cancelled panels are recorded too, in the order they were run.
    std::vector<FilePanel> const shown = FilePanels::shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Open");
    EXPECT_EQ(shown[0].allowedExtensions, std::vector<std::string> { "ei" });
    EXPECT_EQ(shown[1].kind, FilePanel::Kind::Save);
    EXPECT_EQ(shown[1].prompt, "Export");
}

TEST(FilePanel, APanelWithoutAnAnswerNextFailsTheTest)
{
    EXPECT_THROW(RunFilePanel(FilePanel()), plat::testing::LoopFailure);
    plat::testing::Loop::reset();

    // Typed keys come first: the panel does not reach past them.
    User::typeText("x");
    User::cancelFilePanel();
    EXPECT_THROW(RunFilePanel(FilePanel()), plat::testing::LoopFailure);
    // The failed panel used up nothing: the typed key and the cancel are both still queued.
    EXPECT_EQ(User::pendingActions(), 2u);
}

TEST(FilePanel, AnAnswerWaitingForItsPanelIsNoInputForALoop)
{
    User::cancelFilePanel();
    plat::ui::Application& application = plat::ui::Application::shared();
    // The loop gets no event and leaves the answer in the script, where the panel run afterwards
    // finds it.
    EXPECT_EQ(application.nextEvent(plat::ui::kEventMaskAny, 1.0, plat::loop::kDefaultMode, true), nullptr);
    EXPECT_EQ(User::pendingActions(), 1u);
    EXPECT_EQ(RunFilePanel(FilePanel()).response, plat::ui::kFilePanelCancel);
}

} // namespace
