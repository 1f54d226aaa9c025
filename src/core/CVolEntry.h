#pragma once

#include "core/CFileURLRef.h"
#include "core/CString.h"

namespace Dravon {

class CDirectory;

// Any entry on disk, as a copyable value around one file URL reference.
// Paths and names given to the constructors pass through the localisation
// lookup first, so a "$$$/" key may stand for them.
class CVolEntry {
public:
    CVolEntry() = default;
    CVolEntry(CDirectory const& directory, CString const& name, EURLType kind);
    CVolEntry(CString const& path, EURLType kind);
    // The entry the reference names, as it is.
    explicit CVolEntry(CFileURLRef const& reference);
    CVolEntry(CVolEntry const& source) = default;
    CVolEntry& operator=(CVolEntry const& source) = default;
    virtual ~CVolEntry() = default;

    // The same entry on disk.
    bool Equals(CVolEntry const& other) const { return mURL.Equals(other.mURL); }

    virtual bool IsValid() const;
    virtual bool IsFile() const;
    virtual bool IsDirectory() const;
    virtual void GetPath(CString& path) const;
    virtual void GetName(CString& name) const;
    // The name before and after its last "."; a name without one, or whose
    // only "." is its first character, is all base.
    virtual void GetNameBase(CString& base) const;
    virtual void GetNameExtension(CString& extension) const;
    // An extension of 1 to 4 characters as a four-character code, its first
    // character in the most significant byte; 0 otherwise.
    virtual unsigned int GetExtension() const;
    virtual void Reveal() const;
    virtual void GetDisplayName(CString& name) const;
    // The path with each component's display name; a directory's ends in "/".
    virtual void GetDisplayPath(CString& path) const;
    // Steps up to the root; 0 for a root.
    virtual unsigned int ParentCount() const;
    virtual CDirectory Parent() const;
    virtual bool GetParent(CDirectory& parent) const;
    // Seconds since 1970; 0 when unknown.
    virtual void GetTimes(unsigned long& create, unsigned long& modify, unsigned long& access) const;
    virtual unsigned long GetCreateTime() const;
    virtual unsigned long GetModifyTime() const;
    virtual unsigned long GetAccessTime() const;
    // A directory goes with everything in it.
    virtual void Delete();
    void UnsafeDelete();

    CString Path() const;
    CString Name() const;
    CString NameBase() const;
    CString NameExtension() const;
    CString DisplayName() const;
    CString DisplayPath() const;

    CFileURLRef const& GetURLRef() const { return mURL; }

protected:
    // Splits a name at its last "."; false (all base, no extension) when it
    // has none, or only as its first character.
    static bool SplitName(CString const& name, CString& base, CString& extension);

    CFileURLRef mURL;
};

} // namespace Dravon
