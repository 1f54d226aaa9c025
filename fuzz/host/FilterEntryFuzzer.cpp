// The filter dispatcher through host call sequences the fuzzer chooses:
// any order of the selectors (About in the middle of a sequence, Continue
// and Finish without one, unknown numbers), hooks that answer true or false
// or throw the host's error codes, a quiet cancel or a reported error,
// hooks that take blocks from the virtual heap, any space budget, and a
// host that has the buffer suite or not, or refuses its buffers.
//
// After every call the dispatcher must hold an object (and the framework)
// exactly while a sequence is live; Continue and Finish without an object
// and unknown selectors must answer 0; every block from the host's buffer
// suite must be back by the time the sequence ends; and a budget split
// must leave each part within its floor.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "FuzzCheck.h"
#include "ScratchInMemory.h"
#include "core/CException.h"
#include "core/CService.h"
#include "core/CVirtualBlock.h"
#include "core/CVirtualData.h"
#include "host/CImagrixError.h"
#include "host/ScriptedFilter.h"
#include "plat/fs/Items.h"
#include "plat/fs/SpecialDirectory.h"
#include "plat/testing/Alert.h"
#include "plat/testing/FakeVolumes.h"
#include "plat/testing/FileSandbox.h"
#include "testhost/FilterHost.h"

namespace {

using Dravon::CImagrixFilter;
using Dravon::test::ScriptedFilter;

// Swap files, should the heap make any, go to a sandbox on a fake volume.
struct Sandbox {
    Sandbox()
    {
        plat::testing::FakeVolume volume;
        volume.root = sandbox.path("volume");
        plat::fs::createDirectories(volume.root);
        volume.totalBytes = std::uint64_t(101) << 30;
        volume.availableBytes = std::uint64_t(100) << 30;
        volumes = std::make_unique<plat::testing::FakeVolumes>(std::vector<plat::testing::FakeVolume> {volume});
    }
    plat::testing::FileSandbox sandbox;
    std::unique_ptr<plat::testing::FakeVolumes> volumes;
};

// What a hook does, chosen when it runs.
bool Hook(FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange(0, 9)) {
    case 0: return false;
    case 1: throw Dravon::CImagrixError(input.ConsumeIntegralInRange<short>(-200, 200));
    case 2: throw Dravon::CAbort(true, false);
    case 3: throw Dravon::CError("$$$/Fuzz/Error=A filter failed.", false, true);
    case 4: throw std::bad_alloc();
    case 5:
    case 6: {
        // A tile of the heap, made and dropped; its block stays with the
        // heap until the heap goes.
        Dravon::CVirtualData data(1, input.ConsumeIntegralInRange<unsigned char>(0, 8), false, true);
        Dravon::CVirtualBlock* block = nullptr;
        data.CheckOut(0, block, true);
        std::memset(block->Data(), 0x5A, data.GetTileBytes());
        data.CheckIn(0, block, true, true);
        return true;
    }
    default: return true;
    }
}

// The host's budget after a split, the heap's blocks coming from the
// host's buffer suite: all of it the plug-in's part, which is half the
// budget within the floor of min(half, 512 KiB) for each part.
void CheckSplit(std::uint32_t total, FilterRecord const& record)
{
    std::uint32_t const floor = std::min(total / 2, 0x80000u);
    std::uint32_t buffers = total / 2;
    std::uint32_t plugin = total - buffers;
    buffers = buffers < floor ? floor : std::min(total - floor, buffers);
    plugin = plugin < floor ? floor : std::min(total - buffers, plugin);
    Check(record.bufferSpace == 0);
    Check(static_cast<std::uint32_t>(record.maxSpace) == plugin);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    fuzz_scratch::UseMemory();
    static Sandbox const sandbox;
    FuzzedDataProvider input(data, size);
    plat::testing::AlertRecorder alerts;
    Dravon::test::gFilterLog.clear();
    {
        bool const factoryGivesNone = input.ConsumeIntegralInRange(0, 15) == 0;
        testhost::FilterHost host(factoryGivesNone ? Dravon::test::NoFilterEntry : Dravon::test::ScriptedFilterEntry);
        host.SetImage(kImageModeRGBColor, 4, 4, 8);
        if (input.ConsumeBool())
            host.Services().Withhold(kBufferSuite, kBufferSuiteVersion);
        if (input.ConsumeBool())
            host.Services().SetSuiteBufferBudget(input.ConsumeIntegralInRange<std::uint64_t>(0, 1 << 20));
        if (input.ConsumeBool())
            host.Services().FailSuiteBuffer(input.ConsumeIntegralInRange(1, 3));

        Dravon::test::gFilterScript = [&input](ScriptedFilter& f) {
            auto const hook = [&input] { return Hook(input); };
            f.parameters = hook;
            f.prepare = hook;
            f.start = hook;
            f.carryOn = hook;
            f.finish = [&input] { Hook(input); };
            f.about = [&input] { Hook(input); };
        };

        bool live = false;
        int const calls = input.ConsumeIntegralInRange(1, 8);
        for (int i = 0; i < calls && input.remaining_bytes() > 0; ++i) {
            short const selector = input.ConsumeIntegralInRange<short>(-1, 7);
            std::uint32_t const total = input.ConsumeBool() ? input.ConsumeIntegral<std::uint32_t>()
                                                            : input.ConsumeIntegralInRange<std::uint32_t>(0, 1 << 21);
            host.Record().maxSpace = static_cast<std::int32_t>(total);
            short const result = host.Call(selector);
            switch (selector) {
            case kFilterSelectorParameters:
            case kFilterSelectorPrepare:
            case kFilterSelectorStart:
                Check(!factoryGivesNone || result == 1);
                live = result == 0;
                if (selector == kFilterSelectorPrepare && result == 0)
                    CheckSplit(total, host.Record());
                break;
            case kFilterSelectorContinue:
                Check(live || result == 0);
                break;
            case kFilterSelectorFinish:
                Check(live || result == 0);
                live = false;
                break;
            case kFilterSelectorAbout:
                break;
            default:
                Check(result == 0);
                break;
            }
            Check((CImagrixFilter::Get() != nullptr) == live);
            Check((Dravon::CService::gStack != nullptr) == live);
            if (!live)
                Check(host.Services().LiveSuiteBuffers() == 0);
        }
        host.Call(kFilterSelectorFinish);
        Check(CImagrixFilter::Get() == nullptr);
        Check(host.Services().LiveSuiteBuffers() == 0);
        Dravon::test::gFilterScript = nullptr;
    }
    return 0;
}
