/*
 * Builds directory entries from paths, names, predefined locations, volumes or other entries, and
 * lists or deletes what they contain. Of the constructors here, only those taking a path or a name
 * call IsValid and throw; the others leave that check to the caller. GetChildren makes the same
 * check itself and answers an invalid directory with an empty list.
 */
#include "core/CDirectory.h"

#include "core/CException.h"
#include "core/CFile.h"
#include "core/CVolume.h"
#include "core/FileSystem.h"

namespace Dravon {

CDirectory::CDirectory(CDirectory const& directory, CString const& name, bool create)
    : CVolEntry(directory, name, kURLDirectory)
{
    short error = 0;
    // A failed creation throws only when it reports an error code; with the code still 0, the
    // IsValid check below decides.
    if (create && !mURL.CreateOnDisk(true, error) && error != 0)
        throw CSystemError(error);
    if (!IsValid())
        throw CSystemError(kNotAFolderErr);
}

CDirectory::CDirectory(CString const& path)
    : CVolEntry(path, kURLDirectory)
{
    if (!IsValid())
        throw CSystemError(kNotAFolderErr);
}

CDirectory::CDirectory(EDirectory which)
    : CVolEntry(CFileURLRef(which, nullptr))
{
}

CDirectory::CDirectory(CVolume const& volume, EDirectory which)
    : CVolEntry(CFileURLRef(which, &volume.GetURLRef()))
{
}

CDirectory::CDirectory(CVolume const& volume)
    : CVolEntry(volume.GetURLRef())
{
}

CDirectory::CDirectory(CVolEntry const& entry, unsigned int levels)
{
    ParentLevel(entry.GetURLRef(), levels, &mURL);
}

CDirectory::CDirectory(CFile const& file)
    : CDirectory(file, 1)
{
}

// A reachable reference of directory kind has a directory path, which names
// only a directory (or a link to one).
bool CDirectory::IsValid() const { return mURL.IsReachable() && mURL.IsDirectory(); }

void CDirectory::Delete()
{
    // Emptying a link's target would reach outside the tree being removed.
    if (!mURL.IsSymbolicLink()) {
        // GetChildren builds the whole list before the first deletion, so removing entries does
        // not disturb the loop.
        for (CVolEntry& child : GetChildren())
            child.Delete();
    }
    UnsafeDelete();
}

bool CDirectory::IsRoot() const
{
    CFileURLRef parent;
    // The root is recognised by having no parent to return.
    return !mURL.GetParentDirectory(parent);
}

std::vector<CVolEntry> CDirectory::GetChildren() const
{
    std::vector<CVolEntry> children;
    if (!IsValid())
        return children;
    for (CFileURLRef const& child : mURL.GetChildren())
        children.emplace_back(child);
    return children;
}

} // namespace Dravon
