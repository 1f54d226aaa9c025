/*
 * Builds trees of groups and items, then compares what the platform menu holds with what the tree
 * reports about itself. Update messages and commands go to a MenuReceiver, which records them and
 * can answer through onMenu or onCommand. The popup tests script the user's choice before calling
 * Popup, because the choice is used up while that call runs. CMenu::gPopup,
 * CMenu::gOpenedMenuCount and the current tip are shared by all menus, so these tests also check
 * that a popup leaves them as it should, even when it fails.
 */
#include "windows/CMenu.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CReporter.h"
#include "core/PlatformGeometry.h"
#include "plat/testing/Loop.h"
#include "plat/testing/Menus.h"
#include "plat/testing/User.h"
#include "support/Text.h"
#include "views/CView.h"
#include "windows/CCommandItem.h"
#include "windows/CMenuBar.h"
#include "windows/CMouseState.h"
#include "windows/CSeparatorItem.h"
#include "windows/CTextItem.h"
#include "windows/CTip.h"
#include "windows/EventIDs.h"
#include "windows/MenuFixtures.h"
#include "windows/STRAVELLCocoaMenu.h"

namespace Dravon {
namespace {

using plat::testing::User;
using test::EntriesOf;
using test::Entry;
using test::MenuReceiver;
using test::TitlesOf;

// kEnabled is the state an item starts with; kEnabledByDefault is the one an update pass gives
// when no handler answers. With both set, an item stays enabled through Update.
constexpr unsigned int kOn = CMenuItem::kEnabled | CMenuItem::kEnabledByDefault;

CMenuID MenuID(char const* name) { return CMenuID(name); }

// A text item of that title, enabled and enabled by default.
CTextItem* Item(CGroupItem* group, char const* title, unsigned int flags = kOn)
{
    // The constructor files the item into the group, so callers may drop the returned pointer.
    return new CTextItem(group, CString(title), CItemID(), flags);
}

// Positions count platform entries depth first. A group has no entry of its own: its position is
// that of its first entry, and its children's entries follow in line with those of its siblings.
TEST(CGroupItem, EntriesTakeTheirPlacesFromTheTree)
{
    CMenu menu(CString("Edit"), MenuID("test/menu/tree"), kOn);
    // A group of three items and a nested group of two, built apart and
    // installed as a whole.
    auto* group = new CGroupItem(CItemID("test/menu/tree/group"));
    CTextItem* a = Item(group, "a");
    Item(group, "b");
    Item(group, "c");
    auto* nested = new CGroupItem(group, CItemID());
    Item(nested, "x");
    CTextItem* y = new CTextItem(nested, CString("y"), CItemID("test/menu/tree/y"), kOn);
    // Until the group is installed it has no menu, so building it leaves the platform menu empty.
    EXPECT_EQ(group->GetMenu(), nullptr);
    // ItemTotal counts entries through nested groups (a, b, c, x, y), while ItemCount counts
    // direct children (a, b, c and the nested group).
    EXPECT_EQ(group->ItemTotal(), 5u);
    EXPECT_EQ(group->ItemCount(), 4u);
    EXPECT_EQ(menu.GetOSMenu()->numberOfItems(), 0);

    Item(&menu, "first");
    menu.Append(group);
    EXPECT_EQ(TitlesOf(*menu.GetOSMenu()), (std::vector<std::u16string> { u"first", u"a", u"b", u"c", u"x", u"y" }));
    // "first" takes 0, a to c take 1 to 3, x takes 4 and y takes 5.
    EXPECT_EQ(y->GetPosition(), 5u);

    // An item inserted before the nested group lands at index 3 of the
    // group's part; what follows moves on.
    CTextItem* inserted = new CTextItem(CString("new"), CItemID(), kOn);
    group->Insert(3, inserted);
    // The group starts at 1, after "first". The three children before the new item have one entry
    // each, so child index 3 is also entry offset 3, giving position 4.
    EXPECT_EQ(inserted->GetPosition(), group->GetPosition() + 3);
    EXPECT_EQ(TitlesOf(*menu.GetOSMenu()),
              (std::vector<std::u16string> { u"first", u"a", u"b", u"c", u"new", u"x", u"y" }));
    EXPECT_EQ(y->GetPosition(), 6u);
    // The nested group reports the position of x, which the insertion moved from 4 to 5.
    EXPECT_EQ(nested->GetPosition(), 5u);
    EXPECT_EQ(menu.LocateItemByPos(4), inserted);
    // Seven entries fill positions 0 to 6, so 7 is the first position that finds nothing.
    EXPECT_EQ(menu.LocateItemByPos(7), nullptr);
    EXPECT_EQ(menu.LocateItem(CItemID("test/menu/tree/y")), y);
    // The search by ID also finds groups, though they have no entry in the platform menu.
    EXPECT_EQ(menu.LocateItem(CItemID("test/menu/tree/group")), group);
    EXPECT_EQ(y->GetMenu(), &menu);
    // An item given no receiver of its own reports that of the menu it sits in.
    EXPECT_EQ(y->GetReceiver(), menu.GetReceiver());

    // Insertion past the end appends; removal takes the entries out and
    // hands the item back.
    CTextItem* last = new CTextItem(CString("last"), CItemID(), kOn);
    group->Insert(99, last);
    // The children were a, b, c, "new" and the nested group, so index 99 is brought down to 5.
    EXPECT_EQ(group->IndexOf(last), 5u);
    EXPECT_EQ(group->Remove(nested), nested);
    EXPECT_EQ(nested->GetGroup(), nullptr);
    EXPECT_EQ(TitlesOf(*menu.GetOSMenu()), (std::vector<std::u16string> { u"first", u"a", u"b", u"c", u"new", u"last" }));
    // Items deeper in a removed group lose their menu too, not only the group itself.
    EXPECT_EQ(y->GetMenu(), nullptr);
    // Remove handed the group back, so the test has to delete it. y is not used after this point.
    delete nested;

    EXPECT_EQ(group->Remove(nullptr), nullptr);
    // An item that is not a child of the group is refused with null, as is a null item.
    EXPECT_EQ(group->Remove(&menu), nullptr);
    // Five children are left (a, b, c, "new", "last"), so index 5 is one past the end.
    EXPECT_EQ(group->RemoveIndex(5), nullptr);
    // A failed search gives the number of children, not a negative value, so a caller has to
    // compare the result with ItemCount.
    EXPECT_EQ(group->IndexOf(nullptr), 5u);
    // OffsetTo counts the entries before the item: a, b, c and "new". For an item it does not
    // find, it gives the group's whole number of entries, 5.
    EXPECT_EQ(group->OffsetTo(last), 4u);
    EXPECT_EQ(group->OffsetTo(nullptr), 5u);
    // Unlike Remove, this hands nothing back, and a must not be used afterwards.
    group->DisposeItem(a);
    EXPECT_EQ(TitlesOf(*menu.GetOSMenu()), (std::vector<std::u16string> { u"first", u"b", u"c", u"new", u"last" }));

    // An item moved into another group leaves its first one.
    menu.Prepend(last);
    EXPECT_EQ(TitlesOf(*menu.GetOSMenu()), (std::vector<std::u16string> { u"last", u"first", u"b", u"c", u"new" }));
    // Prepend took "last" out of the group without a call to Remove, leaving b, c and "new".
    EXPECT_EQ(group->ItemCount(), 3u);

    // A deleted item leaves its menu.
    delete inserted;
    EXPECT_EQ(TitlesOf(*menu.GetOSMenu()), (std::vector<std::u16string> { u"last", u"first", u"b", u"c" }));
}

// Update's first argument limits the pass to items with a key command, its second to menus. The
// receiver's record is cleared between passes so that each check sees one pass alone.
TEST(CMenu, UpdatePassesAskTheMenuThenEachItem)
{
    MenuReceiver receiver;
    CMenu menu(&receiver, CString("File"), MenuID("test/menu/update"), kOn);
    CTextItem* open = Item(&menu, "Open");
    new CSeparatorItem(&menu);
    auto* group = new CGroupItem(&menu, CItemID());
    CTextItem* save = new CTextItem(group, CString("Save"), CKeyCommand(CString("cmd+s")), CItemID(), kOn);
    CTextItem* print = Item(group, "Print");

    menu.Update(false, false);
    EXPECT_EQ(receiver.prepared, (std::vector<std::pair<CMenu*, bool>> { { &menu, false } }));
    // The separator and the group are passed over; only the menu and the text items are asked.
    EXPECT_EQ(receiver.AskedItems(), (std::vector<CMenuItem*> { &menu, open, save, print }));
    std::vector<unsigned int> indexes;
    for (MenuReceiver::Asked const& asked : receiver.asked) {
        EXPECT_EQ(asked.menu, &menu);
        indexes.push_back(asked.index);
    }
    // The first 0 is the menu's own, the second that of Open. The separator holds position 1
    // without being asked, so Save is 2 and Print 3.
    EXPECT_EQ(indexes, (std::vector<unsigned int> { 0, 0, 2, 3 }));
    EXPECT_EQ(receiver.asked[2].id, save->ID());

    // Only the menu answers when only menus update; the positions still
    // pass every entry.
    receiver.asked.clear();
    receiver.prepared.clear();
    menu.Update(false, true);
    // A pass over menus only also leaves out the prepare message that a full pass sends first.
    EXPECT_TRUE(receiver.prepared.empty());
    EXPECT_EQ(receiver.AskedItems(), (std::vector<CMenuItem*> { &menu }));
    // UpdateAt returns the position after the last entry it passed: starting at 0, the four
    // entries lead to 4, although their items were not asked.
    EXPECT_EQ(menu.UpdateAt(&receiver, &menu, 0, false, true), 4u);

    // Before a key is matched, items without a key command sit it out.
    receiver.asked.clear();
    menu.Update(true, false);
    EXPECT_EQ(receiver.AskedItems(), (std::vector<CMenuItem*> { &menu, save }));
    EXPECT_TRUE(receiver.asked[1].keysOnly);

    // A menu that does not update sends nothing but lets its items ask.
    receiver.asked.clear();
    menu.SetDoesUpdate(false);
    menu.Update(false, false);
    EXPECT_EQ(receiver.AskedItems(), (std::vector<CMenuItem*> { open, save, print }));
}

// A handler that returns true has decided the state, and the default is then not applied. One that
// returns false leaves the decision to kEnabledByDefault, unless kNoDefaults is set.
TEST(CMenu, AHandlerThatSetsTheMenusStateSkipsItsDefault)
{
    struct Row {
        char const* name;
        unsigned int flags;
        int handlerSets; // -1: the handler leaves the menu alone
        bool enabled;
    };
    // Each row starts from the opposite of the state it expects, except the last one, so the
    // result can only come from the default or the handler. In the last, kEnabledByDefault is
    // missing and a default would disable the menu; kNoDefaults keeps it enabled.
    Row const rows[] = {
        { "no handler, enabled by default", CMenuItem::kEnabledByDefault, -1, true },
        { "no handler, disabled by default", CMenuItem::kEnabled, -1, false },
        { "handler enables against the default", 0, 1, true },
        { "handler disables against the default", kOn, 0, false },
        { "no defaults keep the state", CMenuItem::kEnabled | CMenuItem::kNoDefaults, -1, true },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        MenuReceiver receiver;
        CMenu menu(&receiver, CString("View"), MenuID("test/menu/defaults"), row.flags);
        receiver.onMenu = [&](CMenuMessage const& message) {
            if (message.Item() != &menu || row.handlerSets < 0)
                return false;
            message.SetEnabled(row.handlerSets == 1);
            return true;
        };
        menu.Update(false, false);
        EXPECT_EQ(menu.IsEnabled(), row.enabled);
    }
}

TEST(CMenu, WithoutAReceiverItemsTakeTheirDefaults)
{
    // The cast picks the constructor that takes a receiver. With flags of 0 the menu starts
    // disabled and is disabled by default, so the pass cannot enable it.
    CMenu menu(static_cast<CMessenger*>(nullptr), CString("Edit"), MenuID("test/menu/noreceiver"), 0);
    // No bullseye and no process: nobody receives the messages.
    ASSERT_EQ(CMessenger::Bullseye(), nullptr);
    // The item starts disabled and checked, and its text is changed before the pass. One update
    // then puts back all three: enabled from its flag, unchecked, and the title it was built with.
    CTextItem* item = Item(&menu, "Cut", CMenuItem::kEnabledByDefault | CMenuItem::kChecked);
    item->SetText(CString("Cut All"), nullptr, 0);
    menu.Update(false, false);
    EXPECT_TRUE(item->IsEnabled());
    EXPECT_FALSE(item->IsChecked());
    EXPECT_EQ(test::Text(item->GetText()), "Cut");
    // The item's own state reaches its entry; the menu stays disabled.
    EXPECT_FALSE(menu.IsEnabled());
    EXPECT_EQ(EntriesOf(*menu.GetOSMenu()), (std::vector<Entry> { { u"Cut", true, false } }));
}

// Disabling the menu disables its entries in the platform menu while each item keeps its own
// state, from which the entries are set again on enabling.
TEST(CMenu, DisablingAndEnablingGivesEachEntryItsOwnStateBack)
{
    CMenu menu(CString("Edit"), MenuID("test/menu/enabling"), kOn);
    // Built with flags of 0, this item is disabled on its own account, so enabling the menu must
    // not switch its entry on.
    Item(&menu, "Undo", 0);
    new CSeparatorItem(&menu);
    Item(&menu, "Copy");

    EXPECT_EQ(EntriesOf(*menu.GetOSMenu()),
              (std::vector<Entry> { { u"Undo", false, false }, { u"-", false, false }, { u"Copy", true, false } }));
    menu.SetEnabled(false, nullptr, 0);
    EXPECT_EQ(EntriesOf(*menu.GetOSMenu()),
              (std::vector<Entry> { { u"Undo", false, false }, { u"-", false, false }, { u"Copy", false, false } }));
    menu.SetEnabled(true, nullptr, 0);
    EXPECT_EQ(EntriesOf(*menu.GetOSMenu()),
              (std::vector<Entry> { { u"Undo", false, false }, { u"-", false, false }, { u"Copy", true, false } }));
}

// Each title is tried twice, through the constructor and through SetText, which have to show the
// same text.
TEST(CMenu, TitlesReachThePlatformMenuLocalisedAndWithoutAcceleratorMarks)
{
    struct Row {
        char const* name;
        CString title;
        unsigned int flags;
        std::u16string shown;
    };
    // An empty title is shown as one space, and a localised one as the text after the equals sign.
    // kKeepAccelerators keeps the ampersand that is otherwise taken out.
    Row const rows[] = {
        { "plain", CString("File"), 0, u"File" },
        { "empty", CString(), 0, u" " },
        { "accelerator mark", CString("&File"), 0, u"File" },
        { "accelerator kept", CString("&File"), CMenuItem::kKeepAccelerators, u"&File" },
        { "localised", CString("$$$/Test/Menu/Title=Window"), 0, u"Window" },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CMenu menu(row.title, MenuID("test/menu/titles"), row.flags);
        EXPECT_EQ(menu.GetOSMenu()->title(), row.shown);
        // Going through another title first makes the next call a real change, so the check cannot
        // pass on what the constructor left behind.
        menu.SetText(CString("Other"), nullptr, 0);
        menu.SetText(row.title, nullptr, 0);
        EXPECT_EQ(menu.GetOSMenu()->title(), row.shown);
    }

    // The application menu's title never reaches the platform menu.
    CMenu menu(CString("Before"), MenuID("test/menu/titles"), 0);
    // The menu's own text does become this single character; only the platform menu keeps the
    // title from before.
    menu.SetText(CString(0x14u), nullptr, 0);
    EXPECT_EQ(menu.GetText().Count(), 1u);
    EXPECT_EQ(menu.GetOSMenu()->title(), u"Before");
}

// DoesUpdate and UsesDefaults are the inverse of the stored kMenuNoUpdate and kMenuNoDefaults, so
// switching either on has to clear a flag.
TEST(CMenu, FlagsFromTheConstructionWord)
{
    CMenu all(CString(), MenuID("test/menu/flags"), 0x7F);
    EXPECT_EQ(all.GetMenuFlags().Get(), CMenu::kMenuNoUpdate | CMenu::kMenuNoDefaults | CMenu::kMenuEnabled
                                            | CMenu::kMenuEnabledByDefault | CMenu::kMenuKeepAccelerators
                                            | CMenu::kMenuEnabledSet);
    EXPECT_FALSE(all.DoesUpdate());
    EXPECT_FALSE(all.UsesDefaults());
    EXPECT_TRUE(all.IsEnabledByDefault());
    all.SetDoesUpdate(true);
    all.SetUsesDefaults(true);
    all.SetEnabledByDefault(false);
    EXPECT_TRUE(all.DoesUpdate());
    EXPECT_TRUE(all.UsesDefaults());
    EXPECT_FALSE(all.IsEnabledByDefault());
    EXPECT_FALSE(all.IsChecked());
    EXPECT_EQ(all.GetMenuID().Value(), MenuID("test/menu/flags").Value());
    // The search for a menu starts with the menu it is called on, so it can find itself.
    EXPECT_EQ(all.LocateMenu(MenuID("test/menu/flags")), &all);
}

// Pops a menu up at a click, with the scripted choice.
class Popups : public testing::Test {
protected:
    // The position is in screen points with y growing downwards, the system in which the popup's
    // offset below the click is counted.
    static CMouseClick ClickAt(double x, double y) { return CMouseClick(CPointD(x, y), CKeyboardMod(), 1.0, kID_PrimaryButton); }
};

// The receiver passed to Popup stands in for the menu's own while the popup runs, for the update
// as well as for the command, and is then taken out again.
TEST_F(Popups, TheChosenCommandReachesTheReceiver)
{
    MenuReceiver owner;
    MenuReceiver receiver;
    CMenu menu(&owner, CString("Context"), MenuID("test/menu/popup"), kOn);
    CCommandItem* cut = new CCommandItem(&menu, CString("Cut"), CItemID("test/menu/popup/cut"), kOn);
    new CCommandItem(&menu, CString("Copy"), CItemID("test/menu/popup/copy"), kOn);
    int openedDuringUpdate = -1;
    // Asked during the update pass, this notes how many menus are open at that moment. It returns
    // false so that the items still get their defaults.
    receiver.onMenu = [&](CMenuMessage const&) {
        openedDuringUpdate = CMenu::gOpenedMenuCount;
        return false;
    };

    // The choice has to be scripted before Popup, which returns only after the menu has closed and
    // its command has been sent.
    User::chooseMenuEntry(0);
    menu.Popup(&receiver, ClickAt(200, 100), 0.0, 0.0, nullptr);
    EXPECT_EQ(receiver.commands, (std::vector<CMenuItem*> { cut }));
    EXPECT_TRUE(owner.commands.empty());
    EXPECT_EQ(menu.GetReceiver(), &owner) << "the menu's own receiver comes back";
    EXPECT_EQ(CMenu::gPopup, nullptr);
    EXPECT_EQ(CMenu::gOpenedMenuCount, 0);
    EXPECT_EQ(openedDuringUpdate, 0) << "the update runs before the menu opens";

    // The menu opens 4 points below the click; without a window, on the
    // screen.
    std::vector<plat::testing::OpenedMenu> const opened = plat::testing::Menus::opened();
    // Stops the test here if nothing was opened, since the checks below read the first element.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].location, TranslateScreenCPointToCG(CPointD(200, 104)));
    EXPECT_EQ(opened[0].windowNumber, 0);

    // Dismissed, nothing is sent.
    User::dismissMenu();
    menu.Popup(&receiver, ClickAt(200, 100), 0.0, 0.0, nullptr);
    // The one command is still that of the first popup.
    EXPECT_EQ(receiver.commands.size(), 1u);
}

// Whatever the user then does with the menu, its opening clears the tip
// that was current.
TEST_F(Popups, OpeningAMenuClearsTheCurrentTip)
{
    MenuReceiver receiver;
    CMenu menu(CString("Context"), MenuID("test/menu/tip"), kOn);
    new CCommandItem(&menu, CString("Cut"), CItemID("test/menu/tip/cut"), kOn);
    CView view(nullptr, nullptr, CRectL(0, 0, 100, 100), 0, 0, 0, 0, CObjID());
    // Dismissal comes first and the choice second, so the single command counted at the end
    // belongs to the second round.
    for (bool const choose : {false, true}) {
        SCOPED_TRACE(choose ? "an entry chosen" : "dismissed");
        CTip tip(view, CString("Tip"), 0);
        CTip::SetCurrentTip(&tip);
        // Without this, the check for null after the popup would also pass if the tip had never
        // become current.
        ASSERT_EQ(CTip::GetCurrentTip(), &tip);
        choose ? User::chooseMenuEntry(0) : User::dismissMenu();
        menu.Popup(&receiver, ClickAt(10, 10), 0.0, 0.0, nullptr);
        EXPECT_EQ(CTip::GetCurrentTip(), nullptr);
    }
    EXPECT_EQ(receiver.commands.size(), 1u);
}

// The command is sent while the outer Popup call is still running, so the handler can open a
// second popup from within the first. Each call has to put back the gPopup it found, not simply
// set it to null.
TEST_F(Popups, ANestedPopupPutsTheOuterOneBack)
{
    MenuReceiver receiver;
    CMenu outer(CString("Outer"), MenuID("test/menu/outer"), kOn);
    CMenu inner(CString("Inner"), MenuID("test/menu/inner"), kOn);
    new CCommandItem(&outer, CString("Open inner"), CItemID("test/menu/outer/open"), kOn);
    new CCommandItem(&inner, CString("Inner item"), CItemID("test/menu/inner/item"), kOn);
    std::vector<CMenu*> popups;
    std::vector<int> opened;
    receiver.onCommand = [&](CCommandMessage const& message) {
        // The handler runs once for each menu. It sees the outer menu first, then the inner one
        // from within the nested call; the line after inner.Popup notes that the outer one is
        // back.
        popups.push_back(CMenu::gPopup);
        opened.push_back(CMenu::gOpenedMenuCount);
        if (message.ID() == CItemID("test/menu/outer/open")) {
            inner.Popup(&receiver, ClickAt(10, 10), 0.0, 0.0, nullptr);
            popups.push_back(CMenu::gPopup);
        }
        return true;
    };

    // Two choices are queued: the outer popup uses the first, the inner one the second.
    User::chooseMenuEntry(0);
    User::chooseMenuEntry(0);
    outer.Popup(&receiver, ClickAt(10, 10), 0.0, 0.0, nullptr);
    EXPECT_EQ(popups, (std::vector<CMenu*> { &outer, &inner, &outer }));
    EXPECT_EQ(opened, (std::vector<int> { 0, 0 })) << "entries act once their menus have closed";
    EXPECT_EQ(CMenu::gPopup, nullptr);
}

namespace {
// RecordAlert is a free function with nothing of its own to write to, so it stores here. The test
// that uses it clears the list first.
std::vector<std::string> gAlerts;
void RecordAlert(CString const& message, CString const&, CString const&) { gAlerts.push_back(test::Text(message)); }
} // namespace

// An exception thrown by the command ends inside Popup, which shows it as an alert and still puts
// gPopup back.
TEST_F(Popups, AFailureOfTheChosenEntryIsReportedAndGoesNoFurther)
{
    gAlerts.clear();
    // The runner is shared by the whole program, so the previous one is kept and put back before
    // the results are checked.
    CReporter::AlertRunner const previous = CReporter::SetAlertRunner(&RecordAlert);
    MenuReceiver receiver;
    // The return type is spelled out because the body only throws; it would otherwise be deduced
    // as void.
    receiver.onCommand = [](CCommandMessage const&) -> bool { throw CError("", "The entry failed.", false, true); };
    CMenu menu(CString("Context"), MenuID("test/menu/failing"), kOn);
    new CCommandItem(&menu, CString("Fail"), CItemID("test/menu/failing/item"), kOn);

    User::chooseMenuEntry(0);
    EXPECT_NO_THROW(menu.Popup(&receiver, ClickAt(10, 10), 0.0, 0.0, nullptr));
    CReporter::SetAlertRunner(previous);
    EXPECT_EQ(gAlerts, (std::vector<std::string> { "The entry failed." }));
    EXPECT_EQ(CMenu::gPopup, nullptr);
}

// The handler deletes the menu while its Popup call is still on the stack, so once the command is
// sent Popup must not touch the menu's members. The menu is on the heap to make that possible.
TEST_F(Popups, AMenuDeletedByItsChosenEntryIsLeftAlone)
{
    MenuReceiver receiver;
    auto* menu = new CMenu(CString("Context"), MenuID("test/menu/selfdelete"), kOn);
    new CCommandItem(menu, CString("Delete"), CItemID("test/menu/selfdelete/item"), kOn);
    receiver.onCommand = [&](CCommandMessage const&) {
        delete menu;
        // Setting the pointer to null lets the check after Popup prove that the handler ran.
        menu = nullptr;
        return true;
    };
    User::chooseMenuEntry(0);
    menu->Popup(&receiver, ClickAt(10, 10), 0.0, 0.0, nullptr);
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(CMenu::gPopup, nullptr);
}

// Unlike a failure in the chosen command, one in the loop that tracks the menu does leave Popup as
// an exception. The receiver, gPopup and the count of open menus have to be put back on that way
// out too.
TEST_F(Popups, AFailingPopupPutsTheReceiverAndThePopupBack)
{
    MenuReceiver owner;
    MenuReceiver receiver;
    CMenu menu(&owner, CString("Context"), MenuID("test/menu/nochoice"), kOn);
    new CCommandItem(&menu, CString("Cut"), CItemID("test/menu/nochoice/cut"), kOn);
    // No choice in the script: the stand-in fails the loop.
    EXPECT_ANY_THROW(menu.Popup(&receiver, ClickAt(10, 10), 0.0, 0.0, nullptr));
    EXPECT_EQ(menu.GetReceiver(), &owner);
    EXPECT_EQ(CMenu::gPopup, nullptr);
    EXPECT_EQ(CMenu::gOpenedMenuCount, 0);
    // Keeps the failed loop from carrying over into the next test.
    plat::testing::Loop::reset();
}

TEST(CMenu, ThePlatformMenuOutlivingItsMenuReachesNothing)
{
    MenuReceiver receiver;
    auto* menu = new CMenu(&receiver, CString("Gone"), MenuID("test/menu/gone"), kOn);
    new CCommandItem(menu, CString("Save"), CKeyCommand(CString("cmd+s")), CItemID("test/menu/gone/save"), kOn);
    // This second owner keeps the platform menu alive after the CMenu is deleted.
    std::shared_ptr<STRAVELLCocoaMenu> const kept = menu->GetSharedOSMenu();
    delete menu;

    // The deleted menu has cut the link back to itself and taken its entries out, so the platform
    // menu holds no dangling pointer.
    EXPECT_EQ(kept->menu(), nullptr);
    EXPECT_EQ(kept->numberOfItems(), 0);
    plat::ui::Event key;
    key.type = plat::ui::EventType::KeyDown;
    key.characters = key.charactersIgnoringModifiers = u"s";
    key.modifierFlags = plat::ui::kModifierCommand;
    // Command-S is the key command of the item that was in the menu, so the key would have matched
    // before the deletion.
    EXPECT_FALSE(kept->performKeyEquivalent(key));
    User::dismissMenu();
    // Opening the orphaned platform menu must neither count as an open menu nor send an update to
    // the receiver.
    plat::ui::Menu::popUpContextMenu(*kept, plat::ui::Event(), nullptr);
    EXPECT_EQ(CMenu::gOpenedMenuCount, 0);
    EXPECT_TRUE(receiver.asked.empty());
    EXPECT_TRUE(receiver.commands.empty());
}

} // namespace
} // namespace Dravon
