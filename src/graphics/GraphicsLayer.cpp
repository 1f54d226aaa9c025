/*
 * Forwards the requests of the libraries below to the arrow cursor and to image ports, so that
 * they need not depend on those classes themselves.
 */
#include "core/UpperLayers.h"
#include "graphics/CCursor.h"
#include "graphics/CImagePort.h"
#include "graphics/Cursors.h"

namespace Dravon {
namespace {

// What the libraries below ask of drawing and graphics
// (core/UpperLayers.h).
class Layer final : public CGraphicsLayer {
public:
    void SetArrowCursor() const override { ArrowCursor()->Set(); }
    int ImagePortDepth(CImagePort const& port) const override { return port.GetDepth(); }
    CDisplayPixmap* ImagePortPixmap(CImagePort const& port) const override { return port.GetPixmap(); }
    void ImagePortSetPixmap(CImagePort& port, CDisplayPixmap* pixmap) const override { port.SetPixmap(pixmap); }
};

// Named nowhere else here: the object exists for its construction during static initialisation.
CLayerRegistrar<CGraphicsLayer, Layer> const gRegistrar;

} // namespace
} // namespace Dravon
