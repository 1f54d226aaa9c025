// End to end: a window from a layout text with a menu bar pane and a view
// that has a context menu, run modally while the scripted user clicks a
// title of the pane, right-clicks the view and control-clicks it, choosing
// an entry each time, and ends by the close box. Each press goes through the
// stand-in's window server, the content view and the window's dispatcher to
// the pane or the view; each chosen entry reaches the receiver as a command.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "core/PlatformGeometry.h"
#include "graphics/CDrawTools.h"
#include "layout/CExpressView.h"
#include "layout/CPaneBuilder.h"
#include "plat/testing/Menus.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "support/Swatch.h"
#include "support/WindowEvents.h"
#include "support/WindowRoot.h"
#include "windows/CCommandItem.h"
#include "windows/CMenu.h"
#include "windows/CMenuBar.h"
#include "windows/CMenuBarPane.h"
#include "windows/CMouseState.h"
#include "windows/MenuFixtures.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::User;

constexpr unsigned int kOn = CMenuItem::kEnabled | CMenuItem::kEnabledByDefault;

// The context menu and its receiver, while a test runs.
CMenu* gContextMenu = nullptr;
test::MenuReceiver* gContextReceiver = nullptr;

// The items of the menu commands the focus heard, and what the focus does
// on each besides (nothing when empty).
std::vector<CMenuItem*> gFocusCommands;
std::function<void(CMenuItem*)> gOnFocusCommand;

// A swatch that has the focus (so the menu bar pane's menus, which have no
// receiver of their own, speak to it), shows the context menu under a
// context click, and writes down its plain clicks.
class ContextSwatch : public test::TestSwatch {
public:
    ContextSwatch(CView& parent, CExpressView& view) : TestSwatch(parent, view)
    {
        // A control-click counts as a context click too.
        SetStateBits(kStateContextualClick, true);
    }

    int clicks = 0;
    int contextClicks = 0;

    void Click(CMouseClick const&) override { ++clicks; }
    bool HandleCommand(CCommandMessage const& message) override
    {
        auto const* const chosen = dynamic_cast<CMenuCommand const*>(&message);
        if (!chosen)
            return TestSwatch::HandleCommand(message);
        gFocusCommands.push_back(chosen->Item());
        if (gOnFocusCommand)
            gOnFocusCommand(chosen->Item());
        return true;
    }
    void ClickContextual(CMouseClick const& click) override
    {
        ++contextClicks;
        CPointD where = click.Where();
        LocalToGlobal(where);
        CMouseClick global(click);
        global.SetWhere(where);
        gContextMenu->Popup(gContextReceiver, global, 0.0, 0.0, nullptr);
    }
};

CPaneBuilder<ContextSwatch> gContextBuilder("TestContextSwatch");

char const* const kLayout = R"(
CDocumentWindow(window_title: 'Menus', window_can_close: true, window_can_move: true, window_can_target: true,
                window_can_bullseye: true, placement: place_column, spacing: 8) {
    CMenuBarPane(view_id: 'Test/MenuBar', width: 240, height: 23);
    TestContextSwatch(view_id: 'Test/Context', width: 240, height: 60, swatch: 4, text: 'Context',
                      view_target: true, view_bullseye: true, view_tabstop: true);
}
)";

class MenuWindowEndToEndTest : public test::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        test::TestSwatch::Register();
        bar = std::make_unique<CMenuBar>(&barReceiver);
        file = new CMenu(bar.get(), CString("File"), CMenuID("test/e2e/file"), kOn);
        auto* const select = new CMenu(bar.get(), CString("Select"), CMenuID("test/e2e/select"), kOn);
        open = new CCommandItem(file, CString("Open"), CItemID("test/e2e/open"), kOn);
        new CCommandItem(select, CString("All"), CItemID("test/e2e/all"), kOn);
        none = new CCommandItem(select, CString("None"), CItemID("test/e2e/none"), kOn);
        context = std::make_unique<CMenu>(CString("Context"), CMenuID("test/e2e/context"), kOn);
        copy = new CCommandItem(context.get(), CString("Copy"), CItemID("test/e2e/copy"), kOn);
        paste = new CCommandItem(context.get(), CString("Paste"), CItemID("test/e2e/paste"), kOn);
        gContextMenu = context.get();
        gContextReceiver = &contextReceiver;
        gFocusCommands.clear();
    }
    void TearDown() override
    {
        User::clear();
        gOnFocusCommand = nullptr;
        gContextMenu = nullptr;
        gContextReceiver = nullptr;
        context.reset();
        bar.reset();
        UITest::TearDown();
    }

    test::MenuReceiver barReceiver;
    test::MenuReceiver contextReceiver;
    std::unique_ptr<CMenuBar> bar;
    std::unique_ptr<CMenu> context;
    CMenu* file = nullptr;
    CCommandItem* open = nullptr;
    CCommandItem* none = nullptr;
    CCommandItem* copy = nullptr;
    CCommandItem* paste = nullptr;
};

// A point of a pane (local coordinates) on the screen (y up).
plat::ui::Point OnScreen(CView const& view, CPointL point)
{
    view.LocalToGlobal(point);
    return TranslateScreenCPointToCG(point);
}

TEST_F(MenuWindowEndToEndTest, TitlesAndContextClicksOpenMenusWhoseEntriesReachTheirReceivers)
{
    CProcess process(false);
    std::unique_ptr<CWindow> const window(MakeWindow(kLayout, nullptr));
    ASSERT_NE(window, nullptr);
    auto* const pane = dynamic_cast<CMenuBarPane*>(window->FindChildPane(CObjID("Test/MenuBar"), true));
    auto* const swatch = dynamic_cast<ContextSwatch*>(window->FindChildPane(CObjID("Test/Context"), true));
    ASSERT_TRUE(pane && swatch);
    pane->SetMenuBar(bar.get(), true);
    window->SetModal(true);

    // A plain click gives the swatch the focus. The titles "File" and
    // "Select" of the metrics font stand at 14 and 56 of the pane (frames
    // [7, 49) and [49, 105)).
    CRectL swatchView;
    swatch->GetView(swatchView);
    plat::ui::Point const inSwatch = OnScreen(*swatch, CPointL(swatchView.left + 30, swatchView.top + 30));
    User::click(inSwatch);
    CRectL paneView;
    pane->GetView(paneView);
    int const middle = (paneView.top + paneView.bottom) / 2;
    User::click(OnScreen(*pane, CPointL(paneView.left + 70, middle)));
    User::chooseMenuEntry(1);
    User::click(OnScreen(*pane, CPointL(paneView.left + 20, middle)));
    User::chooseMenuEntry(0);
    User::click(inSwatch, 0, 1, User::Button::Right);
    User::chooseMenuEntry(1);
    User::click(inSwatch, plat::ui::kModifierControl);
    User::chooseMenuEntry(0);
    User::wait(0.5);
    User::clickCloseBox(window->GetOSWindow()->windowNumber());
    std::size_t const openedBefore = plat::testing::Menus::opened().size();
    plat::ui::Point const fileCorner = OnScreen(*pane, CPointL(paneView.left + 7, paneView.bottom + 1 + 4));
    // The views go with the closed window: they are looked at before.
    int clicks = -1, contextClicks = -1;
    bool focused = false;
    CMenuBarPane::TMenuBarState state;
    test::After const look(0.3, [&] {
        focused = swatch->IsBullseye();
        clicks = swatch->clicks;
        contextClicks = swatch->contextClicks;
        pane->GetState(state);
    });
    window->Run();

    EXPECT_FALSE(window->IsOpen()) << "the close box ended the run";
    EXPECT_EQ(User::pendingActions(), 0u);
    // Select, then File, from the pane; the context menu twice.
    std::vector<plat::testing::OpenedMenu> const opened = plat::testing::Menus::opened();
    ASSERT_EQ(opened.size(), openedBefore + 4);
    EXPECT_EQ(opened[openedBefore].title, u"Select");
    EXPECT_EQ(opened[openedBefore + 1].title, u"File");
    EXPECT_EQ(opened[openedBefore + 2].title, u"Context");
    EXPECT_EQ(opened[openedBefore + 3].title, u"Context");
    // The File menu opens under its title's frame: a point below the pane
    // and 4 more.
    EXPECT_EQ(opened[openedBefore + 1].location, fileCorner);
    EXPECT_EQ(gFocusCommands, (std::vector<CMenuItem*> {none, open})) << "the pane's menus speak to the focus";
    EXPECT_TRUE(barReceiver.commands.empty());
    EXPECT_EQ(contextReceiver.commands, (std::vector<CMenuItem*> {paste, copy}));
    EXPECT_EQ(contextClicks, 2);
    EXPECT_EQ(clicks, 1) << "a control-click is no plain click";
    EXPECT_TRUE(focused);
    EXPECT_EQ(state.open, -1) << "no title stays open";
    EXPECT_EQ(plat::ui::Application::shared().modalDepth(), 0u);
}

// A Close entry of the pane's File menu whose command deletes the window
// (the pane, the focus and the port the click went through with it): the
// click that chose it comes back through the pane and the window, which
// touch nothing of the window once it is gone.
TEST_F(MenuWindowEndToEndTest, AnEntryThatDeletesItsWindowEndsTheClickCleanly)
{
    CProcess process(false);
    std::unique_ptr<CWindow> window(MakeWindow(kLayout, nullptr));
    ASSERT_NE(window, nullptr);
    auto* const pane = dynamic_cast<CMenuBarPane*>(window->FindChildPane(CObjID("Test/MenuBar"), true));
    auto* const swatch = dynamic_cast<ContextSwatch*>(window->FindChildPane(CObjID("Test/Context"), true));
    ASSERT_TRUE(pane && swatch);
    pane->SetMenuBar(bar.get(), true);
    CCommandItem* const close = new CCommandItem(file, CString("Close"), CItemID("test/e2e/close"), kOn);
    bool deleted = false;
    gOnFocusCommand = [&](CMenuItem* item) {
        if (item != close)
            return;
        window.reset();
        deleted = true;
    };
    window->Open();
    window->Select();

    CRectL swatchView;
    swatch->GetView(swatchView);
    CRectL paneView;
    pane->GetView(paneView);
    // The swatch takes the focus; then File (its frame [7, 49) of the
    // pane), its second entry.
    User::click(OnScreen(*swatch, CPointL(swatchView.left + 30, swatchView.top + 30)));
    User::click(OnScreen(*pane, CPointL(paneView.left + 20, (paneView.top + paneView.bottom) / 2)));
    User::chooseMenuEntry(1);
    User::wait(0.2);
    test::WindowEvents::Run(1.0);

    EXPECT_EQ(User::pendingActions(), 0u);
    EXPECT_TRUE(deleted) << "the Close entry reached the focus";
    EXPECT_EQ(gFocusCommands, std::vector<CMenuItem*> {close});
    EXPECT_EQ(window, nullptr);
}

} // namespace
} // namespace Dravon
