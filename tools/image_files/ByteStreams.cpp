#include "ByteStreams.h"

#include "Failure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace imagefiles {

InputFile::InputFile(std::string const& path) : mDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
{
    if (mDescriptor < 0)
        throw Failure(SystemMessage(path, errno));
    struct stat status {};
    if (::fstat(mDescriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(mDescriptor);
        throw Failure(SystemMessage(path, EISDIR));
    }
}

InputFile::~InputFile() { ::close(mDescriptor); }

namespace {

constexpr std::size_t kBufferSize = std::size_t(64) << 10;

} // namespace

ByteReader::ByteReader(int descriptor, std::string path)
    : mDescriptor(descriptor)
    , mPath(std::move(path))
    , mBuffer(kBufferSize)
{
}

std::size_t ByteReader::Fill()
{
    for (;;) {
        ssize_t const got = ::read(mDescriptor, mBuffer.data(), mBuffer.size());
        if (got >= 0) {
            mAt = 0;
            mEnd = std::size_t(got);
            return mEnd;
        }
        if (errno != EINTR)
            throw Failure(SystemMessage(mPath, errno));
    }
}

std::size_t ByteReader::Read(void* to, std::size_t count)
{
    auto* out = static_cast<std::uint8_t*>(to);
    std::size_t done = std::min(count, mEnd - mAt);
    std::memcpy(out, mBuffer.data() + mAt, done);
    mAt += done;
    while (done < count) {
        if (count - done >= mBuffer.size()) {
            ssize_t const got = ::read(mDescriptor, out + done, count - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw Failure(SystemMessage(mPath, errno));
            if (got == 0)
                break;
            done += std::size_t(got);
            continue;
        }
        if (Fill() == 0)
            break;
        std::size_t const n = std::min(count - done, mEnd);
        std::memcpy(out + done, mBuffer.data(), n);
        mAt = n;
        done += n;
    }
    return done;
}

void ByteReader::ReadExactly(void* to, std::size_t count, char const* shortage)
{
    if (Read(to, count) != count)
        throw Failure(mPath + ": " + shortage);
}

std::int64_t ByteReader::Size() const
{
    struct stat status {};
    if (::fstat(mDescriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return status.st_size;
}

int ByteReader::Next()
{
    if (mAt == mEnd && Fill() == 0)
        return -1;
    return mBuffer[mAt++];
}

ByteWriter::ByteWriter(int descriptor, std::string path)
    : mDescriptor(descriptor)
    , mPath(std::move(path))
{
    mBuffer.reserve(kBufferSize);
}

void ByteWriter::WriteOut(std::uint8_t const* from, std::size_t count)
{
    while (count > 0) {
        ssize_t const put = ::write(mDescriptor, from, count);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            throw Failure(SystemMessage(mPath, errno));
        from += put;
        count -= std::size_t(put);
    }
}

void ByteWriter::Write(void const* from, std::size_t count)
{
    auto const* bytes = static_cast<std::uint8_t const*>(from);
    if (mBuffer.size() + count <= mBuffer.capacity()) {
        mBuffer.insert(mBuffer.end(), bytes, bytes + count);
        return;
    }
    Flush();
    if (count >= mBuffer.capacity())
        WriteOut(bytes, count);
    else
        mBuffer.assign(bytes, bytes + count);
}

void ByteWriter::Flush()
{
    WriteOut(mBuffer.data(), mBuffer.size());
    mBuffer.clear();
}

} // namespace imagefiles
