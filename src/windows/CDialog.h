#pragma once

#include "windows/CWindow.h"

namespace Dravon {

// A dialog window: modal, run in the platform's modal loop until it closes.
class CDialog : public CWindow {
public:
    using Inherited = CWindow;

    CDialog(CExecutable* owner, CObjID id, CString const& title) : CWindow(owner, id, title, true) {}
    // From a layout's root statement, as a window, but modal.
    CDialog(CExecutable* owner, CExpressView& view);

    // The builder that layout texts reach as "CDialog".
    static CWindowBuilder<CDialog>* GetBuilder();
};

} // namespace Dravon
