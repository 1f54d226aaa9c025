#pragma once

// What the tests of controls that open popups share: an active document
// window on the main screen (1440 x 900, a menu bar of 22) at (100, 100),
// 300 x 200, in a process, with fonts that measure 7 a character and 14 a
// line; every popup closes, and the scripted user forgets what is left,
// before the window goes.

#include <optional>

#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "plat/testing/Fonts.h"
#include "plat/testing/User.h"
#include "windows/CNonPollingTracker.h"
#include "windows/CPopup.h"
#include "windows/WindowFixtures.h"

namespace Dravon::test {

class PopupWindowTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        process.emplace(true);
        window.BuildWindow();
        window.Show();
        window.Select();
    }
    void TearDown() override
    {
        CPopup::CloseAllPopups(false);
        CNonPollingTracker::gNonPollingTracker.reset();
        plat::testing::User::clear();
        WindowsTest::TearDown();
    }

    plat::testing::ScopedMetricsFont font;
    std::optional<CProcess> process;
    TestWindow window {kWin_Document, kWin_CanTarget | kWin_CanBullseye,
                       CWindowState(EWindowState(1), CRectL(100, 100, 400, 300))};
};

} // namespace Dravon::test
