#include "core/CVirtualSwap.h"

#include <algorithm>

#include "core/CException.h"
#include "core/CVirtualBlock.h"
#include "core/CVirtualTile.h"
#include "core/SwapFile.h"
#include "plat/fs/SpecialDirectory.h"
#include "plat/fs/Volume.h"

namespace Dravon {

CVirtualSwap::CVirtualSwap(std::optional<std::string> volumeRoot, CString const& name, unsigned long reserve,
                           unsigned long maximum, unsigned int index)
    : mVolumeRoot(std::move(volumeRoot)), mName(name), mIndex(index), mReserve(reserve), mMaximum(maximum)
{
}

CVirtualSwap::~CVirtualSwap()
{
    try {
        Dispose();
    } catch (...) {
    }
}

unsigned int CVirtualSwap::AllocateTiles(unsigned char slotClass, unsigned int count, CVirtualTile*& first,
                                         CVirtualTile*& last)
{
    first = last = nullptr;
    if (count == 0)
        return 0;
    unsigned long const free = FreeSpace();
    unsigned long const room =
        std::min(free > mReserve ? free - mReserve : 0, mMaximum > mLength ? mMaximum - mLength : 0);
    unsigned long const slot = CVirtualBlock::ClassBytes(slotClass);
    if (room < slot)
        return 0;
    unsigned int const made = static_cast<unsigned int>(std::min<unsigned long>(count, room / slot));
    unsigned long offset = mLength;
    try {
        for (unsigned int i = 0; i < made; ++i, offset += slot) {
            auto* tile = new CVirtualTile(slotClass, static_cast<std::uint32_t>(mIndex << 28 | offset >> 8));
            if (last)
                last->mNext = tile;
            else
                first = tile;
            last = tile;
        }
        if (mFile)
            mFile->SetLength(offset);
    } catch (...) {
        while (first) {
            CVirtualTile* next = first->mNext;
            delete first;
            first = next;
        }
        last = nullptr;
        throw;
    }
    mLength = offset;
    return made;
}

SwapFile& CVirtualSwap::File()
{
    if (!mFile) {
        std::string directory;
        if (plat::fs::Error error = plat::fs::specialDirectory(plat::fs::SpecialDirectory::Temporary,
                                                               mVolumeRoot ? &*mVolumeRoot : nullptr, true,
                                                               directory))
            throw CSystemError(-36);
        auto file = std::make_unique<SwapFile>(directory, mName);
        file->SetLength(mLength);
        mFile = std::move(file);
    }
    return *mFile;
}

void CVirtualSwap::Dispose()
{
    if (std::unique_ptr<SwapFile> file = std::move(mFile))
        file->Delete();
}

std::string CVirtualSwap::GetPath() const { return mFile ? mFile->Path() : std::string(); }

unsigned long CVirtualSwap::FreeSpace() const
{
    if (!mVolumeRoot)
        return mMaximum + mReserve;
    std::optional<plat::fs::Volume> volume = plat::fs::volumeOf(*mVolumeRoot);
    return volume ? volume->availableBytes : 0;
}

} // namespace Dravon
