/*
 * Checks the record of how a menu item was chosen, with its item, modifiers, time and flags, when
 * built empty, from separate values or from a platform event.
 */
#include "windows/CMenuSelection.h"

#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "plat/ui/Event.h"
#include "windows/CMenuItem.h"

namespace Dravon {
namespace {

TEST(CMenuSelection, HowAnItemWasChosen)
{
    CMenuSelection const none;
    EXPECT_EQ(none.Item(), nullptr);
    EXPECT_EQ(none.Menu(), nullptr);
    EXPECT_EQ(none.Flags(), 0u);
    EXPECT_EQ(none.Time(), 0.0);

    CMenuItem item(CItemID("test/selection/item"));
    CKeyboardMod const command(CKeyboardMod::kCommand);
    // The last two arguments become the two flag bits, key command and repeat, which the accessors
    // then read back.
    CMenuSelection const byKey(&item, command, 5.0, true, true);
    EXPECT_EQ(byKey.Item(), &item);
    EXPECT_EQ(byKey.Menu(), item.GetMenu());
    EXPECT_EQ(byKey.Flags(), CMenuSelection::kByKeyCommand | CMenuSelection::kRepeat);
    EXPECT_TRUE(byKey.ByKeyCommand() && byKey.IsRepeat());

    struct Row {
        char const* name;
        CMenuSelection other;
        bool equal;
    } const rows[] = {
        { "another time", CMenuSelection(&item, command, 6.0, true, true), true },
        { "not a repeat", CMenuSelection(&item, command, 5.0, true, false), false },
        { "other modifiers", CMenuSelection(&item, CKeyboardMod(), 5.0, true, true), false },
        { "another item", CMenuSelection(nullptr, command, 5.0, true, true), false },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row differs from byKey in one value. The times 5.0 and 6.0 still compare equal,
        // while another item, modifier or repeat flag does not.
        EXPECT_EQ(byKey.Equals(row.other), row.equal);
    }

    plat::ui::Event event;
    event.type = plat::ui::EventType::KeyDown;
    event.modifierFlags = plat::ui::kModifierShift;
    event.timestamp = 8.5;
    CMenuSelection const fromEvent(&item, event, HICommand { 0x3, 'copy' });
    EXPECT_EQ(fromEvent.Modifiers(), CKeyboardMod(CKeyboardMod::kShift));
    EXPECT_EQ(fromEvent.Time(), 8.5);
    // The key event sets the key command flag by itself. It is not marked as a repeat, so that bit
    // stays clear.
    EXPECT_EQ(fromEvent.Flags(), unsigned(CMenuSelection::kByKeyCommand));
}

} // namespace
} // namespace Dravon
