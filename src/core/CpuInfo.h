#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Queries about the processor: identification, instruction-set extensions,
// core counts, cache and frequency.
//
// The x86 queries answer from one probe of the processor, taken once per
// process (ProbeCpuid) and kept in a table:
//
//   leaf 0            highest leaf, vendor string (EBX, EDX, ECX)
//   leaf 1            signature (EAX), feature bits (ECX, EDX)
//   leaf 7, sub 0     extended feature bits (EBX, ECX, EDX)
//   0x80000001        extended feature bits
//   0x80000000        highest extended leaf (kept only with its top bit set)
//   0x80000006 ECX    level-2 cache (only when the extended leaves reach it)
//   XCR0              whether the system saves the AVX and AVX-512 state
//
// A feature counts as enabled only when the processor has it and the system
// saves the registers it uses. The machine's counts, cache sizes, frequency
// and model name are named system values. Queries that compute more than
// one bit test keep their answer for the process.
namespace pelvox::cpuinfo {

// Takes the probe, the first time only; every query calls it.
void ProbeCpuid();

#if defined(__x86_64__)
// The 12-character vendor string, zero-terminated, valid for the process.
char const* GetX86_CpuVendorID();
// 1 for "GenuineIntel", 2 for "AuthenticAMD", 0 for any other vendor.
int GetX86_CpuVendorKind();
int GetX86_CpuStepping();
int GetX86_CpuModel();
int GetX86_CpuFamily();
int GetX86_CpuExtModel();
int GetX86_CpuExtFamily();

bool IsEnabledX86_MMX();
bool IsEnabledX86_SSE();
bool IsEnabledX86_SSE2();
bool IsEnabledX86_SSE3();
bool IsEnabledX86_PCLMULQDQ();
bool IsEnabledX86_SSSE3();
bool IsEnabledX86_SSE41();
bool IsEnabledX86_SSE42();
bool IsEnabledX86_AES();
// The processor offers two threads per core and the machine has more
// logical than physical processors.
bool IsEnabledX86_HyperThread();
// Also false on the processor families that split every 256-bit operation
// in two (families 15h and 16h, by signature), where AVX does not pay.
bool IsEnabledX86_AVX();
bool IsEnabledX86_F16C();
bool IsEnabledX86_FMA3();
bool IsEnabledX86_AVX2();
bool IsEnabledX86_BMI12();
bool IsEnabledX86_HLE();
bool IsEnabledX86_ERMSB();
bool IsEnabledX86_RTM();
bool IsEnabledX86_SHA();
bool IsEnabledX86_AVX512F();
bool IsEnabledX86_AVX512DQ();
bool IsEnabledX86_AVX512IFMA();
bool IsEnabledX86_AVX512PF();
bool IsEnabledX86_AVX512ER();
bool IsEnabledX86_AVX512CD();
bool IsEnabledX86_AVX512BW();
bool IsEnabledX86_AVX512VL();
bool IsEnabledX86_AVX512VBMI();
bool IsEnabledX86_AVX512VNNIW4();
bool IsEnabledX86_AVX512FMAPS4();
#endif

// Megahertz, rounded; 0 when the system does not say.
std::uint64_t Get_CpuFrequency();
// 0 when the system does not say.
std::uint32_t Get_CpuNumPhyProcessors();
std::uint32_t Get_CpuNumLogProcessors();
std::uint32_t Get_CpuL2CacheSize();
std::uint32_t Get_CpuL2CacheLineSize();
// "Unknown x64" when the system does not say.
std::string Get_CpuModelName();
// Physical cores per performance level, fastest first (at most 9 levels;
// 0 for a level the system does not count); empty when the machine does
// not tell its levels apart.
std::vector<std::uint32_t> Get_CpuPerformanceClasses();

} // namespace pelvox::cpuinfo
