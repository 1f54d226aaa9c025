/*
 * Keeps a menu's title, flags and receiver, and mirrors them in a platform menu that it shares
 * ownership of. Construction converts the flags, localises the title and then creates the platform
 * menu, which later setters write to without a null check. In an update pass, UpdateAt clears
 * kMenuEnabledSet, sends the message and applies the default only if SetEnabled has not set the
 * bit again. Popup runs such a pass with a temporary receiver before it shows the menu. The
 * platform menu can outlive this object, so its link back is cleared before the object goes.
 */
#include "windows/CMenu.h"

#include "core/CKeyCommand.h"
#include "core/CMessage.h"
#include "core/CMessenger.h"
#include "core/CProcess.h"
#include "core/PlatformGeometry.h"
#include "plat/ui/Menu.h"
#include "plat/ui/Window.h"
#include "windows/CMenuBar.h"
#include "windows/CMouseState.h"
#include "windows/MenuText.h"
#include "windows/STRAVELLCocoaMenu.h"
#include "windows/STRAVELLCocoaMenuItem.h"

namespace Dravon {

namespace {

// The platform's answer for an event a handler leaves alone.
constexpr int kEventNotHandledStatus = CProcess::kEventNotHandled;

// Copies just the CObjID part that both id types share, so the group item base can carry the
// menu's id; GetMenuID does the reverse.
CItemID ItemIDOf(CMenuID id)
{
    CItemID item;
    static_cast<CObjID&>(item) = id;
    return item;
}

// Other bits stay as they are: clearing 4 in 12 gives 12 & ~4 = 8.
void SetBits(CFlags<unsigned int>& flags, unsigned int bits, bool on)
{
    flags.Set(on ? flags.Get() | bits : flags.Get() & ~bits);
}

bool IsAppleMenuTitle(CString const& title)
{
    return title.Count() == 1 && title.First().Character() == kAppleMenuTitle;
}

} // namespace

// The cast chooses the messenger constructor; a bare nullptr would fit the menu bar one equally
// well.
CMenu::CMenu(CMenuID id, CFlags<unsigned int> flags) : CMenu(static_cast<CMessenger*>(nullptr), CString(), id, flags) {}

CMenu::CMenu(CMessenger* receiver, CMenuID id, CFlags<unsigned int> flags) : CMenu(receiver, CString(), id, flags) {}

CMenu::CMenu(CString const& title, CMenuID id, CFlags<unsigned int> flags) : CMenu(static_cast<CMessenger*>(nullptr), title, id, flags) {}

CMenu::CMenu(CMessenger* receiver, CString const& title, CMenuID id, CFlags<unsigned int> flags)
    : CGroupItem(ItemIDOf(id)), mReceiver(receiver), mFlags(InitItemFlags(flags)), mTitle(LocalizedMenuText(title))
{
    CreateOSMenu();
}

CMenu::CMenu(CMenuBar* bar, CString const& title, CMenuID id, CFlags<unsigned int> flags)
    : CMenu(static_cast<CMessenger*>(nullptr), title, id, flags)
{
    // Appending comes after the delegated constructor has finished, because the bar reads the
    // title and the platform menu.
    if (bar)
        bar->Append(this);
}

CMenu::~CMenu()
{
    // The platform menu may outlive this menu (the menu bar's entry holds
    // it): it must not reach back into a deleted one.
    if (mOSMenu)
        mOSMenu->setMenu(nullptr);
    DetachAndDisposeAll();
    DisposeOSMenu();
}

unsigned int CMenu::InitItemFlags(CFlags<unsigned int> const& flags)
{
    // Three bits are copied unchanged, so their construction values must stay equal to
    // kMenuNoUpdate, kMenuNoDefaults and kMenuEnabled. The other two are translated:
    // kEnabledByDefault becomes 8 and kKeepAccelerators 32.
    unsigned int const word = flags.Get();
    unsigned int menu = word & (kNoUpdate | kNoDefaults | kEnabled);
    if (word & kEnabledByDefault)
        menu |= kMenuEnabledByDefault;
    if (word & kKeepAccelerators)
        menu |= kMenuKeepAccelerators;
    return menu;
}

CMenuID CMenu::GetMenuID() const
{
    CMenuID id;
    static_cast<CObjID&>(id) = ID();
    return id;
}

void CMenu::CreateOSMenu()
{
    std::optional<std::u16string> title = MenuPlatformText(mTitle, (mFlags.Get() & kMenuKeepAccelerators) != 0);
    // A title without platform text, or with an empty one, becomes a single space, as in
    // InstallTitle.
    if (!title || title->empty())
        title = u" ";
    mOSMenu = std::make_shared<STRAVELLCocoaMenu>(std::move(*title));
    mOSMenu->setMenu(this);
    mOSMenu->setDelegate(mOSMenu.get());
    // The update pass decides the states, so the platform must not enable or disable entries by
    // its own rules.
    mOSMenu->setAutoenablesItems(false);
    // The state passed equals the current one, so no entry is touched and only kMenuEnabledSet is
    // set.
    SetEnabled(IsEnabled(), nullptr, 0);
}

void CMenu::DisposeOSMenu()
{
    if (mOSMenu)
        mOSMenu->setMenu(nullptr);
    mOSMenu.reset();
}

void CMenu::InstallTitle()
{
    if (mTitle.IsEmpty()) {
        // The one-character Apple title is not pushed, and a title with no platform text leaves
        // the old one standing; the bar is told in each case.
        mOSMenu->setTitle(u" ");
    } else if (!IsAppleMenuTitle(mTitle)) {
        if (std::optional<std::u16string> title
            = MenuPlatformText(mTitle, (mFlags.Get() & kMenuKeepAccelerators) != 0))
            mOSMenu->setTitle(std::move(*title));
    }
    if (mMenuBar)
        mMenuBar->MenuTitleChanged(this);
}

CString CMenu::GetText() const { return mTitle; }

void CMenu::SetText(CString const& text, CMenu*, unsigned int)
{
    CString const localized = LocalizedMenuText(text);
    // mTitle holds localised text, so the comparison must come after localising; an equal title
    // costs no redraw.
    if (localized.Equals(mTitle))
        return;
    mTitle = localized;
    InstallTitle();
}

CMessenger* CMenu::GetReceiver() const
{
    // The menu's own receiver hides the bar's, which is what lets Popup redirect the whole menu by
    // setting this one field.
    if (mReceiver)
        return mReceiver;
    if (mMenuBar)
        return mMenuBar->GetReceiver();
    if (mSubMenuItem)
        return mSubMenuItem->GetReceiver();
    return CMessenger::Bullseye();
}

CMessenger* CMenu::SetReceiver(CMessenger* receiver)
{
    CMessenger* const previous = mReceiver;
    mReceiver = receiver;
    return previous;
}

CMenu* CMenu::GetMenu() const { return const_cast<CMenu*>(this); }

unsigned int CMenu::GetPosition() const { return 0; }

CMenu* CMenu::LocateMenu(CMenuID id)
{
    if (id.Value() == ID().Value())
        return this;
    return CGroupItem::LocateMenu(id);
}

void CMenu::Detach()
{
    // Remove clears the link only for a menu the bar has in its list, so it is cleared here as
    // well for one that was linked without being listed.
    if (CMenuBar* const bar = mMenuBar) {
        bar->Remove(this);
        mMenuBar = nullptr;
    }
    CGroupItem::Detach();
}

bool CMenu::IsEnabled() const { return (mFlags.Get() & kMenuEnabled) != 0; }

bool CMenu::IsChecked() const { return false; }

bool CMenu::DoesUpdate() const { return (mFlags.Get() & kMenuNoUpdate) == 0; }

bool CMenu::UsesDefaults() const { return (mFlags.Get() & kMenuNoDefaults) == 0; }

bool CMenu::IsEnabledByDefault() const { return (mFlags.Get() & kMenuEnabledByDefault) != 0; }

void CMenu::SetDoesUpdate(bool does) { SetBits(mFlags, kMenuNoUpdate, !does); }

void CMenu::SetUsesDefaults(bool uses) { SetBits(mFlags, kMenuNoDefaults, !uses); }

void CMenu::SetEnabledByDefault(bool enabled) { SetBits(mFlags, kMenuEnabledByDefault, enabled); }

void CMenu::SetEnabled(bool enabled, CMenu*, unsigned int)
{
    if (enabled != IsEnabled()) {
        SetBits(mFlags, kMenuEnabled, enabled);
        for (int i = 0; i < mOSMenu->numberOfItems(); ++i) {
            plat::ui::MenuItem* const entry = mOSMenu->itemAtIndex(i);
            // A separator stays disabled even when the menu is enabled. Other entries of the
            // framework's own class are handed the menu's state, and a foreign entry is left
            // alone.
            if (entry->isSeparatorItem())
                entry->setEnabled(false);
            else if (auto* const own = dynamic_cast<STRAVELLCocoaMenuItem*>(entry))
                own->setEnableItem(enabled);
        }
        if (mMenuBar)
            mMenuBar->MenuEnableChanged(this);
        else if (mSubMenuItem && mSubMenuItem->ID() == CItemID())
            mSubMenuItem->SetEnabled(enabled, nullptr, 0);
    }
    // Set even when the state did not change: a handler that enables an already enabled menu has
    // still answered, and UpdateAt must not replace that with the default.
    SetBits(mFlags, kMenuEnabledSet, true);
}

void CMenu::SetItemEnabled(unsigned int index, bool enabled)
{
    if (plat::ui::MenuItem* const entry = mOSMenu->itemAtIndex(static_cast<int>(index)))
        entry->plat::ui::MenuItem::setEnabled(enabled);
    if (mMenuBar)
        mMenuBar->MenuEnableChanged(this);
}

void CMenu::SetItemChecked(unsigned int index, bool checked)
{
    if (plat::ui::MenuItem* const entry = mOSMenu->itemAtIndex(static_cast<int>(index)))
        entry->setState(checked ? plat::ui::kMenuItemStateOn : plat::ui::kMenuItemStateOff);
}

void CMenu::SetItemText(unsigned int index, CString const& text)
{
    plat::ui::MenuItem* const entry = mOSMenu->itemAtIndex(static_cast<int>(index));
    if (!entry)
        return;
    // Accelerators are kept here whatever kMenuKeepAccelerators says, unlike for the menu's own
    // title. Without platform text the entry keeps its old title.
    if (std::optional<std::u16string> title = MenuPlatformText(text, true))
        entry->setTitle(std::move(*title));
}

void CMenu::SetItemCommand(unsigned int, CKeyCommand const&) {}

unsigned int CMenu::DefaultsAt(CMenu* menu, unsigned int pos)
{
    if (UsesDefaults())
        SetEnabled(IsEnabledByDefault(), menu, pos);
    return CGroupItem::DefaultsAt(menu, pos);
}

void CMenu::Update(bool keysOnly, bool menusOnly)
{
    if (!menusOnly) {
        // The messengers prepare before the pass over the items starts.
        if (CMessenger* const receiver = GetReceiver())
            receiver->PropagateMenuPrepare(this, keysOnly);
    }
    CGroupItem::Update(keysOnly, menusOnly);
}

unsigned int CMenu::UpdateAt(CMessenger* receiver, CMenu* menu, unsigned int pos, bool keysOnly, bool menusOnly)
{
    if (DoesUpdate()) {
        // The bit must be cleared before the message goes out, or an answer from an earlier pass
        // would count. For flags 8 (enabled by default) and a silent handler, bit 16 stays clear
        // and the menu becomes enabled. The receiver must not be null here.
        SetBits(mFlags, kMenuEnabledSet, false);
        receiver->ReceiveMenu(CMenuMessage(ID(), this, menu, pos, keysOnly));
        if (UsesDefaults() && (mFlags.Get() & kMenuEnabledSet) == 0)
            SetEnabled(IsEnabledByDefault(), menu, pos);
    }
    return CGroupItem::UpdateAt(receiver, menu, pos, keysOnly, menusOnly);
}

void CMenu::Popup(CMessenger* receiver, CMouseClick const& click, double, double, double (*)(double))
{
    if (!receiver)
        receiver = CMessenger::Bullseye();

    // The receiver and the popup are put back however the menu ends; the
    // receiver only while the menu stands, as the chosen entry may have
    // deleted it.
    struct Restore {
        CMenu& menu;
        CLifeline::CWatch alive;
        CMessenger* receiver;
        CMenu* popup;
        ~Restore()
        {
            if (alive.Alive())
                menu.SetReceiver(receiver);
            gPopup = popup;
        }
    } const restore { *this, mLifeline.Watch(), SetReceiver(receiver), gPopup };
    gPopup = this;

    plat::ui::Window* const window = receiver ? receiver->OSWindowTarget() : nullptr;
    // Four units below the click: a click at (100, 200) opens the menu at (100, 204). The point
    // becomes window-relative only if the receiver has a window.
    CPointD const where(click.Location().x, click.Location().y + 4.0);
    plat::ui::Point point = TranslateScreenCPointToCG(where);
    if (window)
        point = window->convertScreenToBase(point);

    // Must follow the change of receiver, so that the temporary one decides the states shown.
    Update(false, false);
    mOSMenu->setAllowsContextMenuPlugIns(false);

    plat::ui::Event event;
    event.type = plat::ui::EventType::LeftMouseDown;
    event.locationInWindow = point;
    event.modifierFlags = 0;
    event.timestamp = 0.0;
    event.windowNumber = window ? window->windowNumber() : 0;
    event.clickCount = 1;
    event.pressure = 0.0f;
    // The platform menu stays alive while it shows, whatever its menu does.
    std::shared_ptr<STRAVELLCocoaMenu> const shown = mOSMenu;
    // The chosen entry may delete this menu during the call, so nothing after it may use a member;
    // Restore checks its watch first.
    plat::ui::Menu::popUpContextMenu(*shown, event, window ? window->contentView() : nullptr);
}

bool CMenu::BeforeClosed(CSystemTime const&) { return false; }

int CMenu::HandleMenuEnableItems(THandlerInfo&)
{
    Update(false, false);
    // 0 reports the event as handled, in contrast to the status the default handler returns.
    return 0;
}

// These eight go through the virtual HandleDefaultEvent, so a subclass can catch them all by
// overriding that one; HandleMenuEvent does not pass through it.
int CMenu::HandleMenuBeginTracking(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CMenu::HandleMenuEndTracking(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CMenu::HandleMenuChangeTrackingMode(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CMenu::HandleMenuOpening(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CMenu::HandleMenuClosed(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CMenu::HandleMenuTargetItem(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CMenu::HandleMenuMatchKey(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CMenu::HandleMenuDispose(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CMenu::HandleDefaultEvent(THandlerInfo&) { return kEventNotHandledStatus; }
int CMenu::HandleMenuEvent(THandlerInfo&) { return kEventNotHandledStatus; }

} // namespace Dravon
