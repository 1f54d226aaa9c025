#pragma once

#include "core/CFlags.h"
#include "core/CPointL.h"
#include "core/CRectL.h"
#include "graphics/Forward.h"
#include "host/CImagrixPlugin.h"
#include "host/HostInterface.h"
#include "pixels/Forward.h"

namespace Dravon {

// The export kind of plug-in object, and the door of the export entry.
//
// At most one export object lives between host calls. Entry routes the
// selectors:
//
//   0 About     a temporary object, made and deleted around the call
//   4 Prepare   the live object, or a new one (the framework started, the
//   1 Start     host's interface properties read); a non-zero result
//               deletes it and shuts the framework down
//   2 Continue  the live object only (none: 0); kept, also on error
//   3 Finish    the live object, if any, then deleted; the framework is
//               shut down in every case
//   other       nothing: 0
//
// An export run of the host (Prepare ... Finish) thus has a fresh
// framework. A selector that needs a new object whose factory gives none
// answers 1, and anything thrown out of these steps ends the run with 1.
// The Dispatch<X> operations store the call's record, data word and
// selector and run the Do<X> hooks; their answers and exceptions become the
// host's result by the ladder of the host boundary (host/HostResult.h).
class CImagrixExport : public CImagrixPlugin {
public:
    CImagrixExport(CFlags<unsigned int> pluginFlags, CFlags<unsigned int> exportFlags);
    // No longer the current export object.
    ~CImagrixExport() override;

    // The host call: writes *result on every path and lets no exception out.
    static void Entry(short selector, ExportRecord* record, void** data, short* result, int index);
    // The export plug-in object of an index; null for indices without one.
    static CImagrixExport* Create(int index);
    // The export object made last, while it lives.
    static CImagrixExport* Get();

    virtual ExportRecord* GetExportRecord() const { return mRecord; }
    virtual short GetSelector() const { return mSelector; }
    void** GetHostData() const { return mData; }
    CFlags<unsigned int> GetExportFlags() const { return mExportFlags; }

    // Splits the record's budget by ConfigureMemory (half each unless it
    // says otherwise) and configures the virtual heap; a split refused
    // throws a CError shown in an alert.
    virtual bool DoPrepareMemory();
    // Hooks, with their defaults: Start answers false, so an export that
    // does not override it fails its Start call.
    virtual bool DoPrepare() { return true; }
    virtual bool DoStart() { return false; }
    virtual bool DoContinue() { return true; }
    virtual void DoFinish() {}

    virtual short DispatchAbout(AboutRecord* record, void** data);
    virtual short DispatchPrepare(ExportRecord* record, void** data);
    virtual short DispatchStart(ExportRecord* record, void** data);
    virtual short DispatchContinue(ExportRecord* record, void** data);
    virtual short DispatchFinish(ExportRecord* record, void** data);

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

    // The image: its size (horizontal, vertical), the 32-bit one while
    // using big documents; (0, 0) without a record.
    CPointL ImageSize() const;
    void GetImageRect(CRectL& rect) const;
    double GetImageXRes() const;
    double GetImageYRes() const;
    int GetImageMode() const;
    int GetModeSamples() const { return ModeToSamples(GetImageMode()); }
    int GetModeSampleDepth() const { return ModeToSampleDepth(GetImageMode()); }
    int GetModePixelDepth() const { return ModeToPixelDepth(GetImageMode()); }
    int GetModeColorSpace() const { return ModeToColorSpace(GetImageMode()); }
    int GetModeSampleBytes() const { return GetModeSampleDepth() / 8; }
    int GetModePixelBytes() const { return GetModePixelDepth() / 8; }
    bool IsDisplayMode() const;
    bool IsRGBDisplay() const;
    bool IsGrayDisplay() const;
    // DisplayModePixmap in the record's image mode.
    void DisplayPixmap(CMemoryPixmap const& pixmap, CRectL const& rect, CSystemPort& port, int x, int y, bool mask);

    // The budget's part for buffers (set by DoPrepareMemory), and the rest.
    unsigned int GetBufferBytes() const override { return mBufferBytes; }
    unsigned int GetPluginBytes() const override;

    char const* GetWindowClassName(EWindowClass kind) const override;
    unsigned int GetWindowSignature(EWindowSignature kind) const override;

private:
    void BeginCall(ExportRecord* record, void** data, short selector);

    CFlags<unsigned int> mExportFlags;
    ExportRecord* mRecord = nullptr;
    unsigned int mBufferBytes = 0;
    void** mData = nullptr;
    short mSelector = -1;
};

} // namespace Dravon
