#pragma once

#include <memory>
#include <string>

#include "core/CBlock.h"
#include "core/Forward.h"
#include "core/ResourceDataProvider.h"

namespace Dravon {

// The process's icon resource provider: the index "IconResources.idx" and
// its data files in the plug-in's resources folder (CProcess::
// GetPluginResourcesDirectory), read the first time they are needed and
// kept for the life of the process. Resource ports ask it for icon types
// before the resource manager.
//
// An index that is missing, cannot be read or is malformed disables the
// provider for good: it then answers "not found" to everything, without a
// message, and ports fall back to the resource manager. A data file whose
// images the index places outside it counts as a malformed index. A data
// file that cannot be read only leaves its resolution without images, and
// is tried again at the next request.
class CResourceDataProvider : public ResourceDataProvider {
public:
    CResourceDataProvider();
    ~CResourceDataProvider() override;

    // The one provider, made at the first call, gone at process exit.
    static CResourceDataProvider& Instance();

    bool LoadIconResourceIndex() override;
    char const* LoadIconDataAll(ResourceIconResolution resolution) override;

    bool IsDisabled() const { return mDisabled; }

    // The thunk's conversions; without a thunk the name stays as it is and
    // the others answer false.
    CString ConvertName(char const* name);
    bool ConvertID(unsigned int type, ResourceIconState& state, ResourceIconResolution& resolution);
    bool ConvertIDFromLowToHigh(unsigned int type, unsigned int& high);
    bool ConvertIDFromHighToLow(unsigned int type, unsigned int& low);

    // Icons by resource type (which names the resolution and state) and ID
    // or name; false at once while disabled or for a type that is not an
    // icon type. An ID is looked up by its decimal text; a name for the
    // image bytes loses a ".png" ending first, the names for size and hot
    // spot are taken as given.
    bool GetIconByID(CBlock& out, unsigned int type, short id);
    bool GetIconByName(CBlock& out, unsigned int type, char const* name);
    bool GetIconSizeByID(unsigned int type, short id, int& width, int& height);
    bool GetIconSizeByName(unsigned int type, char const* name, int& width, int& height);
    bool GetIconHotSpotByID(unsigned int type, short id, int& x, int& y);
    bool GetIconHotSpotByName(unsigned int type, char const* name, int& x, int& y);

    // A whole file of the plug-in's resources folder; null when there is no
    // current process, the file is missing or empty, or it cannot be read.
    std::unique_ptr<char[]> LoadIconDataAllFromFileOrResource(std::string const& fileName, unsigned long& size);

private:
    void Disable();
    // The type's slot, unless disabled or not an icon type.
    bool IconSlot(unsigned int type, ResourceIconState& state, ResourceIconResolution& resolution);

    std::unique_ptr<ResourceConversionThunk> mThunk;
    bool mDisabled = false;
    CObjectBlock mIconData[kIconResolutionCount];
};

} // namespace Dravon
