#pragma once

#include "windows/CWindow.h"

namespace Dravon {

// A toolbar (class 5): floating, without window controls. An OK key that
// reaches it while it is the target gives the target up first, so that
// the key acts on the window behind it.
class CToolbar : public CWindow {
public:
    using Inherited = CWindow;

    CToolbar(CExecutable* owner, CExpressView& view);
    CToolbar(CExecutable* owner, CFlags<unsigned int> features, CWindowState const& state, CObjID id,
             bool autoOpen = false);
    ~CToolbar() override;

    // The builder that layout texts reach as "CToolbar".
    static CWindowBuilder<CToolbar>* GetBuilder();

    bool HandleKeyboard(CKeyboardMessage const& message) override;
};

} // namespace Dravon
