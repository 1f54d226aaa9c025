#pragma once

#include <optional>

#include "core/CFileURLRef.h"
#include "core/CString.h"

// Free functions over entries and paths. Every path or name passes through
// the localisation lookup first. Those that answer a bool answer false as
// well when the work inside throws; they swallow the exception.

namespace plat::ui {
class AEDesc;
}

namespace Dravon {

class CDirectory;
class CFile;
class CVolEntry;

bool EntryExists(CDirectory const& directory, CString const& name);
bool FileExists(CDirectory const& directory, CString const& name);
bool DirectoryExists(CDirectory const& directory, CString const& name);
bool MakeFile(CDirectory const& directory, CString const& name, CFile& file, bool create);
bool MakeDirectory(CDirectory const& directory, CString const& name, CDirectory& made, bool create);
bool EntryIsValid(CVolEntry const& entry);
bool FileIsValid(CFile const& file);
bool DirectoryIsValid(CDirectory const& directory);
bool PathIsValid(CString const& path);
bool PathIsFile(CString const& path);
bool PathIsDirectory(CString const& path);
// The file or directory at the path; with `create`, what is missing is made,
// the directories above it included.
bool PathToFile(CString const& path, CFile& file, bool create);
bool PathToDirectory(CString const& path, CDirectory& directory, bool create);
bool PathToDirectoryAndName(CString const& path, CDirectory& directory, CString& name, bool create);
bool PathToEntry(CString const& path, CVolEntry& entry);
CFile FileFromPath(CString const& path, bool create);
CDirectory DirectoryFromPath(CString const& path, bool create);
CVolEntry EntryFromPath(CString const& path);
unsigned int CountDrives();
unsigned long CurrentFileTime();
bool ParentDirectory(CFileURLRef const& reference, CFileURLRef* parent);
// Climbs up to `levels` parents, stopping at the root; answers the steps
// taken. `ancestor`, when given, receives where it stopped.
unsigned int ParentLevel(CFileURLRef const& reference, unsigned int levels, CFileURLRef* ancestor);
void OpenURL(CString const& text);
// The URL text of a valid entry; empty otherwise.
CString EntryToURL(CVolEntry const& entry);
bool CastEntryTo(CVolEntry const& entry, CFile& file, bool create);
bool CastEntryTo(CVolEntry const& entry, CDirectory& directory, bool create);
CFile CastEntryToFile(CVolEntry const& entry, bool create);
CDirectory CastEntryToDirectory(CVolEntry const& entry, bool create);
bool IsAlias(CFile const& file);
bool ResolveAlias(CFile const& file, CVolEntry& target);
// Copies a file or a directory tree into `target` under `name` (its own name
// when empty); answers the copy, or an empty entry when nothing was copied.
CVolEntry DuplicateEntry(CVolEntry const& entry, CDirectory const& target, bool replace, CString const& name);
void CopyDirectoryContents(CDirectory const& source, CDirectory const& target);
bool OpenFileWithApplication(CVolEntry const& document, CVolEntry const& application, bool foreground);

// The platform URLs of entries.
void GetEntryCFURLRef(CVolEntry const& entry, plat::fs::Url const*& url);
void CreateEntryCFURLRef(CVolEntry const& entry, std::optional<plat::fs::Url>& url);
bool CFURLRefToFile(plat::fs::Url const* const& url, CFile& file);
bool CFURLRefToDirectory(plat::fs::Url const* const& url, CDirectory& directory);
bool CFURLRefToEntry(plat::fs::Url const* const& url, CVolEntry& entry);
CFile FileFromCFURLRef(plat::fs::Url const* const& url);
CDirectory DirectoryFromCFURLRef(plat::fs::Url const* const& url);
CVolEntry EntryFromCFURLRef(plat::fs::Url const* const& url);
// A URL from the path, always with a directory path.
bool CreateCFURLRefFromPath(CString const& path, std::optional<plat::fs::Url>& url);
// Item `index` (from 0) of an Apple-event descriptor list, read as a file
// URL ('furl': the URL's text in UTF-8, at most 4096 bytes). False when the
// index lies outside the list, the item cannot be read as a file URL, does
// not fit in 4096 bytes, or is not a well-formed file URL in UTF-8.
bool CreateCFURLRefFromAEDescList(plat::ui::AEDesc const& list, long index, std::optional<plat::fs::Url>& url);

} // namespace Dravon
