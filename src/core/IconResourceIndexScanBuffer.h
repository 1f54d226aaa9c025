#pragma once

#include <string_view>

#include "core/IconFamilyRecord.h"

namespace Dravon {

// Walks the bytes of an icon resource index ("IconResources.idx") in order,
// handing out pointers into them; every step first checks that its bytes
// are there.
//
//   offset        size        content
//   0             S = 32      "Imagrix Icon Resource Index 1.0\n" (no NUL)
//   S             4 x 128     data file names of resolutions 0 to 3,
//                             NUL-terminated, empty for none
//   S + 512       n x 368     icon families: a NUL-terminated name in 48
//                             bytes, then its IconFamilyRecordMetadata
//
// Moving past the end sets both AtEnd and Overrun and answers false; asking
// for a family with the cursor exactly at the end sets only AtEnd.
class IconResourceIndexScanBuffer {
public:
    static constexpr std::string_view kSignature = "Imagrix Icon Resource Index 1.0\n";
    static constexpr unsigned long kHeaderRecordSize = 128;
    static constexpr unsigned long kHeaderRecordCount = 4;
    static constexpr unsigned long kHeaderSize = kSignature.size() + kHeaderRecordCount * kHeaderRecordSize;
    static constexpr unsigned long kFamilyNameSize = 48;
    static constexpr unsigned long kFamilyRecordSize = kFamilyNameSize + sizeof(IconFamilyRecordMetadata);

    IconResourceIndexScanBuffer(char* begin, char* end) : mCursor(begin), mEnd(end) {}
    IconResourceIndexScanBuffer(char* buffer, unsigned long length) : mCursor(buffer), mEnd(buffer + length) {}

    // True when the bytes begin with the signature; moves past it.
    bool ScanAndVerifySignature();
    // The next header record (a data file name field).
    bool ScanHeaderRecord(char*& record);
    bool VerifyBytesRemainingIsIntegralNumberOfFamilyRecords() const;
    // The next family's name field and metadata.
    bool ScanFamilyRecord(char*& name, IconFamilyRecordMetadata const*& metadata);

    bool AtEnd() const { return mAtEnd; }
    bool Overrun() const { return mOverrun; }

private:
    // The next `count` bytes, moving past them.
    bool Take(unsigned long count, char*& start);

    char* mCursor;
    char* mEnd;
    bool mAtEnd = false;
    bool mOverrun = false;
};

static_assert(IconResourceIndexScanBuffer::kFamilyRecordSize == 368);
static_assert(IconResourceIndexScanBuffer::kHeaderSize == 544);

} // namespace Dravon
