#pragma once

// What the tests of windows share: a window whose protected steps the tests
// reach, that writes down the announcements and hooks it hears, the
// screens they place windows on, and the key messages a window hands on.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CKeyboardMod.h"
#include "core/CMessage.h"
#include "core/CService.h"
#include "core/CSystemTime.h"
#include "core/CTimer.h"
#include "core/PlatformGeometry.h"
#include "plat/testing/Loop.h"
#include "plat/ui/Screen.h"
#include "plat/ui/Window.h"
#include "windows/CKeyboardKey.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CWindow.h"
#include "windows/EventIDs.h"

namespace Dravon::test {

// A key-down message of a key code (no character) with the modifiers, at
// time zero.
inline CKeyboardMessage KeyDownMessage(unsigned int code, unsigned int modifiers = 0)
{
    return CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(code, 0), CKeyboardMod(modifiers), CSystemTime());
}

// Each test starts with the stand-in reset and no framework services (the
// desktop among them), and ends with none.
class WindowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        CService::DisposeAll();
        plat::testing::Loop::reset();
    }
    void TearDown() override { CService::DisposeAll(); }
};

class TestWindow : public CWindow {
public:
    TestWindow(int windowClass, unsigned int features, CWindowState const& state = CWindowState(),
               CExecutable* owner = nullptr)
        : CWindow(owner, windowClass, features, state, CObjID(), false)
    {
    }

    using CWindow::HasOption;
    using CWindow::DisposeOSWindow;
    using CWindow::MakeWindow;

    using CWindow::SetOption;

    // The largest content, when set.
    CPointL maxSize = CWindow::GetMaxSize();
    CPointL GetMaxSize() const override { return maxSize; }

    // The value messages the window sent itself: id and value.
    std::vector<std::pair<CObjID, int>> values;
    int builds = 0;
    int disposes = 0;
    bool failBuild = false;

    bool HandleValue(CValueMessage const& message) override
    {
        values.emplace_back(message.ID(), message.Value());
        return true;
    }

protected:
    void DoBuild() override
    {
        ++builds;
        if (failBuild)
            throw CSystemError(-50);
    }
    void DoDispose() override { ++disposes; }
};

// Runs `action` once, `seconds` into the next loop that waits.
class After {
public:
    After(double seconds, std::function<void()> action)
        : mAction(std::move(action)), mTimer(seconds, &Fire, this, nullptr)
    {
        mTimer.StartTicking();
    }

private:
    static void Fire(CTimer* timer, CSystemTime const&, CSystemTime const&, void* data)
    {
        timer->StopTicking();
        static_cast<After*>(data)->mAction();
    }

    std::function<void()> mAction;
    CTimer mTimer;
};

// The content on the desktop, and the platform frame, in global coordinates.
inline CRectL Bounds(CWindow const& window)
{
    CRectL bounds;
    window.GetDesktopBounds(bounds);
    return bounds;
}

inline CRectL Frame(CWindow const& window)
{
    CRectL frame;
    window.GetGlobalFrame(frame);
    return frame;
}

// A screen of this frame (screen coordinates) whose visible frame leaves
// out `menuBar` points at the top.
inline plat::ui::Screen ScreenAt(double x, double y, double width, double height, double menuBar = 0,
                                 double scale = 1.0, std::uint32_t id = 1)
{
    return {{{x, y}, width, height}, {{x, y}, width, height - menuBar}, scale, id};
}

} // namespace Dravon::test
