// The two host-style menu bars: the plug-in object's (CImagrixMenuBar) and
// the filter's (PMenuBar). Their menus, items, key commands and ids against
// tables; the application menu's About and Preferences and the Help menu
// by host, and without a plug-in object.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CKeyCommand.h"
#include "core/CString.h"
#include "core/CommandIDs.h"
#include "host/CImagrixPlugin.h"
#include "host/HostInterface.h"
#include "host/PFilter.h"
#include "plat/ui/Application.h"
#include "plat/ui/Menu.h"
#include "plugin_ui/CImagrixMenuBar.h"
#include "plugin_ui/PMenuBar.h"
#include "support/WindowRoot.h"
#include "windows/CAppleItems.h"
#include "windows/CDesktop.h"
#include "windows/CSeparatorItem.h"
#include "windows/CTextItem.h"
#include "windows/MenuIDs.h"

namespace Dravon {
namespace {

// The current plug-in object, in a host of the signature, its process of
// the name.
class HostPlugin : public CImagrixPlugin {
public:
    // The bars under test read the host through the current plug-in object, so a test makes one of
    // these first and the bars after it; being declared first, it also outlives them.
    HostPlugin(unsigned int signature, char const* name) : CImagrixPlugin(0), mSignature(signature), mName(name) {}

    // In the tables below the signature decides whether a bar has a Help menu and whether its
    // application menu has a Preferences item.
    unsigned int GetHostSignature() const override { return mSignature; }
    // The name goes into the About and Preferences texts of CImagrixMenuBar; PMenuBar's texts stay
    // the same whatever it is.
    void GetProcessName(CString& name) const override { name = mName; }

private:
    unsigned int mSignature;
    CString mName;
};

// A menu entry as a table row: text ("-" for a separator), key command
// ("" for none) and id.
struct Entry {
    std::string text;
    std::string keys;
    CItemID id;

    // Compares all three members, so an item with the right text but a wrong key or id still fails
    // its table.
    friend bool operator==(Entry const&, Entry const&) = default;
    // GoogleTest finds this by argument lookup and prints a row readably when two tables differ.
    friend void PrintTo(Entry const& e, std::ostream* os)
    {
        *os << '{' << e.text << ", " << e.keys << ", " << e.id.Value() << '}';
    }
};

// EntriesOf pushes this same value for a separator, so table rows and menu rows compare equal
// without a real item behind them.
Entry const kSeparator {"-", "", CItemID()};

// Turns a menu into rows in menu order, telling the kinds of item apart by dynamic_cast. An item
// of none of the three kinds adds no row, so the result can be shorter than ItemCount.
std::vector<Entry> EntriesOf(CMenu const& menu)
{
    std::vector<Entry> entries;
    for (unsigned int i = 0; i < menu.ItemCount(); ++i) {
        // The const_cast is only for the GetItem call; the loop reads the items and changes
        // nothing.
        CMenuItem* const item = const_cast<CMenu&>(menu).GetItem(i);
        if (dynamic_cast<CSeparatorItem*>(item)) {
            entries.push_back(kSeparator);
        } else if (auto* const text = dynamic_cast<CTextItem*>(item)) {
            CKeyCommand const command = text->GetCommand();
            std::string keys;
            // An item without a key command keeps the empty string, which is what rows such as
            // "Save As..." expect; writing out an empty command would give some "key/modifiers"
            // text instead.
            if (!command.IsEmpty()) {
                // Written back as a key command text and compared as one.
                keys = std::to_string(command.Key()) + "/" + std::to_string(command.Modifiers().Get());
            }
            // The text is compared as UTF-8, the same form in which MenusOf takes the titles.
            entries.push_back({text->GetText().AsUTF8(), keys, text->ID()});
        } else if (dynamic_cast<CAppleItems*>(item)) {
            // The standard entries are one item of the menu and become one row. The text in
            // brackets is a marker of this function, not a title, and lets a table say where that
            // block stands.
            entries.push_back({"(standard entries)", "", CItemID()});
        }
    }
    return entries;
}

// "cmd+shift+z" as EntriesOf writes a key command.
std::string Keys(char const* text)
{
    // The text is parsed by CKeyCommand itself, so tables compare key and modifiers, not spelling.
    // The format must stay the same as in EntriesOf, or no row with a key would match.
    CKeyCommand const command{CString(text)};
    return std::to_string(command.Key()) + "/" + std::to_string(command.Modifiers().Get());
}

// One menu of a bar as a table row. It is a local type, apart from plat::ui::Menu, which the last
// test uses for the main menu.
struct Menu {
    std::string title;
    CMenuID id;

    friend bool operator==(Menu const&, Menu const&) = default;
    friend void PrintTo(Menu const& m, std::ostream* os) { *os << '{' << m.title << ", " << m.id.Value() << '}'; }
};

// Keeps the bar's order, so comparing the result with a table checks count, order, titles and ids
// at once.
std::vector<Menu> MenusOf(CMenuBar const& bar)
{
    std::vector<Menu> menus;
    for (unsigned int i = 0; i < bar.MenuCount(); ++i)
        menus.push_back({bar.GetMenu(i)->GetText().AsUTF8(), bar.GetMenu(i)->GetMenuID()});
    return menus;
}

class HostMenuBarsTest : public test::UITest {};

TEST_F(HostMenuBarsTest, TheImagrixBarHasTheHostsMenusInTheirOrder)
{
    // Without a plug-in object of this signature the bar would have no Help menu, and the table of
    // twelve would not match.
    HostPlugin plugin(kImagrixHostSignature, "");
    CImagrixMenuBar bar;
    // The position in this table is the index used with GetMenu below: 1 is File, 2 is Edit, 9 is
    // View and 11 is Help.
    std::vector<Menu> const menus {
        {"\x14", kMenu_Apple},     {"File", kMenu_File},     {"Edit", kMenu_Edit},
        {"Image", kMenu_QzImage},  {"Layer", kMenu_QzLayer}, {"Type", kMenu_QzType},
        {"Select", kMenu_QzSelect}, {"Filter", kMenu_QzFilter}, {"3D", kMenu_Qz3D},
        {"View", kMenu_View},      {"Window", kMenu_Window}, {"Help", kMenu_Help},
    };
    EXPECT_EQ(MenusOf(bar), menus);
    // Title and id do not show a menu's class, so the casts check that the first and last menus
    // are the bar's own kinds.
    EXPECT_NE(dynamic_cast<CQzSystemMenu*>(bar.GetMenu(0)), nullptr);
    EXPECT_NE(dynamic_cast<CQzHelpMenu*>(bar.GetMenu(11)), nullptr);

    EXPECT_EQ(EntriesOf(*bar.GetMenu(1)), (std::vector<Entry> {
                                              {"New...", Keys("cmd+n"), kCmnd_New},
                                              {"Open...", Keys("cmd+o"), kCmnd_Open},
                                              {"Close", Keys("cmd+w"), kCmnd_Close},
                                              kSeparator,
                                              {"Save", Keys("cmd+s"), kCmnd_Save},
                                              {"Save As...", "", kCmnd_SaveAs},
                                              {"Revert...", "", kCmnd_Revert},
                                              kSeparator,
                                              {"Print...", Keys("cmd+p"), kCmnd_Print},
                                              {"Page Setup...", "", kCmnd_PageSetup},
                                          }));
    // Here cmd+shift+z is Redo; in the filter's bar the same keys are Step Forward.
    EXPECT_EQ(EntriesOf(*bar.GetMenu(2)), (std::vector<Entry> {
                                              {"Undo", Keys("cmd+z"), kCmnd_Undo},
                                              {"Redo", Keys("cmd+shift+z"), kCmnd_Redo},
                                              kSeparator,
                                              {"Cut", Keys("cmd+x"), kCmnd_Cut},
                                              {"Copy", Keys("cmd+c"), kCmnd_Copy},
                                              {"Paste", Keys("cmd+v"), kCmnd_Paste},
                                              {"Clear", Keys("backspace"), kCmnd_Clear},
                                              kSeparator,
                                              {"Select All", Keys("cmd+a"), kCmnd_SelectAll},
                                          }));
    EXPECT_EQ(EntriesOf(*bar.GetMenu(9)), (std::vector<Entry> {
                                              {"Zoom In", Keys("cmd++"), kCmnd_QzZoomIn},
                                              {"Zoom Out", Keys("cmd+-"), kCmnd_QzZoomOut},
                                              {"Fit on Screen", Keys("cmd+0"), kCmnd_QzFitOnScreen},
                                              {"Actual Pixels", Keys("cmd+1"), kCmnd_QzActualPixels},
                                          }));
    // With 0, 1, 2 and 9 checked above, these eight indexes cover all twelve menus.
    for (unsigned int i : {3u, 4u, 5u, 6u, 7u, 8u, 10u, 11u})
        EXPECT_EQ(bar.GetMenu(i)->ItemCount(), 0u) << "title only: " << i;
    // The host's print-size command has an id and no item.
    EXPECT_EQ(bar.LocateItem(kCmnd_QzPrintSize), nullptr);
    // Shows that the search above looked for a real id; finding nothing for an empty one would
    // prove little.
    EXPECT_NE(kCmnd_QzPrintSize, CItemID());
}

TEST_F(HostMenuBarsTest, TheFilterBarHasItsOwnEditAndViewItems)
{
    HostPlugin plugin(kImagrixHostSignature, "Imagrix");
    Project::PMenuBar bar;
    // The titles match the other bar's, but the six from Image to 3D carry ids from namespace
    // Project, while the rest share the framework's.
    std::vector<Menu> const menus {
        {"\x14", kMenu_Apple},
        {"File", kMenu_File},
        {"Edit", kMenu_Edit},
        {"Image", Project::kMenu_Image},
        {"Layer", Project::kMenu_Layer},
        {"Type", Project::kMenu_Type},
        {"Select", Project::kMenu_Select},
        {"Filter", Project::kMenu_Filter},
        {"3D", Project::kMenu_3D},
        {"View", kMenu_View},
        {"Window", kMenu_Window},
        {"Help", kMenu_Help},
    };
    EXPECT_EQ(MenusOf(bar), menus);
    EXPECT_NE(dynamic_cast<Project::PSystemMenu*>(bar.GetMenu(0)), nullptr);
    EXPECT_EQ(bar.GetMenu(1)->ItemCount(), 0u) << "the filter's File menu is a title only";
    // From Cut down the rows equal the other bar's; the undo rows above differ in texts and ids.
    EXPECT_EQ(EntriesOf(*bar.GetMenu(2)), (std::vector<Entry> {
                                              {"Undo", Keys("cmd+z"), kCmnd_UndoRedo},
                                              {"Step Forward", Keys("cmd+shift+z"), kCmnd_StepForward},
                                              {"Step Backward", Keys("cmd+option+z"), kCmnd_StepBackward},
                                              kSeparator,
                                              {"Cut", Keys("cmd+x"), kCmnd_Cut},
                                              {"Copy", Keys("cmd+c"), kCmnd_Copy},
                                              {"Paste", Keys("cmd+v"), kCmnd_Paste},
                                              {"Clear", Keys("backspace"), kCmnd_Clear},
                                              kSeparator,
                                              {"Select All", Keys("cmd+a"), kCmnd_SelectAll},
                                          }));
    // Unlike the other bar's View menu, this one has a separator and Fit in View, and its ids come
    // from namespace Project.
    EXPECT_EQ(EntriesOf(*bar.GetMenu(9)), (std::vector<Entry> {
                                              {"Zoom In", Keys("cmd++"), Project::kItem_ZoomIn},
                                              {"Zoom Out", Keys("cmd+-"), Project::kItem_ZoomOut},
                                              kSeparator,
                                              {"Fit on Screen", Keys("cmd+0"), Project::kItem_FitOnScreen},
                                              {"Fit in View", Keys("cmd+shift+0"), Project::kItem_FitInView},
                                              {"Actual Pixels", Keys("cmd+1"), Project::kItem_ActualPixels},
                                          }));
    // The key commands are keys of the framework's table, not key 0.
    EXPECT_NE(Keys("cmd++"), Keys("cmd+-"));
    // Keys writes key 0 as "0/" and the modifiers. Two characters are enough to tell: a key 10
    // would begin with "10" and pass.
    EXPECT_NE(Keys("backspace").substr(0, 2), "0/");
}

// About, a separator and Preferences above the standard entries; the
// Preferences item and the Help menu by host.
TEST_F(HostMenuBarsTest, TheApplicationMenuAndTheHelpMenuFollowTheHost)
{
    // Each case names a host and what both bars show in it. An empty process name leaves a bare
    // "About..."; "Sivvel" gives "About Sivvel..." and, by its signature, a Preferences item
    // between the separator and the standard entries.
    struct Case {
        char const* name;
        std::optional<unsigned int> host; // none: no plug-in object
        char const* process;
        std::vector<std::string> imagrix; // CQzSystemMenu's entries
        std::vector<std::string> filter;  // PSystemMenu's entries
        bool help;
    } const cases[] = {
        {"the editor", kImagrixHostSignature, "",
         {"About...", "-", "(standard entries)"},
         {"About Dravon Filter...", "-", "(standard entries)"}, true},
        {"the editor, a named process", kImagrixHostSignature, "Imagrix",
         {"About Imagrix...", "-", "(standard entries)"},
         {"About Dravon Filter...", "-", "(standard entries)"}, true},
        {"the web-graphics host", kSivvelHostSignature, "Sivvel",
         {"About Sivvel...", "-", "Sivvel Preferences...", "(standard entries)"},
         {"About Dravon Filter...", "-", "Preferences...", "(standard entries)"}, false},
        {"no plug-in object", std::nullopt, "",
         {"About...", "-", "(standard entries)"},
         {"About Dravon Filter...", "-", "(standard entries)"}, false},
    };
    // Drops keys and ids, leaving just the texts, with "-" for a separator.
    auto const texts = [](CMenu const& menu) {
        std::vector<std::string> out;
        for (Entry const& e : EntriesOf(menu))
            out.push_back(e.text);
        return out;
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Optional, so that the last case can build its bars with no plug-in object at all. It is
        // made anew in each round and declared before the bars, so it goes after them.
        std::optional<HostPlugin> plugin;
        if (c.host)
            plugin.emplace(*c.host, c.process);
        CImagrixMenuBar imagrix;
        Project::PMenuBar filter;
        EXPECT_EQ(texts(*imagrix.GetMenu(0)), c.imagrix);
        EXPECT_EQ(texts(*filter.GetMenu(0)), c.filter);
        for (CMenuBar const* bar : {static_cast<CMenuBar const*>(&imagrix), static_cast<CMenuBar const*>(&filter)}) {
            EXPECT_EQ(bar->MenuCount(), c.help ? 12u : 11u);
            EXPECT_EQ(bar->MenuFromID(kMenu_Help) != nullptr, c.help);
            // Without Help the last index is 10 and Window closes the bar; with it, index 11 is
            // Help.
            EXPECT_EQ(bar->GetMenu(bar->MenuCount() - 1)->GetMenuID(), c.help ? kMenu_Help : kMenu_Window);
        }
        // The application menus own their three items.
        auto* const system = dynamic_cast<CQzSystemMenu*>(imagrix.GetMenu(0));
        // Ends the test on a null pointer, as the lines below use it unchecked.
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->GetAboutItem()->ID(), kCmnd_About);
        EXPECT_NE(system->GetSeparatorItem(), nullptr);
        // An empty optional equals no signature, so the case without a plug-in object expects no
        // Preferences item.
        EXPECT_EQ(system->GetPreferencesItem() != nullptr, c.host == kSivvelHostSignature);
        if (system->GetPreferencesItem())
            EXPECT_EQ(system->GetPreferencesItem()->ID(), kCmnd_Preferences);
    }
}

// A bar installed on the desktop leaves it, and gives the main menu back,
// when it goes; its menus and their items go with it. In a host that shows
// no main menu the bar leaves none.
TEST_F(HostMenuBarsTest, ABarGoesWholeFromTheDesktop)
{
    HostPlugin plugin(kSivvelHostSignature, "Sivvel");
    CDesktop* const desktop = CDesktop::Get(true);
    ASSERT_NE(desktop, nullptr);
    std::shared_ptr<plat::ui::Menu> const befores[] = {std::make_shared<plat::ui::Menu>(u"Host"), nullptr};
    // Four runs pair both bars with both starting menus: runs 0 and 1 start from the "Host" menu,
    // 2 and 3 from none; even runs take CImagrixMenuBar, odd ones PMenuBar. Run 3 is thus PMenuBar
    // with no main menu.
    for (int run = 0; run < 4; ++run) {
        int const kind = run % 2;
        std::shared_ptr<plat::ui::Menu> const& before = befores[run / 2];
        SCOPED_TRACE(testing::Message() << "kind " << kind << (before ? ", host menu" : ", no main menu"));
        // Set before the bar is installed, since this is the menu that must be back at the end of
        // the run.
        plat::ui::Application::shared().setMainMenu(before);
        std::unique_ptr<CMenuBar> bar;
        if (kind == 0)
            bar = std::make_unique<CImagrixMenuBar>();
        else
            bar = std::make_unique<Project::PMenuBar>();
        // The desktop gets a plain pointer while the unique_ptr stays the owner, so the bar's
        // destructor has to take it off the desktop.
        desktop->InstallMenuBar(bar.get());
        EXPECT_EQ(desktop->GetMenuBar(), bar.get());
        auto* const system = dynamic_cast<CAppleMenu*>(bar->GetMenu(0));
        ASSERT_NE(system, nullptr);
        // This shared pointer keeps the bar's system menu alive past the bar, so the main menu
        // must change back because the bar restores it, not because the object was freed.
        std::shared_ptr<plat::ui::Menu> const own = bar->GetOSBar();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(plat::ui::Application::shared().mainMenu(), own);
        // Destroys the bar while it is still installed, which is the case under test. The pointer
        // system must not be used after this.
        bar.reset();
        EXPECT_EQ(desktop->GetMenuBar(), nullptr);
        // In runs 2 and 3 this expects null: the bar's own menu must not stay behind.
        EXPECT_EQ(plat::ui::Application::shared().mainMenu(), before);
    }
}

} // namespace
} // namespace Dravon
