#pragma once

// The colours the stand-in's native controls draw in, and the two setters
// they share.

#include <array>

#include "plat/gfx/Context.h"

namespace plat::ui::ink {

using Rgba = std::array<double, 4>;

inline constexpr Rgba kFace { 0.98, 0.98, 0.98, 1 };
inline constexpr Rgba kPressedFace { 0.8, 0.8, 0.8, 1 };
inline constexpr Rgba kBorder { 0.55, 0.55, 0.55, 1 };
inline constexpr Rgba kTitle { 0.1, 0.1, 0.1, 1 };
inline constexpr Rgba kDisabledTitle { 0.6, 0.6, 0.6, 1 };
// The accent: a default button's face, a progress bar's done part.
inline constexpr Rgba kAccent { 0.16, 0.45, 0.9, 1 };

inline void SetFill(gfx::Context& context, Rgba const& c) { context.SetRGBFillColor(c[0], c[1], c[2], c[3]); }
inline void SetStroke(gfx::Context& context, Rgba const& c) { context.SetRGBStrokeColor(c[0], c[1], c[2], c[3]); }

} // namespace plat::ui::ink
