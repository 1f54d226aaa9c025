#pragma once

#include <functional>

#include "host/CImagrixPlugin.h"
#include "testhost/FormatHost.h"

namespace Dravon::test {

// A plug-in object whose record is the stand-in host's: every getter answers
// what a format record would carry, and a test can take any of it away.
class TestPlugin : public CImagrixPlugin {
public:
    explicit TestPlugin(testhost::FormatHost& host, unsigned int flags = 0)
        : CImagrixPlugin(flags),
          buffers(&host.BufferTable()),
          handles(&host.Services().HandleTable()),
          resources(&host.Services().ResourceTable()),
          properties(&host.Services().PropertyTable()),
          basic(&host.Services().BasicSuite()),
          reference(host.Services().PluginRef()),
          descriptor(&host.DescriptorParameters())
    {
    }

    BufferProcs const* GetBufferProcs() const override { return buffers; }
    HandleProcs const* GetHandleProcs() const override { return handles; }
    ResourceProcs const* GetResourceProcs() const override { return resources; }
    PropertyProcs const* GetPropertyProcs() const override { return properties; }
    unsigned int GetHostSignature() const override { return signature; }
    SPBasicSuite* GetSPBasic() const override { return basic; }
    SPPluginRef GetSPRef() const override { return reference; }
    PIDescriptorParameters const* GetDescriptorParameters() const override { return descriptor; }
    ProcessEventProc GetProcessEventProc() const override { return processEvent; }
    ReadImageDocumentDesc const* GetDocumentInfo() const override { return documentInfo; }
    bool HasBigDocumentSupport() const override { return bigDocuments; }
    DisplayPixelsProc GetDisplayPixelsProc() const override { return display; }
    using CImagrixPlugin::ShowPixelsThroughHost;
    void DoAboutBox() override
    {
        if (aboutBox)
            aboutBox();
    }

    BufferProcs const* buffers;
    HandleProcs const* handles;
    ResourceProcs const* resources;
    PropertyProcs const* properties;
    SPBasicSuite* basic;
    SPPluginRef reference;
    PIDescriptorParameters const* descriptor;
    unsigned int signature = kImagrixHostSignature;
    ProcessEventProc processEvent = nullptr;
    ReadImageDocumentDesc const* documentInfo = nullptr;
    bool bigDocuments = false;
    DisplayPixelsProc display = nullptr;
    std::function<void()> aboutBox;
};

// A host whose entry does nothing: the tests call the plug-in object
// directly, with the host's record procedures behind it.
inline void NoEntry(short, FormatRecord*, void**, short*) {}

} // namespace Dravon::test
