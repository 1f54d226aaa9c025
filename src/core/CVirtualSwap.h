#pragma once

#include <memory>
#include <optional>

#include "core/CString.h"
#include "core/CVolume.h"

namespace Dravon {

class CFile;
class CFilePort;
class CVirtualTile;

// One swap file of the virtual heap. Tiles get slots cut from the end of the
// file, which only grows while the heap lives; the file may grow to its
// maximum as long as its volume keeps the reserve free.
//
// The file is made on disk, in the temporary directory of its volume, when a
// slot is first written; until then cutting slots only counts the length.
class CVirtualSwap {
public:
    // `volume`: the volume the file goes on; none for the temporary directory
    // wherever it is.
    CVirtualSwap(std::optional<CVolume> const& volume, CString const& name, unsigned long reserve,
                 unsigned long maximum, unsigned int index);
    // Disposes, swallowing errors.
    ~CVirtualSwap();
    CVirtualSwap(CVirtualSwap const&) = delete;
    CVirtualSwap& operator=(CVirtualSwap const&) = delete;

    // Cuts up to `count` slots of the class from the end of the file and
    // answers the number cut, with their new tiles chained in file order.
    unsigned int AllocateTiles(unsigned char slotClass, unsigned int count, CVirtualTile*& first,
                               CVirtualTile*& last);
    // The open file, made on disk when it is not yet.
    CFilePort& Port();
    // Truncates the file, closes it and removes it from disk, if it was made.
    void Dispose();

    CString const& GetName() const { return mName; }
    std::optional<CVolume> const& GetVolume() const { return mVolume; }
    unsigned int GetIndex() const { return mIndex; }
    unsigned long GetReserve() const { return mReserve; }
    unsigned long GetMaximum() const { return mMaximum; }
    unsigned long GetLength() const { return mLength; }
    bool IsOnDisk() const { return mPort != nullptr; }
    // The file on disk; null before it is made.
    CFile const* GetFile() const { return mFile.get(); }

private:
    // The free space of the volume that holds (or will hold) the file.
    unsigned long FreeSpace() const;

    std::unique_ptr<CFile> mFile;
    std::unique_ptr<CFilePort> mPort;
    std::optional<CVolume> mVolume;
    CString mName;
    unsigned int mIndex;
    unsigned long mReserve;
    unsigned long mMaximum;
    unsigned long mLength = 0;
};

} // namespace Dravon
