#pragma once

#include <memory>

#include "core/CFlags.h"
#include "core/CLifeline.h"
#include "windows/CGroupItem.h"

namespace Dravon {

class CKeyCommand;
class CMenuBar;
class CMouseClick;
class CSystemTime;
class STRAVELLCocoaMenu;
struct THandlerInfo;

// A menu: the group at the root of a menu tree, with a title, which owns one
// platform menu that mirrors the tree (CMenuItem explains the entries). A
// menu's own entries start at platform index 0.
//
// Menus do not decide their own states. Before a menu opens, and before a
// key equivalent is matched, an update pass (Update) sends one CMenuMessage
// per item, the menu's own first, along the messenger chain to the
// receiver; handlers answer through the message's setters, and whatever no
// handler set falls back to the item's defaults.
//
// The receiver is the explicit one, else the menu bar's, else the bullseye.
class CMenu : public CGroupItem {
public:
    // Menu flags, kept apart from the construction word (CMenuItem).
    enum : unsigned int {
        kMenuNoUpdate = 1,
        kMenuNoDefaults = 2,
        kMenuEnabled = 4,
        kMenuEnabledByDefault = 8,
        // A handler set the enabled state during the current update.
        kMenuEnabledSet = 16,
        kMenuKeepAccelerators = 32,
    };

    // The menu that Popup shows; null when none.
    static inline CMenu* gPopup = nullptr;
    // The platform menus open now. The process's idle work leaves the
    // mouse view alone while it is above 0.
    static inline int gOpenedMenuCount = 0;

    CMenu(CMenuID id, CFlags<unsigned int> flags);
    CMenu(CMessenger* receiver, CMenuID id, CFlags<unsigned int> flags);
    // The title is localised first.
    CMenu(CString const& title, CMenuID id, CFlags<unsigned int> flags);
    CMenu(CMessenger* receiver, CString const& title, CMenuID id, CFlags<unsigned int> flags);
    // Appended to the bar when one is given.
    CMenu(CMenuBar* bar, CString const& title, CMenuID id, CFlags<unsigned int> flags);
    // Clears the platform menu's link to it, deletes its items, then lets
    // the platform menu go.
    ~CMenu() override;

    CMenuID GetMenuID() const;
    CFlags<unsigned int> GetMenuFlags() const { return mFlags; }
    STRAVELLCocoaMenu* GetOSMenu() const { return mOSMenu.get(); }
    std::shared_ptr<STRAVELLCocoaMenu> const& GetSharedOSMenu() const { return mOSMenu; }
    CMenuBar* GetMenuBar() const { return mMenuBar; }
    // The bar's link, which the bar sets and clears.
    void SetMenuBar(CMenuBar* bar) { mMenuBar = bar; }

    CMessenger* GetReceiver() const override;
    CMenu* GetMenu() const override;
    unsigned int GetPosition() const override;
    CMenu* LocateMenu(CMenuID id) override;
    // Leaves the bar, then the group.
    void Detach() override;

    bool IsEnabled() const override;
    // A change greys every entry, or gives each its own item's state back;
    // the bar hears of it.
    void SetEnabled(bool enabled, CMenu* menu, unsigned int pos) override;
    bool IsChecked() const override;
    CString GetText() const override;
    // Localises the text; a new title goes to the platform menu.
    void SetText(CString const& text, CMenu* menu, unsigned int pos) override;

    unsigned int DefaultsAt(CMenu* menu, unsigned int pos) override;
    // First each messenger up from the receiver prepares (PrepareMenu),
    // unless only menus update.
    void Update(bool keysOnly, bool menusOnly) override;
    unsigned int UpdateAt(CMessenger* receiver, CMenu* menu, unsigned int pos, bool keysOnly,
                          bool menusOnly) override;

    // Answers the previous receiver.
    virtual CMessenger* SetReceiver(CMessenger* receiver);
    virtual bool DoesUpdate() const;
    virtual bool UsesDefaults() const;
    virtual bool IsEnabledByDefault() const;
    virtual void SetDoesUpdate(bool does);
    virtual void SetUsesDefaults(bool uses);
    virtual void SetEnabledByDefault(bool enabled);
    // The states of platform entry `index`.
    virtual void SetItemEnabled(unsigned int index, bool enabled);
    virtual void SetItemChecked(unsigned int index, bool checked);
    virtual void SetItemText(unsigned int index, CString const& text);
    // A key equivalent reaches the platform only when the item installs.
    virtual void SetItemCommand(unsigned int index, CKeyCommand const& command);
    // Shows the menu as a context menu below the click (global
    // coordinates), the receiver (the bullseye for null) standing in for
    // the menu's own meanwhile; returns when the menu has closed, a chosen
    // entry having run. The last three arguments are not used.
    virtual void Popup(CMessenger* receiver, CMouseClick const& click, double, double, double (*)(double));
    // A hook for those who pop the menu up: true skips the popup.
    virtual bool BeforeClosed(CSystemTime const& time);

    // Handlers of the platform's menu events. Only the enabling one acts
    // (an update pass); the others answer that they did not handle the
    // event. Nothing in the framework calls them.
    virtual int HandleMenuBeginTracking(THandlerInfo& info);
    virtual int HandleMenuEndTracking(THandlerInfo& info);
    virtual int HandleMenuChangeTrackingMode(THandlerInfo& info);
    virtual int HandleMenuOpening(THandlerInfo& info);
    virtual int HandleMenuClosed(THandlerInfo& info);
    virtual int HandleMenuTargetItem(THandlerInfo& info);
    virtual int HandleMenuMatchKey(THandlerInfo& info);
    virtual int HandleMenuEnableItems(THandlerInfo& info);
    virtual int HandleMenuDispose(THandlerInfo& info);
    virtual int HandleDefaultEvent(THandlerInfo& info);
    virtual int HandleMenuEvent(THandlerInfo& info);

    // Menu flags from a construction word.
    static unsigned int InitItemFlags(CFlags<unsigned int> const& flags);

protected:
    void CreateOSMenu();
    void DisposeOSMenu();
    // Pushes the title to the platform menu (and tells the bar).
    void InstallTitle();

private:
    CMenuBar* mMenuBar = nullptr;
    // The item that would show this menu as a submenu; no item kind sets
    // it.
    CMenuItem* mSubMenuItem = nullptr;
    CMessenger* mReceiver = nullptr;
    std::shared_ptr<STRAVELLCocoaMenu> mOSMenu;
    CFlags<unsigned int> mFlags;
    CString mTitle;
    // Lives as long as the menu, for a popup whose chosen entry may delete
    // it.
    CLifeline mLifeline;
};

} // namespace Dravon
