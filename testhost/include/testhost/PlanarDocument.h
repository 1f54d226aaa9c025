#pragma once

#include "testhost/Document.h"
#include "testhost/HostImage.h"

#include <cstdint>

namespace testhost {

// A document held whole in memory as a planar HostImage, as the stand-in
// host keeps the documents of tests: strips are copied in and out in one
// pass over their rows.
class PlanarDocument : public DocumentSink, public DocumentSource {
public:
    // Reading fills `image` (resized at Begin, keeping its storage when the
    // size is the same); writing takes from it.
    explicit PlanarDocument(HostImage& image) : mImage(&image), mSource(&image) {}
    // Writing only.
    explicit PlanarDocument(HostImage const& image) : mImage(nullptr), mSource(&image) {}

    // Begin refuses, with memFullErr, an image of more bytes than this.
    void SetLargestDocument(std::int64_t bytes) { mLargest = bytes; }

    short Begin(FormatRecord const& record) override;
    void Describe(FormatRecord& record) const override;
    std::int32_t Width() const override { return mSource->width; }
    std::int32_t Height() const override { return mSource->height; }
    std::int32_t Planes() const override { return mSource->planes; }
    short Store(Strip const& strip) override;
    short Fetch(Strip const& strip) override;

private:
    HostImage* mImage;
    HostImage const* mSource;
    std::int64_t mLargest = INT64_MAX;
};

} // namespace testhost
