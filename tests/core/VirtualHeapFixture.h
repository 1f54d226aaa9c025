#pragma once

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CService.h"
#include "core/CVirtualAllocator.h"
#include "core/CVirtualBlock.h"
#include "core/CVirtualData.h"
#include "core/CVirtualHeap.h"
#include "core/CVirtualSwap.h"
#include "core/CVirtualTile.h"
#include "plat/fs/Items.h"
#include "plat/fs/SpecialDirectory.h"
#include "plat/testing/FakeVolumes.h"
#include "plat/testing/FileSandbox.h"
#include "plat/testing/Memory.h"

namespace Dravon::testing_support {

constexpr unsigned long kGiB = 1ul << 30;
constexpr unsigned long kMiB = 1ul << 20;

// A virtual heap on fake volumes inside a sandbox: by default one fixed
// volume with 100 GiB free, so swap files land under the sandbox. The heap is
// shut down before the volumes and the sandbox go.
class VirtualHeapTest : public testing::Test {
protected:
    VirtualHeapTest() { UseVolumes({Volume("volume", 100 * kGiB)}); }
    ~VirtualHeapTest() override
    {
        ShutDown();
        CVirtualBlock::SetAllocator(nullptr);
    }

    // A fixed, online, writable volume rooted at a new sandbox folder.
    plat::testing::FakeVolume Volume(std::string const& name, unsigned long free)
    {
        plat::testing::FakeVolume volume;
        volume.root = sandbox.path(name);
        plat::fs::createDirectories(volume.root);
        volume.totalBytes = free + kGiB;
        volume.availableBytes = free;
        return volume;
    }

    // A volume unfit for swap files (removable) that holds the temporary
    // directory, where the one swap file goes when no volume is fit.
    plat::testing::FakeVolume TemporaryVolume(unsigned long free)
    {
        plat::testing::FakeVolume volume;
        plat::fs::specialDirectory(plat::fs::SpecialDirectory::Temporary, nullptr, true, volume.root);
        volume.totalBytes = free + kGiB;
        volume.availableBytes = free;
        volume.removable = true;
        return volume;
    }

    void UseVolumes(std::vector<plat::testing::FakeVolume> const& table)
    {
        volumes.reset();
        volumes = std::make_unique<plat::testing::FakeVolumes>(table);
    }

    static CVirtualHeap& Heap() { return *CVirtualHeap::Get(true); }
    static void ShutDown() { CService::DisposeAll(); }

    // Fills the tile's block with `value` and checks it in changed.
    static void Fill(CVirtualData& data, unsigned int index, unsigned char value)
    {
        CVirtualBlock* block = nullptr;
        data.CheckOut(index, block, true);
        std::memset(block->Data(), value, data.GetTileBytes());
        data.CheckIn(index, block, true, true);
    }

    // Whether every byte of the tile holds `value`.
    static bool Holds(CVirtualData& data, unsigned int index, unsigned char value)
    {
        CVirtualBlock* block = nullptr;
        data.CheckOut(index, block, false);
        bool same = true;
        for (unsigned long i = 0; i < data.GetTileBytes(); ++i)
            same = same && block->Data()[i] == value;
        data.CheckIn(index, block, false, false);
        return same;
    }

    // The swap files on disk anywhere in the sandbox.
    std::vector<std::string> SwapFilesOnDisk() const
    {
        std::vector<std::string> found;
        for (auto const& entry : std::filesystem::recursive_directory_iterator(sandbox.root())) {
            if (entry.path().filename().string().find("_DVM_") != std::string::npos)
                found.push_back(entry.path().string());
        }
        return found;
    }

    plat::testing::ScopedMemoryControls memory;
    plat::testing::FileSandbox sandbox;
    std::unique_ptr<plat::testing::FakeVolumes> volumes;
};

} // namespace Dravon::testing_support
