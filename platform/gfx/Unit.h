#pragma once

namespace plat::gfx {

// A colour component taken into 0...1; not-a-number counts as 0.
inline double ClampUnit(double value) { return value >= 1.0 ? 1.0 : value > 0.0 ? value : 0.0; }

} // namespace plat::gfx
