#pragma once

#include "windows/CWindow.h"

namespace Dravon {

// A dialog window: modal, run in the platform's modal loop until it closes.
class CDialog : public CWindow {
public:
    CDialog(CExecutable* owner, CObjID id, CString const& title) : CWindow(owner, id, title, true) {}
};

} // namespace Dravon
