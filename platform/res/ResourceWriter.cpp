/*
 * Collects resources and writes them in the layout that ResourceFile::Parse accepts: header, entry
 * table, then all names, then all data. Add enforces the per-resource limits, Bytes builds the
 * image in memory, and WriteFile puts it on disk through a temporary file and a rename. Problems
 * are reported by exceptions.
 */
#include "plat/res/ResourceWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

#include "plat/res/ResourceFile.h"

namespace plat::res {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value)
{
    // High byte first, matching Read16 in the parser: 0x1234 is stored as 0x12, 0x34.
    out[at] = std::uint8_t(value >> 8);
    out[at + 1] = std::uint8_t(value);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    out[at] = std::uint8_t(value >> 24);
    out[at + 1] = std::uint8_t(value >> 16);
    out[at + 2] = std::uint8_t(value >> 8);
    out[at + 3] = std::uint8_t(value);
}

[[noreturn]] void ThrowErrno(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

void ResourceWriter::Add(ResType type, std::int16_t id, std::string_view name, std::span<const std::uint8_t> data)
{
    // An entry stores the name's length in one byte, so 256 would be written as 0.
    if (name.size() > 255)
        throw std::invalid_argument("resource name longer than 255 bytes: " + std::string(name.substr(0, 32)) + "...");
    // The parser rejects a file with a repeated type and identifier, so the clash is caught while
    // the caller can still tell which resource caused it.
    for (const Item& item : fItems) {
        if (item.type == type && item.id == id)
            throw std::invalid_argument("two resources of one type with the identifier " + std::to_string(id));
    }
    // Name and data are copied, so the caller's buffers need not outlive the call.
    fItems.push_back({type, id, std::string(name), std::vector<std::uint8_t>(data.begin(), data.end())});
}

std::vector<std::uint8_t> ResourceWriter::Bytes() const
{
    // Summed in 64 bits so that a total beyond the 32-bit offsets is noticed before the narrowing
    // casts below.
    std::uint64_t total = ResourceFile::kHeaderSize + std::uint64_t(fItems.size()) * ResourceFile::kEntrySize;
    for (const Item& item : fItems)
        total += item.name.size() + item.data.size();
    if (total > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("resource file larger than 4 GiB");

    std::vector<std::uint8_t> out(total);
    Put32(out, 0, ResourceFile::kMagic);
    Put16(out, 4, ResourceFile::kVersion);
    Put16(out, 6, 0);
    Put32(out, 8, std::uint32_t(total));
    Put32(out, 12, std::uint32_t(fItems.size()));

    // Names start right after the table and data right after the last name: with names of 3 and 5
    // bytes, data starts 8 bytes after names.
    std::size_t names = ResourceFile::kHeaderSize + fItems.size() * ResourceFile::kEntrySize;
    std::size_t data = names;
    for (const Item& item : fItems)
        data += item.name.size();

    std::size_t entry = ResourceFile::kHeaderSize;
    for (const Item& item : fItems) {
        Put32(out, entry, item.type);
        Put16(out, entry + 4, std::uint16_t(item.id));
        out[entry + 6] = std::uint8_t(item.name.size());
        out[entry + 7] = 0;
        Put32(out, entry + 8, std::uint32_t(names));
        Put32(out, entry + 12, std::uint32_t(data));
        Put32(out, entry + 16, std::uint32_t(item.data.size()));
        std::copy(item.name.begin(), item.name.end(), out.begin() + names);
        std::copy(item.data.begin(), item.data.end(), out.begin() + data);
        // Each item uses the offsets left by the one before, so its entry must be written before
        // they advance.
        names += item.name.size();
        data += item.data.size();
        entry += ResourceFile::kEntrySize;
    }
    return out;
}

void ResourceWriter::WriteFile(const std::string& path) const
{
    // Built before any file is opened, so a set that is too large throws without touching the
    // disk.
    const std::vector<std::uint8_t> bytes = Bytes();
    // The temporary sits beside the target because rename cannot cross file systems.
    const std::string temporary = path + ".part";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        ThrowErrno("cannot create " + temporary);
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may accept only part of the bytes, so the loop goes on from where it stopped.
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            // Saved first, since close and unlink may overwrite errno.
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            throw std::system_error(error, std::generic_category(), "cannot write " + temporary);
        }
        written += std::size_t(put);
    }
    // close can report a write error that was delayed, so the target is replaced only after it
    // succeeds.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw std::system_error(error, std::generic_category(), "cannot write " + temporary);
    }
    // Until this succeeds, a file already at path keeps its old contents.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw std::system_error(error, std::generic_category(), "cannot rename " + temporary + " to " + path);
    }
}

} // namespace plat::res
