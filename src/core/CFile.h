#pragma once

#include "core/CVolEntry.h"

namespace Dravon {

// A file (a regular file, or a symbolic link, which stands for an alias).
class CFile : public CVolEntry {
public:
    CFile() = default;
    // The named file in the directory, made empty when missing and `create`
    // is set; throws -1302 when what is there is not a file, or the error of
    // making it.
    CFile(CDirectory const& directory, CString const& name, bool create);
    // Throws -1302 unless the path names a file.
    explicit CFile(CString const& path);
    explicit CFile(CFileURLRef const& reference) : CVolEntry(reference) {}

    bool IsValid() const override;
    bool IsFile() const override { return true; }
    bool IsDirectory() const override { return false; }

    // Type and creator codes; 0 where the file has none.
    virtual void GetSignatures(unsigned int& type, unsigned int& creator) const;
    virtual void SetSignatures(unsigned int type, unsigned int creator);
    virtual unsigned int GetType() const;
    virtual void SetType(unsigned int type);
    virtual unsigned int GetCreator() const;
    virtual void SetCreator(unsigned int creator);
    virtual CString GetFileUTI() const;
    virtual bool FileUTIConformsTo(CString const& identifier) const;
};

} // namespace Dravon
