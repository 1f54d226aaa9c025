#pragma once

#include "host/HostInterface.h"

#include <cstdint>

namespace testhost {

// A strip of the plug-in's data as advance state hands it over, already
// checked by the host against the document and the plug-in's buffers: rows
// top to bottom and columns left to right of the document, `planes`
// interleaved planes, the j-th holding document plane planeMap[j]. The byte
// of row y, column x and plane j lies at
//
//   data + (y - top) * rowBytes + (x - left) * colBytes + j * planeBytes.
struct Strip {
    std::int32_t top;
    std::int32_t left;
    std::int32_t bottom;
    std::int32_t right;
    std::int32_t planes;
    std::int16_t planeMap[4];
    std::int64_t rowBytes;
    std::int64_t colBytes;
    std::int64_t planeBytes;
    std::uint8_t* data;

    std::int32_t Width() const { return right - left; }
    std::int32_t Rows() const { return bottom - top; }
    // Whether the data holds whole rows of `documentPlanes` planes, pixel
    // after pixel, in the document's plane order, one row straight after the
    // other: rows as a file of interleaved samples stores them.
    bool Interleaved(std::int32_t documentWidth, std::int32_t documentPlanes) const
    {
        if (left != 0 || right != documentWidth || planes != documentPlanes || colBytes != planes || planeBytes != 1
            || (Rows() > 1 && rowBytes != std::int64_t(documentWidth) * planes))
            return false;
        for (std::int32_t j = 0; j < planes; ++j)
            if (planeMap[j] != j)
                return false;
        return true;
    }
};

// The host's document as a read fills it: the plug-in describes the image at
// ReadStart, then hands it over strip by strip.
class DocumentSink {
public:
    virtual ~DocumentSink() = default;
    // The image the record describes (mode, size, planes, colour tables);
    // answers 0, or the result code for a document the host cannot hold.
    virtual short Begin(FormatRecord const& record) = 0;
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
    virtual std::int32_t Planes() const = 0;
    // Takes a strip's samples; answers 0 or a result code.
    virtual short Store(Strip const& strip) = 0;
};

// The host's document as a write takes it: described to the plug-in at
// WritePrepare, then fetched strip by strip.
class DocumentSource {
public:
    virtual ~DocumentSource() = default;
    // Sets the record's mode, size, planes, depth and colour tables.
    virtual void Describe(FormatRecord& record) const = 0;
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
    virtual std::int32_t Planes() const = 0;
    // Fills a strip's data; answers 0 or a result code.
    virtual short Fetch(Strip const& strip) = 0;
};

} // namespace testhost
