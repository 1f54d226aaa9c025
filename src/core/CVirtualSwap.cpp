#include "core/CVirtualSwap.h"

#include <algorithm>
#include <exception>

#include "core/CDirectory.h"
#include "core/CFile.h"
#include "core/CFilePort.h"
#include "core/CVirtualBlock.h"
#include "core/CVirtualTile.h"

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

unsigned long CVirtualSwap::FreeSpace() const { return mVolume ? mVolume->FreeSpace() : mMaximum + mReserve; }

} // namespace Dravon
