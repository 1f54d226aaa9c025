#include "windows/CFloater.h"

#include "layout/CWindowBuilder.h"

namespace Dravon {

namespace {

CWindowBuilder<CFloater> gBuilder("CFloater");

} // namespace

CWindowBuilder<CFloater>* CFloater::GetBuilder() { return &gBuilder; }

CFloater::CFloater(CExecutable* owner, CExpressView& view) : CWindow(owner, kWin_Palette, view) {}

CFloater::CFloater(CExecutable* owner, CFlags<unsigned int> features, CWindowState const& state, CObjID id,
                   bool autoOpen)
    : CWindow(owner, kWin_Palette, features, state, id, autoOpen)
{
}

CFloater::~CFloater() { DestructWindow(); }

} // namespace Dravon
