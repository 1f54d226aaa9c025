#include "core/CVirtualSwap.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/CDirectory.h"
#include "core/CFile.h"
#include "core/CFilePort.h"
#include "core/CVirtualBlock.h"
#include "core/CVirtualTile.h"
#include "plat/fs/SpecialDirectory.h"
#include "plat/fs/Volume.h"

namespace Dravon {

CVirtualSwap::CVirtualSwap(std::optional<CVolume> const& volume, CString const& name, unsigned long reserve,
                           unsigned long maximum, unsigned int index)
    : mVolume(volume), mName(name), mIndex(index), mReserve(reserve), mMaximum(maximum)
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
        if (mPort)
            mPort->SetLength(offset);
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

CFilePort& CVirtualSwap::Port()
{
    if (!mPort) {
        CDirectory const directory =
            mVolume ? CDirectory(*mVolume, kTemporaryDirectory) : CDirectory(kTemporaryDirectory);
        auto file = std::make_unique<CFile>(directory, mName, true);
        auto port = std::make_unique<CFilePort>(*file, kReadWriteAccess, kDefaultFilePort, CFlags<unsigned int>());
        // A file left with this name holds nothing of ours.
        port->SetLength(0);
        port->SetLength(mLength);
        mFile = std::move(file);
        mPort = std::move(port);
    }
    return *mPort;
}

// Every step is tried even when one before it failed, so a file that cannot
// be truncated is still removed; the first failure is passed on.
void CVirtualSwap::Dispose()
{
    std::unique_ptr<CFilePort> const port = std::move(mPort);
    std::unique_ptr<CFile> const file = std::move(mFile);
    if (!port)
        return;
    std::exception_ptr failure;
    try {
        port->SetLength(0);
    } catch (...) {
        failure = std::current_exception();
    }
    port->Close();
    try {
        file->Delete();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

// Without a volume of its own the file goes in the temporary directory, and
// the room is that of the volume the directory lies on, or will lie on when
// it is made (none found is no room). Nothing is made for the asking.
unsigned long CVirtualSwap::FreeSpace() const
{
    if (mVolume)
        return mVolume->FreeSpace();
    std::string place;
    if (plat::fs::specialDirectory(plat::fs::SpecialDirectory::Temporary, nullptr, false, place))
        return 0;
    std::optional<plat::fs::Volume> volume = plat::fs::volumeOf(place);
    while (!volume && place.size() > 1) {
        place.erase(std::max<std::size_t>(place.rfind('/'), 1));
        volume = plat::fs::volumeOf(place);
    }
    return volume ? volume->availableBytes : 0;
}

} // namespace Dravon
