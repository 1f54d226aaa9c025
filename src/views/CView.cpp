#include "views/CView.h"

#include "core/UpperLayers.h"

namespace Dravon {
namespace {

CView* gMouseView = nullptr;

// What the core asks of the view tree (core/UpperLayers.h).
class Layer final : public CViewsLayer {
public:
    CView* GetMouseView() const override { return CView::GetMouseView(); }
    void ClearMouseView() const override { CView::ClearMouseView(); }
};

CLayerRegistrar<CViewsLayer, Layer> const gRegistrar;

} // namespace

CView::~CView()
{
    if (gMouseView == this)
        gMouseView = nullptr;
}

CView* CView::GetMouseView() { return gMouseView; }

void CView::SetMouseView(CView* view) { gMouseView = view; }

void CView::ClearMouseView() { gMouseView = nullptr; }

} // namespace Dravon
