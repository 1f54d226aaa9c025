/*
 * Plays the host side of a plug-in interface for tests: it fills tables of callbacks, hands them
 * out as versioned suites, and keeps the handles, resources, properties, buffers and texts behind
 * them. The callbacks carry no object argument, so they reach their state through Current(), which
 * works only between the constructor and the destructor. Much of the traffic is logged, and misuse
 * such as an unknown handle is recorded as a fault while the run goes on. A test stages values,
 * refusals and errors first, lets the plug-in call in, and then reads the records.
 */
#include "testhost/HostServices.h"

#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/Context.h"
#include "plat/gfx/DataProvider.h"
#include "plat/gfx/Image.h"
#include "plat/gfx/PixelFormat.h"
#include "plat/memory/Memory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testhost {

HostServices* HostServices::sCurrent = nullptr;

namespace {

// The plug-in reference the host hands out: an address of its own that the
// plug-in only passes back.
char gPluginIdentity;

} // namespace

// Spells a four-byte code from the high byte down, so 0x41420043 becomes "AB.C". The result has
// four characters whatever the code, because an unprintable byte turns into a dot.
std::string CodeText(std::uint32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = char((code >> shift) & 0xFF);
        // Bytes from 0x80 up fail the first test where char is signed, being negative there, and
        // the second where it is unsigned.
        text += (c >= 0x20 && c < 0x7F) ? c : '.';
    }
    return text;
}

// Claims sCurrent, fills the callback tables and then lists them as suites. The suite entries hold
// addresses of tables inside this object, so they are good only while the object lives and stays
// where it is.
HostServices::HostServices()
{
    // The callbacks could not tell which of two instances they belong to, so a second one ends the
    // process.
    if (sCurrent != nullptr) {
        std::fprintf(stderr, "testhost: a second HostServices while one lives\n");
        std::abort();
    }
    sCurrent = this;

    mHandleProcs.handleProcsVersion = kCurrentHandleProcsVersion;
    mHandleProcs.numHandleProcs = kCurrentHandleProcsCount;
    mHandleProcs.newProc = NewHandleProc;
    mHandleProcs.disposeProc = DisposeHandleProc;
    mHandleProcs.getSizeProc = GetHandleSizeProc;
    mHandleProcs.setSizeProc = SetHandleSizeProc;
    mHandleProcs.lockProc = LockHandleProc;
    mHandleProcs.unlockProc = UnlockHandleProc;
    mHandleProcs.recoverSpaceProc = RecoverSpaceProc;
    mHandleProcs.disposeRegularHandleProc = DisposeRegularHandleProc;

    mResourceProcs.resourceProcsVersion = kCurrentResourceProcsVersion;
    mResourceProcs.numResourceProcs = kCurrentResourceProcsCount;
    mResourceProcs.countProc = CountResourcesProc;
    mResourceProcs.getProc = GetResourceProc;
    mResourceProcs.deleteProc = DeleteResourceProc;
    mResourceProcs.addProc = AddResourceProc;

    mPropertyProcs.propertyProcsVersion = kCurrentPropertyProcsVersion;
    mPropertyProcs.numPropertyProcs = kCurrentPropertyProcsCount;
    mPropertyProcs.getPropertyProc = GetPropertyProc;
    mPropertyProcs.setPropertyProc = SetPropertyProc;

    mBasicSuite.AcquireSuite = AcquireSuiteProc;
    mBasicSuite.ReleaseSuite = ReleaseSuiteProc;
    mAboutRecord.sSPBasic = &mBasicSuite;
    mAboutRecord.plugInRef = PluginRef();

    mHelp2.IsConsumerEdition = IsConsumerEditionProc;
    mYarletDictionary.MakeYarlet = MakeYarletProc;
    mYarlet.Release = ReleaseYarletProc;
    mYarlet.UnitCount = YarletUnitCountProc;
    mYarlet.CopyUnits = CopyYarletUnitsProc;
    mUtilities.TranslateKey = UtilitiesTranslateKeyProc;
    mExpressView.TranslateKey = ExpressViewTranslateKeyProc;
    mPalette.ShowHidePalettes = ShowHidePalettesProc;
    mExternalController.Activate = ActivateControllerProc;
    mExternalController.Deactivate = DeactivateControllerProc;
    mGlimmark.LogEvent = LogEventProc;
    mGlimmark.NewDataGroup = NewDataGroupProc;
    mGlimmark.AddToGroup = AddToGroupProc;
    mUIHooks4.GetPluginName = GetPluginNameProc;
    mBufferSuite.New = NewSuiteBufferProc;
    mBufferSuite.Dispose = DisposeSuiteBufferProc;
    mChannelPortsSuite.CountLevels = CountLevelsProc;
    mChannelPortsSuite.GetDataBounds = DataBoundsProc;
    mChannelPortsSuite.ReadPixelsFromLevel = ReadPixelsFromLevelProc;
    mChannelPortsSuite.GetWriteLimit = WriteLimitProc;
    mChannelPortsSuite.WritePixelsToBaseLevel = WritePixelsToBaseLevelProc;
    mChannelPortsSuite.New = NewPortProc;
    mChannelPortsSuite.SupportsOperation = SupportsOperationProc;
    mChannelPortsSuite.ApplyOperation = ApplyOperationProc;
    // The Yarlet texts live in mYarlets here, so mActions is given a lookup to reach them.
    mActions.SetYarletText(YarletTextProc);

    // Name and version together identify a suite, so one name may appear several times with
    // different tables, as kUIHooksSuite does for versions 1 to 4. The rows that use mOpaqueTables
    // take a slot each, which keeps their addresses distinct.
    mSuites = {
        {kChannelPortsSuite, kChannelPortsSuiteVersion, &mChannelPortsSuite},
        {kExpressViewSuite, kExpressViewSuiteVersion, &mExpressView},
        {kQZUtilitiesSuite, kQZUtilitiesSuiteVersion, &mUtilities},
        {kPaletteSuite, kPaletteSuiteVersion, &mPalette},
        {kVQYarletSuite, kVQYarletSuiteVersion, &mYarlet},
        {kVQYarletDictionarySuite, kVQYarletDictionarySuiteVersion, &mYarletDictionary},
        {kUIHooksSuite, 1, mOpaqueTables[1]},
        {kUIHooksSuite, 2, mOpaqueTables[2]},
        {kUIHooksSuite, 3, mOpaqueTables[3]},
        {kUIHooksSuite, 4, &mUIHooks4},
        {kMouseTrackingSuite, 3, mOpaqueTables[5]},
        {kMouseTrackingSuite, 4, mOpaqueTables[6]},
        {kHelpSuite, 1, mOpaqueTables[7]},
        {kHelpSuite, 2, &mHelp2},
        {kBufferSuite, kBufferSuiteVersion, &mBufferSuite},
        {kColorSpaceSuite, kColorSpaceSuiteVersion, mOpaqueTables[11]},
        {kExternalControllerSuite, kExternalControllerSuiteVersion, &mExternalController},
        {kGlimmarkSuite, kGlimmarkSuiteVersion, &mGlimmark},
        {kQZBasicActionControlSuite, kQZBasicActionControlSuiteVersion, &mActions.ControlTable()},
        {kQZActionReferenceSuite, kQZActionReferenceSuiteVersion, mOpaqueTables[10]},
        {kQZActionDescriptorSuite, kQZActionDescriptorSuiteVersion, &mActions.DescriptorTable()},
        {kQZActionListSuite, kQZActionListSuiteVersion, &mActions.ListTable()},
    };
}

HostServices::~HostServices()
{
    // Whatever is still in mHandles was not given back through a dispose callback, so it is
    // released here. This is why each dispose path must take its handle out of the set.
    for (Handle handle : mHandles)
        plat::mem::DisposeHandle(handle);
    // Lets a later HostServices be constructed, as the constructor insists on finding null here.
    sCurrent = nullptr;
}

// Aborts when no instance lives, because without one there is no place even to record a fault.
HostServices& HostServices::Current()
{
    if (sCurrent == nullptr) {
        std::fprintf(stderr, "testhost: a host procedure called with no HostServices alive\n");
        std::abort();
    }
    return *sCurrent;
}

// The reference is just the address of gPluginIdentity. It stays the same for the whole run and is
// not read through here; callbacks compare it with what the plug-in passes back.
SPPluginRef HostServices::PluginRef() const
{
    return reinterpret_cast<SPPluginRef>(&gPluginIdentity);
}

// Only records the misuse. Control goes back to the callback that found it, which still has to
// choose its own result.
void HostServices::Fault(std::string what)
{
    mFaults.push_back(std::move(what));
}

// Empties the call records alone. Faults, buffer requests, suite holds, staged values and live
// handles stay, so Reads() and Acquisitions() start again from 0 while SuitesHeld() carries on.
void HostServices::ClearLogs()
{
    mPropertyCalls.clear();
    mSuiteCalls.clear();
    mCalls.clear();
    mKeyRequests.clear();
    mDisplayCalls.clear();
}

// Handles --------------------------------------------------------------------

Handle HostServices::MakeHandle(std::string const& bytes)
{
    // The handle gets exactly the size of the bytes, with no terminator added. Entering it in
    // mHandles is what makes it known to the other handle callbacks and lets the destructor
    // release it.
    Handle handle = plat::mem::NewHandle(bytes.size());
    if (handle == nullptr)
        return nullptr;
    if (!bytes.empty())
        std::memcpy(*handle, bytes.data(), bytes.size());
    mHandles.insert(handle);
    return handle;
}

// Takes the length from the memory manager and not from a terminator, so zero bytes inside the
// data survive. A null handle, or one whose pointer is null, reads as empty.
std::string HostServices::HandleBytes(Handle handle) const
{
    if (handle == nullptr || *handle == nullptr)
        return {};
    return std::string(*handle, plat::mem::GetHandleSize(handle));
}

Handle HostServices::NewHandleProc(std::int32_t size)
{
    HostServices& host = Current();
    host.Log("handle new " + std::to_string(size));
    // Must come before the cast to size_t, which would turn -1 into an enormous length.
    if (size < 0)
        return nullptr;
    // Going through MakeHandle gives the plug-in zeroed memory and a handle that is tracked from
    // the start.
    return host.MakeHandle(std::string(std::size_t(size), '\0'));
}

void HostServices::DisposeHandleProc(Handle handle)
{
    HostServices& host = Current();
    host.Log("handle dispose");
    if (handle == nullptr)
        return;
    // The erase is also the check: a handle missing from the set is reported as a fault, and the
    // memory manager is not called on it. A null handle was let through above without a fault.
    if (host.mHandles.erase(handle) == 0) {
        host.Fault("disposed a handle the host does not know");
        return;
    }
    plat::mem::DisposeHandle(handle);
}

void HostServices::DisposeRegularHandleProc(Handle handle)
{
    // A handle of the memory manager, made by the host or by anyone else.
    HostServices& host = Current();
    host.Log("handle dispose regular");
    // A handle made elsewhere is simply not in the set, which is no fault here. One the host made
    // must leave the set, or the destructor would dispose of it a second time.
    host.mHandles.erase(handle);
    plat::mem::DisposeHandle(handle);
}

// An unknown handle gives 0, the same as an empty one, so only the recorded fault tells the two
// apart.
std::int32_t HostServices::GetHandleSizeProc(Handle handle)
{
    HostServices& host = Current();
    if (host.mHandles.count(handle) == 0) {
        host.Fault("asked the size of a handle the host does not know");
        return 0;
    }
    return std::int32_t(plat::mem::GetHandleSize(handle));
}

short HostServices::SetHandleSizeProc(Handle handle, std::int32_t size)
{
    HostServices& host = Current();
    host.Log("handle set size " + std::to_string(size));
    // Bad arguments are answered with kParamErr alone, whereas the size, lock and unlock callbacks
    // also record a fault for an unknown handle.
    if (host.mHandles.count(handle) == 0 || size < 0)
        return kParamErr;
    plat::mem::SetHandleSize(handle, std::size_t(size));
    // MemError is read straight after the resize, before another memory call can replace its
    // value.
    return short(plat::mem::MemError());
}

// The moveHigh flag changes only the log text. The result is the data pointer, read after the
// handle has been locked.
void* HostServices::LockHandleProc(Handle handle, bool moveHigh)
{
    HostServices& host = Current();
    host.Log(moveHigh ? "handle lock high" : "handle lock");
    if (host.mHandles.count(handle) == 0) {
        host.Fault("locked a handle the host does not know");
        return nullptr;
    }
    plat::mem::HLock(handle);
    return *handle;
}

void HostServices::UnlockHandleProc(Handle handle)
{
    HostServices& host = Current();
    host.Log("handle unlock");
    if (host.mHandles.count(handle) == 0) {
        host.Fault("unlocked a handle the host does not know");
        return;
    }
    plat::mem::HUnlock(handle);
}

void HostServices::RecoverSpaceProc(std::int32_t size)
{
    // The request is logged and nothing is freed.
    Current().Log("handle recover space " + std::to_string(size));
}

// Resources ------------------------------------------------------------------

void HostServices::AddResource(std::uint32_t type, std::string const& bytes)
{
    // The order of adding fixes the index the plug-in uses: the first resource of a type is number
    // 1. A new type gets its list on first use.
    mResources[type].push_back(bytes);
}

// Hands out a copy, so later additions and deletions do not show in it. A type without an entry
// gives an empty list.
std::vector<std::string> HostServices::Resources(std::uint32_t type) const
{
    auto found = mResources.find(type);
    return found == mResources.end() ? std::vector<std::string> {} : found->second;
}

std::int16_t HostServices::CountResourcesProc(std::uint32_t type)
{
    HostServices& host = Current();
    host.Log("resource count " + CodeText(type));
    return std::int16_t(host.Resources(type).size());
}

Handle HostServices::GetResourceProc(std::uint32_t type, std::int16_t index)
{
    HostServices& host = Current();
    host.Log("resource get " + CodeText(type) + " " + std::to_string(index));
    auto const& list = host.mResources[type];
    // Plug-in indices start at 1. With two resources, 1 and 2 reach list[0] and list[1], while 0
    // and 3 give null.
    if (index < 1 || std::size_t(index) > list.size())
        return nullptr;
    // Each call makes a new handle with its own copy, so what the plug-in does to the bytes does
    // not reach the stored resource.
    return host.MakeHandle(list[std::size_t(index) - 1]);
}

// Deleting moves the later resources down: of three, once number 1 is gone, the old number 2
// answers to 1. An index out of range is logged and changes nothing.
void HostServices::DeleteResourceProc(std::uint32_t type, std::int16_t index)
{
    HostServices& host = Current();
    host.Log("resource delete " + CodeText(type) + " " + std::to_string(index));
    auto& list = host.mResources[type];
    if (index >= 1 && std::size_t(index) <= list.size())
        list.erase(list.begin() + (index - 1));
}

short HostServices::AddResourceProc(std::uint32_t type, Handle data)
{
    HostServices& host = Current();
    host.Log("resource add " + CodeText(type));
    // A staged error is returned before the data is looked at, so it hides a null handle too.
    if (host.mResourceAddError != 0)
        return host.mResourceAddError;
    if (data == nullptr)
        return kParamErr;
    // The bytes are copied; the handle itself is neither kept nor disposed of.
    host.AddResource(type, std::string(*data, plat::mem::GetHandleSize(data)));
    return kNoErr;
}

// Properties -----------------------------------------------------------------

void HostServices::SetSimpleProperty(std::uint32_t signature, std::uint32_t key, std::int32_t index,
                                     std::intptr_t value)
{
    // Replaces the whole entry, including an error left by FailProperty. With no bytes stored, a
    // get leaves the caller's handle variable alone.
    mProperties[{signature, key, index}] = Property {value, std::nullopt, 0};
}

void HostServices::SetComplexProperty(std::uint32_t signature, std::uint32_t key, std::int32_t index,
                                      std::string const& bytes)
{
    // The simple part becomes 0, so a get that asks for both parts receives 0 and a handle.
    mProperties[{signature, key, index}] = Property {0, bytes, 0};
}

void HostServices::SetUnicodeProperty(std::uint32_t signature, std::uint32_t key, std::int32_t index,
                                      std::u16string const& text)
{
    // One extra unit stays zero as the terminator, so u"ab" is stored as 6 bytes. The units keep
    // the byte order of the machine.
    std::string bytes((text.size() + 1) * sizeof(char16_t), '\0');
    std::memcpy(bytes.data(), text.data(), text.size() * sizeof(char16_t));
    SetComplexProperty(signature, key, index, bytes);
}

void HostServices::SetSimplePropertyWithHandle(std::uint32_t signature, std::uint32_t key, std::int32_t index,
                                               std::intptr_t value, std::string const& bytes)
{
    // Fills both parts, so a single get can deliver the value and a handle together.
    mProperties[{signature, key, index}] = Property {value, bytes, 0};
}

// The property then exists but cannot be read: GetPropertyProc returns the error, and SimpleValue
// and ComplexBytes give nullopt. The next set of the same property, from the test or the plug-in,
// ends this.
void HostServices::FailProperty(std::uint32_t signature, std::uint32_t key, std::int32_t index, short error)
{
    mProperties[{signature, key, index}] = Property {0, std::nullopt, error};
}

void HostServices::RemoveProperty(std::uint32_t signature, std::uint32_t key, std::int32_t index)
{
    mProperties.erase({signature, key, index});
}

std::optional<std::intptr_t> HostServices::SimpleValue(std::uint32_t signature, std::uint32_t key,
                                                        std::int32_t index) const
{
    auto found = mProperties.find({signature, key, index});
    if (found == mProperties.end() || found->second.error != 0)
        return std::nullopt;
    return found->second.simple;
}

// The answer is nullopt in three cases: the property is absent, it is staged to fail, or it holds
// only a simple value. Looking here leaves no trace in mPropertyCalls.
std::optional<std::string> HostServices::ComplexBytes(std::uint32_t signature, std::uint32_t key,
                                                      std::int32_t index) const
{
    auto found = mProperties.find({signature, key, index});
    if (found == mProperties.end() || found->second.error != 0)
        return std::nullopt;
    return found->second.bytes;
}

// Counts the plug-in's gets of this key since the last ClearLogs(), under any signature and index,
// and includes those that failed.
int HostServices::Reads(std::uint32_t key) const
{
    return int(std::count_if(mPropertyCalls.begin(), mPropertyCalls.end(),
                             [key](PropertyCall const& call) { return !call.set && call.key == key; }));
}

short HostServices::GetPropertyProc(std::uint32_t signature, std::uint32_t key, std::int32_t index,
                                    std::intptr_t* simpleProperty, Handle* complexProperty)
{
    HostServices& host = Current();
    auto found = host.mProperties.find({signature, key, index});
    short result = kNoErr;
    if (found == host.mProperties.end())
        result = kParamErr;
    else if (found->second.error != 0)
        result = found->second.error;
    // Recorded before the early return, so failed lookups show in the log with their error.
    host.mPropertyCalls.push_back({false, signature, key, index, result});
    if (result != kNoErr)
        return result;
    Property const& property = found->second;
    if (simpleProperty != nullptr)
        *simpleProperty = property.simple;
    // Every get creates a fresh handle with a copy of the bytes, and it stays tracked until it is
    // disposed of. When the property has no bytes, *complexProperty keeps what the caller had in
    // it.
    if (complexProperty != nullptr && property.bytes)
        *complexProperty = host.MakeHandle(*property.bytes);
    return kNoErr;
}

// Stores the new value in place of the old entry, a failing one included, and returns kNoErr. The
// test can read the result back with SimpleValue and ComplexBytes.
short HostServices::SetPropertyProc(std::uint32_t signature, std::uint32_t key, std::int32_t index,
                                    std::intptr_t simpleProperty, Handle complexProperty)
{
    HostServices& host = Current();
    host.mPropertyCalls.push_back({true, signature, key, index, kNoErr});
    Property property {simpleProperty, std::nullopt, 0};
    // Only the bytes are taken; the caller's handle is not disposed of here.
    if (complexProperty != nullptr)
        property.bytes = std::string(*complexProperty, plat::mem::GetHandleSize(complexProperty));
    host.mProperties[{signature, key, index}] = property;
    return kNoErr;
}

// The basic suite ------------------------------------------------------------

HostServices::Suite* HostServices::FindSuite(char const* name, std::int32_t version)
{
    // Both name and version must match. No nearby version is offered instead, so version 5 of
    // kUIHooksSuite finds nothing.
    for (Suite& suite : mSuites) {
        if (suite.name == name && suite.version == version)
            return &suite;
    }
    return nullptr;
}

// Borrows the other overload to keep one search. That search changes nothing, and the result turns
// const again on return.
HostServices::Suite const* HostServices::FindSuite(char const* name, std::int32_t version) const
{
    return const_cast<HostServices*>(this)->FindSuite(name, version);
}

// The entry stays in the list, so the suite can be offered again and a hold taken earlier can
// still be released. An unknown suite is ignored.
void HostServices::Withhold(char const* name, std::int32_t version)
{
    if (Suite* suite = FindSuite(name, version))
        suite->offered = false;
}

// Followed by Offer for chosen suites, this gives a host that has just those.
void HostServices::WithholdAll()
{
    for (Suite& suite : mSuites)
        suite.offered = false;
}

void HostServices::Offer(char const* name, std::int32_t version)
{
    if (Suite* suite = FindSuite(name, version))
        suite->offered = true;
}

// The next count acquires of an offered suite fail and later ones succeed: with 2, the third gets
// the table. Attempts made while the suite is withheld do not use up the count.
void HostServices::FailAcquires(char const* name, std::int32_t version, int count)
{
    if (Suite* suite = FindSuite(name, version))
        suite->failures = count;
}

// Counts attempts, failed ones included, since the last ClearLogs().
int HostServices::Acquisitions(char const* name, std::int32_t version) const
{
    return int(std::count_if(mSuiteCalls.begin(), mSuiteCalls.end(), [&](SuiteCall const& call) {
        return call.acquire && call.name == name && call.version == version;
    }));
}

// Adds up the live holds: a suite acquired twice and released once counts 1. A total of 0 means
// that each successful acquire has had its release.
int HostServices::SuitesHeld() const
{
    int held = 0;
    for (Suite const& suite : mSuites)
        held += suite.held;
    return held;
}

// Gives the table without taking a hold or leaving a log entry, and does so for a withheld suite
// as well.
void const* HostServices::SuiteTable(char const* name, std::int32_t version) const
{
    Suite const* suite = FindSuite(name, version);
    return suite != nullptr ? suite->table : nullptr;
}

SPErr HostServices::AcquireSuiteProc(char const* name, std::int32_t version, void const** table)
{
    HostServices& host = Current();
    if (name == nullptr || table == nullptr) {
        host.Fault("acquired a suite without a name or a place for it");
        return kSPSuiteNotFoundError;
    }
    Suite* suite = host.FindSuite(name, version);
    SPErr result = kSPNoError;
    // Unknown, withheld and staged-to-fail suites all give the same error, so the plug-in cannot
    // tell them apart. The hold count and *table change only on success.
    if (suite == nullptr || !suite->offered) {
        result = kSPSuiteNotFoundError;
    } else if (suite->failures > 0) {
        --suite->failures;
        result = kSPSuiteNotFoundError;
    } else {
        ++suite->held;
        *table = suite->table;
    }
    // Failed attempts are recorded as well, which is what Acquisitions() relies on.
    host.mSuiteCalls.push_back({true, name, version, result});
    return result;
}

SPErr HostServices::ReleaseSuiteProc(char const* name, std::int32_t version)
{
    HostServices& host = Current();
    if (name == nullptr) {
        host.Fault("released a suite without a name");
        return kSPSuiteNotFoundError;
    }
    host.mSuiteCalls.push_back({false, name, version, kSPNoError});
    Suite* suite = host.FindSuite(name, version);
    // A release without a hold is a fault and leaves the count at 0. Whether the suite is offered
    // plays no part, so one withheld after it was acquired can still be given back.
    if (suite == nullptr || suite->held == 0) {
        host.Fault("released " + std::string(name) + " " + std::to_string(version) + ", which it does not hold");
        return kSPSuiteNotFoundError;
    }
    --suite->held;
    return kSPNoError;
}

// Suites ---------------------------------------------------------------------

bool HostServices::IsConsumerEditionProc()
{
    HostServices& host = Current();
    host.Log("help consumer edition");
    return host.mConsumerEdition;
}

// The key must be the part before any '=', since that is all Translation() looks for.
void HostServices::SetTranslation(std::string const& key, std::u16string const& text)
{
    mTranslations[key] = text;
}

// Looks up what stands before the first '=', so "menu/open=Open" searches for "menu/open". Without
// an '=' the position is npos and substr keeps the whole text. The pointer refers to the stored
// entry, and null means there is no translation.
std::u16string const* HostServices::Translation(std::string const& text) const
{
    auto found = mTranslations.find(text.substr(0, text.find('=')));
    return found == mTranslations.end() ? nullptr : &found->second;
}

SPErr HostServices::MakeYarletProc(SPPluginRef plugin, char const* text, std::uint32_t length, YarletRef* yarlet)
{
    HostServices& host = Current();
    if (text == nullptr || yarlet == nullptr) {
        host.Fault("asked the dictionary without a text or a place for the Yarlet");
        return kSPSuiteNotFoundError;
    }
    std::string const whole(text, length);
    host.Log("dictionary " + whole);
    // A foreign reference or a wrong length is recorded, yet the request is still answered.
    if (plugin != host.PluginRef())
        host.Fault("asked the dictionary with another plug-in's reference");
    if (std::strlen(text) != length)
        host.Fault("the dictionary's text length does not match its terminator");
    std::u16string const* translation = host.Translation(whole);
    // Here a missing translation is an error and *yarlet stays untouched; TranslateKey instead
    // falls back to the text after the '='.
    if (translation == nullptr)
        return kSPSuiteNotFoundError;
    // The Yarlet reference is the address of the heap string. Moving the unique_ptr into the map
    // does not move the string, so the reference stays valid and serves as its key until release.
    auto owned = std::make_unique<std::u16string>(*translation);
    *yarlet = reinterpret_cast<YarletRef>(owned.get());
    host.mYarlets.emplace(*yarlet, std::move(owned));
    return kSPNoError;
}

void HostServices::ReleaseYarletProc(YarletRef yarlet)
{
    HostServices& host = Current();
    host.Log("yarlet release");
    // Erasing the entry also frees the string, so text pointers lent out by YarletTextProc end
    // with it.
    if (host.mYarlets.erase(yarlet) == 0)
        host.Fault("released a Yarlet the host does not know");
}

std::uint32_t HostServices::YarletUnitCountProc(YarletRef yarlet)
{
    HostServices& host = Current();
    auto found = host.mYarlets.find(yarlet);
    if (found == host.mYarlets.end()) {
        host.Fault("measured a Yarlet the host does not know");
        return 0;
    }
    // The count includes the terminator, so "abc" measures 4. A staged mYarletUnitCount replaces
    // the number for any known Yarlet.
    return host.mYarletUnitCount.value_or(std::uint32_t(found->second->size() + 1));
}

SPErr HostServices::CopyYarletUnitsProc(YarletRef yarlet, std::uint16_t* buffer, std::uint32_t count,
                                        std::uint32_t flags)
{
    HostServices& host = Current();
    host.Log("yarlet copy " + std::to_string(count));
    auto found = host.mYarlets.find(yarlet);
    if (found == host.mYarlets.end() || buffer == nullptr) {
        host.Fault("copied a Yarlet the host does not know, or into nothing");
        return kSPSuiteNotFoundError;
    }
    // Comes after the argument checks, so misuse is still recorded as a fault while an error is
    // staged.
    if (host.mYarletCopyError != kSPNoError)
        return host.mYarletCopyError;
    // Must leave before count - 1 below, which would wrap round to the largest unsigned value.
    if (count == 0)
        return kSPNoError;
    std::u16string const& text = *found->second;
    // One place is kept for the terminator. With count 4, a text of 5 units is cut to 3 and
    // buffer[3] gets 0; a text of 2 is copied whole and buffer[2] gets 0.
    std::uint32_t const units = std::min<std::uint32_t>(count - 1, std::uint32_t(text.size()));
    std::copy_n(text.begin(), units, buffer);
    buffer[units] = 0;
    return kSPNoError;
}

// Does the work for both suites that translate keys; route only marks in the log and the faults
// which one was called. The result is the number of units written with the terminator, or 0 for
// bad arguments, unless a test has staged an answer.
std::int32_t HostServices::TranslateKey(char const* route, unsigned char const* key, std::int32_t capacity,
                                        std::uint16_t* units)
{
    if (key == nullptr || units == nullptr || capacity < 1) {
        Fault(std::string(route) + ": no key, no buffer or no room");
        return 0;
    }
    // The first byte is kept apart from the text, which follows it as a zero-terminated string.
    // Both go into mKeyRequests.
    std::string const text(reinterpret_cast<char const*>(key + 1));
    mKeyRequests.push_back({key[0], text});
    Log(std::string(route) + " " + text);
    // A staged answer returns its own number, whatever the capacity is. The buffer is filled to
    // the end with 'x' and has no terminator, so a caller that relies on one notices.
    if (mTranslateKeyAnswer) {
        std::fill_n(units, capacity, std::uint16_t('x'));
        return *mTranslateKeyAnswer;
    }
    std::u16string answer;
    if (std::u16string const* translation = Translation(text)) {
        answer = *translation;
    } else {
        // Without a translation the text after the '=' is the answer: "menu/open=Open" gives
        // "Open". A text with no '=' comes back whole.
        std::size_t const equals = text.find('=');
        std::string const fallback = equals == std::string::npos ? text : text.substr(equals + 1);
        answer.assign(fallback.begin(), fallback.end()); // the stand-in's defaults are ASCII
    }
    // Capacity is at least 1 by the check above, so the subtraction cannot wrap. With capacity 4,
    // "Open" is cut to "Ope" plus the terminator, and 4 is returned.
    std::size_t const written = std::min(answer.size(), std::size_t(capacity) - 1);
    std::copy_n(answer.begin(), written, units);
    units[written] = 0;
    return std::int32_t(written + 1);
}

std::int32_t HostServices::UtilitiesTranslateKeyProc(unsigned char const* key, std::int32_t capacity,
                                                     std::uint16_t* units)
{
    return Current().TranslateKey("utilities", key, capacity, units);
}

std::int32_t HostServices::ExpressViewTranslateKeyProc(unsigned char const* key, std::int32_t capacity,
                                                       std::uint16_t* units)
{
    return Current().TranslateKey("express view", key, capacity, units);
}

SPErr HostServices::ShowHidePalettesProc(std::int32_t hide)
{
    Current().Log("palette " + std::to_string(hide));
    return kSPNoError;
}

SPErr HostServices::ActivateControllerProc(SPPluginRef plugin, std::int32_t kind, std::int32_t flags,
                                           std::int32_t pluginIndex, ExternalControllerCallback callback)
{
    HostServices& host = Current();
    host.Log("controller activate " + std::to_string(kind) + " " + std::to_string(flags) + " "
             + std::to_string(pluginIndex) + (callback != nullptr ? " callback" : ""));
    if (plugin != host.PluginRef())
        host.Fault("activated the controller with another plug-in's reference");
    // The callback and its index are kept only when the staged result is success, so a refused
    // activation leaves an earlier callback in force. A wrong plug-in reference is a fault but
    // does not refuse.
    if (host.mControllerResult == kSPNoError) {
        host.mControllerCallback = callback;
        host.mControllerIndex = pluginIndex;
    }
    return host.mControllerResult;
}

SPErr HostServices::DeactivateControllerProc(SPPluginRef plugin)
{
    HostServices& host = Current();
    host.Log("controller deactivate");
    if (plugin != host.PluginRef())
        host.Fault("deactivated the controller with another plug-in's reference");
    // Cleared even when the staged result is an error, so AskController no longer reaches the
    // plug-in after this call.
    host.mControllerCallback = nullptr;
    return host.mControllerResult;
}

// Calls the plug-in's registered callback with an event and collects its result and descriptor.
// With no active callback the answer is returned as constructed.
HostServices::ControllerAnswer HostServices::AskController(std::uint32_t event)
{
    ControllerAnswer answer;
    if (mControllerCallback == nullptr)
        return answer;
    // Starts as null, so a callback that hands back no descriptor can be told from one that does.
    QZActionDescriptor descriptor = nullptr;
    answer.result = mControllerCallback(nullptr, mControllerIndex, &descriptor, event);
    if (descriptor != nullptr) {
        // Done whatever result the callback gave, so a descriptor returned along with an error is
        // collected too. An empty answer from Take means mActions does not know the reference.
        answer.descriptor = mActions.Take(descriptor);
        if (!answer.descriptor)
            Fault("the controller handed back a descriptor the host does not know");
    }
    return answer;
}

// The event travels as a number, which mActions.KeyOf derives from its name.
HostServices::ControllerAnswer HostServices::AskViewInfo() { return AskController(mActions.KeyOf("getViewInfo")); }

SPErr HostServices::GetPluginNameProc(SPPluginRef plugin, YarletRef* name)
{
    HostServices& host = Current();
    host.Log("ui hooks plug-in name");
    if (name == nullptr) {
        host.Fault("asked the plug-in's name without a place for it");
        return kParamErr;
    }
    if (plugin != host.PluginRef())
        host.Fault("asked the name of another plug-in");
    // Registered the same way as in MakeYarletProc, so the plug-in must release the name like any
    // other Yarlet. Each call makes a separate copy.
    auto owned = std::make_unique<std::u16string>(host.mPluginName);
    *name = reinterpret_cast<YarletRef>(owned.get());
    host.mYarlets.emplace(*name, std::move(owned));
    return kSPNoError;
}

// Lends the stored text to mActions. An unknown Yarlet gives null without a fault, so the caller
// has to handle that itself.
std::u16string const* HostServices::YarletTextProc(YarletRef yarlet)
{
    HostServices& host = Current();
    auto const found = host.mYarlets.find(yarlet);
    return found != host.mYarlets.end() ? found->second.get() : nullptr;
}

// The buffer suite -----------------------------------------------------------

std::uint64_t HostServices::SuiteBufferBytes() const
{
    // Summed in 64 bits, so the total of several 32-bit sizes does not wrap and the budget test
    // can rely on it.
    std::uint64_t bytes = 0;
    for (auto const& [buffer, size] : mSuiteBufferSizes)
        bytes += size;
    return bytes;
}

void* HostServices::NewSuiteBufferProc(std::uint32_t* requestedSize, std::uint32_t minimumSize)
{
    HostServices& host = Current();
    ++host.mSuiteBufferCalls;
    // The larger of the two sizes wins: a request of 100 with a minimum of 256 gives 256. Without
    // a request the minimum alone decides.
    std::uint32_t const size = requestedSize != nullptr ? std::max(*requestedSize, minimumSize) : minimumSize;
    // The counter has already been raised, so mFailSuiteBufferAt set to 1 refuses the first call.
    // Refused calls count as well. A size of 0 is refused whatever the budget.
    bool const refused = host.mSuiteBufferCalls == host.mFailSuiteBufferAt
        || host.SuiteBufferBytes() + size > host.mSuiteBufferBudget || size == 0;
    // Has to happen before *requestedSize is overwritten below, or the record would show the
    // granted size and not the one asked for.
    host.mSuiteBufferRequests.push_back(
        {requestedSize != nullptr, requestedSize != nullptr ? *requestedSize : 0, minimumSize, !refused});
    if (refused)
        return nullptr;
    auto bytes = std::make_unique<unsigned char[]>(size);
    // make_unique leaves the array zeroed, which would hide a plug-in that reads the buffer before
    // writing to it; the fill replaces the zeros.
    std::memset(bytes.get(), 0xCD, size);
    // The address stays the same when the unique_ptr moves into the map, and it is the key in both
    // maps.
    void* const buffer = bytes.get();
    host.mSuiteBuffers.emplace(buffer, std::move(bytes));
    host.mSuiteBufferSizes.emplace(buffer, size);
    if (requestedSize != nullptr)
        *requestedSize = size;
    return buffer;
}

void HostServices::DisposeSuiteBufferProc(void** buffer)
{
    HostServices& host = Current();
    if (buffer == nullptr || *buffer == nullptr) {
        host.Fault("disposed of no buffer");
        return;
    }
    if (host.mSuiteBuffers.erase(*buffer) == 0) {
        host.Fault("disposed of a buffer the host does not know");
        return;
    }
    // Both maps must drop the entry, or SuiteBufferBytes() would go on charging the buffer to the
    // budget. The address is needed as the key here, so the caller's pointer is cleared only
    // afterwards.
    host.mSuiteBufferSizes.erase(*buffer);
    *buffer = nullptr;
}

// The channel-ports suite ----------------------------------------------------

SPErr HostServices::CountLevelsProc(ChannelReadPort port, std::int32_t* count)
{
    // The channel-port callbacks pass their arguments unchanged to the handler in mChannelPorts
    // and return its result. With no handler set they give kParamErr, and they add neither a log
    // entry nor a fault of their own.
    HostServices& host = Current();
    return host.mChannelPorts != nullptr ? host.mChannelPorts->CountLevels(port, count) : kParamErr;
}

SPErr HostServices::DataBoundsProc(ChannelReadPort port, std::int32_t level, VRect* bounds)
{
    HostServices& host = Current();
    return host.mChannelPorts != nullptr ? host.mChannelPorts->DataBounds(port, level, bounds) : kParamErr;
}

SPErr HostServices::ReadPixelsFromLevelProc(ChannelReadPort port, std::int32_t level, VRect* rect,
                                            PixelMemoryDesc const* destination)
{
    HostServices& host = Current();
    return host.mChannelPorts != nullptr ? host.mChannelPorts->ReadPixels(port, level, rect, destination)
                                         : kParamErr;
}

SPErr HostServices::WriteLimitProc(ChannelReadPort port, VRect* limit)
{
    HostServices& host = Current();
    return host.mChannelPorts != nullptr ? host.mChannelPorts->WriteLimit(port, limit) : kParamErr;
}

SPErr HostServices::WritePixelsToBaseLevelProc(ChannelReadPort port, VRect* rect, PixelMemoryDesc const* source)
{
    HostServices& host = Current();
    return host.mChannelPorts != nullptr ? host.mChannelPorts->WritePixels(port, rect, source) : kParamErr;
}

SPErr HostServices::NewPortProc(ChannelReadPort* port, VRect const* rect, std::int32_t depth, unsigned char flag)
{
    HostServices& host = Current();
    return host.mChannelPorts != nullptr ? host.mChannelPorts->NewPort(port, rect, depth, flag) : kParamErr;
}

SPErr HostServices::SupportsOperationProc(char const* name, bool* supported)
{
    HostServices& host = Current();
    return host.mChannelPorts != nullptr ? host.mChannelPorts->SupportsOperation(name, supported) : kParamErr;
}

SPErr HostServices::ApplyOperationProc(char const* name, ChannelReadPort destination, ChannelReadPort source,
                                       ChannelReadPort mask, void* parameters, VRect* rect)
{
    HostServices& host = Current();
    return host.mChannelPorts != nullptr
        ? host.mChannelPorts->ApplyOperation(name, destination, source, mask, parameters, rect)
        : kParamErr;
}

// This and the next four defaults refuse with kParamErr, so a handler that only serves reads need
// not override them.
SPErr ChannelPortHandler::WriteLimit(ChannelReadPort, VRect*) { return kParamErr; }

SPErr ChannelPortHandler::WritePixels(ChannelReadPort, VRect*, PixelMemoryDesc const*) { return kParamErr; }

SPErr ChannelPortHandler::NewPort(ChannelReadPort*, VRect const*, std::int32_t, unsigned char) { return kParamErr; }

SPErr ChannelPortHandler::SupportsOperation(char const*, bool*) { return kParamErr; }

SPErr ChannelPortHandler::ApplyOperation(char const*, ChannelReadPort, ChannelReadPort, ChannelReadPort, void*,
                                         VRect*)
{
    return kParamErr;
}

// Checks the request, records it as a DisplayCall and, when mDrawPixelMaps is set, draws it. A
// missing map, area or context is a fault and leaves no DisplayCall.
short HostServices::ShowPixelsProc(QZPixelMap const* source, VRect const* area, std::int32_t row,
                                   std::int32_t column, void* platformContext)
{
    HostServices& host = Current();
    if (source == nullptr || area == nullptr || platformContext == nullptr) {
        host.Fault("asked to show pixels without a map, an area or a context");
        return kParamErr;
    }
    auto const* context = static_cast<QZPlatformContext const*>(platformContext);
    // mRefuseMapsFrom is the lowest map version turned down: with 2, versions 0 and 1 pass and 2
    // and above get kParamErr.
    short result = source->version >= host.mRefuseMapsFrom ? kParamErr : kNoErr;
    int const depth = MapDepth(*source);
    // Skipped for a map already refused, so a refusal by version does not also produce a fault
    // about depth.
    if (result == kNoErr && depth != 8 && depth != 16 && depth != 32) {
        host.Fault("asked to show pixels of depth " + std::to_string(depth));
        result = kParamErr;
    }
    DisplayCall call {source->version, source->bounds, *area, row, column, context->context, context->rect, result};
    call.imageMode = source->imageMode;
    call.depth = depth;
    // The masks field is read only from version 1 on. The limit of 64 ends the walk even if the
    // list loops back on itself.
    if (source->version >= 1)
        for (QZPixelMask const* mask = source->masks; mask != nullptr && call.maskKinds.size() < 64; mask = mask->next)
            call.maskKinds.push_back(mask->maskDescription);
    // Recorded before any drawing and for refused maps too, with the result the plug-in will see.
    host.mDisplayCalls.push_back(call);
    if (host.mDrawPixelMaps && result == kNoErr && context->context != nullptr && source->baseAddr != nullptr)
        DrawPixelMap(*source, *area, row, column, *static_cast<plat::gfx::Context*>(context->context));
    return result;
}

// The depth field counts only from version 3 on and only when it is not zero; otherwise samples
// are taken as 8-bit.
int HostServices::MapDepth(QZPixelMap const& map) { return map.version >= 3 && map.depth != 0 ? map.depth : 8; }

namespace {

// A sample of a pixel map as 8 bits: 16-bit samples run 0 to 32768, float
// samples 0 to 1.
int Level(unsigned char const* at, int depth)
{
    if (depth == 16) {
        std::uint16_t value;
        std::memcpy(&value, at, sizeof value);
        // Adding 16384, half the divisor, rounds to the nearest level: 16384 gives 4194304 / 32768
        // = 128. Samples above 32768 would pass 255, so they are cut off there.
        return std::min((int(value) * 255 + 16384) / 32768, 255);
    }
    if (depth == 32) {
        float value;
        std::memcpy(&value, at, sizeof value);
        // Clamping first keeps values outside 0 to 1 from leaving the byte range. Adding 0.5
        // rounds, so 0.5 becomes 128.
        return int(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    return *at;
}

} // namespace

// The area cut to the map's bounds, pixel by pixel: the masks' opacities
// (each inverted for an inverted mask, all multiplied) blend the samples
// over the checkerboard, and the opaque result is drawn.
void HostServices::DrawPixelMap(QZPixelMap const& map, VRect const& area, std::int32_t row, std::int32_t column,
                                plat::gfx::Context& context)
{
    // The fields are filled in the order top, left, bottom, right. Cutting to the map's bounds
    // keeps the sample reads below within the rectangle the map describes.
    VRect const cut {std::max(area.top, map.bounds.top), std::max(area.left, map.bounds.left),
                     std::min(area.bottom, map.bounds.bottom), std::min(area.right, map.bounds.right)};
    if (cut.top >= cut.bottom || cut.left >= cut.right)
        return;
    int const depth = MapDepth(map);
    int const width = cut.right - cut.left;
    int const height = cut.bottom - cut.top;
    auto const* const base = static_cast<unsigned char const*>(map.baseAddr);
    auto sample = [&](int plane, int y, int x) {
        // Positions count from the map's own top left and not from the cut area. The factors are
        // widened to ptrdiff_t first, so large planes do not overflow int.
        return Level(base + std::ptrdiff_t(plane) * map.planeBytes + std::ptrdiff_t(y - map.bounds.top) * map.rowBytes
                         + std::ptrdiff_t(x - map.bounds.left) * map.colBytes,
                     depth);
    };
    // A mask's samples are of the map's depth when its columns hold them
    // (8-bit before version 3).
    auto opacity = [&](QZPixelMask const& mask, int y, int x) {
        int const maskDepth = mask.colBytes >= depth / 8 ? depth : 8;
        // Masks are placed by maskPhaseRow and maskPhaseCol and not by the map's bounds, so the
        // two origins may differ.
        int const level = Level(static_cast<unsigned char const*>(mask.maskData)
                                    + std::ptrdiff_t(y - map.maskPhaseRow) * mask.rowBytes
                                    + std::ptrdiff_t(x - map.maskPhaseCol) * mask.colBytes,
                                maskDepth);
        return mask.maskDescription == kPixelMaskInvertedOpacity ? 255 - level : level;
    };
    std::vector<unsigned char> pixels(std::size_t(width) * height * 3);
    for (int y = cut.top; y < cut.bottom; ++y)
        for (int x = cut.left; x < cut.right; ++x) {
            // Starts fully opaque, and each mask scales it down with rounding. Two masks of 128
            // give first 128 and then (128 * 128 + 127) / 255 = 64.
            int alpha = 255;
            if (map.version >= 1)
                for (QZPixelMask const* mask = map.masks; mask != nullptr; mask = mask->next)
                    alpha = (alpha * opacity(*mask, y, x) + 127) / 255;
            // The checkerboard is counted from the corner of the cut area, so its first cell is
            // light wherever the area lies.
            int const dy = y - cut.top, dx = x - cut.left;
            int const checker = ((dx / kCheckerCell) + (dy / kCheckerCell)) % 2 ? kCheckerDark : kCheckerLight;
            unsigned char* const out = &pixels[(std::size_t(dy) * width + dx) * 3];
            for (int c = 0; c < 3; ++c) {
                // With imageMode 3 the planes 0, 1 and 2 feed the three output bytes. In any other
                // mode plane 0 feeds all three, which gives grey.
                int const value = sample(map.imageMode == 3 ? c : 0, y, x);
                // A weighted mean with rounding: value 200 at alpha 128 over a background of 100
                // gives (25600 + 12700 + 127) / 255 = 150.
                out[c] = static_cast<unsigned char>((value * alpha + checker * (255 - alpha) + 127) / 255);
            }
        }
    plat::gfx::Ref<plat::gfx::ColorSpace> const space = plat::gfx::ColorSpace::CreateDeviceRGB();
    // No release callback is given, so pixels keeps ownership of the bytes. It must outlive the
    // drawing below, which it does as a local of this function.
    plat::gfx::Ref<plat::gfx::DataProvider> const provider =
        plat::gfx::DataProvider::CreateWithData(nullptr, pixels.data(), pixels.size(), nullptr);
    plat::gfx::Ref<plat::gfx::Image> const image =
        plat::gfx::Image::Create(width, height, 8, 24, std::size_t(width) * 3, space.Get(), plat::gfx::kImageAlphaNone,
                                 provider.Get(), nullptr, false, 0);
    // Saved and restored so that the caller's context gets its transform back after the move and
    // the flip.
    context.SaveGState();
    context.TranslateCTM(column, row);
    // Turns the y axis over within the image's height: with height 10, y = 0 goes to 10 and y = 10
    // to 0. It is applied after the move, so the flip happens inside the rectangle that starts at
    // column and row.
    context.ConcatCTM({1, 0, 0, -1, 0, double(height)});
    context.DrawImage({{0, 0}, double(width), double(height)}, image.Get());
    context.RestoreGState();
}

namespace {

// A std::string cannot be built from a null pointer, so a missing argument is spelled out in the
// log.
std::string Text(char const* text)
{
    return text != nullptr ? text : "(null)";
}

} // namespace

SPErr HostServices::LogEventProc(char const* area, char const* feature, char const* value, std::int32_t count)
{
    Current().Log("glimmark event " + Text(area) + " " + Text(feature) + " " + Text(value) + " "
                  + std::to_string(count));
    return kSPNoError;
}

SPErr HostServices::NewDataGroupProc(char const* area, char const* feature, char const* value,
                                     std::int32_t* group)
{
    HostServices& host = Current();
    host.Log("glimmark group " + Text(area) + " " + Text(feature) + " " + Text(value));
    // The call has been logged by now, so even a faulty request shows up there.
    if (group == nullptr) {
        host.Fault("made a data group without a place for its number");
        return kSPSuiteNotFoundError;
    }
    *group = host.mNextGroup++;
    return kSPNoError;
}

// The group number is logged as it comes and is not compared with those handed out by
// NewDataGroupProc.
SPErr HostServices::AddToGroupProc(std::int32_t group, char const* name, char const* value)
{
    Current().Log("glimmark add " + std::to_string(group) + " " + Text(name) + " " + Text(value));
    return kSPNoError;
}

} // namespace testhost
