/*
 * Ties a dialog's menu and command handling to the state of the file navigation panel. HandleMenu
 * decides which items are enabled and HandleCommand acts on them; both test CNavigator::sNavIsOpen
 * and walk the same table, kEditActions, so the edit commands enabled for the panel are the ones
 * sent on to it. With the panel closed, commands take the ordinary window path.
 */
#include "windows/CDialog.h"

#include "core/CMessage.h"
#include "core/CNavigator.h"
#include "core/CommandIDs.h"
#include "layout/CWindowBuilder.h"
#include "plat/ui/Application.h"
#include "windows/MenuIDs.h"

namespace Dravon {

namespace {

CWindowBuilder<CDialog> gBuilder("CDialog");

// The edit commands a navigation panel takes, with the actions they become.
struct EditAction {
    CObjID const& command;
    char const* action;
};

EditAction const kEditActions[] = {
    {kCmnd_Cut, "cut:"},     {kCmnd_Copy, "copy:"},           {kCmnd_Paste, "paste:"},
    {kCmnd_Clear, "delete:"}, {kCmnd_SelectAll, "selectAll:"},
};

} // namespace

CWindowBuilder<CDialog>* CDialog::GetBuilder() { return &gBuilder; }

CDialog::CDialog(CExecutable* owner, CExpressView& view) : CWindow(owner, kWin_Dialog, view) {}

CDialog::CDialog(CExecutable* owner, CFlags<unsigned int> features, CWindowState const& state, CObjID id)
    : CWindow(owner, kWin_Dialog, features, state, id, false)
{
}

// A failure to take the window down ends the program (the destructor does
// not throw).
CDialog::~CDialog() { DestructWindow(); }

bool CDialog::HandleMenu(CMenuMessage const& message)
{
    CObjID const id = message.ID();
    bool enable = id == kMenu_Apple;
    if (!enable && CNavigator::sNavIsOpen) {
        enable = id == kMenu_Edit;
        for (EditAction const& edit : kEditActions)
            enable = enable || id == edit.command;
    }
    // The qualified call starts at CMessenger and passes over CWindow, while HandleCommand below
    // falls back to CWindow.
    if (!enable)
        return CMessenger::HandleMenu(message);
    message.SetEnabled(true);
    return true;
}

bool CDialog::HandleCommand(CCommandMessage const& message)
{
    if (CNavigator::sNavIsOpen) {
        for (EditAction const& edit : kEditActions) {
            if (message.ID() == edit.command) {
                // No target is named, so the platform looks for a receiver along the responder
                // chain. The command counts as handled whatever comes of that.
                plat::ui::Application::shared().sendAction(edit.action, nullptr, nullptr);
                return true;
            }
        }
    }
    return CWindow::HandleCommand(message);
}

} // namespace Dravon
