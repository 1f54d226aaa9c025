#pragma once

#include <vector>

#include "core/CVolEntry.h"

namespace Dravon {

class CFile;
class CVolume;

class CDirectory : public CVolEntry {
public:
    CDirectory() = default;
    // The named directory in `directory`, made when missing and `create` is
    // set; throws -1407 when what is there is not a directory, or the error
    // of making it.
    CDirectory(CDirectory const& directory, CString const& name, bool create);
    // Throws -1407 unless the path names a directory.
    explicit CDirectory(CString const& path);
    explicit CDirectory(EDirectory which);
    CDirectory(CVolume const& volume, EDirectory which);
    // The volume's root.
    explicit CDirectory(CVolume const& volume);
    // The ancestor `levels` up, or the root when that comes first.
    CDirectory(CVolEntry const& entry, unsigned int levels);
    // The directory holding the file.
    explicit CDirectory(CFile const& file);
    explicit CDirectory(CFileURLRef const& reference) : CVolEntry(reference) {}

    bool IsValid() const override;
    bool IsFile() const override { return false; }
    bool IsDirectory() const override { return true; }
    // Every child first (directories with their contents), then the
    // directory. A symbolic link to a directory is removed as a link.
    void Delete() override;
    virtual bool IsRoot() const;

    // One entry per child, in the order the file system lists them; empty
    // when the directory is not valid.
    std::vector<CVolEntry> GetChildren() const;
};

} // namespace Dravon
