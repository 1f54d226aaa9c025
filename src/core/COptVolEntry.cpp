/*
 * Keeps the parent directory in the base class and the name beside it, so that an entry can be
 * described before it exists. The constructors split references, entries and paths into these two
 * parts, and Path joins them again. The kind queries ask the disk first and use the expected kind
 * only while the entry is missing.
 */
#include "core/COptVolEntry.h"

#include "core/FileSystem.h"

namespace Dravon {

COptVolEntry::COptVolEntry(CDirectory const& directory, CString const& name)
    : CDirectory(directory)
    , mName(name)
{
    mName.ConvertYarlet();
}

COptVolEntry::COptVolEntry(CFileURLRef const& reference)
{
    CFileURLRef parent;
    if (!reference.GetParentDirectory(parent))
        return; // the root has no place in a parent
    mURL = parent;
    reference.GetFileSystemPath().PathGetLastSegment(mName);
}

COptVolEntry::COptVolEntry(CVolEntry const& entry)
{
    if (entry.IsValid())
        *this = COptVolEntry(entry.GetURLRef());
}

COptVolEntry::COptVolEntry(CString const& path)
{
    CDirectory parent;
    CString name;
    if (PathToDirectoryAndName(path, parent, name, false)) {
        mURL = parent.GetURLRef();
        mName = name;
    }
}

bool COptVolEntry::Exists() const { return EntryExists(*this, mName); }

CString COptVolEntry::Path() const
{
    CString path = CDirectory::Path();
    // A parent path that ends in a slash gets no second one: "/" and "a" give "/a", "/tmp" and "a"
    // give "/tmp/a".
    if (path.IsEmpty() || path.Last().Character() != '/')
        path.Append('/', 1);
    return path.Append(mName);
}

bool COptVolEntry::IsDirectory() const
{
    if (Exists())
        return PathIsDirectory(Path());
    // With kFileOrDirectory a missing entry answers true both here and in IsFile.
    return mExpectedKind == kFileOrDirectory || mExpectedKind == kExpectDirectory;
}

bool COptVolEntry::IsFile() const
{
    if (Exists())
        return PathIsFile(Path());
    return mExpectedKind == kFileOrDirectory || mExpectedKind == kExpectFile;
}

CString COptVolEntry::NameBase() const
{
    CString base, extension;
    return SplitName(mName, base, extension) ? base : CString();
}

CString COptVolEntry::NameExtension() const
{
    CString base, extension;
    SplitName(mName, base, extension);
    return extension;
}

} // namespace Dravon
