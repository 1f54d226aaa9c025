// Arbitrary bytes as a plug-in's preferences file. Loading may refuse them
// with the containers' end-of-data error and nothing else; whatever it
// loaded saves and loads back to the same window state.

#include "core/CException.h"
#include "core/CMemoryContainer.h"
#include "host/PPreferences.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    Dravon::CMemoryContainer file(4096);
    if (size != 0)
        file.Put(data, size);
    Project::PPreferences prefs;
    try {
        prefs.Load(file);
    } catch (Dravon::CException const&) {
        return 0;
    }

    Dravon::CMemoryContainer saved(4096);
    prefs.Save(saved);
    Project::PPreferences again;
    again.Load(saved);
    if (!(again.GetWindowState() == prefs.GetWindowState()))
        std::abort();
    return 0;
}
