#pragma once

#include "core/CDirectory.h"

namespace Dravon {

// A place that may not exist yet: a parent directory (the base) and a name.
class COptVolEntry : public CDirectory {
public:
    // What the entry is expected to be while it is missing.
    enum : unsigned int {
        kFileOrDirectory = 0,
        kExpectDirectory = 1,
        kExpectFile = 2,
    };

    COptVolEntry() = default;
    COptVolEntry(CDirectory const& directory, CString const& name);
    // The parent and name of the referenced entry.
    explicit COptVolEntry(CFileURLRef const& reference);
    // The parent and name of an existing entry; empty otherwise.
    explicit COptVolEntry(CVolEntry const& entry);
    // The path split into parent and name; empty when that fails.
    explicit COptVolEntry(CString const& path);

    bool Exists() const;
    CString Path() const;
    bool IsDirectory() const override;
    bool IsFile() const override;
    // Unlike CVolEntry::NameBase, a name without a usable "." has no base.
    CString NameBase() const;
    CString NameExtension() const;

private:
    CString mName;
    unsigned int mExpectedKind = kFileOrDirectory;
};

} // namespace Dravon
