/*
 * Keeps a control's six state icons in one counted record that several sets may share. Loading
 * asks for a resource type per state, notes which pictures were found and then derives the rest,
 * whereas a file supplies the normal icon alone and the derivation does the remainder. Copying a
 * set adds a reference to the record, and the destructor gives it back. Code that writes to the
 * icons must first make the record private through CloneData or Clear, or the change would show in
 * the other sets that share it.
 */
#include "graphics/CIconSet.h"

#include "core/CPointL.h"
#include "core/CRectL.h"
#include "graphics/ProcessThemes.h"
#include "graphics/SharedRecord.h"

namespace Dravon {
namespace {

// How much the states that stand in for an inactive picture are dimmed.
constexpr double kInactiveDim = 0.4;

// Fills the states that have no picture of their own from the others, in
// this order: pressed and rollover take the normal icon, inactive the normal
// icon dimmed, disabled the inactive icon, disabled-inactive the disabled one.
struct FoundStates {
    // All flags start false, which stands for a set with nothing but a normal icon;
    // DeriveFromNormal relies on that. The normal state has no flag because no other state stands
    // in for it.
    bool pressed = false;
    bool rollover = false;
    bool inactive = false;
    bool disabled = false;
    bool disactive = false;
};

void FillMissingStates(CIconSetData& data, FoundStates const& found)
{
    if (!found.pressed)
        data.mPressed = data.mNormal;
    if (!found.rollover)
        data.mRollover = data.mNormal;
    // Inactive must be settled before disabled, and disabled before disabled-inactive, because
    // each copies the one before. With only normal and disabled found, inactive becomes the dimmed
    // normal icon while disabled-inactive takes the disabled picture undimmed.
    if (!found.inactive) {
        data.mInactive = data.mNormal;
        data.mInactive.Dim(kInactiveDim);
    }
    if (!found.disabled)
        data.mDisabled = data.mInactive;
    if (!found.disactive)
        data.mDisactive = data.mDisabled;
}

// Loads the six states of `data` with `load` (an icon and a resource type;
// true when the standard image was found), then fills the states that found
// nothing. Rollover has a picture of its own only when `withRollover`.
template <class Load>
bool LoadStates(CIconSetData& data, bool withRollover, Load load)
{
    int const theme = GetProcessColorTheme();
    bool normal = false;
    if (theme == 2 || theme == 3) {
        // Loaded into a local icon, so that a failed try for 'PIND' leaves the set's normal icon
        // untouched for the 'PICn' load below.
        CIcon alternative;
        normal = load(alternative, 'PIND');
        if (normal)
            data.mNormal = alternative;
    }
    if (!normal)
        normal = load(data.mNormal, 'PICn');
    FoundStates found;
    found.pressed = load(data.mPressed, 'PICp');
    // Without `withRollover` the load is skipped and the flag stays false, so the normal icon
    // fills the state.
    found.rollover = withRollover && load(data.mRollover, 'PICr');
    found.inactive = load(data.mInactive, 'PICi');
    found.disabled = load(data.mDisabled, 'PICd');
    found.disactive = load(data.mDisactive, 'PICx');
    FillMissingStates(data, found);
    // Only the normal picture decides the answer: a set that found just its pressed picture still
    // holds it, yet answers false.
    return normal;
}

} // namespace

// The count is left out on purpose: the copy starts at its initial 1, whatever number of sets
// share the source.
CIconSetData::CIconSetData(CIconSetData const& source)
    : mNormal(source.mNormal),
      mPressed(source.mPressed),
      mRollover(source.mRollover),
      mInactive(source.mInactive),
      mDisabled(source.mDisabled),
      mDisactive(source.mDisactive)
{
}

CIconSetData::~CIconSetData() = default;

CIconSet::CIconSet() : mData(new CIconSetData) {}

// The loading constructors delegate to the empty set first: once it is made,
// a load that throws runs the destructor, which lets the data go.
CIconSet::CIconSet(int id) : CIconSet() { SetFromID(static_cast<short>(id)); }

CIconSet::CIconSet(char const* name) : CIconSet() { SetFromName(name); }

CIconSet::CIconSet(CFile const& file) : CIconSet()
{
    mData->mNormal.SetFile(file, kIconResolutionStandard);
    DeriveFromNormal();
}

CIconSet::CIconSet(CString const& path) : CIconSet()
{
    mData->mNormal.SetPath(path, kIconResolutionStandard);
    DeriveFromNormal();
}

// Adds its reference by hand, since a new set has no old record to let go as assignment does.
CIconSet::CIconSet(CIconSet const& source) : mData(source.mData) { ++mData->mRefCount; }

CIconSet& CIconSet::operator=(CIconSet const& source)
{
    // Equal pointers mean self-assignment or two sets that already share; the count is then right
    // as it stands.
    if (source.mData != mData)
        ReplaceData(source.mData);
    return *this;
}

CIconSet::~CIconSet() { ReleaseData(mData); }

void CIconSet::ReplaceData(CIconSetData* data) { shared_record::Share(mData, data); }

void CIconSet::ReleaseData(CIconSetData* data) { shared_record::Release(data); }

void CIconSet::CloneData() { shared_record::MakePrivate(mData); }

CIcon CIconSet::Normal() const { return mData->mNormal; }
CIcon CIconSet::Pressed() const { return mData->mPressed; }
CIcon CIconSet::Rollover() const { return mData->mRollover; }
CIcon CIconSet::Inactive() const { return mData->mInactive; }
CIcon CIconSet::Disabled() const { return mData->mDisabled; }
CIcon CIconSet::Disactive() const { return mData->mDisactive; }

CIcon CIconSet::State(bool enabled, bool active, bool pressed, bool rollover) const
{
    // The flags are tested in order of weight: a disabled control ignores pressed and rollover,
    // and an active one that is both pressed and under the pointer shows the pressed icon.
    if (!enabled)
        return active ? Disabled() : Disactive();
    if (!active)
        return Inactive();
    if (pressed)
        return Pressed();
    return rollover ? Rollover() : Normal();
}

CIcon CIconSet::ButtonState(EButtonState state) const
{
    switch (state) {
    case kButtonStatePress:
        return Pressed();
    case kButtonStateRollover:
        return Rollover();
    case kButtonStateInactive:
        return Inactive();
    case kButtonStateDisabled:
        return Disabled();
    case kButtonStateDisactive:
        return Disactive();
    default:
        return Normal();
    }
}

int CIconSet::Width() const { return mData->mNormal.Width(); }
int CIconSet::Height() const { return mData->mNormal.Height(); }
CPointL CIconSet::Size() const { return mData->mNormal.Size(); }
CRectL CIconSet::Bounds() const { return mData->mNormal.Bounds(); }

void CIconSet::Clear()
{
    // On true the set is done with the shared record and nothing more is cleared. The icons are
    // emptied in place only on false, as emptying them in a shared record would blank the other
    // sets too.
    if (shared_record::LeaveShared(mData))
        return;
    for (CIcon* icon : {&mData->mNormal, &mData->mPressed, &mData->mRollover, &mData->mInactive, &mData->mDisabled,
                        &mData->mDisactive})
        icon->Clear();
}

bool CIconSet::SetID(int id)
{
    Clear();
    // The cast keeps the low 16 bits, so 40000 is looked up as -25536.
    return SetFromID(static_cast<short>(id));
}

bool CIconSet::SetName(char const* name)
{
    Clear();
    return SetFromName(name);
}

bool CIconSet::SetFile(CFile const& file, ResourceIconResolution resolution)
{
    Clear();
    bool const decoded = mData->mNormal.SetFile(file, resolution);
    // Runs even when decoding failed, so that the five other states always follow from whatever
    // the normal icon now holds.
    DeriveFromNormal();
    return decoded;
}

bool CIconSet::SetPath(CString const& path, ResourceIconResolution resolution)
{
    Clear();
    bool const decoded = mData->mNormal.SetPath(path, resolution);
    DeriveFromNormal();
    return decoded;
}

void CIconSet::SetIcons(CIcon const& normal, CIcon const& pressed, CIcon const& rollover, CIcon const& inactive,
                        CIcon const& disabled, CIcon const& disactive)
{
    CloneData();
    mData->mNormal = normal;
    mData->mPressed = pressed;
    mData->mRollover = rollover;
    mData->mInactive = inactive;
    mData->mDisabled = disabled;
    mData->mDisactive = disactive;
}

bool CIconSet::SetFromID(short id)
{
    // Makes the record private but does not clear it; SetID does that before calling here.
    CloneData();
    return LoadStates(*mData, true, [id](CIcon& icon, unsigned int type) { return icon.SetID(type, id); });
}

bool CIconSet::SetFromName(char const* name)
{
    CloneData();
    return LoadStates(*mData, false, [name](CIcon& icon, unsigned int type) { return icon.SetName(type, name); });
}

// Writes straight into the record, so callers must hold it alone: the constructors have just made
// it, and the file setters call Clear first.
void CIconSet::DeriveFromNormal() { FillMissingStates(*mData, FoundStates()); }

} // namespace Dravon
