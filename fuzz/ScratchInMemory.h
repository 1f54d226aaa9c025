#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

// The scratch files of a fuzz target (file sandboxes, swap files, the files
// it writes for each input) are made under $TMPDIR. The system flushes to
// the disk what it saves (preferences, for one), and a file rewritten in
// place may be flushed too, which on a disk can cost more than all the rest
// of an input; so a target that writes files sends them to memory when the
// machine has a memory file system at /dev/shm and $TMPDIR is not set.
namespace fuzz_scratch {

// Points $TMPDIR at /dev/shm when that can be had; whether it did.
inline bool InMemory()
{
    if (std::getenv("TMPDIR") != nullptr)
        return false;
    struct stat status {};
    if (::stat("/dev/shm", &status) != 0 || !S_ISDIR(status.st_mode) || ::access("/dev/shm", W_OK) != 0)
        return false;
    return ::setenv("TMPDIR", "/dev/shm", 1) == 0;
}

// Called by the target before it makes any scratch file; the choice is made
// once, at the first call.
inline void UseMemory()
{
    static bool const inMemory = InMemory();
    (void)inMemory;
}

// The folder for scratch files: $TMPDIR, else /tmp.
inline char const* Folder()
{
    char const* const folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

} // namespace fuzz_scratch
