#pragma once

#include <cstdint>

#include "core/CFlags.h"
#include "core/CPointL.h"
#include "core/CRectL.h"
#include "core/Forward.h"
#include "graphics/Forward.h"
#include "host/CImagrixPlugin.h"
#include "host/HostInterface.h"
#include "pixels/Forward.h"

namespace Dravon {


// The base of every filter plug-in object, and the door through which the
// host's filter calls reach one.
//
// At most one filter object lives between host calls: the current one.
// Entry routes each selector:
//
//   0 About       a new object, always deleted afterwards
//   1 Parameters  the current object or a new one; deleted on a non-zero
//   2 Prepare     result
//   3 Start
//   4 Continue    the current object only (none: 0); kept
//   5 Finish      the current object, if any; then deleted
//
// Making an object starts the framework; deleting one shuts it down again,
// virtual heap included, and removes the heap's block allocator. A
// Dispatch<X> operation stores the call's record, data and selector,
// prepares memory (the host's space budget, the virtual heap over the host's
// buffer suite) and runs the Do<X> hooks, turning their answers into the
// host's 16-bit result by the ladder of the host boundary (host/HostResult.h).
//
// The other half of the class reads the host's record for the filter:
// geometry, mode, colours, selection, layers and channels, and hands pixels
// both ways, reading layers and channels into pixmaps through the host's
// channel ports and giving output back tile by tile through advance state.
// Host rectangles are top, left, bottom, right and host points vertical,
// horizontal; the framework's are swapped on the way in and out, and read
// from and written to the record's big-document block while the plug-in
// uses 32-bit coordinates. Without a record the queries answer 0, false or
// an empty rectangle.
class CImagrixFilter : public CImagrixPlugin {
public:
    // The filter flags.
    enum : unsigned int {
        kFilterShowDialog = 1,
    };

    // Layers of the channel addressing (0 and up: the n-th layer).
    enum : int {
        kLayerNone = -5,
        kLayerAlpha = -4,
        kLayerSelection = -3,
        kLayerMerged = -2,
        kLayerTarget = -1,
    };
    // Channel kinds beyond the composite channels 0 to 3.
    enum : int {
        kKindTransparency = 4,
        kKindLayerMask = 5,
        kKindFilterMask = 6,
    };

    CImagrixFilter(CFlags<unsigned int> pluginFlags, CFlags<unsigned int> filterFlags);
    // Forgets the framework's resource file; no longer the current filter.
    // An object whose heap took its blocks from the host's buffer suite gives
    // the blocks back, then the suite.
    ~CImagrixFilter() override;

    // The host call: writes *result on every path and lets no exception out.
    static void Entry(short selector, FilterRecord* record, void** data, short* result, int index);
    // The filter plug-in object of an index; null for indices without one.
    static CImagrixFilter* Create(int index);
    // The current filter object: the one made last, null when none lives.
    static CImagrixFilter* Get();
    // The framework shut down and the heap's block allocator removed.
    static void ShutDownFramework();

    FilterRecord* GetFilterRecord() const { return mRecord; }
    void** GetHostData() const { return mData; }
    int GetSelector() const { return mSelector; }
    CFlags<unsigned int> GetFilterFlags() const { return mFilterFlags; }
    // Whether the host allows dialogs and the show-dialog flag is set.
    bool ShowDialog() const override;

    virtual short DispatchAbout(AboutRecord* record, void** data);
    virtual short DispatchParameters(FilterRecord* record, void** data);
    virtual short DispatchPrepare(FilterRecord* record, void** data);
    virtual short DispatchStart(FilterRecord* record, void** data);
    virtual short DispatchContinue(FilterRecord* record, void** data);
    virtual short DispatchFinish(FilterRecord* record, void** data);

    // Hooks, with their defaults: Start answers false, so a filter that
    // does not override it fails its Start call.
    virtual bool DoParameters() { return true; }
    // Splits the host's budget between host buffers and the plug-in, at
    // least 512 KiB (or half the budget) each, and configures the heap.
    virtual bool DoPrepareMemory();
    virtual bool DoPrepare() { return true; }
    virtual bool DoStart() { return false; }
    virtual bool DoContinue() { return true; }
    virtual void DoFinish() {}
    // Once per object: the heap's blocks from the host's buffer suite (when
    // it is to be used and the host has it), its maximum from the host's
    // buffer part and the machine's memory, its swap on the host's scratch
    // volumes.
    void ConfigureVirtualHeap() override;
    // Whether the heap takes its blocks from the host's buffer suite (true
    // when the object is made).
    bool UsesBufferSuite() const { return mUseBufferSuite; }
    void SetUsesBufferSuite(bool use) { mUseBufferSuite = use; }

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
    // The record has a big-document block; the plug-in says (in the block)
    // that it uses 32-bit coordinates.
    bool HasBigDocumentSupport() const override;
    bool UsingBigDocuments() const override;
    void SetBigDocuments(bool use) override;

    // The budget's part for host buffers, and the rest.
    unsigned int GetBufferBytes() const override;
    unsigned int GetPluginBytes() const override;

    // Geometry, in the framework's order.
    CRectL FilterRect() const;
    void GetFilterRect(CRectL& rect) const { rect = FilterRect(); }
    CPointL ImageSize() const;
    void GetImageRect(CRectL& rect) const;
    // The whole image with the floating selection, and the selection's
    // top-left.
    CPointL WholeSize() const;
    CPointL FloatCoord() const;
    CRectL InRect() const;
    CRectL OutRect() const;
    CRectL MaskRect() const;
    void SetInRect(CRectL const& rect);
    void SetOutRect(CRectL const& rect);
    void SetMaskRect(CRectL const& rect);
    void SetEmptyInRect() { SetInRect(CRectL()); }
    void SetEmptyOutRect() { SetOutRect(CRectL()); }
    void SetEmptyMaskRect() { SetMaskRect(CRectL()); }
    // The floating coordinates, less the filter rectangle's top-left when the
    // image is not floating: where the plug-in's pixmaps lie in the document.
    void GetDocumentOffset(CPointL& offset) const;
    // The whole image in filter-relative coordinates, and the rectangle of
    // the target. Coordinates that would leave the int range stop at its
    // ends.
    void GetMergedRect(CRectL& rect) const;
    void GetTargetRect(CRectL& rect) const;
    double GetImageXRes() const;
    double GetImageYRes() const;

    // The record's image mode, through the mode tables.
    int GetImageMode() const;
    int GetModeSamples() const { return ModeToSamples(GetImageMode()); }
    int GetModeSampleDepth() const { return ModeToSampleDepth(GetImageMode()); }
    int GetModePixelDepth() const { return ModeToPixelDepth(GetImageMode()); }
    int GetModeColorSpace() const { return ModeToColorSpace(GetImageMode()); }
    int GetModeSampleBytes() const { return GetModeSampleDepth() / 8; }
    int GetModePixelBytes() const { return GetModePixelDepth() / 8; }
    // Modes shown as they are (0, 1, 2, 3, 7, 8), shown in colour, and shown
    // in grey.
    bool IsDisplayMode() const;
    bool IsRGBDisplay() const;
    bool IsGrayDisplay() const;
    static bool IsDisplayMode(int mode);
    static bool IsRGBDisplay(int mode);
    static bool IsGrayDisplay(int mode);
    bool IsFloating() const;
    void SetAutoMask(bool automatic);

    // The four 8-bit components of the colours; the background also widened
    // to 0 .. 32768.
    void GetBackgroundColor(unsigned char* color) const;
    void GetForegroundColor(unsigned char* color) const;
    void GetBackgroundColor16(unsigned short* color) const;

    // Selection, masks and transparency.
    bool HasSelection() const;
    bool HasMask() const;
    bool HasTransparency() const;
    bool HasEditableTransparency() const;
    bool HasProtectedTransparency() const;
    bool HasLayerMask() const;
    bool HasFilterMask() const;
    bool HasMergedComposite() const;
    bool HasMergedTransparency() const;

    // Layers and alpha channels; null or empty past the end.
    unsigned int LayerCount() const;
    ReadLayerDesc const* GetLayer(unsigned int index) const;
    CString GetLayerName(unsigned int index) const;
    bool LayerHasTransparency(unsigned int index) const;
    bool LayerHasMask(unsigned int index) const;
    unsigned int AlphaCount() const;
    ReadChannelDesc const* GetAlpha(unsigned int index) const;
    CString GetAlphaName(unsigned int index) const;
    // The channel of a layer (kLayer..., or 0 and up) and a kind (0 to 3 a
    // composite channel, or kKind...); null when there is none.
    ReadChannelDesc const* GetChannelDesc(int layer, int kind) const;
    // A layer's first channel and its transparency, for reading it.
    void GetLayerReadChannelDesc(int layer, ReadChannelDesc*& first, ReadChannelDesc*& transparency) const;
    // The count of levels of the layer's first channel; 0 without one.
    int LayerLevelCount(int layer) const;

    // What the user targeted.
    bool IsColorCompositeTarget() const;
    bool IsColorChannelTarget() const;
    bool IsLayerMaskTarget() const;
    bool IsFilterMaskTarget() const;
    bool IsAlphaChannelTarget() const;

    // Pixels from the host. The pixmap's bounds are in the coordinates of
    // GetDocumentOffset. A layer fills the colour planes, then its
    // transparency (opaque when it has none), over what the layer covers;
    // the rest comes from the under layer, or from the edge fill. A host
    // that fails a read throws CAbort, quietly.
    void GetLayerPixmap(CMemoryPixmap& pixmap, int layer, int underLayer, EEdgeFill edgeFill,
                        void const* fillValues);
    // One channel into the pixmap; what it does not cover takes the fill
    // value. The selection of a 16- or 32-bit image is read as 8-bit
    // samples and widened.
    void GetChannelPixmap(CMemoryPixmap& pixmap, int layer, int kind, unsigned int fillValue);
    // Shows a rectangle of a layer over the under layer in the port at
    // (x, y), its transparency as the mask.
    void DisplayLayer(CRectL const& rect, CSystemPort& port, int x, int y, int layer, int underLayer);
    // DisplayModePixmap in the record's image mode.
    void DisplayPixmap(CMemoryPixmap const& pixmap, CRectL const& rect, CSystemPort& port, int x, int y, bool mask);
    // 8-bit display planes for a native pixmap of the image's mode (colour
    // planes then, when present, a transparency plane): the colour as the
    // host shows it, then, for colour modes, red, green, blue and alpha, for
    // grey modes 255 - grey and alpha; merged, or matted on black through the
    // blend table. 16-bit samples are reduced to 8 bits first. The display
    // pixmap takes the native pixmap's bounds.
    void NativeToDisplayPixmap(CMemoryPixmap& display, CMemoryPixmap const& native, bool blackMat);
    // Reduces the 16-bit source's samples (0 .. 32768) under the target's
    // bounds to 8 bits, every plane, and gives the 8-bit mode of the source
    // mode (-1 for a mode that has none).
    static void DownSamplePixels16To8(CMemoryPixmap& target, CMemoryPixmap& source, int& modeOut, int sourceMode);
    // A layer's rectangle, over the under layer, as display planes.
    void GetLayerDisplayPixmap(CMemoryPixmap& display, CRectL const& rect, int layer, int underLayer, bool blackMat);

    // Output to the host: the pixmap's pixels of the rectangle (its own
    // bounds without one), `planes` planes (all below 1), interleaved into
    // the host's output buffer at advance state. A host that cancels throws
    // CAbort, quietly; any other host error CSystemError.
    void SetOutData(CMemoryPixmap& pixmap, int planes);
    void SetOutData(CMemoryPixmap& pixmap, CRectL const& rect, int planes);
    // No input, output or mask requested.
    void ClearDataRequests();

    // The document's colour profile, locked, while the plug-in holds it;
    // null when the host offers none.
    void* GetICCProfileData();
    void ReleaseICCProfileData();

    char const* GetWindowClassName(EWindowClass kind) const override;
    unsigned int GetWindowSignature(EWindowSignature kind) const override;

    // Registers the filter with the host's external controller, so the host
    // may ask about the plug-in's window; and ends that. Each answers whether
    // the host accepted.
    bool ActivateController() override;
    bool DeactivateController() override;

private:
    // Stores the call's record, data and selector, and marks a host call.
    void BeginCall(FilterRecord* record, void** data, short selector);
    void SetShowDialog(bool show);

    // The record's rectangle or point, or the block's while using it.
    CRectL ReadRect(Rect const& small, VRect const BigDocumentData::*big) const;
    void WriteRect(Rect& small, VRect BigDocumentData::*big, CRectL const& rect);
    CPointL ReadPoint(Point const& small, VPoint const BigDocumentData::*big) const;
    // The whole image relative to the floating selection.
    void GetFloatingRect(CRectL& rect) const;
    // The layer's read of one channel into the pixmap: `area` in document
    // coordinates, `offset` from the pixmap's coordinates to the document's.
    void ReadChannel(ReadChannelDesc const& channel, CMemoryPixmap& pixmap, int plane, CRectL const& area,
                     CPointL const& offset);
    // Where the pixmap lies in the document, by GetDocumentOffset.
    CPointL PixmapToDocument() const;
    // Advance state; a non-zero answer thrown.
    void AdvanceState();

    static std::int32_t ControllerCallback(void* context, std::int32_t index, QZActionDescriptor* descriptor,
                                           std::uint32_t event);

    CFlags<unsigned int> mFilterFlags;
    FilterRecord* mRecord = nullptr;
    void** mData = nullptr;
    unsigned short mSelector = 0xFFFF;
    Handle mICCProfile = nullptr;
    bool mUseBufferSuite = true;
    bool mHeapConfigured = false;
    // The basic suite through which this object acquired the host's buffer
    // suite, while it holds it.
    SPBasicSuite* mBufferSuiteHolder = nullptr;

    // Hands the host every block of the heap, removes the allocator over the
    // buffer suite and gives the suite back, when this object holds it.
    void GiveBackBufferSuite() noexcept;
};

} // namespace Dravon
