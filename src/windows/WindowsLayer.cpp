/*
 * Implements the interface through which the core reaches windows, menus, the desktop, input and
 * trackers. The class keeps no data of its own: its methods forward to the object they are given
 * or to shared state such as the desktop and the current event-driven tracker. Platform events are
 * wrapped in the framework's mouse and keyboard types on the way. The registrar at the end ties
 * the class to its interface.
 */
#include "core/CMessenger.h"
#include "core/CProcess.h"
#include "core/PlatformGeometry.h"
#include "core/UpperLayers.h"
#include "plat/ui/Event.h"
#include "windows/CDesktop.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMenu.h"
#include "windows/CMenuBar.h"
#include "windows/CTextItem.h"
#include "windows/CMouseState.h"
#include "windows/CNonPollingTracker.h"
#include "views/CView.h"
#include "windows/CWindow.h"

namespace Dravon {
namespace {

// What the core asks of windows, menus, keyboard and mouse input and
// trackers (core/UpperLayers.h).
class Layer final : public CWindowsLayer {
public:
    CKeyboardMessage const* AsKeyboardMessage(CMessage const& message) const override
    {
        // The pointer form of the cast gives null for other kinds of message instead of throwing.
        // The result points at the caller's message and is valid only as long as that is.
        return dynamic_cast<CKeyboardMessage const*>(&message);
    }

    CItemID MenuItemID(CMenuItem const& item) const override { return item.ID(); }
    bool MenuItemIsEnabled(CMenuItem const& item) const override { return item.IsEnabled(); }
    void MenuItemSetEnabled(CMenuItem& item, bool enabled, CMenu* menu, unsigned int index) const override
    {
        item.SetEnabled(enabled, menu, index);
    }
    bool MenuItemIsChecked(CMenuItem const& item) const override { return item.IsChecked(); }
    void MenuItemSetChecked(CMenuItem& item, bool checked, CMenu* menu, unsigned int index) const override
    {
        item.SetChecked(checked, menu, index);
    }
    CString MenuItemText(CMenuItem const& item) const override { return item.GetText(); }
    void MenuItemSetText(CMenuItem& item, CString const& text, CMenu* menu, unsigned int index) const override
    {
        item.SetText(text, menu, index);
    }
    CItemID MenuItemRadio(CMenuItem const& item) const override { return item.GetRadio(); }
    void MenuItemSetRadio(CMenuItem& item, CItemID radio, CMenu* menu, unsigned int index) const override
    {
        item.SetRadio(radio, menu, index);
    }
    bool TextItemCommand(CMenuItem const& item, CKeyCommand& command) const override
    {
        // Only a text item has a command to give. For other items the answer is false and the
        // caller's command stays untouched.
        auto const* text = dynamic_cast<CTextItem const*>(&item);
        if (!text)
            return false;
        command = text->GetCommand();
        return true;
    }
    void TextItemSetCommand(CMenuItem& item, CKeyCommand const& command, CMenu* menu,
                            unsigned int index) const override
    {
        // Setting a command on an item that is not a text item does nothing, and the caller is not
        // told.
        if (auto* text = dynamic_cast<CTextItem*>(&item))
            text->SetCommand(command, menu, index);
    }

    void UpdateMenuBar(CMenuBar& bar, bool first, bool second) const override { bar.Update(first, second); }
    // The bar is deleted here, where CMenuBar is a complete type and its destructor is known;
    // deleting null does nothing.
    void DeleteMenuBar(CMenuBar* bar) const override { delete bar; }
    int OpenedMenuCount() const override { return CMenu::gOpenedMenuCount; }

    bool DesktopInModalState() const override
    {
        // Questions and clean-up calls pass false to Get and accept null as no desktop: the state
        // is then not modal, the menu bar is null, and removing, leaving or updating does nothing.
        CDesktop const* const desktop = CDesktop::Get(false);
        return desktop && desktop->InModalState();
    }
    CMenuBar* DesktopMenuBar() const override
    {
        CDesktop const* const desktop = CDesktop::Get(false);
        return desktop ? desktop->GetMenuBar() : nullptr;
    }
    void DesktopInstallMenuBar(CMenuBar* bar) const override { CDesktop::Get(true)->InstallMenuBar(bar); }
    void DesktopRemoveMenuBar() const override
    {
        if (CDesktop* const desktop = CDesktop::Get(false))
            desktop->RemoveMenuBar();
    }
    void DesktopUpdateMenuBar(bool first, bool second) const override
    {
        if (CDesktop* const desktop = CDesktop::Get(false))
            desktop->UpdateMenuBar(first, second);
    }
    // Entering passes true and uses the desktop without a null test, whereas leaving passes false,
    // since without a desktop there is no modal state to leave.
    void DesktopEnterModalState() const override { CDesktop::Get(true)->EnterModalState(); }
    void DesktopLeaveModalState() const override
    {
        if (CDesktop* const desktop = CDesktop::Get(false))
            desktop->LeaveModalState();
    }
    void DesktopUpdateMonitors() const override
    {
        if (CDesktop* const desktop = CDesktop::Get(false))
            desktop->UpdateMonitors();
    }

    void DesktopReadMonitors(CRectL* bounds) const override
    {
        CDesktop* const desktop = CDesktop::Get(true);
        // The monitors are refreshed before their bounds are read, so the caller gets the present
        // arrangement. A null `bounds` asks for the refresh alone.
        desktop->UpdateMonitors();
        if (bounds)
            desktop->GetMonitorsBounds(*bounds);
    }

    plat::ui::Window* WindowOSWindow(CWindow const& window) const override { return window.GetOSWindow(); }
    bool WindowIsCollapsed(CWindow const& window) const override { return window.IsCollapsed(); }
    void NormalizeWindow(CWindow& window) const override { window.Normalize(); }
    void SelectWindow(CWindow& window) const override { window.Select(); }

    bool SendKeyEvent(plat::ui::Event const& event, bool asCharacter) const override
    {
        // The message takes its id from the event, and `asCharacter` then replaces that id, so the
        // same key event can be sent as a key press or as a character.
        CKeyboardMessage message(event);
        if (asCharacter)
            message.SetID(kMsg_KeyChar);
        CMessenger* const bullseye = CMessenger::Bullseye();
        // With no bullseye to receive it, the key counts as not handled.
        return bullseye && bullseye->ReceiveKeyboard(message);
    }

    void ForwardMouseEvent(CProcess& process, plat::ui::Event const& event) const override
    {
        process.MouseEvent(CMouseState(event));
    }

    // The returned pointer shares ownership, so the caller keeps the tracker alive even if the
    // global is reset meanwhile.
    std::shared_ptr<CTracker> NonPollingTracker() const override { return CNonPollingTracker::gNonPollingTracker; }
    unsigned int TrackerFlags(CTracker const& tracker) const override { return tracker.Flags(); }
    bool TrackerWantsKeyEvents(CTracker const& tracker) const override { return tracker.WantsKeyEvents(); }
    bool TrackerWouldAutoScroll(CTracker& tracker, plat::ui::Point const& where) const override
    {
        // The platform's point is translated to the framework's coordinates, which the tracker
        // works in.
        return tracker.WouldAutoScroll(TranslateScreenCGToCPointD(where));
    }
    bool TrackerOwnsButton(CTracker const& tracker, plat::ui::Event const& event) const override
    {
        // An event of another button than the one the tracker was started with does not belong to
        // it.
        return CMouseClick::ButtonOf(event) == tracker.Button();
    }
    void TrackerHandleClick(CTracker& tracker, plat::ui::Event const& event) const override
    {
        // The click is made with the mouse-down message given outright, whatever the type of the
        // event.
        tracker.HandleClick(CMouseClick(event, kMsg_MouseDown));
    }
    void TrackerMouseUp(CTracker& tracker) const override { tracker.MouseUp(); }
    bool TrackerHandleMouse(CTracker& tracker, plat::ui::Event const& event) const override
    {
        return tracker.HandleMouse(CMouseState(event));
    }
    // The tracker's view sets the cursor for the resting mouse first; a
    // tracker without a view has none to ask.
    bool TrackerReplayMouse(CTracker& tracker, plat::ui::Event const& event) const override
    {
        // An event without a usable position is turned down before a mouse state is built from it,
        // so neither the view nor the tracker sees it.
        if (!CMouseState::HasValidMousePosition(event))
            return false;
        CMouseState const state(event);
        if (CView* const view = tracker.GetView())
            view->SetCursor(state);
        return tracker.HandleMouse(state);
    }
    void TrackerHandleKeyboard(CTracker& tracker, plat::ui::Event const& event) const override
    {
        CKeyboardMessage message(event);
        tracker.HandleKeyboard(message);
        // A key-down reaches the tracker twice, first as itself and then as a character; other
        // keyboard events reach it once. The same message object is reused, so its id may change
        // only after the first call.
        if (message.ID() == kMsg_KeyDown) {
            message.SetID(kMsg_KeyChar);
            tracker.HandleKeyboard(message);
        }
    }
    // An event-driven tracker's hooks run outside any caller that could
    // take their failure (the process's observer gives it idle time): as
    // with its events and ticks, a failure cancels it.
    void TrackerHandleIdle(CTracker& tracker, CSystemTime const& now) const override
    {
        auto* const eventDriven = dynamic_cast<CNonPollingTracker*>(&tracker);
        // For other trackers the caller can take the failure, so an exception is left to pass
        // through.
        if (!eventDriven) {
            tracker.HandleIdle(now);
            return;
        }
        try {
            tracker.HandleIdle(now);
        } catch (...) {
            // Cancelling may fail as well. That failure is swallowed, so for an event-driven
            // tracker no exception leaves this method.
            try {
                eventDriven->Cancel();
            } catch (...) {
            }
        }
    }
};

// This object is built during static initialisation. The order across source files is not fixed,
// so static initialisers elsewhere must not count on the layer being there.
CLayerRegistrar<CWindowsLayer, Layer> const gRegistrar;

} // namespace
} // namespace Dravon
