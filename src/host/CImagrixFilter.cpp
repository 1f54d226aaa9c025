#include "host/CImagrixFilter.h"

#include <algorithm>
#include <list>
#include <memory>
#include <utility>

#include "core/Allocation.h"
#include "core/CException.h"
#include "core/CString.h"
#include "core/CVirtualBlock.h"
#include "core/CVirtualHeap.h"
#include "host/CBufferSuiteAllocator.h"
#include "host/CPluginDoor.h"
#include "host/HostResult.h"
#include "host/ViewInfo.h"
#include "windows/CWindow.h"

namespace Dravon {

namespace {

// The door of the filter kind: one live filter object between host calls,
// the one Parameters, Prepare or Start made, until Finish or a failure
// deletes it.
using Door = CPluginDoor<CImagrixFilter>;
constexpr int kLive = Door::kOnlyObject;

// A selector that needs a new object whose factory gives none.
constexpr short kNoObject = 1;

} // namespace

CImagrixFilter::CImagrixFilter(CFlags<unsigned int> pluginFlags, CFlags<unsigned int> filterFlags)
    : CImagrixPlugin(pluginFlags)
    , mFilterFlags(filterFlags)
{
    Door::Constructed(this);
}

CImagrixFilter::~CImagrixFilter()
{
    GiveBackBufferSuite();
    ClearResourceRefNum();
    Door::Destroyed(this);
}

CImagrixFilter* CImagrixFilter::Get() { return Door::Current(); }

// Every service goes, the virtual heap with its blocks among them, then the
// allocator the blocks came from.
void CImagrixFilter::ShutDownFramework()
{
    CImagrixPlugin::ShutDownFramework();
    CVirtualBlock::SetAllocator(nullptr);
}

// The suite is this object's: the heap's blocks that came through it cannot
// outlive the object, whether the door deletes it before shutting the
// framework down or its owner deletes it and keeps the framework running.
// The heap is emptied first (its data objects let go of their tiles), so
// every block is back with the host before the allocator and the suite go.
void CImagrixFilter::GiveBackBufferSuite() noexcept
{
    SPBasicSuite* const basic = std::exchange(mBufferSuiteHolder, nullptr);
    if (basic == nullptr)
        return;
    if (CVirtualHeap* const heap = CVirtualHeap::Get(false)) {
        try {
            heap->Dispose();
        } catch (...) {
            // A swap file that would not go leaves no block behind.
        }
    }
    CVirtualBlock::SetAllocator(nullptr);
    if (basic->ReleaseSuite != nullptr)
        basic->ReleaseSuite(kBufferSuite, kBufferSuiteVersion);
}

void CImagrixFilter::Entry(short selector, FilterRecord* record, void** data, short* result, int index)
{
    Door::Enter(kLive, result, [&]() -> short {
        switch (selector) {
        case kFilterSelectorAbout:
            return Door::About(kLive, index, reinterpret_cast<AboutRecord*>(record), data);
        case kFilterSelectorParameters:
        case kFilterSelectorPrepare:
        case kFilterSelectorStart: {
            CImagrixFilter* const object = Door::LiveOrMake(kLive, index, record);
            if (object == nullptr)
                return kNoObject;
            short const answer = selector == kFilterSelectorParameters ? object->DispatchParameters(record, data)
                : selector == kFilterSelectorPrepare                  ? object->DispatchPrepare(record, data)
                                                                      : object->DispatchStart(record, data);
            if (answer != 0)
                Door::Delete(kLive);
            return answer;
        }
        case kFilterSelectorContinue:
            return Door::DispatchToLive(kLive, &CImagrixFilter::DispatchContinue, record, data);
        case kFilterSelectorFinish: {
            short const answer = Door::DispatchToLive(kLive, &CImagrixFilter::DispatchFinish, record, data);
            Door::Delete(kLive);
            return answer;
        }
        default:
            return 0;
        }
    });
}

// The dispatch operations ------------------------------------------------------

void CImagrixFilter::BeginCall(FilterRecord* record, void** data, short selector)
{
    mRecord = record;
    mData = data;
    mSelector = static_cast<unsigned short>(selector);
    Flags().Set(Flags().Get() | kFlagInHostCall);
}

void CImagrixFilter::SetShowDialog(bool show)
{
    unsigned int const flags = mFilterFlags.Get();
    mFilterFlags.Set(show ? flags | kFilterShowDialog : flags & ~kFilterShowDialog);
}

bool CImagrixFilter::ShowDialog() const
{
    return CImagrixPlugin::ShowDialog() && (mFilterFlags.Get() & kFilterShowDialog) != 0;
}

short CImagrixFilter::DispatchAbout(AboutRecord* record, void** data)
{
    try {
        SetAboutRecord(record);
        mData = data;
        mSelector = kFilterSelectorAbout;
        Flags().Set((Flags().Get() & ~(kFlagInHostCall | kFlagAboutCall)) | kFlagAboutCall);
        SetShowDialog(false);
        DoAbout();
        Flags().Set(Flags().Get() & ~kFlagAboutCall);
        return 0;
    } catch (...) {
        Flags().Set(Flags().Get() & ~kFlagAboutCall);
        return HostResultOfCurrentException();
    }
}

short CImagrixFilter::DispatchParameters(FilterRecord* record, void** data)
{
    BeginCall(record, data, kFilterSelectorParameters);
    try {
        SetShowDialog(true);
        return DoParameters() ? 0 : 1;
    } catch (...) {
        return HostResultOfCurrentException();
    }
}

short CImagrixFilter::DispatchPrepare(FilterRecord* record, void** data)
{
    BeginCall(record, data, kFilterSelectorPrepare);
    short result;
    try {
        result = DoPrepareMemory() && DoPrepare() ? 0 : 1;
    } catch (...) {
        result = HostResultOfCurrentException();
    }
    if (result != 0)
        SetShowDialog(false);
    return result;
}

short CImagrixFilter::DispatchStart(FilterRecord* record, void** data)
{
    BeginCall(record, data, kFilterSelectorStart);
    short result;
    try {
        GetPrefsZoomWithScrollWheel();
        ConfigureVirtualHeap();
        result = DoStart() ? 0 : 1;
    } catch (...) {
        result = HostResultOfCurrentException();
    }
    if (result != 0)
        SetShowDialog(false);
    return result;
}

short CImagrixFilter::DispatchContinue(FilterRecord* record, void** data)
{
    BeginCall(record, data, kFilterSelectorContinue);
    try {
        return DoContinue() ? 0 : 1;
    } catch (...) {
        return HostResultOfCurrentException();
    }
}

short CImagrixFilter::DispatchFinish(FilterRecord* record, void** data)
{
    BeginCall(record, data, kFilterSelectorFinish);
    short result = 0;
    try {
        DoFinish();
    } catch (...) {
        result = HostResultOfCurrentException();
    }
    SetShowDialog(false);
    return result;
}

// Memory -------------------------------------------------------------------------

bool CImagrixFilter::DoPrepareMemory()
{
    unsigned int const total = mRecord != nullptr ? static_cast<unsigned int>(mRecord->maxSpace) : 0;
    unsigned int buffers = total / 2;
    unsigned int plugin = total - buffers;
    if (!ConfigureMemory(total, buffers, plugin)) {
        throw CError("$$$/Dravon/ImagrixPlugin/Error/NotEnoughMemory=This plugin requires more memory than the host "
                     "can currently supply.",
                     false, true);
    }
    // Each part at least 512 KiB, or half the budget when that is less; the
    // buffers first, the plug-in from what they leave.
    unsigned int const floor = std::min(total / 2, 0x80000u);
    buffers = buffers < floor ? floor : std::min(total - floor, buffers);
    plugin = plugin < floor ? floor : std::min(total - buffers, plugin);
    if (mRecord != nullptr) {
        mRecord->maxSpace = static_cast<std::int32_t>(buffers + plugin);
        mRecord->bufferSpace = static_cast<std::int32_t>(buffers);
    }
    ConfigureVirtualHeap();
    // Blocks come from the host's buffer suite, which the host counts
    // against the plug-in's part: none is left for buffers of the record.
    if (mUseBufferSuite && mRecord != nullptr) {
        mRecord->maxSpace = static_cast<std::int32_t>(plugin);
        mRecord->bufferSpace = 0;
    }
    return true;
}

void CImagrixFilter::ConfigureVirtualHeap()
{
    if (mHeapConfigured)
        return;
    if (CVirtualHeap* const heap = CVirtualHeap::Get(true)) {
        unsigned long const physical = GetPhysicalRAM();
        long const bufferPart = mRecord != nullptr ? static_cast<long>(mRecord->bufferSpace) : 0;

        CVirtualBlock::SetAllocator(nullptr);
        SPBasicSuite* const basic = mRecord != nullptr ? mRecord->sSPBasic : nullptr;
        if (mUseBufferSuite && basic != nullptr && basic->AcquireSuite != nullptr) {
            void const* suite = nullptr;
            SPErr const acquired = basic->AcquireSuite(kBufferSuite, kBufferSuiteVersion, &suite);
            if (acquired == kSPNoError)
                mBufferSuiteHolder = basic;
            if (acquired == kSPNoError && suite != nullptr)
                CVirtualBlock::SetAllocator(new CBufferSuiteAllocator(static_cast<BufferSuite1 const*>(suite)));
        }

        // The host's buffer part and half the machine's memory, each within
        // 32 MiB and 3 GiB; the smaller of the two.
        constexpr long kLeast = 0x2000000;
        constexpr long kMost = 0xC0000000;
        constexpr unsigned long kLargeMachine = 0x180000000ul;
        long const fromHost = std::max(std::min(bufferPart, kMost), kLeast);
        long const fromMachine
            = std::max(physical < kLargeMachine ? static_cast<long>(physical / 2) : kMost, kLeast);
        heap->SetVirtualMaximum(static_cast<unsigned long>(std::min(fromHost, fromMachine)));

        if (!heap->IsSwapSetUp()) {
            std::list<CString> volumes;
            GetScratchVolumePathList(volumes);
            heap->InitSwap(&volumes);
        }
    }
    mHeapConfigured = true;
}

// Window identity ------------------------------------------------------------------

char const* CImagrixFilter::GetWindowClassName(EWindowClass kind) const
{
    static char const* const kNames[] = {"QZFilter_ModalClass",   "QZFilter_FloatingClass", "QZFilter_PopupClass",
                                         "QZFilter_LayeredClass", "QZFilter_MDIFrameClass", "QZFilter_MDIChildClass"};
    return WindowClassNameOf(kind, kNames, "QZFilter_WindowClass");
}

unsigned int CImagrixFilter::GetWindowSignature(EWindowSignature kind) const
{
    static unsigned int const kSignatures[]
        = {FourCharCode("FiVw"), FourCharCode("FiCo"), FourCharCode("FiRp"), FourCharCode("FiCb")};
    return WindowSignatureOf(kind, kSignatures, FourCharCode("FiWi"));
}

// The external controller ------------------------------------------------------

namespace {

// What the host is passed on activation; the values are the host's.
constexpr std::int32_t kControllerKind = 1;
constexpr std::int32_t kControllerFlags = 2;
constexpr std::int32_t kControllerIndex = 0;

} // namespace

bool CImagrixFilter::ActivateController()
{
    ExternalControllerSuite1 const* const suite = GetExternalControllerSuite1();
    if (suite == nullptr || suite->Activate == nullptr)
        return false;
    return suite->Activate(GetSPRef(), kControllerKind, kControllerFlags, kControllerIndex, &ControllerCallback)
        == kSPNoError;
}

bool CImagrixFilter::DeactivateController()
{
    ExternalControllerSuite1 const* const suite = GetExternalControllerSuite1();
    if (suite == nullptr || suite->Deactivate == nullptr)
        return false;
    return suite->Deactivate(GetSPRef()) == kSPNoError;
}

std::int32_t CImagrixFilter::ControllerCallback(void*, std::int32_t, QZActionDescriptor* descriptor,
                                                std::uint32_t event)
{
    try {
        // The window the host asks about is the framework's window of the
        // plug-in's owner window.
        return AnswerViewInfo(CImagrixPlugin::Get(), descriptor, event, [](CImagrixPlugin& plugin) {
            return CWindow::OSWinToWindow(plugin.OSWindowOwner());
        });
    } catch (...) {
        return 0;
    }
}

} // namespace Dravon
