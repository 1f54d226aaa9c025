/*
 * Gives both constructors the window class kWin_Alert and leaves the rest to CWindow.
 */
#include "windows/CAlert.h"

#include "layout/CWindowBuilder.h"

namespace Dravon {

namespace {

CWindowBuilder<CAlert> gBuilder("CAlert");

} // namespace

CWindowBuilder<CAlert>* CAlert::GetBuilder() { return &gBuilder; }

CAlert::CAlert(CExecutable* owner, CExpressView& view) : CWindow(owner, kWin_Alert, view) {}

CAlert::CAlert(CExecutable* owner, CFlags<unsigned int> features, CWindowState const& state, CObjID id)
    : CWindow(owner, kWin_Alert, features, state, id, false)
{
}

// Called here while virtual calls still reach CAlert; within ~CWindow they no longer would.
CAlert::~CAlert() { DestructWindow(); }

} // namespace Dravon
