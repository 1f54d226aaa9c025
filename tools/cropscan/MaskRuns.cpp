/*
 * Gathers a plane's non-zero samples into runs, row after row.
 */
#include "MaskRuns.h"

namespace cropscan {

RunRows FromPlane(std::uint8_t const* plane, std::int32_t width, std::int32_t height)
{
    RunRows rows;
    rows.start.reserve(std::size_t(height) + 1);
    rows.start.push_back(0);
    for (std::int32_t y = 0; y < height; ++y) {
        EachRunInRow(plane + std::size_t(y) * std::size_t(width), width, [&](Run run) { rows.runs.push_back(run); });
        // A row without runs still adds its entry, or later rows' bounds would shift.
        rows.EndRow();
    }
    return rows;
}

} // namespace cropscan
