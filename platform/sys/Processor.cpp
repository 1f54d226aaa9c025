/*
 * Answers CPUID and extended control register queries, from the processor itself or from a table
 * installed through plat::testing. While a table is set it replaces the machine entirely: what it
 * lacks is answered with a default and not passed on to the hardware. A mutex guards the table, so
 * it can be swapped while other threads ask.
 */
#include "plat/sys/Processor.h"

#include <mutex>
#include <optional>

#include "plat/testing/Processor.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace plat::sys {
namespace {

struct ProbeState {
    std::mutex mutex;
    std::optional<testing::ProcessorTable> table;
};

ProbeState& TheProbe()
{
    static ProbeState state;
    return state;
}

CpuidRegisters MachineCpuid(std::uint32_t leaf, std::uint32_t subleaf)
{
    // Builds for other architectures return these registers as constructed.
    CpuidRegisters r;
#if defined(__x86_64__)
    __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
#endif
    return r;
}

std::uint64_t MachineExtendedControlRegister(std::uint32_t index)
{
#if defined(__x86_64__)
    // The instruction faults unless the operating system enabled it.
    constexpr std::uint32_t kOSXSAVE = 1u << 27;
    if ((MachineCpuid(1, 0).ecx & kOSXSAVE) == 0)
        return 0;
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    // The register's index goes in through ecx and its value comes back split over edx and eax.
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(index));
    return (std::uint64_t(high) << 32) | low;
#else
    return 0;
#endif
}

} // namespace

CpuidRegisters Cpuid(std::uint32_t leaf, std::uint32_t subleaf)
{
    {
        // The inner block ends the lock before the machine is queried.
        ProbeState& probe = TheProbe();
        std::lock_guard lock(probe.mutex);
        if (probe.table) {
            auto const found = probe.table->leaves.find({leaf, subleaf});
            return found == probe.table->leaves.end() ? CpuidRegisters{} : found->second;
        }
    }
    return MachineCpuid(leaf, subleaf);
}

std::uint64_t ExtendedControlRegister(std::uint32_t index)
{
    {
        ProbeState& probe = TheProbe();
        std::lock_guard lock(probe.mutex);
        // A table describes register 0 alone; other indexes read as 0.
        if (probe.table)
            return index == 0 ? probe.table->xcr0 : 0;
    }
    return MachineExtendedControlRegister(index);
}

} // namespace plat::sys

namespace plat::testing {

void SetProcessorTable(std::optional<ProcessorTable> table)
{
    sys::ProbeState& probe = sys::TheProbe();
    std::lock_guard lock(probe.mutex);
    probe.table = std::move(table);
}

} // namespace plat::testing
