#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/BRVRegion.h"
#include "plat/testing/Memory.h"

// Region records for tests: owned, built from boxes, read back as box lists.
namespace BRVTesting {

struct Destroy {
    void operator()(BRVRegion* region) const { BRVDestroyRegion(region); }
};
using OwnedRegion = std::unique_ptr<BRVRegion, Destroy>;
using Boxes = std::vector<BRVRegionBox>;

inline OwnedRegion Empty() { return OwnedRegion(BRVCreateRegion()); }

// The union of the boxes, written (x1, x2, y1, y2), in the order given.
inline OwnedRegion Region(std::initializer_list<BRVRegionBox> boxes)
{
    OwnedRegion region = Empty();
    for (BRVRegionBox const& box : boxes) {
        BRVRegionRect const rect { box.x1, box.y1, unsigned(box.x2) - unsigned(box.x1), unsigned(box.y2) - unsigned(box.y1) };
        BRVUnionRectWithRegion(&rect, region.get(), region.get());
    }
    return region;
}

inline Boxes BoxesOf(BRVRegion const* region) { return Boxes(region->boxes, region->boxes + region->count); }

// Runs attempt(fail) with the k-th allocation after its call of fail()
// failing, for k = 1, 2, ... until a run meets no failure, which the attempt
// answers with true. Each run checks what a failure must leave behind.
template <class Attempt>
void ExpectEveryAllocationFailureHandled(Attempt attempt)
{
    plat::testing::ScopedMemoryControls const controls;
    bool completed = false;
    for (unsigned k = 1; !completed && k < 200; ++k) {
        SCOPED_TRACE(testing::Message() << "allocation " << k << " fails");
        completed = attempt([k] { plat::testing::FailAllocation(k); });
        plat::testing::FailAllocation(0);
    }
    EXPECT_TRUE(completed);
}

} // namespace BRVTesting
