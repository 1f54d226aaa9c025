#pragma once

#include "windows/CWindow.h"

namespace Dravon {

// A dialog window (class 3): modal, disabling its owner while shown. While
// a file navigation panel is open over it, the edit commands go to the
// panel's text field rather than to the dialog.
class CDialog : public CWindow {
public:
    using Inherited = CWindow;

    CDialog(CExecutable* owner, CExpressView& view);
    CDialog(CExecutable* owner, CFlags<unsigned int> features, CWindowState const& state, CObjID id);
    ~CDialog() override;

    // The builder that layout texts reach as "CDialog".
    static CWindowBuilder<CDialog>* GetBuilder();

    // The application menu is always enabled, and with a navigation panel
    // open the edit menu and its five commands too; the rest goes to the
    // messenger.
    bool HandleMenu(CMenuMessage const& message) override;
    // With a navigation panel open, cut, copy, paste, clear and select all
    // are sent as actions to the key window's first responder.
    bool HandleCommand(CCommandMessage const& message) override;
};

} // namespace Dravon
