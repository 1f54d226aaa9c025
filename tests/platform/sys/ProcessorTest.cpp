/*
 * Checks the processor queries against answers the tests control, then against the machine itself.
 * Control comes in three ways: a register table for Cpuid and ExtendedControlRegister, replacement
 * values by name, and a folder tree read in place of the system's files. A replacement wins over
 * the files. Value and AllValues turn answers into text, so that one string can hold a whole set
 * of them, and Files builds the tree. These settings outlive the calls that make them, so the
 * fixture clears them after each test.
 */
#include "plat/sys/Processor.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "plat/testing/FileSandbox.h"
#include "plat/testing/Processor.h"

namespace sys = plat::sys;
namespace testing_ = plat::testing;

namespace {

// Each test leaves the processor, the replacements and the files' root as
// it found them.
class Processor : public testing::Test {
protected:
    // Runs even when an ASSERT ends the test early, so no setting reaches the next test. A Files
    // object is local to its test and already gone by now, which leaves the root pointing at a
    // removed folder until it is cleared here.
    ~Processor() override
    {
        testing_::SetProcessorTable(std::nullopt);
        testing_::ClearSystemValues();
        testing_::SetSystemFilesRoot(std::nullopt);
    }
};

// A value as text: a number for 4 and 8 bytes, else the bytes quoted (a NUL
// as \0); "-" when absent.
std::string Value(char const* name)
{
    // Asks twice: a null buffer gives only the size, then the bytes go into a string of that size.
    // A failure of the second call gets its own word, so it can't pass for an absent value.
    std::size_t size = 0;
    if (sys::SystemValueByName(name, nullptr, &size) != 0)
        return "-";
    std::string bytes(size, '\0');
    if (sys::SystemValueByName(name, bytes.data(), &size) != 0)
        return "unreadable";
    // Only the size tells a number from a text, so a text of exactly 4 or 8 bytes would print as a
    // number. The brand texts the tests write have 19 and 6 bytes with their NUL.
    if (size == 4) {
        std::uint32_t number = 0;
        std::memcpy(&number, bytes.data(), 4);
        return std::to_string(number);
    }
    if (size == 8) {
        std::uint64_t number = 0;
        std::memcpy(&number, bytes.data(), 8);
        return std::to_string(number);
    }
    std::string text;
    for (char const c : bytes)
        text += c == '\0' ? std::string("\\0") : std::string(1, c);
    return "\"" + text + "\"";
}

std::string AllValues()
{
    std::string all;
    // This order fixes the columns of every expected text in ValuesFromTheSystemsFiles; a name
    // added or moved here changes all of those rows.
    for (char const* name : {"hw.cpufrequency", "hw.physicalcpu", "hw.logicalcpu", "hw.l2cachesize",
                             "hw.cachelinesize", "machdep.cpu.brand_string", "hw.nperflevels",
                             "hw.perflevel0.physicalcpu", "hw.perflevel1.physicalcpu", "hw.perflevel2.physicalcpu"})
        all += std::string(all.empty() ? "" : " ") + Value(name);
    return all;
}

// The first half sees only the table, the second only the real processor. There the control
// register is read only if bit 27 of leaf 1's ecx (OSXSAVE) is set, because the XGETBV instruction
// faults without it.
TEST_F(Processor, AnswersFromATableWhileOneIsSet)
{
    sys::CpuidRegisters const leaf1{0x000906EA, 0x00100800, 0x7FFAFBFF, 0xBFEBFBFF};
    testing_::ProcessorTable table;
    // Leaf and subleaf are matched together: 7,1 is set here, so 7,0 still counts as missing and
    // answers with empty registers.
    table.Leaf(1, 0, leaf1).Leaf(7, 1, {1, 2, 3, 4});
    table.xcr0 = 0xE7;
    testing_::SetProcessorTable(table);
    EXPECT_EQ(sys::Cpuid(1, 0), leaf1);
    EXPECT_EQ(sys::Cpuid(7, 1), (sys::CpuidRegisters{1, 2, 3, 4}));
    EXPECT_EQ(sys::Cpuid(7, 0), sys::CpuidRegisters{}) << "a leaf the table lacks";
    EXPECT_EQ(sys::ExtendedControlRegister(0), 0xE7u);
    EXPECT_EQ(sys::ExtendedControlRegister(1), 0u);

    testing_::SetProcessorTable(std::nullopt);
#if defined(__x86_64__)
    // The processor itself: its highest leaf, and the vendor the compiler's
    // own test sees.
    sys::CpuidRegisters const leaf0 = sys::Cpuid(0, 0);
    EXPECT_GE(leaf0.eax, 1u);
    char vendor[13] = {};
    // CPUID spreads the vendor's 12 letters over ebx, edx, ecx, in that order and not the
    // alphabetical one. The 13th byte stays zero and ends the string.
    std::memcpy(vendor, &leaf0.ebx, 4);
    std::memcpy(vendor + 4, &leaf0.edx, 4);
    std::memcpy(vendor + 8, &leaf0.ecx, 4);
    __builtin_cpu_init();
    if (__builtin_cpu_is("amd"))
        EXPECT_STREQ(vendor, "AuthenticAMD");
    if (__builtin_cpu_is("intel"))
        EXPECT_STREQ(vendor, "GenuineIntel");
    // The system saves at least the x87 and SSE state when it saves any.
    if (sys::Cpuid(1, 0).ecx & (1u << 27))
        EXPECT_EQ(sys::ExtendedControlRegister(0) & 0x3, 0x3u);
#endif
}

TEST_F(Processor, ByNameCallsAnswerAsTheDesktopQueryDoes)
{
    testing_::SetSystemValue("test.four", std::string("\x01\x02\x03\x04", 4));
    // An empty replacement hides the value, even on a machine that could answer it; this differs
    // from clearing the replacements.
    testing_::SetSystemValue("hw.physicalcpu", std::nullopt);

    std::size_t size = 0;
    ASSERT_EQ(sys::SystemValueByName("test.four", nullptr, &size), 0) << "the size alone";
    EXPECT_EQ(size, 4u);

    char bytes[8] = {};
    // The size goes in as the room in the buffer and comes back as the bytes used: 8 in, 4 out.
    size = sizeof bytes;
    ASSERT_EQ(sys::SystemValueByName("test.four", bytes, &size), 0);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::string(bytes, 4), std::string("\x01\x02\x03\x04", 4));

    // One byte short of the value's 4, so the call must fail rather than cut the value off.
    size = 3;
    errno = 0;
    EXPECT_EQ(sys::SystemValueByName("test.four", bytes, &size), -1) << "a buffer too small";
    EXPECT_EQ(errno, ENOMEM);

    struct Row {
        char const* name;
        char const* asked;
    } const absent[] = {
        {"an unknown name", "test.unknown"},
        {"a value made absent", "hw.physicalcpu"},
        {"a level past the last", "hw.perflevel99.physicalcpu"},
        {"a level without its number", "hw.perflevel.physicalcpu"},
        {"no name", nullptr},
    };
    for (Row const& row : absent) {
        SCOPED_TRACE(row.name);
        // Reset for each row, so that an errno left by an earlier call can't satisfy the check.
        size = 0;
        errno = 0;
        EXPECT_EQ(sys::SystemValueByName(row.asked, nullptr, &size), -1);
        EXPECT_EQ(errno, ENOENT);
    }
}

// Fake system files under a sandbox root.
class Files {
public:
    // The root is one global setting, so the newest Files object decides which tree is read.
    Files() { testing_::SetSystemFilesRoot(mSandbox.root()); }

    Files& Write(std::string const& relative, std::string const& text)
    {
        std::filesystem::path const path = mSandbox.path(relative);
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a query reads it.
        std::ofstream(path, std::ios::binary) << text;
        return *this;
    }

    // A processor record of /proc/cpuinfo, in the kernel's layout.
    static std::string Record(int processor, std::optional<int> package, std::optional<int> core)
    {
        // The numbers are picked to be traceable: 2999.999 MHz must come out as 2999999000 Hz, and
        // the cache_alignment of 64 as the line size. A missing package or core drops its whole
        // line, and the blank line at the end separates the records.
        std::string record = "processor\t: " + std::to_string(processor) + "\nvendor_id\t: TestVendor\n"
                             + "model name\t: Test CPU @ 3.00GHz\ncpu MHz\t\t: 2999.999\n";
        if (package)
            record += "physical id\t: " + std::to_string(*package) + "\n";
        if (core)
            record += "core id\t\t: " + std::to_string(*core) + "\n";
        return record + "cache_alignment\t: 64\n\n";
    }

    // The first processor's caches: L1 data and instruction, L2, L3.
    Files& Caches()
    {
        // The line size of 128 differs from cpuinfo's 64, so a result shows which source was used.
        // Sizes differ by level too: only index2's 2048K, or 2097152 bytes, may appear as the L2
        // size.
        std::string const cpu0 = "sys/devices/system/cpu/cpu0/cache/";
        Write(cpu0 + "index0/level", "1\n").Write(cpu0 + "index0/type", "Data\n");
        Write(cpu0 + "index0/size", "48K\n").Write(cpu0 + "index0/coherency_line_size", "128\n");
        Write(cpu0 + "index1/level", "1\n").Write(cpu0 + "index1/type", "Instruction\n");
        Write(cpu0 + "index1/size", "32K\n");
        Write(cpu0 + "index2/level", "2\n").Write(cpu0 + "index2/type", "Unified\n");
        Write(cpu0 + "index2/size", "2048K\n");
        Write(cpu0 + "index3/level", "3\n").Write(cpu0 + "index3/type", "Unified\n");
        return Write(cpu0 + "index3/size", "32M\n");
    }

private:
    testing_::FileSandbox mSandbox;
};

// Physical cores are counted as distinct pairs of package and core. The four records of
// twoPackages hold (0,0), (0,0), (1,0) and (1,1), which makes 3 cores on 4 logical processors;
// counting core ids alone would give 2.
TEST_F(Processor, ValuesFromTheSystemsFiles)
{
    // Two packages: package 0 with one core of two threads, package 1 with
    // two cores.
    std::string const twoPackages = Files::Record(0, 0, 0) + Files::Record(1, 0, 0) + Files::Record(2, 1, 0)
                                    + Files::Record(3, 1, 1);
    std::string const noTopology = Files::Record(0, {}, {}) + Files::Record(1, {}, {});
    struct Row {
        char const* name;
        // A plain function pointer, so the lambdas can't capture; both cpuinfo texts are passed to
        // each row instead, which uses the one it needs.
        void (*make)(Files&, std::string const&, std::string const&);
        std::string expected; // frequency physical logical L2 line brand levels level0 level1 level2
    } const rows[] = {
        {"nothing there", [](Files&, std::string const&, std::string const&) {}, "- - - - - - - - - -"},
        {"cpuinfo alone",
         [](Files& f, std::string const& cpuinfo, std::string const&) { f.Write("proc/cpuinfo", cpuinfo); },
         "2999999000 3 4 - 64 \"Test CPU @ 3.00GHz\\0\" - - - -"},
        {"cpufreq, online processors and caches",
         [](Files& f, std::string const& cpuinfo, std::string const&) {
             // The online list 0-1,3 leaves out processor 2 and its core (1,0). That gives 3
             // logical processors and, from (0,0) and (1,1), 2 physical cores. The frequency file
             // counts in kHz, so 3500000 becomes 3500000000 Hz and replaces cpuinfo's figure.
             f.Write("proc/cpuinfo", cpuinfo).Caches();
             f.Write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "3500000\n");
             f.Write("sys/devices/system/cpu/online", "0-1,3\n");
         },
         "3500000000 2 3 2097152 128 \"Test CPU @ 3.00GHz\\0\" - - - -"},
        {"the base frequency before the maximum",
         [](Files& f, std::string const& cpuinfo, std::string const&) {
             f.Write("proc/cpuinfo", cpuinfo);
             f.Write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "3500000\n");
             // With both files present the base frequency wins: 2100000 kHz, not 3500000.
             f.Write("sys/devices/system/cpu/cpu0/cpufreq/base_frequency", "2100000\n");
         },
         "2100000000 3 4 - 64 \"Test CPU @ 3.00GHz\\0\" - - - -"},
        {"a hybrid processor: performance cores first",
         [](Files& f, std::string const& cpuinfo, std::string const&) {
             f.Write("proc/cpuinfo", cpuinfo);
             // Each list is one performance level. Processors 0-1 share core (0,0), so level 0 has
             // 1 core; 2-3 are (1,0) and (1,1), so level 1 has 2. Level 2 doesn't exist and reads
             // as absent.
             f.Write("sys/devices/cpu_core/cpus", "0-1\n").Write("sys/devices/cpu_atom/cpus", "2-3\n");
         },
         "2999999000 3 4 - 64 \"Test CPU @ 3.00GHz\\0\" 2 1 2 -"},
        {"cores from the topology files when cpuinfo has none",
         [](Files& f, std::string const&, std::string const& bare) {
             f.Write("proc/cpuinfo", bare);
             // Both processors name package 0 and core 7, so they are two threads of one core: 1
             // physical, 2 logical.
             for (char const* cpu : {"cpu0", "cpu1"}) {
                 std::string const topology = std::string("sys/devices/system/cpu/") + cpu + "/topology/";
                 f.Write(topology + "physical_package_id", "0\n").Write(topology + "core_id", "7\n");
             }
         },
         "2999999000 1 2 - 64 \"Test CPU @ 3.00GHz\\0\" - - - -"},
        {"no core known for one processor: no physical count",
         [](Files& f, std::string const&, std::string const& bare) { f.Write("proc/cpuinfo", bare); },
         "2999999000 - 2 - 64 \"Test CPU @ 3.00GHz\\0\" - - - -"},
        {"unreadable numbers count as absent",
         [](Files& f, std::string const&, std::string const&) {
             // Each file exists but holds no usable number, and there is no cpuinfo to fall back
             // on. Level and type of the cache are valid, so only the size "lots" can make the L2
             // value absent.
             f.Write("sys/devices/system/cpu/online", "0-x\n");
             f.Write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "fast\n");
             f.Write("sys/devices/system/cpu/cpu0/cache/index0/level", "2\n");
             f.Write("sys/devices/system/cpu/cpu0/cache/index0/type", "Unified\n");
             f.Write("sys/devices/system/cpu/cpu0/cache/index0/size", "lots\n");
         },
         "- - - - - - - - - -"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // A new sandbox for each row, so files from one row can't feed the next.
        Files files;
        row.make(files, twoPackages, noTopology);
        EXPECT_EQ(AllValues(), row.expected);
    }
}

TEST_F(Processor, AReplacementWinsOverTheFiles)
{
    Files files;
    files.Write("proc/cpuinfo", Files::Record(0, 0, 0));
    // The explicit length of 6 keeps the NUL as part of the value; without it the string would end
    // at "Other".
    testing_::SetSystemValue("machdep.cpu.brand_string", std::string("Other\0", 6));
    EXPECT_EQ(Value("machdep.cpu.brand_string"), "\"Other\\0\"");
    testing_::ClearSystemValues();
    EXPECT_EQ(Value("machdep.cpu.brand_string"), "\"Test CPU @ 3.00GHz\\0\"");
}

TEST_F(Processor, TheMachinesOwnCounts)
{
    // No root is set here, so the answer comes from the running system and must agree with its
    // count of online processors.
    EXPECT_EQ(Value("hw.logicalcpu"), std::to_string(sysconf(_SC_NPROCESSORS_ONLN)));
    // Some machines do not tell their cores; those that do have no more
    // cores than processors.
    if (std::string const physical = Value("hw.physicalcpu"); physical != "-")
        EXPECT_LE(std::stoul(physical), static_cast<unsigned long>(sysconf(_SC_NPROCESSORS_ONLN)));
}

} // namespace
