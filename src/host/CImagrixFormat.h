#pragma once

#include "core/CFlags.h"
#include "core/Forward.h"
#include "host/CImagrixPlugin.h"
#include "host/HostInterface.h"

namespace Dravon {

// The base of every format plug-in object, and the door through which the
// host's format calls reach one.
//
// Between the calls of one document operation (Prepare, Start, Continue ...
// Finish) the object, and with it the whole framework, stays alive in a map
// keyed by plug-in index. Entry routes each selector:
//
//   load      the object, made when absent (the framework started when
//             the map was empty), then the hook
//   existing  the object when present, else nothing (result 0)
//   unload    afterwards, always or only on a non-zero result: DoUnload,
//             the object leaves the map, is deleted, the framework stops
//
// and a Dispatch<X> wrapper stores the call's record, data and selector,
// prepares memory for Prepare and Start, runs the Do<X> hook and turns its
// answer into the host's 16-bit result by one ladder:
//
//   true 0, false 1; CImagrixError its code, silently; any other exception
//   reported through the reporter and 1.
//
// A persistent object (selector 24) survives every unload until selector
// 25.
class CImagrixFormat : public CImagrixPlugin {
public:
    CImagrixFormat(CFlags<unsigned int> pluginFlags, CFlags<unsigned int> formatFlags);
    ~CImagrixFormat() override;

    // The host call: writes *result on every path and lets no exception out.
    static void Entry(short selector, FormatRecord* record, void** data, short* result, int index);
    // The format plug-in object of an index; null for indices without one.
    static CImagrixFormat* Create(int index);
    // The object of the index, made when absent; null when the factory
    // gives none.
    static CImagrixFormat* LoadPlugin(int index, bool persistent, FormatRecord* record, void** data);
    // Ends the life of the index's object unless it is persistent; a zero
    // `result` takes DoUnload's answer.
    static void UnloadPlugin(int index, short& result, bool persistentUnload);
    // The live object of the index, made current; null when none.
    static CImagrixFormat* Get(int index);

    virtual FormatRecord* GetFormatRecord() const { return mRecord; }
    virtual int GetSelector() const { return mSelector; }
    // The host's data slot of the call in progress.
    void** GetHostData() const { return mData; }

    // Hooks, with their defaults: Prepare and Continue answer true, Start
    // answers false, the rest do nothing.
    virtual bool DoFilterFile() { return false; }
    virtual bool DoPrepareMemory();
    virtual bool DoReadPrepare() { return true; }
    virtual bool DoReadStart() { return false; }
    virtual bool DoReadContinue() { return true; }
    virtual void DoReadFinish() {}
    virtual bool DoReadLayerStart() { return true; }
    virtual bool DoReadLayerContinue() { return true; }
    virtual void DoReadLayerFinish() {}
    virtual bool DoOptionsPrepare() { return true; }
    virtual bool DoOptionsStart() { return false; }
    virtual bool DoOptionsContinue() { return true; }
    virtual void DoOptionsFinish() {}
    virtual bool DoEstimatePrepare() { return true; }
    virtual bool DoEstimateStart() { return false; }
    virtual bool DoEstimateContinue() { return true; }
    virtual void DoEstimateFinish() {}
    virtual bool DoWritePrepare() { return true; }
    virtual bool DoWriteStart() { return false; }
    virtual bool DoWriteContinue() { return true; }
    virtual void DoWriteFinish() {}
    virtual bool DoWriteLayerStart() { return true; }
    virtual bool DoWriteLayerContinue() { return true; }
    virtual void DoWriteLayerFinish() {}
    virtual void DoBulkSettings() {}
    virtual void DoBulkOpen() {}
    virtual void DoXMPRead() {}
    virtual void DoXMPWrite() {}
    virtual void DoXMPAppend() {}
    virtual void DoPreferences() {}
    virtual void DoRawSettings() {}
    virtual void DoLoad(bool persistent) {}
    virtual void DoUnload(bool persistentUnload) {}

    virtual short DispatchAbout(AboutRecord* record, void** data);
    virtual short DispatchFilterFile(FormatRecord* record, void** data);
    virtual short DispatchReadPrepare(FormatRecord* record, void** data);
    virtual short DispatchReadStart(FormatRecord* record, void** data);
    virtual short DispatchReadContinue(FormatRecord* record, void** data);
    virtual short DispatchReadFinish(FormatRecord* record, void** data);
    virtual short DispatchReadLayerStart(FormatRecord* record, void** data);
    virtual short DispatchReadLayerContinue(FormatRecord* record, void** data);
    virtual short DispatchReadLayerFinish(FormatRecord* record, void** data);
    virtual short DispatchOptionsPrepare(FormatRecord* record, void** data);
    virtual short DispatchOptionsStart(FormatRecord* record, void** data);
    virtual short DispatchOptionsContinue(FormatRecord* record, void** data);
    virtual short DispatchOptionsFinish(FormatRecord* record, void** data);
    virtual short DispatchEstimatePrepare(FormatRecord* record, void** data);
    virtual short DispatchEstimateStart(FormatRecord* record, void** data);
    virtual short DispatchEstimateContinue(FormatRecord* record, void** data);
    virtual short DispatchEstimateFinish(FormatRecord* record, void** data);
    virtual short DispatchWritePrepare(FormatRecord* record, void** data);
    virtual short DispatchWriteStart(FormatRecord* record, void** data);
    virtual short DispatchWriteContinue(FormatRecord* record, void** data);
    virtual short DispatchWriteFinish(FormatRecord* record, void** data);
    virtual short DispatchWriteLayerStart(FormatRecord* record, void** data);
    virtual short DispatchWriteLayerContinue(FormatRecord* record, void** data);
    virtual short DispatchWriteLayerFinish(FormatRecord* record, void** data);
    virtual short DispatchBulkSettings(FormatRecord* record, void** data);
    virtual short DispatchBulkOpen(FormatRecord* record, void** data);
    virtual short DispatchXMPRead(FormatRecord* record, void** data);
    virtual short DispatchXMPWrite(FormatRecord* record, void** data);
    virtual short DispatchXMPAppend(FormatRecord* record, void** data);
    virtual short DispatchPreferences(FormatRecord* record, void** data);
    virtual short DispatchRawSettings(FormatRecord* record, void** data, short selector);
    virtual short DispatchUnload(bool persistentUnload);

    // The record of the call in progress; null, 0 or false without one.
    BufferProcs const* GetBufferProcs() const override;
    ResourceProcs const* GetResourceProcs() const override;
    HandleProcs const* GetHandleProcs() const override;
    ImageServicesProcs const* GetImageServicesProcs() const override;
    PropertyProcs const* GetPropertyProcs() const override;
    ChannelPortProcs const* GetChannelPortProcs() const override;
    TestAbortProc GetTestAbortProc() const override;
    ProgressProc GetProgressProc() const override;
    unsigned int GetHostSignature() const override;
    HostProc GetHostProc() const override;
    ProcessEventProc GetProcessEventProc() const override;
    DisplayPixelsProc GetDisplayPixelsProc() const override;
    AdvanceStateProc GetAdvanceStateProc() const override;
    ColorServicesProc GetColorServicesProc() const override;
    PlugInMonitor* GetPlugInMonitor() const override;
    PIDescriptorParameters const* GetDescriptorParameters() const override;
    ReadImageDocumentDesc const* GetDocumentInfo() const override;
    void* GetPlatformData() const override;
    SPBasicSuite* GetSPBasic() const override;
    SPPluginRef GetSPRef() const override;
    bool HasBigDocumentSupport() const override;
    bool UsingBigDocuments() const override;
    void SetBigDocuments(bool use) override;
    unsigned int GetBufferBytes() const override { return mBufferBytes; }
    unsigned int GetPluginBytes() const override;

    char const* GetWindowClassName(EWindowClass kind) const override;
    unsigned int GetWindowSignature(EWindowSignature kind) const override;

    // Registers the object with the host's external controller, under its
    // index, so the host may ask about the plug-in's window; and ends that.
    // Each answers whether the host accepted.
    bool ActivateController() override;
    bool DeactivateController() override;

private:
    using Hook = bool (CImagrixFormat::*)();
    using FinishHook = void (CImagrixFormat::*)();
    // What a wrapper prepares before its hook: Prepare wrappers the memory,
    // document-level Start wrappers the virtual heap.
    enum class Prepare { kNothing, kMemory, kVirtualHeap };

    // The routing table of Entry; what it throws is Entry's to catch.
    static short Route(short selector, FormatRecord* record, void** data, int index);

    // Stores the call's record, data and selector; the in-host-call flag is
    // set, or cleared for the calls that must not pass events to the host.
    void BeginCall(FormatRecord* record, void** data, short selector, bool inHostCall);
    short Dispatch(FormatRecord* record, void** data, short selector, Prepare prepare, Hook hook);
    short DispatchFinish(FormatRecord* record, void** data, short selector, FinishHook hook, bool inHostCall);

    static std::int32_t ControllerCallback(void* context, std::int32_t index, QZActionDescriptor* descriptor,
                                           std::uint32_t event);

    void** mData = nullptr;
    FormatRecord* mRecord = nullptr;
    unsigned short mSelector = 0xFFFF;
    CFlags<unsigned int> mFormatFlags;
    unsigned int mBufferBytes = 0;
    bool mPersistent = false;
    int mIndex = -1;
};

} // namespace Dravon
