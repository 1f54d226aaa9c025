/*
 * Reads a whole resource file into memory and checks it before anyone can use it. Load fetches the
 * bytes and passes them to Parse, which reads a big-endian header and a table of fixed-size
 * entries pointing at names and data elsewhere in the file. Parse checks each entry's ranges
 * first, which is why Name and Data can return views without checking. Those views point into
 * fBytes and last only as long as it does.
 */
#include "plat/res/ResourceFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plat::res {

namespace {

std::uint16_t Read16(const std::uint8_t* p)
{
    return std::uint16_t((p[0] << 8) | p[1]);
}

std::uint32_t Read32(const std::uint8_t* p)
{
    // Each byte is widened before the shift, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8)
         | std::uint32_t(p[3]);
}

// Whether [offset, offset + length) lies inside a file of `size` bytes.
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size)
{
    // Subtracting avoids a sum that could overflow. With size 100, offset 100 passes with length 0
    // and fails with length 1.
    return offset <= size && length <= size - offset;
}

int ErrnoToResult(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return kFileNotFound;
    case EACCES:
    case EPERM:
        return kPermErr;
    case ENAMETOOLONG:
        return kBadNameErr;
    default:
        return kIoErr;
    }
}

} // namespace

int ResourceFile::Parse(std::vector<std::uint8_t> bytes, ResourceFile& out)
{
    // Clearing out first means that any failure leaves it empty, not holding an earlier file.
    out = ResourceFile();
    const std::uint64_t size = bytes.size();
    const std::uint8_t* p = bytes.data();

    // The magic is tested before the header length, so a short file of another kind is a format
    // error, while a cut-off resource file is an end-of-file error.
    if (size >= 4 && Read32(p) != kMagic)
        return kMapReadErr;
    if (size < kHeaderSize)
        return kEofErr;
    if (Read16(p + 4) != kVersion || Read16(p + 6) != 0)
        return kMapReadErr;
    const std::uint64_t recorded = Read32(p + 8);
    if (recorded > size)
        return kEofErr;
    if (recorded < size)
        return kMapReadErr;
    const std::uint64_t count = Read32(p + 12);
    // Bounding the count by the space after the header keeps reserve from being asked for more
    // entries than the file could hold.
    if (count > (size - kHeaderSize) / kEntrySize)
        return kEofErr;

    std::vector<Entry> entries;
    entries.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* e = p + kHeaderSize + i * kEntrySize;
        Entry entry;
        entry.type = Read32(e);
        // Identifiers are signed: the stored value 0xFFFF becomes -1.
        entry.id = std::int16_t(Read16(e + 4));
        entry.nameLength = e[6];
        if (e[7] != 0)
            return kMapReadErr;
        entry.nameOffset = Read32(e + 8);
        entry.dataOffset = Read32(e + 12);
        entry.dataLength = Read32(e + 16);
        if (!Inside(entry.nameOffset, entry.nameLength, size) || !Inside(entry.dataOffset, entry.dataLength, size))
            return kEofErr;
        entries.push_back(entry);
    }

    // One identifier per type: a lookup by identifier must have one answer.
    std::vector<std::pair<ResType, std::int16_t>> keys;
    keys.reserve(entries.size());
    for (const Entry& entry : entries)
        keys.emplace_back(entry.type, entry.id);
    std::sort(keys.begin(), keys.end());
    if (std::adjacent_find(keys.begin(), keys.end()) != keys.end())
        return kMapReadErr;

    // Entries hold offsets, not pointers, so moving the bytes does not disturb them.
    out.fBytes = std::move(bytes);
    out.fEntries = std::move(entries);
    return kNoErr;
}

int ResourceFile::Load(const std::string& path, ResourceFile& out)
{
    out = ResourceFile();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ErrnoToResult(errno);

    int result = kNoErr;
    std::vector<std::uint8_t> bytes;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result = ErrnoToResult(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result = kFileNotFound;
    } else if (std::uint64_t(info.st_size) > std::numeric_limits<std::uint32_t>::max()) {
        // Offsets are 32-bit: no resource file is this large.
        result = kMapReadErr;
    } else {
        // Read to the end whatever fstat said, so that the parser sees the
        // bytes really there even when the file changes under us.
        bytes.resize(std::size_t(info.st_size) + 1);
        // The buffer has one byte to spare, so an unchanged file ends without growing it: for 100
        // bytes, one read can fill 100 of 101 and the next returns 0.
        std::size_t filled = 0;
        for (;;) {
            if (filled == bytes.size()) {
                // A full buffer above the 32-bit limit means that more was read than offsets can
                // address.
                if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
                    result = kMapReadErr;
                    break;
                }
                bytes.resize(bytes.size() * 2);
            }
            const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                result = ErrnoToResult(errno);
                break;
            }
            if (got == 0)
                break;
            filled += std::size_t(got);
        }
        // Parse compares the vector's size with the recorded length, so the unused tail must go
        // first.
        bytes.resize(filled);
    }
    ::close(fd);
    if (result != kNoErr)
        return result;
    return Parse(std::move(bytes), out);
}

std::string_view ResourceFile::Name(const Entry& entry) const
{
    return {reinterpret_cast<const char*>(fBytes.data()) + entry.nameOffset, entry.nameLength};
}

std::span<const std::uint8_t> ResourceFile::Data(const Entry& entry) const
{
    return {fBytes.data() + entry.dataOffset, entry.dataLength};
}

} // namespace plat::res
