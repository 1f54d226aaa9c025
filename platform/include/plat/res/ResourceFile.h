#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plat/res/ResTypes.h"

namespace plat::res {

// The resource file format
// ========================
//
// A resource file holds typed resources: each has a four-character type, a
// signed 16-bit identifier (unique within its type), an optional name of up
// to 255 bytes and any number of data bytes. Integers are big-endian, so a
// type reads in a hex dump as its four characters.
//
//   offset  size  field
//   0       4     magic "DRes"
//   4       2     format version, 1
//   6       2     flags, 0
//   8       4     length of the whole file in bytes
//   12      4     number of resources N
//   16      20*N  the resource entries, in the file's order
//   ...           names and data, anywhere after the header, as the entries say
//
// Resource entry (20 bytes):
//
//   0       4     type
//   4       2     identifier (signed)
//   6       1     name length in bytes, 0 for a resource without a name
//   7       1     reserved, 0
//   8       4     offset of the name's bytes from the start of the file
//   12      4     offset of the data from the start of the file
//   16      4     length of the data in bytes
//
// Names are plain bytes with no terminator, compared byte for byte. The
// entries' order is the order of the resources by index. The writer lays the
// names out after the entries and the data after the names, but a reader
// relies only on the offsets.
//
// Reading trusts nothing: every count, offset and length is checked against
// the number of bytes really read before anything is taken from the file.
// A file that is cut short (its recorded length or an entry running past its
// real end) is refused with kEofErr; any other fault (wrong magic, version,
// flags or reserved byte, bytes after the recorded length, two resources of
// one type with one identifier) with kMapReadErr.

// One resource file read into memory and checked.
class ResourceFile {
public:
    struct Entry {
        ResType type = 0;
        std::int16_t id = 0;
        std::uint32_t nameOffset = 0;
        std::uint8_t nameLength = 0;
        std::uint32_t dataOffset = 0;
        std::uint32_t dataLength = 0;
    };

    static constexpr std::uint32_t kMagic = MakeResType("DRes");
    static constexpr std::uint16_t kVersion = 1;
    static constexpr std::size_t kHeaderSize = 16;
    static constexpr std::size_t kEntrySize = 20;

    ResourceFile() = default;

    // Checks `bytes` and takes them over. Returns kNoErr, or kEofErr or
    // kMapReadErr leaving `out` empty.
    static int Parse(std::vector<std::uint8_t> bytes, ResourceFile& out);

    // Reads the file at `path` whole and parses it. Besides Parse's codes:
    // kFileNotFound, kPermErr, kBadNameErr, kIoErr.
    static int Load(const std::string& path, ResourceFile& out);

    const std::vector<Entry>& Entries() const { return fEntries; }
    std::string_view Name(const Entry& entry) const;
    std::span<const std::uint8_t> Data(const Entry& entry) const;

private:
    std::vector<std::uint8_t> fBytes;
    std::vector<Entry> fEntries;
};

} // namespace plat::res
