#pragma once

#include <cstdint>

namespace CropPhotos {

// Progress and cancellation of a long pass, supplied by the caller. Every
// routine that takes one accepts null and then neither polls nor reports.
class GenProgress {
public:
    virtual ~GenProgress();

    // Non-zero: the user cancelled; the routine that polls stops and answers
    // 6. Polled once per tile or strip.
    virtual std::int32_t testCancel();
    // Not called by the analysis: a caller's own phases and messages.
    virtual void startPhase(double total);
    virtual void setMessage(char const* text);
    virtual void endPhase();
    // The number of pixels just processed: the inner area of one tile or
    // strip. Whether that adds to a total or sets a position is the
    // implementation's choice.
    virtual void reportProgress(double pixels);
};

} // namespace CropPhotos
