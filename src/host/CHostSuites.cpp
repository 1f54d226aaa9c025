/*
 * Finds host suites on demand, keeps each in a numbered slot and gives them back through the
 * remembered basic suite. The slot number ties everything together: it selects the name and
 * version to ask for, the table pointer that is kept, and the type its getter casts to. Two
 * lookups fill the slots, one reusing the remembered basic suite and one asking for it again while
 * its slot is empty. The translation code at the end reads the slots directly, after one round of
 * lookups, and picks a route by which ones are filled.
 */
#include "host/CHostSuites.h"

#include "core/CString.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Dravon {

namespace {

// One row serves both acquiring and releasing, so a suite goes back under exactly the name and
// version it was asked for.
struct SuiteName {
    char const* name;
    std::int32_t version;
};

// By slot.
SuiteName const kSuiteNames[] = {
    {kChannelPortsSuite, kChannelPortsSuiteVersion},
    {kExpressViewSuite, kExpressViewSuiteVersion},
    {kQZUtilitiesSuite, kQZUtilitiesSuiteVersion},
    {kPaletteSuite, kPaletteSuiteVersion},
    {kVQYarletSuite, kVQYarletSuiteVersion},
    {kVQYarletDictionarySuite, kVQYarletDictionarySuiteVersion},
    {kUIHooksSuite, 1},
    {kUIHooksSuite, 2},
    {kUIHooksSuite, 3},
    {kUIHooksSuite, 4},
    {kMouseTrackingSuite, 3},
    {kMouseTrackingSuite, 4},
    {kHelpSuite, 1},
    {kHelpSuite, 2},
    {kBufferSuite, kBufferSuiteVersion},
    {kExternalControllerSuite, kExternalControllerSuiteVersion},
    {kGlimmarkSuite, kGlimmarkSuiteVersion},
    {kQZBasicActionControlSuite, kQZBasicActionControlSuiteVersion},
    {kQZActionReferenceSuite, kQZActionReferenceSuiteVersion},
    {kQZActionDescriptorSuite, kQZActionDescriptorSuiteVersion},
    {kQZActionListSuite, kQZActionListSuiteVersion},
};

// The translate-key procedures write at most this many UTF-16 units.
constexpr std::int32_t kTranslationCapacity = 4096;

// A Yarlet the host made, given back to it however the translation ends.
class YarletHolder {
public:
    // Takes over a Yarlet already made. The suite must have a Release procedure, because the
    // destructor calls it without a check.
    YarletHolder(VQYarletSuite1 const* suite, YarletRef yarlet) : mSuite(suite), mYarlet(yarlet) {}
    ~YarletHolder() { mSuite->Release(mYarlet); }
    // A copy would release the same Yarlet a second time.
    YarletHolder(YarletHolder const&) = delete;
    YarletHolder& operator=(YarletHolder const&) = delete;

private:
    VQYarletSuite1 const* mSuite;
    YarletRef mYarlet;
};

// The first `units` - 1 UTF-16 units of a translation that counts its
// terminating zero; nothing when it holds no more than the terminator.
void AssignTranslation(CString& text, std::uint16_t const* units, std::int64_t count)
{
    // The count includes the terminator: 6 keeps five units, while 1, 0 or a negative count
    // empties the text and leaves the units unread.
    if (count < 2)
        text.Clear();
    else
        text.AssignUTF16(units, static_cast<unsigned int>(count - 1));
}

} // namespace

// Checks the number of rows but not their order. The slot enum is private to the class, so a new
// suite needs an enum entry, a row at the same position and a new number here.
static_assert(std::size(kSuiteNames) == 21);

CHostSuites::~CHostSuites()
{
    // The derived object is already gone here, so GetSPBasic() can no longer be asked; releasing
    // works from the remembered basic suite alone.
    ReleaseSuites();
}

// The lookup for all but the action suites. It is const because getters call it, and the members
// it fills are mutable.
void const* CHostSuites::Suite(ESuite suite) const
{
    if (mSuites[suite] != nullptr)
        return mSuites[suite];
    if (mBasicSuite == nullptr) {
        // Asked for only while none is remembered; later lookups reuse the pointer, and
        // ReleaseSuites depends on it.
        mBasicSuite = GetSPBasic();
        if (mBasicSuite == nullptr || mBasicSuite->AcquireSuite == nullptr)
            return nullptr;
    }
    // Acquiring into a local keeps a refused request out of the slot, which stays null so that the
    // next call asks again.
    void const* table = nullptr;
    if (mBasicSuite->AcquireSuite(kSuiteNames[suite].name, kSuiteNames[suite].version, &table) == kSPNoError)
        mSuites[suite] = table;
    return mSuites[suite];
}

// Differs from Suite in where the basic suite comes from: while the slot is empty, each attempt
// uses the current answer of GetSPBasic(), even when another basic suite is remembered.
void const* CHostSuites::ActionSuite(ESuite suite) const
{
    if (mSuites[suite] != nullptr)
        return mSuites[suite];
    SPBasicSuite* basic = GetSPBasic();
    if (basic == nullptr || basic->AcquireSuite == nullptr)
        return nullptr;
    void const* table = nullptr;
    if (basic->AcquireSuite(kSuiteNames[suite].name, kSuiteNames[suite].version, &table) != kSPNoError)
        return nullptr;
    // Reached only after the host accepted the request, so a failed attempt changes neither the
    // slot nor the remembered basic suite.
    mSuites[suite] = table;
    // Suites are given back through the remembered basic suite: remember
    // this one when none is yet, or the action suite would never go back.
    if (mBasicSuite == nullptr)
        mBasicSuite = basic;
    return table;
}

void CHostSuites::ReleaseSuites()
{
    // Both lookups remember a basic suite by the time they fill a slot, so without one there is
    // nothing to give back.
    if (mBasicSuite == nullptr)
        return;
    // Ascending slot order is the order of the enum, so moving an entry there also changes the
    // order of release.
    for (int slot = 0; slot < kSuiteCount; ++slot) {
        if (mSuites[slot] == nullptr)
            continue;
        // Emptied before the host is called, so the slot no longer offers a suite that is being
        // given back. A second ReleaseSuites then skips it.
        mSuites[slot] = nullptr;
        if (mBasicSuite->ReleaseSuite != nullptr)
            mBasicSuite->ReleaseSuite(kSuiteNames[slot].name, kSuiteNames[slot].version);
    }
}

ChannelPortsSuite3 const* CHostSuites::GetChannelPortsSuite() const
{
    // The table arrives untyped. Slot, row and cast must name the same suite and version, as the
    // compiler cannot check that they agree.
    return static_cast<ChannelPortsSuite3 const*>(Suite(kSuiteChannelPorts3));
}

ExpressViewSuite3 const* CHostSuites::GetExpressViewSuite() const
{
    return static_cast<ExpressViewSuite3 const*>(Suite(kSuiteExpressView3));
}

QZUtilitiesSuite1 const* CHostSuites::GetQZUtilitiesSuite() const
{
    return static_cast<QZUtilitiesSuite1 const*>(Suite(kSuiteUtilities1));
}

PaletteSuite1 const* CHostSuites::GetPaletteSuite() const
{
    return static_cast<PaletteSuite1 const*>(Suite(kSuitePalette1));
}

VQYarletSuite1 const* CHostSuites::GetVQYarletSuite() const
{
    return static_cast<VQYarletSuite1 const*>(Suite(kSuiteYarlet1));
}

VQYarletDictionarySuite1 const* CHostSuites::GetVQYarletDictionarySuite() const
{
    return static_cast<VQYarletDictionarySuite1 const*>(Suite(kSuiteYarletDictionary1));
}

// Each version of the UI hooks has a slot of its own, so several can be held at once and a missing
// one does not affect the others.
UIHooksSuite1 const* CHostSuites::GetUIHooksSuite1() const
{
    return static_cast<UIHooksSuite1 const*>(Suite(kSuiteUIHooks1));
}

UIHooksSuite2 const* CHostSuites::GetUIHooksSuite2() const
{
    return static_cast<UIHooksSuite2 const*>(Suite(kSuiteUIHooks2));
}

UIHooksSuite3 const* CHostSuites::GetUIHooksSuite3() const
{
    return static_cast<UIHooksSuite3 const*>(Suite(kSuiteUIHooks3));
}

UIHooksSuite4 const* CHostSuites::GetUIHooksSuite4() const
{
    return static_cast<UIHooksSuite4 const*>(Suite(kSuiteUIHooks4));
}

MouseTrackingSuite3 const* CHostSuites::GetMouseTrackingSuite3() const
{
    return static_cast<MouseTrackingSuite3 const*>(Suite(kSuiteMouseTracking3));
}

MouseTrackingSuite4 const* CHostSuites::GetMouseTrackingSuite4() const
{
    return static_cast<MouseTrackingSuite4 const*>(Suite(kSuiteMouseTracking4));
}

HelpSuite1 const* CHostSuites::GetHelpSuite1() const
{
    return static_cast<HelpSuite1 const*>(Suite(kSuiteHelp1));
}

HelpSuite2 const* CHostSuites::GetHelpSuite2() const
{
    return static_cast<HelpSuite2 const*>(Suite(kSuiteHelp2));
}

BufferSuite1 const* CHostSuites::GetBufferSuite1() const
{
    return static_cast<BufferSuite1 const*>(Suite(kSuiteBuffer1));
}

ExternalControllerSuite1 const* CHostSuites::GetExternalControllerSuite1() const
{
    return static_cast<ExternalControllerSuite1 const*>(Suite(kSuiteExternalController1));
}

GlimmarkSuite1 const* CHostSuites::GetGlimmarkSuite() const
{
    return static_cast<GlimmarkSuite1 const*>(Suite(kSuiteGlimmark1));
}

// This getter and the three after it go through ActionSuite, not Suite.
QZBasicActionControlProcs const* CHostSuites::GetQZBasicActionControlProcs() const
{
    return static_cast<QZBasicActionControlProcs const*>(ActionSuite(kSuiteBasicActionControl3));
}

QZActionReferenceProcs const* CHostSuites::GetQZActionReferenceProcs() const
{
    return static_cast<QZActionReferenceProcs const*>(ActionSuite(kSuiteActionReference3));
}

QZActionDescriptorProcs const* CHostSuites::GetQZActionDescriptorProcs() const
{
    return static_cast<QZActionDescriptorProcs const*>(ActionSuite(kSuiteActionDescriptor5));
}

QZActionListProcs const* CHostSuites::GetQZActionListProcs() const
{
    return static_cast<QZActionListProcs const*>(ActionSuite(kSuiteActionList3));
}

void CHostSuites::GlimmarkLogEvent(char const* area, char const* feature, char const* value, int count)
{
    GlimmarkSuite1 const* suite = GetGlimmarkSuite();
    if (suite != nullptr && suite->LogEvent != nullptr)
        suite->LogEvent(area, feature, value, count);
}

// Without the suite or its procedure, the caller's group number stays as it was.
void CHostSuites::GlimmarkNewDataGroup(char const* area, char const* feature, char const* value, int& group)
{
    GlimmarkSuite1 const* suite = GetGlimmarkSuite();
    if (suite == nullptr || suite->NewDataGroup == nullptr)
        return;
    // The host works on a 32-bit copy: the caller's number goes in, and whatever the host leaves
    // there comes back out.
    std::int32_t number = group;
    suite->NewDataGroup(area, feature, value, &number);
    group = number;
}

void CHostSuites::GlimmarkAddToGroup(int group, char const* name, char const* value)
{
    GlimmarkSuite1 const* suite = GetGlimmarkSuite();
    if (suite != nullptr && suite->AddToGroup != nullptr)
        suite->AddToGroup(group, name, value);
}

void CHostSuites::ShowImagrixPalettes()
{
    PaletteSuite1 const* suite = GetPaletteSuite();
    // The argument says whether to hide, so 0 shows the palettes and 1, below, hides them.
    if (suite != nullptr && suite->ShowHidePalettes != nullptr)
        suite->ShowHidePalettes(0);
}

void CHostSuites::HideImagrixPalettes()
{
    PaletteSuite1 const* suite = GetPaletteSuite();
    if (suite != nullptr && suite->ShowHidePalettes != nullptr)
        suite->ShowHidePalettes(1);
}

bool CHostSuites::ActivateController()
{
    ExternalControllerSuite1 const* suite = GetExternalControllerSuite1();
    if (suite == nullptr || suite->Activate == nullptr)
        return false;
    // The plug-in reference is asked for at each call, since it depends on the host call in
    // progress.
    return suite->Activate(GetSPRef(), 0, 0, 0, nullptr) == kSPNoError;
}

bool CHostSuites::DeactivateController()
{
    ExternalControllerSuite1 const* suite = GetExternalControllerSuite1();
    if (suite == nullptr || suite->Deactivate == nullptr)
        return false;
    return suite->Deactivate(GetSPRef()) == kSPNoError;
}

bool CHostSuites::TranslateThroughHost(CString& text) const
{
    // All four are tried before any route is chosen. From then on the slots are read directly, so
    // a suite the host refused is not asked for again at every text.
    if (!mTranslationSuitesTried) {
        GetVQYarletSuite();
        GetVQYarletDictionarySuite();
        GetExpressViewSuite();
        GetQZUtilitiesSuite();
        mTranslationSuitesTried = true;
    }
    // Both are needed: the dictionary makes the Yarlet, the other suite reads and releases it.
    // Once this route is taken its answer is final, and a failure does not go on to the key
    // procedures.
    if (mSuites[kSuiteYarlet1] != nullptr && mSuites[kSuiteYarletDictionary1] != nullptr)
        return TranslateThroughYarlet(text);
    auto const* utilities = static_cast<QZUtilitiesSuite1 const*>(mSuites[kSuiteUtilities1]);
    if (utilities != nullptr && utilities->TranslateKey != nullptr)
        return TranslateThroughKey(utilities->TranslateKey, text);
    auto const* expressView = static_cast<ExpressViewSuite3 const*>(mSuites[kSuiteExpressView3]);
    if (expressView != nullptr && expressView->TranslateKey != nullptr)
        return TranslateThroughKey(expressView->TranslateKey, text);
    return false;
}

bool CHostSuites::TranslateThroughYarlet(CString& text) const
{
    auto const* yarlets = static_cast<VQYarletSuite1 const*>(mSuites[kSuiteYarlet1]);
    auto const* dictionary = static_cast<VQYarletDictionarySuite1 const*>(mSuites[kSuiteYarletDictionary1]);
    // Checked before anything is made, so that a Yarlet the host hands over can be read and given
    // back.
    if (dictionary->MakeYarlet == nullptr || yarlets->UnitCount == nullptr || yarlets->CopyUnits == nullptr
        || yarlets->Release == nullptr)
        return false;

    CArray<unsigned char, CObjectBlock> utf8;
    char const* key = text.AsUTF8(utf8);
    YarletRef yarlet = nullptr;
    if (dictionary->MakeYarlet(GetSPRef(), key, text.Bytes(), &yarlet) != kSPNoError)
        return false;
    // From here every way out releases the Yarlet, including a failed copy or an exception from
    // allocating the buffer.
    YarletHolder const holder(yarlets, yarlet);

    std::uint32_t const units = yarlets->UnitCount(yarlet);
    // No more than a terminator is a valid, empty translation, so it counts as success and needs
    // no buffer.
    if (units < 2) {
        text.Clear();
        return true;
    }
    std::vector<std::uint16_t> buffer(units);
    // On failure the text has not been touched yet and keeps its original contents.
    if (yarlets->CopyUnits(yarlet, buffer.data(), units, 0) != kSPNoError)
        return false;
    AssignTranslation(text, buffer.data(), units);
    return true;
}

bool CHostSuites::TranslateThroughKey(TranslateKeyProc translate, CString& text)
{
    // A length byte, which cannot say more than 255, then the whole key and
    // a terminating zero.
    unsigned int const bytes = text.Bytes();
    CArray<unsigned char, CObjectBlock> utf8;
    char const* key = text.AsUTF8(utf8);
    // A 5-byte key takes 7 bytes: the length 5, the key and a zero. A 300-byte key takes 302, with
    // 255 in the length byte and all 300 bytes after it.
    std::vector<unsigned char> counted(std::size_t(bytes) + 2, 0);
    counted[0] = static_cast<unsigned char>(std::min(bytes, 255u));
    std::copy_n(key, bytes, counted.begin() + 1);

    std::vector<std::uint16_t> buffer(kTranslationCapacity, 0);
    std::int32_t const units = translate(counted.data(), kTranslationCapacity, buffer.data());
    // Bounds the read to the buffer whatever count comes back: 5000 becomes 4096, of which 4095
    // units are kept as text.
    AssignTranslation(text, buffer.data(), std::min(units, kTranslationCapacity));
    return true;
}

} // namespace Dravon
