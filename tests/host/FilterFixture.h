#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "core/CService.h"
#include "host/ScriptedFilter.h"
#include "testhost/FilterHost.h"

namespace Dravon::test {

// A filter object outside any host call, given the stand-in host's record
// as a dispatch would give it (Attach), over a document the test builds.
class FilterRecordTest : public testing::Test {
protected:
    ~FilterRecordTest() override { CService::DisposeAll(); }

    // The document as the record describes it, and the record to the filter.
    void Attach()
    {
        host.Publish();
        filter.DispatchContinue(&host.Record(), nullptr);
    }

    // A channel of the bounds whose sample at (x, y) is `value` + x + 16 y.
    static testhost::HostChannel Channel(std::string name, VRect bounds, int depth, std::uint32_t value,
                                         bool target = false)
    {
        testhost::HostChannel channel = testhost::HostChannel::Make(
            std::move(name), bounds, depth, [value](std::int32_t x, std::int32_t y) { return value + x + 16 * y; });
        channel.target = target;
        return channel;
    }
    // A channel of one value.
    static testhost::HostChannel Solid(std::string name, VRect bounds, int depth, std::uint32_t value,
                                       bool target = false)
    {
        testhost::HostChannel channel = testhost::HostChannel::Make(
            std::move(name), bounds, depth, [value](std::int32_t, std::int32_t) { return value; });
        channel.target = target;
        return channel;
    }
    // A layer of `planes` composite channels named name.0, name.1 ... each
    // channel p counting from 40 p; with a transparency (name.a, solid
    // `alpha`) when `alpha` is not negative.
    static testhost::HostLayer Layer(std::string const& name, VRect bounds, int depth, int planes, long alpha = -1,
                                     bool target = true)
    {
        testhost::HostLayer layer;
        layer.name = name;
        for (int p = 0; p < planes; ++p)
            layer.composite.push_back(
                Channel(name + "." + std::to_string(p), bounds, depth, std::uint32_t(40 * p), target));
        if (alpha >= 0)
            layer.transparency = Solid(name + ".a", bounds, depth, std::uint32_t(alpha), target);
        return layer;
    }

    testhost::FilterHost host {ScriptedFilterEntry};
    ScriptedFilter filter;
};

} // namespace Dravon::test
