#pragma once

#include "windows/CWindow.h"

namespace Dravon {

// A floating palette (class 4): at the floating level, always movable and
// collapsible, hidden while the application is in the background.
class CFloater : public CWindow {
public:
    using Inherited = CWindow;

    CFloater(CExecutable* owner, CExpressView& view);
    CFloater(CExecutable* owner, CFlags<unsigned int> features, CWindowState const& state, CObjID id,
             bool autoOpen = false);
    ~CFloater() override;

    // The builder that layout texts reach as "CFloater".
    static CWindowBuilder<CFloater>* GetBuilder();
};

} // namespace Dravon
