/*
 * Answers questions about a volume from one URL reference. The combined tests call the class's own
 * virtual tests, so overriding IsRemovable or IsRemote also changes IsFixed and IsCDROM.
 */
#include "core/CVolume.h"

#include "core/CDirectory.h"

namespace Dravon {

CVolume::CVolume(EVolume volume, unsigned int index)
    : mURL(volume, index)
{
}

CVolume::CVolume(CVolEntry const& entry)
    : mURL(entry.GetURLRef().GetVolumeRef())
{
}

bool CVolume::IsOnline() const { return mURL.IsReachable(); }
bool CVolume::IsFixed() const { return !IsRemovable() && !IsRemote(); }
bool CVolume::IsRemovable() const { return mURL.IsRemovableVolume(); }

// The byte total must match exactly: a removable volume of 1474560 bytes (1440 * 1024) is a
// floppy, one of 1474559 is not.
bool CVolume::IsFloppy() const
{
    if (!IsRemovable())
        return false;
    switch (TotalSize()) {
    case 409600:  // 400K
    case 737280:  // 720K
    case 819200:  // 800K
    case 1474560: // 1.44M
        return true;
    default:
        return false;
    }
}

bool CVolume::IsCDROM() const { return IsRemovable() && IsExternal() && !IsRemote(); }
bool CVolume::IsRemote() const { return !mURL.IsLocalVolume(); }
bool CVolume::IsReadOnly() const { return mURL.IsVolumeReadOnly(); }
unsigned long CVolume::TotalSize() const { return mURL.GetTotalSize(); }
unsigned long CVolume::FreeSpace() const { return mURL.GetFreeSpace(); }

CString CVolume::Name() const
{
    CString name;
    GetName(name);
    return name;
}

void CVolume::GetName(CString& name) const { name = mURL.GetName(); }

// Goes through the virtual GetRoot, as Name does through GetName, so an override there serves both
// forms.
CDirectory CVolume::Root() const
{
    CDirectory root;
    GetRoot(root);
    return root;
}

void CVolume::GetRoot(CDirectory& root) const { root = CDirectory(*this); }
bool CVolume::IsExternal() const { return !mURL.IsInternalVolume(); }

} // namespace Dravon
