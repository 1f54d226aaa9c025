#pragma once

#include "core/Forward.h"
#include "core/IconFamilyRecord.h"
#include "graphics/CIcon.h"
#include "graphics/EButtonState.h"

namespace Dravon {

// The six pictures of an icon set, shared by every set that holds them. The
// count starts at 1 for the maker; copying the data copies the six handles,
// which share their images.
class CIconSetData {
public:
    CIconSetData() = default;
    CIconSetData(CIconSetData const& source);
    CIconSetData& operator=(CIconSetData const&) = delete;
    ~CIconSetData();

    unsigned int mRefCount = 1;
    CIcon mNormal;
    CIcon mPressed;
    CIcon mRollover;
    CIcon mInactive;
    CIcon mDisabled;
    CIcon mDisactive; // disabled and inactive
};

// The pictures of one control image, one per visual state, so that a button
// or a slider picks the one for its state. A value handle over shared data:
// copies share, every change makes the data private first.
//
// Loaded from the bundle's icon resources by ID or name, each state has a
// resource type of its own; a state without a picture falls back on another:
//
//   state              type                       missing
//   normal             'PICn' ('PIND' first       stays empty
//                      under colour themes 2, 3)
//   pressed            'PICp'                     the normal icon
//   rollover           'PICr' (by ID only)        the normal icon
//   inactive           'PICi'                     the normal icon dimmed to 0.4
//   disabled           'PICd'                     the inactive icon
//   disabled-inactive  'PICx'                     the disabled icon
//
// A set made from one PNG file has only the normal picture and derives all
// the others from it by the same fallbacks. A fallback shares the other
// state's images; dimming makes the inactive icon's images private first, so
// the normal icon keeps its alpha.
class CIconSet {
public:
    // Empty.
    CIconSet();
    // SetFromID; the ID is taken as a signed 16-bit value.
    explicit CIconSet(int id);
    // SetFromName.
    explicit CIconSet(char const* name);
    // The normal icon from the PNG file at standard resolution, the other
    // states derived from it.
    explicit CIconSet(CFile const& file);
    explicit CIconSet(CString const& path);
    CIconSet(CIconSet const& source);
    CIconSet& operator=(CIconSet const& source);
    ~CIconSet();

    // Shares `data`, letting the old data go.
    void ReplaceData(CIconSetData* data);
    // Drops one reference to `data`; the last one destroys it.
    static void ReleaseData(CIconSetData* data);
    // Makes the data private: shared data is replaced by a copy of the six
    // handles.
    void CloneData();

    CIcon Normal() const;
    CIcon Pressed() const;
    CIcon Rollover() const;
    CIcon Inactive() const;
    CIcon Disabled() const;
    CIcon Disactive() const;
    // The icon of a control in that state: enabled and active, the pressed,
    // rollover or normal icon by the two flags; enabled and inactive, the
    // inactive icon; disabled, the disabled or (inactive) disabled-inactive
    // icon.
    CIcon State(bool enabled, bool active, bool pressed, bool rollover) const;
    // Any value outside 1 ... 5 gives the normal icon.
    CIcon ButtonState(EButtonState state) const;

    // Those of the normal icon.
    int Width() const;
    int Height() const;
    CPointL Size() const;
    CRectL Bounds() const;

    void Clear();
    bool SetID(int id);
    bool SetName(char const* name);
    // Clear, the normal icon from the file or path at the resolution, the
    // other states derived; answers whether the file decoded.
    bool SetFile(CFile const& file, ResourceIconResolution resolution);
    bool SetPath(CString const& path, ResourceIconResolution resolution);
    // Makes the data private, then takes the six icons in state order.
    void SetIcons(CIcon const& normal, CIcon const& pressed, CIcon const& rollover, CIcon const& inactive,
                  CIcon const& disabled, CIcon const& disactive);

    // Loads the six states (the table above); answers whether the normal
    // picture was found. The colour theme is the current process's, 2 when
    // there is none.
    bool SetFromID(short id);
    bool SetFromName(char const* name);

private:
    // The states a file gives, from the normal icon.
    void DeriveFromNormal();

    CIconSetData* mData;
};

} // namespace Dravon
