#pragma once

#include <string>

#include "core/CString.h"

namespace Dravon {

// The descriptor of one swap file on disk: made and opened read-write, read
// and written at offsets, truncated and removed. Failures throw CSystemError.
class SwapFile {
public:
    // Makes the file `name` in the directory at `directory` (an existing file
    // of that name is emptied) and opens it.
    SwapFile(std::string const& directory, CString const& name);
    // Closes the file; never throws.
    ~SwapFile();
    SwapFile(SwapFile const&) = delete;
    SwapFile& operator=(SwapFile const&) = delete;

    void SetLength(unsigned long length);
    void ReadAt(void* buffer, unsigned long count, unsigned long offset);
    void WriteAt(void const* buffer, unsigned long count, unsigned long offset);
    // Truncates the file to 0, closes it and removes it from disk.
    void Delete();

    std::string const& Path() const { return mPath; }

private:
    std::string mPath;
    int mFd = -1;
};

} // namespace Dravon
