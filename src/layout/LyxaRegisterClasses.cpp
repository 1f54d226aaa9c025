#include "layout/LyxaRegisterClasses.h"

#include "core/Framework.h"
#include "views/CContext.h"
#include "views/CPane.h"
#include "windows/CDialog.h"
#include "windows/CMenuBarPane.h"
#include "windows/CWindow.h"

namespace Dravon {

// Touches the builder of each framework view class, in the order of the
// class list: CView, CContext, CWindow, CDocumentWindow, CFloater,
// CToolbar, CPopup, CDialog, CAlert, CPane, CScroller, ... Each class that
// gains its builder adds its line here, at its place in that order.
void LyxaRegisterClasses()
{
    CView::GetBuilder();
    CContext::GetBuilder();
    CWindow::GetBuilder();
    CDialog::GetBuilder();
    CPane::GetBuilder();
    CMenuBarPane::GetBuilder();
}

namespace {

// Installs the registration in the core's start-up while the library loads.
struct Registrar {
    Registrar() { SetClassRegistrar(&LyxaRegisterClasses); }
} const gRegistrar;

} // namespace
} // namespace Dravon
