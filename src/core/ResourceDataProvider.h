#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/IconFamilyRecord.h"

namespace Dravon {

// Icon images by family name, from an icon resource index (its layout is
// drawn in IconResourceIndexScanBuffer.h) and one data file per
// resolution. This base maps an index held in memory and answers by name;
// a derived class says where the index and the data come from.
//
// A family's key is its name, except that a name beginning with a decimal
// digit is looked up as "Alpha_" followed by the name: numeric resource IDs
// become the keys of the families that stand for them.
class ResourceDataProvider {
public:
    using FamilyMap = std::map<std::string, IconFamilyRecordMetadata const*>;

    ResourceDataProvider();
    virtual ~ResourceDataProvider();
    ResourceDataProvider(ResourceDataProvider const&) = delete;
    ResourceDataProvider& operator=(ResourceDataProvider const&) = delete;

    // Reads the index when none is mapped yet; true unless it throws.
    virtual bool LoadIconResourceIndex() = 0;
    // The start of the resolution's data in memory; null when there is none.
    virtual char const* LoadIconDataAll(ResourceIconResolution resolution) = 0;

    // The image bytes of a family's (resolution, state); true when the image
    // exists and its data file could be read.
    virtual bool GetIconDataPointer(char const* name, ResourceIconResolution resolution, ResourceIconState state,
                                    unsigned long& length, char const*& data);
    // The resolution's size, when the image (resolution, state) exists;
    // true when both are non-zero.
    virtual bool GetIconSize(char const* name, ResourceIconResolution resolution, ResourceIconState state,
                             int& width, int& height);
    // The standard resolution's hot spot, whatever resolution is drawn;
    // true when the family exists.
    virtual bool GetIconHotSpot(char const* name, int& x, int& y);

    // GetIconDataPointer for a family already found.
    bool GetIconData(IconFamilyRecord const& record, ResourceIconResolution resolution, ResourceIconState state,
                     unsigned long& length, char const*& data);
    // Loads the index and finds the family of a name.
    bool GetIconFamilyRecord(char const* name, IconFamilyRecord& record);
    // The data file name of a resolution (the index loaded first); empty
    // when there is none.
    std::string GetIconDataFilenameThisResolution(ResourceIconResolution resolution);

    // The families in key order.
    FamilyMap::const_iterator GetResourceIteratorBegin() const { return mFamilies.begin(); }
    FamilyMap::const_iterator GetResourceIteratorEnd() const { return mFamilies.end(); }

    // The key of a name (a null name is the empty name).
    static std::string MessageForAlphaStart(char const* name);

    // Takes the index bytes (the buffer held before is let go) and maps
    // them: true when they are a whole index. Refused are indexes that are
    // short, signed otherwise, or not a whole number of families long;
    // names that lack a NUL within their fields; and data file names that
    // would leave the resources folder (holding "/" or ".."). A later family
    // of a name replaces an earlier one. When refused, no family is mapped.
    bool MapBufferToIconResourceIndex(std::unique_ptr<char[]> buffer, unsigned long length);

protected:
    // True when every image the families place in the resolution's data file
    // lies within its `size` bytes.
    bool FamiliesFitData(ResourceIconResolution resolution, unsigned long size) const;
    // The data file name of a resolution as mapped now; empty when none.
    std::string DataFileName(ResourceIconResolution resolution) const;
    void ForgetFamilies() { mFamilies.clear(); }
    bool HasFamilies() const { return !mFamilies.empty(); }

private:
    // Pointers into mIndexBuffer: the four header records.
    char const* mDataFileName[kIconResolutionCount] = {};
    FamilyMap mFamilies;
    std::unique_ptr<char[]> mIndexBuffer;
};

} // namespace Dravon
