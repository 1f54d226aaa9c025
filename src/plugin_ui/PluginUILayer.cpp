#include "host/PluginUILayer.h"

#include "plugin_ui/CImagrixMenuBar.h"

namespace Dravon {
namespace {

// What the plug-in base asks of the plug-in dialogs (host/PluginUILayer.h).
class Layer final : public CPluginUILayer {
public:
    CMenuBar* MakeImagrixMenuBar() const override { return new CImagrixMenuBar; }
};

CLayerRegistrar<CPluginUILayer, Layer> const gRegistrar;

} // namespace
} // namespace Dravon
