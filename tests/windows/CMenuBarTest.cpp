/*
 * Exercises menu bars together with the platform menu that each one drives. A bar has its platform
 * menu from the start, but titles go into it only once the desktop installs the bar; from then on
 * inserts and removals show there at once. Where commands and menu questions are checked, they end
 * at a recording receiver, reached by handing the bar a key message or by typing keys into the
 * shared application. Desktop and application are shared between tests, so the desktop is disposed
 * of around each test and the main menu is set where it matters.
 */
#include "windows/CMenuBar.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CService.h"
#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/ApplicationDelegate.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Menu.h"
#include "windows/CAppleItems.h"
#include "windows/CAppleMenu.h"
#include "windows/CCommandItem.h"
#include "windows/CDesktop.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMenu.h"
#include "windows/CSeparatorItem.h"
#include "windows/MenuFixtures.h"
#include "windows/MenuIDs.h"
#include "windows/STRAVELLCocoaMenu.h"

namespace Dravon {
namespace {

using plat::testing::User;
using plat::ui::Application;
using test::MenuReceiver;
using test::TitlesOf;

constexpr unsigned int kOn = CMenuItem::kEnabled | CMenuItem::kEnabledByDefault;

// Every test starts with a fresh desktop and leaves none behind.
class MenuBars : public testing::Test {
protected:
    void SetUp() override { CService::DisposeAll(); }
    void TearDown() override { CService::DisposeAll(); }

    static CDesktop& Desktop() { return *CDesktop::Get(true); }

    // Hands the scripted user's input to the application as its loop
    // would, until none comes.
    static void DeliverInput()
    {
        Application& application = Application::shared();
        // Each round sets a new limit of one second from now, and a null event ends the loop, so
        // the loop cannot wait forever once the input is used up.
        while (plat::ui::EventPtr const event = application.nextEvent(
                   plat::ui::kEventMaskAny, plat::loop::Clock::now() + 1.0, plat::loop::kDefaultMode, true))
            application.sendEvent(event);
    }
};

TEST_F(MenuBars, TitlesReachThePlatformBarOnceTheBarIsInstalled)
{
    std::shared_ptr<plat::ui::Menu> const before = std::make_shared<plat::ui::Menu>(u"Before");
    Application::shared().setMainMenu(before);
    {
        MenuReceiver receiver;
        CMenuBar bar(&receiver);
        std::shared_ptr<plat::ui::Menu> const platform = bar.GetOSBar();
        ASSERT_NE(platform, nullptr);
        EXPECT_EQ(Application::shared().mainMenu(), platform);

        new CMenu(&bar, CString("File"), CMenuID("test/bar/file"), kOn);
        // The ampersand does not reach the platform title, which reads Edit below.
        new CMenu(&bar, CString("&Edit"), CMenuID("test/bar/edit"), kOn);
        CMenu* view = new CMenu(&bar, CString("View"), CMenuID("test/bar/view"), kOn);
        EXPECT_EQ(platform->numberOfItems(), 0) << "a detached bar only keeps the list";
        EXPECT_EQ(view->GetMenuBar(), &bar);
        EXPECT_EQ(view->GetReceiver(), &receiver);

        Desktop().InstallMenuBar(&bar);
        EXPECT_EQ(bar.GetDesktop(), &Desktop());
        EXPECT_EQ(TitlesOf(*platform), (std::vector<std::u16string> { u"File", u"Edit", u"View" }));
        EXPECT_EQ(platform->itemAtIndex(2)->submenu(), view->GetOSMenu());
        EXPECT_EQ(view->GetOSMenu()->supermenu(), platform.get());

        // Inserted later, a title goes in at once, at its place; an index
        // past the end appends.
        bar.Insert(1, new CMenu(CString("Image"), CMenuID("test/bar/image"), kOn), true);
        bar.Insert(99, new CMenu(CString("Help"), CMenuID("test/bar/help"), kOn), true);
        EXPECT_EQ(TitlesOf(*platform), (std::vector<std::u16string> { u"File", u"Image", u"Edit", u"View", u"Help" }));
        EXPECT_EQ(bar.MenuCount(), 5u);

        // Installing again puts each title in once.
        Desktop().RemoveMenuBar();
        EXPECT_EQ(bar.GetDesktop(), nullptr);
        Desktop().InstallMenuBar(&bar);
        EXPECT_EQ(platform->numberOfItems(), 5);

        // A removed menu's title goes too.
        CMenu* const removed = bar.RemoveID(CMenuID("test/bar/image"));
        ASSERT_NE(removed, nullptr);
        EXPECT_EQ(removed->GetMenuBar(), nullptr);
        EXPECT_EQ(TitlesOf(*platform), (std::vector<std::u16string> { u"File", u"Edit", u"View", u"Help" }));
        delete removed;
    }
    // The bar was destroyed while still installed, so a desktop that kept its pointer would now
    // hold a freed bar.
    EXPECT_EQ(Desktop().GetMenuBar(), nullptr) << "a deleted bar leaves the desktop";
    EXPECT_EQ(Application::shared().mainMenu(), before) << "the main menu of before comes back";
}

// Without a main menu of before, a bar that goes takes its platform bar down
// with it: the application has no main menu again, and its keys reach
// nothing. A bar made later, still alive, keeps the main menu.
TEST_F(MenuBars, ABarMadeWithoutAMainMenuLeavesNoneBehind)
{
    // An earlier test may have left its own main menu on the shared application, and the bar would
    // then bring that one back instead of none.
    Application::shared().setMainMenu(nullptr);
    MenuReceiver receiver;
    {
        CMenuBar bar(&receiver);
        CMenu* file = new CMenu(&bar, CString("File"), CMenuID("test/bar/none/file"), kOn);
        new CCommandItem(file, CString("Save"), CKeyCommand(CString("cmd+s")), kCmnd_Save, kOn);
        Desktop().InstallMenuBar(&bar);
        ASSERT_EQ(Application::shared().mainMenu(), bar.GetOSBar());
    }
    EXPECT_EQ(Application::shared().mainMenu(), nullptr);
    User::pressKey(plat::ui::kKeyS, plat::ui::kModifierCommand);
    DeliverInput();
    EXPECT_TRUE(receiver.commands.empty());

    auto first = std::make_unique<CMenuBar>(&receiver);
    {
        CMenuBar second(&receiver);
        // The older bar goes first here. Were it to put back the main menu it found, it would take
        // away the one the newer bar has set since.
        first.reset();
        EXPECT_EQ(Application::shared().mainMenu(), second.GetOSBar());
    }
    Application::shared().setMainMenu(nullptr);
}

TEST_F(MenuBars, MenusAndItemsAreFoundById)
{
    CMenuBar bar;
    CMenu* file = new CMenu(&bar, CString("File"), CMenuID("test/bar/find/file"), kOn);
    CMenu* edit = new CMenu(&bar, CString("Edit"), CMenuID("test/bar/find/edit"), kOn);
    new CTextItem(file, CString("No id"), CItemID(), kOn);
    CTextItem* copy = new CTextItem(edit, CString("Copy"), CItemID("test/bar/find/copy"), kOn);

    EXPECT_EQ(bar.LocateItem(CItemID()), nullptr) << "id 0 is never found, though an item has it";
    EXPECT_EQ(bar.LocateItem(CItemID("test/bar/find/copy")), copy);
    EXPECT_EQ(bar.LocateMenu(CMenuID("test/bar/find/edit")), edit);
    EXPECT_EQ(bar.LocateMenu(CMenuID()), nullptr);
    EXPECT_EQ(bar.MenuFromID(CMenuID("test/bar/find/edit")), edit);
    EXPECT_EQ(bar.MenuFromID(CMenuID()), nullptr);
    // A search that finds nothing gives the number of menus, here 2, which is one past the last
    // index. RemoveIndex answers that same 2 with null.
    EXPECT_EQ(bar.IndexFromID(CMenuID("test/bar/find/none")), 2u);
    EXPECT_EQ(bar.IndexFromMenu(edit), 1u);
    EXPECT_EQ(bar.IndexFromMenu(nullptr), 2u);
    EXPECT_EQ(bar.RemoveIndex(2), nullptr);
    EXPECT_EQ(bar.Remove(nullptr), nullptr);

    // A menu detached from the bar leaves its list.
    edit->Detach();
    // File alone is left. The detached menu is no longer the bar's to free, so the test deletes
    // it.
    EXPECT_EQ(bar.MenuCount(), 1u);
    EXPECT_EQ(edit->GetMenuBar(), nullptr);
    delete edit;
}

TEST_F(MenuBars, UpdatesPrepareTheReceiverAndPassEveryMenu)
{
    MenuReceiver receiver;
    CMenuBar bar(&receiver);
    CMenu* file = new CMenu(&bar, CString("File"), CMenuID("test/bar/update/file"), kOn);
    CMenu* edit = new CMenu(&bar, CString("Edit"), CMenuID("test/bar/update/edit"), kOn);
    new CTextItem(file, CString("Open"), CItemID(), kOn);
    new CTextItem(edit, CString("Copy"), CItemID(), kOn);

    // Only the titles: one message per menu, none per item, no prepare.
    bar.Update(false, true);
    EXPECT_EQ(receiver.AskedItems(), (std::vector<CMenuItem*> { file, edit }));
    EXPECT_TRUE(receiver.prepared.empty());

    receiver.asked.clear();
    bar.Update(true, false);
    // The receiver is prepared once with a null menu before the first real one, then for each menu
    // in the bar's order. Code that handles the preparation has to accept the null.
    EXPECT_EQ(receiver.prepared,
              (std::vector<std::pair<CMenu*, bool>> { { nullptr, true }, { file, true }, { edit, true } }));
    EXPECT_EQ(receiver.asked.size(), 2u) << "the items have no key command";

    // Defaults alone: the items take their default states.
    edit->SetEnabled(false, nullptr, 0);
    bar.Defaults();
    EXPECT_TRUE(edit->IsEnabled());
}

// The bar is never installed: HandleKeyCommand goes through the menus itself and needs no desktop.
// File has only cmd+o and lets cmd+a pass. In Edit the first of the two items with that key takes
// it, and Again gets nothing.
TEST_F(MenuBars, AKeyGoesToTheFirstMenuThatTakesIt)
{
    MenuReceiver receiver;
    CMenuBar bar(&receiver);
    CMenu* file = new CMenu(&bar, CString("File"), CMenuID("test/bar/keys/file"), kOn);
    CMenu* edit = new CMenu(&bar, CString("Edit"), CMenuID("test/bar/keys/edit"), kOn);
    new CCommandItem(file, CString("Open"), CKeyCommand(CString("cmd+o")), CItemID("test/bar/keys/open"), kOn);
    CCommandItem* first
        = new CCommandItem(edit, CString("Select"), CKeyCommand(CString("cmd+a")), CItemID("test/bar/keys/a1"), kOn);
    new CCommandItem(edit, CString("Again"), CKeyCommand(CString("cmd+a")), CItemID("test/bar/keys/a2"), kOn);

    plat::ui::Event event;
    event.type = plat::ui::EventType::KeyDown;
    event.keyCode = plat::ui::kKeyA;
    event.characters = event.charactersIgnoringModifiers = u"a";
    event.modifierFlags = plat::ui::kModifierCommand;
    EXPECT_TRUE(bar.HandleKeyCommand(CKeyboardMessage(event)));
    EXPECT_EQ(receiver.commands, (std::vector<CMenuItem*> { first }));

    event.keyCode = plat::ui::kKeyB;
    event.characters = event.charactersIgnoringModifiers = u"b";
    EXPECT_FALSE(bar.HandleKeyCommand(CKeyboardMessage(event)));
    EXPECT_FALSE(CMenuBar().HandleKeyCommand(CKeyboardMessage(event)));
}

TEST_F(MenuBars, CommandSThroughTheMainMenusKeyEquivalents)
{
    MenuReceiver receiver;
    CMenuBar bar(&receiver);
    CMenu* file = new CMenu(&bar, CString("File"), CMenuID("test/bar/cmds/file"), kOn);
    CCommandItem* save = new CCommandItem(file, CString("Save"), CKeyCommand(CString("cmd+s")), kCmnd_Save, kOn);
    // Installing the bar puts File into the main menu, which is how a key sent to the application
    // gets to Save in this test.
    Desktop().InstallMenuBar(&bar);

    User::pressKey(plat::ui::kKeyS, plat::ui::kModifierCommand);
    // pressKey only queues the key, and DeliverInput passes it to the application. Without it the
    // receiver would have heard nothing yet.
    DeliverInput();
    EXPECT_EQ(receiver.commands, (std::vector<CMenuItem*> { save }));
    // The menu brought itself up to date before it matched the key.
    ASSERT_FALSE(receiver.asked.empty());
    EXPECT_EQ(receiver.asked.front().item, file);

    // A disabled item lets the key go by.
    receiver.commands.clear();
    // Save is made with kOn, so it is enabled unless the receiver objects. The receiver turns it
    // off in the update that comes before the match, which is why the key finds it disabled.
    receiver.onMenu = [&](CMenuMessage const& message) {
        if (message.Item() == save)
            message.SetEnabled(false);
        return true;
    };
    User::pressKey(plat::ui::kKeyS, plat::ui::kModifierCommand);
    DeliverInput();
    EXPECT_TRUE(receiver.commands.empty());
}

TEST_F(MenuBars, AMenuRemovedAndDeletedLeavesNothingThatReachesIt)
{
    MenuReceiver receiver;
    CMenuBar bar(&receiver);
    CMenu* file = new CMenu(&bar, CString("File"), CMenuID("test/bar/gone/file"), kOn);
    new CCommandItem(file, CString("Save"), CKeyCommand(CString("cmd+s")), CItemID("test/bar/gone/save"), kOn);
    Desktop().InstallMenuBar(&bar);
    std::shared_ptr<plat::ui::Menu> const platform = bar.GetOSBar();
    // The shared pointer keeps the platform menu alive after its CMenu is deleted, so the calls
    // below can still be made on it.
    std::shared_ptr<STRAVELLCocoaMenu> const formerMenu = file->GetSharedOSMenu();

    delete bar.Remove(file);
    EXPECT_EQ(platform->numberOfItems(), 0);

    // The former menu opened, and its key typed: nothing reaches the freed
    // menu or its item.
    User::dismissMenu();
    plat::ui::Menu::popUpContextMenu(*formerMenu, plat::ui::Event(), nullptr);
    User::pressKey(plat::ui::kKeyS, plat::ui::kModifierCommand);
    DeliverInput();
    // The key goes once through the application and once straight to the former menu, which is no
    // longer in the main menu. Only this second call could find an item that was still linked
    // there.
    EXPECT_TRUE(formerMenu->performKeyEquivalent([] {
        plat::ui::Event key;
        key.type = plat::ui::EventType::KeyDown;
        key.characters = key.charactersIgnoringModifiers = u"s";
        key.modifierFlags = plat::ui::kModifierCommand;
        return key;
    }()) == false);
    // No questions matters as much as no commands: opening the menu or matching a key would
    // normally ask the receiver first, by way of the deleted menu.
    EXPECT_TRUE(receiver.asked.empty());
    EXPECT_TRUE(receiver.commands.empty());
}

// Keeps what the application's delegate hears.
class QuitDelegate : public plat::ui::ApplicationDelegate {
public:
    void handleApplicationQuit() override { ++quits; }
    int quits = 0;
};

TEST_F(MenuBars, TheApplicationMenuHasItsFixedEntriesBelowTheProgramsOwn)
{
    MenuReceiver receiver;
    CMenuBar bar(&receiver);
    CAppleMenu* apple = new CAppleMenu(&bar, kMenu_Apple);
    STRAVELLCocoaMenu& platform = *apple->GetOSMenu();
    EXPECT_EQ(Application::shared().appleMenu().get(), &platform);
    EXPECT_TRUE(platform.autoenablesItems());
    EXPECT_EQ(apple->GetAppleItems()->ID(), kItem_AppleItems);
    EXPECT_EQ(apple->ItemTotal(), 0u);
    EXPECT_FALSE(apple->IsEnabled());

    // These live on the stack and are destroyed before the bar, so the menu must not delete them
    // and must be gone before they are. Hence the removal of apple at the end.
    CCommandItem about(CString("About"), kCmnd_About, kOn);
    CCommandItem preferences(CString("Preferences..."), kCmnd_Preferences, kOn);
    apple->Append(&about);
    apple->Append(&preferences);

    // The program is the test's executable.
    std::u16string const name = u"windows_test";
    std::vector<std::u16string> const expected { u"About",     u"Preferences...", u"-",
                                                 u"Services",  u"-",              u"Hide " + name,
                                                 u"Hide Others", u"Show All",     u"-",
                                                 u"Quit " + name };
    // Positions count the separators too, so after the program's two items Services is at 3, Hide
    // at 5, Show All at 7 and Quit at 9. Another item added above would shift them all.
    EXPECT_EQ(TitlesOf(platform), expected);
    EXPECT_EQ(platform.itemAtIndex(3)->submenu(), Application::shared().servicesMenu().get());
    EXPECT_EQ(platform.itemAtIndex(5)->keyEquivalent(), u"h");
    EXPECT_EQ(platform.itemAtIndex(6)->keyEquivalentModifierMask(), 0x180000u);
    EXPECT_EQ(platform.itemAtIndex(9)->keyEquivalent(), u"q");
    EXPECT_EQ(apple->LocateItemByPos(0), apple->GetAppleItems()) << "the place-holder stands for every position";

    // The fixed entries act on the application.
    QuitDelegate delegate;
    Application::shared().setDelegate(&delegate);
    platform.performActionForItemAtIndex(9);
    EXPECT_EQ(delegate.quits, 1);
    // Hide comes before Show All, so the second check sees a real change and the application is
    // not left hidden for later tests.
    platform.performActionForItemAtIndex(5);
    EXPECT_TRUE(Application::shared().isHidden());
    platform.performActionForItemAtIndex(7);
    EXPECT_FALSE(Application::shared().isHidden());
    // The delegate is a local object while the application lives on, so the pointer has to be
    // taken back before the test ends.
    Application::shared().setDelegate(nullptr);

    // The program's items are its own: the menu lets them go undeleted.
    delete bar.Remove(apple);
    EXPECT_EQ(about.GetGroup(), nullptr);
    EXPECT_EQ(preferences.GetMenu(), nullptr);
}

} // namespace
} // namespace Dravon
