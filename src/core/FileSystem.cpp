/*
 * Finds, makes, converts and copies files and directories given as a parent and a name, as a path,
 * or as a platform URL. Path work tries the disk first; with `create`, PathToFile and
 * PathToDirectory split the path through PathToDirectoryAndName, which climbs to a directory that
 * exists and makes the missing ones on its way back. The forms that return an object call the
 * matching bool form. DuplicateEntry and CopyDirectoryContents call each other to walk a tree, and
 * unlike the lookups run through Answer they let exceptions reach the caller. Nothing is
 * remembered here between calls.
 */
#include "core/FileSystem.h"

#include <exception>

#include "core/CDirectory.h"
#include "core/CException.h"
#include "core/CFile.h"
#include "core/CFileContainer.h"
#include "core/CVolEntry.h"
#include "core/CVolume.h"
#include "plat/text/String.h"
#include "plat/ui/AppleEvent.h"

namespace Dravon {

namespace {

// Runs `work` and answers its result, or false when it throws.
template <class Work>
bool Answer(Work work)
{
    // Exceptions of other types than the two caught below still leave through the caller. Output
    // parameters that the work assigned before it threw keep their new values.
    try {
        return work();
    } catch (CException const&) {
        return false;
    } catch (std::exception const&) {
        return false;
    }
}

// The reference of what is at the path, its kind found on disk.
CFileURLRef FoundAt(CString const& path) { return CFileURLRef(path, nullptr, kURLUnknown); }

// The kind the disk reports for the reference, whatever the reference assumes.
bool IsDirectoryOnDisk(CFileURLRef const& reference)
{
    return CFileURLRef(reference.GetCFURLRef()).IsDirectory();
}

} // namespace

bool EntryExists(CDirectory const& directory, CString const& name)
{
    // A directory that refers to nothing answers false before an entry is built on it.
    if (directory.GetURLRef().IsNull())
        return false;
    return Answer([&] { return CVolEntry(directory, name, kURLUnknown).IsValid(); });
}

bool FileExists(CDirectory const& directory, CString const& name)
{
    return Answer([&] { return CVolEntry(directory, name, kURLUnknown).IsFile(); });
}

bool DirectoryExists(CDirectory const& directory, CString const& name)
{
    return Answer([&] { return CVolEntry(directory, name, kURLUnknown).IsDirectory(); });
}

bool MakeFile(CDirectory const& directory, CString const& name, CFile& file, bool create)
{
    return Answer([&] {
        // The caller's file is replaced before it is tested, so a false answer can come with
        // `file` already changed.
        file = CFile(directory, name, create);
        return file.IsValid();
    });
}

bool MakeDirectory(CDirectory const& directory, CString const& name, CDirectory& made, bool create)
{
    return Answer([&] {
        // As in MakeFile, `made` is overwritten first and tested afterwards.
        made = CDirectory(directory, name, create);
        return made.IsValid();
    });
}

bool EntryIsValid(CVolEntry const& entry) { return Answer([&] { return entry.IsValid(); }); }
bool FileIsValid(CFile const& file) { return Answer([&] { return file.IsValid(); }); }
bool DirectoryIsValid(CDirectory const& directory) { return Answer([&] { return directory.IsValid(); }); }

bool PathIsValid(CString const& path)
{
    return Answer([&] { return FoundAt(path).IsValid(); });
}

bool PathIsFile(CString const& path)
{
    return Answer([&] { return FoundAt(path).IsFile(); });
}

bool PathIsDirectory(CString const& path)
{
    return Answer([&] { return FoundAt(path).IsDirectory(); });
}

bool PathToFile(CString const& path, CFile& file, bool create)
{
    return Answer([&] {
        // A reference of file kind takes a directory for a file, so the disk
        // decides what is there.
        CVolEntry const entry(path, kURLFile);
        // The reference was made with file kind, so validity alone would let a directory through;
        // the second test asks the disk anew.
        if (entry.IsValid() && !IsDirectoryOnDisk(entry.GetURLRef())) {
            file = CFile(entry.GetURLRef());
            return true;
        }
        // Up to here `file` has not been touched, so a plain lookup that fails leaves the caller's
        // object as it was.
        if (!create)
            return false;
        CDirectory parent;
        CString name;
        // The order matters: the first call fills `parent` and `name`, making the directories
        // above where needed, and the second uses them. When the first fails, no file is made.
        return PathToDirectoryAndName(path, parent, name, true) && MakeFile(parent, name, file, true);
    });
}

bool PathToDirectory(CString const& path, CDirectory& directory, bool create)
{
    return Answer([&] {
        CVolEntry const entry(path, kURLDirectory);
        // Validity is not enough here either: the entry must also be a directory before it is
        // handed out.
        if (entry.IsValid() && entry.IsDirectory()) {
            directory = CDirectory(entry.GetURLRef());
            return true;
        }
        if (!create)
            return false;
        CDirectory parent;
        CString name;
        // Only the last directory is made by MakeDirectory here; those above it are made inside
        // PathToDirectoryAndName.
        return PathToDirectoryAndName(path, parent, name, true) && MakeDirectory(parent, name, directory, true);
    });
}

// Splits the path at its last separator into the directory above and the final name. With '/' as
// the separator, "/a/b/" loses its trailing separator and gives the directory "/a" and the name
// "b". The item itself need not exist; the answer tells whether the directory above it was found
// or made.
bool PathToDirectoryAndName(CString const& path, CDirectory& directory, CString& name, bool create)
{
    return Answer([&] {
        CString text(path);
        text.ConvertYarlet();
        if (text.IsEmpty())
            return false;
        // The separator is asked for while the text still has its trailing one, which the next
        // line removes.
        unsigned int const separator = text.GetProperPathSplitter();
        text.RemoveTrailingSeparator();
        CStrPos at = text.End();
        if (!at.SearchBackward(separator)) {
            // A lone name stands for a volume of its own.
            CVolume const volume{CVolEntry(text, kURLUnknown)};
            if (!volume.IsOnline())
                return false;
            // The volume's root is the whole answer, so this succeeds with an empty name.
            directory = volume.Root();
            name.Clear();
            return true;
        }
        // One position past the separator, so that the separator stays out of the name.
        CString const last = text.GetStringAfter(CStrPos(at, 1));
        if (last.IsEmpty())
            return false;
        CString parentPath = text.GetStringBefore(at);
        // Nothing stands before the separator for an item directly below the root, such as "/b",
        // so the root is put back as its parent.
        if (parentPath.IsEmpty())
            parentPath = "/";
        // The name is set before the directory is looked up, so it can be filled even when the
        // answer is false.
        name = last;
        // Looked up without `create`: this only tells whether the parent is there, and leaves the
        // making to the recursion below.
        bool const found = PathToDirectory(parentPath, directory, false);
        if (found || !create)
            return found;
        // The missing directories above are made outermost first.
        CDirectory grandparent;
        CString parentName;
        // Each round drops one name from the path. For "/a/b/c/f" with only "/a" present, the
        // calls climb until "/a" is found, then "b" is made in it and "c" in "b" as they return.
        return PathToDirectoryAndName(parentPath, grandparent, parentName, true)
               && MakeDirectory(grandparent, parentName, directory, true);
    });
}

bool PathToEntry(CString const& path, CVolEntry& entry)
{
    return Answer([&] {
        entry = CVolEntry(path, kURLUnknown);
        return entry.IsValid();
    });
}

CFile FileFromPath(CString const& path, bool create)
{
    CFile file;
    // On failure a fresh empty file is returned instead of the local one, because MakeFile may
    // already have assigned something that is not valid.
    if (!PathToFile(path, file, create))
        return CFile();
    return file;
}

CDirectory DirectoryFromPath(CString const& path, bool create)
{
    CDirectory directory;
    // As in FileFromPath, a directory left over from a failed attempt is not handed out.
    if (!PathToDirectory(path, directory, create))
        return CDirectory();
    return directory;
}

CVolEntry EntryFromPath(CString const& path)
{
    CVolEntry entry;
    // PathToEntry assigns the entry before testing it, so a failed one is replaced by an empty
    // entry.
    if (!PathToEntry(path, entry))
        return CVolEntry();
    return entry;
}

unsigned int CountDrives() { return CFileURLRef::CountDrives(); }
unsigned long CurrentFileTime() { return CFileURLRef::CurrentFileTime(); }

bool ParentDirectory(CFileURLRef const& reference, CFileURLRef* parent)
{
    // The result goes into a local first, so `parent` may point at `reference` itself, as
    // CopyDirectoryContents does. When there is no parent, `*parent` still receives whatever `up`
    // then holds.
    CFileURLRef up;
    bool const found = reference.GetParentDirectory(up);
    if (parent)
        *parent = up;
    return found;
}

unsigned int ParentLevel(CFileURLRef const& reference, unsigned int levels, CFileURLRef* ancestor)
{
    CFileURLRef current = reference;
    unsigned int climbed = 0;
    // The level count is tested before climbing, so 0 levels leave `ancestor` at the starting
    // reference. A failed climb is not counted: asking for 5 levels where only 2 parents exist
    // answers 2.
    for (CFileURLRef up; climbed < levels && current.GetParentDirectory(up); ++climbed)
        current = up;
    if (ancestor)
        *ancestor = current;
    return climbed;
}

void OpenURL(CString const& text) { CFileURLRef::OpenURL(text); }

CString EntryToURL(CVolEntry const& entry) { return entry.IsValid() ? entry.GetURLRef().GetPath() : CString(); }

bool CastEntryTo(CVolEntry const& entry, CFile& file, bool create)
{
    // An entry that is not a file gives false before its path is looked at, whatever `create`
    // says.
    return Answer([&] { return entry.IsFile() && PathToFile(entry.Path(), file, create); });
}

bool CastEntryTo(CVolEntry const& entry, CDirectory& directory, bool create)
{
    return Answer([&] { return entry.IsDirectory() && PathToDirectory(entry.Path(), directory, create); });
}

CFile CastEntryToFile(CVolEntry const& entry, bool create)
{
    CFile file;
    if (!CastEntryTo(entry, file, create))
        return CFile();
    return file;
}

CDirectory CastEntryToDirectory(CVolEntry const& entry, bool create)
{
    CDirectory directory;
    if (!CastEntryTo(entry, directory, create))
        return CDirectory();
    return directory;
}

bool IsAlias(CFile const& file) { return file.GetURLRef().IsAlias(); }

bool ResolveAlias(CFile const& file, CVolEntry& target)
{
    return Answer([&] {
        CFileURLRef resolved;
        // `target` keeps its old value unless the alias resolves.
        if (!file.GetURLRef().ResolveAlias(resolved))
            return false;
        target = CVolEntry(resolved);
        return true;
    });
}

// Copies one file, or makes the directory and leaves its children to CopyDirectoryContents, which
// comes back here for each child.
CVolEntry DuplicateEntry(CVolEntry const& entry, CDirectory const& target, bool replace, CString const& name)
{
    CString const copyName = name.IsEmpty() ? entry.Name() : name;
    if (entry.IsDirectory()) {
        CDirectory const copy(target, copyName, true);
        CopyDirectoryContents(CDirectory(entry.GetURLRef()), copy);
        return copy;
    }
    // Without `replace`, a file already under that name stops the copy, and the empty entry tells
    // the caller so.
    if (!replace && FileExists(target, copyName))
        return CVolEntry();
    CFile const original(entry.GetURLRef());
    // The source is opened before the copy is made, so if opening it throws, no new file has been
    // created.
    CFileContainer source(original, kReadAccess, kDefaultFilePort, 0);
    CFile copy(target, copyName, true);
    CFileContainer destination(copy, kReadWriteAccess, kDefaultFilePort, 0);
    unsigned int type, creator;
    original.GetSignatures(type, creator);
    copy.SetSignatures(type, creator);
    Copy(destination, source);
    return copy;
}

void CopyDirectoryContents(CDirectory const& source, CDirectory const& target)
{
    // Without this test for equality, a directory copied onto itself would get past the climb
    // below, which starts at the target's parent.
    if (!source.IsValid() || !target.IsValid() || source.Equals(target))
        return;
    // A copy into the source's own tree would meet itself again and never end.
    CFileURLRef above = target.GetURLRef();
    // Climbs from the target towards the root looking for the source. With source "/a" and target
    // "/a/b/c" it passes "/a/b", meets "/a" and copies nothing.
    while (ParentDirectory(above, &above)) {
        if (above.Equals(source.GetURLRef()))
            return;
    }
    // The empty name makes each child keep its own, and `replace` is true, so files already in the
    // target do not stop the copy.
    for (CVolEntry const& child : source.GetChildren())
        DuplicateEntry(child, target, true, CString());
}

// There are no launch services to open a document with.
bool OpenFileWithApplication(CVolEntry const&, CVolEntry const&, bool) { return false; }

void GetEntryCFURLRef(CVolEntry const& entry, plat::fs::Url const*& url) { url = entry.GetURLRef().GetCFURLRef(); }

void CreateEntryCFURLRef(CVolEntry const& entry, std::optional<plat::fs::Url>& url)
{
    // Fills an optional that the caller holds, where GetEntryCFURLRef only hands out a pointer.
    url = CFileURLRef::CreateCFURLRef(entry.GetURLRef());
}

bool CFURLRefToFile(plat::fs::Url const* const& url, CFile& file)
{
    file = CFile(CFileURLRef(url));
    return file.IsValid();
}

bool CFURLRefToDirectory(plat::fs::Url const* const& url, CDirectory& directory)
{
    directory = CDirectory(CFileURLRef(url));
    return directory.IsValid();
}

bool CFURLRefToEntry(plat::fs::Url const* const& url, CVolEntry& entry)
{
    entry = CVolEntry(CFileURLRef(url));
    return entry.IsValid();
}

CFile FileFromCFURLRef(plat::fs::Url const* const& url)
{
    CFile file;
    // The answer is dropped on purpose: the file is returned valid or not, and the caller has to
    // test it. The two functions below work the same way.
    CFURLRefToFile(url, file);
    return file;
}

CDirectory DirectoryFromCFURLRef(plat::fs::Url const* const& url)
{
    CDirectory directory;
    CFURLRefToDirectory(url, directory);
    return directory;
}

CVolEntry EntryFromCFURLRef(plat::fs::Url const* const& url)
{
    CVolEntry entry;
    CFURLRefToEntry(url, entry);
    return entry;
}

bool CreateCFURLRefFromPath(CString const& path, std::optional<plat::fs::Url>& url)
{
    return Answer([&] {
        // The reference throws when no URL results, so it holds one here.
        url = CFileURLRef(path, nullptr, kURLDirectory).GetCFURLRef()->asDirectory();
        return true;
    });
}

bool CreateCFURLRefFromAEDescList(plat::ui::AEDesc const& list, long index, std::optional<plat::fs::Url>& url)
{
    long count = 0;
    // A count from 3 items admits the indexes 0 to 2. Since the index is below the count, adding 1
    // to it further down cannot overflow.
    if (list.countItems(count) != 0 || index < 0 || index >= count)
        return false;
    char buffer[4096];
    plat::ui::DescType type = 0;
    std::size_t size = 0;
    // The list numbers its items from 1, so index 0 reads item 1.
    if (list.getNthPtr(index + 1, plat::ui::kDescFileURL, type, buffer, sizeof buffer, size) != 0)
        return false;
    // The item's size is what it holds, not what was copied: a longer URL
    // would be read past the buffer.
    if (size > sizeof buffer)
        return false;
    std::optional<plat::fs::Url> made = plat::fs::Url::fromText(std::string_view(buffer, size));
    // The string is made only to test that the bytes are UTF-8, and is then discarded.
    if (!made || !plat::text::String::CreateWithUTF8(buffer, size))
        return false;
    // Escapes can decode to a path that is not UTF-8; as text it would name
    // some other file, so such an item is skipped like any unreadable one.
    std::string const& path = made->path();
    if (!plat::text::String::CreateWithUTF8(path.data(), path.size()))
        return false;
    // The caller's URL is written only here, after the tests have passed, so a false answer leaves
    // it unchanged.
    url = std::move(made);
    return true;
}

} // namespace Dravon
