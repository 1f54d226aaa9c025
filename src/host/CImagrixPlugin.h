#pragma once

#include <list>
#include <memory>

#include "core/CFlags.h"
#include "core/CProcess.h"
#include "core/CString.h"
#include "graphics/Forward.h"
#include "host/CHostSuites.h"
#include "host/HostInterface.h"
#include "pixels/Forward.h"

namespace Dravon {

// The base of every plug-in object (format, filter and export): while it
// lives it is the framework's process, so windows, menus, timers and
// translation reach the host through it. It identifies the host product and
// its version, reads the host's interface properties when it is loaded, and
// wraps the host's callback procedures so that the rest of the system uses
// them without testing each time whether the host offers them: a missing
// procedure makes its wrapper do nothing and answer 0, null or false, except
// the allocations, which throw CImagrixError -108.
//
// The record getters answer null in this class; each kind of plug-in
// answers them from the record of the host call in progress. The About call
// brings a record of its own, of which the first three fields (platform
// data, basic suite, plug-in reference) are read here.
//
// As a process it opens its interface inside the host (DoOpen): the
// process's event hooks, tooltips as the host has them, the host's palettes
// hidden on request, its own menu bar unless the host's is kept, and the
// host's external controller; closing undoes the same.
class CImagrixPlugin : public CProcess, public CHostSuites {
public:
    // Option and state bits of the flags.
    enum : unsigned int {
        kFlagHidePalettes = 1,   // hide the host's palettes while open
        kFlagKeepHostMenuBar = 2,
        kFlagInHostCall = 8,     // set by the dispatchers during a call
        kFlagAboutCall = 32,     // the current call is the About call
    };

    explicit CImagrixPlugin(CFlags<unsigned int> flags);
    ~CImagrixPlugin() override;

    // The current plug-in object: the one made last, or the one a
    // dispatcher made current for its call; null when none lives.
    static CImagrixPlugin* Get();
    static void Set(CImagrixPlugin* plugin);
    // The object becomes the current process and plug-in; a kind or layer
    // with a current object of its own makes it that too.
    virtual void BecomeCurrent();
    // What the dispatchers do after deleting an object: the framework shut
    // down (DravonDispose); a kind that holds more in the framework's name
    // gives it back here as well.
    static void ShutDownFramework();

    CFlags<unsigned int>& Flags() { return mFlags; }
    CFlags<unsigned int> const& Flags() const { return mFlags; }
    // The About call's record, for that call only; null outside it.
    void SetAboutRecord(AboutRecord const* record) { mAboutRecord = record; }

    // Host identification. Signature and version are worked out once; the
    // format dispatcher forgets the signature each time it finds a live
    // object for a new call, so the host is asked again.
    void ForgetHostSignature() { mHostSignature = 0; }
    virtual unsigned int HostSignature();
    virtual unsigned int HostVersion();
    virtual int GetImagrixHostTileSize();
    virtual bool IsImagrixHost();
    virtual bool IsSivvelHost();
    virtual bool IsLumettaHost();
    virtual bool IsLinevoHost();
    virtual bool IsTramontHost();

    // The record of the host call in progress.
    virtual BufferProcs const* GetBufferProcs() const;
    virtual ResourceProcs const* GetResourceProcs() const;
    virtual HandleProcs const* GetHandleProcs() const;
    virtual ImageServicesProcs const* GetImageServicesProcs() const;
    virtual PropertyProcs const* GetPropertyProcs() const;
    virtual ChannelPortProcs const* GetChannelPortProcs() const;
    virtual TestAbortProc GetTestAbortProc() const;
    virtual ProgressProc GetProgressProc() const;
    virtual unsigned int GetHostSignature() const;
    virtual HostProc GetHostProc() const;
    virtual ProcessEventProc GetProcessEventProc() const;
    virtual DisplayPixelsProc GetDisplayPixelsProc() const;
    virtual AdvanceStateProc GetAdvanceStateProc() const;
    virtual ColorServicesProc GetColorServicesProc() const;
    virtual PlugInMonitor* GetPlugInMonitor() const;
    virtual PIDescriptorParameters const* GetDescriptorParameters() const;
    virtual ReadImageDocumentDesc const* GetDocumentInfo() const;
    virtual void* GetPlatformData() const;
    SPBasicSuite* GetSPBasic() const override;
    SPPluginRef GetSPRef() const override;

    // High-resolution set-up: nothing to do on this platform.
    virtual void InitializeHiDPIOnce(PropertyProcs const* procs);
    virtual bool IsPluginHiDPI();
    virtual bool Is1080pCompliant();

    // Tests of the record.
    virtual bool HasAdvanceStateProc() const;
    virtual bool HasDisplayPixelsProc() const;
    virtual bool HasColorServicesProc() const;
    virtual bool HasBufferProcs() const;
    virtual bool HasHandleProcs() const;
    virtual bool HasResourceProcs() const;
    virtual bool HasPropertyProcs() const;
    virtual bool HasChannelPortProcs() const;
    virtual bool HasBigDocumentSupport() const;
    virtual bool UsingBigDocuments() const;
    virtual void SetBigDocuments(bool use);
    virtual bool KeepHostMenuBar() const;
    virtual void SetKeepHostMenuBar(bool keep);

    // Host handles.
    virtual Handle NewHandle(unsigned int size) const;
    virtual void DisposeHandle(Handle handle) const;
    virtual void DisposeRegularHandle(Handle handle) const;
    virtual unsigned int GetHandleSize(Handle handle) const;
    virtual void SetHandleSize(Handle handle, unsigned int size) const;
    virtual void* LockHandle(Handle handle, bool moveHigh) const;
    virtual void UnlockHandle(Handle handle) const;
    virtual void RecoverSpace(unsigned int size) const;
    // Host buffers.
    virtual QZBuffer* AllocateBuffer(unsigned int size) const;
    virtual void* LockBuffer(QZBuffer* buffer, bool moveHigh) const;
    virtual void UnlockBuffer(QZBuffer* buffer) const;
    virtual void FreeBuffer(QZBuffer* buffer) const;
    virtual int BufferSpace() const;
    // Host resources, by four-character type and index.
    virtual int CountResources(unsigned int type) const;
    virtual Handle GetResource(unsigned int type, int index) const;
    virtual void DeleteResource(unsigned int type, int index) const;
    virtual void AddResource(unsigned int type, Handle data) const;
    // Host properties, by signature, key and index.
    virtual bool GetSimpleProperty(unsigned int signature, unsigned int key, int index, long& value) const;
    virtual void SetSimpleProperty(unsigned int signature, unsigned int key, int index, long value);
    virtual bool GetComplexProperty(unsigned int signature, unsigned int key, int index, Handle& handle) const;
    virtual void SetComplexProperty(unsigned int signature, unsigned int key, int index, Handle handle);

    // Services.
    virtual bool GetScratchVolumePathList(std::list<CString>& paths);
    virtual bool IsPlaying() const;
    virtual bool IsSilent() const;
    virtual bool ShowDialog() const;
    virtual bool CanReadDescriptor() const;
    virtual bool CanWriteDescriptor() const;
    virtual unsigned int GetBufferBytes() const;
    virtual unsigned int GetPluginBytes() const;
    // The host's window that owns the plug-in's windows; none here.
    virtual plat::ui::Window* HostWindow() const;
    // A native event the plug-in does not handle, to the host while a host
    // call is under way.
    virtual void HostEvent(plat::ui::EventPtr const& event);
    virtual void SuspendWaitCursor();
    virtual void ResumeWaitCursor();

    // Pixel display through the host's procedure, in the host's colour
    // handling, into a drawing port (nothing without the procedure or a
    // platform context): the `area` of the map at column x and row y of the
    // port's drawing coordinates.
    virtual void DisplayPixels(QZPixelMap const& map, VRect const& area, CSystemPort& port, int x, int y);
    // The `rect` of a framework pixmap, in the host's image mode, at (x, y)
    // of the port; with `mask`, the plane after the mode's samples (when
    // there is one) is its transparency. Drawn in tiles through the drawing
    // tools' 512 x 512 display image, at the port's backing scale.
    virtual void DisplayModePixmap(CMemoryPixmap const& pixmap, CRectL const& rect, CSystemPort& port, int x, int y,
                                   bool mask, int mode);
    // The host's transparency checkerboards, `size` pixels square (32-bit
    // RGB, 8-bit grey), made at the first call and kept: the host draws a
    // wholly transparent image. Blank without the host's procedure.
    virtual CVirtualPixmap* GetRGBCheckers(int size);
    virtual CVirtualPixmap* GetGrayCheckers(int size);
    // The document's path and title as the host gives them (its Unicode
    // name, and for the title its plain title when it has no Unicode name);
    // empty when the host cannot say.
    void GetDocumentPath(CString& path) const;
    void GetDocumentTitle(CString& title) const;

    // Interface properties, read once when the object is loaded.
    virtual void InitializeUI(PropertyProcs const* procs);
    bool GetPrefsZoomWithScrollWheel();
    bool ZoomWithScrollWheel() const { return mZoomWithScrollWheel; }
    bool UseMultiUndo() const override;
    int GetFontTheme() const override;
    int GetColorTheme() const override;
    int GetHighlightColor() const override;
    bool HasLargeTabs() const override;
    float GetScaleFactorForFont() const override;

    // The process inside a host.
    void GetProcessName(CString& name) const override;
    char const* GetWindowClassName(EWindowClass kind) const override;
    unsigned int GetWindowSignature(EWindowSignature kind) const override;
    // Keys are translated by the host before the string table is asked.
    bool TranslateYarlet(CString& text) override;
    CMenuBarPtr MakeMainMenuBar() override;
    // Quit and Preferences belong to the host: disabled here.
    bool UpdateHICommand(HICommand const& command, bool& enabled) override;
    plat::ui::Window* OSWindowOwner() const override;
    void DoOpen() override;
    void DoClose() override;
    // Opens the object, shows the About box and closes it again.
    virtual void DoAbout();
    // The About box; a plug-in that has one shows it here.
    virtual void DoAboutBox();

    // Memory: the host's allowance split between host buffers and the
    // plug-in's own heap (half each); false would refuse the allowance.
    virtual bool ConfigureMemory(unsigned int total, unsigned int& buffers, unsigned int& plugin);
    // The virtual heap's maximum from the machine's memory, and its swap on
    // the host's scratch volumes, once.
    virtual void ConfigureVirtualHeap();

    // The host's image modes.
    static int ModeToSamples(int mode);
    static int ModeToSampleDepth(int mode);
    static int ModeToPixelDepth(int mode);
    static int ModeToColorSpace(int mode);

protected:
    // Hands the `area` of a pixel map to the host's display procedure, to be
    // drawn at row `y` and column `x` of a platform drawing context whose
    // origin is (originX, originY). A host that once refuses a map of
    // version 2 or later is sent version 1 copies from then on.
    void ShowPixelsThroughHost(QZPixelMap const& map, VRect const& area, void* context, int originX, int originY,
                               int x, int y) const;

private:
    // The procedure at `position` (from 1) of a host table, or null when the
    // table is missing, too short, or lacks it.
    template <class Table, class Count, class Proc>
    static Proc Procedure(Table const* table, Count Table::*count, int position, Proc Table::*procedure)
    {
        return table != nullptr && table->*count >= position ? table->*procedure : nullptr;
    }
    template <class Proc>
    Proc HandleProcedure(int position, Proc HandleProcs::*procedure) const
    {
        return Procedure(GetHandleProcs(), &HandleProcs::numHandleProcs, position, procedure);
    }
    template <class Proc>
    Proc BufferProcedure(int position, Proc BufferProcs::*procedure) const
    {
        return Procedure(GetBufferProcs(), &BufferProcs::numBufferProcs, position, procedure);
    }
    template <class Proc>
    Proc ResourceProcedure(int position, Proc ResourceProcs::*procedure) const
    {
        return Procedure(GetResourceProcs(), &ResourceProcs::numResourceProcs, position, procedure);
    }
    template <class Proc>
    Proc PropertyProcedure(int position, Proc PropertyProcs::*procedure) const
    {
        return Procedure(GetPropertyProcs(), &PropertyProcs::numPropertyProcs, position, procedure);
    }
    bool HelpSaysConsumerEdition() const;
    // A host handle of UTF-16 text as a string: at most the handle's units,
    // up to the first zero. False when the handle cannot be read.
    bool ReadUnicodeHandle(Handle handle, CString& text) const;
    // The host's Unicode name of the document ('unnm'), a handle of UTF-16
    // units of which the last is the terminator; null when there is none.
    Handle GetUnicodeName() const;
    // The handle's units less the terminator; empty when it holds no more.
    void AssignUnicodeName(Handle name, CString& text) const;
    // Takes the process's own menu bar off the desktop, if it is there, and
    // deletes it.
    void RemoveOwnMenuBar();

    static CImagrixPlugin* sCurrent;
    // The host refused a pixel map of version 2 or later, for the rest of the
    // process's life.
    static bool sHostRefusedNewPixelMaps;

    CFlags<unsigned int> mFlags;
    AboutRecord const* mAboutRecord = nullptr;
    unsigned int mHostSignature = 0;
    unsigned int mHostVersion = 0;
    bool mZoomWithScrollWheel = false;
    int mColorTheme = 2;
    int mHighlightColor = 0;
    bool mLargeTabs = false;
    float mFontScale = 1.0f;
    mutable int mMultiUndo = -1;
    std::unique_ptr<CVirtualPixmap> mRGBCheckers;
    std::unique_ptr<CVirtualPixmap> mGrayCheckers;
};

} // namespace Dravon
