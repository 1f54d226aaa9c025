#pragma once

#include <optional>

#include "plat/gfx/GraphicsContext.h"

namespace plat::gfx {
class Context;
}

namespace Dravon {

class CSystemPort;

// Prepares a port's platform context for one drawing call and puts it back
// afterwards:
//
//   save the context's state, make its graphics object current
//   translate so that user space is the port's drawing space:
//       dx = -origin.x - tx / |a|,  dy = ty / |d| - h - origin.y
//       (a, d, tx, ty of the current transform; h the port rectangle's height)
//   clip to the boxes of the port's clip region
//   ... the call draws ...
//   restore the state, put the previous graphics object back
//
// Without a platform context, or with an empty clip (which means draw
// nothing, never everything), nothing is prepared and GetContext is null:
// the call draws nothing.
class CTemporaryClipContext {
public:
    CTemporaryClipContext() = default;
    explicit CTemporaryClipContext(CSystemPort const& port) { InitializeWithClip(port); }
    ~CTemporaryClipContext();
    CTemporaryClipContext(CTemporaryClipContext const&) = delete;
    CTemporaryClipContext& operator=(CTemporaryClipContext const&) = delete;

    // Prepares the port's context; whether the call may draw. Once only.
    bool InitializeWithClip(CSystemPort const& port);
    plat::gfx::Context* GetContext() const;

private:
    plat::gfx::Ref<plat::gfx::GraphicsContext> mOSPort;
    std::optional<plat::gfx::ScopedCurrentContext> mCurrent;
};

} // namespace Dravon
