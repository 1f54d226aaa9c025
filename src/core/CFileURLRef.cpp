/*
 * Describes files, folders and volumes through the platform's file functions, and also creates,
 * deletes and streams them. Building a reference from a URL, text, volume or standard directory
 * ends in SetCFURLRef, which stores the URL and settles mType from what is on disk. The metadata
 * queries go through StatusOf and the volume queries through VolumeOf on each call, so an answer
 * can change between two calls. mURL may be empty, and mType is a hint that IsDirectory trusts
 * without a disk lookup. Platform failures are mapped to classic codes and thrown, except in
 * CreateOnDisk, which hands the code back.
 */
#include "core/CFileURLRef.h"

#include <chrono>
#include <string>

#include "core/CException.h"
#include "core/CStream.h"
#include "plat/fs/Entry.h"
#include "plat/fs/Items.h"
#include "plat/fs/SpecialDirectory.h"
#include "plat/fs/Volume.h"
#include "plat/sys/Process.h"

namespace Dravon {

namespace {

using plat::fs::EntryKind;
using plat::fs::EntryStatus;
using plat::fs::Url;

// Paths cross into the platform as their UTF-8 bytes.
std::string Bytes(CString const& text)
{
    CArray<unsigned char, CObjectBlock> bytes;
    unsigned int const count = text.GetUTF8(bytes);
    return std::string(reinterpret_cast<char const*>(bytes.Data()), count);
}

CString Text(std::string const& bytes)
{
    CString text;
    text.AssignUTF8(reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
    return text;
}

[[noreturn]] void Throw(int code) { throw CSystemError(code); }

// Success has domain None, which maps to 0 and passes. The mappings for the other domains have no
// zero result, so a failure that carries a domain throws even when its own code is not listed.
void ThrowIfFailed(plat::fs::Error const& error)
{
    if (int const code = MapCFErrorToOSStatus(error))
        Throw(code);
}

// The entry a URL names, or none. A directory path ("name/") names a
// directory, or a link to one, as the kernel resolves a trailing "/"; the
// values are always those of the entry itself, never of a link's target.
std::optional<EntryStatus> StatusOf(std::optional<Url> const& url)
{
    if (!url)
        return std::nullopt;
    std::optional<EntryStatus> status = plat::fs::status(url->path());
    // Only a directory path on something other than a directory needs the checks below. With x a
    // regular file, "/a/x" gives its status here, while "/a/x/" falls through to none.
    if (!status || !url->hasDirectoryPath() || status->kind == EntryKind::Directory)
        return status;
    if (status->kind == EntryKind::SymbolicLink) {
        if (std::optional<std::string> target = plat::fs::resolveLink(url->path())) {
            std::optional<EntryStatus> named = plat::fs::status(*target);
            // Callers must therefore expect the kind SymbolicLink even from a URL with a directory
            // path.
            if (named && named->kind == EntryKind::Directory)
                return status;
        }
    }
    return std::nullopt;
}

// The volume of a reachable entry.
std::optional<plat::fs::Volume> VolumeOf(std::optional<Url> const& url)
{
    // The entry is checked first, so a path that names nothing gets no volume and the volume
    // queries answer false or 0 for it.
    if (!StatusOf(url))
        return std::nullopt;
    return plat::fs::volumeOf(url->path());
}

// Seconds since 1970 of the platform's signed times; before 1970 is unknown.
unsigned long Seconds(std::int64_t time) { return time > 0 ? static_cast<unsigned long>(time) : 0; }

// The type and creator codes of a file; none for a directory or an entry
// that cannot be reached.
std::optional<plat::fs::Signatures> SignaturesOf(CFileURLRef const& reference)
{
    // A reference known to be a directory is settled without a lookup of its entry. Once
    // IsReachable holds, mURL is set, so GetCFURLRef below cannot be null.
    if (reference.IsDirectory() || !reference.IsReachable())
        return std::nullopt;
    plat::fs::Signatures signatures;
    ThrowIfFailed(plat::fs::readSignatures(reference.GetCFURLRef()->path(), signatures));
    return signatures;
}

// Sets one of the codes, keeping the other.
void ChangeSignature(CFileURLRef const& reference, std::uint32_t plat::fs::Signatures::*code, unsigned int value)
{
    // The two codes are written as a pair, so the current pair is read first; otherwise setting
    // the type would lose the creator. A directory or missing entry is left alone without an
    // error.
    std::optional<plat::fs::Signatures> signatures = SignaturesOf(reference);
    if (!signatures)
        return;
    (*signatures).*code = value;
    ThrowIfFailed(plat::fs::writeSignatures(reference.GetCFURLRef()->path(), *signatures));
}

// One table row. The constructor uses the EDirectory value as the index, so the rows must stay in
// the order of the enum and cover 0 to 10.
struct DirectoryPlace {
    plat::fs::SpecialDirectory which;
    bool create;
};

// By EDirectory value.
DirectoryPlace const kDirectoryPlaces[] = {
    {plat::fs::SpecialDirectory::Documents, true},
    {plat::fs::SpecialDirectory::Temporary, true},
    {plat::fs::SpecialDirectory::Desktop, true},
    {plat::fs::SpecialDirectory::Documents, true},
    {plat::fs::SpecialDirectory::Preferences, false},
    {plat::fs::SpecialDirectory::Fonts, false},
    {plat::fs::SpecialDirectory::Trash, true},
    {plat::fs::SpecialDirectory::ApplicationSupport, true},
    {plat::fs::SpecialDirectory::LocalApplicationSupport, true},
    {plat::fs::SpecialDirectory::Caches, true},
    {plat::fs::SpecialDirectory::Applications, false},
};

} // namespace

// 10 still counts as current and 11 as deprecated. The directory constructor rejects such values
// with kDirNFErr.
bool IsDirectoryPathDeprecated(EDirectory directory) { return directory > kApplicationsDirectory; }

// Error mapping.

int MapDomainPOSIXErrorCodeToOSStatus(int code)
{
    switch (code) {
    case 2: // ENOENT
        return kFnfErr;
    case 12: // ENOMEM
        return kMFulErr;
    case 13: // EACCES
        return kPermErr;
    case 17: // EEXIST
        return kDupFNErr;
    case 22: // EINVAL
        return kBdNamErr;
    case 28: // ENOSPC
        return kDskFulErr;
    // An errno without a case of its own becomes the general I/O error, so 5 and 30 both reach the
    // caller as -36.
    default:
        return kIoErr;
    }
}

int MapDomainCocoaErrorCodeToOSStatus(int code)
{
    switch (code) {
    case 4:   // no such file (writing)
    case 260: // no such file (reading)
        return kFnfErr;
    case 256:
    case 257:
    case 258:
    case 259:
    case 261:
    case 262:
    case 263:
    case 264: // the other reading failures
        return -19;
    case 512:
    case 514:
    case 516:
    case 517:
    case 518: // writing failures
        return -20;
    // Kept apart from the other writing failures, so a caller can tell a refused write (-61) from
    // one that failed (-20).
    case 513: // no permission to write
    case 642: // read-only volume
        return kWrPermErr;
    case 640: // out of space
        return kDskFulErr;
    case 769:
        return -1311;
    case 3072: // cancelled by the user
        return -128;
    default:
        return -4960;
    }
}

int MapCFErrorToOSStatus(plat::fs::Error const& error)
{
    switch (error.domain) {
    case plat::fs::ErrorDomain::None:
        return 0;
    case plat::fs::ErrorDomain::Posix:
        return MapDomainPOSIXErrorCodeToOSStatus(error.code);
    case plat::fs::ErrorDomain::FileManager:
        return MapDomainCocoaErrorCodeToOSStatus(error.code);
    }
    // Reached only by a domain value outside the three cases. The code is nonzero, so
    // ThrowIfFailed still throws.
    return -4960;
}

// Construction.

CFileURLRef::CFileURLRef(Url const* url) { SetCFURLRef(url, true); }

CFileURLRef& CFileURLRef::operator=(Url const* const& url)
{
    SetCFURLRef(url, true);
    return *this;
}

CFileURLRef::CFileURLRef(CString text, CFileURLRef const* base, EURLType kind)
{
    // Only a directory serves as base, always with its directory path.
    std::optional<Url> baseURL;
    // A base marked as a directory is accepted without a disk lookup, one of unknown kind is
    // looked up now, and one marked as a file is passed over.
    if (base && base->mURL && (base->mType == kURLDirectory || (base->mType == kURLUnknown && base->IsDirectory())))
        baseURL = base->mURL->asDirectory();
    Url const* const baseAt = baseURL ? &*baseURL : nullptr;

    // A "$$$/" key may stand for the path. An empty text names nothing (URL
    // text would read it as the root).
    text.ConvertYarlet();
    // Tested after the conversion, so a key that turns into empty text is caught too. The front()
    // call further down also relies on there being text.
    if (text.IsEmpty())
        Throw(kParamErr);
    std::string bytes = Bytes(text);
    std::optional<Url> url;
    if (kind == kURLUnknown) {
        if (!baseAt && bytes.compare(0, 7, "file://") != 0)
            bytes.insert(0, "file://");
        url = Url::fromText(bytes, baseAt);
    } else if (base && !baseAt && bytes.front() != '/') {
        // A name in a directory that is none (missing, a file, an empty
        // object) names nothing; taken from the working directory instead it
        // would land wherever the process happens to stand.
        Throw(kParamErr);
    } else {
        // The check above applies only when the caller passed a base. A relative path given with
        // no base at all reaches this call with baseAt null.
        url = Url::fromPath(bytes, kind == kURLDirectory, baseAt);
    }
    if (!url)
        Throw(kParamErr);
    // Set before SetCFURLRef, which reads it as the caller's statement of the kind. A link to a
    // directory passed as kURLDirectory thus stays a directory, where kURLUnknown would make it a
    // file.
    mType = kind;
    SetCFURLRef(&*url, true);
}

CFileURLRef::CFileURLRef(EVolume volume, unsigned int index)
{
    std::optional<plat::fs::Volume> found;
    if (volume == kRootFileSystemVolume) {
        found = plat::fs::rootVolume();
    } else if (volume == kMountedVolume) {
        std::vector<plat::fs::Volume> const volumes = plat::fs::mountedVolumes();
        // An index past the end leaves found empty and ends in kNsvErr, as does a volume value
        // that is neither of the two. With three volumes mounted, 2 is the last valid index.
        if (index < volumes.size())
            found = volumes[index];
    }
    std::optional<Url> const url = found ? Url::fromPath(found->root, true) : std::nullopt;
    if (!url)
        Throw(kNsvErr);
    SetCFURLRef(&*url, true);
}

CFileURLRef::CFileURLRef(EDirectory directory, CFileURLRef const* volume)
{
    // Guards the table index below: -1 and 11 are both refused before kDirectoryPlaces is read.
    if (directory < kDocumentsDirectory || directory > kApplicationsDirectory)
        Throw(kDirNFErr);
    DirectoryPlace const& place = kDirectoryPlaces[directory];
    // Held in a local because specialDirectory receives a pointer to it. A null reference passed
    // as volume counts as no volume.
    std::string const volumeRoot = volume && volume->mURL ? volume->mURL->path() : std::string();
    std::string path;
    ThrowIfFailed(plat::fs::specialDirectory(place.which, volume && volume->mURL ? &volumeRoot : nullptr,
                                             place.create, path));
    if (directory == kTemporaryDirectory) {
        // The application keeps its temporary files in a folder of its own.
        std::string const name = plat::sys::ProcessName();
        // With a process name, "/tmp" and "app" give "/tmp/app"; without one, the shared temporary
        // directory itself is used. The folder is made before SetCFURLRef looks at the disk, which
        // would otherwise leave the kind unknown.
        if (!name.empty()) {
            path += "/" + name;
            ThrowIfFailed(plat::fs::createDirectories(path));
        }
    }
    std::optional<Url> const url = Url::fromPath(path, true);
    if (!url)
        Throw(kDirNFErr);
    SetCFURLRef(&*url, true);
}

// Stores a copy of the URL, or clears it for null, then settles mType. The value mType holds on
// entry matters: if the entry exists, kURLFile is kept, kURLDirectory is kept and the URL gets its
// directory path, and kURLUnknown is decided by what is found.
void CFileURLRef::SetCFURLRef(Url const* const& url, bool determineKind)
{
    if (url)
        mURL = *url;
    else
        mURL.reset();
    // With determineKind false no lookup is made, so the kind becomes unknown and the URL keeps
    // the form it came in.
    std::optional<EntryStatus> const status = determineKind ? StatusOf(mURL) : std::nullopt;
    if (!status) {
        mType = kURLUnknown;
        return;
    }
    if (mType == kURLFile)
        return;
    // Whatever is not a directory counts as a file here, including a symbolic link that leads to a
    // directory.
    if (mType == kURLUnknown && status->kind != EntryKind::Directory) {
        mType = kURLFile;
        return;
    }
    mType = kURLDirectory;
    ForceDirectoryPath();
}

void CFileURLRef::ForceDirectoryPath()
{
    if (mURL && !mURL->hasDirectoryPath())
        mURL = mURL->asDirectory();
}

// Queries.

bool CFileURLRef::IsReachable() const { return StatusOf(mURL).has_value(); }

// A settled kind answers at once and may outlive the entry, so code that needs the directory to be
// there also asks IsReachable. Only an unknown kind is looked up, and then a link to a directory
// answers false.
bool CFileURLRef::IsDirectory() const
{
    switch (mType) {
    case kURLDirectory:
        return true;
    case kURLFile:
        return false;
    default: {
        std::optional<EntryStatus> const status = StatusOf(mURL);
        return status && status->kind == EntryKind::Directory;
    }
    }
}

// Entries of other kinds, such as devices, answer false here, and IsDirectory is false for them
// too when the kind is unknown.
bool CFileURLRef::IsFile() const { return IsRegularFile() || IsSymbolicLink(); }

bool CFileURLRef::IsRegularFile() const
{
    std::optional<EntryStatus> const status = StatusOf(mURL);
    return status && status->kind == EntryKind::RegularFile;
}

bool CFileURLRef::IsSymbolicLink() const
{
    std::optional<EntryStatus> const status = StatusOf(mURL);
    return status && status->kind == EntryKind::SymbolicLink;
}

// A symbolic link plays the part of the platform's alias file.
bool CFileURLRef::IsAlias() const { return IsSymbolicLink(); }

bool CFileURLRef::IsHidden() const
{
    std::optional<EntryStatus> const status = StatusOf(mURL);
    return status && status->hidden;
}

// Linux has one immutable attribute, which serves as both.
bool CFileURLRef::IsSystemImmutable() const
{
    std::optional<EntryStatus> const status = StatusOf(mURL);
    return status && status->immutable;
}

bool CFileURLRef::IsUserImmutable() const { return IsSystemImmutable(); }

bool CFileURLRef::IsRemovableVolume() const
{
    std::optional<plat::fs::Volume> const volume = VolumeOf(mURL);
    return volume && volume->removable;
}

bool CFileURLRef::IsEjectableVolume() const
{
    std::optional<plat::fs::Volume> const volume = VolumeOf(mURL);
    return volume && volume->ejectable;
}

bool CFileURLRef::IsInternalVolume() const
{
    std::optional<plat::fs::Volume> const volume = VolumeOf(mURL);
    return volume && volume->internal;
}

bool CFileURLRef::IsLocalVolume() const
{
    std::optional<plat::fs::Volume> const volume = VolumeOf(mURL);
    return volume && volume->local;
}

bool CFileURLRef::IsVolumeReadOnly() const
{
    std::optional<plat::fs::Volume> const volume = VolumeOf(mURL);
    return volume && volume->readOnly;
}

bool CFileURLRef::IsRootFileSystemVolume() const
{
    std::optional<plat::fs::Volume> const volume = VolumeOf(mURL);
    return volume && volume->rootFileSystem;
}

bool CFileURLRef::IsEmptyDirectory() const
{
    // IsDirectory can be true for a directory that has gone, so IsReachable is asked as well
    // before listing. A missing directory is therefore not empty but false, while a failed listing
    // throws.
    if (mType == kURLFile || !IsDirectory() || !IsReachable())
        return false;
    std::vector<std::string> names;
    ThrowIfFailed(plat::fs::listDirectory(mURL->path(), names));
    return names.empty();
}

bool CFileURLRef::Equals(CFileURLRef const& other) const { return IsEqualCFURLs(*this, other); }

bool CFileURLRef::IsEqualCFURLs(CFileURLRef const& a, CFileURLRef const& b)
{
    if (!a.mURL || !b.mURL)
        return !a.mURL && !b.mURL;
    // Compares what the URLs name and not their text, so two different paths can be equal. A link
    // equals itself but not its target, since StatusOf reports the link's own identity.
    std::optional<EntryStatus> const first = StatusOf(a.mURL);
    std::optional<EntryStatus> const second = StatusOf(b.mURL);
    return first && second && first->identity == second->identity;
}

// A path of 4095 bytes is the longest returned; from 4096 on the result is empty, the same as for
// a null reference.
CString CFileURLRef::GetFileSystemPath() const
{
    // As the platform's 4096-byte path buffer holds it, terminator included.
    if (!mURL || mURL->path().size() >= 4096)
        return CString();
    return Text(mURL->path());
}

CString CFileURLRef::GetPath() const { return mURL ? Text(mURL->text()) : CString(); }

CString CFileURLRef::GetName() const
{
    std::optional<EntryStatus> const status = StatusOf(mURL);
    return status ? Text(status->name) : CString();
}

// Names are not translated for display on this platform.
CString CFileURLRef::GetDisplayName() const { return GetName(); }

CString CFileURLRef::GetUTI() const
{
    std::optional<EntryStatus> const status = StatusOf(mURL);
    return status ? Text(status->typeIdentifier) : CString();
}

// Works on copies, because both identifiers go through key conversion before they are compared. If
// either is empty, as for an unreachable entry, the answer is false.
bool CFileURLRef::UTIConformsTo(CString const& identifier) const
{
    CString wanted(identifier);
    CString own = GetUTI();
    wanted.ConvertYarlet();
    own.ConvertYarlet();
    if (wanted.IsEmpty() || own.IsEmpty())
        return false;
    return plat::fs::conformsTo(Bytes(own), Bytes(wanted));
}

unsigned long CFileURLRef::GetCreationTime() const
{
    std::optional<EntryStatus> const status = StatusOf(mURL);
    return status ? Seconds(status->creationTime) : 0;
}

unsigned long CFileURLRef::GetContentModificationTime() const
{
    std::optional<EntryStatus> const status = StatusOf(mURL);
    return status ? Seconds(status->modificationTime) : 0;
}

unsigned long CFileURLRef::GetContentAccessTime() const
{
    std::optional<EntryStatus> const status = StatusOf(mURL);
    return status ? Seconds(status->accessTime) : 0;
}

// Kinds other than file, link and directory count as 0. A directory is read anew and recursively
// on each call, so the cost grows with the tree.
unsigned long CFileURLRef::GetSize() const
{
    std::optional<EntryStatus> const status = StatusOf(mURL);
    if (!status)
        return 0;
    if (status->kind == EntryKind::RegularFile || status->kind == EntryKind::SymbolicLink)
        return status->size;
    if (!IsDirectory())
        return 0;
    // Children are made without following links, so a link is counted as a
    // link and a loop of links ends the walk like any other entry.
    unsigned long total = 0;
    // A directory with a 100-byte file and a subdirectory holding 20 bytes gives 120; the
    // directories' own sizes are not added. A listing failure anywhere below throws out of the
    // whole sum.
    for (CFileURLRef const& child : GetChildren())
        total += child.GetSize();
    return total;
}

unsigned long CFileURLRef::GetTotalSize() const
{
    std::optional<plat::fs::Volume> const volume = VolumeOf(mURL);
    return volume ? volume->totalBytes : 0;
}

unsigned long CFileURLRef::GetFreeSpace() const
{
    std::optional<plat::fs::Volume> const volume = VolumeOf(mURL);
    return volume ? volume->availableBytes : 0;
}

unsigned int CFileURLRef::GetFileType() const
{
    std::optional<plat::fs::Signatures> const signatures = SignaturesOf(*this);
    return signatures ? signatures->type : 0;
}

unsigned int CFileURLRef::GetFileCreator() const
{
    std::optional<plat::fs::Signatures> const signatures = SignaturesOf(*this);
    return signatures ? signatures->creator : 0;
}

void CFileURLRef::SetFileType(unsigned int type) { ChangeSignature(*this, &plat::fs::Signatures::type, type); }

void CFileURLRef::SetFileCreator(unsigned int creator)
{
    ChangeSignature(*this, &plat::fs::Signatures::creator, creator);
}

CFileURLRef CFileURLRef::GetVolumeRef() const
{
    // Unlike the volume queries, this throws for a missing entry, since there is no neutral
    // reference to return.
    if (!IsReachable())
        Throw(kParamErr);
    std::optional<plat::fs::Volume> const volume = plat::fs::volumeOf(mURL->path());
    std::optional<Url> const root = volume ? Url::fromPath(volume->root, true) : std::nullopt;
    if (!root)
        Throw(kNsvErr);
    return CFileURLRef(&*root);
}

// The argument is overwritten either way and becomes null when there is no parent. The parent is
// worked out before the assignment, so a reference may be passed to its own call. The parent need
// not exist on disk.
bool CFileURLRef::GetParentDirectory(CFileURLRef& parent) const
{
    std::optional<Url> const up = mURL ? mURL->parent() : std::nullopt;
    parent = up ? CFileURLRef(&*up) : CFileURLRef();
    return up.has_value();
}

// Returns the number of steps made, which is smaller than levels when the parents run out: asking
// for 5 where only 3 exist returns 3 with the third parent. The ancestor is written only if a step
// was made and the place reached exists, so the count alone does not show that it was set.
unsigned int CFileURLRef::GetParentLevel(unsigned int levels, CFileURLRef& ancestor) const
{
    CFileURLRef current = *this;
    unsigned int climbed = 0;
    while (climbed < levels) {
        CFileURLRef up;
        if (!current.GetParentDirectory(up))
            break;
        current = up;
        ++climbed;
    }
    if (climbed > 0 && current.IsReachable())
        ancestor = current;
    return climbed;
}

// On false the target is left untouched. On success its kind is determined afresh, so a link to a
// directory yields a reference with a directory path.
bool CFileURLRef::ResolveAlias(CFileURLRef& target) const
{
    if (!IsAlias())
        return false;
    std::optional<std::string> const resolved = plat::fs::resolveLink(mURL->path());
    std::optional<Url> const url = resolved ? Url::fromPath(*resolved, false) : std::nullopt;
    if (!url)
        return false;
    target = CFileURLRef(&*url);
    return true;
}

std::vector<CFileURLRef> CFileURLRef::GetChildren() const
{
    std::vector<CFileURLRef> children;
    if (!IsReachable())
        return children;
    std::vector<std::string> names;
    ThrowIfFailed(plat::fs::listDirectory(mURL->path(), names));
    children.reserve(names.size());
    for (std::string const& name : names) {
        // Passed as no directory at first; the constructor then looks at the entry and adds the
        // directory path where it belongs. A name that forms no URL is left out.
        std::optional<Url> const url = Url::fromPath(name, false, &*mURL);
        if (url)
            children.emplace_back(&*url);
    }
    return children;
}

// Actions.

bool CFileURLRef::CreateOnDisk(bool directory, short& error) const
{
    if (std::optional<EntryStatus> const status = StatusOf(mURL)) {
        if (directory) {
            // The mType test lets a link to a directory pass as one, although its status kind is
            // SymbolicLink.
            if (mType == kURLDirectory || status->kind == EntryKind::Directory)
                return true;
            error = kNotAFolderErr;
            return false;
        }
        if (status->kind == EntryKind::RegularFile || status->kind == EntryKind::SymbolicLink)
            return true;
        error = kNotAFileErr;
        return false;
    }
    if (!mURL)
        return false;
    plat::fs::Error const failure
        = directory ? plat::fs::createDirectory(mURL->path()) : plat::fs::createFile(mURL->path());
    if (failure) {
        // The narrowing loses nothing, as the mapped codes lie within 16 bits; the lowest is
        // -4960.
        error = static_cast<short>(MapCFErrorToOSStatus(failure));
        return false;
    }
    return true;
}

void CFileURLRef::DeleteItem()
{
    if (!IsReachable())
        Throw(kParamErr);
    ThrowIfFailed(plat::fs::removeItem(mURL->path()));
}

void CFileURLRef::UnsafeDeleteItem()
{
    std::optional<EntryStatus> const status = StatusOf(mURL);
    // Links are handled before the directory case, so a link to a full directory is removed
    // without regard to what the directory holds.
    if (status && (status->kind == EntryKind::RegularFile || status->kind == EntryKind::SymbolicLink)) {
        DeleteItem();
        return;
    }
    if (status && (mType == kURLDirectory || (mType == kURLUnknown && status->kind == EntryKind::Directory))) {
        // DeleteItem makes no check of the contents, so emptiness has to be established before it
        // is called.
        if (!IsEmptyDirectory())
            Throw(kParamErr);
        DeleteItem();
        return;
    }
    Throw(kParamErr);
}

// There is no file viewer to show an entry in.
void CFileURLRef::RevealInFinder() const {}

unsigned int CFileURLRef::CountDrives() { return static_cast<unsigned int>(plat::fs::mountedVolumes().size()); }

unsigned long CFileURLRef::CurrentFileTime()
{
    constexpr unsigned long kSeconds1904To1970 = 2082844800;
    auto const sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Rounds down, so the remainder taken below is never negative.
    auto const seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    if (seconds.count() < 0)
        return 0;
    unsigned long const nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds).count();
    // Scales nanoseconds to 65536ths: 500000000 gives 32768, and 999999999 gives 65535, so the
    // result stays within 16 bits. The product stays below 2 to the 47th and cannot overflow.
    unsigned long const fraction = nanoseconds * 65536 / 1000000000;
    unsigned long const whole = static_cast<unsigned long>(seconds.count()) + kSeconds1904To1970;
    // High 16 bits of the 48-bit seconds, then its low 32 bits, then the
    // fraction: together the seconds shifted up by 16.
    return (whole & 0xFFFFFFFFFFFFul) << 16 | fraction;
}

// There are no launch services to open a URL with.
void CFileURLRef::OpenURL(CString const&) {}

std::optional<Url> CFileURLRef::CreateCFURLRef(CFileURLRef const& reference) { return reference.mURL; }

CString CFileURLRef::CopyFileSystemPath(CFileURLRef const& reference, plat::fs::PathStyle style)
{
    return reference.mURL ? Text(reference.mURL->fileSystemPath(style)) : CString();
}

CStream& CFileURLRef::GetStream(CStream& stream)
{
    CString path;
    path.GetStream(stream);
    // Read even when the path is empty, because PutStream writes both values and the stream must
    // end up behind the pair.
    int const kind = stream.Get_num32();
    // A null reference was stored with no path; a kind the stream should not
    // hold is taken as unknown.
    if (path.IsEmpty())
        *this = CFileURLRef();
    else
        *this = CFileURLRef(path, nullptr, kind == kURLDirectory || kind == kURLFile ? EURLType(kind) : kURLUnknown);
    return stream;
}

CStream& CFileURLRef::PutStream(CStream& stream) const
{
    GetFileSystemPath().PutStream(stream);
    // Taken from the form of the URL and not from mType, so a directory path keeps its kind in the
    // stream even when the directory is missing.
    stream.Put_num32(!mURL ? kURLUnknown : mURL->hasDirectoryPath() ? kURLDirectory : kURLFile);
    return stream;
}

void SetEntryAttributes(Url const* url, plat::fs::Attributes const& attributes)
{
    // Copied because StatusOf takes an optional; a null pointer becomes an empty one and is passed
    // over.
    std::optional<Url> const entry = url ? std::optional<Url>(*url) : std::nullopt;
    if (StatusOf(entry))
        ThrowIfFailed(plat::fs::setAttributes(entry->path(), attributes));
}

} // namespace Dravon
