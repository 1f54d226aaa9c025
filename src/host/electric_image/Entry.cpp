/*
 * Serves the host's format selectors, one per call, with the codec's state kept in a handle
 * between calls. A call finds or makes that handle, stores the current host record in it, clears
 * the result, runs the selector's step and copies the result out. Reading and writing go on to the
 * reader and writer; preparation, options and size estimates are settled here.
 */
#include "host/electric_image/Entry.h"

#include "host/electric_image/CodecState.h"
#include "host/electric_image/FileFormat.h"
#include "host/electric_image/HostUtilities.h"
#include "host/electric_image/Reader.h"
#include "host/electric_image/Writer.h"
#include "plat/memory/Memory.h"

#include <algorithm>
#include <limits>

namespace ElectricImage {

namespace {

constexpr std::int32_t kPrepareMaxData = 1 << 20;

// ReadPrepare and WritePrepare: the file comes as a descriptor, and the
// buffer procs must serve.
void Prepare(CodecState& state)
{
    FormatRecord* record = state.record;
    record->maxData = kPrepareMaxData;
    // FastOpen checks both of these flags later and answers null unless the opt-in made here is in
    // place.
    if (record->hostSupportsPOSIXIO == 0)
        state.result = kResultHostLacks;
    else
        record->pluginUsingPOSIXIO = 1;
    if (!WarnHostBufferProcsAvailable(record->bufferProcs))
        state.result = kResultHostLacks;
}

// The estimate of the file's size, in 64 bits and clamped to what the
// record's 32-bit fields can hold.
void EstimateStart(CodecState& state)
{
    FormatRecord* record = state.record;
    // Rows round up to whole bytes: depth 1 and width 10 give (10 + 7) >> 3 = 2. The cast comes
    // first so the product is formed in 64 bits.
    std::int64_t rowBytes = (std::int64_t(record->depth) * record->imageWidth + 7) >> 3;
    std::int64_t estimate = std::int64_t(record->imageHeight) * record->planes * rowBytes + 100;
    estimate = std::min<std::int64_t>(estimate, std::numeric_limits<std::int32_t>::max());
    record->minDataBytes = std::int32_t(estimate);
    record->maxDataBytes = std::int32_t(estimate);
    record->data = nullptr;
}

} // namespace

void Entry(short selector, FormatRecord* record, void** data, short* result)
{
    if (*data == nullptr) {
        Handle handle = plat::mem::NewHandleClear(kCodecStateSize);
        // The data word stays null on this path, so the next call tries the allocation again.
        if (handle == nullptr) {
            *result = kMemFullErr;
            return;
        }
        *data = handle;
    }
    CodecState& state = *reinterpret_cast<CodecState*>(*static_cast<Handle>(*data));
    state.record = record;
    // Prepare writes the result only on failure, so a code left by an earlier call would otherwise
    // be reported again.
    state.result = 0;

    switch (selector) {
    case kFormatSelectorReadPrepare:
    case kFormatSelectorWritePrepare:
        Prepare(state);
        break;
    case kFormatSelectorReadStart:
        ReadStart(state);
        break;
    case kFormatSelectorReadContinue:
        ReadContinue(state);
        break;
    case kFormatSelectorReadFinish:
        ReadFinish(state);
        break;
    case kFormatSelectorOptionsPrepare:
    case kFormatSelectorEstimatePrepare:
        record->maxData = 0;
        break;
    case kFormatSelectorOptionsStart:
        record->data = nullptr;
        break;
    case kFormatSelectorEstimateStart:
        EstimateStart(state);
        break;
    // These need no work and are listed so that they answer 0 instead of the default's
    // kResultUnsupported.
    case kFormatSelectorOptionsContinue:
    case kFormatSelectorOptionsFinish:
    case kFormatSelectorEstimateContinue:
    case kFormatSelectorEstimateFinish:
    case kFormatSelectorFilterFile:
        break;
    case kFormatSelectorWriteStart:
        WriteStart(state);
        break;
    case kFormatSelectorWriteContinue:
        WriteContinue(state);
        break;
    case kFormatSelectorWriteFinish:
        WriteFinish(state);
        break;
    default:
        state.result = kResultUnsupported;
        break;
    }
    *result = state.result;
}

} // namespace ElectricImage
