#pragma once

#include <array>
#include <initializer_list>
#include <string>

#include "plat/gfx/Geometry.h"

// How the recording writes numbers and shapes: numbers in their shortest form
// to six significant digits, never in the process locale; a quadrilateral
// that lies along the axes as "x y w h" (its top-left corner in raster
// coordinates and its size), any other as "quad" and its four corners.
namespace plat::gfx::logtext {

std::string Num(double value);
// The numbers separated by blanks.
std::string Nums(std::initializer_list<double> values);
std::string Quad(std::array<Point, 4> const& corners);

} // namespace plat::gfx::logtext
