/*
 * Checks an icon index held in memory, maps its family names to metadata inside that buffer, and
 * answers requests for image bytes, sizes and hot spots. A request by name has the derived class
 * load the index, looks up the family, then asks its record about a resolution and, for images, a
 * state. Image bytes are reached by adding the record's offset to the data pointer the derived
 * class supplies. Data file names and metadata point into the buffer, so mapping drops them before
 * replacing it.
 */
#include "core/ResourceDataProvider.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/IconResourceIndexScanBuffer.h"

namespace Dravon {
namespace {

using Scan = IconResourceIndexScanBuffer;

// The text of a field when a NUL ends it within its size.
bool Terminated(char const* field, unsigned long size, std::string_view& text)
{
    // The search stops at the field's size, so a field without a NUL is turned down rather than
    // read on into the next one.
    void const* const nul = std::memchr(field, '\0', size);
    if (!nul)
        return false;
    text = std::string_view(field, static_cast<char const*>(nul) - field);
    return true;
}

} // namespace

ResourceDataProvider::ResourceDataProvider() = default;
ResourceDataProvider::~ResourceDataProvider() = default;

std::string ResourceDataProvider::MessageForAlphaStart(char const* name)
{
    std::string key = name ? name : "";
    // The name "128" becomes "Alpha_128", while an empty name stays empty.
    if (!key.empty() && key[0] >= '0' && key[0] <= '9')
        key.insert(0, "Alpha_");
    return key;
}

bool ResourceDataProvider::MapBufferToIconResourceIndex(std::unique_ptr<char[]> buffer, unsigned long length)
{
    // The map points into the buffer it replaces.
    mFamilies.clear();
    std::fill(std::begin(mDataFileName), std::end(mDataFileName), nullptr);
    mIndexBuffer = std::move(buffer);

    // Undoes a partial mapping, since a record may fail after earlier ones were stored. The
    // refused buffer stays owned until the next mapping, with neither member pointing into it.
    auto const refuse = [this] {
        mFamilies.clear();
        std::fill(std::begin(mDataFileName), std::end(mDataFileName), nullptr);
        return false;
    };
    if (!mIndexBuffer)
        return refuse();
    Scan scan(mIndexBuffer.get(), length);
    if (!scan.ScanAndVerifySignature())
        return refuse();
    for (char const*& fileName : mDataFileName) {
        char* record = nullptr;
        std::string_view name;
        if (!scan.ScanHeaderRecord(record) || !Terminated(record, Scan::kHeaderRecordSize, name))
            return refuse();
        // A bare file name in the resources folder, nothing that climbs out.
        if (name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
            return refuse();
        fileName = record;
    }
    if (!scan.VerifyBytesRemainingIsIntegralNumberOfFamilyRecords())
        return refuse();
    char* record = nullptr;
    IconFamilyRecordMetadata const* metadata = nullptr;
    while (scan.ScanFamilyRecord(record, metadata)) {
        std::string_view name;
        if (!Terminated(record, Scan::kFamilyNameSize, name))
            return refuse();
        mFamilies.insert_or_assign(std::string(name), metadata);
    }
    // A false from the scan ends the loop without saying why, so an overrun is asked for
    // separately.
    if (scan.Overrun())
        return refuse();
    return true;
}

bool ResourceDataProvider::FamiliesFitData(ResourceIconResolution resolution, unsigned long size) const
{
    for (auto const& [name, metadata] : mFamilies) {
        IconFamilyRecord record;
        record.DoReference(metadata);
        for (ResourceIconState state = 0; state < kIconStateCount; ++state) {
            unsigned long offset = 0;
            unsigned long length = 0;
            // The offset is tested first so that the subtraction cannot wrap, as a sum of offset
            // and length could. With size 100 and offset 90, a length of 20 exceeds the 10 left
            // and fails.
            if (record.GetStateData(resolution, state, offset, length) && (offset > size || length > size - offset))
                return false;
        }
    }
    return true;
}

bool ResourceDataProvider::GetIconFamilyRecord(char const* name, IconFamilyRecord& record)
{
    LoadIconResourceIndex();
    // Only the lookup adds the digit prefix; families are stored under the names the index spells.
    auto const found = mFamilies.find(MessageForAlphaStart(name));
    if (found == mFamilies.end())
        return false;
    record.DoReference(found->second);
    return true;
}

std::string ResourceDataProvider::DataFileName(ResourceIconResolution resolution) const
{
    // The range test must come before the array access; the entry is null until an index is
    // mapped.
    if (resolution < 0 || resolution >= kIconResolutionCount || !mDataFileName[resolution])
        return std::string();
    return mDataFileName[resolution];
}

std::string ResourceDataProvider::GetIconDataFilenameThisResolution(ResourceIconResolution resolution)
{
    LoadIconResourceIndex();
    return DataFileName(resolution);
}

bool ResourceDataProvider::GetIconData(IconFamilyRecord const& record, ResourceIconResolution resolution,
                                       ResourceIconState state, unsigned long& length, char const*& data)
{
    length = 0;
    data = nullptr;
    unsigned long offset = 0;
    unsigned long size = 0;
    if (!record.GetStateData(resolution, state, offset, size))
        return false;
    // Data is loaded only once the record is known to hold the image.
    char const* const start = LoadIconDataAll(resolution);
    if (!start)
        return false;
    // Relies on the offset and length lying within the loaded data, which is the condition
    // FamiliesFitData tests.
    data = start + offset;
    length = size;
    return true;
}

bool ResourceDataProvider::GetIconDataPointer(char const* name, ResourceIconResolution resolution,
                                              ResourceIconState state, unsigned long& length, char const*& data)
{
    length = 0;
    data = nullptr;
    IconFamilyRecord record;
    return GetIconFamilyRecord(name, record) && GetIconData(record, resolution, state, length, data);
}

bool ResourceDataProvider::GetIconSize(char const* name, ResourceIconResolution resolution, ResourceIconState state,
                                       int& width, int& height)
{
    width = 0;
    height = 0;
    IconFamilyRecord record;
    unsigned long offset = 0;
    unsigned long length = 0;
    if (!GetIconFamilyRecord(name, record) || !record.GetStateData(resolution, state, offset, length))
        return false;
    // The offset and length serve only to show that the image exists; the size belongs to the
    // resolution.
    return record.GetResolutionSize(resolution, width, height);
}

bool ResourceDataProvider::GetIconHotSpot(char const* name, int& x, int& y)
{
    x = 0;
    y = 0;
    IconFamilyRecord record;
    return GetIconFamilyRecord(name, record) && record.GetHotSpot(kIconResolutionStandard, x, y);
}

} // namespace Dravon
