/*
 * Sets a window up as a toolbar, supplies its layout builder, and gives up the target before an
 * accepted key goes on to CWindow.
 */
#include "windows/CToolbar.h"

#include "layout/CWindowBuilder.h"
#include "windows/CKeyboardMessage.h"

namespace Dravon {

namespace {

CWindowBuilder<CToolbar> gBuilder("CToolbar");

} // namespace

CWindowBuilder<CToolbar>* CToolbar::GetBuilder() { return &gBuilder; }

CToolbar::CToolbar(CExecutable* owner, CExpressView& view) : CWindow(owner, kWin_Toolbar, view) {}

CToolbar::CToolbar(CExecutable* owner, CFlags<unsigned int> features, CWindowState const& state, CObjID id,
                   bool autoOpen)
    : CWindow(owner, kWin_Toolbar, features, state, id, autoOpen)
{
}

CToolbar::~CToolbar() { DestructWindow(); }

bool CToolbar::HandleKeyboard(CKeyboardMessage const& message)
{
    // A hidden, inactive or disabled toolbar keeps the target; the base handler runs either way
    // and its answer is returned.
    if (IsVisible() && IsActive() && IsAble() && message.IsOK() && IsTarget())
        RetireTarget(false);
    return CWindow::HandleKeyboard(message);
}

} // namespace Dravon
