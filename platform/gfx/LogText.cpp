/*
 * Formats numbers and four-cornered shapes as text: Quad picks the rectangle or corner form and
 * passes its values to Nums, which joins what Num makes of each.
 */
#include "gfx/LogText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace plat::gfx::logtext {

std::string Num(double value)
{
    // Noise from transforms (1e-15) and negative zero read as 0.
    if (std::fabs(value) < 5e-10)
        value = 0.0;
    char buffer[32];
    // Six digits with sign and exponent fit the buffer easily; 1234567 becomes "1.23457e+06". No
    // terminator is written, so the string is cut at result.ptr.
    auto const result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

std::string Nums(std::initializer_list<double> values)
{
    std::string text;
    for (double v : values) {
        if (!text.empty())
            text += ' ';
        text += Num(v);
    }
    return text;
}

std::string Quad(std::array<Point, 4> const& corners)
{
    // Corners in path order: consecutive corners share x or y alternately.
    auto same = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
    // Two cases, since the first side may run along x or, after a quarter turn, along y.
    bool const alongAxes =
        (same(corners[0].y, corners[1].y) && same(corners[1].x, corners[2].x) && same(corners[2].y, corners[3].y)
         && same(corners[3].x, corners[0].x))
        || (same(corners[0].x, corners[1].x) && same(corners[1].y, corners[2].y) && same(corners[2].x, corners[3].x)
            && same(corners[3].y, corners[0].y));
    if (alongAxes) {
        // Corners 0 and 2 are opposite, so min and max undo any flip: (10, 20) and (4, 5) give "4
        // 5 6 15".
        double const left = std::min(corners[0].x, corners[2].x), right = std::max(corners[0].x, corners[2].x);
        double const top = std::min(corners[0].y, corners[2].y), bottom = std::max(corners[0].y, corners[2].y);
        return Nums({ left, top, right - left, bottom - top });
    }
    return "quad " + Nums({ corners[0].x, corners[0].y, corners[1].x, corners[1].y, corners[2].x, corners[2].y,
                            corners[3].x, corners[3].y });
}

} // namespace plat::gfx::logtext
