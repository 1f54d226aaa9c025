/*
 * Checks that menu items and their platform entries stay in step. Building an item with a menu
 * gives that menu an entry, and the text, key command, state and icon of the item show up there.
 * In the other direction, a chosen entry or a matching key goes through the item to the menu's
 * receiver, where MenuReceiver records it and can answer through onMenu or onCommand. The link
 * from entry to item has to be cut when the item is removed or deleted, since the platform can
 * hold an entry longer than the item lives.
 */
#include "windows/CTextItem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/CIcon.h"
#include "graphics/CIconSet.h"
#include "graphics/CMaskIcon.h"
#include "pixels/CMemoryPixmap.h"
#include "plat/font/Font.h"
#include "plat/theme/IconRef.h"
#include "plat/ui/Event.h"
#include "plat/ui/KeyCodes.h"
#include "support/Text.h"
#include "windows/CCommandItem.h"
#include "windows/CIconCommandItem.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMenuSelection.h"
#include "windows/CMenu.h"
#include "windows/CSeparatorItem.h"
#include "windows/MenuFixtures.h"
#include "windows/STRAVELLCocoaMenu.h"
#include "windows/STRAVELLCocoaMenuItem.h"

namespace Dravon {
namespace {

using test::EntriesOf;
using test::Entry;
using test::MenuReceiver;

// Enabled now and also after an update: without kEnabledByDefault, an update in which no handler
// sets the state would disable the item, as happens to "Plain" in the update test.
constexpr unsigned int kOn = CMenuItem::kEnabled | CMenuItem::kEnabledByDefault;

// The index must name an existing entry, because the result is dereferenced unchecked. The
// reference alone does not keep the entry alive; a test that needs it longer takes
// shared_from_this().
plat::ui::MenuItem& EntryAt(CMenu& menu, int index) { return *menu.GetOSMenu()->itemAtIndex(index); }

TEST(CTextItem, TheEntryShowsTheTextWithoutAcceleratorMarksUnlessTheyAreKept)
{
    struct Row {
        char const* name;
        char const* text;
        unsigned int flags;
        std::u16string shown;
    };
    // In the last row two steps follow each other: the key is resolved to "Re&vert", then the mark
    // is dropped, which leaves "Revert".
    Row const rows[] = {
        { "marks stripped", "Save &As", kOn, u"Save As" },
        { "marks kept", "Save &As", kOn | CMenuItem::kKeepAccelerators, u"Save &As" },
        { "localised", "$$$/Test/Item/Revert=Re&vert", kOn, u"Revert" },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CMenu menu(CString("File"), CMenuID("test/item/menu"), kOn);
        CTextItem* item = new CTextItem(&menu, CString(row.text), CItemID(), row.flags);
        EXPECT_EQ(EntryAt(menu, 0).title(), row.shown);
        // The item keeps its marks; a new text reaches the entry the same way.
        EXPECT_NE(test::Text(item->GetText()).find('&'), std::string::npos);
        // The flag given at construction still decides here: the same new text shows as "Save
        // &Copy" with kKeepAccelerators and as "Save Copy" without it.
        item->SetText(CString("Save &Copy"), nullptr, 0);
        EXPECT_EQ(EntryAt(menu, 0).title(),
                  row.flags & CMenuItem::kKeepAccelerators ? u"Save &Copy" : u"Save Copy");
        // SetText changes the current text alone. The default stays the text of construction,
        // which is what an update returns to when no handler sets one.
        EXPECT_EQ(test::Text(item->GetDefaultText()), test::Text(CString(row.text).ConvertYarlet()));
    }
}

TEST(CTextItem, AKeyCommandBecomesTheEntrysKeyEquivalent)
{
    using plat::ui::kModifierCommand, plat::ui::kModifierControl, plat::ui::kModifierFunction,
        plat::ui::kModifierOption, plat::ui::kModifierShift;
    struct Row {
        char const* command;
        std::u16string key;
        plat::ui::ModifierFlags mask;
    };
    // Shift travels in the mask and the key stays lower case, so cmd+shift+z gives "z" and not
    // "Z". An arrow has no letter and is given as the control character 0x1c.
    Row const rows[] = {
        { "cmd+s", u"s", kModifierCommand },
        { "ctrl+left", u"\x1c", kModifierControl },
        { "cmd+shift+z", u"z", kModifierCommand | kModifierShift },
        { "cmd+opt+h", u"h", kModifierCommand | kModifierOption },
        { "", u"", kModifierCommand }, // none: the entry keeps the platform's default mask
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.command);
        CMenu menu(CString("Keys"), CMenuID("test/item/keys"), kOn);
        new CTextItem(&menu, CString("Item"), CKeyCommand(CString(row.command)), CItemID(), kOn);
        EXPECT_EQ(EntryAt(menu, 0).keyEquivalent(), row.key);
        EXPECT_EQ(EntryAt(menu, 0).keyEquivalentModifierMask(), row.mask);
        // Matters most for the arrow row: the key alone must select the arrow, without the
        // function modifier in the mask.
        EXPECT_EQ(EntryAt(menu, 0).keyEquivalentModifierMask() & kModifierFunction, 0u);
    }
}

TEST(CTextItem, UpdatesFallBackToTheDefaultsOfWhatNoHandlerSet)
{
    MenuReceiver receiver;
    CMenu menu(&receiver, CString("Edit"), CMenuID("test/item/update"), kOn);
    // Starts neither enabled nor checked but has both defaults, so the update has to turn both on.
    // "Plain" below is the reverse: it starts with both and has no defaults, so the update turns
    // both off.
    CTextItem* undo = new CTextItem(&menu, CString("Undo"), CKeyCommand(CString("cmd+z")), CItemID("test/item/undo"),
                                    CMenuItem::kEnabledByDefault | CMenuItem::kCheckedByDefault);
    CTextItem* plain = new CTextItem(&menu, CString("Plain"), CItemID("test/item/plain"),
                                     CMenuItem::kChecked | CMenuItem::kEnabled);
    // With kNoDefaults the update leaves the state as it was: still checked, still disabled.
    CTextItem* fixed = new CTextItem(&menu, CString("Fixed"), CItemID("test/item/fixed"),
                                     CMenuItem::kNoDefaults | CMenuItem::kChecked);
    // The handler claims each message but sets a text for "Undo" alone. Returning true does not
    // count as setting the rest, so enabled and checked still come from the defaults.
    receiver.onMenu = [&](CMenuMessage const& message) {
        if (message.Item() == undo)
            message.SetText(CString("Undo Typing"));
        return true;
    };

    menu.Update(false, false);
    EXPECT_EQ(EntriesOf(*menu.GetOSMenu()), (std::vector<Entry> {
                                                { u"Undo Typing", true, true },
                                                { u"Plain", false, false },
                                                { u"Fixed", false, true },
                                            }));
    EXPECT_EQ(test::Text(undo->GetText()), "Undo Typing");

    // A pass for a key leaves items without a key command alone.
    receiver.asked.clear();
    // A full update would clear this mark again, since "Plain" is not checked by default. Finding
    // it still set after the key pass proves that the item was skipped.
    plain->SetChecked(true, nullptr, 0);
    receiver.onMenu = nullptr;
    menu.Update(true, false);
    // The menu itself is asked before its items, and "Undo" is asked because it has a key command.
    EXPECT_EQ(receiver.AskedItems(), (std::vector<CMenuItem*> { &menu, undo }));
    EXPECT_TRUE(plain->IsChecked());
    EXPECT_EQ(test::Text(undo->GetText()), "Undo") << "no handler set the text this time";

    // The transient flags end with the pass; the command flag stays.
    EXPECT_EQ(undo->GetItemFlags() & (CTextItem::kItemCommandSet | CTextItem::kItemKeepAccelerators), 0u);
    // Setting the command the item already has still raises the flag: it records that a command
    // was set, not that it changed.
    undo->SetCommand(undo->GetCommand(), nullptr, 0);
    EXPECT_TRUE(undo->GetItemFlags() & CTextItem::kItemCommandSet);
    (void)fixed;
}

TEST(CTextItem, FlagsFromTheConstructionWord)
{
    // Sets the low seven bits. The lower six (0x3F) are kept as given and the seventh, 0x40,
    // appears as kItemKeepAccelerators. Updating and using defaults are stored inverted, which is
    // why both read false with their bits set.
    CTextItem item(CItemID(), 0x7F);
    EXPECT_EQ(item.GetItemFlags(), 0x3Fu | CTextItem::kItemKeepAccelerators);
    EXPECT_FALSE(item.DoesUpdate());
    EXPECT_FALSE(item.UsesDefaults());
    EXPECT_TRUE(item.IsEnabledByDefault());
    EXPECT_TRUE(item.IsCheckedByDefault());
    item.SetDoesUpdate(true);
    item.SetUsesDefaults(true);
    item.SetEnabledByDefault(false);
    item.SetCheckedByDefault(false);
    // Each of the four setters clears bits: two by switching an inverted property on, two by
    // switching a default off. The current enabled and checked states are separate and stay set.
    EXPECT_EQ(item.GetItemFlags(), CTextItem::kItemEnabled | CTextItem::kItemChecked | CTextItem::kItemKeepAccelerators);
}

// A key-down of the US layout.
CKeyboardMessage KeyDown(std::uint16_t code, char16_t character, plat::ui::ModifierFlags flags, bool repeat = false)
{
    plat::ui::Event event;
    event.type = plat::ui::EventType::KeyDown;
    event.keyCode = code;
    // Both fields get the same character, so the flags do not alter it; a caller that wants a
    // shifted character has to pass it.
    event.characters = event.charactersIgnoringModifiers = std::u16string(1, character);
    event.modifierFlags = flags;
    event.isARepeat = repeat;
    event.timestamp = 7.0;
    return CKeyboardMessage(event);
}

TEST(CTextItem, AMatchingKeyChoosesAnEnabledItem)
{
    MenuReceiver receiver;
    CMenu menu(&receiver, CString("File"), CMenuID("test/item/keymenu"), kOn);
    CCommandItem* save
        = new CCommandItem(&menu, CString("Save"), CKeyCommand(CString("cmd+s")), CItemID("test/item/save"), kOn);
    // An entry without a key, so the refused rows also show that the menu gets past it without the
    // key being taken.
    new CSeparatorItem(&menu);

    struct Row {
        char const* name;
        bool enabled;
        CKeyboardMessage message;
        bool taken;
    };
    // Each refused row differs from the first in one respect, so a failure points at the condition
    // that broke: repeat, modifiers, key or enabled state.
    Row const rows[] = {
        { "the key", true, KeyDown(plat::ui::kKeyS, u's', plat::ui::kModifierCommand), true },
        { "a repeat", true, KeyDown(plat::ui::kKeyS, u's', plat::ui::kModifierCommand, true), false },
        { "without command", true, KeyDown(plat::ui::kKeyS, u's', 0), false },
        { "another key", true, KeyDown(plat::ui::kKeyA, u'a', plat::ui::kModifierCommand), false },
        { "disabled", false, KeyDown(plat::ui::kKeyS, u's', plat::ui::kModifierCommand), false },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // One receiver serves all rows, so a command left from the row before would make a refused
        // key look taken.
        receiver.commands.clear();
        save->SetEnabled(row.enabled, nullptr, 0);
        EXPECT_EQ(menu.HandleKeyCommand(row.message), row.taken);
        EXPECT_EQ(receiver.commands, row.taken ? std::vector<CMenuItem*> { save } : std::vector<CMenuItem*> {});
    }

    // The key is taken even when nobody takes the command.
    receiver.onCommand = [](CCommandMessage const&) { return false; };
    // The last row left the item disabled, and a disabled item would refuse the key for that
    // reason alone.
    save->SetEnabled(true, nullptr, 0);
    EXPECT_TRUE(save->HandleKeyCommand(KeyDown(plat::ui::kKeyS, u's', plat::ui::kModifierCommand)));
}

TEST(CCommandItem, ChoosingSendsTheItemsIdToTheMenusReceiver)
{
    MenuReceiver receiver;
    CMenu menu(&receiver, CString("File"), CMenuID("test/item/commands"), kOn);
    CCommandItem* open = new CCommandItem(&menu, CString("Open"), CItemID("test/item/open"), kOn);
    // Accepts just this item's ID, so the true result of HandleSelect below shows both that the ID
    // arrived and that the receiver's answer is passed back.
    receiver.onCommand = [&](CCommandMessage const& message) { return message.ID() == open->ID(); };

    // Chosen on the platform: the entry's action.
    EntryAt(menu, 0).performAction();
    EXPECT_EQ(receiver.commands, (std::vector<CMenuItem*> { open }));
    EXPECT_TRUE(open->HandleSelect(CMenuSelection()));

    // A free item has nobody to tell.
    CCommandItem free(CString("Free"), CItemID("test/item/free"), kOn);
    // With no menu there is no receiver, and HandleSelect reports the command as not taken instead
    // of failing.
    EXPECT_FALSE(free.HandleSelect(CMenuSelection()));
}

TEST(CTextItem, AnEntryOutlivingItsItemReachesNothing)
{
    MenuReceiver receiver;
    CMenu menu(&receiver, CString("File"), CMenuID("test/item/outlive"), kOn);
    CCommandItem* item = new CCommandItem(&menu, CString("Gone"), CItemID("test/item/gone"), kOn);
    // Held as the platform holds an entry it works with.
    std::shared_ptr<plat::ui::MenuItem> const kept = EntryAt(menu, 0).shared_from_this();
    // The link back to the item belongs to this class and not to the platform's entry, hence the
    // cast.
    auto* const entry = dynamic_cast<STRAVELLCocoaMenuItem*>(kept.get());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->dravonMenuItem(), item);

    // Removing the item cuts the link as the entry leaves the menu.
    menu.Remove(item);
    EXPECT_EQ(menu.GetOSMenu()->numberOfItems(), 0);
    EXPECT_EQ(entry->dravonMenuItem(), nullptr);
    // After Remove the item is the test's to delete. Acting on the kept entry afterwards would
    // reach freed memory if the link still pointed at the item.
    delete item;
    kept->performAction();
    EXPECT_TRUE(receiver.commands.empty());

    // So does deleting an item still in its menu.
    CCommandItem* second = new CCommandItem(&menu, CString("Second"), CItemID("test/item/second"), kOn);
    // Index 0 again, because the menu was empty after the removal above.
    std::shared_ptr<plat::ui::MenuItem> const alsoKept = EntryAt(menu, 0).shared_from_this();
    // No Remove comes first here, so the item's destruction itself has to cut the link.
    delete second;
    alsoKept->performAction();
    EXPECT_TRUE(receiver.commands.empty());
}

TEST(CTextItem, TheEntryFollowsTheMenusEnablingOnlyWhileItsItemIsThere)
{
    CMenu menu(CString("File"), CMenuID("test/item/link"), kOn);
    // Built without flags, so the item starts disabled.
    CTextItem* item = new CTextItem(&menu, CString("Item"), CItemID(), 0);
    auto* const entry = dynamic_cast<STRAVELLCocoaMenuItem*>(&EntryAt(menu, 0));
    ASSERT_NE(entry, nullptr);
    entry->setEnableItem(true);
    EXPECT_FALSE(entry->isEnabled()) << "enabling gives the item's own state";
    // From here the item allows enabling and the entry's state follows the menu's wish: false
    // gives disabled, true gives enabled. Both have to agree before the entry is enabled.
    item->SetEnabled(true, nullptr, 0);
    entry->setEnableItem(false);
    EXPECT_FALSE(entry->isEnabled());
    entry->setEnableItem(true);
    EXPECT_TRUE(entry->isEnabled());

    // The entry is enabled at this point, so a setEnableItem(false) that still took effect would
    // be visible.
    entry->setDravonMenuItem(nullptr);
    entry->setEnableItem(false);
    EXPECT_TRUE(entry->isEnabled()) << "without an item nothing happens";
    // Restores the link, so that item and entry are paired again when the menu is torn down.
    entry->setDravonMenuItem(item);
}

// A 16 x 16 icon of one opaque colour, planes red, green, blue, alpha.
CIcon Solid(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // The planes lie one after another, not interleaved: the green value of row 2, column 5 is at
    // GetPlaneBytes() + 2 * GetRowBytes() + 5. The strides come from the pixmap because a row may
    // take more bytes than its 16 pixels.
    auto pixmap = std::make_unique<CMemoryPixmap>(8, 16, 16, 4, 1, 0);
    std::array<std::uint8_t, 4> const values { red, green, blue, 255 };
    for (int plane = 0; plane < 4; ++plane) {
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 16; ++column)
                pixmap->Base()[plane * pixmap->GetPlaneBytes() + row * pixmap->GetRowBytes() + column]
                    = values[plane];
        }
    }
    // The icon takes over the pixmap, so the local pointer is empty afterwards.
    return CIcon(std::move(pixmap), nullptr);
}

// The first pixel of an entry's image, in memory order A, R, G, B.
std::array<std::uint8_t, 4> FirstPixel(plat::ui::MenuItem const& entry)
{
    // Stays all zero when the entry has no image. The solid icons have alpha 255, so a missing
    // image fails the comparison instead of crashing.
    std::array<std::uint8_t, 4> pixel {};
    if (plat::gfx::Image const* const image = entry.image()) {
        EXPECT_EQ(image->Width(), 16u);
        EXPECT_EQ(image->Height(), 16u);
        std::copy_n(image->FirstRow(), 4, pixel.begin());
    }
    return pixel;
}

TEST(CIconCommandItem, AnIconSetsImageFollowsTheEnabledState)
{
    CIcon const red = Solid(255, 0, 0), blue = Solid(0, 0, 255);
    CIconSet icons;
    // Three red icons come first and three blue ones last, so the colour tells which half was used
    // but not which icon within it.
    icons.SetIcons(red, red, red, blue, blue, blue);
    CMenu menu(CString("Tools"), CMenuID("test/item/icons"), kOn);
    auto* item = new CIconCommandItem(icons, &menu, CString("Brush"), CItemID("test/item/brush"),
                                      kOn | CIconCommandItem::kBoldTitle);
    using Pixel = std::array<std::uint8_t, 4>;
    // Alpha comes first in memory: opaque red reads 255, 255, 0, 0 and opaque blue 255, 0, 0, 255.
    // The last step returns to red to show that the change works both ways.
    EXPECT_EQ(FirstPixel(EntryAt(menu, 0)), (Pixel { 255, 255, 0, 0 }));
    item->SetEnabled(false, nullptr, 0);
    EXPECT_EQ(FirstPixel(EntryAt(menu, 0)), (Pixel { 255, 0, 0, 255 }));
    item->SetEnabled(true, nullptr, 0);
    EXPECT_EQ(FirstPixel(EntryAt(menu, 0)), (Pixel { 255, 255, 0, 0 }));

    // Bold: the menu font one point larger, bold, over the whole title.
    plat::font::Font const* const font = EntryAt(menu, 0).titleFont();
    ASSERT_NE(font, nullptr);
    // Measured against the platform's menu font at its default size, so the test does not depend
    // on a fixed point size.
    EXPECT_EQ(font->PointSize(), plat::font::Font::MenuFont(0)->PointSize() + 1.0);
    EXPECT_TRUE(font->Traits() & plat::font::kBoldFontMask);
    EXPECT_EQ(EntryAt(menu, 0).title(), u"Brush");
}

TEST(CIconCommandItem, AMaskIconsImageStays)
{
    plat::theme::IconRef reference = nullptr;
    ASSERT_EQ(plat::theme::GetIconRef(0, 'test', 'icon', &reference), 0);
    CMaskIcon const icon(reference);
    // The test gives up its own reference before the icon is used, so from here on the icon has to
    // stand by itself.
    plat::theme::ReleaseIconRef(reference);

    CMenu menu(CString("Tools"), CMenuID("test/item/mask"), kOn);
    auto* item = new CIconCommandItem(icon, &menu, CString("Pen"), CItemID("test/item/pen"), kOn, false);
    ASSERT_NE(item->GetMaskIcon(), nullptr);
    // The item holds an icon object of its own, not a pointer to the caller's, so the caller's
    // icon need not outlive the item.
    EXPECT_NE(item->GetMaskIcon(), &icon);
    plat::gfx::Image const* const image = EntryAt(menu, 0).image();
    ASSERT_NE(image, nullptr);
    item->SetEnabled(false, nullptr, 0);
    // Compares the pointers, not the pixels: unlike with an icon set, disabling must not even
    // replace the image.
    EXPECT_EQ(EntryAt(menu, 0).image(), image);
    // Without kBoldTitle the entry gets no font of its own.
    EXPECT_EQ(EntryAt(menu, 0).titleFont(), nullptr);

    // An icon without a platform reference gives the item none, and the
    // entry no image.
    CIconCommandItem plain(CMaskIcon(), CString("Plain"), CItemID("test/item/plainicon"), kOn);
    EXPECT_EQ(plain.GetMaskIcon(), nullptr);
}

} // namespace
} // namespace Dravon
