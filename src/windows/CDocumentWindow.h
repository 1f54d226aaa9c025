#pragma once

#include "windows/CWindow.h"

namespace Dravon {

// A document window (class 1): always movable and collapsible. Its close
// box and the Close command close its document when a document owns it,
// the window itself otherwise.
class CDocumentWindow : public CWindow {
public:
    using Inherited = CWindow;

    CDocumentWindow(CExecutable* owner, CExpressView& view);
    CDocumentWindow(CExecutable* owner, CFlags<unsigned int> features, CWindowState const& state, CObjID id,
                    bool autoOpen = false);
    ~CDocumentWindow() override;

    // The builder that layout texts reach as "CDocumentWindow".
    static CWindowBuilder<CDocumentWindow>* GetBuilder();
    // The window class for a window of that owner: a document window.
    static int OwnerToStyle(CExecutable* owner) { return kWin_Document; }

    // kCmnd_Close is enabled and handled; the rest goes to the messenger.
    bool HandleMenu(CMenuMessage const& message) override;
    bool HandleCommand(CCommandMessage const& message) override;
};

} // namespace Dravon
