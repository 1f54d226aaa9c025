#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/CMessage.h"
#include "core/CMessenger.h"
#include "plat/ui/Menu.h"
#include "windows/CMenuItem.h"

namespace Dravon::test {

// A messenger that keeps the menu messages, prepares and commands it is
// given, and answers menu messages and commands through optional handlers
// (menu messages unanswered, commands taken, without them).
class MenuReceiver : public CMessenger {
public:
    struct Asked {
        CObjID id;
        CMenuItem* item;
        CMenu* menu;
        unsigned int index;
        bool keysOnly;
    };

    void PrepareMenu(CMenu* menu, bool keysOnly) override { prepared.push_back({ menu, keysOnly }); }
    bool HandleMenu(CMenuMessage const& message) override
    {
        asked.push_back({ message.ID(), message.Item(), message.Menu(), message.Index(), message.Flag() });
        return onMenu && onMenu(message);
    }
    bool HandleCommand(CCommandMessage const& message) override
    {
        auto const* chosen = dynamic_cast<CMenuCommand const*>(&message);
        commands.push_back(chosen ? chosen->Item() : nullptr);
        return !onCommand || onCommand(message);
    }

    // The items asked about, in order.
    std::vector<CMenuItem*> AskedItems() const
    {
        std::vector<CMenuItem*> items;
        for (Asked const& a : asked)
            items.push_back(a.item);
        return items;
    }

    std::vector<Asked> asked;
    std::vector<std::pair<CMenu*, bool>> prepared;
    // The items of the menu commands, in order (null for other commands).
    std::vector<CMenuItem*> commands;
    std::function<bool(CMenuMessage const&)> onMenu;
    std::function<bool(CCommandMessage const&)> onCommand;
};

// A platform menu's entries as a user sees them: the title ("-" for a
// separator), whether it is enabled and checked.
struct Entry {
    std::u16string title;
    bool enabled;
    bool checked;

    friend bool operator==(Entry const&, Entry const&) = default;
    friend void PrintTo(Entry const& e, std::ostream* os)
    {
        *os << '"' << std::string(e.title.begin(), e.title.end()) << '"' << (e.enabled ? " enabled" : " disabled")
            << (e.checked ? " checked" : "");
    }
};

inline std::vector<Entry> EntriesOf(plat::ui::Menu const& menu)
{
    std::vector<Entry> entries;
    for (int i = 0; i < menu.numberOfItems(); ++i) {
        plat::ui::MenuItem const& item = *menu.itemAtIndex(i);
        entries.push_back({ item.isSeparatorItem() ? u"-" : item.title(), item.isEnabled(),
                            item.state() == plat::ui::kMenuItemStateOn });
    }
    return entries;
}

inline std::vector<std::u16string> TitlesOf(plat::ui::Menu const& menu)
{
    std::vector<std::u16string> titles;
    for (Entry const& entry : EntriesOf(menu))
        titles.push_back(entry.title);
    return titles;
}

} // namespace Dravon::test
