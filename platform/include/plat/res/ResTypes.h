#pragma once

#include <cstdint>
#include <string_view>

namespace plat::res {

// A resource type: a four-character code, first character in the high byte,
// so 'Yrlt' is 0x59726C74.
using ResType = std::uint32_t;

// Resource file reference numbers. 0 is the system resource file, always
// open and always at the bottom of the chain; files opened by the program
// get positive numbers; -1 answers a failed open or a handle that is no
// resource.
using RefNum = std::int16_t;
inline constexpr RefNum kSystemResFile = 0;
inline constexpr RefNum kNoResFile = -1;

// The result codes the resource manager leaves for resError(), the
// platform's own numbers.
inline constexpr int kNoErr = 0;
inline constexpr int kIoErr = -36;        // the file could not be read
inline constexpr int kBadNameErr = -37;   // the path is too long
inline constexpr int kEofErr = -39;       // a length or offset runs past the end of the file
inline constexpr int kFileNotFound = -43; // no such file (or not a regular file)
inline constexpr int kPermErr = -54;      // the file may not be read
inline constexpr int kMemFullErr = -108;  // no memory for the resource's handle
inline constexpr int kResNotFound = -192; // no such resource, or the handle is no resource
inline constexpr int kResFNotFound = -193;// no open resource file with that number
inline constexpr int kMapReadErr = -199;  // the file is not a well-formed resource file

// 'Yrlt' and the like as a ResType; the text must be exactly four bytes.
constexpr ResType MakeResType(std::string_view code)
{
    return (ResType(std::uint8_t(code[0])) << 24) | (ResType(std::uint8_t(code[1])) << 16)
         | (ResType(std::uint8_t(code[2])) << 8) | ResType(std::uint8_t(code[3]));
}

} // namespace plat::res
