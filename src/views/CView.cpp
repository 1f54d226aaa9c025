#include "views/CView.h"

#include "core/UpperLayers.h"
#include "graphics/CBrush.h"
#include "graphics/CDrawTools.h"

namespace Dravon {
namespace {

CView* gMouseView = nullptr;

// What the core and the drawing library ask of the view tree
// (core/UpperLayers.h).
class Layer final : public CViewsLayer {
public:
    CView* GetMouseView() const override { return CView::GetMouseView(); }
    void ClearMouseView() const override { CView::ClearMouseView(); }
    bool ViewEraser(CView const& view, CBrush& eraser) const override
    {
        eraser = view.GetEraser(nullptr);
        return true;
    }
    void ViewLocalToPort(CView const& view, CPointL& point) const override { view.LocalToPort(point); }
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

CBrush CView::GetEraser(CPointL* origin) const
{
    if (origin)
        *origin = CPointL();
    return CDrawTools::Get(true)->Brush_3DFace();
}

void CView::LocalToPort(CPointL& point) const
{
    CPointL const offset = LocalToPortOffset();
    point.x += offset.x;
    point.y += offset.y;
}

} // namespace Dravon
