#pragma once

#include <sanitizer/lsan_interface.h>

#include "plat/font/Font.h"
#include "plat/res/Resources.h"
#include "support/HarnessCode.h"

DRAVON_HARNESS_CODE_BEGIN

namespace fuzz_dialogs {

// Made once, before the inputs run, for targets whose inputs open the
// plug-in's dialogs. Fontconfig keeps a block of the configuration it
// parses on first use, which a dialog's window (a drawing port, which takes
// the system font) would make: it is loaded with the leak checker looking
// away. The bundle's resource file, which holds the dialogs' layouts, is
// opened as the editor opens it when it loads the bundle.
inline void Prepare()
{
    {
#if __has_feature(address_sanitizer)
        __lsan::ScopedDisabler const disabled;
#endif
        plat::font::Font::SystemFont(plat::font::Font::SystemFontSize());
    }
    plat::res::OpenResFile(DRAVON_BUNDLE_RESOURCE_FILE);
}

} // namespace fuzz_dialogs

DRAVON_HARNESS_CODE_END
