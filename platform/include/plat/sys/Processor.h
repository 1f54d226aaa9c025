#pragma once

#include <cstddef>
#include <cstdint>

// The processor and the machine as the system sees them: the processor's
// identification instruction and extended control register, and named system
// values (counts, cache sizes, frequency, model name).
//
// Under test the processor's answers come from a table
// (plat/testing/Processor.h), so feature tests run against any processor;
// named values can be replaced one by one, or read from a fake tree of the
// system's files.
namespace plat::sys {

struct CpuidRegisters {
    std::uint32_t eax = 0;
    std::uint32_t ebx = 0;
    std::uint32_t ecx = 0;
    std::uint32_t edx = 0;
    friend bool operator==(CpuidRegisters const&, CpuidRegisters const&) = default;
};

// The identification instruction for a leaf and sub-leaf. Off x86-64, and
// for leaves a test table lacks, every register is 0.
CpuidRegisters Cpuid(std::uint32_t leaf, std::uint32_t subleaf);

// An extended control register (0: the state the operating system saves).
// Callers ask only when leaf 1 reports that the operating system saves
// extended state; elsewhere the answer is 0.
std::uint64_t ExtendedControlRegister(std::uint32_t index);

// A named system value, called as the desktop platform's by-name query:
// with `value` null, `*size` receives the value's size; otherwise the value
// is copied when `*size` holds it, and `*size` receives its size. Answers 0
// on success, -1 when the name is unknown or the value absent (errno
// ENOENT) or the buffer too small (ENOMEM).
//
// Values, read on Linux from /proc/cpuinfo and /sys/devices:
//   "hw.cpufrequency"            8 bytes, hertz (cpufreq's base or maximum
//                                frequency, else cpuinfo's "cpu MHz")
//   "hw.physicalcpu"             4 bytes, distinct cores
//   "hw.logicalcpu"              4 bytes, online processors
//   "hw.l2cachesize"             4 bytes, the first processor's level-2
//                                data or unified cache
//   "hw.cachelinesize"           4 bytes, its first cache's line size, else
//                                cpuinfo's "cache_alignment"
//   "machdep.cpu.brand_string"   the model name, zero-terminated
//   "hw.nperflevels"             4 bytes, the kinds of core of a hybrid
//                                processor (performance cores first)
//   "hw.perflevelN.physicalcpu"  4 bytes, distinct cores of kind N
// Integers are in the machine's byte order. A value whose source is missing
// is absent.
int SystemValueByName(char const* name, void* value, std::size_t* size);

} // namespace plat::sys
