// Region operations from arbitrary bytes.
//
// [mode][script...]. Mode bit 1 clear: a sequence of CRegion operations run
// side by side with the pixel model of the tests (mode bit 0 set: with
// coordinates over the whole 32-bit range, checked for the banded form and
// the set algebra instead of the model). Mode bit 1 set: [top: 4 bytes] and
// points of 5 bytes (x: 4 bytes, y - top: 1 byte), a polygon scan-converted
// by both rules; x takes any value, y stays within 64 rows so that the scan
// stays short, and the result must be banded with every box inside the
// polygon's extent.
//
// A script reads at most kLongestScript bytes (some sixty steps) and a
// polygon has at most 24 points: longer inputs take no new paths, only time.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/CPointL.h"
#include "graphics/BRVRegion.h"
#include "graphics/RegionScript.h"
#include "FuzzCheck.h"

namespace {

constexpr std::size_t kLongestScript = 640;

void Polygon(std::uint8_t const* data, std::size_t size)
{
    RegionScript::Reader reader(data, size);
    std::vector<Dravon::CPointL> points;
    int const top = reader.Any();
    while (!reader.AtEnd() && points.size() < 24) {
        int const x = reader.Any();
        int const y = int(std::clamp<std::int64_t>(std::int64_t(top) + reader.In(0, 64), INT32_MIN, INT32_MAX));
        points.emplace_back(x, y);
    }
    for (int rule : { kBRVEvenOddRule, kBRVWindingRule }) {
        BRVRegion* const region = BRVPolygonRegion(points.data(), int(points.size()), rule);
        Check(region != nullptr);
        Check(BRVCheckInvariants(region, false) == nullptr);
        Check(region->capacity >= 1);
        if (region->count > 0) {
            auto const [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                                          [](auto const& a, auto const& b) { return a.x < b.x; });
            auto const [minY, maxY] = std::minmax_element(points.begin(), points.end(),
                                                          [](auto const& a, auto const& b) { return a.y < b.y; });
            Check(region->bounds.x1 >= minX->x && region->bounds.x2 <= maxX->x);
            Check(region->bounds.y1 >= minY->y && region->bounds.y2 <= maxY->y);
        }
        BRVDestroyRegion(region);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 2) {
        Polygon(data + 1, size - 1);
        return 0;
    }
    std::string const failure = RegionScript::RunScript(data, std::min(size, kLongestScript));
    if (!failure.empty()) {
        std::fputs(failure.c_str(), stderr);
        Check(false);
    }
    return 0;
}
