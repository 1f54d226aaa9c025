/*
 * Wraps one file URL and answers questions about the entry it names: its path, name, extension,
 * times and ancestors. Most queries come in two forms, one filling a caller's reference and one
 * returning a value by calling the first. Nothing is cached here beyond the URL, so each call asks
 * it again. The name helpers all split through SplitName, and the display path is built by
 * climbing from parent to parent.
 */
#include "core/CVolEntry.h"

#include <climits>

#include "core/CDirectory.h"
#include "core/FileSystem.h"

namespace Dravon {

CVolEntry::CVolEntry(CDirectory const& directory, CString const& name, EURLType kind)
    : mURL(name, &directory.GetURLRef(), kind)
{
}

CVolEntry::CVolEntry(CString const& path, EURLType kind)
    : mURL(path, nullptr, kind)
{
}

CVolEntry::CVolEntry(CFileURLRef const& reference)
    : mURL(reference)
{
}

bool CVolEntry::IsValid() const { return mURL.IsValid(); }
bool CVolEntry::IsFile() const { return mURL.IsFile(); }
bool CVolEntry::IsDirectory() const { return mURL.IsDirectory(); }

void CVolEntry::GetPath(CString& path) const { path = mURL.GetFileSystemPath(); }
void CVolEntry::GetName(CString& name) const { name = mURL.GetName(); }

// Splits at the last dot, which goes into neither part: "a.tar.gz" gives "a.tar" and "gz". A
// leading dot doesn't count, so ".profile" is all base and answers false. "name." answers true
// with an empty extension, so the result tells whether a dot split the name, not whether an
// extension follows.
bool CVolEntry::SplitName(CString const& name, CString& base, CString& extension)
{
    CStrPos dot = name.End();
    if (!dot.SearchBackward('.') || dot.IsBegin()) {
        base = name;
        extension.Clear();
        return false;
    }
    base = CString(name, name.First(), dot);
    extension = CString(name, CStrPos(dot, 1), name.End());
    return true;
}

void CVolEntry::GetNameBase(CString& base) const
{
    CString extension;
    SplitName(Name(), base, extension);
}

void CVolEntry::GetNameExtension(CString& extension) const
{
    CString base;
    SplitName(Name(), base, extension);
}

// Packs the extension into four bytes, first character highest: "txt" gives 0x74787400. An empty
// extension or one over four characters gives 0.
unsigned int CVolEntry::GetExtension() const
{
    CString const extension = NameExtension();
    unsigned int const count = extension.Count();
    if (count == 0 || count > 4)
        return 0;
    unsigned int code = 0;
    unsigned int shift = 24;
    for (CStrPos at = extension.First(); at.NotEnd(); shift -= 8) {
        unsigned int const character = at.CharInc();
        // A character outside printable ASCII leaves its byte zero but still uses up its place.
        if (character >= 32 && character <= 126)
            code |= character << shift;
    }
    return code;
}

void CVolEntry::Reveal() const { mURL.RevealInFinder(); }

// The display name is the entry's localised name, which on this platform is
// its name.
void CVolEntry::GetDisplayName(CString& name) const { name = mURL.GetDisplayName(); }

// Builds the text from the right, one display name per ancestor step, then puts the path of the
// topmost ancestor in front.
void CVolEntry::GetDisplayPath(CString& path) const
{
    CString text;
    CVolEntry current = *this;
    unsigned int const steps = ParentCount();
    for (unsigned int step = 0; step < steps; ++step) {
        if (step == 0) {
            if (IsDirectory())
                text = "/";
        } else {
            text.Prepend('/', 1);
        }
        text.Prepend(current.DisplayName());
        current = current.Parent();
    }
    CString top = current.Path();
    // A root path already ends in a slash; adding another would double it.
    if (top.IsEmpty() || top.Last().Character() != '/')
        top.Append('/', 1);
    path = text.Prepend(top);
}

unsigned int CVolEntry::ParentCount() const { return ParentLevel(mURL, UINT_MAX, nullptr); }

// With no parent the result is a default-constructed CDirectory; GetParent tells the two cases
// apart.
CDirectory CVolEntry::Parent() const
{
    CDirectory parent;
    GetParent(parent);
    return parent;
}

bool CVolEntry::GetParent(CDirectory& parent) const
{
    CFileURLRef up;
    // On failure the caller's directory is left untouched.
    if (!ParentDirectory(mURL, &up))
        return false;
    parent = CDirectory(up);
    return true;
}

void CVolEntry::GetTimes(unsigned long& create, unsigned long& modify, unsigned long& access) const
{
    create = mURL.GetCreationTime();
    modify = mURL.GetContentModificationTime();
    access = mURL.GetContentAccessTime();
}

// Fetches all three times to return one; use GetTimes when several are needed.
unsigned long CVolEntry::GetCreateTime() const
{
    unsigned long create, modify, access;
    GetTimes(create, modify, access);
    return create;
}

unsigned long CVolEntry::GetModifyTime() const
{
    unsigned long create, modify, access;
    GetTimes(create, modify, access);
    return modify;
}

unsigned long CVolEntry::GetAccessTime() const
{
    unsigned long create, modify, access;
    GetTimes(create, modify, access);
    return access;
}

void CVolEntry::Delete()
{
    // Directories go through CDirectory's own Delete, which UnsafeDelete bypasses.
    if (IsDirectory())
        CDirectory(mURL).Delete();
    else
        mURL.UnsafeDeleteItem();
}

void CVolEntry::UnsafeDelete() { mURL.UnsafeDeleteItem(); }

CString CVolEntry::Path() const
{
    CString path;
    GetPath(path);
    return path;
}

CString CVolEntry::Name() const
{
    CString name;
    GetName(name);
    return name;
}

CString CVolEntry::NameBase() const
{
    CString base;
    GetNameBase(base);
    return base;
}

CString CVolEntry::NameExtension() const
{
    CString extension;
    GetNameExtension(extension);
    return extension;
}

CString CVolEntry::DisplayName() const
{
    CString name;
    GetDisplayName(name);
    return name;
}

CString CVolEntry::DisplayPath() const
{
    CString path;
    GetDisplayPath(path);
    return path;
}

} // namespace Dravon
