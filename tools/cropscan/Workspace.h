#pragma once

#include "PlaneImage.h"
#include "ReadBuffers.h"

#include <array>
#include <cstdint>
#include <optional>

namespace cropscan {

// The large planes the analysis works in, kept from one scan to the next by
// whoever analyses scan after scan, so that each scan finds its memory set
// up rather than asking for fresh planes (and, once the heap gives them back
// to the system, taking a fault on each of their pages as it first touches
// them). A plane lent holds whatever the scan before left in it: each step
// writes what it reads. One workspace serves one analysis at a time; two
// analyses at once (on two threads) each take their own.
class Workspace {
public:
    // The planes the analysis borrows, one image each.
    enum class Slot {
        kMeasured, // the deviation, where no channel is lighter, the smoothed channels, the faint deviation
        kEdges,
        kMask,
        kFill,
        kPaper, // where the scan as read is paper in every channel, and halfway to the next
        kSmall, // the scan made smaller
    };

    Workspace() = default;
    Workspace(Workspace const&) = delete;
    Workspace& operator=(Workspace const&) = delete;

    // The image of `slot`, width x height x planes, its samples not set.
    // std::bad_alloc when it cannot be had.
    PlaneImage& Planes(Slot slot, std::int32_t width, std::int32_t height, int planes = 1);
    // The memory a scan's file is read in.
    imagefiles::ReadBuffers& Reading() { return mReading; }

private:
    static constexpr std::size_t kSlots = std::size_t(Slot::kSmall) + 1;
    std::array<std::optional<PlaneImage>, kSlots> mImages;
    imagefiles::ReadBuffers mReading;
};

} // namespace cropscan
