#pragma once

#include "windows/CWindow.h"

namespace Dravon {

// An alert window (class 2): modal, in front of all, disabling its owner;
// it brings this process to the front while it shows and gives the front
// back to the process it took it from when it closes.
class CAlert : public CWindow {
public:
    using Inherited = CWindow;

    CAlert(CExecutable* owner, CExpressView& view);
    CAlert(CExecutable* owner, CFlags<unsigned int> features, CWindowState const& state, CObjID id);
    ~CAlert() override;

    // The builder that layout texts reach as "CAlert".
    static CWindowBuilder<CAlert>* GetBuilder();
};

} // namespace Dravon
