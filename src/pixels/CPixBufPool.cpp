#include "pixels/CPixBufPool.h"

#include "core/UpperLayers.h"

namespace Dravon {

CPixBufPool::CPixBufPool(int buffers, unsigned int bytes) : mBuffers(buffers), mBytes(bytes) {}

CPixBufPool::~CPixBufPool() = default;

namespace {

// The core makes and deletes the process's pool through here.
class Layer final : public CPixelsLayer {
public:
    CPixBufPool* MakePixBufPool(int buffers, unsigned int bytes) const override
    {
        return new CPixBufPool(buffers, bytes);
    }
    void DeletePixBufPool(CPixBufPool* pool) const override { delete pool; }
};

CLayerRegistrar<CPixelsLayer, Layer> const gRegistrar;

} // namespace
} // namespace Dravon
