#pragma once

#include "core/CFlags.h"
#include "host/CImagrixPlugin.h"
#include "host/HostInterface.h"

namespace Dravon {

// The export kind of plug-in object, and the door of the export entry. No
// export object exists in this configuration (Create gives none), so the
// door is the least one: a selector that needs an object (About, Prepare,
// Start) answers 1 and runs nothing, every other selector answers 0.
class CImagrixExport : public CImagrixPlugin {
public:
    static void Entry(short selector, ExportRecord* record, void** data, short* result, int index);
    static CImagrixExport* Create(int index);

protected:
    CImagrixExport(CFlags<unsigned int> pluginFlags, CFlags<unsigned int> exportFlags);

private:
    CFlags<unsigned int> mExportFlags;
};

} // namespace Dravon
