// The grow box of a framework window asks its chain to begin a resize when
// it is clicked, unless it is a filler, the window may not resize now, or
// the box is inactive or disabled.
#include <vector>

#include <gtest/gtest.h>

#include "core/CMessage.h"
#include "views/CSizeBox.h"
#include "windows/CMouseState.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowIDs.h"

namespace Dravon {
namespace {

// A window that writes down the commands that reach it.
class CommandWindow : public test::TestWindow {
public:
    CommandWindow() : TestWindow(kWin_Document, kWin_CanMove | kWin_CanSize | kWin_HasSizeBox) {}
    bool HandleCommand(CCommandMessage const& message) override
    {
        commands.push_back(message.ID());
        return true;
    }
    std::vector<CObjID> commands;
};

class CSizeBoxTest : public test::WindowsTest {};

TEST_F(CSizeBoxTest, AClickAsksTheWindowToBeginAResize)
{
    struct Row {
        char const* name;
        bool filler;
        bool fullScreen;
        bool disabled;
        bool asks;
    };
    Row const rows[] = {
        {"a plain box", false, false, false, true},
        {"a filler", true, false, false, false},
        {"a window in full screen", false, true, false, false},
        {"a disabled box", false, false, true, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CommandWindow window;
        window.BuildWindow();
        window.Activate();
        auto* const box = dynamic_cast<CSizeBox*>(window.FindChildPane(kID_SizeBox, false));
        ASSERT_NE(box, nullptr);
        box->SetFiller(row.filler);
        window.SetOption(CWindow::kOptFullScreen, row.fullScreen);
        if (row.disabled)
            box->Disable();
        EXPECT_EQ(box->CanResize(), !row.fullScreen && !row.disabled);
        box->Click(CMouseClick());
        EXPECT_EQ(window.commands, row.asks ? std::vector<CObjID> {kMsg_SizeBoxBegin} : std::vector<CObjID> {});
        window.SetOption(CWindow::kOptFullScreen, false);
    }
}

} // namespace
} // namespace Dravon
