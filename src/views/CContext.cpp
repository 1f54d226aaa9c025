#include "views/CContext.h"

#include "layout/CViewBuilder.h"

namespace Dravon {
namespace {

CViewBuilder<CContext> gBuilder("CContext");

} // namespace

CViewBuilder<CContext>* CContext::GetBuilder() { return &gBuilder; }

} // namespace Dravon
