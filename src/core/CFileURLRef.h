#pragma once

#include <optional>
#include <vector>

#include "core/CString.h"
#include "core/Forward.h"
#include "plat/fs/Error.h"
#include "plat/fs/Items.h"
#include "plat/fs/Url.h"

namespace Dravon {

// What a reference knows of its entry's kind.
enum EURLType : int {
    kURLDirectory = 0,
    kURLFile = 1,
    kURLUnknown = 2, // ask the file system
};

// The standard directories (values 0 to 10; larger ones are deprecated).
enum EDirectory : int {
    kDocumentsDirectory = 0,
    kTemporaryDirectory = 1, // the application's own folder in the temporary directory
    kDesktopDirectory = 2,
    kUserDocumentsDirectory = 3,
    kPreferencesDirectory = 4,
    kFontsDirectory = 5,
    kTrashDirectory = 6,
    kApplicationSupportDirectory = 7,
    kLocalApplicationSupportDirectory = 8, // machine-wide
    kCachesDirectory = 9,
    kApplicationsDirectory = 10,
};

bool IsDirectoryPathDeprecated(EDirectory directory);

enum EVolume : int {
    kRootFileSystemVolume = 1,
    kMountedVolume = 2, // chosen by index in the mount table
};

// Classic error codes the files layer throws (as CSystemError).
enum : int {
    kDskFulErr = -34,
    kNsvErr = -35,
    kIoErr = -36,
    kBdNamErr = -37,
    kMFulErr = -41,
    kFnfErr = -43,
    kDupFNErr = -48,
    kParamErr = -50,
    kPermErr = -54,
    kWrPermErr = -61,
    kDirNFErr = -120,
    kNotAFileErr = -1302,   // a file was expected and something else is there
    kNotAFolderErr = -1407, // a directory was expected and something else is there
};

// Failures of the files layer as classic error codes (negative 16-bit
// values). Descriptor calls fail with an errno (the POSIX domain); the file
// manager fails with its own codes, which name reading or writing and the
// cause. A failure of no domain is 0.
int MapDomainPOSIXErrorCodeToOSStatus(int code);
int MapDomainCocoaErrorCodeToOSStatus(int code);
int MapCFErrorToOSStatus(plat::fs::Error const& error);

// An absolute file URL and what is known of its entry's kind: the one place
// where the framework touches names and metadata on disk. Every answer is read
// from the file system at the moment it is asked; nothing is cached.
//
// A directory URL carries a directory path (a trailing "/" in its text), and
// such a URL names something only when a directory is there: "file/" names
// nothing, as path resolution through a trailing "/" finds. Values are those
// of the entry itself; a symbolic link is never followed to answer them.
class CFileURLRef {
public:
    CFileURLRef() = default;
    CFileURLRef(CFileURLRef const& source) = default;
    CFileURLRef& operator=(CFileURLRef const& source) = default;
    // The URL (null allowed), its kind determined.
    explicit CFileURLRef(plat::fs::Url const* url);
    CFileURLRef& operator=(plat::fs::Url const* const& url);
    // A path (kinds 0 and 1) or URL text (kind 2), relative to `base` when
    // that is a directory. Throws -50 when no URL results.
    CFileURLRef(CString text, CFileURLRef const* base, EURLType kind);
    // The root file system's volume, or a mounted volume by index; -35 when
    // there is none.
    CFileURLRef(EVolume volume, unsigned int index);
    // A standard directory, made when the table says so; `volume` names the
    // volume it should suit. -120 for a value out of range.
    CFileURLRef(EDirectory directory, CFileURLRef const* volume);

    void SetCFURLRef(plat::fs::Url const* const& url, bool determineKind);
    void ForceDirectoryPath();

    // The platform URL, not owned by the caller; null for a null reference.
    plat::fs::Url const* GetCFURLRef() const { return mURL ? &*mURL : nullptr; }
    EURLType GetType() const { return mType; }
    bool IsNull() const { return !mURL; }

    // Queries: false, 0 or empty for a null or unreachable entry.
    bool IsValid() const { return IsReachable(); }
    bool IsReachable() const;
    bool IsDirectory() const;
    bool IsFile() const;
    bool IsRegularFile() const;
    bool IsSymbolicLink() const;
    bool IsAlias() const;
    bool IsHidden() const;
    bool IsSystemImmutable() const;
    bool IsUserImmutable() const;
    bool IsRemovableVolume() const;
    bool IsEjectableVolume() const;
    bool IsInternalVolume() const;
    bool IsLocalVolume() const;
    bool IsVolumeReadOnly() const;
    bool IsRootFileSystemVolume() const;
    bool IsEmptyDirectory() const;

    // Same entry on disk; two nulls are equal, missing entries never are.
    bool Equals(CFileURLRef const& other) const;
    static bool IsEqualCFURLs(CFileURLRef const& a, CFileURLRef const& b);

    CString GetFileSystemPath() const;
    CString GetPath() const; // the URL's text, "file://..."
    CString GetName() const;
    CString GetDisplayName() const;
    CString GetUTI() const;
    bool UTIConformsTo(CString const& identifier) const;

    // Seconds since 1970-01-01 UTC; 0 when unknown.
    unsigned long GetCreationTime() const;
    unsigned long GetContentModificationTime() const;
    unsigned long GetContentAccessTime() const;

    // A file's or link's bytes; a directory's is the sum over its tree, links
    // counted as links and never entered.
    unsigned long GetSize() const;
    unsigned long GetTotalSize() const;
    unsigned long GetFreeSpace() const;

    unsigned int GetFileType() const;
    unsigned int GetFileCreator() const;
    void SetFileType(unsigned int type);
    void SetFileCreator(unsigned int creator);

    CFileURLRef GetVolumeRef() const;
    bool GetParentDirectory(CFileURLRef& parent) const;
    unsigned int GetParentLevel(unsigned int levels, CFileURLRef& ancestor) const;
    bool ResolveAlias(CFileURLRef& target) const;
    std::vector<CFileURLRef> GetChildren() const;

    // Makes the entry when nothing is there; an entry of the right kind is
    // success. On failure `error` holds the code (untouched for a null URL).
    bool CreateOnDisk(bool directory, short& error) const;
    void DeleteItem();
    // Removes a file or link, or a directory only when it is empty.
    void UnsafeDeleteItem();
    void RevealInFinder() const;

    static unsigned int CountDrives();
    // Now as a 64-bit UTC date-time: seconds since 1904 in bits 16-63, the
    // fraction of a second in bits 0-15.
    static unsigned long CurrentFileTime();
    static void OpenURL(CString const& text);
    static std::optional<plat::fs::Url> CreateCFURLRef(CFileURLRef const& reference);
    // The reference's path in the given style (plat/fs/Url.h); empty for a
    // null reference.
    static CString CopyFileSystemPath(CFileURLRef const& reference, plat::fs::PathStyle style);

    // The file-system path in the string's stream form, then the kind as a
    // signed 32-bit number: 2 for a null reference, 0 for a directory path,
    // 1 otherwise. Reading makes the reference anew from the two.
    CStream& GetStream(CStream& stream);
    CStream& PutStream(CStream& stream) const;

private:
    std::optional<plat::fs::Url> mURL;
    EURLType mType = kURLUnknown;
};

// Sets the given attributes on the entry a reachable URL names (nothing for
// a null or unreachable one), each as Linux keeps it (plat/fs/Items.h); an
// attribute Linux cannot keep is refused before anything changes. Failure
// throws the mapped error.
void SetEntryAttributes(plat::fs::Url const* url, plat::fs::Attributes const& attributes);

} // namespace Dravon
