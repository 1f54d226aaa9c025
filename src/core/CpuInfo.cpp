/*
 * Answers processor queries from two sources. The x86 ones go through Table, which runs the probe
 * before handing out the shared gTable; call_once makes other threads wait for the first caller,
 * and afterwards the table is only read. The machine's numbers come through SystemValue, which
 * turns a failed read into 0, and are kept in function statics. IsEnabledX86_AVX and
 * IsEnabledX86_AVX512F act as gates for the queries that build on them.
 */
#include "core/CpuInfo.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "plat/sys/Processor.h"

namespace pelvox::cpuinfo {
namespace {

using plat::sys::CpuidRegisters;

struct ProbeTable {
    CpuidRegisters leaf0;
    CpuidRegisters leaf1;
    CpuidRegisters leaf7;
    CpuidRegisters extended1;
    std::uint32_t highestExtended = 0;
    std::uint32_t extended6Ecx = 0;
    bool avxState = false;
    bool avx512State = false;
    // Twelve characters and a terminator: the probe writes bytes 0 to 11, and the zero initialiser
    // leaves byte 12 to end the string.
    char vendor[13] = {};
};

// Read it through Table, which makes sure the probe has run; before that it holds zeros and every
// feature would look absent.
ProbeTable gTable;
std::once_flag gProbed;

ProbeTable const& Table()
{
    ProbeCpuid();
    return gTable;
}

constexpr bool Bit(std::uint32_t value, unsigned bit) { return ((value >> bit) & 1) != 0; }

// Count must stay below 32, as shifting 1u by its full width is undefined. Bits(0x000906EA, 4, 4)
// shifts down to 0x906E and masks with 0xF, giving 0xE.
constexpr unsigned Bits(std::uint32_t value, unsigned first, unsigned count)
{
    return (value >> first) & ((1u << count) - 1);
}

// A system value of exactly sizeof(T) bytes; 0 otherwise.
template <class T>
T SystemValue(char const* name)
{
    std::size_t size = 0;
    // The call without a buffer asks only for the size. A value of another width is refused, so a
    // 4-byte value never half fills a 64-bit T.
    if (plat::sys::SystemValueByName(name, nullptr, &size) != 0 || size != sizeof(T))
        return 0;
    T value = 0;
    if (plat::sys::SystemValueByName(name, &value, &size) != 0)
        return 0;
    return value;
}

} // namespace

void ProbeCpuid()
{
    std::call_once(gProbed, [] {
        // Filled locally and copied to gTable last: if a step threw, call_once would let a later
        // caller probe again, and gTable would not be left half written.
        ProbeTable table;
        table.leaf0 = plat::sys::Cpuid(0, 0);
        table.leaf1 = plat::sys::Cpuid(1, 0);
        table.leaf7 = plat::sys::Cpuid(7, 0);
        table.extended1 = plat::sys::Cpuid(0x80000001, 0);
        std::uint32_t const highest = plat::sys::Cpuid(0x80000000, 0).eax;
        // The 0 kept for an answer without bit 31 also fails the comparison below, so leaf
        // 0x80000006 is not asked for.
        table.highestExtended = Bit(highest, 31) ? highest : 0;
        if (table.highestExtended >= 0x80000006)
            table.extended6Ecx = plat::sys::Cpuid(0x80000006, 0).ecx;
        // The system saves the extended state (OSXSAVE): ask it which parts.
        if (Bit(table.leaf1.ecx, 27)) {
            // On x86, reading XCR0 without OSXSAVE set raises an invalid-opcode fault, so this
            // must stay behind the bit 27 test.
            std::uint64_t const xcr0 = plat::sys::ExtendedControlRegister(0);
            // Bits 1 and 2 are the SSE and AVX state, and AVX-512 adds bits 5 to 7. An XCR0 of
            // 0x07 gives AVX only, since 0x07 & 0xE6 is 0x06; 0xE7 gives both.
            table.avxState = (xcr0 & 0x6) == 0x6;
            table.avx512State = (xcr0 & 0xE6) == 0xE6;
        }
        // The register order matters: EBX, EDX, ECX spell "Genu", "ineI", "ntel".
        std::memcpy(table.vendor + 0, &table.leaf0.ebx, 4);
        std::memcpy(table.vendor + 4, &table.leaf0.edx, 4);
        std::memcpy(table.vendor + 8, &table.leaf0.ecx, 4);
        gTable = table;
    });
}

#if defined(__x86_64__)

char const* GetX86_CpuVendorID() { return Table().vendor; }

int GetX86_CpuVendorKind()
{
    char const* const vendor = GetX86_CpuVendorID();
    if (std::strcmp(vendor, "GenuineIntel") == 0)
        return 1;
    if (std::strcmp(vendor, "AuthenticAMD") == 0)
        return 2;
    return 0;
}

// These five return the raw signature fields, with the extended parts not added in. A signature of
// 0x000906EA gives stepping 10, model 14, family 6, extended model 9 and extended family 0.
int GetX86_CpuStepping() { return static_cast<int>(Bits(Table().leaf1.eax, 0, 4)); }
int GetX86_CpuModel() { return static_cast<int>(Bits(Table().leaf1.eax, 4, 4)); }
int GetX86_CpuFamily() { return static_cast<int>(Bits(Table().leaf1.eax, 8, 4)); }
int GetX86_CpuExtModel() { return static_cast<int>(Bits(Table().leaf1.eax, 16, 4)); }
int GetX86_CpuExtFamily() { return static_cast<int>(Bits(Table().leaf1.eax, 20, 8)); }

bool IsEnabledX86_MMX() { return Bit(Table().leaf1.edx, 23); }
bool IsEnabledX86_SSE() { return Bit(Table().leaf1.edx, 25); }
bool IsEnabledX86_SSE2() { return Bit(Table().leaf1.edx, 26); }
bool IsEnabledX86_SSE3() { return Bit(Table().leaf1.ecx, 0); }
bool IsEnabledX86_PCLMULQDQ() { return Bit(Table().leaf1.ecx, 1); }
bool IsEnabledX86_SSSE3() { return Bit(Table().leaf1.ecx, 9); }
bool IsEnabledX86_SSE41() { return Bit(Table().leaf1.ecx, 19); }
bool IsEnabledX86_SSE42() { return Bit(Table().leaf1.ecx, 20); }
bool IsEnabledX86_AES() { return Bit(Table().leaf1.ecx, 25); }

bool IsEnabledX86_HyperThread()
{
    static bool const enabled = Bit(Table().leaf1.edx, 28) && Get_CpuNumLogProcessors() > Get_CpuNumPhyProcessors();
    return enabled;
}

bool IsEnabledX86_AVX()
{
    static bool const enabled = [] {
        ProbeTable const& table = Table();
        if (!Bit(table.leaf1.ecx, 28) || !table.avxState)
            return false;
        // Extended family, extended model and family of the signature.
        std::uint32_t const signature = table.leaf1.eax & 0x0FFF0F00;
        // The mask has dropped stepping and model, so 0x00600F12 becomes 0x600F00 and is found
        // here; any other value must match an entry exactly to be excluded.
        constexpr std::uint32_t kExcluded[] = {0x600F00, 0x610F00, 0x620F00, 0x630F00, 0x700F00};
        return std::find(std::begin(kExcluded), std::end(kExcluded), signature) == std::end(kExcluded);
    }();
    return enabled;
}

// F16C, FMA3 and AVX2 ask the AVX query first, so the signatures excluded there report none of the
// three, whatever their own bits say.
bool IsEnabledX86_F16C() { return IsEnabledX86_AVX() && Bit(Table().leaf1.ecx, 29); }
bool IsEnabledX86_FMA3() { return IsEnabledX86_AVX() && Bit(Table().leaf1.ecx, 12); }
bool IsEnabledX86_AVX2() { return IsEnabledX86_AVX() && Bit(Table().leaf7.ebx, 5); }
// One answer for two extensions: BMI1 (bit 3) and BMI2 (bit 8) must both be present.
bool IsEnabledX86_BMI12() { return Bit(Table().leaf7.ebx, 3) && Bit(Table().leaf7.ebx, 8); }
bool IsEnabledX86_HLE() { return Bit(Table().leaf7.ebx, 4); }
bool IsEnabledX86_ERMSB() { return Bit(Table().leaf7.ebx, 9); }
bool IsEnabledX86_RTM() { return Bit(Table().leaf7.ebx, 11); }
bool IsEnabledX86_SHA() { return Bit(Table().leaf7.ebx, 29); }

// Tests its own saved state and not IsEnabledX86_AVX, so the excluded signatures play no part
// here.
bool IsEnabledX86_AVX512F()
{
    static bool const enabled = Table().avx512State && Bit(Table().leaf7.ebx, 16);
    return enabled;
}

bool IsEnabledX86_AVX512DQ() { return IsEnabledX86_AVX512F() && Bit(Table().leaf7.ebx, 17); }
bool IsEnabledX86_AVX512IFMA() { return IsEnabledX86_AVX512F() && Bit(Table().leaf7.ebx, 21); }
bool IsEnabledX86_AVX512PF() { return IsEnabledX86_AVX512F() && Bit(Table().leaf7.ebx, 26); }
bool IsEnabledX86_AVX512ER() { return IsEnabledX86_AVX512F() && Bit(Table().leaf7.ebx, 27); }
bool IsEnabledX86_AVX512CD() { return IsEnabledX86_AVX512F() && Bit(Table().leaf7.ebx, 28); }
bool IsEnabledX86_AVX512BW() { return IsEnabledX86_AVX512F() && Bit(Table().leaf7.ebx, 30); }
bool IsEnabledX86_AVX512VL() { return IsEnabledX86_AVX512F() && Bit(Table().leaf7.ebx, 31); }
bool IsEnabledX86_AVX512VBMI() { return IsEnabledX86_AVX512F() && Bit(Table().leaf7.ecx, 1); }
bool IsEnabledX86_AVX512VNNIW4() { return IsEnabledX86_AVX512F() && Bit(Table().leaf7.edx, 2); }
bool IsEnabledX86_AVX512FMAPS4() { return IsEnabledX86_AVX512F() && Bit(Table().leaf7.edx, 3); }

#endif

std::uint64_t Get_CpuFrequency()
{
    // Adding half a megahertz rounds to nearest: 2399600000 Hz becomes 2400. A failed read stays
    // 0, since 500000 / 1000000 is 0.
    static std::uint64_t const megahertz = (SystemValue<std::uint64_t>("hw.cpufrequency") + 500000) / 1000000;
    return megahertz;
}

std::uint32_t Get_CpuNumPhyProcessors()
{
    // The first answer stays for the process, including the 0 of a failed read.
    static std::uint32_t const count = SystemValue<std::uint32_t>("hw.physicalcpu");
    return count;
}

std::uint32_t Get_CpuNumLogProcessors()
{
    static std::uint32_t const count = SystemValue<std::uint32_t>("hw.logicalcpu");
    return count;
}

std::uint32_t Get_CpuL2CacheSize()
{
    static std::uint32_t const size = SystemValue<std::uint32_t>("hw.l2cachesize");
    return size;
}

std::uint32_t Get_CpuL2CacheLineSize()
{
    static std::uint32_t const size = SystemValue<std::uint32_t>("hw.cachelinesize");
    return size;
}

std::string Get_CpuModelName()
{
    static std::string const name = [] {
        char const* const key = "machdep.cpu.brand_string";
        std::size_t size = 0;
        if (plat::sys::SystemValueByName(key, nullptr, &size) == 0 && size > 0) {
            std::string text(size, '\0');
            if (plat::sys::SystemValueByName(key, text.data(), &size) == 0) {
                // The second call may report a different size; min keeps resize from growing the
                // text.
                text.resize(std::min(size, text.size()));
                // The text ends at its terminator.
                return std::string(text.c_str());
            }
        }
        return std::string("Unknown x64");
    }();
    return name;
}

std::vector<std::uint32_t> Get_CpuPerformanceClasses()
{
    static std::vector<std::uint32_t> const classes = [] {
        std::vector<std::uint32_t> counts;
        std::size_t size = 0;
        if (plat::sys::SystemValueByName("hw.nperflevels", nullptr, &size) != 0 || size != 4)
            return counts;
        std::uint32_t const levels = std::min<std::uint32_t>(SystemValue<std::uint32_t>("hw.nperflevels"), 9);
        for (std::uint32_t level = 0; level < levels; ++level) {
            std::string const key = "hw.perflevel" + std::to_string(level) + ".physicalcpu";
            // A level that cannot be read still adds its 0, so an index in the result remains the
            // level's number.
            counts.push_back(SystemValue<std::uint32_t>(key.c_str()));
        }
        return counts;
    }();
    return classes;
}

} // namespace pelvox::cpuinfo
