// Arbitrary bytes as an ElectricImage file, read through the codec's entry
// (ReadPrepare, ReadStart, ReadContinue, ReadFinish) by the stand-in host in
// its silent play mode: once with room for large strips, once with a budget
// that allows only a few rows at a time. Nothing may crash, read outside a
// buffer, leak, or hand the host a strip it cannot hold.
//
// Documents of more than 64 KiB are refused as an editor short of memory
// would refuse them: a few bytes of runs can describe a frame of megabytes,
// and decoding it twice would take the fuzzer's time for nothing new.

#include "ScratchInMemory.h"
#include "host/electric_image/Entry.h"
#include "testhost/FormatHost.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// One scratch file name for the whole run, a new file for each input (one
// rewritten in place would be flushed to the disk by some file systems).
std::string const& ScratchPath()
{
    static std::string const path = [] {
        fuzz_scratch::UseMemory();
        std::string pattern = std::string(fuzz_scratch::Folder()) + "/electric-image-fuzz-XXXXXX";
        int descriptor = ::mkstemp(pattern.data());
        if (descriptor < 0)
            std::abort();
        ::close(descriptor);
        static std::string const made = pattern;
        std::atexit([] { std::remove(made.c_str()); });
        return made;
    }();
    return path;
}

void Read(std::int64_t budget)
{
    testhost::FormatHost host(ElectricImage::Entry);
    host.SetSilent(true);
    host.SetBufferBudget(budget);
    host.SetLargestDocument(std::int64_t(1) << 16);
    host.Read(ScratchPath());
    if (!host.Faults().empty() || host.LiveBuffers() != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::remove(ScratchPath().c_str());
    std::FILE* file = std::fopen(ScratchPath().c_str(), "wb");
    if (file == nullptr)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    Read(std::int64_t(1) << 20);
    Read(4096);
    return 0;
}
