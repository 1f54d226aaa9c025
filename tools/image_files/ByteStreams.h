#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace imagefiles {

// A file opened for reading, closed when this goes: Failure with the system's
// words when it cannot be opened or is a folder.
class InputFile {
public:
    explicit InputFile(std::string const& path);
    ~InputFile();
    InputFile(InputFile const&) = delete;
    InputFile& operator=(InputFile const&) = delete;

    int Descriptor() const { return mDescriptor; }

private:
    int mDescriptor;
};

// Bytes from an open descriptor, buffered for small reads (headers, libpng's
// chunks); a large read goes straight into the caller's memory. Failures
// throw Failure naming the file.
class ByteReader {
public:
    ByteReader(int descriptor, std::string path);

    // Up to `count` bytes; fewer only at the end of the file.
    std::size_t Read(void* to, std::size_t count);
    // Exactly `count` bytes; at the end of the file, Failure with `shortage`.
    void ReadExactly(void* to, std::size_t count, char const* shortage);
    // The next byte, or -1 at the end of the file.
    int Next();

    std::string const& Path() const { return mPath; }
    // The file's size in bytes; -1 for what is not a regular file (a pipe).
    std::int64_t Size() const;

private:
    std::size_t Fill();

    int mDescriptor;
    std::string mPath;
    std::vector<std::uint8_t> mBuffer;
    std::size_t mAt = 0;
    std::size_t mEnd = 0;
};

// Bytes to an open descriptor, buffered for small writes; a large write goes
// straight from the caller's memory. Failures throw Failure naming the file.
class ByteWriter {
public:
    ByteWriter(int descriptor, std::string path);

    void Write(void const* from, std::size_t count);
    void Flush();

private:
    void WriteOut(std::uint8_t const* from, std::size_t count);

    int mDescriptor;
    std::string mPath;
    std::vector<std::uint8_t> mBuffer;
};

} // namespace imagefiles
