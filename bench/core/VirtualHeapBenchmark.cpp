// Swap traffic of the virtual heap against plain sequential file writes and
// reads of the same size, in one run. The heap's working set is twice its
// maximum and is swept in order, so every check-out reads its tile back from
// the swap file and makes room by writing the least recently used one: one
// sweep moves the working set once in each direction.
//
// Files go in $TMPDIR (else /tmp). Run: build/release/bench/core_bench

#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "core/CString.h"
#include "core/CVirtualBlock.h"
#include "core/CVirtualData.h"
#include "core/CVirtualHeap.h"
#include "core/Framework.h"
#include "plat/fs/Posix.h"

namespace {

using namespace Dravon;

constexpr unsigned long kMaximum = 64ul << 20;
constexpr unsigned long kWorkingSet = 2 * kMaximum;

std::string ScratchDirectory()
{
    char const* directory = std::getenv("TMPDIR");
    return directory && directory[0] == '/' ? directory : "/tmp";
}

void SweepTiles(CVirtualData& data, unsigned char value)
{
    for (unsigned int i = 0; i < data.GetTileCount(); ++i) {
        CVirtualBlock* block = nullptr;
        data.CheckOut(i, block, true);
        block->Data()[0] = value;
        data.CheckIn(i, block, true, true);
    }
}

void BM_SwapTraffic(benchmark::State& state)
{
    auto const sizeClass = static_cast<unsigned char>(state.range(0));
    CVirtualHeap& heap = *CVirtualHeap::Get(true);
    std::list<CString> scratch = {CString(ScratchDirectory().c_str())};
    heap.InitSwap(&scratch);
    heap.SetVirtualMaximum(kMaximum);
    {
        CVirtualData data(static_cast<unsigned int>(kWorkingSet / CVirtualBlock::ClassBytes(sizeClass)), sizeClass,
                          false, true);
        // Every tile once in the swap file before timing starts.
        SweepTiles(data, 0);
        SweepTiles(data, 0);
        unsigned char value = 1;
        for (auto _ : state)
            SweepTiles(data, value++);
    }
    DravonDispose();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 2 * kWorkingSet));
}

// A file of the working set's size, written or read in tile-sized pieces.
class PlainFile {
public:
    explicit PlainFile(unsigned long piece)
        : mPath(ScratchDirectory() + "/plain_" + std::to_string(getpid()) + ".bench"), mPiece(piece, 1)
    {
        mFd = plat::fs::posix::open(mPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    ~PlainFile()
    {
        plat::fs::posix::close(mFd);
        unlink(mPath.c_str());
    }

    bool IsOpen() const { return mFd >= 0; }

    // The whole file in order, written or read; false when a call fails.
    bool Sweep(bool write)
    {
        plat::fs::posix::lseek(mFd, 0, SEEK_SET);
        for (unsigned long done = 0; done < kWorkingSet; done += mPiece.size()) {
            ssize_t const moved = write ? plat::fs::posix::writeFully(mFd, mPiece.data(), mPiece.size())
                                        : plat::fs::posix::readFully(mFd, mPiece.data(), mPiece.size());
            if (moved != static_cast<ssize_t>(mPiece.size()))
                return false;
        }
        return true;
    }

private:
    std::string mPath;
    std::vector<unsigned char> mPiece;
    int mFd = -1;
};

void BM_PlainFileWrite(benchmark::State& state)
{
    PlainFile file(CVirtualBlock::ClassBytes(static_cast<unsigned char>(state.range(0))));
    if (!file.IsOpen())
        return state.SkipWithError("cannot open the file");
    for (auto _ : state) {
        if (!file.Sweep(true))
            return state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kWorkingSet));
}

void BM_PlainFileRead(benchmark::State& state)
{
    PlainFile file(CVirtualBlock::ClassBytes(static_cast<unsigned char>(state.range(0))));
    if (!file.IsOpen() || !file.Sweep(true))
        return state.SkipWithError("cannot make the file");
    for (auto _ : state) {
        if (!file.Sweep(false))
            return state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kWorkingSet));
}

// Tiles of 64 KiB (class 8) and 1 MiB (class 12).
BENCHMARK(BM_SwapTraffic)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFileWrite)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFileRead)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);

} // namespace
