#pragma once

#include "core/CFileURLRef.h"
#include "core/CString.h"

namespace Dravon {

class CDirectory;
class CVolEntry;

// A mounted volume, by the reference of its root.
class CVolume {
public:
    CVolume() = default;
    explicit CVolume(CFileURLRef const& root) : mURL(root) {}
    // Throws -35 when there is no such volume.
    CVolume(EVolume volume, unsigned int index);
    // The volume holding the entry; -50 when it cannot be reached.
    explicit CVolume(CVolEntry const& entry);
    CVolume(CVolume const& source) = default;
    CVolume& operator=(CVolume const& source) = default;
    virtual ~CVolume() = default;

    bool Equals(CVolume const& other) const { return mURL.Equals(other.mURL); }

    virtual bool IsOnline() const;
    virtual bool IsFixed() const;
    virtual bool IsRemovable() const;
    virtual bool IsFloppy() const;
    virtual bool IsCDROM() const;
    virtual bool IsRemote() const;
    virtual bool IsReadOnly() const;
    virtual unsigned long TotalSize() const;
    virtual unsigned long FreeSpace() const;
    virtual CString Name() const;
    virtual void GetName(CString& name) const;
    virtual CDirectory Root() const;
    virtual void GetRoot(CDirectory& root) const;
    virtual bool IsExternal() const;

    CFileURLRef const& GetURLRef() const { return mURL; }

private:
    CFileURLRef mURL;
};

} // namespace Dravon
