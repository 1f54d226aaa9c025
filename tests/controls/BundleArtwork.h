#pragma once

// The bundle's resources opened as the module's own, so that the controls
// and the draw tools find the artwork drawn for them.

#include <gtest/gtest.h>

#include "core/Framework.h"
#include "plat/res/Resources.h"
#include "support/ResourceFiles.h"

namespace Dravon::test {

// The bundle's resource file, opened as the module's own for the test.
class BundleArtwork {
public:
    BundleArtwork()
    {
        EXPECT_GT(plat::res::OpenResFile(DRAVON_BUNDLE_RESOURCE_FILE), 0);
        ClearResourceRefNum();
    }
    ~BundleArtwork() { ClearResourceRefNum(); }

private:
    ResourceFiles mFiles;
};

} // namespace Dravon::test
