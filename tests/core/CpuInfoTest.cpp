/*
 * Checks the processor queries against made-up hardware: a table of CPUID leaves and XCR0 for the
 * x86 features, and named system values for counts, caches, frequency and model name. Answers are
 * kept for the life of a process, so each made-up machine is installed and queried inside a
 * death-test child of its own. The child folds its answers into one line of text, compares it with
 * the expected line and reports the outcome through its exit code. One x86 test runs in the parent
 * process instead, where no table has been installed, and compares the real machine with the
 * compiler's view.
 */
#include "core/CpuInfo.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/FreshProcess.h"
#include "plat/testing/Processor.h"

namespace pelvox::cpuinfo {
namespace {

using plat::testing::ProcessorTable;
using plat::testing::SetSystemValue;

// System values are handed over as raw bytes in host order. The length matters as much as the
// content, since a value of the wrong size is treated as absent, so choosing U32 or U64 is part of
// a test case.
std::string U32(std::uint32_t value) { return std::string(reinterpret_cast<char const*>(&value), 4); }
std::string U64(std::uint64_t value) { return std::string(reinterpret_cast<char const*>(&value), 8); }

// Named system values for a run; absent ones listed as nullopt.
using SystemValues = std::vector<std::pair<char const*, std::optional<std::string>>>;

// Values are set in order, so a later list overrides an earlier one name by name; the system-value
// tests use this to lay a row over a list of absent values.
void Install(SystemValues const& values)
{
    for (auto const& [name, bytes] : values)
        SetSystemValue(name, bytes);
}

#if defined(__x86_64__)

// Feature bits, by leaf and register.
namespace leaf1ecx {
constexpr std::uint32_t SSE3 = 1u << 0, PCLMULQDQ = 1u << 1, SSSE3 = 1u << 9, FMA = 1u << 12, SSE41 = 1u << 19,
                        SSE42 = 1u << 20, AES = 1u << 25, OSXSAVE = 1u << 27, AVX = 1u << 28, F16C = 1u << 29;
}
namespace leaf1edx {
constexpr std::uint32_t MMX = 1u << 23, SSE = 1u << 25, SSE2 = 1u << 26, HTT = 1u << 28;
}
namespace leaf7ebx {
constexpr std::uint32_t BMI1 = 1u << 3, HLE = 1u << 4, AVX2 = 1u << 5, BMI2 = 1u << 8, ERMS = 1u << 9,
                        RTM = 1u << 11, AVX512F = 1u << 16, AVX512DQ = 1u << 17, AVX512IFMA = 1u << 21,
                        AVX512PF = 1u << 26, AVX512ER = 1u << 27, AVX512CD = 1u << 28, SHA = 1u << 29,
                        AVX512BW = 1u << 30, AVX512VL = 1u << 31;
}

// With these masks the processor claims every feature defined above, so whatever is missing from
// an answer was withheld because of XCR0, OSXSAVE, the vendor and family, or the processor counts.
constexpr std::uint32_t kEveryLeaf1Ecx = leaf1ecx::SSE3 | leaf1ecx::PCLMULQDQ | leaf1ecx::SSSE3 | leaf1ecx::FMA
                                         | leaf1ecx::SSE41 | leaf1ecx::SSE42 | leaf1ecx::AES | leaf1ecx::OSXSAVE
                                         | leaf1ecx::AVX | leaf1ecx::F16C;
constexpr std::uint32_t kEveryLeaf1Edx = leaf1edx::MMX | leaf1edx::SSE | leaf1edx::SSE2 | leaf1edx::HTT;
constexpr std::uint32_t kEveryLeaf7Ebx = leaf7ebx::BMI1 | leaf7ebx::HLE | leaf7ebx::AVX2 | leaf7ebx::BMI2
                                         | leaf7ebx::ERMS | leaf7ebx::RTM | leaf7ebx::AVX512F | leaf7ebx::AVX512DQ
                                         | leaf7ebx::AVX512IFMA | leaf7ebx::AVX512PF | leaf7ebx::AVX512ER
                                         | leaf7ebx::AVX512CD | leaf7ebx::SHA | leaf7ebx::AVX512BW
                                         | leaf7ebx::AVX512VL;
constexpr std::uint32_t kEveryLeaf7Ecx = 1u << 1;             // AVX512VBMI
constexpr std::uint32_t kEveryLeaf7Edx = (1u << 2) | (1u << 3); // AVX512VNNIW4, AVX512FMAPS4

struct Processor {
    char const* vendor;
    std::uint32_t signature;
    std::uint32_t leaf1Ecx = kEveryLeaf1Ecx;
    // XCR0 tells which register state the system saves. 0xE7 sets bits 0 to 2 (x87, SSE, AVX) and
    // bits 5 to 7 (the three AVX-512 parts: mask registers, upper halves of the low sixteen
    // registers, and the upper sixteen registers).
    std::uint64_t xcr0 = 0xE7;
};

ProcessorTable TableOf(Processor const& p)
{
    // CPUID leaf 0 returns the vendor text in the order EBX, EDX, ECX, while the table takes EAX,
    // EBX, ECX, EDX; hence the swapped last two words. For GenuineIntel, "Genu" goes to EBX,
    // "ntel" to ECX and "ineI" to EDX. Twelve bytes are copied, so the vendor string must be at
    // least that long.
    std::uint32_t vendor[3];
    std::memcpy(vendor, p.vendor, 12);
    ProcessorTable table;
    table.xcr0 = p.xcr0;
    // The first register of leaf 0 is the highest standard leaf. It has to be at least 7 for the
    // leaf 7 features to be reachable, and 0xD is.
    return table
        .Leaf(0, 0, {0xD, vendor[0], vendor[2], vendor[1]})
        .Leaf(1, 0, {p.signature, 0, p.leaf1Ecx, kEveryLeaf1Edx})
        .Leaf(7, 0, {0, kEveryLeaf7Ebx, kEveryLeaf7Ecx, kEveryLeaf7Edx})
        .Leaf(0x80000000, 0, {0x80000008, 0, 0, 0});
}

// Everything the x86 queries answer, as one line.
std::string Answers()
{
    std::ostringstream out;
    out << GetX86_CpuVendorID() << " kind " << GetX86_CpuVendorKind() << " family " << GetX86_CpuExtFamily() << "+"
        << GetX86_CpuFamily() << " model " << GetX86_CpuExtModel() << ":" << GetX86_CpuModel() << " stepping "
        << GetX86_CpuStepping() << " |";
    // The order of this list is the order of names in the answer, so the expected strings below
    // must follow it. A new query needs its name added there at the same position.
    struct Query {
        char const* name;
        bool (*enabled)();
    } const queries[] = {
        {"MMX", IsEnabledX86_MMX},           {"SSE", IsEnabledX86_SSE},
        {"SSE2", IsEnabledX86_SSE2},         {"SSE3", IsEnabledX86_SSE3},
        {"PCLMULQDQ", IsEnabledX86_PCLMULQDQ}, {"SSSE3", IsEnabledX86_SSSE3},
        {"SSE41", IsEnabledX86_SSE41},       {"SSE42", IsEnabledX86_SSE42},
        {"AES", IsEnabledX86_AES},           {"HT", IsEnabledX86_HyperThread},
        {"AVX", IsEnabledX86_AVX},           {"F16C", IsEnabledX86_F16C},
        {"FMA3", IsEnabledX86_FMA3},         {"AVX2", IsEnabledX86_AVX2},
        {"BMI12", IsEnabledX86_BMI12},       {"HLE", IsEnabledX86_HLE},
        {"ERMSB", IsEnabledX86_ERMSB},       {"RTM", IsEnabledX86_RTM},
        {"SHA", IsEnabledX86_SHA},           {"AVX512F", IsEnabledX86_AVX512F},
        {"DQ", IsEnabledX86_AVX512DQ},       {"IFMA", IsEnabledX86_AVX512IFMA},
        {"PF", IsEnabledX86_AVX512PF},       {"ER", IsEnabledX86_AVX512ER},
        {"CD", IsEnabledX86_AVX512CD},       {"BW", IsEnabledX86_AVX512BW},
        {"VL", IsEnabledX86_AVX512VL},       {"VBMI", IsEnabledX86_AVX512VBMI},
        {"VNNIW4", IsEnabledX86_AVX512VNNIW4}, {"FMAPS4", IsEnabledX86_AVX512FMAPS4},
    };
    for (Query const& query : queries)
        if (query.enabled())
            out << " " << query.name;
    return out.str();
}

// HT is left out of these groups because it depends on the row; it is printed between kBase and
// whichever group follows.
constexpr char kBase[] = "MMX SSE SSE2 SSE3 PCLMULQDQ SSSE3 SSE41 SSE42 AES";
// What remains without saved AVX state: these features have bits in leaf 7 but need no wider
// registers, so they are reported even when AVX, F16C, FMA3 and AVX2 are not.
constexpr char kNoAVX[] = "BMI12 HLE ERMSB RTM SHA";
constexpr char kAVX[] = "AVX F16C FMA3 AVX2 BMI12 HLE ERMSB RTM SHA";
constexpr char kAVX512[] = "AVX512F DQ IFMA PF ER CD BW VL VBMI VNNIW4 FMAPS4";

// Puts a space before each part that is not empty, just as Answers() puts one before each name, so
// the result can follow the "|" directly.
std::string Join(std::initializer_list<std::string> parts)
{
    std::string joined;
    for (std::string const& part : parts)
        joined += part.empty() ? "" : " " + part;
    return joined;
}

TEST(CpuInfoDeathTest, FeaturesFromTheProbe)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The HTT bit is set in every row, so the counts decide: 8 logical over 4 physical processors
    // gives HT, while 4 over 4 does not.
    SystemValues const moreLogical = {{"hw.logicalcpu", U32(8)}, {"hw.physicalcpu", U32(4)}};
    SystemValues const asManyLogical = {{"hw.logicalcpu", U32(4)}, {"hw.physicalcpu", U32(4)}};
    std::uint32_t const withoutOSXSAVE = kEveryLeaf1Ecx & ~leaf1ecx::OSXSAVE;
    // The signature is read by hex digit. In 0x000906EA, A is the stepping (10), E the model (14),
    // 6 the family and 9 the extended model, giving "family 0+6 model 9:14 stepping 10". In
    // 0x00600F12 the extended family 6 is added to 15, which makes 21, or 15h. The XCR0 rows
    // remove state step by step: 0x67 lacks only bit 7 and loses all of AVX-512, 0x7 keeps AVX,
    // and 0x3 loses that too.
    struct Row {
        char const* name;
        Processor processor;
        SystemValues values;
        std::string answers;
    } const rows[] = {
        {"everything, the system saving every state", {"GenuineIntel", 0x000906EA}, moreLogical,
         "GenuineIntel kind 1 family 0+6 model 9:14 stepping 10 |" + Join({kBase, "HT", kAVX, kAVX512})},
        {"no more logical than physical processors: no hyper-threading", {"GenuineIntel", 0x000906EA}, asManyLogical,
         "GenuineIntel kind 1 family 0+6 model 9:14 stepping 10 |" + Join({kBase, kAVX, kAVX512})},
        {"the system saves no extended state", {"GenuineIntel", 0x000906EA, withoutOSXSAVE}, moreLogical,
         "GenuineIntel kind 1 family 0+6 model 9:14 stepping 10 |" + Join({kBase, "HT", kNoAVX})},
        {"the system saves the SSE state only", {"GenuineIntel", 0x000906EA, kEveryLeaf1Ecx, 0x3}, moreLogical,
         "GenuineIntel kind 1 family 0+6 model 9:14 stepping 10 |" + Join({kBase, "HT", kNoAVX})},
        {"the system saves the AVX state but not AVX-512's", {"GenuineIntel", 0x000906EA, kEveryLeaf1Ecx, 0x7},
         moreLogical, "GenuineIntel kind 1 family 0+6 model 9:14 stepping 10 |" + Join({kBase, "HT", kAVX})},
        {"AVX-512 state without the upper registers' bit", {"GenuineIntel", 0x000906EA, kEveryLeaf1Ecx, 0x67},
         moreLogical, "GenuineIntel kind 1 family 0+6 model 9:14 stepping 10 |" + Join({kBase, "HT", kAVX})},
        {"family 15h, model 1: no AVX", {"AuthenticAMD", 0x00600F12, kEveryLeaf1Ecx, 0x7}, moreLogical,
         "AuthenticAMD kind 2 family 6+15 model 0:1 stepping 2 |" + Join({kBase, "HT", kNoAVX})},
        {"family 15h, model 1x: no AVX", {"AuthenticAMD", 0x00610F01, kEveryLeaf1Ecx, 0x7}, moreLogical,
         "AuthenticAMD kind 2 family 6+15 model 1:0 stepping 1 |" + Join({kBase, "HT", kNoAVX})},
        {"family 15h, model 2x: no AVX", {"AuthenticAMD", 0x00620F30, kEveryLeaf1Ecx, 0x7}, moreLogical,
         "AuthenticAMD kind 2 family 6+15 model 2:3 stepping 0 |" + Join({kBase, "HT", kNoAVX})},
        {"family 15h, model 3x: no AVX", {"AuthenticAMD", 0x00630F81, kEveryLeaf1Ecx, 0x7}, moreLogical,
         "AuthenticAMD kind 2 family 6+15 model 3:8 stepping 1 |" + Join({kBase, "HT", kNoAVX})},
        {"family 16h: no AVX", {"AuthenticAMD", 0x00700F01, kEveryLeaf1Ecx, 0x7}, moreLogical,
         "AuthenticAMD kind 2 family 7+15 model 0:0 stepping 1 |" + Join({kBase, "HT", kNoAVX})},
        {"family 15h, model 4x is not excluded", {"AuthenticAMD", 0x00640F00, kEveryLeaf1Ecx, 0x7}, moreLogical,
         "AuthenticAMD kind 2 family 6+15 model 4:0 stepping 0 |" + Join({kBase, "HT", kAVX})},
        {"family 17h", {"AuthenticAMD", 0x00800F11, kEveryLeaf1Ecx, 0x7}, moreLogical,
         "AuthenticAMD kind 2 family 8+15 model 0:1 stepping 1 |" + Join({kBase, "HT", kAVX})},
        {"another vendor", {"CentaurHauls", 0x000006FD, kEveryLeaf1Ecx, 0x7}, moreLogical,
         "CentaurHauls kind 0 family 0+6 model 0:15 stepping 13 |" + Join({kBase, "HT", kAVX})},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // The statement runs in a child process, so the table and values are in place before the
        // first query there and leave nothing behind for the next row. They must be installed
        // before Answers(), because a probe already taken would not see them.
        EXPECT_EXIT(
            {
                plat::testing::SetProcessorTable(TableOf(row.processor));
                Install(row.values);
                Dravon::test::ExitMatching(Answers(), row.answers);
            },
            testing::ExitedWithCode(0), "");
    }
}

TEST(CpuInfoDeathTest, TheProbeIsTakenOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The second table changes the vendor, the signature, the leaf 1 features and XCR0 at once, so
    // a second probe would alter almost the whole line. Both calls have to share one child, since
    // a new process would probe again.
    EXPECT_EXIT(
        {
            plat::testing::SetProcessorTable(TableOf({"GenuineIntel", 0x000906EA}));
            std::string const before = Answers();
            plat::testing::SetProcessorTable(TableOf({"AuthenticAMD", 0x00600F12, 0, 0}));
            Dravon::test::ExitMatching(Answers(), before);
        },
        testing::ExitedWithCode(0), "");
}

// The machine this runs on, against the compiler's own feature tests.
TEST(CpuInfo, AgreesWithTheCompilersFeatureTests)
{
    // The tables above are installed in children only, so the queries here see the real processor.
    // The compiler's AVX tests also take the saved register state into account, which makes them
    // comparable with these answers.
    __builtin_cpu_init();
    EXPECT_EQ(IsEnabledX86_SSE2(), bool(__builtin_cpu_supports("sse2")));
    EXPECT_EQ(IsEnabledX86_SSSE3(), bool(__builtin_cpu_supports("ssse3")));
    EXPECT_EQ(IsEnabledX86_SSE42(), bool(__builtin_cpu_supports("sse4.2")));
    EXPECT_EQ(IsEnabledX86_AES(), bool(__builtin_cpu_supports("aes")));
    EXPECT_EQ(IsEnabledX86_AVX2(), bool(__builtin_cpu_supports("avx2")));
    EXPECT_EQ(IsEnabledX86_AVX512F(), bool(__builtin_cpu_supports("avx512f")));
    EXPECT_EQ(IsEnabledX86_AVX512BW(), bool(__builtin_cpu_supports("avx512bw")));
    EXPECT_EQ(GetX86_CpuVendorKind(), __builtin_cpu_is("intel") ? 1 : __builtin_cpu_is("amd") ? 2 : 0);
    EXPECT_EQ(std::strlen(GetX86_CpuVendorID()), 12u);
    EXPECT_EQ(Get_CpuNumLogProcessors(), static_cast<std::uint32_t>(sysconf(_SC_NPROCESSORS_ONLN)));
}

#endif

// Everything the system-value queries answer, as one line.
std::string SystemAnswers()
{
    // The model name is printed in quotes so that a stray trailing character in it would show up
    // in the comparison.
    std::ostringstream out;
    out << Get_CpuFrequency() << " MHz, " << Get_CpuNumPhyProcessors() << "/" << Get_CpuNumLogProcessors()
        << " cores, L2 " << Get_CpuL2CacheSize() << " line " << Get_CpuL2CacheLineSize() << ", \""
        << Get_CpuModelName() << "\", levels";
    for (std::uint32_t const count : Get_CpuPerformanceClasses())
        out << " " << count;
    return out.str();
}

TEST(CpuInfoDeathTest, SystemValues)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Laid down before each row's own values so that a name the row leaves out reads as missing
    // and not as the value of the machine running the test. The per-level names are not in this
    // list; without hw.nperflevels no level is reported.
    SystemValues const absent = {
        {"hw.cpufrequency", std::nullopt}, {"hw.physicalcpu", std::nullopt}, {"hw.logicalcpu", std::nullopt},
        {"hw.l2cachesize", std::nullopt},  {"hw.cachelinesize", std::nullopt},
        {"machdep.cpu.brand_string", std::nullopt}, {"hw.nperflevels", std::nullopt},
    };
    SystemValues nineOfTwelve = {{"hw.nperflevels", U32(12)}};
    // Character 12 of the name is the level's digit, so level 0 gets 1 processor and level 9 gets
    // 10. Twelve levels are announced and ten have counts, so a limit that let a tenth through
    // would show a 10 at the end of the answer.
    for (char const* level : {"hw.perflevel0.physicalcpu", "hw.perflevel1.physicalcpu", "hw.perflevel2.physicalcpu",
                              "hw.perflevel3.physicalcpu", "hw.perflevel4.physicalcpu", "hw.perflevel5.physicalcpu",
                              "hw.perflevel6.physicalcpu", "hw.perflevel7.physicalcpu", "hw.perflevel8.physicalcpu",
                              "hw.perflevel9.physicalcpu"})
        nineOfTwelve.push_back({level, U32(level[12] - '0' + 1)});
    // Frequency is rounded to the nearest MHz: 2096500000 Hz gives 2097 and one hertz less gives
    // 2096. It is an 8-byte value, while the counts and sizes take 4 bytes. The brand string is
    // built with an explicit length of 19 to include its terminating null, which must not reach
    // the answer. A level whose count is absent or of the wrong size stays in its place as 0,
    // giving "8 0 0", so positions still match level numbers.
    struct Row {
        char const* name;
        SystemValues values;
        std::string answers;
    } const rows[] = {
        {"every value",
         {{"hw.cpufrequency", U64(2096500000)},
          {"hw.physicalcpu", U32(6)},
          {"hw.logicalcpu", U32(12)},
          {"hw.l2cachesize", U32(1 << 20)},
          {"hw.cachelinesize", U32(64)},
          {"machdep.cpu.brand_string", std::string("Test CPU @ 2.10GHz\0", 19)},
          {"hw.nperflevels", U32(2)},
          {"hw.perflevel0.physicalcpu", U32(4)},
          {"hw.perflevel1.physicalcpu", U32(2)}},
         "2097 MHz, 6/12 cores, L2 1048576 line 64, \"Test CPU @ 2.10GHz\", levels 4 2"},
        {"no value", absent, "0 MHz, 0/0 cores, L2 0 line 0, \"Unknown x64\", levels"},
        {"values of the wrong size count as absent",
         {{"hw.cpufrequency", U32(2000000000)},
          {"hw.physicalcpu", U64(6)},
          {"hw.logicalcpu", std::string("\x0C\0", 2)},
          {"hw.l2cachesize", U64(1 << 20)},
          {"hw.cachelinesize", std::string()},
          {"machdep.cpu.brand_string", std::string()},
          {"hw.nperflevels", U64(2)}},
         "0 MHz, 0/0 cores, L2 0 line 0, \"Unknown x64\", levels"},
        {"a level without its count, and a frequency just under a half",
         {{"hw.cpufrequency", U64(2096499999)},
          {"hw.nperflevels", U32(3)},
          {"hw.perflevel0.physicalcpu", U32(8)},
          {"hw.perflevel1.physicalcpu", std::nullopt},
          {"hw.perflevel2.physicalcpu", U64(2)}},
         "2096 MHz, 0/0 cores, L2 0 line 0, \"Unknown x64\", levels 8 0 0"},
        {"at most nine levels", nineOfTwelve, "0 MHz, 0/0 cores, L2 0 line 0, \"Unknown x64\", levels 1 2 3 4 5 6 7 8 9"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // The answers are taken twice in one child, with the values removed in between, and joined
        // by " / then ". Both halves must equal the row's expected text, so a query that went back
        // to the system the second time would fail in any row that holds values.
        EXPECT_EXIT(
            {
                Install(absent);
                Install(row.values);
                std::string const first = SystemAnswers();
                // Answers are kept for the process.
                plat::testing::ClearSystemValues();
                Install(absent);
                Dravon::test::ExitMatching(first + " / then " + SystemAnswers(), row.answers + " / then " + row.answers);
            },
            testing::ExitedWithCode(0), "");
    }
}

} // namespace
} // namespace pelvox::cpuinfo
