/*
 * Makes one pass over the framework's view, window and control classes, calling the static
 * GetBuilder of each so that layouts can create them by name. The pass is a plain function with no
 * branches and no state of its own. It is not called from here: a file-scope object hands its
 * address to the core while the library loads, and the core calls it later, during initialization.
 * A class therefore takes part only if it has a line in the list, and the list takes effect only
 * if that object is constructed.
 */
#include "layout/LyxaRegisterClasses.h"

#include "controls/CAngleSlider.h"
#include "controls/CButton.h"
#include "controls/CCheckButton.h"
#include "controls/CComboBox.h"
#include "controls/CCustomButton.h"
#include "controls/CCustomScrollbar.h"
#include "controls/CCustomSlider.h"
#include "controls/CEditNumber.h"
#include "controls/CEditPopupSlider.h"
#include "controls/CEditSlider.h"
#include "controls/CEditString.h"
#include "controls/CFlyoutPopup.h"
#include "controls/CIconButton.h"
#include "controls/CIconButtonDropDown.h"
#include "controls/CListBox.h"
#include "controls/CMenuPopup.h"
#include "controls/CPopupSlider.h"
#include "controls/CProgressBar.h"
#include "controls/CPushButton.h"
#include "controls/CRadioButton.h"
#include "controls/CRadioPopup.h"
#include "controls/CScrollBar.h"
#include "controls/CStaticImage.h"
#include "controls/CStaticText.h"
#include "controls/CSwitchPopup.h"
#include "controls/CSystemButton.h"
#include "controls/CSystemProgress.h"
#include "controls/CToolButton.h"
#include "controls/CToolGrid.h"
#include "controls/CVeltranoSlider.h"
#include "controls/CWellPopup.h"
#include "controls/CZoomPanel.h"
#include "controls/CZoomProgressCombo.h"
#include "core/Framework.h"
#include "views/CContext.h"
#include "views/CCasePane.h"
#include "views/CCellSheet.h"
#include "views/CFrameInsert.h"
#include "views/CFramePane.h"
#include "views/CGridPane.h"
#include "views/CGroupPane.h"
#include "views/CListSheet.h"
#include "views/CPane.h"
#include "views/CScalePane.h"
#include "views/CScrollPane.h"
#include "views/CScroller.h"
#include "views/CSheet.h"
#include "views/CSizeBar.h"
#include "views/CSizeBox.h"
#include "views/CSwitchPane.h"
#include "views/CTabEnclosurePane.h"
#include "views/CTabPane.h"
#include "views/CTabbedFrame.h"
#include "views/CTabbedPane.h"
#include "views/CZoomPane.h"
#include "windows/CAlert.h"
#include "windows/CDialog.h"
#include "windows/CDocumentWindow.h"
#include "windows/CFloater.h"
#include "windows/CPopup.h"
#include "windows/CMenuBarPane.h"
#include "windows/CToolbar.h"
#include "windows/CWindow.h"

namespace Dravon {

// Touches the builder of each framework view class, in the order of the
// class list: CView, CContext, CWindow, CDocumentWindow, CFloater,
// CToolbar, CPopup, CDialog, CAlert, CPane, CScroller, ... Each class that
// gains its builder adds its line here, at its place in that order.
void LyxaRegisterClasses()
{
    // The returned builder is dropped here and on the lines below. Each call is made for its
    // effect, so a line is not dead code because its result goes unused.
    CView::GetBuilder();
    CContext::GetBuilder();
    CWindow::GetBuilder();
    CDocumentWindow::GetBuilder();
    CFloater::GetBuilder();
    CToolbar::GetBuilder();
    CPopup::GetBuilder();
    CDialog::GetBuilder();
    CAlert::GetBuilder();
    CPane::GetBuilder();
    CScroller::GetBuilder();
    CFramePane::GetBuilder();
    CGroupPane::GetBuilder();
    CSwitchPane::GetBuilder();
    CCasePane::GetBuilder();
    CTabbedFrame::GetBuilder();
    CTabbedPane::GetBuilder();
    CScrollPane::GetBuilder();
    CSheet::GetBuilder();
    CCellSheet::GetBuilder();
    // Although its header is under controls, this class stands between two sheets. The sequence
    // does not follow the include directories, so sorting it by them would change the call order.
    CListBox::GetBuilder();
    CListSheet::GetBuilder();
    CScalePane::GetBuilder();
    CZoomPane::GetBuilder();
    CSizeBar::GetBuilder();
    // Neither this class nor CVerticalSizeBar has an include named after it, and the same holds
    // for CView and CSystemControl. Their declarations arrive through other headers, which matters
    // when trimming the include list.
    CHorizontalSizeBar::GetBuilder();
    CVerticalSizeBar::GetBuilder();
    CSizeBox::GetBuilder();
    CTabPane::GetBuilder();
    CTabEnclosurePane::GetBuilder();
    CMenuBarPane::GetBuilder();
    CCustomSlider::GetBuilder();
    CVeltranoSlider::GetBuilder();
    CAngleSlider::GetBuilder();
    CPopupSlider::GetBuilder();
    CCustomScrollbar::GetBuilder();
    CMenuPopup::GetBuilder();
    CFlyoutPopup::GetBuilder();
    CWellPopup::GetBuilder();
    CFrameInsert::GetBuilder();
    CPushButton::GetBuilder();
    CStaticImage::GetBuilder();
    CProgressBar::GetBuilder();
    // Distinct from CZoomPane above, despite the single letter of difference; each needs its own
    // call.
    CZoomPanel::GetBuilder();
    CZoomProgressCombo::GetBuilder();
    CStaticText::GetBuilder();
    CSystemButton::GetBuilder();
    CSystemControl::GetBuilder();
    CCustomButton::GetBuilder();
    CButton::GetBuilder();
    CIconButton::GetBuilder();
    CIconButtonDropDown::GetBuilder();
    CGridPane::GetBuilder();
    CToolButton::GetBuilder();
    CToolGrid::GetBuilder();
    CCheckButton::GetBuilder();
    CRadioButton::GetBuilder();
    CRadioPopup::GetBuilder();
    CSwitchPopup::GetBuilder();
    CSystemProgress::GetBuilder();
    CEditString::GetBuilder();
    CEditNumber::GetBuilder();
    CEditSlider::GetBuilder();
    CEditPopupSlider::GetBuilder();
    CComboBox::GetBuilder();
    // Likewise not a repeat of CCustomScrollbar, which is a separate class with its own header and
    // a lower-case b.
    CScrollBar::GetBuilder();
}

namespace {

// Installs the registration in the core's start-up while the library loads.
struct Registrar {
    // Passes the address without calling the function, so this constructor itself touches no
    // builder during static initialization. Nothing refers to gRegistrar by name; its construction
    // is its whole purpose, and removing it as unused would leave the hook unset.
    Registrar() { SetClassRegistrar(&LyxaRegisterClasses); }
} const gRegistrar;

} // namespace
} // namespace Dravon
