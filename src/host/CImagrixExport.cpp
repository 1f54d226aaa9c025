/*
 * Routes the host's export calls to one object that lives across them and turns the outcome of its
 * hooks into host result codes. Entry chooses by selector, the door finds, makes or deletes the
 * object, and a Dispatch operation stores the call's record before running the matching hook. The
 * accessors further down read that stored record, so their answers change with each call. Prepare
 * also divides the memory budget, which the byte counts reported later rely on.
 */
#include "host/CImagrixExport.h"

#include "core/CException.h"
#include "host/CImagrixFilter.h"
#include "host/CPluginDoor.h"
#include "host/HostResult.h"

namespace Dravon {

namespace {

// The door of the export kind: one live export object between host calls,
// the one Prepare or Start made, until Finish or a failed Prepare or Start
// deletes it.
using Door = CPluginDoor<CImagrixExport>;
constexpr int kLive = Door::kOnlyObject;

// Prepare or Start of an index whose factory gives no object.
constexpr short kNoObject = 1;

} // namespace

CImagrixExport::CImagrixExport(CFlags<unsigned int> pluginFlags, CFlags<unsigned int> exportFlags)
    : CImagrixPlugin(pluginFlags)
    , mExportFlags(exportFlags)
{
    // Registers the object with the door, which is where Get() looks for it.
    Door::Constructed(this);
}

CImagrixExport::~CImagrixExport()
{
    Door::Destroyed(this);
}

CImagrixExport* CImagrixExport::Get() { return Door::Current(); }

void CImagrixExport::Entry(short selector, ExportRecord* record, void** data, short* result, int index)
{
    // The switch runs inside the door's Enter, which receives both the result pointer and the
    // short answered here.
    Door::Enter(kLive, result, [&]() -> short {
        switch (selector) {
        case kExportSelectorAbout:
            // For this selector the host's pointer is really an about record, hence the cast; it
            // must not be read as an export record.
            return Door::About(kLive, index, reinterpret_cast<AboutRecord*>(record), data);
        case kExportSelectorPrepare:
        case kExportSelectorStart: {
            // Start after Prepare continues with the object Prepare made, while Start on its own
            // makes one.
            CImagrixExport* const object = Door::LiveOrMake(kLive, index, record);
            if (object == nullptr)
                return kNoObject;
            short const answer = selector == kExportSelectorPrepare ? object->DispatchPrepare(record, data)
                                                                    : object->DispatchStart(record, data);
            // Any non-zero answer, positive or negative, ends the run. If DoPrepare says false,
            // the answer is 1, the object is deleted and the host still receives that 1, because
            // it was saved first.
            if (answer != 0)
                Door::Delete(kLive);
            return answer;
        }
        case kExportSelectorContinue:
            // An error is only passed on; the object stays for the Finish call to delete.
            return Door::DispatchToLive(kLive, &CImagrixExport::DispatchContinue, record, data);
        case kExportSelectorFinish: {
            // The answer is taken before the deletion, as the dispatch needs the object. The
            // deletion then follows whatever the answer was.
            short const answer = Door::DispatchToLive(kLive, &CImagrixExport::DispatchFinish, record, data);
            Door::Delete(kLive);
            return answer;
        }
        default:
            return 0;
        }
    });
}

// The dispatch operations --------------------------------------------------------

void CImagrixExport::BeginCall(ExportRecord* record, void** data, short selector)
{
    // Stored before any hook runs, so that hooks and accessors see this call's record and not the
    // one of an earlier call.
    mRecord = record;
    mData = data;
    mSelector = selector;
    Flags().Set(Flags().Get() | kFlagInHostCall);
}

// Does not go through BeginCall, because an about record is of another type. An object made just
// for this call therefore has no export record, and GetSPBasic() and its like use the base class's
// answers.
short CImagrixExport::DispatchAbout(AboutRecord* record, void** data)
{
    try {
        SetAboutRecord(record);
        // One flag replaces the other, marking this as an about call and not an ordinary host
        // call.
        Flags().Set((Flags().Get() & ~kFlagInHostCall) | kFlagAboutCall);
        DoAbout();
        Flags().Set(Flags().Get() & ~kFlagAboutCall);
        return 0;
    } catch (...) {
        // Cleared on this path too, so an exception does not leave the object marked as being in
        // an about call.
        Flags().Set(Flags().Get() & ~kFlagAboutCall);
        return HostResultOfCurrentException();
    }
}

short CImagrixExport::DispatchPrepare(ExportRecord* record, void** data)
{
    BeginCall(record, data, kExportSelectorPrepare);
    try {
        // Memory comes first, so DoPrepare can already use the configured heap. A false from
        // either hook becomes 1.
        if (!DoPrepareMemory())
            return 1;
        return DoPrepare() ? 0 : 1;
    } catch (...) {
        // Takes no argument and works on the exception being handled, so it has to be called
        // inside the handler.
        return HostResultOfCurrentException();
    }
}

short CImagrixExport::DispatchStart(ExportRecord* record, void** data)
{
    BeginCall(record, data, kExportSelectorStart);
    try {
        // Configured here as well as in Prepare, since a run may begin with Start on a new object.
        ConfigureVirtualHeap();
        return DoStart() ? 0 : 1;
    } catch (...) {
        return HostResultOfCurrentException();
    }
}

short CImagrixExport::DispatchContinue(ExportRecord* record, void** data)
{
    BeginCall(record, data, kExportSelectorContinue);
    try {
        return DoContinue() ? 0 : 1;
    } catch (...) {
        return HostResultOfCurrentException();
    }
}

short CImagrixExport::DispatchFinish(ExportRecord* record, void** data)
{
    BeginCall(record, data, kExportSelectorFinish);
    try {
        // The hook has no answer of its own, so only an exception can make Finish report a
        // failure.
        DoFinish();
        return 0;
    } catch (...) {
        return HostResultOfCurrentException();
    }
}

bool CImagrixExport::DoPrepareMemory()
{
    unsigned int const total = mRecord != nullptr ? static_cast<unsigned int>(mRecord->maxData) : 0;
    // The plug-in's part takes the odd byte: a budget of 1001 gives 500 for buffers and 501 for
    // the plug-in. ConfigureMemory may then choose another split.
    unsigned int buffers = total / 2;
    unsigned int plugin = total - buffers;
    // Reset first, so a refused split does not leave the size of an earlier one behind.
    mBufferBytes = 0;
    if (!ConfigureMemory(total, buffers, plugin)) {
        throw CError("$$$/Dravon/ImagrixPlugin/Error/NotEnoughMemory=This plugin requires more memory than the host "
                     "can currently supply.",
                     false, true);
    }
    // Tells the host how much is wanted in all. GetPluginBytes subtracts the buffer part from this
    // same field, so the record and mBufferBytes must be updated together.
    if (mRecord != nullptr)
        mRecord->maxData = static_cast<std::int32_t>(buffers + plugin);
    mBufferBytes = buffers;
    ConfigureVirtualHeap();
    return true;
}

// The record ---------------------------------------------------------------------

BufferProcs const* CImagrixExport::GetBufferProcs() const { return mRecord ? mRecord->bufferProcs : nullptr; }
ResourceProcs const* CImagrixExport::GetResourceProcs() const { return mRecord ? mRecord->resourceProcs : nullptr; }
HandleProcs const* CImagrixExport::GetHandleProcs() const { return mRecord ? mRecord->handleProcs : nullptr; }
ImageServicesProcs const* CImagrixExport::GetImageServicesProcs() const
{
    return mRecord ? mRecord->imageServicesProcs : nullptr;
}
PropertyProcs const* CImagrixExport::GetPropertyProcs() const { return mRecord ? mRecord->propertyProcs : nullptr; }
ChannelPortProcs const* CImagrixExport::GetChannelPortProcs() const
{
    return mRecord ? mRecord->channelPortProcs : nullptr;
}
TestAbortProc CImagrixExport::GetTestAbortProc() const { return mRecord ? mRecord->abortProc : nullptr; }
ProgressProc CImagrixExport::GetProgressProc() const { return mRecord ? mRecord->progressProc : nullptr; }
unsigned int CImagrixExport::GetHostSignature() const { return mRecord ? mRecord->hostSig : 0; }
HostProc CImagrixExport::GetHostProc() const { return mRecord ? mRecord->hostProc : nullptr; }
ProcessEventProc CImagrixExport::GetProcessEventProc() const { return mRecord ? mRecord->processEvent : nullptr; }
DisplayPixelsProc CImagrixExport::GetDisplayPixelsProc() const { return mRecord ? mRecord->displayPixels : nullptr; }
AdvanceStateProc CImagrixExport::GetAdvanceStateProc() const { return mRecord ? mRecord->advanceState : nullptr; }
ColorServicesProc CImagrixExport::GetColorServicesProc() const { return mRecord ? mRecord->colorServices : nullptr; }
// Points into the host's record itself, so it is good only as long as the record is.
PlugInMonitor* CImagrixExport::GetPlugInMonitor() const { return mRecord ? &mRecord->monitor : nullptr; }
PIDescriptorParameters const* CImagrixExport::GetDescriptorParameters() const
{
    return mRecord ? mRecord->descriptorParameters : nullptr;
}
ReadImageDocumentDesc const* CImagrixExport::GetDocumentInfo() const { return mRecord ? mRecord->documentInfo : nullptr; }
// This and the next two fall back to the base class without a record, where the other accessors
// answer null or 0.
void* CImagrixExport::GetPlatformData() const
{
    return mRecord ? mRecord->platformData : CImagrixPlugin::GetPlatformData();
}
SPBasicSuite* CImagrixExport::GetSPBasic() const { return mRecord ? mRecord->sSPBasic : CImagrixPlugin::GetSPBasic(); }
SPPluginRef CImagrixExport::GetSPRef() const { return mRecord ? mRecord->plugInRef : CImagrixPlugin::GetSPRef(); }

bool CImagrixExport::HasBigDocumentSupport() const { return mRecord && mRecord->HostSupports32BitCoordinates != 0; }

bool CImagrixExport::UsingBigDocuments() const
{
    // The support test comes first because it also covers a null record.
    return HasBigDocumentSupport() && mRecord->PluginUsing32BitCoordinates != 0;
}

void CImagrixExport::SetBigDocuments(bool use)
{
    // Without host support the request is dropped, and UsingBigDocuments() goes on answering
    // false.
    if (HasBigDocumentSupport())
        mRecord->PluginUsing32BitCoordinates = use ? 1 : 0;
}

CPointL CImagrixExport::ImageSize() const
{
    if (mRecord == nullptr)
        return CPointL(0, 0);
    // The record has two size fields, and the 32-bit one is read only once big documents are in
    // use.
    if (UsingBigDocuments())
        return CPointL(mRecord->imageSize32.h, mRecord->imageSize32.v);
    return CPointL(mRecord->imageSize.h, mRecord->imageSize.v);
}

void CImagrixExport::GetImageRect(CRectL& rect) const
{
    CPointL const size = ImageSize();
    // The origin is fixed at zero, so an image 800 wide and 600 high gives (0, 0, 800, 600).
    rect = CRectL(0, 0, size.x, size.y);
}

// The record holds resolution as 16.16 fixed point: 4718592 / 65536.0 is 72.0. Dividing by a
// double keeps the fraction.
double CImagrixExport::GetImageXRes() const { return mRecord ? mRecord->imageHRes / 65536.0 : 0.0; }
double CImagrixExport::GetImageYRes() const { return mRecord ? mRecord->imageVRes / 65536.0 : 0.0; }
int CImagrixExport::GetImageMode() const { return mRecord ? mRecord->imageMode : 0; }
// The filter class's static tests are reused, so both kinds of plug-in judge a mode alike.
bool CImagrixExport::IsDisplayMode() const { return CImagrixFilter::IsDisplayMode(GetImageMode()); }
bool CImagrixExport::IsRGBDisplay() const { return CImagrixFilter::IsRGBDisplay(GetImageMode()); }
bool CImagrixExport::IsGrayDisplay() const { return CImagrixFilter::IsGrayDisplay(GetImageMode()); }

void CImagrixExport::DisplayPixmap(CMemoryPixmap const& pixmap, CRectL const& rect, CSystemPort& port, int x, int y,
                                   bool mask)
{
    DisplayModePixmap(pixmap, rect, port, x, y, mask, GetImageMode());
}

unsigned int CImagrixExport::GetPluginBytes() const
{
    // With maxData at 1000 and 400 for buffers, this is 600. Before any split mBufferBytes is 0
    // and the whole budget counts as the plug-in's.
    return mRecord ? static_cast<unsigned int>(mRecord->maxData) - mBufferBytes : 0;
}

// Window identity ------------------------------------------------------------------

char const* CImagrixExport::GetWindowClassName(EWindowClass kind) const
{
    static char const* const kNames[] = {"QZExport_ModalClass",   "QZExport_FloatingClass", "QZExport_PopupClass",
                                         "QZExport_LayeredClass", "QZExport_MDIFrameClass", "QZExport_MDIChildClass"};
    return WindowClassNameOf(kind, kNames, "QZExport_WindowClass");
}

unsigned int CImagrixExport::GetWindowSignature(EWindowSignature kind) const
{
    static unsigned int const kSignatures[]
        = {FourCharCode("ExVw"), FourCharCode("ExCo"), FourCharCode("ExRp"), FourCharCode("ExCb")};
    return WindowSignatureOf(kind, kSignatures, FourCharCode("ExWi"));
}

} // namespace Dravon
