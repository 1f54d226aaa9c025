#include "core/CVirtualHeap.h"

#include <algorithm>
#include <numeric>
#include <string>

#include <unistd.h>

#include "core/Allocation.h"
#include "core/CException.h"
#include "core/CService.h"
#include "core/CVirtualBlock.h"
#include "core/CVirtualData.h"
#include "core/CVirtualSwap.h"
#include "core/CVirtualTile.h"
#include "core/CVolEntry.h"
#include "core/CVolume.h"
#include "core/FileSystem.h"
#include "core/NumericUtilities.h"
#include "plat/loop/Clock.h"

namespace Dravon {
namespace {

constexpr unsigned kMaxCandidates = 64;
constexpr unsigned long kMinimumMaximum = 0x1000000; // 16 MiB

// A volume fit for swap files, with the free space noted when it was found.
struct Candidate {
    CVolume volume;
    unsigned long freeSpace;
};

// Every fixed, online, writable mounted volume.
std::vector<Candidate> MountedCandidates()
{
    std::vector<Candidate> candidates;
    unsigned int const count = CountDrives();
    for (unsigned int i = 0; i < count && candidates.size() < kMaxCandidates; ++i) {
        CVolume const volume(kMountedVolume, i);
        if (volume.IsFixed() && volume.IsOnline() && !volume.IsReadOnly())
            candidates.push_back({volume, volume.FreeSpace()});
    }
    return candidates;
}

// The volumes of the paths, in their order, that are local, online and
// writable.
std::vector<Candidate> PathCandidates(std::list<CString> const& paths)
{
    std::vector<Candidate> candidates;
    for (CString const& path : paths) {
        if (candidates.size() == kMaxCandidates)
            break;
        CVolume const volume(CVolEntry(path, kURLUnknown));
        if (!volume.IsRemote() && volume.IsOnline() && !volume.IsReadOnly())
            candidates.push_back({volume, volume.FreeSpace()});
    }
    return candidates;
}

// Which candidate each swap file goes on, in the order the files are made.
// The candidates are taken by free space, largest first (equal ones keep
// their order). A first pass gives a volume one file for every 64 GiB taken
// from its noted free space while more than 64 GiB is left; a second pass
// gives every volume one more. So a volume with F bytes free gets up to
// ceil(F / 64 GiB) files, and the volumes with most room come first.
std::vector<unsigned> PlanSwapFiles(std::vector<Candidate> const& candidates)
{
    std::vector<unsigned> order(candidates.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) {
        return candidates[a].freeSpace > candidates[b].freeSpace;
    });
    std::vector<unsigned> files;
    for (unsigned index : order) {
        unsigned long free = candidates[index].freeSpace;
        while (files.size() < CVirtualHeap::kMaxSwapFiles && free > CVirtualHeap::kSwapMaximum) {
            free -= CVirtualHeap::kSwapMaximum;
            files.push_back(index);
        }
    }
    for (unsigned index : order) {
        if (files.size() < CVirtualHeap::kMaxSwapFiles)
            files.push_back(index);
    }
    return files;
}

// The current event time in sixtieths of a second, rounded.
std::uint32_t CurrentTicks()
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(RoundF(plat::loop::Clock::now() * 60.0)));
}

// "<process id>_<ticks>_DVM_": swap file k is this name followed by k.
std::string SwapBaseName()
{
    return std::to_string(getpid()) + "_" + std::to_string(CurrentTicks()) + "_DVM_";
}

CString SwapName(std::string const& base, unsigned int index)
{
    return CString((base + std::to_string(index)).c_str());
}

// Every swap file is at its maximum, or its volume has no more than its
// reserve and one slot free.
[[noreturn]] void ThrowNoMoreTiles()
{
    throw CError("$$$/Dravon/VirtualHeap/AcquireTileError=No more virtual tiles can be allocated.", false, true);
}

} // namespace

CVirtualHeap::CVirtualHeap()
    : mMaximum(std::max(static_cast<unsigned long>(RoundF(GetPhysicalRAM() / 2.0)), kMinimumMaximum))
{
}

CVirtualHeap::~CVirtualHeap()
{
    try {
        Dispose();
    } catch (...) {
    }
}

// The holder deletes the heap at shutdown (CService::DisposeAll) and at
// process exit; the heap's destructor disposes of it, swallowing errors.
CVirtualHeap* CVirtualHeap::Get(bool create)
{
    static CServiceT<CVirtualHeap> holder;
    return holder.Get(create);
}

void CVirtualHeap::InitSwap(std::list<CString>* paths)
{
    if (mSwapSetUp)
        return;
    try {
        std::string const base = SwapBaseName();
        std::vector<Candidate> const candidates = paths ? PathCandidates(*paths) : MountedCandidates();
        mSwaps.reserve(kMaxSwapFiles);
        if (candidates.empty()) {
            mSwaps.push_back(
                std::make_unique<CVirtualSwap>(std::nullopt, SwapName(base, 0), kSwapReserve, kSwapMaximum, 0));
        } else {
            for (unsigned volume : PlanSwapFiles(candidates)) {
                unsigned const index = static_cast<unsigned>(mSwaps.size());
                mSwaps.push_back(std::make_unique<CVirtualSwap>(candidates[volume].volume, SwapName(base, index),
                                                                kSwapReserve, kSwapMaximum, index));
            }
        }
    } catch (...) {
        mSwaps.clear();
        throw;
    }
    mSwapSetUp = true;
}

void CVirtualHeap::EnsureSwap()
{
    if (!mSwapSetUp)
        InitSwap(nullptr);
}

void CVirtualHeap::SetVirtualMaximum(unsigned long maximum)
{
    mMaximum = maximum;
    if (mResident > maximum)
        DisposeVirtualBytes(mResident - maximum);
}

void CVirtualHeap::MemoryNeeded(unsigned long bytes)
{
    DisposeVirtualBytes(bytes + std::max(std::min(bytes / 16, 65536ul), 4096ul));
}

unsigned long CVirtualHeap::DisposeVirtualBytes(unsigned long bytes)
{
    if (bytes == 0)
        return 0;
    if (mFreeBlockBytes < bytes)
        FreeVirtualBytes(bytes - mFreeBlockBytes);
    return DeleteVirtualBytes(bytes);
}

// Unloading writes, and a write may allocate; an allocation that fails there
// asks for memory again. That inner request finds nothing to unload rather
// than walking the list the outer walk is changing.
unsigned long CVirtualHeap::FreeVirtualBytes(unsigned long bytes)
{
    if (mUnloading)
        return 0;
    mUnloading = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } const done{mUnloading};
    unsigned long freed = 0;
    for (CVirtualBlock* block = mInUse.First(); block && freed < bytes;) {
        CVirtualBlock* const next = block->Next();
        CVirtualTile* const tile = block->mTile;
        if (tile->IsUnloadable()) {
            unsigned long const size = block->GetBytes();
            tile->Unload();
            freed += size;
        }
        block = next;
    }
    return freed;
}

unsigned long CVirtualHeap::DeleteVirtualBytes(unsigned long bytes)
{
    unsigned long deleted = 0;
    for (unsigned c = 0; c < kClassCount && deleted < bytes; ++c) {
        while (deleted < bytes && mFreeBlocks[c].First()) {
            CVirtualBlock* const block = mFreeBlocks[c].First();
            mFreeBlocks[c].Remove(block);
            unsigned long const size = block->GetBytes();
            delete block;
            mResident -= size;
            mFreeBlockBytes -= size;
            deleted += size;
        }
    }
    return deleted;
}

unsigned char CVirtualHeap::MinPackSize(unsigned char sizeClass)
{
    return sizeClass >= 6 ? static_cast<unsigned char>(sizeClass - 6) : 0;
}

void CVirtualHeap::CutTiles(unsigned char slotClass, unsigned int count)
{
    TileList& list = mFreeTiles[slotClass];
    for (auto const& swap : mSwaps) {
        if (list.count >= count)
            break;
        CVirtualTile* first = nullptr;
        CVirtualTile* last = nullptr;
        unsigned int const made = swap->AllocateTiles(slotClass, count - list.count, first, last);
        if (made == 0)
            continue;
        if (list.tail)
            list.tail->mNext = first;
        else
            list.head = first;
        list.tail = last;
        list.count += made;
    }
}

CVirtualTile* CVirtualHeap::AcquireTile(unsigned char dataClass, unsigned char slotClass, unsigned int count)
{
    EnsureSwap();
    TileList& list = mFreeTiles[slotClass];
    if (!list.head) {
        // Small slots are cut 64 KiB worth at a time, so the file grows once
        // for many of them.
        unsigned int const batch = slotClass < 8 ? 1u << (8 - slotClass) : 1u;
        CutTiles(slotClass, std::max(batch, count));
        if (!list.head)
            ThrowNoMoreTiles();
    }
    CVirtualTile* const tile = list.head;
    list.head = tile->mNext;
    if (!list.head)
        list.tail = nullptr;
    --list.count;
    tile->mNext = nullptr;
    tile->SetDataClass(dataClass);
    if (slotClass < dataClass)
        tile->mFlags |= CVirtualTile::kPacked;
    tile->mFlags |= CVirtualTile::kAcquired;
    return tile;
}

unsigned int CVirtualHeap::PreAllocateTiles(unsigned char slotClass, unsigned int count)
{
    EnsureSwap();
    CutTiles(slotClass, count);
    return mFreeTiles[slotClass].count;
}

void CVirtualHeap::ReleaseTile(CVirtualTile* tile)
{
    if (!tile)
        return;
    if (CVirtualBlock* const block = tile->mBlock) {
        mInUse.Remove(block);
        block->mTile = nullptr;
        tile->mBlock = nullptr;
        PutFreeBlock(block);
    }
    tile->mFlags = 0;
    tile->mCheckOuts = 0;
    tile->SetDataClass(tile->GetSlotClass());
    TileList& list = mFreeTiles[tile->GetSlotClass()];
    tile->mNext = list.head;
    list.head = tile;
    if (!list.tail)
        list.tail = tile;
    ++list.count;
}

void CVirtualHeap::AllocateTileBlock(CVirtualTile* tile)
{
    if (tile->mBlock)
        return;
    unsigned char const sizeClass = tile->GetDataClass();
    unsigned long const size = CVirtualBlock::ClassBytes(sizeClass);
    CVirtualBlock* block = TakeFreeBlock(sizeClass);
    if (!block) {
        unsigned long const headroom = mMaximum > mResident ? mMaximum - mResident : 0;
        unsigned long const available = mFreeBlockBytes + headroom;
        if (size > available) {
            FreeVirtualBytes(size - available);
            block = TakeFreeBlock(sizeClass);
        }
        if (!block) {
            if (size > headroom)
                DeleteVirtualBytes(size - headroom);
            block = NewBlock(sizeClass);
        }
    }
    mInUse.PushBack(block);
    block->mTile = tile;
    tile->mBlock = block;
}

// A new block, counted as resident. When memory for it cannot be had, the
// heap gives back that much and, holding more than 16 MiB, lowers its
// maximum to 95 % of what it holds, then tries once more.
CVirtualBlock* CVirtualHeap::NewBlock(unsigned char sizeClass)
{
    unsigned long const size = CVirtualBlock::ClassBytes(sizeClass);
    CVirtualBlock* block = nullptr;
    try {
        block = new CVirtualBlock(sizeClass);
    } catch (CSystemError const&) {
        DisposeVirtualBytes(size);
        if (mResident > kMinimumMaximum) {
            auto const cut = static_cast<unsigned long>(RoundF(mResident * 0.05));
            mMaximum = mResident - cut;
            DisposeVirtualBytes(cut);
        }
        block = new CVirtualBlock(sizeClass);
    }
    mResident += size;
    return block;
}

void CVirtualHeap::FreeTileBlock(CVirtualTile* tile)
{
    CVirtualBlock* const block = tile->mBlock;
    if (!block)
        return;
    mInUse.Remove(block);
    block->mTile = nullptr;
    tile->mBlock = nullptr;
    PutFreeBlock(block);
}

void CVirtualHeap::TouchTileBlock(CVirtualTile* tile)
{
    if (CVirtualBlock* const block = tile->mBlock) {
        mInUse.Remove(block);
        mInUse.PushBack(block);
    }
}

void CVirtualHeap::GetSwapIndexInfo(std::uint32_t location, CFilePort*& port, unsigned long& offset)
{
    EnsureSwap();
    unsigned int const index = location >> 28;
    if (index >= mSwaps.size())
        throw CSystemError(kParamErr);
    port = &mSwaps[index]->Port();
    offset = static_cast<unsigned long>(location & 0x0FFFFFFF) << 8;
}

void CVirtualHeap::AddData(CVirtualData* data)
{
    EnsureSwap();
    mData.PushBack(data);
}

void CVirtualHeap::RemoveData(CVirtualData* data)
{
    mData.Remove(data);
}

void CVirtualHeap::Dispose()
{
    for (unsigned c = 0; c < kClassCount; ++c) {
        while (CVirtualBlock* const block = mFreeBlocks[c].First()) {
            mFreeBlocks[c].Remove(block);
            delete block;
        }
    }
    while (CVirtualBlock* const block = mInUse.First()) {
        mInUse.Remove(block);
        if (block->mTile)
            block->mTile->mBlock = nullptr;
        delete block;
    }
    mResident = mFreeBlockBytes = 0;
    while (CVirtualData* const data = mData.First()) {
        mData.Remove(data);
        data->Detach();
    }
    for (TileList& list : mFreeTiles) {
        while (CVirtualTile* const tile = list.head) {
            list.head = tile->mNext;
            delete tile;
        }
        list = {};
    }
    mSwapSetUp = false;
    // The files go last to first; each one's failure is kept until the
    // others are gone.
    std::exception_ptr failure;
    while (!mSwaps.empty()) {
        try {
            mSwaps.back()->Dispose();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        mSwaps.pop_back();
    }
    if (failure)
        std::rethrow_exception(failure);
}

std::vector<CVirtualTile*> CVirtualHeap::GetResidentTiles() const
{
    std::vector<CVirtualTile*> tiles;
    for (CVirtualBlock* block = mInUse.First(); block; block = block->Next())
        tiles.push_back(block->mTile);
    return tiles;
}

CVirtualBlock* CVirtualHeap::TakeFreeBlock(unsigned char sizeClass)
{
    CVirtualBlock* const block = mFreeBlocks[sizeClass].First();
    if (block) {
        mFreeBlocks[sizeClass].Remove(block);
        mFreeBlockBytes -= block->GetBytes();
    }
    return block;
}

void CVirtualHeap::PutFreeBlock(CVirtualBlock* block)
{
    mFreeBlocks[block->GetClass()].PushFront(block);
    mFreeBlockBytes += block->GetBytes();
}

} // namespace Dravon
