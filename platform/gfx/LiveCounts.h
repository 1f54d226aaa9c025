#pragma once

#include <cstddef>

#include "plat/gfx/Object.h"

namespace plat::gfx {

// Live objects of a kind, for the test controls.
std::size_t LiveObjects(ObjectKind kind);

} // namespace plat::gfx
