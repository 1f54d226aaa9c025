// Sequences of host calls on a valid ElectricImage file of three frames: each
// pair of input bytes picks one of the thirty-one exported entries and a
// selector (from -2 to 42), as a confused or hostile host might call them.
// Format entries get the stand-in host's format record, which hands over the
// file's descriptor when the plug-in asks for one, and About the about
// record; when the frame dialog comes up, the rest of the entry's byte
// answers it (Escape, or a frame typed and Return). Nothing may crash,
// leak, touch a buffer it does not own or leave a plug-in object behind once
// the host has said its last word (selector 25, then Prepare and Finish).
//
// A sequence is at most kLongestSequence calls: each call that makes an
// object starts the framework anew, and longer sequences only repeat what
// shorter ones do. The sandbox (where the dialog keeps its preferences,
// flushed to the disk as they are saved) lives in memory where it can.

#include "PluginDialogs.h"
#include "ScratchInMemory.h"
#include "host/CImagrixFormat.h"
#include "host/Entries.h"
#include "plat/testing/Alert.h"
#include "plat/testing/FileSandbox.h"
#include "plat/testing/Loop.h"
#include "plat/testing/User.h"
#include "testhost/FormatHost.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using FormatEntry = void (*)(short, FormatRecord*, void**, short*);
using FilterEntry = void (*)(short, FilterRecord*, void**, short*);

FormatEntry const kFormats[] = { EntryBMP, EntryGIF, EntryAIFF, EntryOpenEXR, EntryPNG, EntryTarga, EntryElectricImage };
FilterEntry const kFilters[] = { EntryColorHalftone, EntryCropPhotos, EntryCrystallize, EntryDeinterlace, EntryDisplace,
                                 EntryExtrude,       EntryFibers,     EntryHsbhsl,      EntryLensFlare,   EntryMezzotint,
                                 EntryRadialBlur,    EntryRipple,     EntryPinch,       EntryPointillize, EntryPolar,
                                 EntryShear,         EntrySmartBlur,  EntrySpherize,    EntryTiles,       EntryTwirl,
                                 EntryWave,          EntryWind,       EntryZigZag };

constexpr std::size_t kLongestSequence = 24;
// The plug-in index of the ElectricImage format entry, the one format whose
// factory makes an object.
constexpr int kElectricImageIndex = 6;

std::string const& Fixture()
{
    static std::string const path = std::string(DRAVON_FUZZ_INPUTS) + "/frames3.ei";
    return path;
}

// Runs the call with the dialog's answer scripted, and drops the answer when
// no dialog took it. A frame past the file's is alerted and corrected in the
// field, which keeps the dialog open: a second Return takes the corrected
// frame.
template <class Call>
void Answered(unsigned answer, Call const& call)
{
    if (answer == 0)
        plat::testing::User::pressKey(plat::ui::kKeyEscape);
    else
        plat::testing::User::typeText(std::to_string(answer) + "\n\n");
    call();
    plat::testing::User::clear();
}

} // namespace

// The fonts and the layouts the dialogs need, before the inputs run.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_dialogs::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    fuzz_scratch::UseMemory();
    size = std::min(size, 2 * kLongestSequence);
    plat::testing::Loop::reset();
    plat::testing::FileSandbox sandbox;
    plat::testing::AlertRecorder alerts;
    int descriptor = -1;
    {
        testhost::FormatHost host(EntryElectricImage);
        FormatRecord& record = host.Record();
        FilterRecord filter {};
        for (std::size_t i = 0; i + 1 < size; i += 2) {
            unsigned const which = data[i] % 31;
            unsigned const answer = data[i] / 31;
            short const selector = static_cast<short>(data[i + 1] % 45) - 2;
            void* slot = nullptr;
            short result = 0;
            if (which < std::size(kFormats)) {
                // About brings the about record, as a host sends it.
                if (selector == 0)
                    kFormats[which](0, reinterpret_cast<FormatRecord*>(&host.Services().About()), &slot, &result);
                else if (which == 6)
                    Answered(answer, [&] { host.Call(selector); });
                else
                    kFormats[which](selector, &record, &slot, &result);
            } else if (which < std::size(kFormats) + std::size(kFilters)) {
                kFilters[which - std::size(kFormats)](selector, &filter, &slot, &result);
            } else {
                EntryLinevoExport(selector, nullptr, &slot, &result);
            }
            // The host opens the document when the plug-in asks for it.
            if (record.pluginUsingPOSIXIO != 0 && descriptor < 0) {
                descriptor = ::open(Fixture().c_str(), O_RDONLY | O_CLOEXEC);
                record.posixFileDescriptor = descriptor;
            }
        }
        // The host's last word: no object stays, and whatever the codec
        // still has open is finished. With no object alive and nothing in
        // the host's data slot there is nothing to end, and the three calls
        // would only start and stop the framework twice.
        if (Dravon::CImagrixFormat::Get(kElectricImageIndex) != nullptr || host.Data() != nullptr) {
            host.Call(25);
            host.Call(1);
            host.Call(4);
        }
    }
    if (descriptor >= 0)
        ::close(descriptor);
    return 0;
}
