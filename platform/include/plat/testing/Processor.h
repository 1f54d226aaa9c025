#ifndef PLAT_TESTING
#error "plat/testing headers are for tests and tools only"
#endif
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "plat/sys/Processor.h"

// Test control of the processor and the system values (plat/sys/Processor.h).
namespace plat::testing {

// What the processor answers: registers by (leaf, sub-leaf), and the
// extended control register 0. Leaves not listed answer 0 in every register.
struct ProcessorTable {
    std::map<std::pair<std::uint32_t, std::uint32_t>, sys::CpuidRegisters> leaves;
    std::uint64_t xcr0 = 0;

    ProcessorTable& Leaf(std::uint32_t leaf, std::uint32_t subleaf, sys::CpuidRegisters registers)
    {
        leaves[{leaf, subleaf}] = registers;
        return *this;
    }
};

// Makes Cpuid and ExtendedControlRegister answer from `table`; empty
// restores the processor.
void SetProcessorTable(std::optional<ProcessorTable> table);

// Replaces one named value by these bytes, or makes it absent (nullopt).
void SetSystemValue(std::string const& name, std::optional<std::string> bytes);
// Drops every replacement.
void ClearSystemValues();

// Reads the system's files under `root` ("<root>/proc/cpuinfo",
// "<root>/sys/devices/..."); empty restores "/".
void SetSystemFilesRoot(std::optional<std::string> root);

} // namespace plat::testing
