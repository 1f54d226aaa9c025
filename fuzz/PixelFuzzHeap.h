#pragma once

#include <cstdlib>
#include <memory>

#include "core/CService.h"
#include "core/CVirtualHeap.h"
#include "core/CVirtualTile.h"
#include "pixels/CVirtualPixmap.h"
#include "ScratchInMemory.h"
#include "plat/testing/FileSandbox.h"

// What the pixel fuzz targets share: a small virtual heap, so that tiles
// page out to a swap file inside a file sandbox that goes when the process
// ends, and a look at whether any tile stayed checked out.
namespace pixels_fuzz {

inline std::unique_ptr<plat::testing::FileSandbox>& Sandbox()
{
    static std::unique_ptr<plat::testing::FileSandbox> sandbox;
    return sandbox;
}

// A heap of `maximum` bytes whose swap file lies in the sandbox, made on the
// first call.
inline void SetUpSandboxHeap(unsigned long maximum)
{
    if (Sandbox())
        return;
    fuzz_scratch::UseMemory();
    Sandbox() = std::make_unique<plat::testing::FileSandbox>();
    Dravon::CVirtualHeap::Get(true)->SetVirtualMaximum(maximum);
    std::atexit([] {
        Dravon::CService::DisposeAll();
        Sandbox().reset();
    });
}

// Whether no tile of a tiled pixmap is checked out; true for any other.
inline bool NothingHeld(Dravon::CPixmap& pixmap)
{
    auto* tiled = dynamic_cast<Dravon::CVirtualPixmap*>(&pixmap);
    if (!tiled)
        return true;
    for (int z = 0; z < tiled->GetPlanes(); ++z)
        for (int y = 0; y < tiled->GetTileRows(); ++y)
            for (int x = 0; x < tiled->GetTileColumns(); ++x)
                if (Dravon::CVirtualTile const* tile = tiled->GetTile(x, y, z); tile && tile->GetCheckOutCount() != 0)
                    return false;
    return true;
}

} // namespace pixels_fuzz
