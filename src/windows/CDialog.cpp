#include "windows/CDialog.h"

#include "layout/CExpressView.h"
#include "layout/CWindowBuilder.h"
#include "layout/LyxaReaders.h"

namespace Dravon {
namespace {

CWindowBuilder<CDialog> gBuilder("CDialog");

} // namespace

CDialog::CDialog(CExecutable* owner, CExpressView& view) : CWindow(owner, LyxaViewID(view, CObjID()), CString(), true)
{
    SetWindowState(LyxaWindowState(view));
}

CWindowBuilder<CDialog>* CDialog::GetBuilder() { return &gBuilder; }

} // namespace Dravon
