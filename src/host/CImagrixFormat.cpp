/*
 * Turns a host's numbered format calls into virtual method calls on one plug-in object per index.
 * A call enters through Entry, Route picks the handling for its selector, and a Dispatch wrapper
 * stores the record and data pointer in the object before running the Do hook that a subclass
 * overrides. Stored record and data are what the getters read, so the getters answer for the call
 * stored last. An object made by one call stays live for the following ones until an unload
 * removes it, which a persistent object refuses. Memory has to be split in the Prepare step before
 * the byte counts mean anything.
 */
#include "host/CImagrixFormat.h"

#include "core/CException.h"
#include "core/CString.h"
#include "host/CImagrixError.h"
#include "host/CPluginDoor.h"
#include "host/HostResult.h"
#include "host/ViewInfo.h"
#include "windows/CWindow.h"

namespace Dravon {

namespace {

// The answers of FilterFile.
constexpr short kFilterFileNo = -30501;
// The codes a CImagrixError may carry through DispatchFilterFile unchanged; an error with another
// code is answered with kFilterFileNo.
constexpr short kFilterFileCodes[] = { -30505, -30504 };

// A Load-kind selector whose factory gives no object.
constexpr short kNoObject = 1;

// Name and version together identify the suite, and DispatchAbout passes the same pair to
// AcquireSuite and ReleaseSuite so that the two calls match.
constexpr char kPropertySuite[] = "Imagrix Property Suite for Plug-ins";
constexpr std::int32_t kPropertySuiteVersion = 1;

// The door of the format kind: the live objects by plug-in index.
using Door = CPluginDoor<CImagrixFormat>;

} // namespace

// A new object has no record, and mIndex is still -1 while constructors run. LoadPlugin fills in
// the index after the factory returns, so work that needs it belongs in DoLoad or later.
CImagrixFormat::CImagrixFormat(CFlags<unsigned int> pluginFlags, CFlags<unsigned int> formatFlags)
    : CImagrixPlugin(pluginFlags)
    , mFormatFlags(formatFlags)
{
}

CImagrixFormat::~CImagrixFormat()
{
    ClearResourceRefNum();
}

void CImagrixFormat::Entry(short selector, FormatRecord* record, void** data, short* result, int index)
{
    // Route can throw, for instance when DoLoad does, since LoadPlugin has no try block of its
    // own. The call is therefore handed to Enter as a lambda and not evaluated first.
    Door::Enter(index, result, [&] { return Route(selector, record, data, index); });
}

short CImagrixFormat::Route(short selector, FormatRecord* record, void** data, int index)
{
    // The cast lets one comparison reject both ends: selector -1 becomes 65535 and is turned away
    // just like a number above the last layer selector. Such calls answer 0 and make no object.
    if (static_cast<unsigned short>(selector) > kFormatSelectorWriteLayerFinish)
        return 0;

    // The object a Load-kind selector works on; null when the factory
    // gives none, which the selector answers with kNoObject.
    auto const load = [&] { return LoadPlugin(index, false, record, nullptr); };
    // The lambdas below share this variable by reference. UnloadPlugin may replace a 0 in it with
    // the unload's own code, so they return it after the unload and not the value the hook gave.
    short result = 0;
    auto const unloadAlways = [&] { UnloadPlugin(index, result, false); };
    // A hook that answers false counts as an error here, because Dispatch has turned it into 1. A
    // ReadPrepare that returns false thus ends a non-persistent object at once, and a ReadFinish
    // that follows finds none and answers 0.
    auto const unloadOnError = [&] {
        if (result != 0)
            UnloadPlugin(index, result, false);
    };
    using Dispatcher = short (CImagrixFormat::*)(FormatRecord*, void**);
    // Load, dispatch, then unload always or on error.
    auto const loaded = [&](Dispatcher dispatch, bool always) -> short {
        CImagrixFormat* const object = load();
        if (!object)
            return kNoObject;
        // The wrapper is called through a member pointer to a virtual method, so a subclass that
        // overrides a Dispatch method is still reached. After the unload below the object may be
        // deleted; only result may be used from there on.
        result = (object->*dispatch)(record, data);
        always ? unloadAlways() : unloadOnError();
        return result;
    };
    // The existing object, dispatched; nothing without one.
    auto const existing = [&](Dispatcher dispatch, bool unloadIfError) -> short {
        // Continue and layer calls do not create an object, because one made now would have missed
        // its Prepare and Start. With unloadIfError false, a failing call returns its code but
        // leaves the object live, so that the Finish selector can still run its hook.
        CImagrixFormat* const object = Get(index);
        if (!object)
            return 0;
        result = (object->*dispatch)(record, data);
        if (unloadIfError)
            unloadOnError();
        return result;
    };
    // The existing object's Finish, then the unload, object or none.
    auto const finish = [&](Dispatcher dispatch) -> short {
        // Without an object result stays 0 and the unload does nothing. With one, the unload
        // follows even when the hook failed, so Finish ends a non-persistent object on both
        // outcomes.
        if (CImagrixFormat* const object = Get(index))
            result = (object->*dispatch)(record, data);
        unloadAlways();
        return result;
    };

    switch (selector) {
    case kFormatSelectorAbout: {
        // For this selector the record pointer really addresses an AboutRecord. Null is passed
        // instead, because LoadPlugin would read propertyProcs from it as if it were a
        // FormatRecord.
        CImagrixFormat* const object = LoadPlugin(index, false, nullptr, nullptr);
        if (!object)
            return kNoObject;
        result = object->DispatchAbout(reinterpret_cast<AboutRecord*>(record), data);
        unloadAlways();
        return result;
    }
    case kFormatSelectorReadPrepare:
        return loaded(&CImagrixFormat::DispatchReadPrepare, false);
    case kFormatSelectorOptionsPrepare:
        return loaded(&CImagrixFormat::DispatchOptionsPrepare, false);
    case kFormatSelectorEstimatePrepare:
        return loaded(&CImagrixFormat::DispatchEstimatePrepare, false);
    case kFormatSelectorWritePrepare:
        return loaded(&CImagrixFormat::DispatchWritePrepare, false);
    case kFormatSelectorReadStart:
        return loaded(&CImagrixFormat::DispatchReadStart, false);
    case kFormatSelectorOptionsStart:
        return loaded(&CImagrixFormat::DispatchOptionsStart, false);
    case kFormatSelectorEstimateStart:
        return loaded(&CImagrixFormat::DispatchEstimateStart, false);
    case kFormatSelectorWriteStart:
        return loaded(&CImagrixFormat::DispatchWriteStart, false);
    case kFormatSelectorReadContinue:
        return existing(&CImagrixFormat::DispatchReadContinue, false);
    case kFormatSelectorOptionsContinue:
        return existing(&CImagrixFormat::DispatchOptionsContinue, false);
    case kFormatSelectorEstimateContinue:
        return existing(&CImagrixFormat::DispatchEstimateContinue, false);
    case kFormatSelectorWriteContinue:
        return existing(&CImagrixFormat::DispatchWriteContinue, false);
    case kFormatSelectorReadFinish:
        return finish(&CImagrixFormat::DispatchReadFinish);
    case kFormatSelectorOptionsFinish:
        return finish(&CImagrixFormat::DispatchOptionsFinish);
    case kFormatSelectorEstimateFinish:
        return finish(&CImagrixFormat::DispatchEstimateFinish);
    case kFormatSelectorWriteFinish:
        return finish(&CImagrixFormat::DispatchWriteFinish);
    case kFormatSelectorFilterFile:
        // The selectors that pass true are complete in a single call: no later call is expected to
        // find the object, so it goes even on success unless it is persistent.
        return loaded(&CImagrixFormat::DispatchFilterFile, true);
    case kFormatSelectorBulkSettings:
        return loaded(&CImagrixFormat::DispatchBulkSettings, true);
    case kFormatSelectorXMPRead:
        return loaded(&CImagrixFormat::DispatchXMPRead, true);
    case kFormatSelectorXMPWrite:
        return loaded(&CImagrixFormat::DispatchXMPWrite, true);
    case kFormatSelectorBulkOpen:
        return loaded(&CImagrixFormat::DispatchBulkOpen, true);
    case kFormatSelectorMakePersistent: {
        // The flag is set only after loading has succeeded, and from then on UnloadPlugin leaves
        // the object alone. If the index already has a live object, that one is kept and becomes
        // persistent without a second DoLoad.
        CImagrixFormat* const object = LoadPlugin(index, true, record, data);
        if (!object)
            return kNoObject;
        object->mPersistent = true;
        return 0;
    }
    case kFormatSelectorEndPersistent: {
        CImagrixFormat* const object = load();
        if (!object)
            return kNoObject;
        // Loading has just cleared the record and data of a live object, and DispatchUnload does
        // not call BeginCall. They are stored by hand here so that DoUnload can use the host's
        // record.
        object->mRecord = record;
        object->mData = data;
        object->mSelector = kFormatSelectorEndPersistent;
        // This must come before UnloadPlugin, which returns early for a persistent object and
        // would otherwise leave it live.
        object->mPersistent = false;
        UnloadPlugin(index, result, true);
        return result;
    }
    case kFormatSelectorPreferences:
        return loaded(&CImagrixFormat::DispatchPreferences, true);
    case kFormatSelectorXMPAppend:
        return loaded(&CImagrixFormat::DispatchXMPAppend, true);
    case kFormatSelectorReadLayerStart:
        return existing(&CImagrixFormat::DispatchReadLayerStart, true);
    case kFormatSelectorReadLayerContinue:
        return existing(&CImagrixFormat::DispatchReadLayerContinue, false);
    case kFormatSelectorReadLayerFinish:
        return existing(&CImagrixFormat::DispatchReadLayerFinish, false);
    case kFormatSelectorWriteLayerStart:
        return existing(&CImagrixFormat::DispatchWriteLayerStart, true);
    case kFormatSelectorWriteLayerContinue:
        return existing(&CImagrixFormat::DispatchWriteLayerContinue, false);
    case kFormatSelectorWriteLayerFinish:
        return existing(&CImagrixFormat::DispatchWriteLayerFinish, false);
    default:
        break;
    }
    // One wrapper serves this whole range, so the selector itself is passed on. DoRawSettings can
    // tell the calls apart through GetSelector.
    if (selector >= kFormatSelectorRawSettingsFirst && selector <= kFormatSelectorRawSettingsLast) {
        CImagrixFormat* const object = load();
        if (!object)
            return kNoObject;
        result = object->DispatchRawSettings(record, data, selector);
        unloadAlways();
        return result;
    }
    // 18 and 19.
    return 0;
}

// Returns the live object of the index or makes one; the persistent argument and DoLoad matter
// only for a new one. A reused object loses the state of its previous call, so between here and
// the wrapper's BeginCall its getters see no record.
CImagrixFormat* CImagrixFormat::LoadPlugin(int index, bool persistent, FormatRecord* record, void** data)
{
    if (CImagrixFormat* const object = Get(index)) {
        if (record)
            object->InitializeUI(record->propertyProcs);
        object->SetAboutRecord(nullptr);
        object->ForgetHostSignature();
        object->mRecord = nullptr;
        object->mData = nullptr;
        return object;
    }

    CImagrixFormat* const object = Door::Make(index, index, record);
    if (!object)
        return nullptr;
    // The index has to be in place before DoLoad, since a hook that calls ActivateController hands
    // mIndex to the host.
    object->mIndex = index;
    if (!persistent) {
        // An ordinary DoLoad runs without a record: record-based getters give null or 0, and the
        // platform data, basic suite and plug-in reference come from the base class. A hook that
        // needs the host's record must wait for its first Do call.
        object->DoLoad(false);
    } else {
        // The persistent load lends the record and data to DoLoad for just this call. They are
        // cleared afterwards so that no getter reads the record once the call is over.
        object->mRecord = record;
        object->mData = data;
        object->mSelector = kFormatSelectorMakePersistent;
        object->DoLoad(true);
        object->mRecord = nullptr;
        object->mData = nullptr;
    }
    CImagrixPlugin::Set(object);
    return object;
}

// Does nothing, and leaves result as it is, when there is no object or it is persistent. The first
// failure wins: a result of 1 from the hook stays 1 whatever DoUnload answers, while a result of 0
// takes the unload's code.
void CImagrixFormat::UnloadPlugin(int index, short& result, bool persistentUnload)
{
    CImagrixFormat* const object = Get(index);
    if (!object || object->mPersistent)
        return;
    // DoUnload runs while the object is still registered, so it can be found by index during the
    // hook. DispatchUnload turns an exception from the hook into a code, which lets the deletion
    // below go ahead after a failed unload too.
    short const unloaded = object->DispatchUnload(persistentUnload);
    if (result == 0)
        result = unloaded;
    Door::Delete(index);
}

CImagrixFormat* CImagrixFormat::Get(int index) { return Door::Live(index); }

// The wrappers.

void CImagrixFormat::BeginCall(FormatRecord* record, void** data, short selector, bool inHostCall)
{
    // These pointers are not cleared when the call ends. They stay until the next BeginCall or
    // LoadPlugin, which is why a DoUnload that follows a hook in the same host call still sees the
    // record.
    mRecord = record;
    mData = data;
    mSelector = static_cast<unsigned short>(selector);
    // Only the in-host-call bit changes; the other plug-in flags keep their values in both
    // branches.
    unsigned int const flags = Flags().Get();
    Flags().Set(inHostCall ? flags | kFlagInHostCall : flags & ~kFlagInHostCall);
}

// Shared body of the wrappers whose hook answers true or false. The record is stored first because
// memory preparation reads maxData from it. If DoPrepareMemory answers false the result is 1 and
// the hook is not run.
short CImagrixFormat::Dispatch(FormatRecord* record, void** data, short selector, Prepare prepare, Hook hook)
{
    BeginCall(record, data, selector, true);
    try {
        if (prepare == Prepare::kMemory && !DoPrepareMemory())
            return 1;
        if (prepare == Prepare::kVirtualHeap)
            ConfigureVirtualHeap();
        return (this->*hook)() ? 0 : 1;
    } catch (...) {
        return HostResultOfCurrentException();
    }
}

// Shared body for hooks that return nothing: the result is 0 unless the hook throws, so an
// exception is a hook's one way to report failure.
short CImagrixFormat::DispatchFinish(FormatRecord* record, void** data, short selector, FinishHook hook, bool inHostCall)
{
    BeginCall(record, data, selector, inHostCall);
    try {
        (this->*hook)();
        return 0;
    } catch (...) {
        return HostResultOfCurrentException();
    }
}

short CImagrixFormat::DispatchAbout(AboutRecord* record, void** data)
{
    // The suite is acquired just to initialise the interface and is used only between AcquireSuite
    // and ReleaseSuite. If there is no record, no basic suite or no property suite, that step is
    // skipped and DoAbout still runs.
    try {
        if (record && record->sSPBasic) {
            SPBasicSuite* const basic = record->sSPBasic;
            void const* suite = nullptr;
            if (basic->AcquireSuite(kPropertySuite, kPropertySuiteVersion, &suite) == kSPNoError && suite) {
                auto const* const procs = static_cast<PropertyProcs const*>(suite);
                InitializeHiDPIOnce(procs);
                InitializeUI(procs);
                basic->ReleaseSuite(kPropertySuite, kPropertySuiteVersion);
            }
        }
        // mRecord is null during an About call, because LoadPlugin leaves it so and nothing here
        // sets it. Hooks reached from DoAbout must not count on a FormatRecord.
        SetAboutRecord(record);
        mData = data;
        mSelector = kFormatSelectorAbout;
        // Marks the object as being in an About call and not in a host call; the About bit is
        // taken off again once DoAbout returns.
        Flags().Set((Flags().Get() & ~(kFlagInHostCall | kFlagAboutCall)) | kFlagAboutCall);
        DoAbout();
        Flags().Set(Flags().Get() & ~kFlagAboutCall);
        return 0;
    } catch (...) {
        return HostResultOfCurrentException();
    }
}

// Answers whether the plug-in accepts a file. It does not use HostResultOfCurrentException: an
// exception simply means no, without a report. An error with code -30504 returns -30504, while one
// with code 5 returns -30501.
short CImagrixFormat::DispatchFilterFile(FormatRecord* record, void** data)
{
    BeginCall(record, data, kFormatSelectorFilterFile, false);
    try {
        return DoFilterFile() ? 0 : kFilterFileNo;
    } catch (CImagrixError const& error) {
        for (short const code : kFilterFileCodes) {
            if (error.GetCode() == code)
                return code;
        }
        return kFilterFileNo;
    } catch (...) {
        return kFilterFileNo;
    }
}

short CImagrixFormat::DispatchReadPrepare(FormatRecord* record, void** data)
{
    // Prepare wrappers ask for kMemory, so maxData has already been rewritten when the hook runs
    // and a subclass sees the settled amount.
    return Dispatch(record, data, kFormatSelectorReadPrepare, Prepare::kMemory, &CImagrixFormat::DoReadPrepare);
}

short CImagrixFormat::DispatchReadStart(FormatRecord* record, void** data)
{
    // Start wrappers configure the virtual heap again, although DoPrepareMemory did so during
    // Prepare, and leave the memory split as it is.
    return Dispatch(record, data, kFormatSelectorReadStart, Prepare::kVirtualHeap, &CImagrixFormat::DoReadStart);
}

short CImagrixFormat::DispatchReadContinue(FormatRecord* record, void** data)
{
    return Dispatch(record, data, kFormatSelectorReadContinue, Prepare::kNothing, &CImagrixFormat::DoReadContinue);
}

short CImagrixFormat::DispatchReadFinish(FormatRecord* record, void** data)
{
    return DispatchFinish(record, data, kFormatSelectorReadFinish, &CImagrixFormat::DoReadFinish, true);
}

short CImagrixFormat::DispatchReadLayerStart(FormatRecord* record, void** data)
{
    // Layer calls prepare nothing, because they run inside a document operation whose Prepare and
    // Start have done it.
    return Dispatch(record, data, kFormatSelectorReadLayerStart, Prepare::kNothing, &CImagrixFormat::DoReadLayerStart);
}

short CImagrixFormat::DispatchReadLayerContinue(FormatRecord* record, void** data)
{
    return Dispatch(record, data, kFormatSelectorReadLayerContinue, Prepare::kNothing, &CImagrixFormat::DoReadLayerContinue);
}

short CImagrixFormat::DispatchReadLayerFinish(FormatRecord* record, void** data)
{
    return DispatchFinish(record, data, kFormatSelectorReadLayerFinish, &CImagrixFormat::DoReadLayerFinish, true);
}

short CImagrixFormat::DispatchOptionsPrepare(FormatRecord* record, void** data)
{
    return Dispatch(record, data, kFormatSelectorOptionsPrepare, Prepare::kMemory, &CImagrixFormat::DoOptionsPrepare);
}

short CImagrixFormat::DispatchOptionsStart(FormatRecord* record, void** data)
{
    return Dispatch(record, data, kFormatSelectorOptionsStart, Prepare::kVirtualHeap, &CImagrixFormat::DoOptionsStart);
}

short CImagrixFormat::DispatchOptionsContinue(FormatRecord* record, void** data)
{
    return Dispatch(record, data, kFormatSelectorOptionsContinue, Prepare::kNothing, &CImagrixFormat::DoOptionsContinue);
}

short CImagrixFormat::DispatchOptionsFinish(FormatRecord* record, void** data)
{
    return DispatchFinish(record, data, kFormatSelectorOptionsFinish, &CImagrixFormat::DoOptionsFinish, true);
}

short CImagrixFormat::DispatchEstimatePrepare(FormatRecord* record, void** data)
{
    return Dispatch(record, data, kFormatSelectorEstimatePrepare, Prepare::kMemory, &CImagrixFormat::DoEstimatePrepare);
}

short CImagrixFormat::DispatchEstimateStart(FormatRecord* record, void** data)
{
    return Dispatch(record, data, kFormatSelectorEstimateStart, Prepare::kVirtualHeap, &CImagrixFormat::DoEstimateStart);
}

short CImagrixFormat::DispatchEstimateContinue(FormatRecord* record, void** data)
{
    return Dispatch(record, data, kFormatSelectorEstimateContinue, Prepare::kNothing, &CImagrixFormat::DoEstimateContinue);
}

short CImagrixFormat::DispatchEstimateFinish(FormatRecord* record, void** data)
{
    return DispatchFinish(record, data, kFormatSelectorEstimateFinish, &CImagrixFormat::DoEstimateFinish, true);
}

short CImagrixFormat::DispatchWritePrepare(FormatRecord* record, void** data)
{
    return Dispatch(record, data, kFormatSelectorWritePrepare, Prepare::kMemory, &CImagrixFormat::DoWritePrepare);
}

short CImagrixFormat::DispatchWriteStart(FormatRecord* record, void** data)
{
    return Dispatch(record, data, kFormatSelectorWriteStart, Prepare::kVirtualHeap, &CImagrixFormat::DoWriteStart);
}

short CImagrixFormat::DispatchWriteContinue(FormatRecord* record, void** data)
{
    return Dispatch(record, data, kFormatSelectorWriteContinue, Prepare::kNothing, &CImagrixFormat::DoWriteContinue);
}

short CImagrixFormat::DispatchWriteFinish(FormatRecord* record, void** data)
{
    return DispatchFinish(record, data, kFormatSelectorWriteFinish, &CImagrixFormat::DoWriteFinish, true);
}

short CImagrixFormat::DispatchWriteLayerStart(FormatRecord* record, void** data)
{
    return Dispatch(record, data, kFormatSelectorWriteLayerStart, Prepare::kNothing, &CImagrixFormat::DoWriteLayerStart);
}

short CImagrixFormat::DispatchWriteLayerContinue(FormatRecord* record, void** data)
{
    return Dispatch(record, data, kFormatSelectorWriteLayerContinue, Prepare::kNothing, &CImagrixFormat::DoWriteLayerContinue);
}

short CImagrixFormat::DispatchWriteLayerFinish(FormatRecord* record, void** data)
{
    return DispatchFinish(record, data, kFormatSelectorWriteLayerFinish, &CImagrixFormat::DoWriteLayerFinish, true);
}

short CImagrixFormat::DispatchBulkSettings(FormatRecord* record, void** data)
{
    // This and the following single-call wrappers go through DispatchFinish because their hooks
    // return nothing, not because they end a sequence.
    return DispatchFinish(record, data, kFormatSelectorBulkSettings, &CImagrixFormat::DoBulkSettings, true);
}

short CImagrixFormat::DispatchBulkOpen(FormatRecord* record, void** data)
{
    return DispatchFinish(record, data, kFormatSelectorBulkOpen, &CImagrixFormat::DoBulkOpen, true);
}

short CImagrixFormat::DispatchXMPRead(FormatRecord* record, void** data)
{
    return DispatchFinish(record, data, kFormatSelectorXMPRead, &CImagrixFormat::DoXMPRead, true);
}

short CImagrixFormat::DispatchXMPWrite(FormatRecord* record, void** data)
{
    return DispatchFinish(record, data, kFormatSelectorXMPWrite, &CImagrixFormat::DoXMPWrite, true);
}

short CImagrixFormat::DispatchXMPAppend(FormatRecord* record, void** data)
{
    return DispatchFinish(record, data, kFormatSelectorXMPAppend, &CImagrixFormat::DoXMPAppend, true);
}

short CImagrixFormat::DispatchPreferences(FormatRecord* record, void** data)
{
    return DispatchFinish(record, data, kFormatSelectorPreferences, &CImagrixFormat::DoPreferences, true);
}

short CImagrixFormat::DispatchRawSettings(FormatRecord* record, void** data, short selector)
{
    return DispatchFinish(record, data, selector, &CImagrixFormat::DoRawSettings, false);
}

short CImagrixFormat::DispatchUnload(bool persistentUnload)
{
    // Sets only the flag and keeps the record, data and selector as they are, so GetSelector in
    // DoUnload still names the call that led to the unload.
    Flags().Set(Flags().Get() | kFlagInHostCall);
    try {
        DoUnload(persistentUnload);
        return 0;
    } catch (...) {
        return HostResultOfCurrentException();
    }
}

// Memory.

bool CImagrixFormat::DoPrepareMemory()
{
    // Splits the host's maxData in two, with the odd byte going to the plug-in's share: 1001 gives
    // 500 for buffers and 501 for the plug-in. Without a record all three amounts are 0.
    unsigned int const total = mRecord ? static_cast<unsigned int>(mRecord->maxData) : 0;
    unsigned int buffers = total >> 1;
    unsigned int plugin = total - buffers;
    // Reset first, so that GetBufferBytes answers 0 and not an earlier split if the configuration
    // fails and the method throws.
    mBufferBytes = 0;
    if (!ConfigureMemory(total, buffers, plugin)) {
        throw CError("$$$/Dravon/ImagrixPlugin/Error/NotEnoughMemory=This plugin requires more memory than the host "
                     "can currently supply.",
                     false, true);
    }
    // Writes back the sum of the two shares, and mBufferBytes then records the buffer part.
    // GetPluginBytes relies on both: with 1001 and 500 it finds 501.
    if (mRecord)
        mRecord->maxData = static_cast<std::int32_t>(plugin + buffers);
    mBufferBytes = buffers;
    ConfigureVirtualHeap();
    return true;
}

unsigned int CImagrixFormat::GetPluginBytes() const
{
    // The plug-in's share is not stored but worked out from the record. While mBufferBytes is
    // still 0, the answer is the whole of maxData.
    return mRecord ? static_cast<unsigned int>(mRecord->maxData) - mBufferBytes : 0;
}

// The record.

BufferProcs const* CImagrixFormat::GetBufferProcs() const { return mRecord ? mRecord->bufferProcs : nullptr; }
ResourceProcs const* CImagrixFormat::GetResourceProcs() const { return mRecord ? mRecord->resourceProcs : nullptr; }
HandleProcs const* CImagrixFormat::GetHandleProcs() const { return mRecord ? mRecord->handleProcs : nullptr; }
ImageServicesProcs const* CImagrixFormat::GetImageServicesProcs() const
{
    return mRecord ? mRecord->imageServicesProcs : nullptr;
}
PropertyProcs const* CImagrixFormat::GetPropertyProcs() const { return mRecord ? mRecord->propertyProcs : nullptr; }
ChannelPortProcs const* CImagrixFormat::GetChannelPortProcs() const
{
    return mRecord ? mRecord->channelPortProcs : nullptr;
}
TestAbortProc CImagrixFormat::GetTestAbortProc() const { return mRecord ? mRecord->abortProc : nullptr; }
ProgressProc CImagrixFormat::GetProgressProc() const { return mRecord ? mRecord->progressProc : nullptr; }
unsigned int CImagrixFormat::GetHostSignature() const { return mRecord ? mRecord->hostSig : 0; }
HostProc CImagrixFormat::GetHostProc() const { return mRecord ? mRecord->hostProc : nullptr; }
ProcessEventProc CImagrixFormat::GetProcessEventProc() const { return mRecord ? mRecord->processEvent : nullptr; }
DisplayPixelsProc CImagrixFormat::GetDisplayPixelsProc() const { return mRecord ? mRecord->displayPixels : nullptr; }
AdvanceStateProc CImagrixFormat::GetAdvanceStateProc() const { return mRecord ? mRecord->advanceState : nullptr; }
ColorServicesProc CImagrixFormat::GetColorServicesProc() const { return mRecord ? mRecord->colorServices : nullptr; }
// Points into the host's record itself, so the pointer must not be kept beyond the call that
// supplied the record.
PlugInMonitor* CImagrixFormat::GetPlugInMonitor() const { return mRecord ? &mRecord->monitor : nullptr; }
PIDescriptorParameters const* CImagrixFormat::GetDescriptorParameters() const
{
    return mRecord ? mRecord->descriptorParameters : nullptr;
}
ReadImageDocumentDesc const* CImagrixFormat::GetDocumentInfo() const { return mRecord ? mRecord->documentInfo : nullptr; }
void* CImagrixFormat::GetPlatformData() const
{
    // This getter and the two after it fall back to the base class without a record, so they can
    // still have an answer during About or an ordinary DoLoad.
    return mRecord ? mRecord->platformData : CImagrixPlugin::GetPlatformData();
}
SPBasicSuite* CImagrixFormat::GetSPBasic() const { return mRecord ? mRecord->sSPBasic : CImagrixPlugin::GetSPBasic(); }
SPPluginRef CImagrixFormat::GetSPRef() const { return mRecord ? mRecord->plugInRef : CImagrixPlugin::GetSPRef(); }

bool CImagrixFormat::HasBigDocumentSupport() const { return mRecord && mRecord->bigDocumentSupported != 0; }

// HasBigDocumentSupport is false without a record, so testing it first also guards the dereference
// of mRecord.
bool CImagrixFormat::UsingBigDocuments() const { return HasBigDocumentSupport() && mRecord->bigDocumentUsed != 0; }

void CImagrixFormat::SetBigDocuments(bool use)
{
    // The request is dropped silently when the host lacks support; a caller that needs to know
    // must ask UsingBigDocuments afterwards.
    if (HasBigDocumentSupport())
        mRecord->bigDocumentUsed = use ? 1 : 0;
}

char const* CImagrixFormat::GetWindowClassName(EWindowClass kind) const
{
    static char const* const kNames[] = { "QZFormat_ModalClass",   "QZFormat_FloatingClass", "QZFormat_PopupClass",
                                          "QZFormat_LayeredClass", "QZFormat_MDIFrameClass", "QZFormat_MDIChildClass" };
    int const k = static_cast<int>(kind);
    // Kinds 2 to 7 map to entries 0 to 5, so 2 gives the modal name and 7 the MDI child name;
    // other kinds get the general window class. The bounds and the order of the table must change
    // together with the enumeration.
    return k >= 2 && k <= 7 ? kNames[k - 2] : "QZFormat_WindowClass";
}

unsigned int CImagrixFormat::GetWindowSignature(EWindowSignature kind) const
{
    static unsigned int const kSignatures[]
        = { FourCharCode("FoVw"), FourCharCode("FoCo"), FourCharCode("FoRp"), FourCharCode("FoCb") };
    int const k = static_cast<int>(kind);
    // Kinds 1 to 4 pick entries 0 to 3, so kind 3 gives FoRp, and anything outside that range
    // gives FoWi.
    return k >= 1 && k <= 4 ? kSignatures[k - 1] : FourCharCode("FoWi");
}

// The external controller.

namespace {

// What the host passes on activation; the values are the host's.
constexpr std::int32_t kControllerKind = 1;
constexpr std::int32_t kControllerFlags = 4;

} // namespace

bool CImagrixFormat::ActivateController()
{
    ExternalControllerSuite1 const* const suite = GetExternalControllerSuite1();
    if (!suite || !suite->Activate)
        return false;
    // The host receives the index and not a pointer to the object. ControllerCallback looks it up
    // again, so a call that comes after the object is gone finds null and not a dangling pointer.
    return suite->Activate(GetSPRef(), kControllerKind, kControllerFlags, mIndex, &ControllerCallback) == kSPNoError;
}

bool CImagrixFormat::DeactivateController()
{
    ExternalControllerSuite1 const* const suite = GetExternalControllerSuite1();
    if (!suite || !suite->Deactivate)
        return false;
    return suite->Deactivate(GetSPRef()) == kSPNoError;
}

std::int32_t CImagrixFormat::ControllerCallback(void*, std::int32_t index, QZActionDescriptor* descriptor,
                                                std::uint32_t event)
{
    // The host calls this directly, outside Entry, so the function needs its own catch; an
    // exception is answered with 0.
    try {
        CImagrixFormat* const object = Get(index);
        // The window the host asks about is the plug-in's current target.
        return AnswerViewInfo(object, descriptor, event, [](CImagrixPlugin& plugin) {
            // The cast gives null when there is no target or the target is not a CWindow, so the
            // answer may have to do without a window.
            return dynamic_cast<CWindow*>(plugin.GetTarget());
        });
    } catch (...) {
        return 0;
    }
}

} // namespace Dravon
