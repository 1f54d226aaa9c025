/*
 * Steps a cursor through an icon index in memory and hands out pointers into it, copying nothing.
 * The calls must follow the data: signature, header, then family records until one answers false.
 */
#include "core/IconResourceIndexScanBuffer.h"

#include <cstring>

namespace Dravon {

bool IconResourceIndexScanBuffer::Take(unsigned long count, char*& start)
{
    // Compared before the cursor moves, so a short read leaves it in place.
    if (static_cast<unsigned long>(mEnd - mCursor) < count) {
        mAtEnd = true;
        mOverrun = true;
        return false;
    }
    start = mCursor;
    mCursor += count;
    return true;
}

bool IconResourceIndexScanBuffer::ScanAndVerifySignature()
{
    char* signature = nullptr;
    return Take(kSignature.size(), signature) && std::memcmp(signature, kSignature.data(), kSignature.size()) == 0;
}

bool IconResourceIndexScanBuffer::ScanHeaderRecord(char*& record) { return Take(kHeaderRecordSize, record); }

bool IconResourceIndexScanBuffer::VerifyBytesRemainingIsIntegralNumberOfFamilyRecords() const
{
    // Only meaningful once signature and header are taken.
    return static_cast<unsigned long>(mEnd - mCursor) % kFamilyRecordSize == 0;
}

bool IconResourceIndexScanBuffer::ScanFamilyRecord(char*& name, IconFamilyRecordMetadata const*& metadata)
{
    // Ending exactly between records sets mAtEnd alone; a partial record sets mOverrun too.
    if (mCursor == mEnd) {
        mAtEnd = true;
        return false;
    }
    char* record = nullptr;
    if (!Take(kFamilyRecordSize, record))
        return false;
    name = record;
    // The index buffer comes from new[], and every record starts 4-aligned
    // (544 + 48 + 368·k), so the numbers are read in place.
    metadata = reinterpret_cast<IconFamilyRecordMetadata const*>(record + kFamilyNameSize);
    return true;
}

} // namespace Dravon
